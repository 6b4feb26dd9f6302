/*
 * Builds the read-only analysis window for one guest in one of six kinds (stored-value, count or
 * period, points and on-account members, business-card and non-member customers) and fills it from
 * the head-office database. The field lists and grid columns below depend on the kind; the
 * constructor turns them into a first page of labelled boxes and a set of grid pages, keeping each
 * field's widget in m_fieldWidgets and each grid in m_grids. LoadAnalysis reads everything for the
 * customer code and date range at once, showRecord copies the record into the boxes, and each grid
 * gets its own rows. Moving through the bill heads reads that bill's items, and print and export
 * act on the last printable grid that took focus.
 */
#include "customer/ui/CustomerAnalysisWindow.h"

#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/HeadOfficeDb.h"
#include "members/ProfileChoices.h"
#include "members/ui/RecordWidgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

// The field lists and grid columns of the analysis windows.
namespace analysiswindow {

using members::record::showJpeg;

// ---- The record's fields ----

using FieldValue = QString (*)(const CustomerAnalysis &);

// How a field's value is put on screen; buildFields picks the widget from this and showRecord
// picks how to write the value by the widget's class.
enum class FieldShape {
    Line,  // a text box
    Radio, // one radio button per choice, the stored code checked
    List,  // a drop-down list of the choices showing the stored text
    Note,  // a line of text of its own, no value
};

// Every amount field goes through here, so all money and counts in the record show with the same
// formatting.
QString shown(Money m)
{
    return m.toString(2);
}

// The choices of a radio group as "caption=code" pairs, or of a list.
const QStringList kSexes{QStringLiteral("男"), QStringLiteral("女")};
// Choices with "=" keep a short code in the record apart from the caption on the button;
// showRecord checks the button whose code matches the stored value.
const QStringList kPointsModes{QStringLiteral("不积分或积分折扣=0"), QStringLiteral("参与积分=1"),
                               QStringLiteral("参与积分折扣=2")};
// Three choices, so this group is laid out across the whole row (see buildFields).
const QStringList kCardStates{QStringLiteral("禁用=y"), QStringLiteral("使用=n"), QStringLiteral("挂失=g")};
const QStringList kYesNo{QStringLiteral("是"), QStringLiteral("否")};
// Two choices, so this group shares its row with another field.
const QStringList kCountModes{QStringLiteral("计次卡=JiCiCard"), QStringLiteral("包时卡=ShiDuanCard")};
const QStringList kClientLevels{QStringLiteral("普通"), QStringLiteral("常客"), QStringLiteral("贵宾")};
const QStringList kServiceTypes{QStringLiteral("生日宴"), QStringLiteral("婚宴"), QStringLiteral("寿宴"),
                                QStringLiteral("节日宴"), QStringLiteral("旅游宴"), QStringLiteral("其它")};

// A choice's caption and code ("caption=code", or the caption alone).
QPair<QString, QString> captionAndCode(const QString &choice)
{
    // Splits at the first "="; "使用=n" gives eq 2, caption "使用" and code "n", and "男" has no "=" so
    // caption and code are both "男".
    const int eq = choice.indexOf(QLatin1Char('='));
    return eq < 0 ? qMakePair(choice, choice) : qMakePair(choice.left(eq), choice.mid(eq + 1));
}

// Each macro makes a captureless lambda, which converts to a FieldValue, reading one member of a
// part of the analysis and giving an empty text when that part is absent, so the boxes of a guest
// without a card show blank.
#define CARD_TEXT(member) [](const CustomerAnalysis &a) { return a.card ? a.card->member : QString(); }
#define CARD_AMOUNT(member) [](const CustomerAnalysis &a) { return a.card ? shown(a.card->member) : QString(); }
#define CLIENT_TEXT(member) [](const CustomerAnalysis &a) { return a.client ? a.client->client.member : QString(); }
#define CLIENT_AMOUNT(member) [](const CustomerAnalysis &a) { return a.client ? shown(a.client->client.member) : QString(); }
#define MP_TEXT(member) [](const CustomerAnalysis &a) { return a.callingCard ? a.callingCard->member : QString(); }
#define CS_TEXT(member) [](const CustomerAnalysis &a) { return a.nonMember ? a.nonMember->member : QString(); }

} // namespace analysiswindow

using namespace analysiswindow;

// One labelled box of the first page, a plain aggregate filled by the field lists in order:
// caption, column, value, shape, choices, hint.
struct CustomerAnalysisWindow::Field
{
    // UTF-8 text; a "\n" makes the label wrap onto two lines.
    const char *caption;
    // Also the key of fieldText, so a column repeated across pages would make fieldText find only
    // the first.
    const char *column; // the record's column, the field's object name after "Edt"
    // Null only for a Note, which has nothing to show.
    FieldValue value = nullptr;
    FieldShape shape = FieldShape::Line;
    // Needed for Radio and List, which dereference it; it points at a list that outlives the
    // window.
    const QStringList *choices = nullptr;
    const char *hint = nullptr; // a short text after the box
};

// A grid page's view with the title used for its printout; addGrid appends one per grid.
struct CustomerAnalysisWindow::Grid
{
    QTableView *view = nullptr;
    // eventFilter skips grids with an empty title, so print and export never reach them.
    QString printTitle; // empty: never remembered for print and export
};

namespace analysiswindow {

// The fields of "客户信息" of the three member-card windows.
template <typename F>
QList<F> memberFields(AnalysisKind kind)
{
    // The flags select captions and extra rows: count adds the consumption mode, remaining and
    // cumulative uses; points renames several captions and drops the balance and end date; only
    // stored value adds the credit-purchase choice.
    const bool count = kind == AnalysisKind::CountOrPeriod;
    const bool points = kind == AnalysisKind::Points;
    QList<F> f;
    f << F{"持卡客户姓名", "ClientName", CARD_TEXT(ClientName)};
    // Points cards show the card name here; the others a two-line caption.
    f << F{points ? "积分折扣卡名称" : "卡名称\n或卡面编号", "CardFaceID", CARD_TEXT(CardFaceID)};
    f << F{"卡类型", "CardTypeName", CARD_TEXT(CardTypeName)};
    if (count)
        f << F{"卡消费模式", "CardGroupID", CARD_TEXT(CardGroupID), FieldShape::Radio, &kCountModes};
    f << F{"性别", "Sex", CARD_TEXT(Sex), FieldShape::Radio, &kSexes};
    f << F{"出生日期", "Birthday", CARD_TEXT(Birthday)};
    if (count) {
        // For count cards this holds the times left; for stored-value and period-free cards the
        // same column holds money.
        f << F{"卡中余下次数", "MoneyOrTimes", CARD_AMOUNT(MoneyOrTimes)};
        f << F{"累计次数", "CzSumTimes",
               [](const CustomerAnalysis &a) { return a.card ? shown(cumulativeUses(*a.card)) : QString(); }};
    } else if (!points) {
        f << F{"卡中金额", "MoneyOrTimes", CARD_AMOUNT(MoneyOrTimes)};
    }
    f << F{points ? "累计消费" : "累计充值", "CzSumMoney", CARD_AMOUNT(CzSumMoney)};
    f << F{"当前积分", "NowJiFen", CARD_AMOUNT(NowJiFen)};
    f << F{"累计积分", "SumJiFen", CARD_AMOUNT(SumJiFen)};
    // The hint "<=1" is shown after the box and as its tooltip.
    f << F{"折扣率", "AgioRate", CARD_AMOUNT(AgioRate), FieldShape::Line, nullptr, "<=1"};
    // Three choices, so it takes a full row.
    f << F{"是否参与积分\n或积分折扣", "isCalJiFenAndAgio", CARD_TEXT(isCalJiFenAndAgio), FieldShape::Radio, &kPointsModes};
    f << F{points ? "是否被停用" : "卡状态", "isBlankOut", CARD_TEXT(isBlankOut), FieldShape::Radio, &kCardStates};
    if (kind == AnalysisKind::StoredValue)
        f << F{"是否欠帐消费", "isQianZhangXiaoFei", CARD_TEXT(isQianZhangXiaoFei), FieldShape::Radio, &kYesNo};
    f << F{"办卡日期", "CreateDate", CARD_TEXT(CreateDate)};
    if (!points)
        f << F{"有效日期", "EndDate", CARD_TEXT(EndDate)};
    f << F{"最近消费日期", "PrvRealDate", CARD_TEXT(PrvRealDate)};
    f << F{"推销员", "SalerName", CARD_TEXT(SalerName)};
    f << F{"会员顾问", "AdviserName", CARD_TEXT(AdviserName)};
    f << F{"手机号码", "Phone", CARD_TEXT(Phone)};
    f << F{"地址", "Address", CARD_TEXT(Address)};
    f << F{"邮编", "PostCode", CARD_TEXT(PostCode)};
    f << F{"备注", "Memo", CARD_TEXT(Memo)};
    f << F{"介绍人卡号码", "GdCardNo", CARD_TEXT(GdCardNo)};
    f << F{"操作员", "Operator", CARD_TEXT(Operator)};
    return f;
}

// The fields of "相关信息", of a card or of an on-account client.
template <typename F>
QList<F> personalFields(AnalysisKind kind)
{
    QList<F> f;
    // An on-account client has no card, so its fields read the client record and end early with
    // the adviser, without Email.
    if (kind == AnalysisKind::OnAccount) {
        f << F{"星座", "XingZuo", CLIENT_TEXT(XingZuo), FieldShape::List, &members::starSigns()};
        f << F{"属相", "ShuXiang", CLIENT_TEXT(ShuXiang), FieldShape::List, &members::yearAnimals()};
        f << F{"血型", "XuXing", CLIENT_TEXT(XuXing), FieldShape::List, &members::bloodTypes()};
        f << F{"血压", "XuYa", CLIENT_TEXT(XuYa)};
        f << F{"脉搏", "MaiBo", CLIENT_TEXT(MaiBo)};
        f << F{"三围", "SanWeiDu", CLIENT_TEXT(SanWeiDu)};
        f << F{"QQ号码", "QQCode", CLIENT_TEXT(QQCode)};
        f << F{"MSN号码", "MSNCode", CLIENT_TEXT(MSNCode)};
        f << F{"座机电话", "HomePhone", CLIENT_TEXT(HomePhone)};
        f << F{"职业", "ZhiYe", CLIENT_TEXT(ZhiYe)};
        f << F{"身高/体重/身体\n质量指数BMI", "HeightBMI", CLIENT_TEXT(HeightBMI)};
        f << F{"生活习惯", "LifeXiGuan", CLIENT_TEXT(LifeXiGuan)};
        f << F{"会籍顾问", "AdviserName", CLIENT_TEXT(AdviserName)};
        return f;
    }
    // Card kinds read the same columns from the card.
    f << F{"星座", "XingZuo", CARD_TEXT(XingZuo), FieldShape::List, &members::starSigns()};
    f << F{"属相", "ShuXiang", CARD_TEXT(ShuXiang), FieldShape::List, &members::yearAnimals()};
    f << F{"血型", "XuXing", CARD_TEXT(XuXing), FieldShape::List, &members::bloodTypes()};
    f << F{"血压", "XuYa", CARD_TEXT(XuYa)};
    f << F{"脉搏", "MaiBo", CARD_TEXT(MaiBo)};
    f << F{"三围", "SanWeiDu", CARD_TEXT(SanWeiDu)};
    f << F{"QQ号码", "QQCode", CARD_TEXT(QQCode)};
    f << F{"MSN号码", "MSNCode", CARD_TEXT(MSNCode)};
    f << F{"座机电话", "HomePhone", CARD_TEXT(HomePhone)};
    f << F{"职业", "ZhiYe", CARD_TEXT(ZhiYe)};
    f << F{"身高/体重/身体\n质量指数BMI", "HeightBMI", CARD_TEXT(HeightBMI)};
    f << F{"生活习惯", "LifeXiGuan", CARD_TEXT(LifeXiGuan)};
    f << F{"Email", "EmailCode", CARD_TEXT(EmailCode)};
    if (kind == AnalysisKind::CountOrPeriod)
        f << F{"会籍顾问", "AdviserName2", CARD_TEXT(AdviserName)};
    return f;
}

// The "客户信息" page of the on-account window, read from the client; it ends with a red note line.
template <typename F>
QList<F> onAccountFields()
{
    QList<F> f;
    f << F{"挂帐单位/个人卡号", "WldwID", CLIENT_TEXT(WldwID)};
    f << F{"单位/个人姓名", "UnitName", CLIENT_TEXT(UnitName)};
    f << F{"挂帐个人生日", "Birthday", CLIENT_TEXT(Birthday)};
    f << F{"联系人", "Linkman", CLIENT_TEXT(Linkman)};
    f << F{"手机号码", "Phone", CLIENT_TEXT(Phone)};
    f << F{"传真", "Fax", CLIENT_TEXT(Fax)};
    f << F{"电子邮件", "Email", CLIENT_TEXT(Email)};
    f << F{"地址", "Address", CLIENT_TEXT(Address)};
    f << F{"邮编", "PostCode", CLIENT_TEXT(PostCode)};
    f << F{"挂帐上限", "LimitMoney", CLIENT_AMOUNT(LimitMoney)};
    f << F{"挂帐金额", "GuaZhangMoney", CLIENT_AMOUNT(GuaZhangMoney)};
    f << F{"累计消费金额", "CzSumMoney", CLIENT_AMOUNT(CzSumMoney)};
    f << F{"折扣率", "AgioRate", CLIENT_AMOUNT(AgioRate)};
    f << F{"当前积分", "NowJiFen", CLIENT_AMOUNT(NowJiFen)};
    // Reads SumJiFen from the client part itself rather than from its inner client record like the
    // other fields.
    f << F{"累计积分", "SumJiFen", [](const CustomerAnalysis &a) { return a.client ? shown(a.client->SumJiFen) : QString(); }};
    f << F{"签约日期", "CreateDate", CLIENT_TEXT(CreateDate)};
    f << F{"是否参与积分或积分折扣", "isCalJiFenAndAgio", CLIENT_TEXT(isCalJiFenAndAgio), FieldShape::Radio, &kPointsModes};
    f << F{"担保人", "GdCardNo", CLIENT_TEXT(GdCardNo)};
    f << F{"最近消费日期", "PrvRealDate", CLIENT_TEXT(PrvRealDate)};
    f << F{"操作员", "Operator", CLIENT_TEXT(Operator)};
    f << F{"备注", "Memo", CLIENT_TEXT(Memo)};
    // A Note: no value, drawn red across the whole row and never written by showRecord.
    f << F{"★挂帐金额为负，表示客户已经预交了消费的预付款★", "GuaZhangNote", nullptr, FieldShape::Note};
    return f;
}

// The first page of a business-card window, read from the calling card.
template <typename F>
QList<F> businessCardFields()
{
    QList<F> f;
    f << F{"姓名", "Name", MP_TEXT(Name)};
    f << F{"性别", "Sex", MP_TEXT(Sex), FieldShape::Radio, &kSexes};
    f << F{"生日", "Birthday", MP_TEXT(Birthday)};
    f << F{"关系", "CallingCardTypeID", MP_TEXT(CallingCardTypeID)};
    f << F{"职位", "Duty", MP_TEXT(Duty)};
    f << F{"公司名称", "CorpName", MP_TEXT(CorpName)};
    f << F{"手机", "Mobile", MP_TEXT(Mobile)};
    f << F{"电话", "Phone", MP_TEXT(Phone)};
    f << F{"传真", "Fax", MP_TEXT(Fax)};
    f << F{"网址", "Http", MP_TEXT(Http)};
    f << F{"邮件地址", "Email", MP_TEXT(Email)};
    f << F{"邮编", "Postcode", MP_TEXT(Postcode)};
    f << F{"地址", "Address", MP_TEXT(Address)};
    f << F{"备注", "Memo", MP_TEXT(Memo)};
    return f;
}

// The first page of a non-member window; the level and service type show as read-only drop-down
// lists.
template <typename F>
QList<F> nonMemberFields()
{
    QList<F> f;
    f << F{"顾客编号", "ClientServiceID", CS_TEXT(ClientServiceID)};
    f << F{"姓名", "ClientName", CS_TEXT(ClientName)};
    f << F{"性别", "Sex", CS_TEXT(Sex), FieldShape::Radio, &kSexes};
    f << F{"客户级别", "ClientLevel", CS_TEXT(ClientLevel), FieldShape::List, &kClientLevels};
    f << F{"客服类型", "ClientServiceType", CS_TEXT(ClientServiceType), FieldShape::List, &kServiceTypes};
    f << F{"职位", "ZhiWei", CS_TEXT(ZhiWei)};
    f << F{"手机号码", "Mobile", CS_TEXT(Mobile)};
    f << F{"身份证号", "CardNumber", CS_TEXT(CardNumber)};
    f << F{"电话", "Phone", CS_TEXT(Phone)};
    f << F{"客户生日", "Birthday", CS_TEXT(Birthday)};
    f << F{"传真", "Fax", CS_TEXT(Fax)};
    f << F{"需要提醒的关键日", "CreateDateTime", CS_TEXT(CreateDateTime)};
    f << F{"邮编", "PostCode", CS_TEXT(PostCode)};
    f << F{"邮件地址", "Email", CS_TEXT(Email)};
    f << F{"地址", "Address", CS_TEXT(Address)};
    f << F{"备注", "Memo", CS_TEXT(Memo)};
    return f;
}

// ---- The grids' columns ----

template <typename Row>
using Columns = QList<RowColumn<Row>>;

// Turns the operation flag of a card log line into its caption: XF consumption, CZ top-up, JF
// points.
QString opTypeText(const QString &flag)
{
    return codeText(flag, {{"XF", "消费"}, {"CZ", "充值"}, {"JF", "积分"}});
}

// Points windows show the points before, added and after; the other kinds show the card value
// before, added and after, captioned as times for count cards and as money otherwise. Stored value
// thus gets ten columns, on-account nine and points seven.
Columns<CardLogLine> cardLogColumns(AnalysisKind kind)
{
    using R = CardLogLine;
    Columns<R> c{{QStringLiteral("店号"), [](const R &r) -> Cell { return r.HotelID; }},
                 {QStringLiteral("类型"), [](const R &r) -> Cell { return opTypeText(r.OpTypeFlag); }}};
    if (kind == AnalysisKind::Points) {
        c << RowColumn<R>{QStringLiteral("前积分"), [](const R &r) -> Cell { return r.OldJiFenValue; }}
          << RowColumn<R>{QStringLiteral("加减积分"), [](const R &r) -> Cell { return r.JiFenValue; }}
          << RowColumn<R>{QStringLiteral("后积分"), [](const R &r) -> Cell { return r.NowJiFenValue; }};
    } else {
        const bool count = kind == AnalysisKind::CountOrPeriod;
        c << RowColumn<R>{count ? QStringLiteral("原卡次数") : QStringLiteral("原卡中余额"),
                          [](const R &r) -> Cell { return r.OldCardValue; }}
          << RowColumn<R>{count ? QStringLiteral("卡增加次数") : QStringLiteral("卡中增加金额"),
                          [](const R &r) -> Cell { return r.CardValue; }}
          << RowColumn<R>{count ? QStringLiteral("现卡次数") : QStringLiteral("现卡中金额"),
                          [](const R &r) -> Cell { return r.NowCardValue; }};
        // The on-account kind has no discount or received-amount column.
        if (kind != AnalysisKind::OnAccount)
            c << RowColumn<R>{count ? QStringLiteral("次卡收到金额") : QStringLiteral("充值卡优惠金额"),
                              [](const R &r) -> Cell { return r.ZsCardValue; }};
        c << RowColumn<R>{QStringLiteral("加减积分"), [](const R &r) -> Cell { return r.JiFenValue; }}
          << RowColumn<R>{QStringLiteral("结算方式"), [](const R &r) -> Cell { return r.CheckTypeName; }};
    }
    c << RowColumn<R>{QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }}
      << RowColumn<R>{QStringLiteral("经手人"), [](const R &r) -> Cell { return r.Operator; }};
    return c;
}

// Store number first only for the kinds that are not member cards; the rest always follow.
Columns<BillHead> billColumns(AnalysisKind kind)
{
    using R = BillHead;
    Columns<R> c;
    if (kind == AnalysisKind::OnAccount || kind == AnalysisKind::BusinessCard || kind == AnalysisKind::NonMember)
        c << RowColumn<R>{QStringLiteral("店号"), [](const R &r) -> Cell { return r.HotelID; }};
    c << RowColumn<R>{QStringLiteral("单号"), [](const R &r) -> Cell { return r.CKSN; }}
      << RowColumn<R>{QStringLiteral("金额"), [](const R &r) -> Cell { return r.RealMoney; }}
      << RowColumn<R>{QStringLiteral("积分"), [](const R &r) -> Cell { return r.BillJiFen; }}
      << RowColumn<R>{QStringLiteral("审核员"), [](const R &r) -> Cell { return r.Operator; }};
    return c;
}

// Item code only for the three member-card kinds.
Columns<BillItem> itemColumns(AnalysisKind kind)
{
    using R = BillItem;
    Columns<R> c;
    if (kind == AnalysisKind::StoredValue || kind == AnalysisKind::CountOrPeriod || kind == AnalysisKind::Points)
        c << RowColumn<R>{QStringLiteral("项目编码"), [](const R &r) -> Cell { return r.ItemCode; }};
    c << RowColumn<R>{QStringLiteral("项目名称"), [](const R &r) -> Cell { return r.ItemName; }}
      << RowColumn<R>{QStringLiteral("单位"), [](const R &r) -> Cell { return r.UnitID; }}
      << RowColumn<R>{QStringLiteral("数量"), [](const R &r) -> Cell { return r.Number; }}
      << RowColumn<R>{QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }}
      << RowColumn<R>{QStringLiteral("下单员"), [](const R &r) -> Cell { return r.Operator; }}
      << RowColumn<R>{QStringLiteral("时间"), [](const R &r) -> Cell { return r.SaleDate; }}
      << RowColumn<R>{QStringLiteral("备注"), [](const R &r) -> Cell { return isYes(r.isGive) ? QStringLiteral("送") : QString(); }};
    return c;
}

Columns<IntroducedCustomer> introducedColumns()
{
    using R = IntroducedCustomer;
    return {{QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
            {QStringLiteral("类型"), [](const R &r) -> Cell { return r.CardTypeName; }},
            {QStringLiteral("出生日期"), [](const R &r) -> Cell { return r.Birthday; }},
            {QStringLiteral("积分"), [](const R &r) -> Cell { return r.NowJiFen; }},
            {QStringLiteral("电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("地址"), [](const R &r) -> Cell { return r.Address; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }}};
}

Columns<ComplaintLine> complaintLineColumns()
{
    using R = ComplaintLine;
    return {{QStringLiteral("类型"), [](const R &r) -> Cell { return r.CpTypeID; }},
            {QStringLiteral("处理"), [](const R &r) -> Cell { return codeText(r.isAudit, {{"y", "是"}, {"n", "否"}}); }},
            {QStringLiteral("责任人"), [](const R &r) -> Cell { return r.WaiterName; }},
            {QStringLiteral("标题"), [](const R &r) -> Cell { return r.Title; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("审核员"), [](const R &r) -> Cell { return r.Auditor; }},
            {QStringLiteral("审核日期"), [](const R &r) -> Cell { return r.AuditDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

Columns<RedemptionLine> redemptionLineColumns()
{
    using R = RedemptionLine;
    return {{QStringLiteral("兑换类型"), [](const R &r) -> Cell { return r.OperateMode; }},
            {QStringLiteral("项目名称"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("项目数量"), [](const R &r) -> Cell { return r.Number; }},
            {QStringLiteral("金额"), [](const R &r) -> Cell { return r.GiveMoney; }},
            {QStringLiteral("原积分"), [](const R &r) -> Cell { return r.OldJiFen; }},
            {QStringLiteral("减积分"), [](const R &r) -> Cell { return r.JiFen; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

// Sent and received messages share these columns, differing only in the captions of the content
// and operator columns.
Columns<MessageLine> messageColumns(const QString &content, const QString &who)
{
    using R = MessageLine;
    return {{content, [](const R &r) -> Cell { return r.ShortMsg; }},
            {QStringLiteral("时间"), [](const R &r) -> Cell { return r.DateTime; }},
            {who, [](const R &r) -> Cell { return r.Operator; }}};
}

// The columns of the visit history page.
Columns<ArrivalLine> arrivalColumns()
{
    using R = ArrivalLine;
    return {{QStringLiteral("进场日期"), [](const R &r) -> Cell { return r.RealDate; }},
            {QStringLiteral("进场时间"), [](const R &r) -> Cell { return r.RealTime; }},
            {QStringLiteral("手牌号"), [](const R &r) -> Cell { return r.HandCardCode; }},
            {QStringLiteral("储物柜号"), [](const R &r) -> Cell { return r.CabinetCode; }},
            {QStringLiteral("卡值"), [](const R &r) -> Cell { return r.CardValue; }},
            {QStringLiteral("卡积分"), [](const R &r) -> Cell { return r.CardJiFen; }},
            {QStringLiteral("启蒙教练"), [](const R &r) -> Cell { return r.MemberAdviser; }},
            {QStringLiteral("办卡时间"), [](const R &r) -> Cell { return r.CardCreateDate; }},
            {QStringLiteral("卡有效期"), [](const R &r) -> Cell { return r.CardLimitDate; }},
            {QStringLiteral("上次抵店"), [](const R &r) -> Cell { return r.PrvRealDate; }}};
}

// Index 3 is the auditor, which the constructor hides.
Columns<LeaveLine> leaveLineColumns()
{
    using R = LeaveLine;
    return {{QStringLiteral("开始日期"), [](const R &r) -> Cell { return r.StartDate; }},
            {QStringLiteral("结束日期"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("请假原因"), [](const R &r) -> Cell { return r.Title; }},
            {QStringLiteral("审核员"), [](const R &r) -> Cell { return r.Auditor; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }}};
}

// The model starts empty and is owned by `parent`, so it lives as long as the window.
template <typename Row>
RowTableModel<Row> *rowsModel(Columns<Row> columns, QObject *parent)
{
    return new RowTableModel<Row>(std::move(columns), {}, parent);
}

// Skips a model that is null because its page was not built for this kind. The model must have
// been made by rowsModel for the same Row, since the cast is not checked.
template <typename Row>
void setRows(RowModelBase *model, const QList<Row> &rows)
{
    if (model)
        static_cast<RowTableModel<Row> *>(model)->setRows(rows);
}

// Title and size of the window for a kind.
struct KindLook
{
    const char *caption;
    // Otherwise 1000 x 700.
    bool small; // 830 x 600
};

// NonMember leaves the switch and gets the last return, as would any value outside the enum.
KindLook lookOf(AnalysisKind kind)
{
    switch (kind) {
    case AnalysisKind::StoredValue:
        return {"充值卡会员", false};
    case AnalysisKind::CountOrPeriod:
        return {"计次卡与时段卡会员", false};
    case AnalysisKind::Points:
        return {"积分卡会员", false};
    case AnalysisKind::OnAccount:
        return {"挂帐会员", true};
    case AnalysisKind::BusinessCard:
        return {"名片客户", true};
    case AnalysisKind::NonMember:
        break;
    }
    return {"非会员顾客", true};
}

#undef CARD_TEXT
#undef CARD_AMOUNT
#undef CLIENT_TEXT
#undef CLIENT_AMOUNT
#undef MP_TEXT
#undef CS_TEXT

} // namespace analysiswindow

// Builds every page the kind's plan asks for, in tab order: the first page, visits and leaves,
// card log, bills, introduced customers, complaints, redemptions, then sent and received messages.
// Models of pages not built stay null, which setRows and showPicture allow for.
CustomerAnalysisWindow::CustomerAnalysisWindow(AppContext &ctx, QWidget *parent, AnalysisKind kind)
    : TFrmPub_UntPopWin(ctx, parent), m_kind(kind)
{
    // Read once: caption and size here, which pages to build from the plan.
    const KindLook look = lookOf(kind);
    const AnalysisPlan plan = analysisPlan(kind);
    setWindowTitle(QString::fromUtf8(look.caption));
    // Only the close button of the bar: nothing here is deleted or saved.
    btnDel->hide();
    // BtnSave is hidden too; the date range and 查询 are inserted on the bar before btnDel.
    BtnSave->hide();
    {
        // Scoped so the inserter is done before the connections below use its widgets.
        BarInserter bar(Panel1, btnDel);
        bar.label(QStringLiteral("日期"));
        // Both dates start at today; firstShow sets them again on each opening.
        EdtStartDate = bar.date("EdtStartDate", context().clock.today());
        bar.label(QStringLiteral("-"));
        EdtEndDate = bar.date("EdtEndDate", context().clock.today());
        btnFind = bar.button("btnFind", QStringLiteral("查询"));
    }
    connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);

    // One menu for all grids; addGrid pops it at the click, and its actions act on the remembered
    // grid.
    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    connect(PopMenu->addAction(QStringLiteral("打印")), &QAction::triggered, this, [this] { btnPrintClick(); });
    connect(PopMenu->addAction(QStringLiteral("导出")), &QAction::triggered, this, [this] { btnExportClick(); });

    pgc->setTabText(0, QStringLiteral("* 基本信息"));
    buildFirstPage();

    if (plan.hasVisits) {
        m_arrivals = rowsModel(arrivalColumns(), this);
        // An empty print title: the visit and leave grids can never be printed or exported.
        DataGrid = addGrid(addPage("TabSheet2", QStringLiteral("* 抵店分析")), "DataGrid", m_arrivals, {});
        m_leaves = rowsModel(leaveLineColumns(), this);
        QWidget *breakPage = addPage("tbBreak", QStringLiteral("* 会员请假"));
        DBGridEh1 = addGrid(breakPage, "DBGridEh1", m_leaves, {});
        DBGridEh1->setColumnHidden(3, true); // the auditor
    }
    if (plan.hasCardLog) {
        m_cardLog = rowsModel(cardLogColumns(kind), this);
        const QString caption = kind == AnalysisKind::Points ? QStringLiteral("* 积分明细") : QStringLiteral("* 充值消费");
        DBCzGrid = addGrid(addPage("tbCzXF", caption), "DBCzGrid", m_cardLog, QStringLiteral("充值消费积分明细表"));
    }
    {
        QWidget *page = addPage("tbCheckItem", QStringLiteral("* 帐单明细"));
        // The bill heads on top and the chosen bill's items under them.
        auto *split = new QSplitter(Qt::Vertical, page);
        page->layout()->addWidget(split);
        auto *top = new QWidget(split);
        top->setLayout(new QVBoxLayout);
        top->layout()->setContentsMargins(0, 0, 0, 0);
        auto *bottom = new QWidget(split);
        bottom->setLayout(new QVBoxLayout);
        bottom->layout()->setContentsMargins(0, 0, 0, 0);
        m_bills = rowsModel(billColumns(kind), this);
        DbCheckGrid = addGrid(top, "DbCheckGrid", m_bills, QStringLiteral("消费帐单头表"));
        m_items = rowsModel(itemColumns(kind), this);
        DbItemGrid = addGrid(bottom, "DbItemGrid", m_items, QStringLiteral("消费帐单项目表"));
        // A move to another bill head reads that bill's items; LoadAnalysis turns this off while
        // it fills the heads.
        connect(DbCheckGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { qryBillHeadAfterScroll(); });
    }
    if (plan.hasIntroduced) {
        m_introduced = rowsModel(introducedColumns(), this);
        DbNetClientGrid = addGrid(addPage("tbNetClient", QStringLiteral("* 介绍客户")), "DbNetClientGrid", m_introduced,
                                  QStringLiteral("介绍客户明细表"));
    }
    // Complaints and both message pages are built for every kind.
    m_complaints = rowsModel(complaintLineColumns(), this);
    DbTsGrid = addGrid(addPage("tbTsHF", QStringLiteral("* 投诉回访")), "DbTsGrid", m_complaints, QStringLiteral("客户投诉明细表"));
    if (plan.hasRedemptions) {
        m_redemptions = rowsModel(redemptionLineColumns(), this);
        DbJiDhGrid = addGrid(addPage("tbJiFenDh", QStringLiteral("* 积分兑换")), "DbJiDhGrid", m_redemptions,
                             QStringLiteral("积分兑换明细表"));
    }
    m_sent = rowsModel(messageColumns(QStringLiteral("发送内容"), QStringLiteral("操作员")), this);
    DbSendGrid = addGrid(addPage("tbSendMsg", QStringLiteral("*已发短信")), "DbSendGrid", m_sent, QStringLiteral("短信发送明细表"));
    m_received = rowsModel(messageColumns(QStringLiteral("接收内容"), QStringLiteral("操作")), this);
    DbReceiveGrid = addGrid(addPage("tbReceiveLog", QStringLiteral("*已收短信")), "DbReceiveGrid", m_received,
                            QStringLiteral("短信接收明细表"));

    // The three member-card kinds are larger.
    if (look.small)
        resize(830, 600);
    else
        resize(1000, 700);
}

// Defined here, where Field and Grid are complete.
CustomerAnalysisWindow::~CustomerAnalysisWindow() = default;

// Appends a tab with a vertical layout, which addGrid and the bill splitter rely on.
QWidget *CustomerAnalysisWindow::addPage(const char *name, const QString &caption)
{
    auto *page = new QWidget(pgc);
    page->setObjectName(QLatin1String(name));
    page->setLayout(new QVBoxLayout);
    pgc->addTab(page, caption);
    return page;
}

// The grid is added to `page`'s layout, so the page needs one. Its context menu and its focus,
// seen by the event filter, tie it to print and export.
QTableView *CustomerAnalysisWindow::addGrid(QWidget *page, const char *name, RowModelBase *model, const QString &printTitle)
{
    // 30 is passed through to makeRowGrid.
    QTableView *grid = makeRowGrid(page, QLatin1String(name), 30);
    grid->setModel(model);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Columns fit their texts, none narrower than a short date.
    grid->horizontalHeader()->setMinimumSectionSize(90);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates and popup wants global ones.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &at) { PopMenu->popup(grid->viewport()->mapToGlobal(at)); });
    grid->installEventFilter(this);
    page->layout()->addWidget(grid);
    // Every grid is listed, printable or not; LoadAnalysis resizes all of them.
    m_grids.append({grid, printTitle});
    return grid;
}

// Business-card windows get their fields beside one signature picture and non-members only the
// fields; the other kinds get side tabs for the customer, photo, signature and related fields.
// Boxes a kind does not build stay null.
QWidget *CustomerAnalysisWindow::buildFirstPage()
{
    auto *outer = new QVBoxLayout(TabSheet1);
    switch (m_kind) {
    case AnalysisKind::BusinessCard: {
        // The fields with the business card's picture beside them.
        auto *row = new QHBoxLayout;
        outer->addLayout(row);
        auto *fields = new QWidget(TabSheet1);
        row->addWidget(fields, 1);
        buildFields(fields, businessCardFields<Field>());
        ClientSignImg = new QLabel(TabSheet1);
        ClientSignImg->setObjectName(QStringLiteral("ClientSignImg"));
        // ClientPhotoImg is never made for this kind, so showPicture skips the photo.
        ClientSignImg->setFixedSize(300, 200);
        ClientSignImg->setFrameShape(QFrame::Box);
        ClientSignImg->setAlignment(Qt::AlignCenter);
        row->addWidget(ClientSignImg, 0, Qt::AlignTop);
        return TabSheet1;
    }
    case AnalysisKind::NonMember: {
        auto *fields = new QWidget(TabSheet1);
        outer->addWidget(fields);
        buildFields(fields, nonMemberFields<Field>());
        outer->addStretch(1);
        return TabSheet1;
    }
    default:
        break;
    }
    // The member and on-account kinds: tabs on the left side of the first page.
    PgcCard = new QTabWidget(TabSheet1);
    PgcCard->setObjectName(QStringLiteral("PgcCard"));
    PgcCard->setTabPosition(QTabWidget::West);
    outer->addWidget(PgcCard);
    auto *info = new QWidget(PgcCard);
    PgcCard->addTab(info, QStringLiteral("客户信息"));
    buildFields(info, m_kind == AnalysisKind::OnAccount ? onAccountFields<Field>() : memberFields<Field>(m_kind));
    // Adds a tab with one framed 360 x 300 picture box in its upper-left corner.
    auto picturePage = [this](const QString &caption, const char *name) {
        auto *page = new QWidget(PgcCard);
        PgcCard->addTab(page, caption);
        auto *lay = new QHBoxLayout(page);
        auto *box = new QLabel(page);
        box->setObjectName(QLatin1String(name));
        box->setFixedSize(360, 300);
        box->setFrameShape(QFrame::Box);
        box->setAlignment(Qt::AlignCenter);
        lay->addWidget(box, 0, Qt::AlignTop | Qt::AlignLeft);
        lay->addStretch(1);
        return box;
    };
    ClientPhotoImg = picturePage(QStringLiteral("客户照片"), "ClientPhotoImg");
    ClientSignImg = picturePage(QStringLiteral("客户签名"), "ClientSignImg");
    auto *more = new QWidget(PgcCard);
    PgcCard->addTab(more, QStringLiteral("相关信息"));
    // Built after the customer page, so its fields follow those in m_fields.
    buildFields(more, personalFields<Field>(m_kind));
    return TabSheet1;
}

// Lays fields out in a four-column grid, label and box twice per row, and appends each to m_fields
// with its widget in m_fieldWidgets by index. Because m_fields only grows, indices from a second
// call continue after the first.
void CustomerAnalysisWindow::buildFields(QWidget *page, const QList<Field> &fields)
{
    auto *grid = new QGridLayout(page);
    // Only the box columns stretch; labels keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Where the next label goes; col is 0 or 2 between fields.
    int row = 0;
    int col = 0;
    for (const Field &f : fields) {
        const int index = int(m_fields.size());
        m_fields.append(f);
        // A note starts a new row if needed, spans all four columns and gets no widget entry, so
        // showRecord and fieldText never see it.
        if (f.shape == FieldShape::Note) {
            if (col != 0) {
                col = 0;
                ++row;
            }
            auto *note = new QLabel(QString::fromUtf8(f.caption), page);
            note->setObjectName(QLatin1String(f.column));
            note->setStyleSheet(QStringLiteral("color: red;"));
            grid->addWidget(note, row++, 0, 1, 4);
            continue;
        }
        auto *label = new QLabel(QString::fromUtf8(f.caption), page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only two-line captions wrap, so one-line labels keep their width.
        label->setWordWrap(label->text().contains(QLatin1Char('\n'))); // a caption of two lines
        QWidget *box = nullptr;
        const QString name = QStringLiteral("Edt") + QLatin1String(f.column);
        switch (f.shape) {
        case FieldShape::Radio: {
            box = new QWidget(page);
            auto *lay = new QHBoxLayout(box);
            lay->setContentsMargins(0, 0, 0, 0);
            // Each button carries its code in a property that showRecord compares with the stored
            // value.
            for (const QString &choice : *f.choices) {
                const auto [caption, code] = captionAndCode(choice);
                auto *b = new QRadioButton(caption, box);
                b->setProperty("code", code);
                // Not exclusive, so showRecord can leave every button unchecked for an empty or
                // unknown value.
                b->setAutoExclusive(false);
                b->setFocusPolicy(Qt::NoFocus);
                lay->addWidget(b);
            }
            lay->addStretch(1);
            // Shown, not chosen: the record is not changed here.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        }
        case FieldShape::List: {
            auto *list = new QComboBox(page);
            // Editable so setEditText can show a stored text that is not among the choices; its
            // line edit is read-only.
            list->setEditable(true);
            list->addItems(*f.choices);
            list->lineEdit()->setReadOnly(true);
            list->setAttribute(Qt::WA_TransparentForMouseEvents);
            list->setFocusPolicy(Qt::NoFocus);
            box = list;
            break;
        }
        default: {
            auto *edit = new QLineEdit(page);
            edit->setReadOnly(true);
            box = edit;
            // With a hint the edit sits in a container with the hint label, but the edit itself
            // gets the name and the entry, so showRecord finds a QLineEdit rather than treating
            // the container as a radio group.
            if (f.hint) {
                edit->setToolTip(QLatin1String(f.hint));
                auto *withHint = new QWidget(page);
                auto *lay = new QHBoxLayout(withHint);
                lay->setContentsMargins(0, 0, 0, 0);
                lay->addWidget(edit, 1);
                lay->addWidget(new QLabel(QLatin1String(f.hint), withHint));
                edit->setObjectName(name);
                m_fieldWidgets.append({edit, index});
                grid->addWidget(label, row, col);
                grid->addWidget(withHint, row, col + 1);
                col += 2;
                if (col >= 4) {
                    col = 0;
                    ++row;
                }
                continue;
            }
            break;
        }
        }
        box->setObjectName(name);
        // Long choice groups take the whole row.
        const bool wide = f.shape == FieldShape::Radio && f.choices->size() > 2;
        if (wide && col != 0) {
            col = 0;
            ++row;
        }
        grid->addWidget(label, row, wide ? 0 : col);
        grid->addWidget(box, row, wide ? 1 : col + 1, 1, wide ? 3 : 1);
        m_fieldWidgets.append({box, index});
        col += wide ? 4 : 2;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    }
    // An empty stretching row below keeps the fields at the top.
    grid->setRowStretch(row + 1, 1);
}

// Runs on each showing, so every opening starts from today's date and reads the customer again.
void CustomerAnalysisWindow::firstShow()
{
    // Both dates today on every opening, then the customer.
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    LoadAnalysis();
}

void CustomerAnalysisWindow::LoadAnalysis()
{
    // If the head office cannot be opened nothing is read and the window keeps what it showed.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const CustomerAnalysisReader reader(db(), members::headOfficeOf(context().PubDM), m_kind);
    // CustomerCode is trimmed before the lookup; the dates bound the lists.
    m_analysis = reader.load(CustomerCode.trimmed(), EdtStartDate->date(), EdtEndDate->date());
    showRecord();
    showPicture(ClientPhotoImg, m_analysis.photo);
    showPicture(ClientSignImg, m_analysis.signature);
    setRows(m_cardLog, m_analysis.cardLog);
    // The bills without loading items on the way, then the first bill's.
    m_itemsOn = false;
    setRows(m_bills, m_analysis.bills);
    if (!m_analysis.bills.isEmpty())
        DbCheckGrid->setCurrentIndex(m_bills->index(0, 0));
    m_itemsOn = true;
    setRows(m_items, m_analysis.items);
    setRows(m_introduced, m_analysis.introduced);
    setRows(m_complaints, m_analysis.complaints);
    setRows(m_redemptions, m_analysis.redemptions);
    setRows(m_sent, m_analysis.sent);
    setRows(m_received, m_analysis.received);
    setRows(m_arrivals, m_analysis.arrivals);
    setRows(m_leaves, m_analysis.leaves);
    for (const Grid &g : std::as_const(m_grids))
        g.view->resizeColumnsToContents();
    // Some lists may fail while others load; one warning is shown after everything that was read
    // is on screen.
    if (!m_analysis.failedLists.isEmpty())
        prompter().message(QStringLiteral("读取资料失败!"), Prompter::Icon::Warning, QStringLiteral("提示"));
}

// Writes the record into every field widget through its field's value; a field with no value
// function gets an empty text.
void CustomerAnalysisWindow::showRecord()
{
    for (const auto &[widget, index] : std::as_const(m_fieldWidgets)) {
        const Field &f = m_fields.at(index);
        const QString value = f.value ? f.value(m_analysis) : QString();
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->setText(value);
            // Shows the start of long texts.
            edit->setCursorPosition(0);
        } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
            list->setEditText(value);
        } else {
            // A blank value unchecks every button; otherwise only buttons whose code matches it by
            // sameCode are checked.
            for (QRadioButton *b : widget->findChildren<QRadioButton *>())
                b->setChecked(!value.trimmed().isEmpty() && sameCode(b->property("code").toString(), value));
        }
    }
}

// A null box (not built for this kind) or an absent picture leaves the box alone; an empty picture
// clears it.
void CustomerAnalysisWindow::showPicture(QLabel *box, const std::optional<QByteArray> &bytes)
{
    if (!box || !bytes)
        return;
    if (bytes->isEmpty())
        box->clear();
    else
        showJpeg(box, *bytes); // a picture that does not decode leaves the box as it was
}

// Reads the items of the current bill head with a new reader for each move.
void CustomerAnalysisWindow::qryBillHeadAfterScroll()
{
    if (!m_itemsOn)
        return;
    const int row = DbCheckGrid->currentIndex().row();
    // No current row, or one past the bills loaded, empties the item grid.
    if (row < 0 || row >= m_analysis.bills.size()) {
        setRows(m_items, QList<BillItem>{});
        return;
    }
    const QString ktsn = m_analysis.bills.at(row).KTSN;
    // A visit that cannot be read shows no items.
    QList<BillItem> items;
    // If reading fails the error is shown and the empty list below is set.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        items = CustomerAnalysisReader(db(), members::headOfficeOf(context().PubDM), m_kind).billItems(ktsn);
    });
    setRows(m_items, items);
    DbItemGrid->resizeColumnsToContents();
}

// Remembers a grid as the target of print and export when it takes focus, but only grids with a
// print title; others leave the last one in place.
bool CustomerAnalysisWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        for (const Grid &g : std::as_const(m_grids))
            if (g.view == watched && !g.printTitle.isEmpty())
                m_remembered = g.view->objectName();
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

// The object name of the grid print and export will use, empty until a printable grid has had
// focus.
QString CustomerAnalysisWindow::rememberedGrid() const
{
    return m_remembered;
}

// Previews the remembered grid under its print title and returns what previewGrid gives; with
// nothing remembered it returns an empty text.
QString CustomerAnalysisWindow::btnPrintClick()
{
    for (const Grid &g : std::as_const(m_grids))
        if (!m_remembered.isEmpty() && g.view->objectName() == m_remembered)
            return previewGrid(context(), this, *g.view->model(), {g.printTitle, QString()});
    return {};
}

// Exports the remembered grid's model; nothing happens when no printable grid has had focus.
void CustomerAnalysisWindow::btnExportClick()
{
    for (const Grid &g : std::as_const(m_grids))
        if (!m_remembered.isEmpty() && g.view->objectName() == m_remembered)
            ExportGridToFile(g.view->model());
}

// What the box of `column` shows, found by the first field with that column: a line edit's text, a
// list's current text, or the caption of the checked radio button rather than its code. No checked
// button, or no such column, gives an empty text.
QString CustomerAnalysisWindow::fieldText(const QString &column) const
{
    for (const auto &[widget, index] : m_fieldWidgets) {
        if (QLatin1String(m_fields.at(index).column) != column)
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return edit->text();
        if (auto *list = qobject_cast<QComboBox *>(widget))
            return list->currentText();
        for (QRadioButton *b : widget->findChildren<QRadioButton *>())
            if (b->isChecked())
                return b->text();
        return {};
    }
    return {};
}

// Each of the six windows below only fixes the kind and its object name.
TFrmCs_MemberFx::TFrmCs_MemberFx(AppContext &ctx, QWidget *parent)
    : CustomerAnalysisWindow(ctx, parent, AnalysisKind::StoredValue)
{
    setObjectName(QStringLiteral("TFrmCs_MemberFx"));
}

TFrmCs_JiCiCardFx::TFrmCs_JiCiCardFx(AppContext &ctx, QWidget *parent)
    : CustomerAnalysisWindow(ctx, parent, AnalysisKind::CountOrPeriod)
{
    setObjectName(QStringLiteral("TFrmCs_JiCiCardFx"));
}

TFrmCs_JiFenCardFx::TFrmCs_JiFenCardFx(AppContext &ctx, QWidget *parent)
    : CustomerAnalysisWindow(ctx, parent, AnalysisKind::Points)
{
    setObjectName(QStringLiteral("TFrmCs_JiFenCardFx"));
}

TFrmCs_GuaZhangFx::TFrmCs_GuaZhangFx(AppContext &ctx, QWidget *parent)
    : CustomerAnalysisWindow(ctx, parent, AnalysisKind::OnAccount)
{
    setObjectName(QStringLiteral("TFrmCs_GuaZhangFx"));
}

TFrmCs_CallingCardFx::TFrmCs_CallingCardFx(AppContext &ctx, QWidget *parent)
    : CustomerAnalysisWindow(ctx, parent, AnalysisKind::BusinessCard)
{
    setObjectName(QStringLiteral("TFrmCs_CallingCardFx"));
}

TFrmCs_ClientServiceFx::TFrmCs_ClientServiceFx(AppContext &ctx, QWidget *parent)
    : CustomerAnalysisWindow(ctx, parent, AnalysisKind::NonMember)
{
    setObjectName(QStringLiteral("TFrmCs_ClientServiceFx"));
}

} // namespace lumba::customer

#include "moc_CustomerAnalysisWindow.cpp"
