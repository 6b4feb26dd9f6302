#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "members/CardServices.h"
#include "members/PointsAdjust.h"

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace lumba::members {

// The card services window ("挂失积分", docked by the members menu): a bar
// that starts the card services and the points functions, each behind its
// right, and two pages listing what was done: the card-service log and
// this store's points changes, each filtered by number and dates, printed
// and exported.
class TFrmHY_CardAssistant : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHY_CardAssistant(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_CardAssistant() override;

    // How the service and points dialogs are run (tests replace it so that
    // nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    QPushButton *btnGuaShi = nullptr;
    QPushButton *btnJiHuo = nullptr;
    QPushButton *btnBuKa = nullptr;
    QPushButton *btnKaStop = nullptr;
    QPushButton *btnKaOK = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnCardUpdate = nullptr;
    QPushButton *btnAddJF = nullptr;
    QPushButton *btnJiFenTo0 = nullptr;
    QPushButton *btnPrintJF = nullptr;
    QPushButton *btnExpJF = nullptr;
    QPushButton *btnExitJF = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tsLog = nullptr; // "卡挂失补卡"
    QWidget *tsJF = nullptr;  // "卡加减积分"
    QLineEdit *EdtLogCardCode = nullptr;
    QDateEdit *EdtLogStartDate = nullptr;
    QDateEdit *EdtLogEndDate = nullptr;
    QPushButton *btnFindLog = nullptr;
    QTableView *DataGridLog = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QDateEdit *EdtJFStartDate = nullptr;
    QDateEdit *EdtJFEndDate = nullptr;
    QPushButton *btnFindJF = nullptr;
    QTableView *DBGridJF = nullptr;

    enum class LogColumn { HotelID, CardTypeID, CardName, CardCode, OpFlag, CreateDate, Operator, Memo };
    enum class PointsColumn { HotelID, CardFaceID, ClientName, OldJiFenValue, JiFenValue, NowJiFenValue, CreateDate, Operator, Memo };
    RowTableModel<CardServiceLogRow> *logModel() const { return m_log; }
    RowTableModel<PointsLogRow> *pointsModel() const { return m_points; }

    void btnGuaShiClick();
    void BtnSaveClick(); // "挂失激活"
    void btnDelClick();  // "补卡"
    void SpeedButton1Click(); // "卡禁用"
    void SpeedButton2Click(); // "卡解禁"
    void btnAddClick();  // "改有效期"
    void btnCardUpdateClick();
    void OpenCardService(const QString &code);
    void btnAddJFClick();
    void btnJiFenTo0Click();
    void ResetPointsOfKind(const QString &kind);
    void btnFindLogClick();
    void btnFindJFClick();
    // The printed file when printing goes to files, else empty.
    QString btnPrintJFClick();
    void btnExpJFClick();
    void btnExitJFClick();

    // The titles the print puts over the active page's grid.
    QStringList printTitle() const;

protected:
    void firstShow() override;

private:
    void buildForm();
    void FormShow();
    void serviceButton(QPushButton *button, int right, const QString &code);

    RowTableModel<CardServiceLogRow> *m_log = nullptr;
    RowTableModel<PointsLogRow> *m_points = nullptr;
};

} // namespace lumba::members
