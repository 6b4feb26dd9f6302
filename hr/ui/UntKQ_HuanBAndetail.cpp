/*
 * Swaps the rosters of two employees picked from two lists of rostered employees; each list is
 * tied to its own month, and both are tied to the chosen tree node. tvChange stores the node key
 * and RefreshLists reloads both lists from it, and a change of either month reloads them too.
 * btnHuanBanClick checks each list in turn for data and for a single ticked employee, refuses the
 * same employee on both sides, calls RosterPlanning::swap and reloads the lists.
 */
#include "hr/ui/UntKQ_HuanBAndetail.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "hr/RosterPlanning.h"
#include "hr/ui/RosterWidgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace lumba::hr {

namespace {

// The one ticked entry of a list, or the refusal when there is none or more.
const PlanEmployee *singleTicked(const QList<PlanEmployee> &ticked, Prompter &prompter)
{
    // Several ticks are refused before an empty list is. The returned pointer points into ticked,
    // so the caller must keep that list alive while using it.
    if (ticked.size() > 1) {
        prompter.information(QStringLiteral("只可单选已排班的员工!"));
        return nullptr;
    }
    if (ticked.isEmpty()) {
        prompter.information(QStringLiteral("请选择需要换班的员工!"));
        return nullptr;
    }
    return &ticked.first();
}

QString emptyListText(const QString &month)
{
    // The month text goes in brackets at the front of the no-data message.
    return QLatin1Char('[') + month + QStringLiteral("]月份已排班列表没有数据!");
}

} // namespace

TfrmKQ_HuanBAndetail::TfrmKQ_HuanBAndetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntHRrightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TfrmKQ_HuanBAndetail"));
    setWindowTitle(QStringLiteral("考勤换班"));
    // Shown as a dialog with only a close button; the inherited bar buttons are hidden and 换班 is
    // the one action added.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    pgc->setTabText(0, QStringLiteral("考勤换班"));
    for (QPushButton *b : {btnAdd, btnDel, BtnSave, btnFind, btnPrintGrid, btnExport})
        b->hide();
    btnHuanBan = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("btnHuanBan"), QStringLiteral("换班"));

    auto *grid = new QGridLayout(listArea);
    grid->setContentsMargins(0, 0, 0, 0);
    const QDate today = ctx.clock.now().date();
    // Both month pickers start at the current date, so the two lists start on the same month.
    EdtLeftMonth = makeMonthPicker(listArea, QStringLiteral("EdtLeftMonth"), today);
    EdtRightMonth = makeMonthPicker(listArea, QStringLiteral("EdtRightMonth"), today);
    lstLeft = new EmployeeCheckList(listArea, QStringLiteral("lstLeft"), QStringLiteral("已排班员工列表"),
                                    QStringLiteral("已排班人数:"));
    lstRight = new EmployeeCheckList(listArea, QStringLiteral("lstRight"), QStringLiteral("已排班员工列表"),
                                     QStringLiteral("已排班人数:"));
    grid->addWidget(EdtLeftMonth, 0, 0);
    grid->addWidget(EdtRightMonth, 0, 1);
    grid->addWidget(lstLeft, 1, 0);
    grid->addWidget(lstRight, 1, 1);
    grid->setRowStretch(1, 1);
    resize(720, 560);

    connect(EdtLeftMonth, &QDateEdit::dateChanged, this, &TfrmKQ_HuanBAndetail::RefreshLists);
    connect(EdtRightMonth, &QDateEdit::dateChanged, this, &TfrmKQ_HuanBAndetail::RefreshLists);
    connect(btnHuanBan, &QPushButton::clicked, this, &TfrmKQ_HuanBAndetail::btnHuanBanClick);
}

QString TfrmKQ_HuanBAndetail::leftMonth() const
{
    return monthText(EdtLeftMonth);
}

QString TfrmKQ_HuanBAndetail::rightMonth() const
{
    return monthText(EdtRightMonth);
}

void TfrmKQ_HuanBAndetail::showEvent(QShowEvent *e)
{
    TFrmPub_UntHRrightMain::showEvent(e);
    // Only the first show selects the first top-level tree node; later shows leave the tree as it
    // is.
    if (m_opened)
        return;
    m_opened = true;
    if (Tv->topLevelItemCount() > 0)
        Tv->setCurrentItem(Tv->topLevelItem(0));
}

void TfrmKQ_HuanBAndetail::tvChange(QTreeWidgetItem *)
{
    m_nodeKey = NodeCode;
    RefreshLists();
}

void TfrmKQ_HuanBAndetail::RefreshLists()
{
    QList<PlanEmployee> left;
    QList<PlanEmployee> right;
    // With no node chosen yet, both lists are cleared. The lists are set even when the lookup
    // fails partway, so one can be filled and the other empty.
    if (!m_nodeKey.isEmpty()) {
        runQuietly(QStringLiteral("swap lists"), [&] {
            RosterPlanning planning(db());
            left = planning.withRoster(m_nodeKey, leftMonth());
            right = planning.withRoster(m_nodeKey, rightMonth());
        });
    }
    lstLeft->setEmployees(left);
    lstRight->setEmployees(right);
}

void TfrmKQ_HuanBAndetail::btnHuanBanClick()
{
    if (lstLeft->isEmpty()) {
        prompter().information(emptyListText(leftMonth()));
        return;
    }
    const QList<PlanEmployee> leftTicked = lstLeft->checked();
    const PlanEmployee *a = singleTicked(leftTicked, prompter());
    if (!a)
        return;
    if (lstRight->isEmpty()) {
        prompter().information(emptyListText(rightMonth()));
        return;
    }
    const QList<PlanEmployee> rightTicked = lstRight->checked();
    const PlanEmployee *b = singleTicked(rightTicked, prompter());
    if (!b)
        return;
    // The same number on both sides is refused, compared case-insensitively, even when the two
    // months differ.
    if (a->EmployeSN.compare(b->EmployeSN, Qt::CaseInsensitive) == 0) {
        prompter().information(QStringLiteral("无需与本人换班,请重新选择!"));
        return;
    }
    // The months are read once here and passed with both numbers to swap.
    const QString ma = leftMonth();
    const QString mb = rightMonth();
    const auto swapped = screenResult(prompter(), QStringLiteral("换班失败!"),
                                      [&] { return RosterPlanning(db()).swap(ma, a->EmployeSN, mb, b->EmployeSN); });
    // A roster deleted meanwhile stops the swap without a word.
    if (swapped && *swapped)
        prompter().information(QStringLiteral("换班成功!"));
    // The lists are reloaded after any outcome of the swap, so they show the rosters as now
    // stored.
    RefreshLists();
}

} // namespace lumba::hr

#include "moc_UntKQ_HuanBAndetail.cpp"
