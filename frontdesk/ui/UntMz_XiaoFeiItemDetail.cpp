/*
 * Edits one service item on three tab pages: basic data, related settings and the items bound to
 * it. One field binder ties the controls to the stored row m_row, and shownItem reads the row back
 * as shown. The percent mode, chosen among five radio buttons, decides which price and commission
 * groups appear and which bind operations the bound-items page offers. FormShow, NewItem and
 * showCurrent load an item and its bindings, then refresh the mode-dependent parts. Saving checks
 * the row and may offer to make it timed. It then writes the row with its bindings and stores it
 * in the shared item list.
 */
#include "frontdesk/ui/UntMz_XiaoFeiItemDetail.h"
#include "ui_UntMz_XiaoFeiItemDetail.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/Prompter.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/ItemPicker.h"
#include "frontdesk/QueueSetup.h"
#include "frontdesk/ui/BindPage.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QTabWidget>

namespace lumba::frontdesk {

namespace {

const QString kSaveTitle = QStringLiteral("保存");
// Asked when saving an untimed item that has a technician and a duration. A yes answer makes the
// item timed before it is written.
const QString kUntimedQuestion = QStringLiteral("该项目需要技师服务并设有计时时长，但没有勾选\"是否计时\"。\n"
                                                "技师只能对计时项目刷卡上钟、下钟，是否设为计时项目?");

} // namespace

TFrmMz_XiaoFeiItemDetail::TFrmMz_XiaoFeiItemDetail(AppContext &ctx, QWidget *parent)
    : TFrmCatalogueEditor(ctx, parent),
      m_ui(std::make_unique<Ui::XiaoFeiItemPages>()),
      m_data(frontdeskData(ctx)),
      m_items(ctx.db(), storeSetting(ctx, "HotelID"), storeSetting(ctx, "PinyinmaMode")),
      m_fields([this] { edited(); })
{
    setObjectName(QStringLiteral("FrmMz_XiaoFeiItemDetail"));
    setWindowTitle(QStringLiteral("普通消费项目设置"));
    buildPages();
    bindFields();
    resize(940, 660);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_XiaoFeiItemDetail::BtnSaveClick);
    connect(m_ui->btnKeMu, &QPushButton::clicked, this, &TFrmMz_XiaoFeiItemDetail::btnKeMuClick);
    // Each tab change resets the bind operations to the current percent mode.
    connect(pgc, &QTabWidget::currentChanged, this, [this] { pgcChange(); });
    connect(m_percentGroup, &QButtonGroup::buttonClicked, this, [this] { EdtPercentModeClick(); });
    // Price and percentage each appear in two boxes, and these are kept equal in both directions.
    syncTwin(m_ui->EdtPrice, m_ui->EdtPrice2);
    syncTwin(m_ui->EdtPercentage, m_ui->EdtNmPercentage);
}

TFrmMz_XiaoFeiItemDetail::~TFrmMz_XiaoFeiItemDetail() = default;

void TFrmMz_XiaoFeiItemDetail::buildPages()
{
    auto *holder = new QWidget(this);
    m_ui->setupUi(holder);
    adoptPages(pgc, TabSheet1,
               {{m_ui->pageBasic, QStringLiteral("基本信息")},
                {m_ui->pageRelated, QStringLiteral("相关信息")},
                {m_ui->pageBind, QStringLiteral("绑定项目")}});
    delete holder;

    m_percentGroup = new QButtonGroup(this);
    for (QAbstractButton *b : {m_ui->rbPercent_n, m_ui->rbPercent_XM, m_ui->rbPercent_XS, m_ui->rbPercent_NM,
                               m_ui->rbPercent_NS})
        m_percentGroup->addButton(b);
    m_bindSwitch = new QButtonGroup(this);
    m_bindSwitch->addButton(m_ui->rbBindYes);
    m_bindSwitch->addButton(m_ui->rbBindNo);

    m_bindPage = new BindPage(context(), m_ui->gridBind, orders::ItemKind::Service,
                              QStringLiteral("请先将项目下单时是否绑定赠送或取消已下单项目设置为是!"), this);
    m_bindPage->connectButtons(m_ui->btnAddCleft, m_ui->btnSaveCleft, m_ui->btnDelCleft);
    m_bindPage->owner = [this] {
        const ServiceItemRow r = shownItem();
        // Unlike in the goods editor, the hotel here comes from the item as shown.
        return BindPage::Owner{r.DishSN, r.isBindItem, r.HotelID};
    };
    m_bindPage->pickItem = [this](const QString &mode) { return chooseItem(context(), this, mode); };
}

void TFrmMz_XiaoFeiItemDetail::bindFields()
{
    using R = ServiceItemRow;
    auto &f = m_fields;
    auto *u = m_ui.get();
    f.text(u->EdtDishSN, &R::DishSN);
    f.text(u->EdtDishName, &R::DishName);
    f.choice(u->CbxDishType, &R::DishTypeSN);
    f.choice(u->CbxUnit, &R::UnitID);
    f.money(u->EdtChengBen, &R::ChengBen);
    // Both price boxes bind Price, and both percentage boxes below bind Percentage. syncTwin keeps
    // each pair equal, so the binder finds the same value in either box.
    f.money(u->EdtPrice2, &R::Price);
    f.money(u->EdtPrice, &R::Price);
    f.radios(m_percentGroup,
             {{u->rbPercent_n, QStringLiteral("n")},
              {u->rbPercent_XM, QStringLiteral("XM")},
              {u->rbPercent_XS, QStringLiteral("XS")},
              {u->rbPercent_NM, QStringLiteral("NM")},
              {u->rbPercent_NS, QStringLiteral("NS")}},
             &R::isPercent);
    f.flag(u->ChkShiftRule, &R::isShiftRule);
    f.money(u->EdtJzPrice, &R::JzPrice);
    f.flag(u->ChkIsTime, &R::isTime);
    f.number(u->EdtTimeMuch, &R::TimeMuch);
    f.money(u->EdtShiftNumber, &R::ShiftNumber);
    f.number(u->EdtAddClockMinute, &R::AddClockMinute);
    f.choice(u->CbxWaiterGroup, &R::WaiterGroupID);
    f.money(u->EdtNmPercentage, &R::Percentage);
    f.money(u->EdtPercentage, &R::Percentage);
    f.money(u->EdtCwLpPercentage, &R::CwLpPercentage);
    f.money(u->EdtDzPercentage, &R::DzPercentage);
    f.money(u->EdtKzPercentage, &R::KzPercentage);
    f.money(u->EdtJzPercentage, &R::JzPercentage);
    f.money(u->EdtCwLpJzPercentage, &R::CwLpJzPercentage);
    f.money(u->EdtDzJzPercentage, &R::DzJzPercentage);
    f.money(u->EdtKzJzPercentage, &R::KzJzPercentage);
    f.flag(u->ChkIsGive, &R::IsGive);
    f.flag(u->ChkIsAgio, &R::IsAgio);
    f.money(u->EdtAgioRate, &R::AgioRate);
    f.money(u->EdtLowerAgioRate, &R::LowerAgioRate);
    f.flag(u->ChkIsSaleTc, &R::isSaleTc);
    f.money(u->EdtSaleTcMoney, &R::SaleTcMoney);
    f.flag(u->ChkIsChoiceSaler, &R::isChoiceSaler);
    f.flag(u->ChkIsCanCleft, &R::isCanCleft);
    f.flag(u->ChkIsMarketPrice, &R::IsMarketPrice);
    f.flag(u->ChkIsServerMoney, &R::isServerMoney);
    f.flag(u->ChkIsGifts, &R::isGifts);
    f.flag(u->ChkIsJiFen, &R::isJiFen);
    f.flag(u->ChkIsSelfTeacher, &R::isSelfTeacher);
    f.flag(u->ChkIsStop, &R::isStop);
    f.code(u->EdtReportTypeID, &R::ReportTypeID, QStringLiteral("n"));
    f.text(u->EdtReportTypeName, &R::ReportTypeName);
    f.radios(m_bindSwitch, {{u->rbBindYes, QStringLiteral("y")}, {u->rbBindNo, QStringLiteral("n")}}, &R::isBindItem);
}

// Two boxes of one column (the price inside and outside the price group,
// the commission of XM and of NM) show the same value.
void TFrmMz_XiaoFeiItemDetail::syncTwin(QDoubleSpinBox *a, QDoubleSpinBox *b)
{
    // The blocker stops the copied value from emitting on the twin, so the change is not sent
    // back. Each connection's context is the receiving box, so it ends when that box is destroyed.
    connect(a, &QDoubleSpinBox::valueChanged, b, [b](double v) {
        const QSignalBlocker block(b);
        b->setValue(v);
    });
    connect(b, &QDoubleSpinBox::valueChanged, a, [a](double v) {
        const QSignalBlocker block(a);
        a->setValue(v);
    });
}

void TFrmMz_XiaoFeiItemDetail::fillLists()
{
    QList<UnitRow> units;
    QList<DishTypeRow> types;
    QList<WaiterGroupRow> queues;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        CatalogueBaseData base(db(), context().clock, context().session.hotelId());
        units = base.units();
        types = base.dishTypes();
        // The queue list comes from QueueSetup; units and types come from the catalogue base data
        // of the session's hotel.
        queues = QueueSetup(db(), context().clock).queues();
    });
    m_ui->CbxUnit->clear();
    for (const UnitRow &u : units)
        m_ui->CbxUnit->addItem(u.UnitName, u.UnitName);
    m_ui->CbxDishType->clear();
    for (const DishTypeRow &t : types)
        m_ui->CbxDishType->addItem(t.DishTypeName, t.DishTypeSN);
    // The waiter group box stores the group ID as its data, as the type box stores the type code.
    m_ui->CbxWaiterGroup->clear();
    for (const WaiterGroupRow &q : queues)
        m_ui->CbxWaiterGroup->addItem(q.WaiterGroupName, q.WaiterGroupID);
}

void TFrmMz_XiaoFeiItemDetail::FormShow()
{
    fillLists();
    if (OpenMode == QLatin1String("add")) {
        NewItem();
    } else {
        WorkingList<ServiceItemRow> &list = m_data.qryItem;
        // In "mod" mode the item is the shared list's current row, or a new item when the list has
        // none. Its bindings load for the trimmed code.
        m_row = list.hasCurrent() ? list.rows.at(list.current) : m_items.newItem();
        showItem(m_row);
        LoadBindItems(m_row.DishSN.trimmed());
    }
    // The groups and bind operations that depend on the mode follow the loaded row.
    EdtPercentModeClick();
    rememberOldNames();
}

void TFrmMz_XiaoFeiItemDetail::NewItem()
{
    // A new item takes over nothing of the item shown before.
    OldCode.clear();
    OldName.clear();
    pgc->setCurrentIndex(0);
    m_row = m_items.newItem();
    setState(State::Insert);
    showItem(m_row);
    // A new item has no code yet, so the bind page loads with an empty one.
    LoadBindItems(QString());
    EdtPercentModeClick();
}

void TFrmMz_XiaoFeiItemDetail::showItem(const ServiceItemRow &row)
{
    m_fields.show(row);
}

void TFrmMz_XiaoFeiItemDetail::LoadBindItems(const QString &code)
{
    m_bindPage->load(code);
    // Reloading the bindings also resets the operations to the current mode.
    pgcChange();
}

QString TFrmMz_XiaoFeiItemDetail::percentMode() const
{
    // Only the radio group's mode is read from the result, so a default row is enough as the base.
    return m_fields.shown(ServiceItemRow()).isPercent;
}

void TFrmMz_XiaoFeiItemDetail::pgcChange()
{
    m_bindPage->setOperations(bindOperations(orders::ItemKind::Service, percentMode()));
}

void TFrmMz_XiaoFeiItemDetail::EdtPercentModeClick()
{
    // Every mode change, and every load that calls this method, counts as an edit.
    edited();
    // Example: "xm" becomes "XM", which shows gbTc and hides gbNmPercentage. "NM" does the
    // reverse. A mode for which needsTechnician is true shows gbPrice and hides the second price
    // panel.
    const QString mode = percentMode().toUpper();
    const bool technician = needsTechnician(mode);
    m_ui->gbPrice->setVisible(technician);
    m_ui->PanelPrice2->setVisible(!technician);
    m_ui->gbTc->setVisible(mode == QLatin1String("XM"));
    m_ui->gbNmPercentage->setVisible(mode == QLatin1String("NM"));
    // isNeedWaiter has no control of its own. Setting it on m_row puts it into the row that
    // shownItem builds.
    m_row.isNeedWaiter = technician;
    pgcChange();
}

ServiceItemRow TFrmMz_XiaoFeiItemDetail::shownItem() const
{
    return m_fields.shown(m_row);
}

void TFrmMz_XiaoFeiItemDetail::rememberOldNames()
{
    const ServiceItemRow r = shownItem();
    TFrmCatalogueEditor::rememberOldNames(r.DishSN, r.DishName);
}

bool TFrmMz_XiaoFeiItemDetail::moveCurrent(int step)
{
    return stepList(m_data.qryItem, step);
}

void TFrmMz_XiaoFeiItemDetail::showCurrent()
{
    // The shared list's current index must be valid here. The mode is refreshed before the
    // bindings reload.
    m_row = m_data.qryItem.rows.at(m_data.qryItem.current);
    showItem(m_row);
    EdtPercentModeClick();
    LoadBindItems(m_row.DishSN.trimmed());
    rememberOldNames();
}

void TFrmMz_XiaoFeiItemDetail::btnKeMuClick()
{
    chooseSubjectInto(m_ui->EdtReportTypeID, m_ui->EdtReportTypeName);
}

void TFrmMz_XiaoFeiItemDetail::BtnSaveClick()
{
    ServiceItemRow row = shownItem();
    // A refusal is shown as a message and stops the save.
    const Refusal refusal = ServiceItems::check(row);
    if (!refusal.isEmpty()) {
        prompter().information(refusal.text, refusal.title);
        return;
    }
    // Only timed items are started and ended by the technicians' card at
    // the kiosk: an item with a technician and a duration is asked about.
    if (needsTechnician(row.isPercent) && !row.isTime && row.TimeMuch > 0
        && prompter().question(kUntimedQuestion)) {
        row.isTime = true;
        // The check box is set too, so the form shows the timed item that is about to be saved.
        m_ui->ChkIsTime->setChecked(true);
    }
    // Read before the save, because setState below leaves the insert state.
    const bool inserting = isInserting();
    if (!saveWithBindings(*m_bindPage, kSaveTitle,
                          [&] { return m_items.save(row, inserting, OldCode, OldName, m_bindPage->rows); }))
        return;
    // The list shows the saved row (a new one at its end).
    storeInList(m_data.qryItem, row, inserting);
    // If the save fails, the method has already returned and the form keeps its state and its
    // typing.
    m_row = row;
    setState(State::Browse);
    showItem(m_row);
    finishSave(*m_bindPage, row.DishSN, row.DishName, kSaveTitle);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_XiaoFeiItemDetail.cpp"
