#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/ServiceChange.h"
#include "dispatch/ui/KindDialogParts.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace lumba::dispatch {

// "换上钟类型": the kind of service of a line that has its technician. The
// opener sets ItemSet and shows it modally; the dialog writes the line
// itself and leaves the changed line in ItemSet.
class TFrmMz_ChangeShiftType : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_ChangeShiftType(AppContext &ctx, QWidget *parent = nullptr);

    orders::OrderLine *ItemSet = nullptr;
    ShiftKindChange &change() { return m_change; }

    QList<QPushButton *> btnKinds; // F1 ... F6
    QPushButton *btnChoiceAdminor = nullptr;
    QLineEdit *EdtAdminName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void FormShow();
    void btnOKClick();
    void btnChoiceAdminorClick();
    void kindClick(int index);

protected:
    void firstShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent *e) override;

private:
    ShiftKindChange m_change;
    QButtonGroup *m_kindGroup = nullptr;
    SupervisorRow m_supervisorRow;
};

} // namespace lumba::dispatch
