/*
 * Locker-hire list window: a bar, a hidden search box and a grid over a row model keyed by each
 * hire's OpLsh. First show loads the open hires; each bar action then goes through LockerHires on
 * the operator desk. New and edit run the detail dialog through runModal and merge its saved row
 * back into the grid; delete and end-of-hire act on the selected row after checking its status and
 * asking for confirmation. Closing the window refreshes the lockers' status for today.
 */
#include "customer/ui/UntCs_CabinetHire.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/LockerBoard.h"
#include "customer/ui/UntCs_CabinetHireDetail.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Columns in grid order; the constructor's width table covers the first 11, so 备注 keeps the
// default width.
QList<RowTableModel<CabinetHire>::Column> hireListColumns()
{
    using R = CabinetHire;
    return {{QStringLiteral("状态"), [](const R &r) -> Cell { return hireStatusText(r.HireStatus); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("储物柜编号"), [](const R &r) -> Cell { return r.CabinetCode; }},
            {QStringLiteral("租金"), [](const R &r) -> Cell { return r.HireMoney; }},
            {QStringLiteral("押金"), [](const R &r) -> Cell { return r.YaJinMoney; }},
            {QStringLiteral("开始日期"), [](const R &r) -> Cell { return r.StartDate; }},
            {QStringLiteral("结束日期"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("业务员"), [](const R &r) -> Cell { return r.DutyCode; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

// Moves a bar button in front of another one.
void moveBarButton(QWidget *bar, QWidget *button, QWidget *before)
{
    // The bar's layout must be a QBoxLayout; the static_cast does not check it.
    auto *lay = static_cast<QBoxLayout *>(bar->layout());
    // Removing first means indexOf(before) is read after the removal: bar [A, B, X], moving B
    // before A gives [A, X], index 0, then [B, A, X].
    lay->removeWidget(button);
    lay->insertWidget(lay->indexOf(before), button);
}

} // namespace

TFrmCs_CabinetHire::TFrmCs_CabinetHire(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_CabinetHire"));
    setWindowTitle(QStringLiteral("储物柜租用"));
    // Captions follow the handlers, not the names: btnAdd ends a hire (到期), btnDaoQi opens a new
    // contract (新增), BtnSave edits (编辑).
    btnAdd->setText(QStringLiteral("到期"));
    btnDel->setText(QStringLiteral("删除"));
    BtnSave->setText(QStringLiteral("编辑"));
    btnDaoQi = insertBarButton(Panel1, btnAdd, QStringLiteral("btnDaoQi"), QStringLiteral("新增"));
    // Moving BtnSave and then btnDel in front of btnAdd places them, in that order, just before
    // 到期.
    moveBarButton(Panel1, BtnSave, btnAdd);
    moveBarButton(Panel1, btnDel, btnAdd);
    btnFind = insertBarButton(Panel1, BtnExit, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    btnStartDate = insertBarButton(Panel1, BtnExit, QStringLiteral("btnStartDate"), QStringLiteral("租用单"));
    pgc->setTabText(0, QStringLiteral("储物柜租用"));

    auto *lay = new QVBoxLayout(TabSheet1);
    GBoxFind = new QGroupBox(QStringLiteral("查询"), TabSheet1);
    GBoxFind->setObjectName(QStringLiteral("GBoxFind"));
    auto *find = new QHBoxLayout(GBoxFind);
    auto dateBox = [this](const char *name) {
        auto *d = new QDateEdit(GBoxFind);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumHeight(32);
        return d;
    };
    auto textBox = [this](const char *name) {
        auto *e = new QLineEdit(GBoxFind);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(32);
        e->setMaximumWidth(110);
        return e;
    };
    dtpStart = dateBox("dtpStart");
    dtpEnd = dateBox("dtpEnd");
    EdtFindCardFaceID = textBox("EdtFindCardFaceID");
    EdtFindCabinetCode = textBox("EdtFindCabinetCode");
    EdtFindDutyCode = textBox("EdtFindDutyCode");
    find->addWidget(new QLabel(QStringLiteral("日期"), GBoxFind));
    find->addWidget(dtpStart);
    find->addWidget(new QLabel(QStringLiteral("至"), GBoxFind));
    find->addWidget(dtpEnd);
    find->addWidget(new QLabel(QStringLiteral("卡面编号"), GBoxFind));
    find->addWidget(EdtFindCardFaceID);
    find->addWidget(new QLabel(QStringLiteral("储物柜编号"), GBoxFind));
    find->addWidget(EdtFindCabinetCode);
    find->addWidget(new QLabel(QStringLiteral("业务员"), GBoxFind));
    find->addWidget(EdtFindDutyCode);
    btnOK = new QPushButton(QStringLiteral("确定"), GBoxFind);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭"), GBoxFind);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnOK, btnClose}) {
        b->setMinimumSize(70, 32);
        b->setAutoDefault(false);
        find->addWidget(b);
    }
    find->addStretch(1);
    lay->addWidget(GBoxFind);

    // OpLsh is each row's key.
    m_hires = new RowTableModel<CabinetHire>(hireListColumns(), [](const CabinetHire &r) { return r.OpLsh; }, this);
    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"), 32);
    DataGrid->setModel(m_hires);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths in pixels for columns 0 to 10, in hireListColumns order.
    const int widths[] = {48, 76, 72, 80, 64, 64, 88, 88, 64, 88, 64};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DataGrid->setColumnWidth(c, widths[c]);
    lay->addWidget(DataGrid, 1);

    connect(btnDaoQi, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnDaoQiClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_CabinetHire::BtnSaveClick);
    // A double-click goes through the same draft check as 编辑.
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCs_CabinetHire::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnDelClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnAddClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnFindClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnCloseClick);
    connect(btnOK, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnOKClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnExportClick);
    connect(btnStartDate, &QPushButton::clicked, this, &TFrmCs_CabinetHire::btnStartDateClick);
}

void TFrmCs_CabinetHire::firstShow()
{
    FormShow();
}

void TFrmCs_CabinetHire::FormShow()
{
    // The business date is read before the list; btnAddClick later passes BuziDate and BanCiName
    // when a hire is ended.
    runQuietly(QStringLiteral("储物柜租用"), [this] { GetBusinessDate(); });
    // The search box stays hidden until 查询 shows it.
    GBoxFind->hide();
    // Both search dates default to today.
    const QDate today = context().clock.today();
    dtpStart->setDate(today);
    dtpEnd->setDate(today);
    QList<CabinetHire> rows;
    // The action's result is not checked: on failure rows stays empty and setRows clears the grid.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { rows = LockerHires(context().operatorDesk()).openHires(); });
    m_hires->setRows(rows);
    // Selecting the first row gives currentRow a valid row straight away.
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
}

int TFrmCs_CabinetHire::currentRow() const
{
    // An invalid current index gives row -1; a row outside the model also gives -1, which every
    // caller treats as nothing selected.
    const int r = DataGrid->currentIndex().row();
    return m_hires->isRow(r) ? r : -1;
}

void TFrmCs_CabinetHire::OpenHireDetail(const QString &mode)
{
    // The row is taken before the modal dialog runs and checked again afterwards at the merge.
    const int at = currentRow();
    TFrmCs_CabinetHireDetail detail(context(), this);
    // The dialog lives on the stack, so it must not delete itself when it closes.
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.EditMode = mode;
    // In mod mode the dialog starts from a copy of the selected row; BtnSaveClick has already made
    // sure a row is selected.
    if (mode == QLatin1String("mod"))
        detail.HireRow = m_hires->row(at);
    runModal(&detail);
    // A cancelled dialog leaves Saved false and the grid untouched.
    if (!detail.Saved)
        return;
    // The row is replaced in place only if that position still holds the same OpLsh; otherwise, as
    // for every add, the saved hire is appended and selected.
    if (mode == QLatin1String("mod") && m_hires->isRow(at) && m_hires->row(at).OpLsh == detail.HireRow.OpLsh) {
        m_hires->setRow(at, detail.HireRow);
    } else {
        const int r = m_hires->appendRow(detail.HireRow);
        DataGrid->selectRow(r);
    }
}

void TFrmCs_CabinetHire::btnDaoQiClick()
{
    OpenHireDetail(QStringLiteral("add"));
}

void TFrmCs_CabinetHire::BtnSaveClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // Only drafts may be edited.
    if (!m_hires->row(r).isDraft()) {
        prompter().information(QStringLiteral("非草稿状态,不能编辑!"));
        return;
    }
    OpenHireDetail(QStringLiteral("mod"));
}

void TFrmCs_CabinetHire::btnDelClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const CabinetHire h = m_hires->row(r);
    if (!h.isDraft()) {
        prompter().information(QStringLiteral("非草稿状态,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    // screenResult gives an empty result when the call itself failed, and then nothing more is
    // done here.
    const auto result = screenResult(prompter(), QStringLiteral("删除失败!"),
                                     [&] { return LockerHires(context().operatorDesk()).remove(h.OpLsh); });
    if (!result)
        return;
    // The call ran but the removal was refused; its message is shown and the row stays.
    if (!result->done()) {
        prompter().information(result->message);
        return;
    }
    // The row leaves the grid only after the removal is reported done.
    m_hires->removeRowAt(r);
}

void TFrmCs_CabinetHire::btnAddClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const CabinetHire h = m_hires->row(r);
    // Checks run in order: a draft is refused first, then a hire no longer in force (already
    // ended).
    if (h.isDraft()) {
        prompter().information(QStringLiteral("该租用未生效,不能操作!"));
        return;
    }
    if (!h.isInForce()) {
        prompter().information(QStringLiteral("该租用已操作过到期!"));
        return;
    }
    // With ClientName X and CabinetCode A12 the question reads "确认X租A12到期吗?".
    if (!prompter().destructiveQuestion(QStringLiteral("确认") + h.ClientName + QStringLiteral("租") + h.CabinetCode
                                        + QStringLiteral("到期吗?")))
        return;
    const auto result = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        // The business date and shift from FormShow go along with the end of the hire.
        return LockerHires(context().operatorDesk()).end(h.OpLsh, {BuziDate, BanCiName});
    });
    if (!result)
        return;
    if (!result->done()) {
        prompter().information(result->message);
        return;
    }
    // The row is replaced with the hire returned by the call, so the status column shows its new
    // state.
    m_hires->setRow(r, result->hire);
    prompter().information(QStringLiteral("操作成功!"));
}

void TFrmCs_CabinetHire::btnFindClick()
{
    GBoxFind->show();
}

void TFrmCs_CabinetHire::btnCloseClick()
{
    GBoxFind->hide();
}

void TFrmCs_CabinetHire::btnOKClick()
{
    // Text fields go into the search exactly as typed, empty ones included.
    HireSearch s{dtpStart->date(), dtpEnd->date(), EdtFindCardFaceID->text(), EdtFindCabinetCode->text(),
                 EdtFindDutyCode->text()};
    QList<CabinetHire> rows;
    // Unlike FormShow, a failed search keeps the rows already shown.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { rows = LockerHires(context().operatorDesk()).search(s); }))
        return;
    m_hires->setRows(rows);
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
}

QString TFrmCs_CabinetHire::btnPrintClick()
{
    // Previews the whole model under the title 储物柜明细表 with an empty second heading, returning what
    // previewGrid returns.
    return previewGrid(context(), this, *m_hires, {QStringLiteral("储物柜租用明细表"), QString()});
}

void TFrmCs_CabinetHire::btnExportClick()
{
    ExportGridToFile(m_hires);
}

// Prints the selected hire's voucher under the hire's own Operator; with no row selected it
// returns an empty string and prints nothing.
QString TFrmCs_CabinetHire::btnStartDateClick()
{
    const int r = currentRow();
    if (r < 0)
        return {};
    return printHireVoucher(context(), m_hires->row(r), m_hires->row(r).Operator);
}

// Before the base close runs, the lockers' status is refreshed for today, whether or not anything
// changed.
void TFrmCs_CabinetHire::closeEvent(QCloseEvent *e)
{
    // The lockers follow the hires as they now stand.
    runQuietly(QStringLiteral("储物柜租用"), [this] { LockerBoard(db()).RefreshCabinetHireStatus(context().clock.today()); });
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::customer

#include "moc_UntCs_CabinetHire.cpp"
