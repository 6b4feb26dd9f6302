/*
 * Wires the monthly payroll sheet to Payroll: the sheet is read for the typed year and month and
 * the current NodeCode, rows are stored and removed by PutoutID, and the query, generate and
 * recalculate buttons each clear the node before listing. m_listedNode and m_listedNodeName hold
 * the node the sheet last listed, so a refused tree change can put it back. After every model
 * reset the three pay totals are moved next to the fixed columns.
 */
#include "hr/ui/UntGZ_PutoutByMonth.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "hr/Payroll.h"

#include <QCloseEvent>
#include <QHeaderView>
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

TFrmGZ_PutoutByMonth::TFrmGZ_PutoutByMonth(AppContext &ctx, QWidget *parent)
    : WageSheetWindow(ctx, parent, 68, QStringLiteral("该月份的工资已重新生成,请重新查询!"))
{
    setObjectName(QStringLiteral("TFrmGZ_PutoutByMonth"));
    setWindowTitle(QStringLiteral("工资发放"));
    pgc->setTabText(0, QStringLiteral("员工工资发放"));
    buildSheet(btnDel, [this](BarInserter &bar) {
        addWageMonthEdits(bar, &EdtYear, &EdtMonth);
        btnQuery = bar.button("btnQuery", QStringLiteral(">>工资查询"));
        btnCreate = bar.button("btnCreate", QStringLiteral(">>工资生成"));
    });
    btnReCalc = insertBarButton(Panel1, "btnReCalc", QStringLiteral("重新计算"), btnSum);

    connect(btnQuery, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnQueryClick);
    connect(btnCreate, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnCreateClick);
    connect(btnReCalc, &QPushButton::clicked, this, &TFrmGZ_PutoutByMonth::btnReCalcClick);
    // After the grid's header has taken the new rows and columns.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrmGZ_PutoutByMonth::showTotalsFirst);
}

void TFrmGZ_PutoutByMonth::showTotalsFirst()
{
    // On the screen the pay's three totals follow 工号 and 姓名, so that a
    // 1024-wide screen shows them without scrolling; the items follow.
    // Print and export keep the sheet's own order.
    QHeaderView *header = DBGrid1->horizontalHeader();
    int to = WageSheetModel::FixedColumns;
    for (const QString &name : {QStringLiteral("应发工资"), QStringLiteral("应扣工资"), QStringLiteral("实发工资")}) {
        // A name not found leaves to unchanged, so the totals found still take consecutive places.
        for (int c = WageSheetModel::FixedColumns; c < m_model->columnCount(); ++c) {
            if (m_model->headerData(c, Qt::Horizontal).toString() == name) {
                // moveSection works on visual positions, and earlier moves have shifted them, so
                // the logical column c is first mapped to where it now sits.
                header->moveSection(header->visualIndex(c), to++);
                break;
            }
        }
    }
}

void TFrmGZ_PutoutByMonth::firstShow()
{
    const QDate today = context().clock.today();
    EdtYear->setText(today.toString(QStringLiteral("yyyy")));
    EdtMonth->setText(today.toString(QStringLiteral("MM")));
    OpenPutoutList();
}

bool TFrmGZ_PutoutByMonth::monthTyped()
{
    return wageMonthTyped(prompter(), EdtYear, EdtMonth);
}

void TFrmGZ_PutoutByMonth::tvChange(QTreeWidgetItem *)
{
    // The node is taken only for a month that passes the check.
    if (!monthTyped()) {
        // Restoring the last listed node undoes the tree's pick, so NodeCode keeps matching the
        // rows on screen.
        NodeCode = m_listedNode;
        NodeName = m_listedNodeName;
        return;
    }
    OpenPutoutList();
}

WageSheet TFrmGZ_PutoutByMonth::readSheet()
{
    return Payroll(db(), context().clock).open(EdtYear->text(), EdtMonth->text(), NodeCode);
}

void TFrmGZ_PutoutByMonth::OpenPutoutList()
{
    openSheet();
    // Recorded after openSheet so they name the node of the sheet just opened.
    m_listedNode = NodeCode;
    m_listedNodeName = NodeName;
}

void TFrmGZ_PutoutByMonth::btnQueryClick()
{
    if (!monthTyped())
        return;
    // The node is cleared before listing, dropping the tree's choice.
    NodeCode.clear();
    NodeName.clear();
    OpenPutoutList();
}

void TFrmGZ_PutoutByMonth::btnCreateClick()
{
    if (!monthTyped())
        return;
    // m_edits is flushed before Payroll reads the month.
    m_edits->flush();
    Payroll payroll(db(), context().clock);
    Payroll::GenerateInput in;
    in.year = EdtYear->text();
    in.month = EdtMonth->text();
    in.operatorName = context().session.employeName();
    // The first pass runs without replace; when the month already has rows and the operator
    // agrees, replace is set and generate runs again.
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
    // showFooter and the current cell at row 0, column 0 follow only a finished generation.
    m_model->showFooter();
    DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

bool TFrmGZ_PutoutByMonth::recalculate()
{
    // Recalculation passes m_edits->filter(); the result is false on a failed call or a missing
    // formula, so the caller does not reload.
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
    // The month is checked before anything is flushed or recalculated.
    if (!monthTyped() || !recalculate())
        return;
    NodeCode.clear();
    NodeName.clear();
    OpenPutoutList();
    m_model->showFooter();
}

bool TFrmGZ_PutoutByMonth::storeAmounts(const WageSheetRow &row, const WageAmounts &amounts)
{
    return Payroll(db(), context().clock).store(row.PutoutID, amounts);
}

void TFrmGZ_PutoutByMonth::removeRow(const WageSheetRow &row)
{
    Payroll(db(), context().clock).remove(row.PutoutID);
}

QString TFrmGZ_PutoutByMonth::printTitle() const
{
    // The title is built from the month fields as typed, not from the sheet's contents.
    return EdtYear->text() + QStringLiteral("年") + EdtMonth->text() + QStringLiteral("月") + NodeName
           + QStringLiteral("员工工资表");
}

} // namespace lumba::hr

#include "moc_UntGZ_PutoutByMonth.cpp"
