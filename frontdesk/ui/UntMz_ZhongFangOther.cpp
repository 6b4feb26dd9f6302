/*
 * Maintains two code lists on two tab pages: technician queue types and technician shifts. Each
 * page is a CodeListPage given load, make, check, store, remove and key actions, plus a field
 * binder for its edit panel. The window's add, delete and save buttons act on the page whose tab
 * is current. Both pages load on the first show only, and both drop unsaved edits when the window
 * closes.
 */
#include "frontdesk/ui/UntMz_ZhongFangOther.h"
#include "core/DataModules.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace lumba::frontdesk {

TFrmMz_ZhongFangOther::TFrmMz_ZhongFangOther(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent),
      m_queueSetup(ctx.db(), ctx.clock),
      m_base(ctx.db(), ctx.clock, ctx.session.hotelId())
{
    setObjectName(QStringLiteral("FrmMz_ZhongFangOther"));
    setWindowTitle(QStringLiteral("队列班次"));
    // The queue page is built first. The buttons treat tab index QueuePage as the queue page and
    // any other index as the shift page.
    buildQueues();
    buildShifts();
    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_ZhongFangOther::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_ZhongFangOther::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_ZhongFangOther::BtnSaveClick);
}

TFrmMz_ZhongFangOther::~TFrmMz_ZhongFangOther() = default;

void TFrmMz_ZhongFangOther::buildQueues()
{
    const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("技师排钟队列类别"), QStringLiteral("gridWaiterGroup"));
    gridWaiterGroup = page.grid;
    EdtWaiterGroupID = addLineField(page.panel, QStringLiteral("队列类别ID"), QStringLiteral("EdtWaiterGroupID"));
    EdtWaiterGroupName = addLineField(page.panel, QStringLiteral("队列类别名"), QStringLiteral("EdtWaiterGroupName"));
    EdtGroupOrder = addOrderField(page.panel, QStringLiteral("队列序号"), QStringLiteral("EdtGroupOrder"));

    using R = WaiterGroupRow;
    CodeListPage<R>::Actions a;
    a.load = [this] { return m_queueSetup.queues(); };
    a.make = [this] { return std::optional<R>(m_queueSetup.newQueue()); };
    // Queues are accepted as typed; only the shift page checks its rows.
    a.check = [](R &) { return Refusal{}; };
    // The key as it was read goes to saveQueue along with the row, so an edited queue ID reaches
    // the store together with the ID it had before.
    a.store = [this](R &r, bool inserting, const QString &keyAsRead) { m_queueSetup.saveQueue(r, inserting, keyAsRead); };
    a.remove = [this](const R &r) { return deleteQueue(r); };
    a.key = [](const R &r) { return r.WaiterGroupID; };
    a.firstField = EdtWaiterGroupName;
    a.stretchColumn = 1;
    m_queues = std::make_unique<CodeListPage<R>>(
        prompter(), gridWaiterGroup,
        CodeListPage<R>::Columns{{QStringLiteral("队列类别ID"), [](const R &r) -> Cell { return r.WaiterGroupID; }},
                             {QStringLiteral("队列类别名"), [](const R &r) -> Cell { return r.WaiterGroupName; }},
                             {QStringLiteral("队列序号"), [](const R &r) -> Cell { return qint64(r.GroupOrder); }}},
        a);
    m_queues->fields().text(EdtWaiterGroupID, &R::WaiterGroupID);
    m_queues->fields().text(EdtWaiterGroupName, &R::WaiterGroupName);
    m_queues->fields().number(EdtGroupOrder, &R::GroupOrder);
}

void TFrmMz_ZhongFangOther::buildShifts()
{
    const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("技师班次设置"), QStringLiteral("gridBanCi"));
    gridBanCi = page.grid;
    EdtBanCiName = addLineField(page.panel, QStringLiteral("技师班次名称"), QStringLiteral("EdtBanCiName"));
    EdtShowOrder = addOrderField(page.panel, QStringLiteral("班次序号"), QStringLiteral("EdtShowOrder"));

    using R = ShiftRow;
    CodeListPage<R>::Actions a;
    a.load = [this] { return m_base.technicianShifts(); };
    a.make = [this] { return std::optional<R>(m_base.newTechnicianShift()); };
    // The refusal combines the shift check's text with the title 提示.
    a.check = [](R &r) { return Refusal{CatalogueBaseData::checkTechnicianShift(r), QStringLiteral("提示")}; };
    // The key as read is ignored here: a shift is saved from the row and the insert flag alone.
    a.store = [this](R &r, bool inserting, const QString &) { m_base.saveTechnicianShift(r, inserting); };
    a.remove = [this](const R &r) {
        // A refused confirmation keeps the shift in place.
        if (!askDeleteRecord(prompter(), false))
            return false;
        m_base.deleteShift(r.BanCiID);
        return true;
    };
    // BanCiID is the row key, but this page has no column or field for it.
    a.key = [](const R &r) { return r.BanCiID; };
    a.firstField = EdtBanCiName;
    m_shifts = std::make_unique<CodeListPage<R>>(
        prompter(), gridBanCi,
        CodeListPage<R>::Columns{{QStringLiteral("技师班次名称"), [](const R &r) -> Cell { return r.BanCiName; }},
                             {QStringLiteral("班次序号"), [](const R &r) -> Cell { return qint64(r.ShowOrder); }}},
        a);
    m_shifts->fields().text(EdtBanCiName, &R::BanCiName);
    m_shifts->fields().number(EdtShowOrder, &R::ShowOrder);
}

// A queue that items or rotation rows still name is deleted only when the
// operator confirms it: they would be left pointing to a queue that is gone.
bool TFrmMz_ZhongFangOther::deleteQueue(const WaiterGroupRow &row)
{
    if (m_queueSetup.queueInUse(row.WaiterGroupID)) {
        // A queue still in use gets a warning question. Any other queue gets the ordinary delete
        // confirmation. Refusing either one keeps the queue.
        if (!prompter().question(QStringLiteral("该队列仍被项目或技师排钟记录使用,删除后它们将没有所属队列,确定要删除吗?"),
                                 Prompter::Icon::Warning))
            return false;
    } else if (!askDeleteRecord(prompter(), false)) {
        return false;
    }
    m_queueSetup.deleteQueue(row.WaiterGroupID);
    return true;
}

void TFrmMz_ZhongFangOther::btnAddClick()
{
    // Any tab other than QueuePage counts as the shift page; btnDelClick and BtnSaveClick decide
    // the same way.
    if (pgc->currentIndex() == QueuePage)
        m_queues->add();
    else
        m_shifts->add();
}

void TFrmMz_ZhongFangOther::btnDelClick()
{
    if (pgc->currentIndex() == QueuePage)
        m_queues->remove();
    else
        m_shifts->remove();
}

void TFrmMz_ZhongFangOther::BtnSaveClick()
{
    if (pgc->currentIndex() == QueuePage)
        m_queues->save();
    else
        m_shifts->save();
}

void TFrmMz_ZhongFangOther::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Later shows keep what is already on screen; only the first show reloads both lists.
    if (m_shown)
        return;
    m_shown = true;
    m_queues->reload();
    m_shifts->reload();
}

void TFrmMz_ZhongFangOther::closeEvent(QCloseEvent *e)
{
    // Pending edits on both pages are dropped before the base closes the window.
    m_queues->cancel();
    m_shifts->cancel();
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_ZhongFangOther.cpp"
