/*
 * Builds a tabbed window of seven code-list pages, each a CodeListPage bound to one kind of
 * base-data row, and routes the shared add, delete and save buttons to whichever page is showing.
 * Each build step makes a page's grid and edit panel with addListPage, fills an Actions set of
 * callbacks that reach m_data to load, create, check, store and delete rows, then binds each edit
 * widget to a row member through fields(). onPage maps the current tab index to a page through the
 * Page enum, whose order matches the order the build steps add the pages. Rows are loaded on the
 * first show only, and each page's unsaved edits are cancelled when the window closes.
 */
#include "frontdesk/ui/UntCY_Other.h"
#include "core/RecordValues.h"
#include "core/DataModules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

using values::kHint;

// The grids mark a stopped row.
QString stopMark(bool stopped)
{
    // Active rows get an empty cell, so only stopped rows show a mark in the 停用 column.
    return stopped ? QStringLiteral("√") : QString();
}

// Wraps a checker's message as a Refusal at kHint level, the type every page's check action
// returns.
Refusal hint(const QString &text)
{
    return {text, kHint};
}

} // namespace

// m_data gets the context's database, clock and the session's hotel id; every page's callbacks go
// through this one object.
TFrmCY_Other::TFrmCY_Other(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_data(ctx.db(), ctx.clock, ctx.session.hotelId())
{
    setObjectName(QStringLiteral("FrmCY_Other"));
    setWindowTitle(QStringLiteral("项目基础资料"));
    // The call order sets each page's tab index and must stay in step with the Page enum, since
    // onPage picks a page by that index.
    buildDishTypes();
    buildGoodsTypes();
    buildDiningRooms();
    buildReasonsAndUnits();
    buildShifts();

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCY_Other::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCY_Other::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCY_Other::BtnSaveClick);
}

TFrmCY_Other::~TFrmCY_Other() = default;

void TFrmCY_Other::buildDishTypes()
{
    const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 普通项目类型"), QStringLiteral("gridDishType"));
    QWidget *panel = page.panel;
    gridDishType = page.grid;
    EdtDishTypeSN = addLineField(panel, QStringLiteral("类别编码"), QStringLiteral("EdtDishTypeSN"));
    EdtDishTypeName = addLineField(panel, QStringLiteral("类别名称"), QStringLiteral("EdtDishTypeName"));
    EdtDishTypeOrder = addOrderField(panel, QStringLiteral("排序"), QStringLiteral("EdtDishTypeOrder"));
    ChkDishTypeStop = addCheckField(panel, QStringLiteral("是否停用"), QStringLiteral("ChkDishTypeStop"));

    using R = DishTypeRow;
    // load fills the grid, make supplies a new row for 新增, check runs before store, and remove
    // returns whether the row was deleted.
    CodeListPage<R>::Actions a;
    a.load = [this] { return m_data.dishTypes(); };
    // This page always gets a row, so make never returns an empty optional here, unlike the
    // goods-type page.
    a.make = [this] { return std::optional<R>(m_data.newDishType()); };
    a.check = [](R &r) { return hint(CatalogueBaseData::checkDishType(r)); };
    a.store = [this](R &r, bool inserting, const QString &) { m_data.saveDishType(r, inserting); };
    a.remove = [this](const R &r) {
        // A non-empty text from dishTypeInUse is the reason the category can't be deleted; it is
        // shown and false keeps the row. This page asks for no confirmation before deleting.
        const QString refusal = m_data.dishTypeInUse(r.DishTypeSN);
        if (!refusal.isEmpty()) {
            prompter().information(refusal);
            return false;
        }
        m_data.deleteDishType(r.DishTypeSN);
        return true;
    };
    // Rows are told apart by their code.
    a.key = [](const R &r) { return r.DishTypeSN; };
    // A saved category keeps its code: its items are found by it.
    a.stateChanged = [this](bool inserting) { EdtDishTypeSN->setReadOnly(!inserting); };
    a.firstField = EdtDishTypeName;
    a.silentOnEmptyDelete = true;
    // Each column is a header plus a function that makes a Cell from a row; columns appear in the
    // order listed, and ShowOrder is widened to qint64 so the cell holds an integer.
    m_dishTypes = std::make_unique<CodeListPage<R>>(
        prompter(), gridDishType,
        CodeListPage<R>::Columns{{QStringLiteral("类别名称"), [](const R &r) -> Cell { return r.DishTypeName; }},
                             {QStringLiteral("停用"), [](const R &r) -> Cell { return stopMark(r.isStop); }},
                             {QStringLiteral("排序"), [](const R &r) -> Cell { return qint64(r.ShowOrder); }}},
        a);
    // text binds line edits, number binds spin boxes and flag binds check boxes, each to the row
    // member given.
    m_dishTypes->fields().text(EdtDishTypeSN, &R::DishTypeSN);
    m_dishTypes->fields().text(EdtDishTypeName, &R::DishTypeName);
    m_dishTypes->fields().number(EdtDishTypeOrder, &R::ShowOrder);
    m_dishTypes->fields().flag(ChkDishTypeStop, &R::isStop);
}

void TFrmCY_Other::buildGoodsTypes()
{
    const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 库存项目类型"), QStringLiteral("gridGoodsType"));
    QWidget *panel = page.panel;
    gridGoodsType = page.grid;
    EdtGoodsTypeID = addLineField(panel, QStringLiteral("类别编码"), QStringLiteral("EdtGoodsTypeID"), true);
    EdtGoodsTypeName = addLineField(panel, QStringLiteral("类别名称"), QStringLiteral("EdtGoodsTypeName"));
    EdtGoodsTypeOrder = addOrderField(panel, QStringLiteral("排序"), QStringLiteral("EdtGoodsTypeOrder"));
    ChkGoodsTypeStop = addCheckField(panel, QStringLiteral("是否停用"), QStringLiteral("ChkGoodsTypeStop"));

    using R = GoodsTypeRow;
    CodeListPage<R>::Actions a;
    a.load = [this] { return m_data.goodsTypes(); };
    // newGoodsType gives an empty optional when no code is left; the user is told the 9999 limit
    // is reached and the empty optional makes the page add nothing.
    a.make = [this] {
        std::optional<R> r = m_data.newGoodsType();
        if (!r)
            prompter().information(QStringLiteral("库存项目类型已满9999个,不能再增加!"));
        return r;
    };
    a.check = [](R &r) { return hint(CatalogueBaseData::checkGoodsType(r)); };
    a.store = [this](R &r, bool inserting, const QString &) { m_data.saveGoodsType(r, inserting); };
    a.remove = [this](const R &r) {
        const QString refusal = m_data.goodsTypeInUse(r.GoodsTypeID);
        if (!refusal.isEmpty()) {
            prompter().information(refusal);
            return false;
        }
        m_data.deleteGoodsType(r.GoodsTypeID);
        return true;
    };
    // There is no stateChanged callback here, so this page leaves the code field's read-only state
    // alone.
    a.key = [](const R &r) { return r.GoodsTypeID; };
    a.firstField = EdtGoodsTypeName;
    a.silentOnEmptyDelete = true;
    m_goodsTypes = std::make_unique<CodeListPage<R>>(
        prompter(), gridGoodsType,
        CodeListPage<R>::Columns{{QStringLiteral("类别名称"), [](const R &r) -> Cell { return r.GoodsTypeName; }},
                             {QStringLiteral("停用"), [](const R &r) -> Cell { return stopMark(r.isStop); }},
                             {QStringLiteral("排序"), [](const R &r) -> Cell { return qint64(r.ShowOrder); }}},
        a);
    m_goodsTypes->fields().text(EdtGoodsTypeID, &R::GoodsTypeID);
    m_goodsTypes->fields().text(EdtGoodsTypeName, &R::GoodsTypeName);
    m_goodsTypes->fields().number(EdtGoodsTypeOrder, &R::ShowOrder);
    m_goodsTypes->fields().flag(ChkGoodsTypeStop, &R::isStop);
}

void TFrmCY_Other::buildDiningRooms()
{
    const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 房床卡座场地手牌类型"), QStringLiteral("gridDiningRoom"));
    QWidget *panel = page.panel;
    gridDiningRoom = page.grid;
    EdtDiningRoomSN =
        addLineField(panel, QStringLiteral("房床/卡座/场地/手牌类型编码"), QStringLiteral("EdtDiningRoomSN"), true);
    EdtDiningRoomName =
        addLineField(panel, QStringLiteral("房床/卡座/场地/手牌类型名称"), QStringLiteral("EdtDiningRoomName"));
    // The combo is built by hand: each item's text is the code, a space and the name, while its
    // item data is the code alone.
    CbxMokuanID = new QComboBox(panel);
    CbxMokuanID->setObjectName(QStringLiteral("CbxMokuanID"));
    for (const PlaceCategory &c : placeCategories())
        CbxMokuanID->addItem(c.code + QLatin1Char(' ') + c.name, c.code);
    // addRow needs the panel's layout to be a QFormLayout, the type this cast assumes.
    static_cast<QFormLayout *>(panel->layout())->addRow(QStringLiteral("归属地"), CbxMokuanID);
    EdtDiningRoomOrder = addOrderField(panel, QStringLiteral("排序"), QStringLiteral("EdtDiningRoomOrder"));
    addNote(panel, QStringLiteral("归属地决定了前台的图片风格"));

    using R = DiningRoomRow;
    CodeListPage<R>::Actions a;
    a.load = [this] { return m_data.diningRooms(); };
    a.make = [this] { return std::optional<R>(m_data.newDiningRoom()); };
    a.check = [](R &r) { return hint(CatalogueBaseData::checkDiningRoom(r)); };
    a.store = [this](R &r, bool inserting, const QString &) { m_data.saveDiningRoom(r, inserting); };
    // The in-use check runs before the confirmation, so the user is not asked about a row that
    // can't go; false from either step keeps the row.
    a.remove = [this](const R &r) {
        const QString refusal = m_data.diningRoomInUse(r.DiningRoomSN);
        if (!refusal.isEmpty()) {
            prompter().information(refusal);
            return false;
        }
        if (!askDeleteRecord(prompter(), false))
            return false;
        m_data.deleteDiningRoom(r.DiningRoomSN);
        return true;
    };
    a.key = [](const R &r) { return r.DiningRoomSN; };
    a.firstField = EdtDiningRoomName;
    // Column 1 is the type-name column in the list below.
    a.stretchColumn = 1;
    a.silentOnEmptyDelete = true;
    m_diningRooms = std::make_unique<CodeListPage<R>>(
        prompter(), gridDiningRoom,
        CodeListPage<R>::Columns{
            {QStringLiteral("归属地"), [](const R &r) -> Cell { return placeCategoryName(r.MokuanID); }},
            {QStringLiteral("房床/卡座/场地/手牌类型名"), [](const R &r) -> Cell { return r.DiningRoomName; }},
            {QStringLiteral("排序"), [](const R &r) -> Cell { return qint64(r.ShowOrder); }}},
        a);
    m_diningRooms->fields().text(EdtDiningRoomSN, &R::DiningRoomSN);
    m_diningRooms->fields().text(EdtDiningRoomName, &R::DiningRoomName);
    m_diningRooms->fields().choice(CbxMokuanID, &R::MokuanID);
    m_diningRooms->fields().number(EdtDiningRoomOrder, &R::ShowOrder);
}

void TFrmCY_Other::buildReasonsAndUnits()
{
    // Asks for confirmation and runs del only on yes; used by the three pages below, which have no
    // in-use check.
    auto plainDelete = [this](const std::function<void()> &del) {
        if (!askDeleteRecord(prompter(), false))
            return false;
        del();
        return true;
    };
    {
        // Each page sits in its own block so page, panel, R and a can be reused by name.
        const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 取消原因"), QStringLiteral("gridCanReason"));
        QWidget *panel = page.panel;
        gridCanReason = page.grid;
        EdtReasonID = addLineField(panel, QStringLiteral("取消原因编码"), QStringLiteral("EdtReasonID"), true);
        EdtCancelReason = addLineField(panel, QStringLiteral("取消原因"), QStringLiteral("EdtCancelReason"));
        using R = CanReasonRow;
        CodeListPage<R>::Actions a;
        a.load = [this] { return m_data.canReasons(); };
        a.make = [this] { return std::optional<R>(m_data.newCanReason()); };
        a.check = [](R &r) { return hint(CatalogueBaseData::checkCanReason(r)); };
        a.store = [this](R &r, bool inserting, const QString &) { m_data.saveCanReason(r, inserting); };
        // The inner lambda holds r by reference; plainDelete calls it before remove returns, so r
        // is still alive.
        a.remove = [this, plainDelete](const R &r) { return plainDelete([&] { m_data.deleteCanReason(r.ReasonID); }); };
        a.key = [](const R &r) { return r.ReasonID; };
        a.firstField = EdtCancelReason;
        m_canReasons = std::make_unique<CodeListPage<R>>(
            prompter(), gridCanReason,
            CodeListPage<R>::Columns{{QStringLiteral("取消原因"), [](const R &r) -> Cell { return r.cancelReason; }}}, a);
        m_canReasons->fields().text(EdtReasonID, &R::ReasonID);
        m_canReasons->fields().text(EdtCancelReason, &R::cancelReason);
    }
    {
        const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 赠送原因"), QStringLiteral("gridGiveReason"));
        QWidget *panel = page.panel;
        gridGiveReason = page.grid;
        EdtGiveReasonID = addLineField(panel, QStringLiteral("赠送原因编码"), QStringLiteral("EdtGiveReasonID"), true);
        EdtGiveReasonName = addLineField(panel, QStringLiteral("赠送原因"), QStringLiteral("EdtGiveReasonName"));
        using R = GiveReasonRow;
        CodeListPage<R>::Actions a;
        a.load = [this] { return m_data.giveReasons(); };
        a.make = [this] { return std::optional<R>(m_data.newGiveReason()); };
        a.check = [](R &r) { return hint(CatalogueBaseData::checkGiveReason(r)); };
        a.store = [this](R &r, bool inserting, const QString &) { m_data.saveGiveReason(r, inserting); };
        a.remove = [this, plainDelete](const R &r) {
            return plainDelete([&] { m_data.deleteGiveReason(r.GiveReasonID); });
        };
        a.key = [](const R &r) { return r.GiveReasonID; };
        a.firstField = EdtGiveReasonName;
        m_giveReasons = std::make_unique<CodeListPage<R>>(
            prompter(), gridGiveReason,
            CodeListPage<R>::Columns{{QStringLiteral("赠送原因"), [](const R &r) -> Cell { return r.GiveReasonName; }}}, a);
        m_giveReasons->fields().text(EdtGiveReasonID, &R::GiveReasonID);
        m_giveReasons->fields().text(EdtGiveReasonName, &R::GiveReasonName);
    }
    {
        const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 项目单位"), QStringLiteral("gridUnit"));
        QWidget *panel = page.panel;
        gridUnit = page.grid;
        EdtUnitID = addLineField(panel, QStringLiteral("单位编码"), QStringLiteral("EdtUnitID"), true);
        EdtUnitName = addLineField(panel, QStringLiteral("单位名称"), QStringLiteral("EdtUnitName"));
        using R = UnitRow;
        CodeListPage<R>::Actions a;
        a.load = [this] { return m_data.units(); };
        a.make = [this] { return std::optional<R>(m_data.newUnit()); };
        a.check = [](R &r) { return hint(CatalogueBaseData::checkUnit(r)); };
        a.store = [this](R &r, bool inserting, const QString &) { m_data.saveUnit(r, inserting); };
        a.remove = [this, plainDelete](const R &r) { return plainDelete([&] { m_data.deleteUnit(r.UnitID); }); };
        a.key = [](const R &r) { return r.UnitID; };
        a.firstField = EdtUnitName;
        m_units = std::make_unique<CodeListPage<R>>(
            prompter(), gridUnit,
            CodeListPage<R>::Columns{{QStringLiteral("单位名称"), [](const R &r) -> Cell { return r.UnitName; }}}, a);
        m_units->fields().text(EdtUnitID, &R::UnitID);
        m_units->fields().text(EdtUnitName, &R::UnitName);
    }
}

// No widget is bound to BanCiID, so a shift's key comes only from newCashierShift.
void TFrmCY_Other::buildShifts()
{
    const ListPage page = addListPage(pgc, TabSheet1, QStringLiteral("* 收银班次"), QStringLiteral("gridBanCi"));
    QWidget *panel = page.panel;
    gridBanCi = page.grid;
    EdtBanCiName = addLineField(panel, QStringLiteral("收银班次名称"), QStringLiteral("EdtBanCiName"));
    EdtStartTime = addLineField(panel, QStringLiteral("开始时间"), QStringLiteral("EdtStartTime"));
    EdtEndTime = addLineField(panel, QStringLiteral("结束时间"), QStringLiteral("EdtEndTime"));
    EdtBanCiOrder = addOrderField(panel, QStringLiteral("排序"), QStringLiteral("EdtBanCiOrder"));
    addNote(panel, QStringLiteral("请采用24小时制\n时间格式为:HH:mm\n例如: 08:30 "));

    using R = ShiftRow;
    CodeListPage<R>::Actions a;
    a.load = [this] { return m_data.cashierShifts(); };
    a.make = [this] { return std::optional<R>(m_data.newCashierShift()); };
    a.check = [](R &r) { return hint(CatalogueBaseData::checkCashierShift(r)); };
    a.store = [this](R &r, bool inserting, const QString &) { m_data.saveCashierShift(r, inserting); };
    a.remove = [this](const R &r) {
        if (!askDeleteRecord(prompter(), false))
            return false;
        m_data.deleteShift(r.BanCiID);
        return true;
    };
    a.key = [](const R &r) { return r.BanCiID; };
    a.firstField = EdtBanCiName;
    m_shifts = std::make_unique<CodeListPage<R>>(
        prompter(), gridBanCi,
        CodeListPage<R>::Columns{{QStringLiteral("收银班次名称"), [](const R &r) -> Cell { return r.BanCiName; }},
                             {QStringLiteral("开始时间"), [](const R &r) -> Cell { return r.StartTime; }},
                             {QStringLiteral("结束时间"), [](const R &r) -> Cell { return r.EndTime; }},
                             {QStringLiteral("排序"), [](const R &r) -> Cell { return qint64(r.ShowOrder); }}},
        a);
    m_shifts->fields().text(EdtBanCiName, &R::BanCiName);
    m_shifts->fields().text(EdtStartTime, &R::StartTime);
    m_shifts->fields().text(EdtEndTime, &R::EndTime);
    m_shifts->fields().number(EdtBanCiOrder, &R::ShowOrder);
}

// Calls f on the page behind the current tab; the generic lambdas passed in are instantiated once
// per row type. An index outside the enum, such as -1 with no tab, does nothing.
template <class F>
void TFrmCY_Other::onPage(F &&f)
{
    switch (pgc->currentIndex()) {
    case DishTypePage: f(*m_dishTypes); break;
    case GoodsTypePage: f(*m_goodsTypes); break;
    case DiningRoomPage: f(*m_diningRooms); break;
    case CanReasonPage: f(*m_canReasons); break;
    case GiveReasonPage: f(*m_giveReasons); break;
    case UnitPage: f(*m_units); break;
    case ShiftPage: f(*m_shifts); break;
    default: break;
    }
}

void TFrmCY_Other::btnAddClick()
{
    // Acts on the shown page only; other pages keep their state.
    onPage([](auto &page) { page.add(); });
}

void TFrmCY_Other::btnDelClick()
{
    // Each page's remove runs its own in-use check and confirmation as set in its build step.
    onPage([](auto &page) { page.remove(); });
}

void TFrmCY_Other::BtnSaveClick()
{
    // Save goes through the page's check callback before its store callback.
    onPage([](auto &page) { page.save(); });
}

// The base handler runs first; m_shown limits the reload to the first show, so hiding and showing
// again keeps rows and edits.
void TFrmCY_Other::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    m_dishTypes->reload();
    m_goodsTypes->reload();
    m_diningRooms->reload();
    m_canReasons->reload();
    m_giveReasons->reload();
    m_units->reload();
    m_shifts->reload();
}

void TFrmCY_Other::closeEvent(QCloseEvent *e)
{
    // Edits not saved are dropped with the window.
    m_dishTypes->cancel();
    m_goodsTypes->cancel();
    m_diningRooms->cancel();
    m_canReasons->cancel();
    m_giveReasons->cancel();
    m_units->cancel();
    m_shifts->cancel();
    // The base close handling runs only after all seven pages have dropped their edits.
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_UntCY_Other.cpp"
