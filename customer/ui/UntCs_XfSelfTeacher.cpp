#include "customer/ui/UntCs_XfSelfTeacher.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/UntCs_XfSelfTeacherDetail.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

QList<RowTableModel<CoachingUse>::Column> useListColumns()
{
    using R = CoachingUse;
    return {{QStringLiteral("审核"), [](const R &r) -> Cell { return yesNoText(r.isAudit); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("私教项目"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("教练"), [](const R &r) -> Cell { return r.TeacherName; }},
            {QStringLiteral("次数/小时数"), [](const R &r) -> Cell { return r.Number.toString(); }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

} // namespace

TFrmCs_XfSelfTeacher::TFrmCs_XfSelfTeacher(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_XfSelfTeacher"));
    setWindowTitle(QStringLiteral("私教消费"));
    btnAdd->setText(QStringLiteral("新增"));
    BtnSave->setText(QStringLiteral("编辑"));
    btnDel->setText(QStringLiteral("删除"));
    BtnExit->setText(QStringLiteral("关闭"));
    btnFind = insertBarButton(Panel1, BtnExit, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral(">> 消费私教  "));

    auto *lay = new QVBoxLayout(TabSheet1);
    GBoxFind = new CoachingSearchBox(QStringLiteral("消费开始日期"), QStringLiteral("消费结束日期"), TabSheet1);
    lay->addWidget(GBoxFind);
    m_rows = new RowTableModel<CoachingUse>(useListColumns(), [](const CoachingUse &r) { return r.OpLsh; }, this);
    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"), 32);
    DataGrid->setModel(m_rows);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[] = {48, 80, 80, 100, 72, 90, 72, 90};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DataGrid->setColumnWidth(c, widths[c]);
    lay->addWidget(DataGrid, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::BtnSaveClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCs_XfSelfTeacher::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnDelClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnFindClick);
    connect(GBoxFind->btnOK, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnOKClick);
    connect(GBoxFind->btnClose, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnCloseClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacher::btnExportClick);
}

void TFrmCs_XfSelfTeacher::firstShow()
{
    FormShow();
}

void TFrmCs_XfSelfTeacher::FormShow()
{
    GBoxFind->hide();
    const QDate today = context().clock.today();
    GBoxFind->dtpStart->setDate(today);
    GBoxFind->dtpEnd->setDate(today);
    LoadOpenUses();
}

void TFrmCs_XfSelfTeacher::LoadOpenUses()
{
    QList<CoachingUse> rows;
    if (runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                        [&] { rows = CoachingUses(context().operatorDesk()).openUses(); }))
        showRows(rows);
}

void TFrmCs_XfSelfTeacher::showRows(const QList<CoachingUse> &rows)
{
    m_rows->setRows(rows);
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
}

int TFrmCs_XfSelfTeacher::currentRow() const
{
    const int r = DataGrid->currentIndex().row();
    return m_rows->isRow(r) ? r : -1;
}

void TFrmCs_XfSelfTeacher::OpenDetail(const QString &mode)
{
    const int at = currentRow();
    TFrmCs_XfSelfTeacherDetail detail(context(), this);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.FormMode = mode;
    if (mode == QLatin1String("edit"))
        detail.Row = m_rows->row(at);
    runModal(&detail);
    if (!detail.Saved)
        return;
    // A saved use stays in view until the list is loaded again.
    if (mode == QLatin1String("edit") && m_rows->isRow(at) && m_rows->row(at).OpLsh == detail.Row.OpLsh) {
        m_rows->setRow(at, detail.Row);
    } else {
        const int r = m_rows->appendRow(detail.Row);
        DataGrid->selectRow(r);
    }
}

void TFrmCs_XfSelfTeacher::btnAddClick()
{
    OpenDetail(QStringLiteral("add"));
}

void TFrmCs_XfSelfTeacher::BtnSaveClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    if (m_rows->row(r).isAudited()) {
        prompter().information(QStringLiteral("消费已审核,不能编辑!"));
        return;
    }
    OpenDetail(QStringLiteral("edit"));
}

void TFrmCs_XfSelfTeacher::btnDelClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const CoachingUse row = m_rows->row(r);
    if (row.isAudited()) {
        prompter().information(QStringLiteral("消费已审核,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    bool removed = false;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                         [&] { removed = CoachingUses(context().operatorDesk()).remove(row.OpLsh); }))
        return;
    if (!removed) {
        prompter().information(QStringLiteral("删除失败!"));
        return;
    }
    m_rows->removeRowAt(r);
}

void TFrmCs_XfSelfTeacher::btnFindClick()
{
    GBoxFind->show();
}

void TFrmCs_XfSelfTeacher::btnCloseClick()
{
    GBoxFind->hide();
}

void TFrmCs_XfSelfTeacher::btnOKClick()
{
    const CoachingSearch s{GBoxFind->dtpStart->date(), GBoxFind->dtpEnd->date(), GBoxFind->EdtFindCardFaceID->text(),
                           GBoxFind->EdtFindItemName->text(), GBoxFind->EdtFindTeacherName->text()};
    QList<CoachingUse> rows;
    if (runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                        [&] { rows = CoachingUses(context().operatorDesk()).search(s); }))
        showRows(rows);
}

QString TFrmCs_XfSelfTeacher::btnPrintClick()
{
    return previewGrid(context(), this, *m_rows, {QStringLiteral("私教消费明细表"), QString()});
}

void TFrmCs_XfSelfTeacher::btnExportClick()
{
    ExportGridToFile(m_rows);
}

} // namespace lumba::customer

#include "moc_UntCs_XfSelfTeacher.cpp"
