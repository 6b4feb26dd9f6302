#include "hr/ui/UntGZ_PutoutByMonth.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "hr/Payroll.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace lumba::hr {

namespace {

const QString kRegenerate = QStringLiteral("该月份的工资已经生成过,是否重新生成?");

QString missingFormulaText(const QString &name)
{
    return QStringLiteral("缺少公式项目[") + name + QStringLiteral("]!");
}

} // namespace

TFrmGZ_PutoutByMonth::TFrmGZ_PutoutByMonth(AppContext &ctx, QWidget *parent) : TFrmPub_UntHRrightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmGZ_PutoutByMonth"));
    setWindowTitle(QStringLiteral("工资发放"));
    pgc->setTabText(0, QStringLiteral("员工工资发放"));
    for (QPushButton *b : {btnAdd, BtnSave, btnFind})
        b->hide();
    btnReCalc = insertBarButton(Panel1, "btnReCalc", QStringLiteral("重新计算"), btnDel);
    btnSum = insertBarButton(Panel1, "btnSum", QStringLiteral("显示合计"), btnDel);

    m_model = new WageSheetModel(this);
    const WageGridArea area = buildWageGridArea(listArea, m_model);
    DBGrid1 = area.grid;
    m_edits = new WageGridEdits(DBGrid1, m_model, prompter(),
                                [this](const WageSheetRow &row, const WageAmounts &amounts) { storeRow(row, amounts); });

    BarInserter bar(area.searchBar, area.searchEnd);
    addWageMonthEdits(bar, &EdtYear, &EdtMonth);
    btnQuery = bar.button("btnQuery", QStringLiteral(">>工资查询"));
    btnCreate = bar.button("btnCreate", QStringLiteral(">>工资生成"));
    m_edits->addQuickSearch(bar);

    connect(btnQuery, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnQueryClick);
    connect(btnCreate, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnCreateClick);
    connect(btnReCalc, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnReCalcClick);
    connect(btnSum, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnSumClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnDelClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnExportClick);
    connect(btnPrintGrid, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnPrintGridClick);
}

void TFrmGZ_PutoutByMonth::firstShow()
{
    const QDate today = context().clock.today();
    EdtYear->setText(today.toString(QStringLiteral("yyyy")));
    EdtMonth->setText(today.toString(QStringLiteral("MM")));
    OpenPutoutList();
}

void TFrmGZ_PutoutByMonth::closeEvent(QCloseEvent *e)
{
    m_edits->discard();
    TFrmPub_UntHRrightMain::closeEvent(e);
}

bool TFrmGZ_PutoutByMonth::monthTyped()
{
    return wageMonthTyped(prompter(), EdtYear, EdtMonth);
}

void TFrmGZ_PutoutByMonth::tvChange(QTreeWidgetItem *)
{
    // The node is taken only for a month that passes the check.
    if (!monthTyped()) {
        NodeCode = m_listedNode;
        NodeName = m_listedNodeName;
        return;
    }
    OpenPutoutList();
}

void TFrmGZ_PutoutByMonth::OpenPutoutList()
{
    m_edits->flush();
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        m_model->setSheet(Payroll(db(), context().clock).open(EdtYear->text(), EdtMonth->text(), NodeCode));
        const WageQuickFilter f = m_edits->filter();
        m_model->setFilter([f](const WageSheetRow &row) { return f.matches(row); });
        fitWageGrid(DBGrid1, 68);
    });
    m_listedNode = NodeCode;
    m_listedNodeName = NodeName;
}

void TFrmGZ_PutoutByMonth::btnQueryClick()
{
    if (!monthTyped())
        return;
    NodeCode.clear();
    NodeName.clear();
    OpenPutoutList();
}

void TFrmGZ_PutoutByMonth::btnCreateClick()
{
    if (!monthTyped())
        return;
    m_edits->flush();
    Payroll payroll(db(), context().clock);
    Payroll::GenerateInput in;
    in.year = EdtYear->text();
    in.month = EdtMonth->text();
    in.operatorName = context().session.employeName();
    for (;;) {
        const auto done = screenResult(prompter(), QStringLiteral("工资生成失败!"), [&] { return payroll.generate(in); });
        if (!done)
            return;
        if (done->outcome == Payroll::Outcome::MissingFormula) {
            prompter().information(missingFormulaText(done->missing));
            return;
        }
        if (done->outcome == Payroll::Outcome::Done)
            break;
        // The month has rows: the operator decides, and on No sees them.
        if (!prompter().destructiveQuestion(kRegenerate, Prompter::Icon::Warning)) {
            NodeCode.clear();
            NodeName.clear();
            OpenPutoutList();
            return;
        }
        in.replace = true;
    }
    NodeCode.clear();
    NodeName.clear();
    OpenPutoutList();
    m_model->showFooter();
    DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

bool TFrmGZ_PutoutByMonth::recalculate()
{
    m_edits->flush();
    const auto done = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return Payroll(db(), context().clock).recalculate(EdtYear->text(), EdtMonth->text(), m_edits->filter());
    });
    if (!done)
        return false;
    if (done->outcome == Payroll::Outcome::MissingFormula) {
        prompter().information(missingFormulaText(done->missing));
        return false;
    }
    return true;
}

void TFrmGZ_PutoutByMonth::btnReCalcClick()
{
    if (!monthTyped() || !recalculate())
        return;
    NodeCode.clear();
    NodeName.clear();
    OpenPutoutList();
    m_model->showFooter();
}

void TFrmGZ_PutoutByMonth::btnSumClick()
{
    m_model->showFooter();
}

void TFrmGZ_PutoutByMonth::storeRow(const WageSheetRow &row, const WageAmounts &amounts)
{
    bool stored = true;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { stored = Payroll(db(), context().clock).store(row.PutoutID, amounts); }))
        return;
    if (!stored)
        prompter().information(QStringLiteral("该月份的工资已重新生成,请重新查询!"));
}

void TFrmGZ_PutoutByMonth::btnDelClick()
{
    const int at = m_edits->confirmDeletion();
    if (at < 0)
        return;
    const QString putoutId = m_model->sheet().rows.at(at).PutoutID;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                         [&] { Payroll(db(), context().clock).remove(putoutId); }))
        return;
    OpenPutoutList();
}

void TFrmGZ_PutoutByMonth::btnExportClick()
{
    m_edits->flush();
    ExportGridToFile(m_model);
}

void TFrmGZ_PutoutByMonth::btnPrintGridClick()
{
    m_edits->flush();
    PrintGrid(*m_model, {EdtYear->text() + QStringLiteral("年") + EdtMonth->text() + QStringLiteral("月") + NodeName
                         + QStringLiteral("员工工资表")});
}

} // namespace lumba::hr

#include "moc_UntGZ_PutoutByMonth.cpp"
