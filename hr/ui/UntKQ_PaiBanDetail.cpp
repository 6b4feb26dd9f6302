/*
 * Drives the schedule dialog: a month picker, a shift grid, the base window's department tree, two
 * employee check lists (without and with a roster for the month under the chosen node) and a
 * calendar whose days can be selected. Shifts are read on first show and the first tree node is
 * made current; tvChange stores the node key and fills both lists, and a month change redraws the
 * calendar and refills them. Manual scheduling passes the chosen shift and selected days for the
 * ticked unrostered employees to RosterPlanning, copy gives them the roster of one ticked rostered
 * employee, and delete removes the ticked rosters; each ends by refilling the lists.
 */
#include "hr/ui/UntKQ_PaiBanDetail.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "hr/CorpTree.h"
#include "hr/ui/CorpTreeWidget.h"
#include "hr/ui/RosterWidgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

namespace lumba::hr {

namespace {

// Help text beside the shift grid; its steps match the checks the three buttons make before
// acting.
const QString kHelp = QStringLiteral(
    "操作说明:\n"
    "1. 先选择月份或部门。\n"
    "2. 手动排班: 在左边未排班员工列表中勾选员工, 在日历中单击或拖动选择日期, 再按[手动排班]。\n"
    "3. 复制排班: 勾选左边的员工, 再在右边已排班员工列表中只勾选一个员工, 然后按[复制排班]。\n"
    "4. 删除: 勾选右边已排班的员工, 再按[删除已排班]。\n"
    "5. 排班前请先选择班次; 日历中只能拖动选择连续的单元格。");

} // namespace

TfrmKQ_PaiBanDetail::TfrmKQ_PaiBanDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntHRrightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TfrmKQ_PaiBanDetail"));
    setWindowTitle(QStringLiteral("考勤排班"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    pgc->setTabText(0, QStringLiteral("考勤排班"));
    // Base bar buttons that do not apply here are hidden; the three new buttons go before BtnExit.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave, btnFind, btnPrintGrid, btnExport})
        b->hide();
    btnDelRoster = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("btnDelRoster"), QStringLiteral("删除已排班"));
    btnManual = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("btnManual"), QStringLiteral("手动排班"));
    btnCopy = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("btnCopy"), QStringLiteral("复制排班"));

    auto *grid = new QGridLayout(listArea);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(new QLabel(QStringLiteral("排班月份"), listArea));
    const QDate today = ctx.clock.now().date();
    EdtMonth = makeMonthPicker(listArea, QStringLiteral("EdtMonth"), today);
    monthRow->addWidget(EdtMonth);
    monthRow->addStretch(1);
    grid->addLayout(monthRow, 0, 0, 1, 2);

    m_shifts = makeShiftModel(this, PeriodTitles::BanDuan);
    gridBanCi = makeShiftGrid(listArea, m_shifts);
    gridBanCi->setObjectName(QStringLiteral("gridBanCi"));
    gridBanCi->setMaximumHeight(190);
    grid->addWidget(gridBanCi, 1, 0, 1, 2);

    lblHelp = new QLabel(kHelp, listArea);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHelp->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    grid->addWidget(lblHelp, 0, 2, 2, 1);

    lstWithout = new EmployeeCheckList(listArea, QStringLiteral("lstWithout"), QStringLiteral("未排班员工列表"),
                                       QStringLiteral("未排班人数:"));
    lstWith = new EmployeeCheckList(listArea, QStringLiteral("lstWith"), QStringLiteral("已排班员工列表"),
                                    QStringLiteral("已排班人数:"));
    calendar = new RosterCalendar(listArea, true);
    grid->addWidget(lstWithout, 2, 0);
    grid->addWidget(lstWith, 2, 1);
    grid->addWidget(calendar, 2, 2);
    grid->setColumnMinimumWidth(0, 190);
    grid->setColumnMinimumWidth(1, 190);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    resize(1010, 700);

    connect(EdtMonth, &QDateEdit::dateChanged, this, &TfrmKQ_PaiBanDetail::monthChanged);
    connect(btnManual, &QPushButton::clicked, this, &TfrmKQ_PaiBanDetail::btnManualClick);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmKQ_PaiBanDetail::btnCopyClick);
    connect(btnDelRoster, &QPushButton::clicked, this, &TfrmKQ_PaiBanDetail::btnDelRosterClick);
}

QString TfrmKQ_PaiBanDetail::month() const
{
    return monthText(EdtMonth);
}

void TfrmKQ_PaiBanDetail::showEvent(QShowEvent *e)
{
    TFrmPub_UntHRrightMain::showEvent(e);
    // m_opened makes the loading below run on the first show only; later shows just pass to the
    // base.
    if (m_opened)
        return;
    m_opened = true;
    // If the shifts cannot be read the grid stays empty, and btnManualClick will then ask for a
    // shift.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_shifts->setRows(ShiftBook(db()).list()); });
    if (m_shifts->rowCount() > 0)
        gridBanCi->selectRow(0);
    drawCalendar();
    // Until a node is current m_nodeKey stays empty, and RefreshLists shows both lists empty.
    if (Tv->topLevelItemCount() > 0)
        Tv->setCurrentItem(Tv->topLevelItem(0));
}

void TfrmKQ_PaiBanDetail::tvChange(QTreeWidgetItem *)
{
    // The key is kept in m_nodeKey, which RefreshLists reads.
    m_nodeKey = NodeCode;
    RefreshLists();
}

void TfrmKQ_PaiBanDetail::monthChanged()
{
    // The calendar is redrawn first, which clears its selection, so days picked in one month are
    // never applied to another.
    drawCalendar();
    RefreshLists();
}

void TfrmKQ_PaiBanDetail::drawCalendar()
{
    const QString m = month();
    calendar->clearSelection();
    calendar->showTexts(calendarTexts(m, [](int day) { return QString::number(day); }),
                        todayCell(m, context().clock.now().date()));
}

void TfrmKQ_PaiBanDetail::RefreshLists()
{
    QList<PlanEmployee> without;
    QList<PlanEmployee> with;
    // No node: both lists are emptied without a query; a failed read also leaves both empty,
    // without a message.
    if (!m_nodeKey.isEmpty()) {
        runQuietly(QStringLiteral("roster lists"), [&] {
            RosterPlanning planning(db());
            without = planning.withoutRoster(m_nodeKey, month());
            with = planning.withRoster(m_nodeKey, month());
        });
    }
    lstWithout->setEmployees(without);
    lstWith->setEmployees(with);
}

void TfrmKQ_PaiBanDetail::btnManualClick()
{
    // Checks run in order: the list has rows, someone is ticked, a shift is chosen.
    if (lstWithout->isEmpty()) {
        prompter().information(QStringLiteral("未排班列表没有数据!"));
        return;
    }
    const QList<PlanEmployee> ticked = lstWithout->checked();
    if (ticked.isEmpty()) {
        prompter().information(QStringLiteral("请勾选需要排班的员工!"));
        return;
    }
    const QModelIndex current = gridBanCi->currentIndex();
    // The shift number is trimmed, so a blank one counts as no shift.
    const QString shift = current.isValid() && m_shifts->isRow(current.row()) ? m_shifts->row(current.row()).Bc_no.trimmed()
                                                                               : QString();
    if (shift.isEmpty()) {
        prompter().information(QStringLiteral("请选择班次!"));
        return;
    }
    QList<int> days;
    // Without a selected rectangle days stays empty and is passed to schedule as it is.
    if (const auto rect = calendar->selectedRectangle())
        days = daysInRectangle(month(), rect->first, rect->second);
    const QString m = month();
    const bool done = runScreenAction(prompter(), QStringLiteral("手动排班失败!"),
                                      [&] { RosterPlanning(db()).schedule(m, ticked, shift, days); });
    if (done)
        prompter().information(QStringLiteral("手动排班成功!"));
    // Refilled whether or not scheduling succeeded, so scheduled employees move to the rostered
    // list.
    RefreshLists();
}

void TfrmKQ_PaiBanDetail::btnCopyClick()
{
    if (lstWithout->isEmpty()) {
        prompter().information(QStringLiteral("未排班列表没有数据!"));
        return;
    }
    const QList<PlanEmployee> targets = lstWithout->checked();
    if (targets.isEmpty()) {
        prompter().information(QStringLiteral("请勾选需要排班的员工!"));
        return;
    }
    if (lstWith->isEmpty()) {
        prompter().information(QStringLiteral("已排班列表没有数据!"));
        return;
    }
    const QList<PlanEmployee> sources = lstWith->checked();
    // More than one source is refused before none, so ticking two gives 只可单选已排班的员工 rather than the
    // empty-choice message.
    if (sources.size() > 1) {
        prompter().information(QStringLiteral("只可单选已排班的员工!"));
        return;
    }
    if (sources.isEmpty()) {
        prompter().information(QStringLiteral("请选择需要复制且已排班的员工!"));
        return;
    }
    const QString m = month();
    // copy returns a flag; success is shown only when the call went through and the flag is true.
    const auto copied = screenResult(prompter(), QStringLiteral("复制排班失败!"),
                                     [&] { return RosterPlanning(db()).copy(m, sources.first().EmployeSN, targets); });
    // A source roster deleted meanwhile stops the copy without a word.
    if (copied && *copied)
        prompter().information(QStringLiteral("复制排班成功!"));
    RefreshLists();
}

void TfrmKQ_PaiBanDetail::btnDelRosterClick()
{
    if (lstWith->isEmpty()) {
        prompter().information(QStringLiteral("已排班列表没有数据!"));
        return;
    }
    const QList<PlanEmployee> ticked = lstWith->checked();
    if (ticked.isEmpty()) {
        prompter().information(QStringLiteral("请勾选需要删除的员工!"));
        return;
    }
    const QString m = month();
    if (!prompter().destructiveQuestion(QStringLiteral("是否删除[") + m + QStringLiteral("]勾选上了的已排班次?"),
                                        Prompter::Icon::Question))
        return;
    // Only employee numbers go to remove, together with the month named in the question.
    QStringList numbers;
    for (const PlanEmployee &e : ticked)
        numbers << e.EmployeSN;
    if (runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { RosterPlanning(db()).remove(m, numbers); }))
        prompter().information(QStringLiteral("删除成功!"));
    // The lists are refilled even when the delete failed.
    RefreshLists();
}

} // namespace lumba::hr

#include "moc_UntKQ_PaiBanDetail.cpp"
