/*
 * Builds a tabbed editor for member-card base data: discount cards, points bands, points-discount
 * bands, gift bands, card types with their recharge bonus bands, sales-commission bands, per-type
 * member-price items and per-type category discount rates. Six tabs are list pages, each a
 * CodeListPage driven by load, make, check, store and remove actions. Their saves go through
 * storeRow into m_data, which can write the settings-row rules (radio choices and percentages) in
 * the same transaction. The bonus grid, item grid, rate grid and binding check boxes write each
 * edit as it is made. m_currentTypeId is the card type the dependent grids show; the type page,
 * both type grids and the add and delete handlers set it, and loadTypeRows reloads what hangs on
 * it.
 */
#include "members/ui/UntHY_Other.h"
#include "core/RecordValues.h"

#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

using frontdesk::CodeListPage;
using frontdesk::EditGridModel;
using frontdesk::Refusal;

namespace {

using values::kHint;
// Failure caption handed to runScreenAction by every handler that writes an edit as soon as it is
// made.
const QString kSaveFailed = QStringLiteral("保存失败!");

// Every numeric editor on the pages comes from here. The range is symmetric, so negative amounts
// are accepted. Rates pass 4 decimals so a value such as 0.9850 keeps its last digit; amounts keep
// the default 2.
QDoubleSpinBox *spin(QWidget *parent, const QString &name, int decimals = 2)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(decimals);
    box->setRange(-99999999.0, 99999999.0);
    box->setMinimumWidth(140);
    return box;
}

// An edit panel (captioned rows) above a read-only grid, in a container.
struct PanelAndGrid
{
    QGroupBox *panel = nullptr;
    QFormLayout *form = nullptr;
    QTableView *grid = nullptr;
};

// The panel goes in first and takes its natural height, and the grid gets stretch factor 1, so
// extra height goes to the list. Callers add their editors to the returned form.
PanelAndGrid panelAndGrid(QWidget *container, QVBoxLayout *lay, const QString &gridName)
{
    PanelAndGrid out;
    out.panel = new QGroupBox(container);
    out.form = new QFormLayout(out.panel);
    out.form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    out.form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    lay->addWidget(out.panel);
    out.grid = frontdesk::makeListGrid(container, gridName);
    lay->addWidget(out.grid, 1);
    return out;
}

// Word wrap lets the long explanatory texts break inside narrow docked windows instead of widening
// the page.
QLabel *note(QWidget *parent, QVBoxLayout *lay, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    lay->addWidget(l);
    return l;
}

// Each button's id is its index in captions, so id 0 is the first caption. checkedId, showRules
// and readRules all rely on that numbering. Button object names append the index, e.g. name + "2"
// for the third button.
QButtonGroup *radios(QWidget *parent, QBoxLayout *lay, const QString &name, const QStringList &captions)
{
    auto *group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), parent);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        lay->addWidget(b);
    }
    return group;
}

// Formats a Money with a chosen number of decimals so a grid column can show rates to 4 places and
// amounts to 2.
Cell money(Money m, int decimals = 2)
{
    return m.toString(decimals);
}

// The discount kinds of a member-price item, shown by their captions.
QString opFlagText(const QString &flag)
{
    // The flag is trimmed and compared without case against CardItemOp::MemberPrice. Any other
    // value, including an empty one, shows as "赠送".
    return flag.trimmed().compare(CardItemOp::MemberPrice, Qt::CaseInsensitive) == 0 ? QStringLiteral("特价")
                                                                                     : QStringLiteral("赠送");
}

// The "赠送"/"特价" choice of the member-price item grid.
class OpFlagDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor offers exactly the two captions that the item column's setter understands, so
    // only those two values can reach the row through the grid.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems({QStringLiteral("赠送"), QStringLiteral("特价")});
        return box;
    }
    // Preselects the caption the cell currently shows. A text matching neither entry leaves the
    // combo's current entry unchanged.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    // Writes the chosen caption back as text. The column setter then turns "特价" into MemberPrice
    // and anything else into Give.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

// Boolean to stored flag: true gives "y", false gives "n". This is the inverse of isY for the
// check-box columns.
QString flagOf(const QVariant &v)
{
    return v.toBool() ? QStringLiteral("y") : QStringLiteral("n");
}

// Trimmed and compared without case, so "Y " counts as set. Every other value, empty included,
// reads as not set.
bool isY(const QString &flag)
{
    return flag.trimmed().compare(QStringLiteral("y"), Qt::CaseInsensitive) == 0;
}

} // namespace

// m_data is given both the local database and the head-office connection and schema, so base-data
// writes can reach both. The pages are built in tab order, and pgcChange and onListPage compare
// the tab index with the page constants, so this order must match those constants. Buttons are
// connected only after every page and model exists.
TFrmHY_Other::TFrmHY_Other(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent),
      m_data(ctx.db(), headOfficeOf(ctx).db, headOfficeOf(ctx).schema, ctx.clock, ctx.session.hotelId())
{
    setObjectName(QStringLiteral("FrmHY_Other"));
    setWindowTitle(QStringLiteral("会员卡基础资料"));
    // The banner of the button panel.
    auto *banner = new QLabel(QStringLiteral(">> 所有的输入不能包含 | 字符 "), Panel1);
    banner->setObjectName(QStringLiteral("lblBanner"));
    // The banner is placed only when Panel1's layout is a box layout. Otherwise the label stays
    // parented to Panel1 without a place in a layout.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout()))
        bar->insertWidget(0, banner);

    buildYhkPage();
    buildPointsPage();
    buildPointsAgioPage();
    buildGiftsPage();
    buildCardTypePage();
    buildSaleTcPage();
    buildCardItemPage();
    buildCardAgioPage();

    connect(btnAdd, &QPushButton::clicked, this, &TFrmHY_Other::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_Other::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_Other::BtnSaveClick);
    // The tab index from the signal is dropped because pgcChange reads pgc's current index itself.
    connect(pgc, &QTabWidget::currentChanged, this, [this] { pgcChange(); });
}

TFrmHY_Other::~TFrmHY_Other() = default;

// The first call reuses the one tab the form starts with, as long as that tab has no layout yet,
// and renames it. Once buildYhkPage gives it a layout, every later call adds a fresh tab. The
// result is eight tabs, not nine.
QWidget *TFrmHY_Other::newPage(const QString &caption)
{
    QWidget *page = pgc->count() == 1 && !TabSheet1->layout() ? TabSheet1 : new QWidget(pgc);
    if (page == TabSheet1)
        pgc->setTabText(0, caption);
    else
        pgc->addTab(page, caption);
    return page;
}

// Every save of a page stores its row; the window's save also writes the
// rules of the settings row, in the same transaction.
template <class Row>
void TFrmHY_Other::storeRow(const Row &row, bool inserting, QList<Pending<Row>> BaseDataEdits::*member)
{
    BaseDataEdits e;
    (e.*member) << Pending<Row>{row, inserting};
    std::optional<RuleSettingsWrite> settings;
    // m_withSettings is true only while BtnSaveClick runs a page save. A save triggered by closing
    // or leaving a row writes the row alone.
    if (m_withSettings)
        settings = RuleSettingsWrite{m_settingsRowId, m_rules};
    // Any status other than Done, including the row having vanished, becomes a DbError thrown out
    // of the store action.
    if (m_data.save(e, settings) != BaseDataStatus::Done)
        throw DbError(QStringLiteral("a base-data row was deleted by another workstation"));
}

void TFrmHY_Other::buildYhkPage()
{
    QWidget *page = newPage(QStringLiteral("* 优惠折扣卡"));
    auto *lay = new QVBoxLayout(page);
    note(page, lay,
         QStringLiteral("优惠折扣卡不记卡号、不设密码、不记录客户资料，收银员见卡即按其折扣率打折，常作为宣传单派发。"
                        "  1、折扣率不能大于1"));
    const PanelAndGrid pg = panelAndGrid(page, lay, QStringLiteral("gridYhk"));
    gridYhk = pg.grid;
    EdtYhkName = new QLineEdit(pg.panel);
    EdtYhkName->setObjectName(QStringLiteral("EdtYhkName"));
    EdtYhkName->setMinimumWidth(260);
    pg.form->addRow(QStringLiteral("优惠折扣卡名称"), EdtYhkName);
    EdtYhkAgioRate = spin(pg.panel, QStringLiteral("EdtYhkAgioRate"), 4);
    pg.form->addRow(QStringLiteral("0<=折扣率<=1"), EdtYhkAgioRate);

    using R = YhkRow;
    // Actions shared by every list page. load fills the grid, make builds a new unsaved row, check
    // may refuse it before storing, store writes it, remove deletes it, and key identifies a row
    // in the grid.
    CodeListPage<R>::Actions a;
    a.load = [this] { return loadYhk(db()); };
    a.make = [this] { return std::optional<R>(m_data.newYhk()); };
    // An empty Refusal accepts any row. This page puts no limit on name or rate.
    a.check = [](R &) { return Refusal{}; };
    // The third argument of the store action is not used on any page.
    a.store = [this](R &r, bool inserting, const QString &) { storeRow(r, inserting, &BaseDataEdits::yhk); };
    // Deletion is written at once through m_data, not batched with a save. Returning false when
    // the operator declines leaves the row in the list.
    a.remove = [this](const R &r) {
        if (!frontdesk::askDeleteRecord(prompter(), false))
            return false;
        m_data.deleteYhk(r.YHKID);
        return true;
    };
    a.key = [](const R &r) { return r.YHKID; };
    a.firstField = EdtYhkName;
    // The rate column is formatted with 4 decimals, so a stored 0.95 is listed as "0.9500",
    // matching the 4-decimal editor.
    m_yhk = std::make_unique<CodeListPage<R>>(
        prompter(), gridYhk,
        CodeListPage<R>::Columns{{QStringLiteral("优惠折扣卡名称"), [](const R &r) -> Cell { return r.yhkName; }},
                                 {QStringLiteral("折扣率"), [](const R &r) -> Cell { return money(r.agioRate, 4); }}},
        a);
    // These bindings copy between the editors and the members of the current row, so the panel
    // always edits whichever grid row is current.
    m_yhk->fields().text(EdtYhkName, &R::yhkName);
    m_yhk->fields().money(EdtYhkAgioRate, &R::agioRate);
}

void TFrmHY_Other::buildPointsPage()
{
    QWidget *page = newPage(QStringLiteral("* 消费积分"));
    auto *lay = new QVBoxLayout(page);
    auto *rule = new QGroupBox(QStringLiteral("消费积分"), page);
    auto *ruleLay = new QVBoxLayout(rule);
    // Ids 0, 1 and 2 are rules one to three. readRules stores the id as a digit string in
    // m_rules.isJiFenNorm, and showRules checks the button whose id is that value.
    dbIsJiFenNorm = radios(rule, ruleLay, QStringLiteral("dbIsJiFenNorm"),
                           {QStringLiteral("积分基准一：按消费金额一元一个积分"),
                            QStringLiteral("积分基准二：按消费金额上限和下限来计算积分"),
                            QStringLiteral("积分基准三：按消费金额的百分比来计算积分，百分比为          *例:0.5表示50％ ;  1表示100%")});
    // The percentage stands beside the third rule, whose caption asks for
    // it: the page then fits a docked window on a 768-line screen.
    QAbstractButton *third = dbIsJiFenNorm->button(2);
    // removeWidget only takes the button out of the vertical layout. The button stays in the group
    // with id 2, so moving it into the percentage row does not change the rule numbering.
    ruleLay->removeWidget(third);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(third);
    percentRow->addWidget(new QLabel(QStringLiteral("百分比"), rule));
    EdtJiFenPercent = spin(rule, QStringLiteral("EdtJiFenPercent"), 4);
    percentRow->addWidget(EdtJiFenPercent);
    percentRow->addStretch(1);
    ruleLay->addLayout(percentRow);
    lay->addWidget(rule);
    // A click shows or hides the band box and, on this tab, enables or disables add and delete to
    // match.
    connect(dbIsJiFenNorm, &QButtonGroup::idClicked, this, &TFrmHY_Other::dbIsJiFenNormClick);

    // The band grid is used by rule two. dbIsJiFenNormClick shows it for every rule except the
    // first.
    gbJiFen = new QGroupBox(QStringLiteral("积分基准二：按消费金额上限和下限来计算积分"), page);
    gbJiFen->setObjectName(QStringLiteral("gbJiFen"));
    auto *boxLay = new QVBoxLayout(gbJiFen);
    note(gbJiFen, boxLay,
         QStringLiteral("例：下限0、上限180、积分1，表示消费金额大于等于0且小于180时积1分；"
                        "下限180、上限360、积分3，表示消费金额大于等于180且小于360时积3分。"));
    const PanelAndGrid pg = panelAndGrid(gbJiFen, boxLay, QStringLiteral("gridJiFen"));
    gridJiFen = pg.grid;
    EdtJfDownLimit = spin(pg.panel, QStringLiteral("EdtJfDownLimit"));
    EdtJfUpLimit = spin(pg.panel, QStringLiteral("EdtJfUpLimit"));
    EdtJiFen = spin(pg.panel, QStringLiteral("EdtJiFen"));
    pg.form->addRow(QStringLiteral("消费金额下限"), EdtJfDownLimit);
    pg.form->addRow(QStringLiteral("消费金额上限"), EdtJfUpLimit);
    pg.form->addRow(QStringLiteral("积分"), EdtJiFen);
    lay->addWidget(gbJiFen, 1);

    using R = PointsBand;
    CodeListPage<R>::Actions a;
    // The grid lists the stored bands as loaded; no check compares a lower limit with its upper
    // limit or with other bands.
    a.load = [this] { return loadPointsBands(db()); };
    a.make = [this] { return std::optional<R>(m_data.newPointsBand()); };
    a.check = [](R &) { return Refusal{}; };
    a.store = [this](R &r, bool inserting, const QString &) { storeRow(r, inserting, &BaseDataEdits::points); };
    a.remove = [this](const R &r) {
        if (!frontdesk::askDeleteRecord(prompter(), false))
            return false;
        m_data.deletePointsBand(r.JiFenID);
        return true;
    };
    a.key = [](const R &r) { return r.JiFenID; };
    a.firstField = EdtJfDownLimit;
    m_points = std::make_unique<CodeListPage<R>>(
        prompter(), gridJiFen,
        CodeListPage<R>::Columns{{QStringLiteral("消费金额下限"), [](const R &r) -> Cell { return r.XfDownLimit; }},
                                 {QStringLiteral("消费金额上限"), [](const R &r) -> Cell { return r.XfUpLimit; }},
                                 {QStringLiteral("积分"), [](const R &r) -> Cell { return money(r.JiFen); }}},
        a);
    m_points->fields().money(EdtJfDownLimit, &R::XfDownLimit);
    m_points->fields().money(EdtJfUpLimit, &R::XfUpLimit);
    m_points->fields().money(EdtJiFen, &R::JiFen);
}

void TFrmHY_Other::buildPointsAgioPage()
{
    QWidget *page = newPage(QStringLiteral("* 积分折扣"));
    auto *lay = new QVBoxLayout(page);
    note(page, lay,
         QStringLiteral("参与积分折扣的会员卡，结帐后按累计积分所在的区间取折扣率。例：积分下限0、上限100，折扣率0.98；"
                        "积分下限100、上限200，折扣率0.95。"));
    const PanelAndGrid pg = panelAndGrid(page, lay, QStringLiteral("gridJiFenAgio"));
    gridJiFenAgio = pg.grid;
    EdtJFDownLimit = spin(pg.panel, QStringLiteral("EdtJFDownLimit"));
    EdtJFUpLimit = spin(pg.panel, QStringLiteral("EdtJFUpLimit"));
    EdtJFAgioRate = spin(pg.panel, QStringLiteral("EdtJFAgioRate"), 4);
    pg.form->addRow(QStringLiteral("积分下限"), EdtJFDownLimit);
    pg.form->addRow(QStringLiteral("积分上限"), EdtJFUpLimit);
    pg.form->addRow(QStringLiteral("0<=折扣率<=1"), EdtJFAgioRate);

    using R = PointsAgioBand;
    CodeListPage<R>::Actions a;
    a.load = [this] { return loadPointsAgioBands(db()); };
    a.make = [this] { return std::optional<R>(m_data.newPointsAgioBand()); };
    a.check = [](R &) { return Refusal{}; };
    a.store = [this](R &r, bool inserting, const QString &) { storeRow(r, inserting, &BaseDataEdits::pointsAgio); };
    a.remove = [this](const R &r) {
        if (!frontdesk::askDeleteRecord(prompter(), false))
            return false;
        m_data.deletePointsAgioBand(r.JFAgioID);
        return true;
    };
    a.key = [](const R &r) { return r.JFAgioID; };
    a.firstField = EdtJFDownLimit;
    m_pointsAgio = std::make_unique<CodeListPage<R>>(
        prompter(), gridJiFenAgio,
        CodeListPage<R>::Columns{{QStringLiteral("积分下限"), [](const R &r) -> Cell { return money(r.JFDownLimit); }},
                                 {QStringLiteral("积分上限"), [](const R &r) -> Cell { return money(r.JFUpLimit); }},
                                 {QStringLiteral("折扣率"), [](const R &r) -> Cell { return money(r.AgioRate, 4); }}},
        a);
    m_pointsAgio->fields().money(EdtJFDownLimit, &R::JFDownLimit);
    m_pointsAgio->fields().money(EdtJFUpLimit, &R::JFUpLimit);
    m_pointsAgio->fields().money(EdtJFAgioRate, &R::AgioRate);
}

void TFrmHY_Other::buildGiftsPage()
{
    QWidget *page = newPage(QStringLiteral("* 现金赠劵"));
    auto *lay = new QVBoxLayout(page);
    auto *rule = new QGroupBox(QStringLiteral("现金赠券"), page);
    auto *ruleLay = new QVBoxLayout(rule);
    // Ids 0 and 1 round a percentage of the amount; id 2 uses the band table. dbIsGiftsNormClick
    // shows the percentage box for the first two and the band box only for id 2.
    dbIsGiftsNorm = radios(rule, ruleLay, QStringLiteral("dbIsGiftsNorm"),
                           {QStringLiteral("方式一：(参与现金赠券折扣的项目金额 ×百分比)的小数四舍五入到个位"),
                            QStringLiteral("方式二：(参与现金赠券折扣的项目金额 ×百分比)的个位数四舍五入到十位"),
                            QStringLiteral("方式三：按参与现金赠券折扣的项目金额的上限和下限来计算赠送现金赠券 ")});
    // The rules and the percentage of the first two stand side by side, so
    // that the page fits a docked window on a 768-line screen.
    auto *top = new QHBoxLayout;
    top->addWidget(rule, 1);
    lay->addLayout(top);
    connect(dbIsGiftsNorm, &QButtonGroup::idClicked, this, &TFrmHY_Other::dbIsGiftsNormClick);

    // One percentage serves both rounding methods; readRules writes it to m_rules.GiftsNormPercent
    // whatever method is chosen.
    gbGiftsPercent = new QGroupBox(QStringLiteral("方式一/方式二的现金赠券百分比"), page);
    gbGiftsPercent->setObjectName(QStringLiteral("gbGiftsPercent"));
    auto *percentLay = new QHBoxLayout(gbGiftsPercent);
    EdtGiftsNormPercent = spin(gbGiftsPercent, QStringLiteral("EdtGiftsNormPercent"), 4);
    percentLay->addWidget(EdtGiftsNormPercent);
    percentLay->addWidget(new QLabel(QStringLiteral("*例:0.5表示50％"), gbGiftsPercent));
    percentLay->addStretch(1);
    top->addWidget(gbGiftsPercent, 0, Qt::AlignTop);

    gbGifts = new QGroupBox(QStringLiteral("方式三"), page);
    gbGifts->setObjectName(QStringLiteral("gbGifts"));
    auto *boxLay = new QVBoxLayout(gbGifts);
    note(gbGifts, boxLay,
         QStringLiteral("例：下限0、上限180，赠送10元现金赠劵；下限180、上限360，赠送20元现金赠劵。"));
    const PanelAndGrid pg = panelAndGrid(gbGifts, boxLay, QStringLiteral("gridGifts"));
    gridGifts = pg.grid;
    EdtGiftsDownLimit = spin(pg.panel, QStringLiteral("EdtGiftsDownLimit"));
    EdtGiftsUpLimit = spin(pg.panel, QStringLiteral("EdtGiftsUpLimit"));
    EdtGiftsMoney = spin(pg.panel, QStringLiteral("EdtGiftsMoney"));
    pg.form->addRow(QStringLiteral("消费金额下限"), EdtGiftsDownLimit);
    pg.form->addRow(QStringLiteral("消费金额上限"), EdtGiftsUpLimit);
    pg.form->addRow(QStringLiteral("现金赠劵"), EdtGiftsMoney);
    lay->addWidget(gbGifts, 1);

    using R = GiftBand;
    CodeListPage<R>::Actions a;
    a.load = [this] { return loadGiftBands(db()); };
    a.make = [this] { return std::optional<R>(m_data.newGiftBand()); };
    a.check = [](R &) { return Refusal{}; };
    a.store = [this](R &r, bool inserting, const QString &) { storeRow(r, inserting, &BaseDataEdits::gifts); };
    a.remove = [this](const R &r) {
        if (!frontdesk::askDeleteRecord(prompter(), false))
            return false;
        m_data.deleteGiftBand(r.GiftsID);
        return true;
    };
    a.key = [](const R &r) { return r.GiftsID; };
    a.firstField = EdtGiftsDownLimit;
    m_gifts = std::make_unique<CodeListPage<R>>(
        prompter(), gridGifts,
        CodeListPage<R>::Columns{{QStringLiteral("消费金额下限"), [](const R &r) -> Cell { return r.XfDownLimit; }},
                                 {QStringLiteral("消费金额上限"), [](const R &r) -> Cell { return r.XfUpLimit; }},
                                 {QStringLiteral("现金赠劵"), [](const R &r) -> Cell { return r.GiftsMoney; }}},
        a);
    m_gifts->fields().money(EdtGiftsDownLimit, &R::XfDownLimit);
    m_gifts->fields().money(EdtGiftsUpLimit, &R::XfUpLimit);
    m_gifts->fields().money(EdtGiftsMoney, &R::GiftsMoney);
}

void TFrmHY_Other::buildCardTypePage()
{
    QWidget *page = newPage(QStringLiteral("* 会员卡类型"));
    auto *row = new QHBoxLayout(page);
    auto *left = new QWidget(page);
    auto *lay = new QVBoxLayout(left);
    lay->setContentsMargins(0, 0, 0, 0);
    const PanelAndGrid pg = panelAndGrid(left, lay, QStringLiteral("gridCardType"));
    gridCardType = pg.grid;
    EdtCardTypeID = new QLineEdit(pg.panel);
    EdtCardTypeID->setObjectName(QStringLiteral("EdtCardTypeID"));
    // Read-only because the code of a new type comes from m_data.newCardType rather than from the
    // operator.
    EdtCardTypeID->setReadOnly(true);
    EdtCardTypeName = new QLineEdit(pg.panel);
    EdtCardTypeName->setObjectName(QStringLiteral("EdtCardTypeName"));
    // The name is cut at 24 characters in the editor. check below still refuses a name that is
    // blank after trimming.
    EdtCardTypeName->setMaxLength(24);
    EdtCardTypeName->setMinimumWidth(220);
    EdtShowOrder = new QSpinBox(pg.panel);
    EdtShowOrder->setObjectName(QStringLiteral("EdtShowOrder"));
    // Bound to the row's ShowOrder through fields().number, though its caption and grid column say
    // valid days; the range is 0 to 99999.
    EdtShowOrder->setRange(0, 99999);
    pg.form->addRow(QStringLiteral("卡类型编码"), EdtCardTypeID);
    pg.form->addRow(QStringLiteral("卡类型名称"), EdtCardTypeName);
    pg.form->addRow(QStringLiteral("有效天数"), EdtShowOrder);
    row->addWidget(left, 1);

    auto *zs = new QGroupBox(QStringLiteral("充值赠送规则"), page);
    zs->setObjectName(QStringLiteral("gbZsRate"));
    auto *zsLay = new QVBoxLayout(zs);
    note(zs, zsLay, QStringLiteral("充值金额达到某一充值金额上限时，按该行赠送：赠送金额 + 充值金额 × 赠送比率"));
    auto *nav = new QHBoxLayout;
    btnZsInsert = new QPushButton(QStringLiteral("插入"), zs);
    btnZsInsert->setObjectName(QStringLiteral("btnZsInsert"));
    btnZsDelete = new QPushButton(QStringLiteral("删除"), zs);
    btnZsDelete->setObjectName(QStringLiteral("btnZsDelete"));
    btnZsPost = new QPushButton(QStringLiteral("确认"), zs);
    btnZsPost->setObjectName(QStringLiteral("btnZsPost"));
    for (QPushButton *b : {btnZsInsert, btnZsDelete, btnZsPost}) {
        b->setMinimumHeight(32);
        nav->addWidget(b);
    }
    nav->addStretch(1);
    zsLay->addLayout(nav);
    gridZsRate = frontdesk::makeEditGrid(zs, QStringLiteral("gridZsRate"));
    using B = BonusBand;
    // Bonus bands of the current type, all three columns editable. The rate column uses 4 decimals
    // like the other rates.
    m_bonus = new EditGridModel<B>(
        {{QStringLiteral("充值金额上限"), EditGridModel<B>::Kind::Money, [](const B &b) { return QVariant::fromValue(b.EndMoney); },
          [](B &b, const QVariant &v) { b.EndMoney = v.value<Money>(); }},
         {QStringLiteral("或赠送比率"), EditGridModel<B>::Kind::Money, [](const B &b) { return QVariant::fromValue(b.ZsRate); },
          [](B &b, const QVariant &v) { b.ZsRate = v.value<Money>(); }, 4},
         {QStringLiteral("或赠送金额"), EditGridModel<B>::Kind::Money, [](const B &b) { return QVariant::fromValue(b.ZsMoney); },
          [](B &b, const QVariant &v) { b.ZsMoney = v.value<Money>(); }}},
        gridZsRate);
    gridZsRate->setModel(m_bonus);
    // Every finished cell edit posts at once. btnZsPostClick writes the grid's current row and
    // ignores the edited row index passed in.
    m_bonus->onEdited = [this](int) { btnZsPostClick(); };
    zsLay->addWidget(gridZsRate, 1);
    row->addWidget(zs, 1);
    connect(btnZsInsert, &QPushButton::clicked, this, &TFrmHY_Other::btnZsInsertClick);
    connect(btnZsDelete, &QPushButton::clicked, this, &TFrmHY_Other::btnZsDeleteClick);
    connect(btnZsPost, &QPushButton::clicked, this, &TFrmHY_Other::btnZsPostClick);

    using R = CardTypeRow;
    CodeListPage<R>::Actions a;
    a.load = [this] { return loadCardTypes(db()); };
    a.make = [this] { return std::optional<R>(m_data.newCardType()); };
    // Refuses a type whose name is empty after trimming, e.g. "   ", and shows the hint before
    // anything is stored.
    a.check = [](R &r) {
        return r.CardTypeName.trimmed().isEmpty() ? Refusal{QStringLiteral("请先输入卡类型名称!"), kHint} : Refusal{};
    };
    a.store = [this](R &r, bool inserting, const QString &) { storeRow(r, inserting, &BaseDataEdits::cardTypes); };
    a.remove = [this](const R &r) {
        // Card types are confirmed with a warning-style question instead of the shared delete
        // prompt the other list pages use.
        if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
            return false;
        m_data.deleteCardType(r.CardTypeID);
        return true;
    };
    a.key = [](const R &r) { return r.CardTypeID; };
    a.firstField = EdtCardTypeName;
    a.silentOnEmptyDelete = true;
    a.stretchColumn = 1;
    m_cardTypes = std::make_unique<CodeListPage<R>>(
        prompter(), gridCardType,
        CodeListPage<R>::Columns{{QStringLiteral("卡类型编码"), [](const R &r) -> Cell { return r.CardTypeID; }},
                                 {QStringLiteral("卡类型名称"), [](const R &r) -> Cell { return r.CardTypeName; }},
                                 {QStringLiteral("有效天数"), [](const R &r) -> Cell { return qint64(r.ShowOrder); }}},
        a);
    m_cardTypes->fields().text(EdtCardTypeID, &R::CardTypeID);
    m_cardTypes->fields().text(EdtCardTypeName, &R::CardTypeName);
    m_cardTypes->fields().number(EdtShowOrder, &R::ShowOrder);
    // Moving through the type list changes m_currentTypeId and reloads that type's bonus bands,
    // items and rates, so the bonus grid always shows the selected type.
    connect(gridCardType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { typePageScrolled(); });
}

void TFrmHY_Other::buildSaleTcPage()
{
    QWidget *page = newPage(QStringLiteral("* 售卡提成"));
    auto *lay = new QVBoxLayout(page);
    note(page, lay,
         QStringLiteral("发卡时填写推销员，每次充值时按充值金额达到的提成规则生成推销员的提成：提成金额 + 充值金额 × 提成比率"));
    auto *once = new QGroupBox(QStringLiteral("员工推销卡时，是否只提成一次"), page);
    auto *onceLay = new QHBoxLayout(once);
    // Id 0 is "是" and id 1 is "否". readRules maps them to "y" and "n" in m_rules.isEmpTxTcOne, and
    // showRules maps "y" back to id 0.
    dbIsEmpTxTcOne = radios(once, onceLay, QStringLiteral("dbIsEmpTxTcOne"), {QStringLiteral("是"), QStringLiteral("否")});
    onceLay->addStretch(1);
    lay->addWidget(once);
    const PanelAndGrid pg = panelAndGrid(page, lay, QStringLiteral("gridSaleTc"));
    gridSaleTc = pg.grid;
    EdtTcEndMoney = spin(pg.panel, QStringLiteral("EdtTcEndMoney"));
    EdtTcRate = spin(pg.panel, QStringLiteral("EdtTcRate"), 4);
    EdtTcMoney = spin(pg.panel, QStringLiteral("EdtTcMoney"));
    pg.form->addRow(QStringLiteral("充值金额上限"), EdtTcEndMoney);
    pg.form->addRow(QStringLiteral("0<=提成比率<=1"), EdtTcRate);
    pg.form->addRow(QStringLiteral("或提成金额"), EdtTcMoney);

    using R = SaleTcBand;
    CodeListPage<R>::Actions a;
    a.load = [this] { return loadSaleTcBands(db()); };
    a.make = [this] { return std::optional<R>(m_data.newSaleTcBand()); };
    a.check = [](R &) { return Refusal{}; };
    a.store = [this](R &r, bool inserting, const QString &) { storeRow(r, inserting, &BaseDataEdits::saleTc); };
    a.remove = [this](const R &r) {
        if (!frontdesk::askDeleteRecord(prompter(), false))
            return false;
        m_data.deleteSaleTcBand(r.OpLsh);
        return true;
    };
    // Commission bands are keyed by OpLsh, and deletion goes through that same key.
    a.key = [](const R &r) { return r.OpLsh; };
    a.firstField = EdtTcEndMoney;
    m_saleTc = std::make_unique<CodeListPage<R>>(
        prompter(), gridSaleTc,
        CodeListPage<R>::Columns{{QStringLiteral("充值金额上限"), [](const R &r) -> Cell { return r.EndMoney; }},
                                 {QStringLiteral("提成比率"), [](const R &r) -> Cell { return money(r.TcRate, 4); }},
                                 {QStringLiteral("或提成金额"), [](const R &r) -> Cell { return r.TcMoney; }}},
        a);
    m_saleTc->fields().money(EdtTcEndMoney, &R::EndMoney);
    m_saleTc->fields().money(EdtTcRate, &R::TcRate);
    m_saleTc->fields().money(EdtTcMoney, &R::TcMoney);
}

namespace {

// The card types with one binding switch as a check box.
EditGridModel<CardTypeRow> *typeSwitchModel(QObject *parent, const QString &caption, QString CardTypeRow::*flag)
{
    using R = CardTypeRow;
    // Code and name columns have no setter, so only the flag column is editable. It shows isY of
    // the chosen member and stores flagOf of the check state: a stored "Y" shows checked, and
    // unchecking it stores "n".
    return new EditGridModel<R>(
        {{QStringLiteral("卡类型编码"), EditGridModel<R>::Kind::Text, [](const R &r) { return QVariant(r.CardTypeID); }},
         {QStringLiteral("卡类型名称"), EditGridModel<R>::Kind::Text, [](const R &r) { return QVariant(r.CardTypeName); }},
         {caption, EditGridModel<R>::Kind::Flag, [flag](const R &r) { return QVariant(isY(r.*flag)); },
          [flag](R &r, const QVariant &v) { r.*flag = flagOf(v); }}},
        parent);
}

} // namespace

void TFrmHY_Other::buildCardItemPage()
{
    QWidget *page = newPage(QStringLiteral("* 会员价项目"));
    auto *row = new QHBoxLayout(page);
    gridItemCardType = frontdesk::makeEditGrid(page, QStringLiteral("gridItemCardType"));
    // The item page's type grid toggles isBindGiveItem; the rate page builds the same model over
    // isBindAgioItem.
    m_itemTypes = typeSwitchModel(gridItemCardType, QStringLiteral("是否绑定优惠"), &CardTypeRow::isBindGiveItem);
    gridItemCardType->setModel(m_itemTypes);
    // Each toggle is written at once. setBindings receives the whole type row, which carries the
    // other binding flag as it was last loaded.
    m_itemTypes->onEdited = [this](int r) {
        runScreenAction(prompter(), kSaveFailed, [&] { m_data.setBindings(m_itemTypes->row(r)); });
    };
    row->addWidget(gridItemCardType, 2);

    gbCardItem = new QGroupBox(page);
    gbCardItem->setObjectName(QStringLiteral("gbCardItem"));
    auto *lay = new QVBoxLayout(gbCardItem);
    note(gbCardItem, lay, QStringLiteral("* 在结帐时，根据卡类型来更改项目单价"));
    auto *buttons = new QHBoxLayout;
    fcShapeBtn1 = new QPushButton(QStringLiteral("添加"), gbCardItem);
    fcShapeBtn1->setObjectName(QStringLiteral("fcShapeBtn1"));
    fcShapeBtn3 = new QPushButton(QStringLiteral("删除"), gbCardItem);
    fcShapeBtn3->setObjectName(QStringLiteral("fcShapeBtn3"));
    for (QPushButton *b : {fcShapeBtn1, fcShapeBtn3}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    lay->addLayout(buttons);
    gridCardItem = frontdesk::makeEditGrid(gbCardItem, QStringLiteral("gridCardItem"));
    using I = CardTypeItemRow;
    // Code, name and unit come from the picked item and cannot be edited. The way column shows
    // opFlagText of the flag, and only its value and the price are stored back.
    m_items = new EditGridModel<I>(
        {{QStringLiteral("项目编码"), EditGridModel<I>::Kind::Text, [](const I &i) { return QVariant(i.ItemCode); }},
         {QStringLiteral("项目名称"), EditGridModel<I>::Kind::Text, [](const I &i) { return QVariant(i.ItemName); }},
         {QStringLiteral("单位"), EditGridModel<I>::Kind::Text, [](const I &i) { return QVariant(i.UnitID); }},
         {QStringLiteral("优惠方式"), EditGridModel<I>::Kind::Text, [](const I &i) { return QVariant(opFlagText(i.OpFlag)); },
          [](I &i, const QVariant &v) {
              i.OpFlag = v.toString() == QStringLiteral("特价") ? CardItemOp::MemberPrice : CardItemOp::Give;
          }},
         {QStringLiteral("优惠价"), EditGridModel<I>::Kind::Money, [](const I &i) { return QVariant::fromValue(i.ItemPrice); },
          [](I &i, const QVariant &v) { i.ItemPrice = v.value<Money>(); }}},
        gridCardItem);
    gridCardItem->setModel(m_items);
    // Column 3 is the "优惠方式" column, the fourth one, so its editor becomes the two-entry combo.
    gridCardItem->setItemDelegateForColumn(3, new OpFlagDelegate(gridCardItem));
    // Each edited item is updated at once. A status other than Done becomes a DbError inside the
    // action, and runScreenAction reports it under kSaveFailed.
    m_items->onEdited = [this](int r) {
        runScreenAction(prompter(), kSaveFailed, [&] {
            if (m_data.updateCardTypeItem(m_items->row(r)) != BaseDataStatus::Done)
                throw DbError(QStringLiteral("the item row was deleted by another workstation"));
        });
    };
    lay->addWidget(gridCardItem, 1);
    row->addWidget(gbCardItem, 3);
    connect(fcShapeBtn1, &QPushButton::clicked, this, &TFrmHY_Other::fcShapeBtn1Click);
    connect(fcShapeBtn3, &QPushButton::clicked, this, &TFrmHY_Other::fcShapeBtn3Click);
    connect(gridItemCardType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) {
                // isRow guards the row -1 of a cleared selection; the dependent grids are reloaded
                // in either case.
                if (m_itemTypes->isRow(now.row()))
                    m_currentTypeId = m_itemTypes->row(now.row()).CardTypeID;
                qryCardTypeAfterScroll();
            });
}

void TFrmHY_Other::buildCardAgioPage()
{
    QWidget *page = newPage(QStringLiteral("* 卡类型折扣"));
    auto *outer = new QVBoxLayout(page);
    note(page, outer,
         QStringLiteral("* 卡类型绑定项目类型折扣，结帐时采用卡") + QStringLiteral("类型和项目类型的折扣率来折扣项目"));
    note(page, outer, QStringLiteral("* 卡类型不绑定折扣,结帐时采用会员卡的") + QStringLiteral("折扣率来折扣项目"));
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);
    gridAgioCardType = frontdesk::makeEditGrid(page, QStringLiteral("gridAgioCardType"));
    m_agioTypes = typeSwitchModel(gridAgioCardType, QStringLiteral("是否绑定项目类型折扣"), &CardTypeRow::isBindAgioItem);
    gridAgioCardType->setModel(m_agioTypes);
    // Same immediate write as on the item page, here for the rate-binding flag.
    m_agioTypes->onEdited = [this](int r) {
        runScreenAction(prompter(), kSaveFailed, [&] { m_data.setBindings(m_agioTypes->row(r)); });
    };
    row->addWidget(gridAgioCardType, 2);

    gbCardAgio = new QGroupBox(page);
    gbCardAgio->setObjectName(QStringLiteral("gbCardAgio"));
    auto *lay = new QVBoxLayout(gbCardAgio);
    gridCardAgio = frontdesk::makeEditGrid(gbCardAgio, QStringLiteral("gridCardAgio"));
    using A = CardTypeAgioRow;
    // Category rates of the current type; only the rate is editable, with 4 decimals.
    m_agio = new EditGridModel<A>(
        {{QStringLiteral("项目类型编码"), EditGridModel<A>::Kind::Text, [](const A &a) { return QVariant(a.ItemTypeID); }},
         {QStringLiteral("项目类型名称"), EditGridModel<A>::Kind::Text, [](const A &a) { return QVariant(a.ItemTypeName); }},
         {QStringLiteral("0<=折扣率<=1"), EditGridModel<A>::Kind::Money, [](const A &a) { return QVariant::fromValue(a.ItemAgio); },
          [](A &a, const QVariant &v) { a.ItemAgio = v.value<Money>(); }, 4}},
        gridCardAgio);
    gridCardAgio->setModel(m_agio);
    // A rate row that no longer updates, such as one deleted elsewhere, is reported through
    // kSaveFailed and the grid keeps the edited value.
    m_agio->onEdited = [this](int r) {
        runScreenAction(prompter(), kSaveFailed, [&] {
            if (m_data.updateCategoryRate(m_agio->row(r)) != BaseDataStatus::Done)
                throw DbError(QStringLiteral("the rate row was deleted by another workstation"));
        });
    };
    lay->addWidget(gridCardAgio, 1);
    row->addWidget(gbCardAgio, 3);
    // Both type grids set the same m_currentTypeId, so the item and rate pages follow whichever
    // type was chosen last on either.
    connect(gridAgioCardType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) {
                if (m_agioTypes->isRow(now.row()))
                    m_currentTypeId = m_agioTypes->row(now.row()).CardTypeID;
                qryCardTypeAfterScroll();
            });
}

void TFrmHY_Other::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Loading happens only on the first show. A window hidden and shown again keeps its unsaved
    // edits instead of reloading.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_Other::FormShow()
{
    // The card types also live on the head office when it is apart.
    context().PubDM.openHeadOffice(&prompter());
    // The head office is opened before anything is read, since the card types are also kept there.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        m_rules = loadCardRuleSettings(db());
        // The settings row is the one with the lowest RowID in CY_config. With an empty table the
        // scalar default 0 becomes the id that rule writes target.
        m_settingsRowId = db().scalar(QStringLiteral("SELECT RowID FROM CY_config ORDER BY RowID LIMIT 1"), {}, 0).toLongLong();
    });
    // Radios are set before the list pages load, so pgcChange at the end sees the stored rules
    // when it shows or hides the band boxes.
    showRules();
    m_yhk->reload();
    m_points->reload();
    m_pointsAgio->reload();
    m_gifts->reload();
    m_cardTypes->reload();
    m_saleTc->reload();
    // Picks the current type from the freshly loaded type list and fills the bonus grid, then
    // pgcChange sets buttons and visibility for whichever tab is open.
    typePageScrolled();
    pgcChange();
}

void TFrmHY_Other::showRules()
{
    // A stored value with no matching button is skipped, so nothing gets checked. For example,
    // isJiFenNorm "7" checks nothing, while "" gives toInt 0 and checks the first rule.
    auto check = [](QButtonGroup *g, int id) {
        if (QAbstractButton *b = g->button(id))
            b->setChecked(true);
    };
    check(dbIsJiFenNorm, m_rules.isJiFenNorm.toInt());
    check(dbIsGiftsNorm, m_rules.isGiftsNorm.toInt());
    check(dbIsEmpTxTcOne, isY(m_rules.isEmpTxTcOne) ? 0 : 1);
    frontdesk::setSpin(EdtJiFenPercent, m_rules.JiFenPercent);
    frontdesk::setSpin(EdtGiftsNormPercent, m_rules.GiftsNormPercent);
}

void TFrmHY_Other::readRules()
{
    // A group with nothing checked has checkedId -1 and leaves the loaded value untouched. The two
    // percentages are always taken from their editors.
    if (dbIsJiFenNorm->checkedId() >= 0)
        m_rules.isJiFenNorm = QString::number(dbIsJiFenNorm->checkedId());
    if (dbIsGiftsNorm->checkedId() >= 0)
        m_rules.isGiftsNorm = QString::number(dbIsGiftsNorm->checkedId());
    if (dbIsEmpTxTcOne->checkedId() >= 0)
        m_rules.isEmpTxTcOne = dbIsEmpTxTcOne->checkedId() == 0 ? QStringLiteral("y") : QStringLiteral("n");
    m_rules.JiFenPercent = frontdesk::spinValue(EdtJiFenPercent);
    m_rules.GiftsNormPercent = frontdesk::spinValue(EdtGiftsNormPercent);
}

QString TFrmHY_Other::currentTypeName() const
{
    // Searches the type list page, not the type grids, so a type missing from that list gives an
    // empty title.
    for (const CardTypeRow &t : m_cardTypes->rows())
        if (t.CardTypeID == m_currentTypeId)
            return t.CardTypeName;
    return {};
}

void TFrmHY_Other::typePageScrolled()
{
    // currentIndex is -1 when the list is empty, which clears m_currentTypeId; loadTypeRows then
    // empties the dependent grids without querying.
    const int at = m_cardTypes->currentIndex();
    m_currentTypeId = at >= 0 ? m_cardTypes->rows().at(at).CardTypeID : QString();
    qryCardTypeAfterScroll();
}

// The bonus bands, items and category rates of the current type, and the
// type's name over the item and rate boxes. Items and rates are stored as
// they are edited, so nothing is pending here.
void TFrmHY_Other::qryCardTypeAfterScroll()
{
    loadTypeRows();
}

void TFrmHY_Other::loadTypeRows()
{
    // A copy of the id is taken so the load works with one type even if a handler changes the
    // current type during the call.
    const QString type = m_currentTypeId;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        // An empty type id gives empty lists without touching the database.
        m_bonus->setRows(type.isEmpty() ? QList<BonusBand>{} : loadBonusBands(db(), type));
        // Loaded bands already exist in the database, so each is marked not new. m_bonusNew must
        // stay the same length as the bonus rows, since insert, delete, post and close all index
        // both by row.
        m_bonusNew = QList<bool>(m_bonus->rowCount(), false);
        m_items->setRows(type.isEmpty() ? QList<CardTypeItemRow>{} : loadCardTypeItems(db(), type));
        m_agio->setRows(type.isEmpty() ? QList<CardTypeAgioRow>{} : loadCardTypeAgio(db(), type));
    });
    // Titles are set even when loading failed, using whatever name the type list holds.
    const QString name = currentTypeName();
    gbCardItem->setTitle(name);
    gbCardAgio->setTitle(name);
}

// The type grids of pages 6 and 7 show the types of page 4 as stored, the
// current type chosen.
void TFrmHY_Other::reloadTypeGrids(bool lastCurrent)
{
    QList<CardTypeRow> types;
    // On a failed read the grids keep their previous rows and nothing else changes.
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { types = loadCardTypes(db()); }))
        return;
    // With lastCurrent the last type becomes current. The rate page asks for this after its rate
    // sync.
    if (lastCurrent && !types.isEmpty())
        m_currentTypeId = types.last().CardTypeID;
    for (auto *model : {m_itemTypes, m_agioTypes})
        model->setRows(types);
    // Finds the current type in the new list. If it is gone or was never set, the first type is
    // taken: with types A, B, C and current X, row 0 and type A.
    int at = -1;
    for (int i = 0; i < types.size(); ++i)
        if (types.at(i).CardTypeID == m_currentTypeId)
            at = i;
    if (at < 0 && !types.isEmpty()) {
        at = 0;
        m_currentTypeId = types.first().CardTypeID;
    }
    for (QTableView *grid : {gridItemCardType, gridAgioCardType}) {
        // Signals are blocked so that setting the current row does not run the selection handlers,
        // which would reload the type rows again; loadTypeRows runs once below instead.
        const QSignalBlocker block(grid->selectionModel());
        if (at >= 0)
            grid->selectionModel()->setCurrentIndex(grid->model()->index(at, 1),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    loadTypeRows();
}

void TFrmHY_Other::pgcChange()
{
    const int page = pgc->currentIndex();
    // The item and rate pages write every edit at once, so add, delete and save are disabled
    // there. The other six tabs are list pages.
    const bool listPage = page != CardItemPage && page != CardAgioPage;
    btnAdd->setEnabled(listPage);
    btnDel->setEnabled(listPage);
    BtnSave->setEnabled(listPage);
    // Reapplies the rule's band visibility on entering the tab, falling back to the first rule
    // when nothing is checked.
    if (page == PointsPage)
        dbIsJiFenNormClick(dbIsJiFenNorm->checkedId() < 0 ? 0 : dbIsJiFenNorm->checkedId());
    else if (page == GiftsPage)
        dbIsGiftsNormClick(dbIsGiftsNorm->checkedId() < 0 ? 0 : dbIsGiftsNorm->checkedId());
    // The item page reloads the type list so that types added or renamed on the type page appear,
    // and keeps the current type if it still exists.
    if (page == CardItemPage)
        reloadTypeGrids(false);
    if (page == CardAgioPage) {
        // Every type gets a rate row per category; the walk ends on the
        // last type.
        runScreenAction(prompter(), QStringLiteral("更新项目类型折扣失败!"), [&] { m_data.syncCategoryRates(); });
        reloadTypeGrids(true);
    }
    // Returning to the type page makes its selected row the current type again, which the item and
    // rate pages may have changed.
    if (page == CardTypePage)
        typePageScrolled();
}

void TFrmHY_Other::dbIsJiFenNormClick(int index)
{
    // Rule one needs no bands, so the band box and its add and delete buttons go. Save stays
    // enabled so the rule choice itself can still be stored.
    const bool bands = index != 0;
    gbJiFen->setVisible(bands);
    if (pgc->currentIndex() == PointsPage) {
        // The buttons are touched only while the points tab is current, because the same buttons
        // serve every tab.
        btnAdd->setEnabled(bands);
        btnDel->setEnabled(bands);
    }
}

void TFrmHY_Other::dbIsGiftsNormClick(int index)
{
    // Only the third method uses the band table; the first two use the percentage box instead.
    const bool bands = index == 2;
    gbGiftsPercent->setVisible(!bands);
    gbGifts->setVisible(bands);
    if (pgc->currentIndex() == GiftsPage) {
        btnAdd->setEnabled(bands);
        btnDel->setEnabled(bands);
    }
}

template <class F>
void TFrmHY_Other::onListPage(F &&f)
{
    // Calls f with the list page of the current tab. On the item and rate tabs f is not called at
    // all, which callers rely on to leave their results at the starting value.
    switch (pgc->currentIndex()) {
    case YhkPage: f(*m_yhk); break;
    case PointsPage: f(*m_points); break;
    case PointsAgioPage: f(*m_pointsAgio); break;
    case GiftsPage: f(*m_gifts); break;
    case CardTypePage: f(*m_cardTypes); break;
    case SaleTcPage: f(*m_saleTc); break;
    default: break;
    }
}

void TFrmHY_Other::btnAddClick()
{
    // Adding on the type page is followed by typePageScrolled, so m_currentTypeId follows the new
    // row.
    onListPage([](auto &page) { page.add(); });
    if (pgc->currentIndex() == CardTypePage)
        typePageScrolled();
}

void TFrmHY_Other::btnDelClick()
{
    onListPage([](auto &page) { page.remove(); });
    if (pgc->currentIndex() == CardTypePage)
        typePageScrolled();
}

bool TFrmHY_Other::writeSettingsOnly()
{
    // Writes an empty edit set with the rules, for a tab that has no row to save. A status other
    // than Done means the settings row was not found.
    return runScreenAction(prompter(), kSaveFailed, [&] {
        if (m_data.save({}, RuleSettingsWrite{m_settingsRowId, m_rules}) != BaseDataStatus::Done)
            throw DbError(QStringLiteral("the settings row is missing"));
    });
}

void TFrmHY_Other::BtnSaveClick()
{
    // The rules are read from the radios first so that every path below writes the choices now on
    // screen.
    readRules();
    bool saved = false;
    const int page = pgc->currentIndex();
    bool hasRows = false;
    // hasRows is true when the tab's list page has a current row. On tabs without a list page it
    // stays false.
    onListPage([&](auto &p) { hasRows = p.currentIndex() >= 0; });
    // A type page with no row or a blank name returns before any write, even of the rules. This is
    // checked before the page's own check would refuse it.
    if (page == CardTypePage && (!hasRows || EdtCardTypeName->text().trimmed().isEmpty())) {
        // Nothing is written, not even the rules.
        prompter().information(QStringLiteral("请先输入卡类型名称!"));
        return;
    }
    // With a current row, the page save runs with m_withSettings set, so storeRow writes the row
    // and the rules together. For example, saving a points band while rule two is chosen writes
    // both at once.
    if (hasRows) {
        m_withSettings = true;
        onListPage([&](auto &p) { saved = p.save(); });
        m_withSettings = false;
        // After a type is saved, the bonus grid's current row is posted too, so a band typed but
        // not posted is kept.
        if (page == CardTypePage && saved)
            btnZsPostClick();
    } else if (writeSettingsOnly()) {
        saved = true;
        prompter().information(QStringLiteral("保存成功!"));
    }
    // After any successful write the shared system configuration is reloaded, if that data module
    // exists, without reporting a failure.
    if (saved && context().CY_Dm)
        runQuietly(QStringLiteral("settings reload"), [&] { context().CY_Dm->qrySys_config.reload(); });
}

void TFrmHY_Other::btnZsInsertClick()
{
    // Bands need a stored type: a blank current type or a type still being inserted is refused,
    // because the band takes that type's id.
    if (m_currentTypeId.isEmpty() || m_cardTypes->isInserting()) {
        prompter().information(QStringLiteral("请先保存卡类型!"));
        return;
    }
    // The band is only added to the grid. It is written when it is posted by a cell edit, Save on
    // the type page, or closing the window.
    const int at = m_bonus->appendRow(m_data.newBonusBand(m_currentTypeId));
    // Marked new so the first post inserts it and a delete drops it without touching the database.
    m_bonusNew.append(true);
    gridZsRate->setCurrentIndex(m_bonus->index(at, 0));
    gridZsRate->setFocus();
}

void TFrmHY_Other::btnZsDeleteClick()
{
    const int at = gridZsRate->currentIndex().row();
    if (!m_bonus->isRow(at))
        return;
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?")))
        return;
    // A band never posted is removed only from the grid. A stored band is deleted first and leaves
    // the grid only if that succeeded.
    if (!m_bonusNew.value(at)
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { m_data.deleteBonusBand(m_bonus->row(at).OpLsh); }))
        return;
    m_bonus->removeRowAt(at);
    m_bonusNew.removeAt(at);
}

void TFrmHY_Other::btnZsPostClick()
{
    // Always works on the grid's current row, whatever row the edit happened in. closeEvent makes
    // each new band current before calling this.
    const int at = gridZsRate->currentIndex().row();
    if (!m_bonus->isRow(at))
        return;
    BonusBand band = m_bonus->row(at);
    // The band belongs to the type shown; a new one gets its key now.
    band.CardTypeID = m_currentTypeId;
    // A band without a key gets a new GUID key here, before the write, so later posts of the same
    // row find it.
    if (band.OpLsh.trimmed().isEmpty())
        band.OpLsh = NewGuidKey();
    // isNew tells the write to insert rather than update, from the parallel flag list.
    const bool isNew = m_bonusNew.value(at);
    if (!runScreenAction(prompter(), kSaveFailed, [&] {
            if (m_data.postBonusBand(Pending<BonusBand>{band, isNew}) != BaseDataStatus::Done)
                throw DbError(QStringLiteral("the bonus band was deleted by another workstation"));
        }))
        return;
    // The row is replaced by the written band, key included, and marked stored, so the next post
    // updates. On failure the row stays marked new.
    m_bonus->setRow(at, band);
    m_bonusNew[at] = false;
}

void TFrmHY_Other::fcShapeBtn1Click()
{
    // Without a current type there is nowhere to bind the item, so the click does nothing.
    if (m_currentTypeId.isEmpty())
        return;
    // The item picker is found among the context's services. Without it the operator is told the
    // function is not available.
    ItemPicker *picker = context().services().find<ItemPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("项目选择"));
        return;
    }
    const ItemChoice choice = picker->pickItem(context(), this, QStringLiteral("CardBindItem"));
    // A cancelled pick or an item without a kind adds nothing.
    if (choice.ItemID.isEmpty() || choice.ItemKind.isEmpty())
        return;
    CardTypeItemRow item;
    item.CardTypeID = m_currentTypeId;
    item.ItemCode = choice.ItemID;
    item.ItemName = choice.ItemName;
    item.UnitID = choice.UnitID;
    item.ItemTypeFlg = choice.ItemKind;
    // A new binding starts as a gift with number 1. The operator changes the way and price in the
    // grid afterwards.
    item.OpFlag = CardItemOp::Give;
    item.ItemNumber = Money::fromYuan(1);
    BaseDataStatus status = BaseDataStatus::Done;
    if (!runScreenAction(prompter(), kSaveFailed, [&] { status = m_data.addCardTypeItem(item); }))
        return;
    // A Duplicate status means this item is already bound to the type; the grid is left as it is.
    if (status == BaseDataStatus::Duplicate) {
        prompter().information(QStringLiteral("该项目已经绑定到此卡类型!"));
        return;
    }
    // After a new binding is added, all three grids of the current type are reloaded so the item
    // appears with its stored values.
    loadTypeRows();
}

void TFrmHY_Other::fcShapeBtn3Click()
{
    // The item is deleted without a confirmation question, keyed by type, item code and item kind.
    const int at = gridCardItem->currentIndex().row();
    if (!m_items->isRow(at))
        return;
    const CardTypeItemRow item = m_items->row(at);
    // The row leaves the grid only if the database delete succeeded.
    if (runScreenAction(prompter(), QStringLiteral("删除失败!"),
                        [&] { m_data.deleteCardTypeItem(item.CardTypeID, item.ItemCode, item.ItemTypeFlg); }))
        m_items->removeRowAt(at);
}

void TFrmHY_Other::closeEvent(QCloseEvent *e)
{
    // What is being edited is stored, without the rules of the settings row.
    m_withSettings = false;
    // A list page still editing a row is saved on close; with m_withSettings cleared, the rules
    // are not written with it.
    auto post = [](auto &page) {
        if (page.isEditing())
            page.save(true);
    };
    post(*m_yhk);
    post(*m_points);
    post(*m_pointsAgio);
    post(*m_gifts);
    post(*m_cardTypes);
    post(*m_saleTc);
    // Every bonus band still marked new is made current in turn and posted, because btnZsPostClick
    // works only on the current row.
    for (int r = 0; r < m_bonus->rowCount(); ++r) {
        if (m_bonusNew.value(r)) {
            gridZsRate->setCurrentIndex(m_bonus->index(r, 0));
            btnZsPostClick();
        }
    }
    // The base close runs last, after every pending row has been written.
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::members

#include "moc_UntHY_Other.cpp"
