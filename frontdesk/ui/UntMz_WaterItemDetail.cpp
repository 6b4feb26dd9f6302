/*
 * Edits one bar good and its sale settings on three tab pages, with a grid of bound items on the
 * third. Two field binders tie the controls to a stored good row and a stored sale row, and each
 * typed change calls edited(); shownGood and shownSale read the rows back as the controls show
 * them. FormShow, NewItem and showCurrent each load a good, its sale settings and its bound items,
 * then refresh the percentage fields. Saving checks the pair, writes both rows with the bindings,
 * and puts the good back into the shared bar goods list.
 */
#include "frontdesk/ui/UntMz_WaterItemDetail.h"
#include "ui_UntMz_WaterItemDetail.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/Prompter.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/ItemPicker.h"
#include "frontdesk/ui/BindPage.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QTabWidget>

namespace lumba::frontdesk {

// The goods service takes the store's hotel and pinyin settings. Both binders report each change
// through edited().
TFrmMz_WaterItemDetail::TFrmMz_WaterItemDetail(AppContext &ctx, QWidget *parent)
    : TFrmCatalogueEditor(ctx, parent),
      m_ui(std::make_unique<Ui::WaterItemPages>()),
      m_data(frontdeskData(ctx)),
      m_goods(ctx.db(), storeSetting(ctx, "HotelID"), storeSetting(ctx, "PinyinmaMode")),
      m_goodFields([this] { edited(); }),
      m_saleFields([this] { edited(); })
{
    setObjectName(QStringLiteral("FrmMz_WaterItemDetail"));
    setWindowTitle(QStringLiteral("库存类商品"));
    // The pages must exist before bindFields, because it binds their controls and the button
    // groups built here.
    buildPages();
    bindFields();
    resize(940, 640);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_WaterItemDetail::BtnSaveClick);
    // The base's exit closes at once; this one lets a value being typed land first.
    disconnect(BtnExit, &QPushButton::clicked, nullptr, nullptr);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmMz_WaterItemDetail::BtnExitClick);
    connect(m_ui->btnKeMu, &QPushButton::clicked, this, &TFrmMz_WaterItemDetail::btnKeMuClick);
    connect(m_percentGroup, &QButtonGroup::buttonClicked, this, [this] { EdtPercentModeClick(); });
}

TFrmMz_WaterItemDetail::~TFrmMz_WaterItemDetail() = default;

void TFrmMz_WaterItemDetail::buildPages()
{
    auto *holder = new QWidget(this);
    m_ui->setupUi(holder);
    // The three pages are moved from the holder into the tab widget, each with its own title.
    adoptPages(pgc, TabSheet1,
               {{m_ui->pageBasic, QStringLiteral("基本信息")},
                {m_ui->pageRelated, QStringLiteral("相关信息")},
                {m_ui->pageBind, QStringLiteral("绑定项目")}});
    // Deleting the holder also destroys any widget that is still its child, so adoptPages must
    // already have moved the pages out.
    delete holder;
    // Kept by the stock postings; shown only.
    m_ui->EdtNowBuyPrice->setReadOnly(true);
    m_ui->EdtNowAvgPrice->setReadOnly(true);

    // A QButtonGroup is exclusive by default, so only one percent mode can be checked at a time.
    m_percentGroup = new QButtonGroup(this);
    for (QAbstractButton *b : {m_ui->rbPercent_n, m_ui->rbPercent_NM, m_ui->rbPercent_NS})
        m_percentGroup->addButton(b);
    m_bindSwitch = new QButtonGroup(this);
    m_bindSwitch->addButton(m_ui->rbBindYes);
    m_bindSwitch->addButton(m_ui->rbBindNo);

    m_bindPage = new BindPage(context(), m_ui->gridBind, orders::ItemKind::Goods,
                              QStringLiteral("请先将该项目下单时是否绑定赠送或取消已下单项目设置为是!"), this);
    m_bindPage->connectButtons(m_ui->btnAddCleft, m_ui->btnSaveCleft, m_ui->btnDelCleft);
    // Goods have no percent mode here, so the bind operations are set only once, with an empty
    // mode.
    m_bindPage->setOperations(bindOperations(orders::ItemKind::Goods, QString()));
    // The owner is asked for at call time. It gives the code and bind switch as typed now, and the
    // hotel of the stored sale row.
    m_bindPage->owner = [this] {
        return BindPage::Owner{shownGood().GoodsID, shownSale().isBindItem, m_sale.HotelID};
    };
    m_bindPage->pickItem = [this](const QString &mode) { return chooseItem(context(), this, mode); };
}

void TFrmMz_WaterItemDetail::bindFields()
{
    auto *u = m_ui.get();
    {
        using R = BarGoodRow;
        auto &f = m_goodFields;
        f.text(u->EdtGoodsID, &R::GoodsID);
        f.text(u->EdtGoodsName, &R::GoodsName);
        f.choice(u->CbxGoodsType, &R::GoodsTypeID);
        f.choice(u->CbxInUnit, &R::InUnitID);
        f.choice(u->CbxUnit, &R::UnitID);
        f.money(u->EdtInToKcBL, &R::InToKcBL);
        f.money(u->EdtPrice, &R::Price);
        f.money(u->EdtChengBen, &R::ChengBen);
        f.money(u->EdtLowerNumber, &R::LowerNumber);
        f.money(u->EdtHighNumber, &R::HighNumber);
        f.money(u->EdtNowBuyPrice, &R::NowBuyPrice);
        f.money(u->EdtNowAvgPrice, &R::NowAvgPrice);
        f.flag(u->ChkIsZdControl, &R::isZdControl);
    }
    {
        using R = WaterPriceRow;
        auto &f = m_saleFields;
        f.flag(u->ChkIsAgio, &R::IsAgio);
        f.money(u->EdtAgioRate, &R::AgioRate);
        f.money(u->EdtLowerAgioRate, &R::LowerAgioRate);
        f.flag(u->ChkIsGive, &R::isGive);
        f.flag(u->ChkIsMarketPrice, &R::IsMarketPrice);
        f.flag(u->ChkIsJiFen, &R::isJiFen);
        f.flag(u->ChkIsSaleTc, &R::isSaleTc);
        f.money(u->EdtSaleTcMoney, &R::SaleTcMoney);
        f.flag(u->ChkIsChoiceSaler, &R::isChoiceSaler);
        f.radios(m_percentGroup,
                 {{u->rbPercent_n, QStringLiteral("n")},
                  {u->rbPercent_NM, QStringLiteral("NM")},
                  {u->rbPercent_NS, QStringLiteral("NS")}},
                 &R::isPercent);
        f.money(u->EdtPercentage, &R::Percentage);
        f.flag(u->ChkIsServerMoney, &R::isServerMoney);
        f.flag(u->ChkIsGifts, &R::isGifts);
        f.flag(u->ChkIsStop, &R::isStop);
        f.code(u->EdtReportTypeID, &R::ReportTypeID, QStringLiteral("n"));
        f.text(u->EdtReportTypeName, &R::ReportTypeName);
        f.radios(m_bindSwitch, {{u->rbBindYes, QStringLiteral("y")}, {u->rbBindNo, QStringLiteral("n")}},
                 &R::isBindItem);
    }
}

void TFrmMz_WaterItemDetail::fillLists()
{
    QList<UnitRow> units;
    QList<GoodsTypeRow> types;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        CatalogueBaseData base(db(), context().clock, context().session.hotelId());
        units = base.units();
        types = base.goodsTypes();
    });
    // Both unit boxes store the unit name as their item data, while the goods type box stores the
    // type ID.
    for (QComboBox *box : {m_ui->CbxInUnit, m_ui->CbxUnit}) {
        box->clear();
        for (const UnitRow &u : units)
            box->addItem(u.UnitName, u.UnitName);
    }
    m_ui->CbxGoodsType->clear();
    for (const GoodsTypeRow &t : types)
        m_ui->CbxGoodsType->addItem(t.GoodsTypeName, t.GoodsTypeID);
}

void TFrmMz_WaterItemDetail::FormShow()
{
    // The lists are filled first, so the choice boxes hold their entries before a good's values
    // are shown in them.
    fillLists();
    if (OpenMode == QLatin1String("add")) {
        NewItem();
    } else {
        const WorkingList<BarGoodRow> &list = m_data.qryWater;
        // In "mod" mode the good is the shared list's current row. If the list has no current row,
        // a fresh good is used.
        m_good = list.hasCurrent() ? list.rows.at(list.current) : m_goods.newGood();
        m_goodFields.show(m_good);
        LoadSaleSettings();
    }
    EdtPercentModeClick();
    // The code and name recorded here are passed to save as OldCode and OldName.
    rememberOldNames();
}

// Clearing OldCode and OldName and entering the insert state make the next save an insert. The
// sale settings and bound items are then read for the fresh good's code.
void TFrmMz_WaterItemDetail::NewItem()
{
    OldCode.clear();
    OldName.clear();
    pgc->setCurrentIndex(0);
    m_good = m_goods.newGood();
    setState(State::Insert);
    m_goodFields.show(m_good);
    LoadSaleSettings();
    EdtPercentModeClick();
}

void TFrmMz_WaterItemDetail::LoadSaleSettings()
{
    // The code is trimmed before the sale settings are read, and the bind page loads for the same
    // trimmed code.
    const QString code = shownGood().GoodsID.trimmed();
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_sale = m_goods.saleSettings(code); });
    m_saleFields.show(m_sale);
    m_bindPage->load(code);
}

void TFrmMz_WaterItemDetail::EdtPercentModeClick()
{
    // Only the NM mode shows the percentage, in any letter case: "nm" shows it, while "NS" or "n"
    // hide it.
    const bool perItem = shownSale().isPercent.compare(QLatin1String("NM"), Qt::CaseInsensitive) == 0;
    m_ui->lblPercentage->setVisible(perItem);
    m_ui->EdtPercentage->setVisible(perItem);
    m_ui->lblPercentageUnit->setVisible(perItem);
}

BarGoodRow TFrmMz_WaterItemDetail::shownGood() const
{
    // Built from the stored good together with the controls, so it includes typing that has not
    // been saved.
    return m_goodFields.shown(m_good);
}

WaterPriceRow TFrmMz_WaterItemDetail::shownSale() const
{
    return m_saleFields.shown(m_sale);
}

void TFrmMz_WaterItemDetail::rememberOldNames()
{
    const BarGoodRow r = shownGood();
    TFrmCatalogueEditor::rememberOldNames(r.GoodsID, r.GoodsName);
}

bool TFrmMz_WaterItemDetail::moveCurrent(int step)
{
    return stepList(m_data.qryWater, step);
}

void TFrmMz_WaterItemDetail::showCurrent()
{
    // The shared list's current index must be valid here. This repeats FormShow's "mod" sequence
    // on the new row.
    m_good = m_data.qryWater.rows.at(m_data.qryWater.current);
    m_goodFields.show(m_good);
    LoadSaleSettings();
    EdtPercentModeClick();
    rememberOldNames();
}

void TFrmMz_WaterItemDetail::BtnExitClick()
{
    // A value still being typed reaches its field before the window goes.
    SpeedButton2->setFocus();
    close();
}

void TFrmMz_WaterItemDetail::btnKeMuClick()
{
    chooseSubjectInto(m_ui->EdtReportTypeID, m_ui->EdtReportTypeName);
}

void TFrmMz_WaterItemDetail::BtnSaveClick()
{
    BarGoodRow good = shownGood();
    WaterPriceRow sale = shownSale();
    // Both rows come from the controls. If the check refuses them, its message is shown and
    // nothing is written.
    const Refusal refusal = BarGoods::check(good, sale);
    if (!refusal.isEmpty()) {
        prompter().information(refusal.text, refusal.title);
        return;
    }
    // Read before the save, because setState below leaves the insert state.
    const bool inserting = isInserting();
    const QString title = QStringLiteral("提示");
    if (!saveWithBindings(*m_bindPage, title,
                          [&] { return m_goods.save(good, sale, inserting, OldCode, OldName, m_bindPage->rows); }))
        return;
    // Only after a successful save does the good go into the shared list and become the stored
    // row. If the save fails, the method has already returned and the form keeps its state.
    storeInList(m_data.qryWater, good, inserting);
    m_good = good;
    m_sale = sale;
    setState(State::Browse);
    // Both rows are shown again from what was saved.
    m_goodFields.show(m_good);
    m_saleFields.show(m_sale);
    finishSave(*m_bindPage, good.GoodsID, good.GoodsName, title);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_WaterItemDetail.cpp"
