#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/TechnicianChoice.h"
#include "dispatch/ui/KindDialogParts.h"

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
template <typename Row>
class RowTableModel;
}

namespace lumba::dispatch {

// "请选择技师": the technician and the kind of service for one service
// line. The opener sets ItemSet (and isPastEntry), shows it modally, reads
// ChoiceResult and posts ItemSet when it is "y"; on "n" ItemSet is as it
// was given.
class TFrmMz_ChoiceJsHlp : public TFrmPub_UntLogoForm, public TechnicianChoiceHost
{
    Q_OBJECT
public:
    explicit TFrmMz_ChoiceJsHlp(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_ChoiceJsHlp() override;

    orders::OrderLine *ItemSet = nullptr; // the opener's line
    QString isPastEntry;                     // "y": a service that has already ended
    QString ChoiceResult;                    // "y" changed, "n" cancelled

    // Where the change reason is asked and the slip printed; the dialog's
    // own (an input box, the rest room's printer) unless a test sets one.
    void setHost(TechnicianChoiceHost *host);
    TechnicianChoice &choice() { return *m_choice; }

    QTreeWidget *Tv = nullptr;
    QPushButton *btnBbWaiter = nullptr;
    QGroupBox *gbWaiters = nullptr;
    QTableView *GridWaiter = nullptr;
    QGroupBox *gbShiftKind = nullptr;
    QList<QPushButton *> btnKinds; // F1 ... F5
    QLabel *lblInputCode = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QPushButton *btnChoiceAdminor = nullptr;
    QLineEdit *EdtAdminName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *BtnExit = nullptr;

    void FormShow();
    void btnOkClick();
    void BtnExitClick();
    void btnChoiceAdminorClick();
    void btnBbWaiterClick();
    void TvChange(QTreeWidgetItem *node);
    void kindClick(int index);
    void GridWaiterClick(int row);
    void GridWaiterDblClick(int row);
    void lblInputCodeClick();

protected:
    void firstShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    bool handleKey(int key);
    void showCandidates();
    void showKind();
    void focusNumber();

    QString changeReason(const QString &defaultReason) override;
    void printDispatchSlip(const orders::OrderLine &line) override;

    TechnicianChoiceHost *m_host = nullptr;
    std::unique_ptr<TechnicianChoice> m_choice;
    RowTableModel<TechnicianCandidate> *m_model = nullptr;
    QButtonGroup *m_kindGroup = nullptr;
    SupervisorRow m_supervisorRow;
};

} // namespace lumba::dispatch
