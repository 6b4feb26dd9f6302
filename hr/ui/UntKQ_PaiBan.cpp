/*
 * Runs the roster board: a department check tree on the left, a search panel and a grid of roster
 * rows in the middle, and a calendar of the current row on the right. Tree ticks and the panel's
 * 确定 both rebuild the filter and reload the list; the reload reselects the previous roster by its
 * month/employee key, and each change of current row redraws the calendar. The schedule, change
 * and swap dialogs are modal and each is followed by a reload; delete asks first, and the Excel
 * button writes the listed rows to a temporary workbook and opens it through openWorkbook.
 */
#include "hr/ui/UntKQ_PaiBan.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/GridExport.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "hr/Shifts.h"
#include "hr/ui/CorpTreeWidget.h"
#include "hr/ui/HrPickers.h"
#include "hr/ui/RosterWidgets.h"
#include "hr/ui/UntKQ_GaiBanDetail.h"
#include "hr/ui/UntKQ_HuanBAndetail.h"
#include "hr/ui/UntKQ_PaiBanDetail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

QList<RowTableModel<RosterRow>::Column> boardColumns()
{
    using R = const RosterRow &;
    // Only three columns; the day shifts of the current row are shown in the calendar, not the
    // grid.
    return {{QStringLiteral("月份"), [](R r) -> Cell { return r.yymm; }},
            {QStringLiteral("员工姓名"), [](R r) -> Cell { return r.EmployeName; }},
            {QStringLiteral("部门名称"), [](R r) -> Cell { return r.DepartmentName; }}};
}

// Shared by a failed shift-name read and a failed write or open of the workbook.
const QString kExportFailure = QStringLiteral("导出失败,请检查系统是否有装有Excel!");

} // namespace

TFrmKQ_PaiBan::TFrmKQ_PaiBan(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_PaiBan"));
    setWindowTitle(QStringLiteral("排班管理"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    pgc->setTabText(0, QStringLiteral("排班管理"));
    // Default opener hands the file to the desktop; replacing it changes only how the finished
    // workbook is opened.
    openWorkbook = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // Rosters are made through the dialogs, so add and save are hidden; the new buttons go before
    // btnDel and the Excel button before BtnExit.
    btnAdd->hide();
    BtnSave->hide();
    btnFind = lumba::insertBarButton(Panel1, btnDel, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnPaiBan = lumba::insertBarButton(Panel1, btnDel, QStringLiteral("btnPaiBan"), QStringLiteral("排班"));
    btnGaiBan = lumba::insertBarButton(Panel1, btnDel, QStringLiteral("btnGaiBan"), QStringLiteral("改班"));
    btnHuanBan = lumba::insertBarButton(Panel1, btnDel, QStringLiteral("btnHuanBan"), QStringLiteral("换班"));
    btnExcel = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("btnExcel"), QStringLiteral("EXCEL报表"));

    auto *row = new QHBoxLayout(TabSheet1);
    row->setContentsMargins(2, 2, 2, 2);
    Tv = new QTreeWidget(TabSheet1);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleCorpTree(Tv);
    Tv->setFixedWidth(180);
    row->addWidget(Tv);

    auto *middle = new QVBoxLayout;
    searchPanel = new QFrame(TabSheet1);
    searchPanel->setObjectName(QStringLiteral("searchPanel"));
    searchPanel->setFrameShape(QFrame::StyledPanel);
    auto *search = new QGridLayout(searchPanel);
    const QDate today = ctx.clock.now().date();
    EdtFromMonth = makeMonthPicker(searchPanel, QStringLiteral("EdtFromMonth"), today);
    EdtToMonth = makeMonthPicker(searchPanel, QStringLiteral("EdtToMonth"), today);
    EdtEmployeSN = new QLineEdit(searchPanel);
    EdtEmployeSN->setObjectName(QStringLiteral("EdtEmployeSN"));
    EdtEmployeName = new QLineEdit(searchPanel);
    EdtEmployeName->setObjectName(QStringLiteral("EdtEmployeName"));
    btnChooseEmploye = new QPushButton(QStringLiteral("..."), searchPanel);
    btnChooseEmploye->setObjectName(QStringLiteral("btnChooseEmploye"));
    btnChooseEmploye->setFixedWidth(36);
    chkWithLeavers = new QCheckBox(QStringLiteral("含离职"), searchPanel);
    chkWithLeavers->setObjectName(QStringLiteral("chkWithLeavers"));
    btnOK = new QPushButton(QStringLiteral("确定"), searchPanel);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClosePanel = new QPushButton(QStringLiteral(" 关闭"), searchPanel);
    btnClosePanel->setObjectName(QStringLiteral("btnClosePanel"));
    for (QWidget *w : {static_cast<QWidget *>(EdtEmployeSN), static_cast<QWidget *>(EdtEmployeName),
                       static_cast<QWidget *>(btnChooseEmploye), static_cast<QWidget *>(chkWithLeavers),
                       static_cast<QWidget *>(btnOK), static_cast<QWidget *>(btnClosePanel)})
        w->setMinimumHeight(32);
    search->addWidget(new QLabel(QStringLiteral("月份从"), searchPanel), 0, 0);
    search->addWidget(EdtFromMonth, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("到"), searchPanel), 0, 2);
    search->addWidget(EdtToMonth, 0, 3, 1, 2);
    search->addWidget(new QLabel(QStringLiteral("工号"), searchPanel), 1, 0);
    search->addWidget(EdtEmployeSN, 1, 1);
    search->addWidget(new QLabel(QStringLiteral("姓名"), searchPanel), 1, 2);
    search->addWidget(EdtEmployeName, 1, 3);
    search->addWidget(btnChooseEmploye, 1, 4);
    search->addWidget(chkWithLeavers, 2, 1);
    search->addWidget(btnOK, 2, 3);
    search->addWidget(btnClosePanel, 2, 4);
    // Starts hidden; btnFind shows it, and 关闭 or 确定 hides it.
    searchPanel->hide();
    middle->addWidget(searchPanel);

    // Key is yymm, '/', employee number: for month m and employee 7 it is "m/7"; OpenRosterList
    // uses it to find the same roster after a reload.
    m_model = new RowTableModel<RosterRow>(boardColumns(), [](const RosterRow &r) { return r.yymm + QLatin1Char('/') + r.EmployeSN; },
                                           this);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    grid->setModel(m_model);
    grid->setColumnWidth(0, 70);
    grid->setColumnWidth(1, 80);
    middle->addWidget(grid, 1);
    auto *middleBox = new QWidget(TabSheet1);
    middleBox->setLayout(middle);
    middle->setContentsMargins(0, 0, 0, 0);
    middleBox->setFixedWidth(300);
    row->addWidget(middleBox);

    calendar = new RosterCalendar(TabSheet1, false);
    row->addWidget(calendar, 1);

    connect(btnFind, &QPushButton::clicked, searchPanel, &QWidget::show);
    connect(btnClosePanel, &QPushButton::clicked, searchPanel, &QWidget::hide);
    connect(btnOK, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnOKClick);
    connect(btnChooseEmploye, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnChooseEmployeClick);
    connect(btnPaiBan, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnPaiBanClick);
    connect(btnGaiBan, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnGaiBanClick);
    connect(btnHuanBan, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnHuanBanClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnDelClick);
    connect(btnExcel, &QPushButton::clicked, this, &TFrmKQ_PaiBan::btnExcelClick);
    // Every change of current row redraws the calendar, which is how selectRow in OpenRosterList
    // gets it drawn.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmKQ_PaiBan::DrawCalendar);
    // itemChanged comes once per item whose state changes, so it goes through treeChanged to be
    // batched.
    connect(Tv, &QTreeWidget::itemChanged, this, &TFrmKQ_PaiBan::treeChanged);
}

void TFrmKQ_PaiBan::firstShow()
{
    // The list is read once before the tree exists: nothing is ticked yet.
    OpenRosterList();
    // Blocks itemChanged while the tree is filled and made checkable, so building it queues no
    // reload.
    const QSignalBlocker block(Tv);
    fillCorpTree(Tv, context(), true);
    makeCheckTree(Tv);
}

RosterFilter TFrmKQ_PaiBan::filter() const
{
    RosterFilter f;
    f.fromMonth = monthText(EdtFromMonth);
    f.toMonth = monthText(EdtToMonth);
    f.employeSN = EdtEmployeSN->text();
    f.employeName = EdtEmployeName->text();
    f.withLeavers = chkWithLeavers->isChecked();
    // Read at each call, so the ticks at reload time count, not those at the moment of a click.
    f.departmentKeys = checkedNodeKeys(Tv);
    return f;
}

int TFrmKQ_PaiBan::currentRow() const
{
    const QModelIndex i = grid->currentIndex();
    // -1 for no current index or one beyond the model's rows.
    return i.isValid() && m_model->isRow(i.row()) ? i.row() : -1;
}

// The first change posts a zero-delay call and sets m_listPending; further changes before the
// event loop runs it return here, so eleven itemChanged signals in one pass give one reload.
void TFrmKQ_PaiBan::treeChanged()
{
    if (m_listPending)
        return;
    m_listPending = true;
    QTimer::singleShot(0, this, [this] {
        m_listPending = false;
        OpenRosterList();
    });
}

void TFrmKQ_PaiBan::OpenRosterList()
{
    // The current key is taken before setRows replaces the rows; rowOfId then gives its new
    // position, or -1 when it is gone.
    const int row = currentRow();
    const QString current = row >= 0 ? m_model->index(row, 0).data(RowModelBase::IdRole).toString() : QString();
    const RosterFilter f = filter();
    // If the read fails, setRows is not reached and the old rows stay for the key lookup and
    // selection below.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_model->setRows(RosterBook(db()).list(f)); });
    const int again = m_model->rowOfId(current);
    // With no rows nothing changes the current row, so the calendar is cleared directly in the
    // else branch.
    if (m_model->rowCount() > 0)
        grid->selectRow(again >= 0 ? again : 0); // draws the calendar of that row
    else
        DrawCalendar();
}

void TFrmKQ_PaiBan::DrawCalendar()
{
    const int row = currentRow();
    if (row < 0) {
        // No row: an empty month with empty day texts and no today mark gives a blank calendar.
        calendar->showTexts(calendarTexts(QString(), [](int) { return QString(); }), std::nullopt);
        return;
    }
    const RosterRow &r = m_model->row(row);
    QHash<QString, QString> names;
    // Read quietly; on failure the name map stays empty and the calendar is still drawn.
    runQuietly(QStringLiteral("roster calendar"), [&] { names = ShiftBook(db()).names(); });
    calendar->showTexts(boardCalendar(r, names), todayCell(r.yymm, context().clock.now().date()));
}

void TFrmKQ_PaiBan::btnOKClick()
{
    OpenRosterList();
    searchPanel->hide();
}

void TFrmKQ_PaiBan::btnChooseEmployeClick()
{
    // An empty employee number clears both fields; the name is only taken along with a number.
    const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(context(), this);
    EdtEmployeSN->setText(chosen.EmployeSN);
    EdtEmployeName->setText(chosen.EmployeSN.isEmpty() ? QString() : chosen.EmployeName);
}

void TFrmKQ_PaiBan::btnPaiBanClick()
{
    TfrmKQ_PaiBanDetail dialog(context(), this);
    dialog.ShowModal();
    // Reloaded after the modal dialog closes, whatever was done inside it.
    OpenRosterList();
}

void TFrmKQ_PaiBan::btnGaiBanClick()
{
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) {
        // A change needs a listed roster, so without a current row the user is told to search
        // first.
        prompter().information(QStringLiteral("请先检索出需作改班的员工!"));
        return;
    }
    TFrmKQ_GaiBanDetail dialog(context(), this);
    // Only the month and employee number of the current row are handed to the dialog.
    dialog.Yymm = m_model->row(row).yymm;
    dialog.EmployeSN = m_model->row(row).EmployeSN;
    dialog.ShowModal();
    OpenRosterList();
}

void TFrmKQ_PaiBan::btnHuanBanClick()
{
    // No current row is needed; the swap dialog chooses both rosters itself.
    TfrmKQ_HuanBAndetail dialog(context(), this);
    dialog.ShowModal();
    OpenRosterList();
}

void TFrmKQ_PaiBan::btnDelClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A copy, so the question and the delete use the row as it was when clicked.
    const RosterRow r = m_model->row(row);
    if (!prompter().destructiveQuestion(QStringLiteral("是否删除员工[") + r.EmployeName + QLatin1Char(',') + r.yymm
                                            + QStringLiteral("]的班次?"),
                                        Prompter::Icon::Question))
        return;
    // A failed delete returns here without a reload, leaving the list as it was.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { RosterBook(db()).remove(r.yymm, r.EmployeSN); }))
        return;
    prompter().information(QStringLiteral("删除成功!"), QStringLiteral("信息"));
    OpenRosterList();
}

void TFrmKQ_PaiBan::btnExcelClick()
{
    QHash<QString, QString> names;
    // Names turn shift codes into sheet text; if they cannot be read the export stops before any
    // file is made.
    if (!runScreenAction(prompter(), kExportFailure, [&] { names = ShiftBook(db()).names(); }, Prompter::Icon::Error,
                         QStringLiteral("导出异常")))
        return;
    // Rows come from the model, so only the rosters currently listed are exported.
    const QList<QStringList> sheetRows = rosterSheetRows(m_model->rows(), names);
    // Cells beyond kCalendarColumns in a sheet row are dropped; shorter rows leave their trailing
    // cells empty.
    QStandardItemModel sheet(int(sheetRows.size()), kCalendarColumns);
    for (int r = 0; r < sheetRows.size(); ++r)
        for (int c = 0; c < kCalendarColumns && c < sheetRows[r].size(); ++c)
            sheet.setItem(r, c, new QStandardItem(sheetRows[r][c]));
    // The timestamp down to milliseconds keeps repeated exports from overwriting each other in the
    // temp folder.
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("员工排班报表-")
                                       + context().clock.now().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                                       + QStringLiteral(".xlsx"));
    QString error;
    const bool written = exportWorkbook(sheet, path, {QStringLiteral("员工排班报表"), false}, &error);
    // If the file was written but no opener is set or opening fails, the file is removed; every
    // failure shows the same message.
    if (!written || !openWorkbook || !openWorkbook(path)) {
        if (written)
            QFile::remove(path);
        prompter().error(kExportFailure, QStringLiteral("导出异常"));
        return;
    }
    // Only a workbook that was written and opened is recorded.
    m_lastWorkbook = path;
    // Selecting the last row afterwards redraws the calendar for it.
    if (m_model->rowCount() > 0)
        grid->selectRow(m_model->rowCount() - 1);
}

} // namespace lumba::hr

#include "moc_UntKQ_PaiBan.cpp"
