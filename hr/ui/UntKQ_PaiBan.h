#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/Rosters.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace lumba::hr {

class RosterCalendar;

// The roster board ("排班管理"): the rosters of the ticked departments,
// the current one drawn as a month calendar; opens the schedule, change
// and swap dialogs, deletes a roster and writes the listed rosters to a
// workbook.
class TFrmKQ_PaiBan : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmKQ_PaiBan(AppContext &ctx, QWidget *parent = nullptr);

    QTreeWidget *Tv = nullptr;
    QPushButton *btnFind = nullptr; // "查询": shows the search panel
    QFrame *searchPanel = nullptr;
    QPushButton *btnClosePanel = nullptr; // " 关闭"
    QDateEdit *EdtFromMonth = nullptr;
    QDateEdit *EdtToMonth = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    QPushButton *btnChooseEmploye = nullptr;
    QCheckBox *chkWithLeavers = nullptr; // "含离职"
    QPushButton *btnOK = nullptr;        // "确定"
    QTableView *grid = nullptr;
    RosterCalendar *calendar = nullptr;
    QPushButton *btnPaiBan = nullptr;
    QPushButton *btnGaiBan = nullptr;
    QPushButton *btnHuanBan = nullptr;
    QPushButton *btnExcel = nullptr;
    RowTableModel<RosterRow> *model() const { return m_model; }

    // Opens the finished workbook with the desktop's application for
    // spreadsheets; false when none could. Tests put a recorder here.
    std::function<bool(const QString &path)> openWorkbook;
    // Where the last workbook was written.
    QString lastWorkbook() const { return m_lastWorkbook; }

    // Reads the list again (keeps the current roster when it is still listed).
    void OpenRosterList();
    void DrawCalendar();
    void btnPaiBanClick();
    void btnGaiBanClick();
    void btnHuanBanClick();
    void btnDelClick();
    void btnExcelClick();
    void btnOKClick();
    void btnChooseEmployeClick();

protected:
    void firstShow() override;

private:
    RosterFilter filter() const;
    int currentRow() const;
    // A change of check marks lists again once the tree has settled.
    void treeChanged();

    RowTableModel<RosterRow> *m_model = nullptr;
    bool m_listPending = false;
    QString m_lastWorkbook;
};

} // namespace lumba::hr
