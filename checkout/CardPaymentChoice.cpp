/*
 * Drives a card payment dialog. show prepares it, then the cashier picks a page for a
 * stored-value, points, count or discount card or an on-account client. A number that is typed,
 * read by a device or matched by fingerprint is looked up at the head office, and ok checks the
 * page's choice before the dialog closes. LookupCard fills out, the page's shown figures and
 * m_found; okCard and fingerprintButton accept only while m_found still holds the card out names
 * and no client list has replaced it. Fingerprint matches are tied to the code in m_fingerCard,
 * and stopFingerprint releases what show started.
 */
#include "checkout/CardPaymentChoice.h"
#include "core/CodeText.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/RecordValues.h"
#include "core/Prompter.h"
#include "core/devices/Fingerprint.h"
#include "members/CardRules.h"
#include "members/CardStore.h"

namespace lumba::checkout {

using members::MemberCard;

namespace {

// Card figures are shown with two decimals.
QString figure(Money m)
{
    return m.toString(2);
}

const QString kNo = QStringLiteral("否");
using values::kNoHeadOffice;
const QString kSwipeAgain = QStringLiteral("请重新刷卡!");
const QString kCardAudit = QStringLiteral("CardAudit");

} // namespace

// Reads the SN row of sys_system and the first CY_config row by RowID; a missing row leaves that
// part at its defaults. isCardTimesAuit comes from the caller, not the store.
CardChoiceSettings readCardChoiceSettings(Db &store, const QString &isCardTimesAuit)
{
    CardChoiceSettings s;
    if (const auto r = store.row(QStringLiteral("SELECT isLsMemberInFd, IcCardType FROM sys_system WHERE MokuanID = 'SN'"))) {
        s.isLsMemberInFd = r->value(0).toString().trimmed();
        s.IcCardType = r->value(1).toString().trimmed();
    }
    if (const auto r = store.row(QStringLiteral("SELECT isCardUseLimit, isCardUseLimitTimes, VisualCardCom FROM CY_config "
                                                "ORDER BY RowID LIMIT 1"))) {
        s.isCardUseLimit = r->value(0).toString();
        s.isCardUseLimitTimes = r->value(1).toInt();
        s.VisualCardCom = r->value(2).toString();
    }
    s.isCardTimesAuit = isCardTimesAuit;
    return s;
}

// Starts with out cleared: no card and a rate of 1.
CardPaymentChoice::CardPaymentChoice(CardChoiceEnvironment env, CardChoiceSettings settings)
    : m_env(std::move(env)), m_settings(std::move(settings))
{
    resetOutputs();
}

// Asks the environment on each call; without a callback there is no head office, and callers treat
// null as unreachable.
Db *CardPaymentChoice::headOffice()
{
    return m_env.headOffice ? m_env.headOffice() : nullptr;
}

// True, after the warning, when the head office is missing.
bool CardPaymentChoice::noHeadOffice()
{
    if (headOffice())
        return false;
    refuseNoHeadOffice();
    return true;
}

// Always false, so callers can return refuse(...) straight from a check.
bool CardPaymentChoice::refuse(const QString &text)
{
    m_env.prompter.information(text);
    return false;
}

// The head office cannot be reached: a warning, for nothing can be paid by
// card until it answers again.
bool CardPaymentChoice::refuseNoHeadOffice()
{
    m_env.prompter.message(kNoHeadOffice, Prompter::Icon::Warning, QStringLiteral("提示"));
    return false;
}

// The mode is the single letter in isLsMemberInFd, trimmed and compared case-insensitively. With m
// a finger is checked only against the card whose number is entered; with k it is matched against
// every member.
bool CardPaymentChoice::fingerprintMode(QChar mode) const
{
    return m_settings.isLsMemberInFd.trimmed().compare(QString(mode), Qt::CaseInsensitive) == 0;
}

// Clears out before a new read; the stored-value page also shows MoneyOrTimes 0 and
// isQianZhangXiaoFei kNo until a card is found.
void CardPaymentChoice::startRead()
{
    resetOutputs();
    if (page == CardPage::StoredValue) {
        CardShown s = shown.value(int(page));
        s.MoneyOrTimes = QStringLiteral("0");
        s.isQianZhangXiaoFei = kNo;
        shown.insert(int(page), s);
    }
}

// CardBalance is left as it is; cancel clears it itself.
void CardPaymentChoice::resetOutputs()
{
    out.CardCode.clear();
    out.PayCardKind.clear();
    out.CardCanCredit.clear();
    out.AttachCardCode.clear();
    out.CardTypeID.clear();
    out.CardUsableMoney = Money();
    out.CardAgioRate = 1;
}

// Prepares each opening: hand typing is off, the stored-value page is shown and discount cards
// come from loadYhk. MaxTypeMilliSeconds is 300 when there is no ini reader or the key is blank or
// not a number. In mode m or k with a device, the template cache is made before the engine starts,
// so a failed start still leaves a cache for stopFingerprint to free.
bool CardPaymentChoice::show()
{
    HandTypeAllowed = false;
    EdtClientName.clear();
    page = CardPage::StoredValue;
    discountCards.clear();
    for (const members::YhkRow &y : members::loadYhk(m_env.store))
        discountCards << DiscountCardRow{y.yhkName, y.agioRate.toDouble()};
    bool ok = false;
    const int ms = m_env.readIni ? m_env.readIni(QStringLiteral("Member"), QStringLiteral("CardOpMaxMilliSeconds")).trimmed().toInt(&ok)
                                 : 0;
    MaxTypeMilliSeconds = ok ? ms : 300;
    if ((fingerprintMode(QLatin1Char('m')) || fingerprintMode(QLatin1Char('k'))) && m_env.fingerprint) {
        m_fpCache = m_env.fingerprint->createTemplateCache();
        if (!m_env.fingerprint->initEngine()) {
            refuse(QStringLiteral("指纹仪初始化失败!"));
            return false;
        }
        m_fpStarted = true;
    }
    return true;
}

// Ends the engine only if it started and frees the cache only if one was made, then marks both
// gone, so a second call does nothing.
void CardPaymentChoice::stopFingerprint()
{
    if (!m_env.fingerprint)
        return;
    if (m_fpStarted)
        m_env.fingerprint->endEngine();
    if (m_fpCache)
        m_env.fingerprint->freeTemplateCache(m_fpCache);
    m_fpStarted = false;
    m_fpCache = 0;
}

// Returns the page's number box by reference so callers can write into it; pages without their own
// box share EdtIdCardCode.
QString &CardPaymentChoice::numberEdit(CardPage p)
{
    switch (p) {
    case CardPage::Points: return EdtJiFenCard;
    case CardPage::Count: return EdtJiCiCardNo;
    case CardPage::Discount: return EdtYhkNo;
    default: return EdtIdCardCode;
    }
}

// The card kind LookupCard searches for; every page except Points and Count maps to IdCard.
QString CardPaymentChoice::pageKind(CardPage p) const
{
    switch (p) {
    case CardPage::Points: return QStringLiteral("JiFenCard");
    case CardPage::Count: return QStringLiteral("JiCiCard");
    default: return QStringLiteral("IdCard");
    }
}

// The edit to focus after a refusal on the current page; Photos has none.
QString CardPaymentChoice::pageFocus() const
{
    switch (page) {
    case CardPage::StoredValue: return QStringLiteral("EdtIdCardCode");
    case CardPage::Discount: return QStringLiteral("CbxYHK");
    case CardPage::Points: return QStringLiteral("EdtJiFenCard");
    case CardPage::OnAccount: return QStringLiteral("DbGridClient");
    case CardPage::Count: return QStringLiteral("EdtJiCiCardNo");
    case CardPage::Photos: break;
    }
    return {};
}

void CardPaymentChoice::setPage(CardPage p)
{
    // Only the OnAccount page loads anything: the head office's clients that are not blanked out,
    // ordered by WldwID, with a null rate taken as 1.
    page = p;
    if (p != CardPage::OnAccount)
        return;
    Db *zd = headOffice();
    if (!zd) {
        refuseNoHeadOffice();
        return;
    }
    clients.clear();
    for (const QSqlRecord &r :
         zd->rows(QStringLiteral("SELECT WldwID, UnitName, AgioRate, LimitMoney, GuaZhangMoney, XFMoneyOrTimes "
                                 "FROM HY_QianYueKF WHERE isBlankOut = 'n' ORDER BY WldwID"))) {
        CardClientRow c;
        c.WldwID = r.value(0).toString().trimmed();
        c.UnitName = r.value(1).toString();
        c.AgioRate = r.value(2).isNull() ? 1 : r.value(2).toDouble();
        c.LimitMoney = Money::fromVariant(r.value(3));
        c.GuazhangMoney = Money::fromVariant(r.value(4));
        c.XfSumMoney = Money::fromVariant(r.value(5));
        clients << c;
    }
    // The client dataset replaces the card that was found.
    m_found.reset();
    // Because m_found is forgotten and the client list is marked open, a card found earlier no
    // longer counts in okCard or fingerprintButton.
    m_clientsOpen = true;
    filterClients(EdtClientName);
}

// An empty filter shows every client with an id; otherwise a client matches when the text appears
// in its name or id, in any case. The first visible client becomes current and its pictures load;
// with none, currentClient is -1.
void CardPaymentChoice::filterClients(const QString &text)
{
    EdtClientName = text;
    visibleClients.clear();
    const QString t = text; // taken literally: % and _ match themselves
    for (const CardClientRow &c : std::as_const(clients)) {
        const bool match = t.isEmpty() ? !c.WldwID.isEmpty()
                                       : (c.UnitName.contains(t, Qt::CaseInsensitive) || c.WldwID.contains(t, Qt::CaseInsensitive));
        if (match)
            visibleClients << c;
    }
    currentClient = visibleClients.isEmpty() ? -1 : 0;
    if (currentClient >= 0)
        ShowCardImages(visibleClients[0].WldwID, true);
}

// Stamps the time of the first key typed into an empty box, which enterNumber measures against;
// with hand typing allowed, nothing is stamped.
void CardPaymentChoice::keyPressed(const QString &textBefore)
{
    if (textBefore.trimmed().isEmpty() && !HandTypeAllowed)
        m_firstKey = m_env.clock.now();
}

void CardPaymentChoice::enterNumber()
{
    if (page != CardPage::StoredValue && page != CardPage::Points && page != CardPage::Count)
        return;
    // Unless isCardTimesAuit is yes or hand typing was allowed, the number must be entered within
    // MaxTypeMilliSeconds of its first key. With 300, Enter after 250 ms looks the number up, and
    // after 450 ms the page clears. With no stamp the time is -1, and the page clears too.
    if (!isYes(m_settings.isCardTimesAuit) && !HandTypeAllowed) {
        const qint64 ms = m_firstKey.isValid() ? m_firstKey.msecsTo(m_env.clock.now()) : -1;
        if (ms < 0 || ms > MaxTypeMilliSeconds) {
            clearPage();
            return;
        }
    }
    LookupCard(pageKind(page), numberEdit(page));
}

// Numbers from a device skip the typing-time check and are written into the page's box before the
// lookup.
void CardPaymentChoice::deviceNumber(const QString &number)
{
    // Nothing read: the reader has said why; nothing is looked up.
    if (number.trimmed().isEmpty()
        || (page != CardPage::StoredValue && page != CardPage::Points && page != CardPage::Count))
        return;
    numberEdit(page) = number;
    LookupCard(pageKind(page), number);
}

// A yes from the audit lets hand typing through enterNumber; without an audit callback the answer
// is n.
void CardPaymentChoice::handAudit()
{
    AuditResult = m_env.askCardAudit ? m_env.askCardAudit(kCardAudit) : QStringLiteral("n");
    if (isYes(AuditResult))
        HandTypeAllowed = true;
}

// With client, the images are those of the GuaZhang group; for a card they are the first other
// group by CardGroupID. The pictures clear first, so a missing head office or row leaves none.
void CardPaymentChoice::ShowCardImages(const QString &code, bool client)
{
    // The pictures are those of the card or client just found, never
    // those of the one before.
    ClientPhotoImg.clear();
    ClientSignImg.clear();
    Db *zd = headOffice();
    if (!zd)
        return;
    const auto r = zd->row(client ? QStringLiteral("SELECT PhotoImg, UnderWriteImg FROM HY_CardImage "
                                                   "WHERE CardCode = ? AND CardGroupID = 'GuaZhang'")
                                  : QStringLiteral("SELECT PhotoImg, UnderWriteImg FROM HY_CardImage "
                                                   "WHERE CardCode = ? AND CardGroupID <> 'GuaZhang' "
                                                   "ORDER BY CardGroupID LIMIT 1"),
                           {code});
    if (!r)
        return;
    ClientPhotoImg = r->value(0).toByteArray();
    ClientSignImg = r->value(1).toByteArray();
}

// A missing main card, or one not in use, gives nothing, and LookupCard then refuses the attached
// card.
std::optional<MemberCard> CardPaymentChoice::LoadMainCard(members::CardStore &store, const QString &code)
{
    // The main card of an attached card: of any kind, but in use.
    auto main = store.card(code.trimmed());
    if (!main || !main->inUse())
        return std::nullopt;
    return main;
}

// IdCard searches IdCard and FuCard, JiFenCard only itself, and any other kind JiCiCard and
// ShiDuanCard, taking the first card in use with that number. A failure forgets m_found and
// refuses. Success fills the page's shown figures and out, then keeps the card read in m_found and
// loads its pictures.
bool CardPaymentChoice::LookupCard(const QString &kind, const QString &number)
{
    Db *zd = headOffice();
    if (!zd)
        return refuseNoHeadOffice();
    QStringList kinds;
    CardPage p = CardPage::StoredValue;
    if (kind == QLatin1String("IdCard")) {
        kinds = {QStringLiteral("IdCard"), QStringLiteral("FuCard")};
    } else if (kind == QLatin1String("JiFenCard")) {
        kinds = {QStringLiteral("JiFenCard")};
        p = CardPage::Points;
    } else {
        kinds = {QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard")};
        p = CardPage::Count;
    }
    members::CardStore store(*zd);
    const auto card = store.first(number.trimmed(), members::CardFilter::inUse(kinds));
    // A lookup always closes the client list, whether or not a card is found.
    m_clientsOpen = false;
    if (!card) {
        m_found.reset();
        return refuse(QStringLiteral("会员卡中无此卡或被挂失或被禁用!"));
    }
    CardShown s;
    if (kind == QLatin1String("IdCard")) {
        MemberCard figures = *card;
        QString code = card->CardCode, attach;
        // An attached card pays from its main card: balance, rate, credit and end date come from
        // the main one, and out.CardCode names it. AttachCardCode keeps the attached card's code,
        // and m_found holds the attached card itself.
        if (isYes(card->isFuCard)) {
            const auto main = LoadMainCard(store, card->SupCardCode);
            if (!main) {
                m_found.reset();
                return refuse(QStringLiteral("该副卡的正卡不存在!"));
            }
            figures = *main;
            code = main->CardCode;
            attach = card->CardCode;
            s.CardFaceID = QStringLiteral("正:") + main->CardFaceID + QStringLiteral("  副:") + card->CardFaceID;
            s.ClientName = QStringLiteral("正:") + main->ClientName + QStringLiteral("  副:") + card->ClientName;
        } else {
            s.CardFaceID = card->CardFaceID;
            s.ClientName = card->ClientName;
        }
        s.MoneyOrTimes = figure(figures.MoneyOrTimes);
        s.XFMoneyOrTimes = figure(figures.XFMoneyOrTimes);
        s.NowJiFen = figure(figures.NowJiFen);
        s.isQianZhangXiaoFei = figures.isQianZhangXiaoFei;
        s.AgioRate = figures.AgioRate.toString(2);
        s.Memo = figures.Memo;
        s.EndDate = figures.EndDate;
        s.HotelID = figures.HotelID;
        s.CreateDate = card->CreateDate;
        s.PrvRealDate = card->PrvRealDate;
        out.CardCode = code;
        out.AttachCardCode = attach;
        out.PayCardKind = QStringLiteral("IdCard");
        out.CardCanCredit = figures.isQianZhangXiaoFei;
        // For a stored-value card, the balance is also what may be spent.
        out.CardBalance = out.CardUsableMoney = figures.MoneyOrTimes;
        out.CardAgioRate = figures.AgioRate.toDouble();
        out.CardTypeID = card->CardTypeID;
        EdtIdCardCode = number;
    } else {
        s.CardFaceID = card->CardFaceID;
        s.ClientName = card->ClientName;
        s.XFMoneyOrTimes = figure(card->XFMoneyOrTimes);
        s.NowJiFen = figure(card->NowJiFen);
        s.AgioRate = card->AgioRate.toString(2);
        s.Memo = card->Memo;
        s.EndDate = card->EndDate;
        s.HotelID = card->HotelID;
        s.CreateDate = card->CreateDate;
        s.PrvRealDate = card->PrvRealDate;
        out.CardCode = card->CardCode;
        out.CardCanCredit = kNo;
        out.CardAgioRate = card->AgioRate.toDouble();
        out.CardTypeID = card->CardTypeID;
        out.AttachCardCode.clear();
        out.CardUsableMoney = Money();
        // Points and count cards have no usable money and no credit. A points card shows no
        // balance, while a count card takes its pay kind from CardGroupID.
        if (kind == QLatin1String("JiFenCard")) {
            out.PayCardKind = QStringLiteral("JiFenCard");
            out.CardBalance = Money();
        } else {
            s.MoneyOrTimes = figure(card->MoneyOrTimes);
            out.PayCardKind = card->CardGroupID.trimmed();
            out.CardBalance = card->MoneyOrTimes;
        }
        numberEdit(p) = number;
    }
    shown.insert(int(p), s);
    // A fingerprint match counts only for the card it was taken for.
    if (!sameCode(m_fingerCard, card->CardCode)) {
        FingerMatched.clear();
        m_fingerCard.clear();
    }
    m_found = card;
    ShowCardImages(card->CardCode, false);
    return true;
}

// Clears out, the current page's boxes and its shown figures; other pages keep theirs.
void CardPaymentChoice::clearPage()
{
    resetOutputs();
    switch (page) {
    case CardPage::StoredValue:
        EdtIdCardCode.clear();
        EdtIdCardPwd.clear();
        break;
    case CardPage::Points: EdtJiFenCard.clear(); break;
    case CardPage::Count:
        EdtJiCiCardNo.clear();
        EdtJiCiCardPwd.clear();
        break;
    case CardPage::Discount:
        CbxYHK.clear();
        EdtYhkNo.clear();
        EdtYhkRate = 0;
        break;
    case CardPage::OnAccount: EdtClientName.clear(); break;
    case CardPage::Photos: break;
    }
    shown.remove(int(page));
}

// Closes without a card: out and the balance are cleared and the audit answer becomes n.
void CardPaymentChoice::cancel()
{
    resetOutputs();
    out.CardBalance = Money();
    AuditResult = QStringLiteral("n");
    closed = true;
}

// An unknown name leaves the rate at 0; the first row with the name wins.
void CardPaymentChoice::chooseDiscountCard(const QString &name)
{
    CbxYHK = name;
    EdtYhkRate = 0;
    for (const DiscountCardRow &d : std::as_const(discountCards))
        if (d.YHKName == name) {
            EdtYhkRate = d.AgioRate;
            break;
        }
}

// Runs the page's own check and, only if it passes, the validity, limit and audit checks. closed
// follows the result, and the focus is handed back even when empty.
bool CardPaymentChoice::ok(QString *focus)
{
    QString f;
    bool accepted = false;
    switch (page) {
    case CardPage::StoredValue:
    case CardPage::Points:
    case CardPage::Count: accepted = okCard(&f); break;
    case CardPage::Discount: accepted = okDiscount(&f); break;
    case CardPage::OnAccount: accepted = okClient(&f); break;
    case CardPage::Photos: break;
    }
    if (accepted)
        accepted = validAndAllowed();
    closed = accepted;
    if (focus)
        *focus = f;
    return accepted;
}

// Refuses a blank box. The card must still be the one LookupCard found, with no client list opened
// since, its code or attached code matching out, and out's kind fitting the page. Any mismatch
// refuses, clears the page and asks for a new swipe.
bool CardPaymentChoice::okCard(QString *focus)
{
    const QString number = numberEdit(page).trimmed();
    if (number.isEmpty()) {
        *focus = pageFocus();
        return refuse(QStringLiteral("请感应\\刷卡\\输入卡号并回车!"));
    }
    const bool stored = page == CardPage::StoredValue;
    const bool count = page == CardPage::Count;
    const bool kindOk = stored ? out.PayCardKind == QLatin1String("IdCard")
                        : count ? (out.PayCardKind == QLatin1String("JiCiCard") || out.PayCardKind == QLatin1String("ShiDuanCard"))
                                : out.PayCardKind == QLatin1String("JiFenCard");
    const bool sameCard = m_found && !m_clientsOpen
                          && (sameCode(m_found->CardCode, out.CardCode)
                              || (stored && !out.AttachCardCode.isEmpty() && sameCode(m_found->CardCode, out.AttachCardCode)));
    if (!sameCard || !kindOk) {
        refuse(kSwipeAgain);
        clearPage();
        *focus = pageFocus();
        return false;
    }
    // Points cards need no password.
    if (page == CardPage::Points)
        return true;
    const QString pwdEdit = stored ? QStringLiteral("EdtIdCardPwd") : QStringLiteral("EdtJiCiCardPwd");
    // In mode m the finger replaces the password: FingerMatched must be y, for m_found's own code.
    if (fingerprintMode(QLatin1Char('m'))) {
        // The finger is this card's password: a match taken for this very card.
        if (FingerMatched != QLatin1String("y") || !sameCode(m_fingerCard, m_found->CardCode)) {
            *focus = pwdEdit;
            return refuse(QStringLiteral("指纹不正确,请重读指纹!"));
        }
        return true;
    }
    // The password box is taken without its surrounding blanks.
    if (!members::verifyCardPassword(*m_found, (stored ? EdtIdCardPwd : EdtJiCiCardPwd).trimmed())) {
        *focus = pwdEdit;
        // Otherwise the password is checked against m_found, which for an attached card is the
        // attached card itself.
        return refuse(QStringLiteral("密码不正确,请重输!"));
    }
    return true;
}

// The card number may be blank; the rate is the one chooseDiscountCard set, 0 when nothing
// matched.
bool CardPaymentChoice::okDiscount(QString *focus)
{
    if (CbxYHK.isEmpty()) {
        *focus = QStringLiteral("CbxYHK");
        return refuse(QStringLiteral("请选择优惠卡!"));
    }
    out.CardCode = EdtYhkNo;
    out.PayCardKind = QStringLiteral("YhkCard");
    out.CardCanCredit = kNo;
    out.CardBalance = out.CardUsableMoney = Money();
    out.CardAgioRate = EdtYhkRate;
    out.CardTypeID.clear();
    out.AttachCardCode.clear();
    return true;
}

bool CardPaymentChoice::okClient(QString *focus)
{
    *focus = QStringLiteral("DbGridClient");
    // The current row must exist among the visible clients.
    if (visibleClients.isEmpty() || currentClient < 0 || currentClient >= visibleClients.size())
        return refuse(QStringLiteral("没有挂帐客户,请先在会员管理中增加挂帐客户!"));
    const CardClientRow &c = visibleClients[currentClient];
    // A client whose owed amount has reached its limit cannot pay on account: a limit of 500 with
    // 500 owed is refused.
    if (c.LimitMoney <= c.GuazhangMoney)
        return refuse(QStringLiteral("已超出挂帐上限,该客户不能挂帐结帐!"));
    // Declining the confirmation returns false with no further message.
    if (!m_env.prompter.ask(QStringLiteral("当前挂帐客户确实是") + c.UnitName + QStringLiteral("吗?"), Prompter::Icon::Warning,
                            QStringLiteral("提示"), false))
        return false;
    out.CardCode = c.WldwID;
    out.PayCardKind = QStringLiteral("GuaZhang");
    out.CardCanCredit = kNo;
    // On account, the balance is what the client owes and the usable amount is its limit.
    out.CardBalance = c.GuazhangMoney;
    out.CardUsableMoney = c.LimitMoney;
    out.CardAgioRate = c.AgioRate;
    out.CardTypeID.clear();
    out.AttachCardCode.clear();
    return true;
}

// Validity, the daily use limit and the supervisor of the OK step.
bool CardPaymentChoice::validAndAllowed()
{
    // Member cards must be within their end date. The date text is compared as yyyy-MM-dd, where
    // text order is date order, and a blank end date is refused. Discount and on-account payments
    // skip these checks.
    const QString kind = out.PayCardKind;
    const bool card = kind == QLatin1String("IdCard") || kind == QLatin1String("JiFenCard")
                      || kind == QLatin1String("JiCiCard") || kind == QLatin1String("ShiDuanCard");
    if (card) {
        const CardPage p = kind == QLatin1String("IdCard")      ? CardPage::StoredValue
                           : kind == QLatin1String("JiFenCard") ? CardPage::Points
                                                                : CardPage::Count;
        const QString end = shown.value(int(p)).EndDate.trimmed();
        const QString today = m_env.clock.today().toString(QStringLiteral("yyyy-MM-dd"));
        if (end.isEmpty() || end < today)
            return refuse(QStringLiteral("当前日期大于卡的有效日期!"));
        // With the use limit on, today's checked-out bills discounted by this kind and code are
        // counted. At 1 or more and at least the limit, a supervisor must approve: with limit 2
        // and 2 uses the audit is asked, and with no uses it never is.
        if (isYes(m_settings.isCardUseLimit)) {
            const int uses = m_env.store
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE CheckoutDate = ? "
                                                        "AND AgioVipType = ? AND AgioVipID = ? AND isCheckout = 'y'"),
                                         {CheckoutDate, kind, out.CardCode}, 0)
                                 .toInt();
            if (uses >= 1 && uses >= m_settings.isCardUseLimitTimes) {
                AuditResult = m_env.askCardAudit ? m_env.askCardAudit(kCardAudit) : QStringLiteral("n");
                if (!isYes(AuditResult))
                    return refuse(QStringLiteral("一个营业日内,该卡的凭卡打折次数超出了系统设置的次数限制!"));
            }
        }
    }
    // Only IdCard and JiCiCard payments can need the main-card audit, and only when the Member ini
    // says yes and isCardTimesAuit is not yes.
    if (kind != QLatin1String("IdCard") && kind != QLatin1String("JiCiCard"))
        return true;
    const QString mainCardAudit =
        m_env.readIni ? m_env.readIni(QStringLiteral("Member"), QStringLiteral("isNeedZhuKaAudit")) : QStringLiteral("n");
    if (isYes(m_settings.isCardTimesAuit) || !isYes(mainCardAudit))
        return true;
    AuditResult = m_env.askCardAudit ? m_env.askCardAudit(kCardAudit) : QStringLiteral("n");
    // Any answer that is neither blank nor n passes here, unlike the isYes checks above.
    return !AuditResult.trimmed().isEmpty() && AuditResult.trimmed() != QLatin1String("n");
}

// ---- fingerprints ----

bool CardPaymentChoice::fingerprintButton()
{
    // Refused unless the mode is m or k. Mode m also needs the card held as okCard would hold it,
    // before a finger is taken for it; any pending enrolment is cancelled before capture.
    if (!fingerprintMode(QLatin1Char('m')) && !fingerprintMode(QLatin1Char('k')))
        return refuse(QStringLiteral("本场不支持指纹会员卡!"));
    if (fingerprintMode(QLatin1Char('m'))) {
        const bool stored = page == CardPage::StoredValue;
        const bool kindOk = stored ? out.PayCardKind == QLatin1String("IdCard")
                                   : (out.PayCardKind == QLatin1String("JiCiCard") || out.PayCardKind == QLatin1String("ShiDuanCard"));
        const bool held = !numberEdit(page).trimmed().isEmpty() && m_found && !m_clientsOpen
                          && (sameCode(m_found->CardCode, out.CardCode) || sameCode(m_found->CardCode, out.AttachCardCode))
                          && kindOk && (page == CardPage::StoredValue || page == CardPage::Count);
        if (!held) {
            refuse(kSwipeAgain);
            clearPage();
            return false;
        }
    }
    if (m_env.fingerprint && m_env.fingerprint->isEnrolling())
        m_env.fingerprint->cancelEnroll();
    return true;
}

void CardPaymentChoice::fingerCaptured(const QString &templateText)
{
    // Each capture starts unmatched.
    FingerMatched = QStringLiteral("n");
    m_fingerCard.clear();
    const bool modeM = fingerprintMode(QLatin1Char('m'));
    if (!modeM && !fingerprintMode(QLatin1Char('k')))
        return;
    Db *zd = headOffice();
    if (!zd) {
        refuseNoHeadOffice();
        return;
    }
    QList<QSqlRecord> candidates;
    const QString columns = QStringLiteral("SELECT CardCode, ZkZhiWenOne, ZkZhiWenTwo, ZkZhiWenThree FROM HY_Member ");
    // In mode m, only the row of the number in the box is tried, and only on the stored-value or
    // count page; elsewhere nothing is tried. Mode k tries every member, ordered by CardCode.
    if (modeM) {
        if (page == CardPage::StoredValue || page == CardPage::Count)
            candidates = zd->rows(columns + QStringLiteral("WHERE CardCode = ?"), {numberEdit(page).trimmed()});
    } else {
        candidates = zd->rows(columns + QStringLiteral("ORDER BY CardCode"));
    }
    for (const QSqlRecord &r : std::as_const(candidates)) {
        bool match = false;
        // The three templates are tried until one verifies; a blank template or a missing device
        // does not match.
        for (int i = 1; i <= 3 && !match; ++i) {
            const QString t = r.value(i).toString();
            match = !t.trimmed().isEmpty() && m_env.fingerprint && m_env.fingerprint->verifyTemplates(t, templateText);
        }
        if (!match)
            continue;
        const QString code = r.value(0).toString().trimmed();
        if (page == CardPage::StoredValue || page == CardPage::Count) {
            // The card itself is read: the match is then taken for it.
            m_fingerCard = code;
            // m_fingerCard is set before LookupCard so its own check sees the same card and keeps
            // the match. On success it takes the code as stored; on failure it is cleared, though
            // FingerMatched still becomes y.
            if (!LookupCard(pageKind(page), code))
                m_fingerCard.clear();
            else
                m_fingerCard = m_found->CardCode;
        }
        FingerMatched = QStringLiteral("y");
        break;
    }
    // Only mode m reports the result, as information.
    if (modeM)
        refuse(FingerMatched == QLatin1String("y") ? QStringLiteral("指纹密码正确!") : QStringLiteral("指纹密码错误!"));
}

} // namespace lumba::checkout
