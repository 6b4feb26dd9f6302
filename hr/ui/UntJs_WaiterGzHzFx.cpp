#include "hr/ui/UntJs_WaiterGzHzFx.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/DispatchSettings.h"
#include "core/ui/reports/GridPrinter.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

namespace hr {

WageSheetModel::WageSheetModel(QObject *parent) : RowTableModel<WageLine>({}, {}, parent)
{
    setHeaderAlignment(Qt::AlignCenter);
    setColumns(sheetColumns());
}

QList<WageSheetModel::Column> WageSheetModel::sheetColumns() const
{
    const auto fixed = [this](const QString &caption, QString WageSheetRow::*member, bool footerCaption) {
        Column c{caption, [this, member, footerCaption](const WageLine &l) -> Cell {
                     if (l.footer())
                         return footerCaption ? QStringLiteral("合 计") : QString();
                     return m_sheet.rows.at(l.at).*member;
                 }};
        c.alignment = Qt::AlignCenter;
        return c;
    };
    QList<Column> out{fixed(QStringLiteral("工号"), &WageSheetRow::EmployeSN, false),
                      fixed(QStringLiteral("姓名"), &WageSheetRow::EmployeName, true)};
    for (const WageColumn &w : m_sheet.columns) {
        const QString code = w.FieldCode;
        Column c{w.FieldName, [this, code](const WageLine &l) -> Cell {
                     if (l.footer())
                         return m_sheet.sum(code).toString(2);
                     const auto v = m_sheet.rows.at(l.at).value(code);
                     return v ? v->toString(2) : QString();
                 }};
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        out << c;
    }
    return out;
}

void WageSheetModel::setSheet(WageSheet sheet)
{
    m_sheet = std::move(sheet);
    m_footer = false;
    QList<WageLine> lines;
    for (int i = 0; i < m_sheet.rows.size(); ++i)
        lines << WageLine{i};
    setRows({});
    setColumns(sheetColumns());
    setRows(std::move(lines));
}

void WageSheetModel::showFooter()
{
    if (m_footer) {
        emit dataChanged(index(rowCount() - 1, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    m_footer = true;
    appendRow(WageLine{});
}

QVariant WageSheetModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole && isRow(index.row()) && row(index.row()).footer()) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return RowTableModel<WageLine>::data(index, role);
}

} // namespace hr

using namespace hr;

TFrmJs_WaiterGzHzFx::TFrmJs_WaiterGzHzFx(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmJs_WaiterGzHzFx"));
    setWindowTitle(QStringLiteral("员工工资发放"));
    pgc->setTabText(0, QStringLiteral("技师工资发放表"));
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();

    BarInserter bar(Panel1, BtnExit);
    bar.label(QStringLiteral("年份"));
    EdtYear = bar.edit("EdtYear", 64);
    EdtYear->setMaxLength(4);
    EdtYear->setPlaceholderText(QStringLiteral("格式:yyyy"));
    EdtYear->setToolTip(QStringLiteral("格式:yyyy"));
    bar.label(QStringLiteral("月份"));
    EdtMonth = bar.edit("EdtMonth", 48);
    EdtMonth->setMaxLength(2);
    EdtMonth->setPlaceholderText(QStringLiteral("格式:mm"));
    EdtMonth->setToolTip(QStringLiteral("格式:mm"));
    btnQuery = bar.button("btnQuery", QStringLiteral("工资查询"));
    btnCreate = bar.button("btnCreate", QStringLiteral("工资生成"));
    btnReCalc = bar.button("btnReCalc", QStringLiteral("重新计算"));
    btnSum = bar.button("btnSum", QStringLiteral("显示合计"));
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"));
    btnExport = bar.button("btnExport", QStringLiteral("导出"));

    auto *lay = new QVBoxLayout(TabSheet1);
    m_model = new WageSheetModel(this);
    gridWage = new QTableView(TabSheet1);
    gridWage->setObjectName(QStringLiteral("gridWage"));
    gridWage->setModel(m_model);
    gridWage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridWage->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridWage->verticalHeader()->hide();
    lay->addWidget(gridWage);
    resize(1000, 640);

    connect(btnQuery, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnQueryClick);
    connect(btnCreate, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnCreateClick);
    connect(btnReCalc, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnReCalcClick);
    connect(btnSum, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnSumClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnExportClick);
}

void TFrmJs_WaiterGzHzFx::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    const QDate today = context().clock.today();
    EdtYear->setText(today.toString(QStringLiteral("yyyy")));
    EdtMonth->setText(today.toString(QStringLiteral("MM")));
    OpenMonthWages();
}

bool TFrmJs_WaiterGzHzFx::monthTyped()
{
    const WageMonthCheck check = checkWageMonth(EdtYear->text(), EdtMonth->text());
    if (check == WageMonthCheck::Ok)
        return true;
    prompter().information(wageMonthMessage(check));
    QLineEdit *box = check == WageMonthCheck::NoYear || check == WageMonthCheck::BadYearFormat ? EdtYear : EdtMonth;
    box->setFocus();
    box->selectAll();
    return false;
}

void TFrmJs_WaiterGzHzFx::fitGrid()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        gridWage->setColumnWidth(c, std::max(68, gridWage->horizontalHeader()->sectionSizeHint(c)));
}

bool TFrmJs_WaiterGzHzFx::OpenMonthWages()
{
    if (!monthTyped())
        return false;
    AppContext &ctx = context();
    return runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        MonthWages wages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock);
        m_model->setSheet(wages.open(EdtYear->text(), EdtMonth->text()));
        fitGrid();
    });
}

bool TFrmJs_WaiterGzHzFx::GenerateMonthWages()
{
    if (!monthTyped())
        return false;
    AppContext &ctx = context();
    bool exists = false;
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            exists = MonthWages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock).monthExists(EdtYear->text(), EdtMonth->text());
        }))
        return false;
    if (exists
        && !prompter().destructiveQuestion(QStringLiteral("该月份的工资已经生成过,是否重新生成?"), Prompter::Icon::Warning))
        return false;
    // The recharge commissions are read from the card-value log of the head office.
    if (!ctx.PubDM.openHeadOffice(&prompter()))
        return false;
    WageGeneration done;
    if (!runScreenAction(prompter(), QStringLiteral("工资生成失败!"), [&] {
            MonthWages::GenerateInput in;
            in.year = EdtYear->text();
            in.month = EdtMonth->text();
            in.hotelId = ctx.session.hotelId();
            in.operatorName = ctx.session.employeName();
            in.measure = dispatch::DispatchSettings::read(db()).isJsYjZsXs();
            done = MonthWages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock).generate(in);
        }))
        return false;
    OpenMonthWages();
    m_model->showFooter();
    if (!done.uncomputed.isEmpty())
        prompter().information(QStringLiteral("以下工资项目没有计算: %1").arg(done.uncomputed.join(QStringLiteral("、"))));
    return true;
}

void TFrmJs_WaiterGzHzFx::btnQueryClick()
{
    OpenMonthWages();
}

void TFrmJs_WaiterGzHzFx::btnCreateClick()
{
    GenerateMonthWages();
}

void TFrmJs_WaiterGzHzFx::btnReCalcClick()
{
    if (!monthTyped())
        return;
    AppContext &ctx = context();
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            MonthWages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock).recalculate(EdtYear->text(), EdtMonth->text());
        }))
        return;
    if (OpenMonthWages())
        m_model->showFooter();
}

void TFrmJs_WaiterGzHzFx::btnSumClick()
{
    m_model->showFooter();
}

void TFrmJs_WaiterGzHzFx::btnPrintClick()
{
    previewGrid(context(), this, *m_model, {QStringLiteral("技师工资发放表"), QString()});
}

void TFrmJs_WaiterGzHzFx::btnExportClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba
