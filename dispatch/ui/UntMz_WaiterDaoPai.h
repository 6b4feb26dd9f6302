#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "dispatch/ReservationList.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace lumba {
template <typename Row>
class RowTableModel;
}

namespace lumba::dispatch {

class BookingScheduler;

// The search box of one bookings tab.
struct BookingSearchBox
{
    QGroupBox *box = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtCard = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtDuty = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QComboBox *cbStatus = nullptr;
    QCheckBox *chkFrom = nullptr;
    QDateEdit *EdtFrom = nullptr;
    QCheckBox *chkTo = nullptr;
    QDateEdit *EdtTo = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;
};

// "预约": the open bookings of technicians, places and coaches in three
// grids and in a scheduler; add, edit and cancel (right 133), search,
// export and print.
class TFrmMz_WaiterDaoPai : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    enum Tab { JsTab = 0, CdTab = 1, JlTab = 2, BookTab = 3 };

    explicit TFrmMz_WaiterDaoPai(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnAddArea = nullptr;
    QPushButton *btnAddTeacher = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *lblWaiterCode = nullptr; // "工号:": the number pad
    QLineEdit *EdtWaiterCode = nullptr;
    QTableView *DbJsGrid = nullptr;
    QTableView *DbCdGrid = nullptr;
    QTableView *DbJlGrid = nullptr;
    BookingSearchBox JsBox, CdBox, JlBox;
    // The scheduler tab's box.
    QGroupBox *BookBox = nullptr;
    QLineEdit *EdtBookCode = nullptr;
    QRadioButton *rbKindJs = nullptr;
    QRadioButton *rbKindCd = nullptr;
    QRadioButton *rbKindJl = nullptr;
    QPushButton *btnBookByKind = nullptr;   // 分类全部预约
    QPushButton *btnBookWeek = nullptr;     // 周预约
    QPushButton *btnBookSingle = nullptr;   // 个体全部预约
    QPushButton *btnBookAll = nullptr;      // 不分类全部预约
    QPushButton *btnBookClose = nullptr;    // 关闭
    BookingScheduler *Scheduler = nullptr;

    void btnAddClick();
    void btnAddAreaClick();
    void btnAddTeacherClick();
    void BtnSaveClick(); // 编辑
    void btnDelClick();  // 取消
    void btnFindClick();
    void btnExportClick();
    void btnPrintClick();
    void lblWaiterCodeClick();
    void pgcChange();
    void searchClick(Tab tab);
    void schedulerClick(SchedulerSelection selection);

    // The rows the current grid shows, after the code filter.
    const QList<Reservation> &shownRows(Tab tab) const;
    // The booking under the cursor of the current grid, if any.
    const Reservation *currentBooking() const;
    RowTableModel<Reservation> *model(Tab tab) const { return m_models[tab]; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void reload(const QString &kind);
    void showRows(QList<Reservation> rows);
    void applyFilter();
    void openDialog(const QString &mode, qint64 key, Tab tab);
    bool checkRight();
    Tab currentTab() const;
    QString bookKind() const;
    BookingSearchBox buildSearchBox(QWidget *page, const QString &codeCaption);
    QTableView *buildGrid(QWidget *page, const char *name, Tab tab, const BookingSearchBox &box);

    RowTableModel<Reservation> *m_models[3] = {nullptr, nullptr, nullptr};
    QList<Reservation> m_loaded;
    SchedulerContent m_bookContent;
    QList<SchedulerEvent> m_bookEvents;
    bool m_shown = false;
};

} // namespace lumba::dispatch
