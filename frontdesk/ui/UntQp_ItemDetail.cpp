/*
 * Runs the timed-item settings screen: a list of timed items on the left and, on the right, an
 * editor for the chosen item, its price mode, its hour bands, its clock-time bands and its
 * duration and checkout rules. Two FieldBinders tie widgets to TimedItemRow and TimedRule fields,
 * and two EditGridModels hold the band rows. m_setup holds the loaded setup, m_current is the
 * chosen list row (-1 when none) and m_state moves between Browse, Edit and Insert. The first show
 * calls reloadList, which calls LoadRules, which calls showSetup; save reads the widgets back into
 * m_setup, checks it with TimedItems::check, stores it and reloads the list. Choosing another item
 * or adding one first saves pending edits quietly, and a refused save keeps the screen where it
 * was.
 */
#include "frontdesk/ui/UntQp_ItemDetail.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// Integer spin box limited to 0..max, so a negative count or minute value can never be entered.
QSpinBox *wholeBox(QWidget *parent, const QString &name, int max)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    box->setMinimumWidth(70);
    return box;
}

// Decimal spin box limited to 0..max with the given number of decimals.
QDoubleSpinBox *amountBox(QWidget *parent, const QString &name, double max, int decimals)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    box->setDecimals(decimals);
    box->setMinimumWidth(90);
    return box;
}

// Word-wrapped red caption, used for the rule notes under the band grids.
QLabel *note(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #a03030;"));
    return l;
}

// A line of controls and captions, left-aligned.
QHBoxLayout *line(QBoxLayout *into, const QList<QWidget *> &widgets)
{
    // The row is returned so callers can indent it, as the remainder rules do with insertSpacing.
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch();
    into->addLayout(row);
    return row;
}

// 新增, 保存 and 删除 of a band grid.
QList<QPushButton *> bandButtons(QWidget *parent, QBoxLayout *into, const QStringList &names)
{
    // names gives the object names in caption order: add, save, delete. at() is read for indexes 0
    // to 2, so it must hold at least three names.
    QList<QPushButton *> out;
    auto *row = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("新增"), QStringLiteral("保存"), QStringLiteral("删除")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(captions.at(i), parent);
        b->setObjectName(names.at(i));
        b->setMinimumHeight(32);
        row->addWidget(b);
        out << b;
    }
    row->addStretch();
    into->addLayout(row);
    return out;
}

// Grid column that reads and writes an int field through a pointer to member; an edit is stored
// with toInt, so text that is not a number becomes 0.
template <class Row>
typename EditGridModel<Row>::Column wholeColumn(const QString &caption, int Row::*member)
{
    return {caption, EditGridModel<Row>::Kind::Number, [member](const Row &r) { return QVariant(r.*member); },
            [member](Row &r, const QVariant &v) { r.*member = v.toInt(); }};
}

// Price column, always captioned 单价(元); the Money value travels through QVariant::fromValue and
// value<Money>.
template <class Row>
typename EditGridModel<Row>::Column priceColumn(Money Row::*member)
{
    return {QStringLiteral("单价(元)"), EditGridModel<Row>::Kind::Money,
            [member](const Row &r) { return QVariant::fromValue(r.*member); },
            [member](Row &r, const QVariant &v) { r.*member = v.value<Money>(); }};
}

// Text column for the HH:mm times: the text is stored as typed and is not parsed in this file.
template <class Row>
typename EditGridModel<Row>::Column timeColumn(const QString &caption, QString Row::*member)
{
    return {caption, EditGridModel<Row>::Kind::Text, [member](const Row &r) { return QVariant(r.*member); },
            [member](Row &r, const QVariant &v) { r.*member = v.toString(); }};
}

} // namespace

// Both binders get edited() as their change callback, so any change in a bound widget runs the
// same Browse-to-Edit rule.
TFrmQp_ItemDetail::TFrmQp_ItemDetail(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_itemFields([this] { edited(); }), m_ruleFields([this] { edited(); })
{
    setObjectName(QStringLiteral("FrmQp_ItemDetail"));
    setWindowTitle(QStringLiteral("计时计价项目设置"));
    pgc->setTabText(0, QStringLiteral("计时计价项目设置"));
    auto *lay = new QHBoxLayout(TabSheet1);
    auto *listBox = new QGroupBox(QStringLiteral("计时计价项目"), TabSheet1);
    listBox->setObjectName(QStringLiteral("gbItems"));
    auto *listLay = new QVBoxLayout(listBox);
    gridItem = makeListGrid(listBox, QStringLiteral("gridItem"));
    listLay->addWidget(gridItem);
    using R = TimedItemRow;
    // The list shows code and name and is keyed by DishSN.
    m_items = new RowTableModel<R>({{QStringLiteral("项目编号"), [](const R &r) -> Cell { return r.DishSN; }},
                                    {QStringLiteral("项目名称"), [](const R &r) -> Cell { return r.DishName; }}},
                                   [](const R &r) { return r.DishSN; }, this);
    gridItem->setModel(m_items);
    fitColumns(gridItem, 1);
    listBox->setMinimumWidth(230);
    listBox->setMaximumWidth(300);
    lay->addWidget(listBox);

    // The editor scrolls only vertically; widgetResizable lets the host follow the scroll area's
    // width.
    auto *scroll = new QScrollArea(TabSheet1);
    scroll->setObjectName(QStringLiteral("scrollEditor"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *host = new QWidget(scroll);
    // buildEditor must run before the connects below, because it creates btnKeMu and the six band
    // buttons, which are null until then.
    buildEditor(host);
    scroll->setWidget(host);
    lay->addWidget(scroll, 1);

    // Selections made in code by reloadList, itemChosen and btnAddClick block this model's
    // signals, so only the user's choice reaches itemChosen.
    connect(gridItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { itemChosen(i.row()); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmQp_ItemDetail::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmQp_ItemDetail::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmQp_ItemDetail::BtnSaveClick);
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmQp_ItemDetail::btnKeMuClick);
    connect(fcShapeBtn4, &QPushButton::clicked, this, &TFrmQp_ItemDetail::fcShapeBtn4Click);
    connect(fcShapeBtn5, &QPushButton::clicked, this, &TFrmQp_ItemDetail::fcShapeBtn5Click);
    connect(fcShapeBtn6, &QPushButton::clicked, this, &TFrmQp_ItemDetail::fcShapeBtn6Click);
    connect(fcShapeBtn1, &QPushButton::clicked, this, &TFrmQp_ItemDetail::fcShapeBtn1Click);
    connect(fcShapeBtn2, &QPushButton::clicked, this, &TFrmQp_ItemDetail::fcShapeBtn2Click);
    connect(fcShapeBtn3, &QPushButton::clicked, this, &TFrmQp_ItemDetail::fcShapeBtn3Click);
}

void TFrmQp_ItemDetail::buildEditor(QWidget *host)
{
    auto *v = new QVBoxLayout(host);

    auto *head = new QGridLayout;
    EdtDishSN = new QLineEdit(host);
    EdtDishSN->setObjectName(QStringLiteral("EdtDishSN"));
    EdtDishName = new QLineEdit(host);
    EdtDishName->setObjectName(QStringLiteral("EdtDishName"));
    head->addWidget(new QLabel(QStringLiteral("项目编码"), host), 0, 0);
    head->addWidget(EdtDishSN, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("项目名称"), host), 0, 2);
    head->addWidget(EdtDishName, 0, 3);
    v->addLayout(head);
    // Item fields are bound as soon as their widgets exist; the rule fields are bound in one block
    // after the duration widgets.
    m_itemFields.text(EdtDishSN, &TimedItemRow::DishSN);
    m_itemFields.text(EdtDishName, &TimedItemRow::DishName);

    auto *modeBox = new QGroupBox(QStringLiteral("计费方式"), host);
    modeBox->setObjectName(QStringLiteral("gbPriceMode"));
    auto *modeLay = new QVBoxLayout(modeBox);
    auto *modeGroup = new QButtonGroup(this);
    QList<QPair<QAbstractButton *, QString>> modeButtons;
    // One radio per entry of timedPriceModes(). modeButtons pairs each radio with its code, so the
    // binder stores the checked mode's code in isPriceByUnit.
    for (const TimedPriceMode &m : timedPriceModes()) {
        auto *rb = new QRadioButton(m.caption, modeBox);
        rb->setObjectName(QStringLiteral("rbPriceMode_") + m.code);
        modeGroup->addButton(rb);
        modeLay->addWidget(rb);
        rbPriceMode << rb;
        modeButtons.append({rb, m.code});
    }
    m_itemFields.radios(modeGroup, modeButtons, &TimedItemRow::isPriceByUnit);
    v->addWidget(modeBox);

    auto *g1 = new QGroupBox(QStringLiteral("1：按小时计费，但每个小时的单价是固定的"), host);
    g1->setObjectName(QStringLiteral("gbMode1"));
    auto *g1Lay = new QVBoxLayout(g1);
    EdtPrice = amountBox(g1, QStringLiteral("EdtPrice"), 999999, 2);
    line(g1Lay, {new QLabel(QStringLiteral("每小时"), g1), EdtPrice, new QLabel(QStringLiteral("元"), g1)});
    m_itemFields.money(EdtPrice, &TimedItemRow::Price);
    v->addWidget(g1);

    auto *g2 = new QGroupBox(QStringLiteral("2：按小时计费，但每个小时的单价是不固定的"), host);
    g2->setObjectName(QStringLiteral("gbMode2"));
    auto *g2Lay = new QVBoxLayout(g2);
    gridHour = makeEditGrid(g2, QStringLiteral("gridHour"));
    gridHour->setMinimumHeight(130);
    // Each hour band row has three columns: start hour, end hour and price.
    m_hours = new EditGridModel<HourBand>({wholeColumn<HourBand>(QStringLiteral("开始小时数"), &HourBand::StartHour),
                                           wholeColumn<HourBand>(QStringLiteral("结束小时数"), &HourBand::EndHour),
                                           priceColumn<HourBand>(&HourBand::Price)},
                                          this);
    // Any cell edit in a band grid counts as an edit of the item.
    m_hours->onEdited = [this](int) { edited(); };
    gridHour->setModel(m_hours);
    fitColumns(gridHour, 2);
    g2Lay->addWidget(gridHour);
    // Object names follow the buttons' order: fcShapeBtn4 adds, fcShapeBtn5 saves, fcShapeBtn6
    // deletes.
    const QList<QPushButton *> hourButtons =
        bandButtons(g2, g2Lay, {QStringLiteral("fcShapeBtn4"), QStringLiteral("fcShapeBtn5"), QStringLiteral("fcShapeBtn6")});
    fcShapeBtn4 = hourButtons.at(0);
    fcShapeBtn5 = hourButtons.at(1);
    fcShapeBtn6 = hourButtons.at(2);
    // The rule says the first band starts at 0 and each later band starts where the one before it
    // ends; no code in this file enforces it.
    g2Lay->addWidget(note(g2, QStringLiteral("开始小时数从0开始，第2、3、4、5、。。。条记录的开始小数数是上一条记录的结束小时数")));
    v->addWidget(g2);

    auto *g3 = new QGroupBox(QStringLiteral("3：按时间段计费，但每个时间段的单价是不固定的"), host);
    g3->setObjectName(QStringLiteral("gbMode3"));
    auto *g3Lay = new QVBoxLayout(g3);
    gridTime = makeEditGrid(g3, QStringLiteral("gridTime"));
    gridTime->setMinimumHeight(130);
    m_times = new EditGridModel<TimeBand>(
        {timeColumn<TimeBand>(QStringLiteral("开始时间(时间格式为HH:mm)"), &TimeBand::StartTime),
         timeColumn<TimeBand>(QStringLiteral("结束时间(时间格式为HH:mm)"), &TimeBand::EndTime),
         priceColumn<TimeBand>(&TimeBand::Price)},
        this);
    m_times->onEdited = [this](int) { edited(); };
    gridTime->setModel(m_times);
    fitColumns(gridTime, 2);
    g3Lay->addWidget(gridTime);
    const QList<QPushButton *> timeButtons =
        bandButtons(g3, g3Lay, {QStringLiteral("fcShapeBtn1"), QStringLiteral("fcShapeBtn2"), QStringLiteral("fcShapeBtn3")});
    fcShapeBtn1 = timeButtons.at(0);
    fcShapeBtn2 = timeButtons.at(1);
    fcShapeBtn3 = timeButtons.at(2);
    g3Lay->addWidget(note(g3, QStringLiteral("a: 时间格式HH:ss ，采用24小时制")));
    g3Lay->addWidget(note(g3, QStringLiteral("b: 开始时间从0开始，第2、3、4、5 。。。条记录的开始时间是上一条记录的结束时间")));
    v->addWidget(g3);

    auto *g4 = new QGroupBox(QStringLiteral("4：最低时长、最高时长和余时处理"), host);
    g4->setObjectName(QStringLiteral("gbMode4"));
    auto *g4Lay = new QVBoxLayout(g4);
    chkLower = new QCheckBox(QStringLiteral("项目计时消费，最低消费时间数"), g4);
    chkLower->setObjectName(QStringLiteral("chkLower"));
    // Minimum and maximum durations are whole hours up to 999.
    EdtLower = wholeBox(g4, QStringLiteral("EdtLower"), 999);
    line(g4Lay, {chkLower, EdtLower, new QLabel(QStringLiteral("小时,计时小于它时，按此值计算"), g4)});
    chkHigh = new QCheckBox(QStringLiteral("项目计时消费，最高消费时间数"), g4);
    chkHigh->setObjectName(QStringLiteral("chkHigh"));
    EdtHigh = wholeBox(g4, QStringLiteral("EdtHigh"), 999);
    line(g4Lay, {chkHigh, EdtHigh, new QLabel(QStringLiteral("小时,计时大于它时，按此值计算"), g4)});
    chkGive = new QCheckBox(QStringLiteral("计时开始时间向后推迟"), g4);
    chkGive->setObjectName(QStringLiteral("chkGive"));
    // The delayed start is in minutes; its limit is 1440, the minutes in a day.
    EdtGive = wholeBox(g4, QStringLiteral("EdtGive"), 1440);
    line(g4Lay, {chkGive, EdtGive, new QLabel(QStringLiteral("分钟后开始计时,相当于赠送给客人的分钟数"), g4)});
    g4Lay->addWidget(new QLabel(QStringLiteral("余时部分的计算方式:"), g4));
    auto *remainderGroup = new QButtonGroup(this);
    QList<QPair<QAbstractButton *, QString>> remainderButtons;
    // The remainder radios are built the same way as the price-mode radios, and their code is
    // stored in isCalMinuteMode.
    for (const TimedPriceMode &m : timedRemainderModes()) {
        auto *rb = new QRadioButton(m.caption, g4);
        rb->setObjectName(QStringLiteral("rbRemainder_") + m.code);
        remainderGroup->addButton(rb);
        g4Lay->addWidget(rb);
        rbRemainder << rb;
        remainderButtons.append({rb, m.code});
    }
    chkCal1 = new QCheckBox(QStringLiteral("不足1小时但小于等于"), g4);
    chkCal1->setObjectName(QStringLiteral("chkCal1"));
    // The remainder thresholds are minutes within an hour, so each one is limited to 0..59.
    EdtCal10 = wholeBox(g4, QStringLiteral("EdtCal10"), 59);
    // The 24-pixel spacing indents the three threshold rows under the remainder radios.
    line(g4Lay, {chkCal1, EdtCal10, new QLabel(QStringLiteral("分钟的余时部分舍去"), g4)})->insertSpacing(0, 24);
    chkCal2 = new QCheckBox(QStringLiteral("不足1小时但超过"), g4);
    chkCal2->setObjectName(QStringLiteral("chkCal2"));
    EdtCal20 = wholeBox(g4, QStringLiteral("EdtCal20"), 59);
    EdtCal21 = wholeBox(g4, QStringLiteral("EdtCal21"), 59);
    line(g4Lay, {chkCal2, EdtCal20, new QLabel(QStringLiteral("分钟而小于等于"), g4), EdtCal21,
                 new QLabel(QStringLiteral("分钟的余时部分计作半小时"), g4)})
        ->insertSpacing(0, 24);
    chkCal3 = new QCheckBox(QStringLiteral("不足1小时但超过"), g4);
    chkCal3->setObjectName(QStringLiteral("chkCal3"));
    EdtCal30 = wholeBox(g4, QStringLiteral("EdtCal30"), 59);
    line(g4Lay, {chkCal3, EdtCal30, new QLabel(QStringLiteral("分钟的余时部分计作1小时"), g4)})->insertSpacing(0, 24);
    v->addWidget(g4);
    // Each checkbox is bound next to the value it enables.
    m_ruleFields.flag(chkLower, &TimedRule::isLowerHourByTime);
    m_ruleFields.number(EdtLower, &TimedRule::LowerHourByTime);
    m_ruleFields.flag(chkHigh, &TimedRule::isHighHourByTime);
    m_ruleFields.number(EdtHigh, &TimedRule::HighHourByTime);
    m_ruleFields.flag(chkGive, &TimedRule::GiveMinuteFlg);
    m_ruleFields.number(EdtGive, &TimedRule::GiveMinute);
    m_ruleFields.radios(remainderGroup, remainderButtons, &TimedRule::isCalMinuteMode);
    m_ruleFields.flag(chkCal1, &TimedRule::CalMinuteFlg_1);
    m_ruleFields.number(EdtCal10, &TimedRule::CalMinute_10);
    m_ruleFields.flag(chkCal2, &TimedRule::CalMinuteFlg_2);
    m_ruleFields.number(EdtCal20, &TimedRule::CalMinute_20);
    m_ruleFields.number(EdtCal21, &TimedRule::CalMinute_21);
    m_ruleFields.flag(chkCal3, &TimedRule::CalMinuteFlg_3);
    m_ruleFields.number(EdtCal30, &TimedRule::CalMinute_30);

    auto *g5 = new QGroupBox(QStringLiteral("结帐设置"), host);
    g5->setObjectName(QStringLiteral("gbCheckout"));
    auto *g5Lay = new QVBoxLayout(g5);
    chkServerMoney = new QCheckBox(QStringLiteral("结帐时按服务费率收服务费"), g5);
    chkServerMoney->setObjectName(QStringLiteral("chkServerMoney"));
    chkGifts = new QCheckBox(QStringLiteral("结帐时参与赠劵折扣"), g5);
    chkGifts->setObjectName(QStringLiteral("chkGifts"));
    line(g5Lay, {chkServerMoney, chkGifts});
    chkJiFen = new QCheckBox(QStringLiteral("是否参与积分计算"), g5);
    chkJiFen->setObjectName(QStringLiteral("chkJiFen"));
    chkStop = new QCheckBox(QStringLiteral("是否被停用"), g5);
    chkStop->setObjectName(QStringLiteral("chkStop"));
    line(g5Lay, {chkJiFen, chkStop});
    chkAgio = new QCheckBox(QStringLiteral("是否允许折扣"), g5);
    chkAgio->setObjectName(QStringLiteral("chkAgio"));
    // Both discount rates allow 0 to 9.99 with two decimals.
    EdtAgioRate = amountBox(g5, QStringLiteral("EdtAgioRate"), 9.99, 2);
    EdtLowerAgioRate = amountBox(g5, QStringLiteral("EdtLowerAgioRate"), 9.99, 2);
    line(g5Lay, {chkAgio, new QLabel(QStringLiteral("缺省折扣率"), g5), EdtAgioRate,
                 new QLabel(QStringLiteral("最低折扣率"), g5), EdtLowerAgioRate, new QLabel(QStringLiteral("<=1"), g5)});
    // The ledger subject fields are read-only and are filled only by btnKeMuClick.
    EdtReportTypeID = new QLineEdit(g5);
    EdtReportTypeID->setObjectName(QStringLiteral("EdtReportTypeID"));
    EdtReportTypeID->setReadOnly(true);
    EdtReportTypeID->setMaximumWidth(110);
    EdtReportTypeName = new QLineEdit(g5);
    EdtReportTypeName->setObjectName(QStringLiteral("EdtReportTypeName"));
    EdtReportTypeName->setReadOnly(true);
    btnKeMu = new QPushButton(QStringLiteral("记帐科目"), g5);
    btnKeMu->setObjectName(QStringLiteral("btnKeMu"));
    line(g5Lay, {btnKeMu, EdtReportTypeID, EdtReportTypeName});
    v->addWidget(g5);
    m_itemFields.flag(chkServerMoney, &TimedItemRow::isServerMoney);
    m_itemFields.flag(chkGifts, &TimedItemRow::isGifts);
    m_itemFields.flag(chkJiFen, &TimedItemRow::isJiFen);
    m_itemFields.flag(chkStop, &TimedItemRow::isStop);
    m_itemFields.flag(chkAgio, &TimedItemRow::IsAgio);
    m_itemFields.money(EdtAgioRate, &TimedItemRow::AgioRate);
    m_itemFields.money(EdtLowerAgioRate, &TimedItemRow::LowerAgioRate);
    m_itemFields.code(EdtReportTypeID, &TimedItemRow::ReportTypeID, QStringLiteral("n"));
    m_itemFields.text(EdtReportTypeName, &TimedItemRow::ReportTypeName);
    v->addStretch();
}

// Builds a new TimedItems on each call, from the database, the clock and the HotelID setting.
TimedItems TFrmQp_ItemDetail::timedItems()
{
    return TimedItems(db(), context().clock, catalogueSetting(context(), "HotelID"));
}

void TFrmQp_ItemDetail::showEvent(QShowEvent *e)
{
    // FormShow runs only on the first show; later shows keep the list, the selection and any
    // pending edits.
    TFrmPub_UntRightMain::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmQp_ItemDetail::FormShow()
{
    reloadList({});
}

void TFrmQp_ItemDetail::reloadList(const QString &selectCode)
{
    QList<TimedItemRow> rows;
    // If the read fails, rows stays empty and the list is cleared.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = timedItems().items(); });
    m_loading = true;
    m_items->setRows(rows);
    // Picks the row to select. With rows A, B, C and selectCode "B", at becomes 1; with no match
    // it stays 0; with no rows it is -1. The loop keeps the last match.
    int at = rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).DishSN == selectCode)
            at = i;
    {
        // Blocking signals keeps this selectRow from calling itemChosen while m_current still
        // points at the old row.
        const QSignalBlocker block(gridItem->selectionModel());
        if (at >= 0)
            gridItem->selectRow(at);
    }
    m_loading = false;
    m_current = at;
    // Reloading drops any Edit or Insert state, so callers that must keep edits save before
    // calling this.
    m_state = State::Browse;
    LoadRules();
}

void TFrmQp_ItemDetail::LoadRules()
{
    // Band IDs are collected again for each item, so the set only ever holds the bands stored with
    // the item shown.
    m_storedBands.clear();
    if (m_current < 0) {
        m_setup = TimedItemSetup();
        // With no item, the empty setup and the empty m_oldCode leave save and delete nothing
        // stored to match.
        m_oldCode.clear();
    } else {
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                        [&] { m_setup = timedItems().setupOf(m_items->row(m_current)); });
        // m_oldCode keeps the stored code, so a save can find the record even after DishSN has
        // been edited.
        m_oldCode = m_setup.item.DishSN;
        // Hour and time band IDs go into one set; the band deletes check it to decide whether the
        // store must be touched.
        for (const HourBand &b : m_setup.hourBands)
            m_storedBands.insert(b.ItemTimeID);
        for (const TimeBand &b : m_setup.timeBands)
            m_storedBands.insert(b.ItemTimeID);
    }
    showSetup();
}

void TFrmQp_ItemDetail::showSetup()
{
    // m_loading makes edited() ignore the change signals that filling the widgets and grids sends.
    m_loading = true;
    m_itemFields.show(m_setup.item);
    m_ruleFields.show(m_setup.rule);
    m_hours->setRows(m_setup.hourBands);
    m_times->setRows(m_setup.timeBands);
    m_loading = false;
}

void TFrmQp_ItemDetail::readSetup()
{
    // Copies every widget and both grids back into m_setup; save calls this before checking.
    m_itemFields.read(m_setup.item);
    m_ruleFields.read(m_setup.rule);
    m_setup.hourBands = m_hours->rows();
    m_setup.timeBands = m_times->rows();
}

void TFrmQp_ItemDetail::edited()
{
    // Changes made while filling the widgets in code never count as user edits.
    if (m_loading || m_itemFields.showing() || m_ruleFields.showing())
        return;
    // Insert stays Insert, and Browse with no item stays Browse, so an empty screen never turns
    // editable.
    if (m_state == State::Browse && m_current >= 0)
        m_state = State::Edit;
}

void TFrmQp_ItemDetail::itemChosen(int row)
{
    // Choosing the row that is already current does nothing, so the selection restores below
    // cannot loop.
    if (m_loading || row == m_current)
        return;
    // Pending edits are saved quietly first. A refused or failed save puts the selection back on
    // the old row, or clears it during an insert.
    if (isEditing() && !save(true)) {
        // The refused item stays chosen.
        const QSignalBlocker block(gridItem->selectionModel());
        if (m_current >= 0)
            gridItem->selectRow(m_current);
        else
            gridItem->clearSelection();
        return;
    }
    // Moves to the clicked row index and loads that item from the store.
    m_current = row;
    LoadRules();
}

bool TFrmQp_ItemDetail::save(bool quiet)
{
    // Nothing is shown, so there is nothing to save and the caller may go on.
    if (m_state == State::Browse && m_current < 0)
        return true;
    readSetup();
    // A refusal is shown even when quiet is set; quiet only hides the success message.
    const Refusal refusal = TimedItems::check(m_setup);
    if (!refusal.isEmpty()) {
        prompter().information(refusal.text, refusal.title);
        return false;
    }
    // Insert writes a new item. Otherwise the item is updated under m_oldCode.
    const bool inserting = m_state == State::Insert;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { timedItems().save(m_setup, inserting, m_oldCode); }))
        return false;
    // Reloading selects the saved code, returns the screen to Browse and reloads the setup from
    // the store.
    reloadList(m_setup.item.DishSN);
    if (!quiet)
        prompter().information(QStringLiteral("保存成功!"));
    return true;
}

void TFrmQp_ItemDetail::BtnSaveClick()
{
    save(false);
}

void TFrmQp_ItemDetail::btnAddClick()
{
    // An unsaved item is saved quietly first; if it is refused, the new item is not started.
    if (isEditing() && !save(true))
        return;
    m_setup = timedItems().newItem();
    m_oldCode.clear();
    // A new item has no stored bands, so a band delete only drops the grid row.
    m_storedBands.clear();
    m_state = State::Insert;
    {
        const QSignalBlocker block(gridItem->selectionModel());
        // Clearing with signals blocked keeps itemChosen from trying to save or load during the
        // switch.
        gridItem->clearSelection();
    }
    m_current = -1;
    // showSetup runs under m_loading, so showing the blank item does not change the state.
    showSetup();
    m_state = State::Insert;
    EdtDishSN->setFocus();
}

void TFrmQp_ItemDetail::btnDelClick()
{
    // An empty list can still be deleted from while a new, unsaved item is shown.
    if (m_items->rowCount() == 0 && m_state != State::Insert) {
        prompter().information(QStringLiteral("资料为空,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    // An unsaved new item has nothing stored; deleting it just reloads the list.
    if (m_state == State::Insert) {
        reloadList({});
        return;
    }
    // Deletes by the stored code, not by whatever is typed in EdtDishSN.
    const QString code = m_oldCode;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { timedItems().remove(code); }))
        return;
    prompter().information(QStringLiteral("删除成功!"));
    reloadList({});
}

void TFrmQp_ItemDetail::btnKeMuClick()
{
    const SubjectChoice subject = chooseSubject(context(), this);
    // A cancelled or incomplete choice leaves both fields as they were.
    if (subject.ChosenID.isEmpty() || subject.ChosenName.isEmpty())
        return;
    EdtReportTypeID->setText(subject.ChosenID);
    EdtReportTypeName->setText(subject.ChosenName);
    // edited() is called directly so choosing a subject puts a browsed item into Edit.
    edited();
}

void TFrmQp_ItemDetail::fcShapeBtn4Click()
{
    // Bands can only be added to a chosen item or a new one.
    if (m_current < 0 && m_state != State::Insert)
        return;
    std::optional<HourBand> band;
    // If creating the band fails, band stays empty and no row is added.
    runScreenAction(prompter(), QStringLiteral("新增失败!"), [&] { band = timedItems().newHourBand(EdtDishSN->text().trimmed()); });
    if (!band)
        return;
    // The band is only added to the grid; it reaches the store when the item is saved.
    const int at = m_hours->appendRow(*band);
    gridHour->selectRow(at);
    edited();
}

void TFrmQp_ItemDetail::fcShapeBtn1Click()
{
    if (m_current < 0 && m_state != State::Insert)
        return;
    std::optional<TimeBand> band;
    runScreenAction(prompter(), QStringLiteral("新增失败!"), [&] { band = timedItems().newTimeBand(EdtDishSN->text().trimmed()); });
    if (!band)
        return;
    const int at = m_times->appendRow(*band);
    gridTime->selectRow(at);
    edited();
}

// A band is stored with its item: 保存 of a band grid saves the item shown.
void TFrmQp_ItemDetail::fcShapeBtn5Click()
{
    save(false);
}

void TFrmQp_ItemDetail::fcShapeBtn2Click()
{
    save(false);
}

void TFrmQp_ItemDetail::fcShapeBtn6Click()
{
    // Does nothing when no band row is current.
    const int r = gridHour->currentIndex().row();
    if (!m_hours->isRow(r))
        return;
    const QString id = m_hours->row(r).ItemTimeID;
    // A stored band is deleted from the store at once, without waiting for the item's save; if
    // that delete fails, the row stays. A band never stored is only dropped from the grid.
    if (m_storedBands.contains(id)
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { timedItems().removeHourBand(id); }))
        return;
    m_storedBands.remove(id);
    m_hours->removeRowAt(r);
    // Keeps m_setup's band list in step with the grid after the removal.
    m_setup.hourBands = m_hours->rows();
}

void TFrmQp_ItemDetail::fcShapeBtn3Click()
{
    // Works the same way as the hour-band delete, for clock-time bands.
    const int r = gridTime->currentIndex().row();
    if (!m_times->isRow(r))
        return;
    const QString id = m_times->row(r).ItemTimeID;
    if (m_storedBands.contains(id)
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { timedItems().removeTimeBand(id); }))
        return;
    m_storedBands.remove(id);
    m_times->removeRowAt(r);
    m_setup.timeBands = m_times->rows();
}

} // namespace lumba::frontdesk

#include "moc_UntQp_ItemDetail.cpp"
