#include "customer/ui/UntCs_XsSelfTeacher.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/UntCs_XsSelfTeacherDetail.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

QList<RowTableModel<CoachingSale>::Column> saleListColumns()
{
    using R = CoachingSale;
    return {{QStringLiteral("状态"), [](const R &r) -> Cell { return coachingSaleStateText(r.isAudit); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("教练"), [](const R &r) -> Cell { return r.TeacherName; }},
            {QStringLiteral("私教项目"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }},
            {QStringLiteral("购买次(小时)数"), [](const R &r) -> Cell { return r.Number.toString(); }},
            {QStringLiteral("已用次(小时)数"), [](const R &r) -> Cell { return r.UseNumber.toString(); }},
            {QStringLiteral("赠送"), [](const R &r) -> Cell { return yesNoText(r.isGive); }},
            {QStringLiteral("到期日期"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("责任人"), [](const R &r) -> Cell { return r.DutyCode; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }}};
}

} // namespace

TFrmCs_XsSelfTeacher::TFrmCs_XsSelfTeacher(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_XsSelfTeacher"));
    setWindowTitle(QStringLiteral("私教购买"));
    btnAdd->setText(QStringLiteral("新增"));
    BtnSave->setText(QStringLiteral("编辑"));
    btnDel->setText(QStringLiteral("删除"));
    BtnExit->setText(QStringLiteral("关闭"));
    btnFind = insertBarButton(Panel1, BtnExit, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral(">> 购买私教  "));

    auto *lay = new QVBoxLayout(TabSheet1);
    GBoxFind = new CoachingSearchBox(QStringLiteral("到期开始日期"), QStringLiteral("到期结束日期"), TabSheet1);
    lay->addWidget(GBoxFind);
    m_rows = new RowTableModel<CoachingSale>(saleListColumns(), [](const CoachingSale &r) { return r.OpLsh; }, this);
    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"), 32);
    DataGrid->setModel(m_rows);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[] = {48, 76, 72, 64, 90, 64, 100, 100, 48, 88, 88, 64};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DataGrid->setColumnWidth(c, widths[c]);
    lay->addWidget(DataGrid, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::BtnSaveClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCs_XsSelfTeacher::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnDelClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnFindClick);
    connect(GBoxFind->btnOK, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnOKClick);
    connect(GBoxFind->btnClose, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnCloseClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacher::btnExportClick);
}

void TFrmCs_XsSelfTeacher::firstShow()
{
    FormShow();
}

void TFrmCs_XsSelfTeacher::FormShow()
{
    GBoxFind->hide();
    const QDate today = context().clock.today();
    GBoxFind->dtpStart->setDate(today);
    GBoxFind->dtpEnd->setDate(today);
    QList<CoachingSale> rows;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { rows = CoachingSales(context().operatorDesk()).openSales(); });
    showRows(rows);
}

void TFrmCs_XsSelfTeacher::showRows(const QList<CoachingSale> &rows)
{
    m_rows->setRows(rows);
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
}

int TFrmCs_XsSelfTeacher::currentRow() const
{
    const int r = DataGrid->currentIndex().row();
    return m_rows->isRow(r) ? r : -1;
}

void TFrmCs_XsSelfTeacher::OpenDetail(const QString &mode)
{
    const int at = currentRow();
    TFrmCs_XsSelfTeacherDetail detail(context(), this);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.FormMode = mode;
    if (mode == QLatin1String("edit"))
        detail.Row = m_rows->row(at);
    runModal(&detail);
    if (!detail.Saved)
        return;
    if (mode == QLatin1String("edit") && m_rows->isRow(at) && m_rows->row(at).OpLsh == detail.Row.OpLsh) {
        m_rows->setRow(at, detail.Row);
    } else {
        const int r = m_rows->appendRow(detail.Row);
        DataGrid->selectRow(r);
    }
}

void TFrmCs_XsSelfTeacher::btnAddClick()
{
    OpenDetail(QStringLiteral("add"));
}

void TFrmCs_XsSelfTeacher::BtnSaveClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    if (m_rows->row(r).isSold()) {
        prompter().information(QStringLiteral("已销售,不能编辑!"));
        return;
    }
    OpenDetail(QStringLiteral("edit"));
}

void TFrmCs_XsSelfTeacher::btnDelClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const CoachingSale row = m_rows->row(r);
    if (row.isSold()) {
        prompter().information(QStringLiteral("已销售,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    bool removed = false;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                         [&] { removed = CoachingSales(context().operatorDesk()).remove(row.OpLsh); }))
        return;
    if (!removed) {
        // Sold (or deleted) on another workstation meanwhile.
        prompter().information(QStringLiteral("删除失败!"));
        return;
    }
    m_rows->removeRowAt(r);
}

void TFrmCs_XsSelfTeacher::btnFindClick()
{
    GBoxFind->show();
}

void TFrmCs_XsSelfTeacher::btnCloseClick()
{
    GBoxFind->hide();
}

void TFrmCs_XsSelfTeacher::btnOKClick()
{
    const CoachingSearch s{GBoxFind->dtpStart->date(), GBoxFind->dtpEnd->date(), GBoxFind->EdtFindCardFaceID->text(),
                           GBoxFind->EdtFindItemName->text(), GBoxFind->EdtFindTeacherName->text()};
    QList<CoachingSale> rows;
    if (runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                        [&] { rows = CoachingSales(context().operatorDesk()).search(s); }))
        showRows(rows);
}

QString TFrmCs_XsSelfTeacher::btnPrintClick()
{
    return previewGrid(context(), this, *m_rows, {QStringLiteral("私教购买明细表"), QString()});
}

void TFrmCs_XsSelfTeacher::btnExportClick()
{
    ExportGridToFile(m_rows);
}

} // namespace lumba::customer

#include "moc_UntCs_XsSelfTeacher.cpp"
