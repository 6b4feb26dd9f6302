/*
 * Runs a member's entry through the entrance, the cancelling of an entry, the exit and the
 * count-card deduction. A swipe goes through check first, on the card as the head office holds it,
 * which only decides whether to refuse, ask again or ask for a password. enter then repeats the
 * decisive checks inside a CrossDbTransaction. It takes the card row with one guarded UPDATE
 * before opening the entrance bill in the store and logging any use taken. cancelEntrance and
 * leaveEntrance undo or close such a bill, and deductUses charges uses directly.
 */
#include "members/MemberEntrance.h"
#include "core/RecordValues.h"

#include "core/BillNo.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"
#include "members/CardStore.h"

namespace lumba::members {

namespace {

// Settings and codes compare trimmed and without regard to case, so " Y " counts as the code "y".
bool is(const QString &value, const QString &code)
{
    return value.trimmed().compare(code, Qt::CaseInsensitive) == 0;
}

using values::money;

// The use of a count or time-period card (the entries the per-card limits
// count), from the week's Monday, the day, or ever (an empty start).
const QString kUsesSince = QStringLiteral(
    "SELECT COUNT(*) FROM %1 WHERE CardCode = ? AND COALESCE(CheckoutDate, '') >= ? "
    "AND ((OpTypeFlag = 'XF' AND CardTypeID = 'JiCiCard') OR (OpTypeFlag = 'ST' AND CardTypeID = 'ShiDuanCard'))");
// Counts a card's consumptions (XF rows of any kind) on one checkout date, for the store-wide
// daily limit.
const QString kConsumptionsOn =
    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = ? AND OpTypeFlag = 'XF' AND CheckoutDate = ?");

// The text of a refusal. OtherLimit and None give none, both day limits share one text, and
// Expired appends the card's end date.
QString reasonOf(SwipeRefusal r, const MemberCard &card)
{
    switch (r) {
    case SwipeRefusal::NoNumber:
        return QStringLiteral("  请刷卡");
    case SwipeRefusal::NoCard:
        return QStringLiteral("  卡不存在");
    case SwipeRefusal::Disabled:
        return QStringLiteral("  卡被禁用");
    case SwipeRefusal::Lost:
        return QStringLiteral("  卡被挂失");
    case SwipeRefusal::PreIssued:
        return QStringLiteral("  卡未激活");
    case SwipeRefusal::Expired:
        return QStringLiteral("  卡失效,有效日期") + card.EndDate;
    case SwipeRefusal::OnLeave:
        return QStringLiteral("  卡正在请假,不能刷卡入场");
    case SwipeRefusal::NoUsesLeft:
        return QStringLiteral("  卡中次数小余1,不能刷卡入场");
    case SwipeRefusal::WeekLimit:
        return QStringLiteral("  卡在当周的消费次数大于允许次数");
    case SwipeRefusal::DayLimit:
    case SwipeRefusal::DailyLimit:
        return QStringLiteral("  卡在当天的消费次数大于允许次数");
    case SwipeRefusal::Inside:
        return QStringLiteral("  卡已进场");
    case SwipeRefusal::WrongPassword:
        return QStringLiteral("密码输入错误");
    case SwipeRefusal::OtherLimit:
    case SwipeRefusal::None:
        break;
    }
    return {};
}

bool isCountOrPeriod(const QString &kind)
{
    return is(kind, CardKind::JiCiCard) || is(kind, CardKind::ShiDuanCard);
}

} // namespace

// ---- Settings ----

bool EntranceSettings::takesUse() const
{
    // "y" and "c" both take a use on entry; only "y" also closes the bill at once (closesAtOnce).
    return is(isKouJiCiardOnEnter, QStringLiteral("y")) || is(isKouJiCiardOnEnter, QStringLiteral("c"));
}

bool EntranceSettings::closesAtOnce() const
{
    return is(isKouJiCiardOnEnter, QStringLiteral("y"));
}

// A use is taken only from count and time-period cards, and only when the setting takes one.
bool EntranceSettings::takesUseOf(const QString &cardKind) const
{
    return takesUse() && isCountOrPeriod(cardKind);
}

// ---- Texts ----

QStringList refusalLines(SwipeRefusal refusal, const MemberCard &card)
{
    // Without a card there is no face number to show, so the reason stands alone. Otherwise the
    // face number and a blank line come first, and a refusal without text (OtherLimit) leaves just
    // those two lines.
    if (refusal == SwipeRefusal::NoNumber || refusal == SwipeRefusal::NoCard)
        return {reasonOf(refusal, card)};
    QStringList lines{QStringLiteral("  ") + card.CardFaceID, QStringLiteral(" ")};
    const QString reason = reasonOf(refusal, card);
    if (!reason.isEmpty())
        lines << reason;
    return lines;
}

QStringList entranceHintHeader()
{
    return {QStringLiteral(" "), QStringLiteral("      会员入场刷卡提示"), QStringLiteral(" ")};
}

// Shows money without trailing zeros, and only when the text has a point. "12.5000" becomes
// "12.5", "3.0000" becomes "3" and "100" is kept. "-0.0000" strips to "-0", which shows as "0".
QString plainNumber(Money value)
{
    QString text = value.toString(4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QStringList entranceHintLines(const MemberCard &c, const NewEntranceBill &bill, const std::optional<CoachingCourse> &coaching)
{
    QStringList lines;
    lines << QStringLiteral("  卡面编号:") + c.CardFaceID << QStringLiteral("  会员卡类:") + c.CardTypeName
          << QStringLiteral("  持卡姓名:") + c.ClientName << QStringLiteral("      性别:") + c.Sex
          << QStringLiteral("      生日:") + c.Birthday << QStringLiteral("  累计充值:") + plainNumber(c.CzSumMoney);
    // Bought times are shown only for count cards. The balance is shown for count cards (times)
    // and stored-value cards (money).
    if (is(c.CardGroupID, CardKind::JiCiCard))
        lines << QStringLiteral("  购买次数:") + plainNumber(c.CzSumTimes);
    if (is(c.CardGroupID, CardKind::JiCiCard) || is(c.CardGroupID, CardKind::IdCard))
        lines << QStringLiteral("  卡中余额:") + plainNumber(c.MoneyOrTimes);
    lines << QStringLiteral("  卡中积分:") + plainNumber(c.NowJiFen) << QStringLiteral("    推销员:") + c.SalerName
          << QStringLiteral("  启蒙教练:") + c.AdviserName << QStringLiteral("  发卡时间:") + c.CreateDate
          << QStringLiteral("  启用时间:") + c.StartDate << QStringLiteral("  有效时间:") + c.EndDate
          << QStringLiteral("  上次抵店:") + c.PrvRealDate << QStringLiteral("  抵店次数:") + plainNumber(c.CalTimes)
          << QString() << QStringLiteral("  储物柜号:") + bill.CabinetCode
          << QStringLiteral("  有效时间:") + bill.CabinetLimitDate << QString();
    // A coaching course's remaining uses are its Number less its UseNumber.
    if (coaching) {
        lines << QStringLiteral("      私教:") + coaching->TeacherName << QStringLiteral("  私教项目:") + coaching->ItemName
              << QStringLiteral("  有效日期:") + coaching->EndDate
              << QStringLiteral("  总 次 数:") + plainNumber(coaching->Number)
              << QStringLiteral("  剩余次数:") + plainNumber(coaching->Number - coaching->UseNumber);
    }
    lines << QString() << QStringLiteral("  生活习惯:") + c.LifeXiGuan;
    return lines;
}

QStringList entranceReceiptLines(const QString &hotelName, const MemberCard &c)
{
    QStringList lines{QStringLiteral("  ") + hotelName, QStringLiteral("  卡面编号:") + c.CardFaceID,
                      QStringLiteral("  会员卡类:") + c.CardTypeName, QStringLiteral("  持卡姓名:") + c.ClientName};
    // On the receipt, only a count card shows what is left in it.
    if (is(c.CardGroupID, CardKind::JiCiCard))
        lines << QStringLiteral("  卡中次数:") + plainNumber(c.MoneyOrTimes);
    lines << QStringLiteral("  卡中积分:") + plainNumber(c.NowJiFen) << QStringLiteral("  有效时间:") + c.EndDate
          << QStringLiteral("  上次抵店:") + c.PrvRealDate;
    return lines;
}

QDate weekStart(const QDate &day)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Sunday moves back 6 days and a Monday 0.
    return day.addDays(1 - day.dayOfWeek());
}

SwipeRefusal cardRefusal(const MemberCard &card, const QString &buziDate, const EntranceSettings &settings)
{
    // The checks run in this order, so a card that is both disabled and expired reports Disabled.
    // A FuCard is never refused for its dates.
    if (is(card.isBlankOut, CardStatus::Disabled))
        return SwipeRefusal::Disabled;
    if (is(card.isBlankOut, CardStatus::Lost))
        return SwipeRefusal::Lost;
    // Only cards in use take part: a card not yet sold would enter and
    // have its dates set.
    if (!card.inUse())
        return SwipeRefusal::PreIssued;
    // Dates compare as text, so a card without an end date is expired.
    if (!is(card.CardGroupID, CardKind::FuCard) && buziDate > card.EndDate.trimmed())
        return SwipeRefusal::Expired;
    return SwipeRefusal::None;
}

// ---- The entrance ----

MemberEntrance::MemberEntrance(Db &store, Db &headOffice, EntranceHands &hands, MemberLeaveAndCoaching *leave,
                               EntranceSettings settings)
    : m_store(store), m_headOffice(headOffice), m_hands(hands), m_leave(leave), m_settings(std::move(settings))
{
}

// The per-card limit decides first. A count or time-period card with a whole TimesLimit of at
// least 1 is judged only by its entries since the week's Monday ("周"), since the business date
// ("天"), or ever under any other mode. Such a card never reaches the store-wide daily limit below.
SwipeRefusal MemberEntrance::limitRefusal(Db &ho, const QString &logTable, const MemberCard &card,
                                          const QString &buziDate, const QDate &today)
{
    const int limit = int(card.TimesLimit.raw() / Money::Scale);
    if (isCountOrPeriod(card.CardGroupID) && limit > 0) {
        QString start = QStringLiteral(""); // no start: every entry counts (bound as text, never NULL)
        SwipeRefusal refusal = SwipeRefusal::OtherLimit;
        // The week is counted from the calendar Monday of today, the day from the business date.
        // With a limit of 3 in "周" mode and three uses logged since Monday, the result is
        // WeekLimit.
        if (card.TimesLimitMode.trimmed() == QStringLiteral("周")) {
            start = weekStart(today).toString(QStringLiteral("yyyy-MM-dd"));
            refusal = SwipeRefusal::WeekLimit;
        } else if (card.TimesLimitMode.trimmed() == QStringLiteral("天")) {
            start = buziDate;
            refusal = SwipeRefusal::DayLimit;
        }
        const int count = ho.scalar(kUsesSince.arg(logTable), {card.CardCode, start}, 0).toInt();
        return count >= limit ? refusal : SwipeRefusal::None;
    }
    // Otherwise, when the store limits daily use, isCardUseLimitTimes consumptions already logged
    // on the business date refuse the entry.
    if (m_settings.isCardUseLimit) {
        const int count = ho.scalar(kConsumptionsOn.arg(logTable), {card.CardCode, buziDate}, 0).toInt();
        if (count >= m_settings.isCardUseLimitTimes)
            return SwipeRefusal::DailyLimit;
    }
    return SwipeRefusal::None;
}

// Runs the checks before any write; the first one that fails decides. A count card that would take
// a use and is already inside is not refused but flagged askAgain, since it may enter once more
// for another use. askPassword is set only when the card has a password.
SwipeCheck MemberEntrance::check(const QString &number, const QString &buziDate, const QDate &today)
{
    SwipeCheck out;
    if (number.trimmed().isEmpty()) {
        out.refusal = SwipeRefusal::NoNumber;
        return out;
    }
    out.card = CardStore(m_headOffice).first(number);
    if (!out.card) {
        out.refusal = SwipeRefusal::NoCard;
        return out;
    }
    const MemberCard &card = *out.card;
    out.refusal = cardRefusal(card, buziDate, m_settings);
    if (out.refusal != SwipeRefusal::None)
        return out;
    // Without a leave tracker the leave check is skipped.
    if (m_leave && m_leave->onLeave(m_store, card.CardCode, buziDate)) {
        out.refusal = SwipeRefusal::OnLeave;
        return out;
    }
    const bool countCard = is(card.CardGroupID, CardKind::JiCiCard);
    if (countCard && m_settings.takesUse() && card.MoneyOrTimes < Money::fromYuan(1)) {
        out.refusal = SwipeRefusal::NoUsesLeft;
        return out;
    }
    // Here the log table is named bare on the head-office connection; enter names it through the
    // transaction instead.
    out.refusal = limitRefusal(m_headOffice, QStringLiteral("HY_CardValueOpLog"), card, buziDate, today);
    if (out.refusal != SwipeRefusal::None)
        return out;
    if (m_hands.billsInside(m_store, card.CardCode) > 0) {
        if (countCard && m_settings.takesUse())
            out.askAgain = true;
        else {
            out.refusal = SwipeRefusal::Inside;
            return out;
        }
    }
    out.askPassword = !card.Password.trimmed().isEmpty();
    return out;
}

// The entrance bill's hand key is the clock's date and time to the
// millisecond; an entrance of the same millisecond (another entrance PC,
// or a second swipe at once) takes the next free one. The lock keeps two
// entrance PCs from choosing the same free key.
QString MemberEntrance::freeHandKey(Db &store, const QDateTime &now)
{
    // The lock lasts until the surrounding transaction commits, so this runs inside one; enter
    // calls it inside its CrossDbTransaction.
    store.lockUntilCommit(QStringLiteral("entrance hand key"));
    return TimeStampedKey({}, TimeStampedKey::Date::Short, TimeStampedKey::Time::Millis)
        .firstTaken(now, [&](const QString &key) { return !m_hands.handKeyTaken(store, key); });
}

EntranceResult MemberEntrance::enter(CrossDbTransaction &work, const EntranceRequest &r, const OperatorSession &op,
                                     const Clock &clock)
{
    EntranceResult out;
    Db &ho = work.headOffice();
    Db &store = work.store();
    // asChecked is the card as check saw it. Its kind and dates decide what the update takes,
    // while the bill shows the row as re-read after the update.
    const MemberCard &asChecked = r.card;
    const QString code = asChecked.CardCode.trimmed();
    const QDateTime now = clock.now();
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
    const bool takesUse = m_settings.takesUseOf(asChecked.CardGroupID);
    const bool countCard = is(asChecked.CardGroupID, CardKind::JiCiCard);
    const bool periodCard = is(asChecked.CardGroupID, CardKind::ShiDuanCard);

    // A card entering for the first time starts its validity today.
    QString newEndDate;
    if (asChecked.StartDate.trimmed().isEmpty()) {
        if (const auto type = CardStore::cardType(ho, asChecked.CardTypeID)) {
            // Validity runs for the type's ShowOrder days plus the card's gift days: 365 and 30
            // give an end date 395 days after today. When no type is found, newEndDate stays empty
            // and the update leaves EndDate as it is.
            const int days = type->ShowOrder + int(asChecked.GiveDays.raw() / Money::Scale);
            newEndDate = clock.today().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
        }
    }

    // The card first: this update holds the card's row until the commit, so
    // a second entrance PC swiping the same card waits here and then counts
    // what this one wrote. It is taken only while the card is in use and
    // valid, and a use only while one is left.
    const QString member = work.headOfficeTable(QStringLiteral("HY_Member"));
    // One statement both takes and guards the card. MoneyOrTimes loses a use only for a count card
    // taking one, CzSumTimes grows only for a time-period card taking one, and CalTimes grows
    // whenever a use is taken. The WHERE repeats the status, validity and balance checks on the
    // row as it stands. EndDate is assigned before StartDate, so its test sees the old StartDate
    // even where assignments apply left to right.
    const int changed = ho.execAffected(
        QStringLiteral("UPDATE %1 SET PrvRealDate = ?, CalTimes = ROUND(COALESCE(CalTimes, 0) + CAST(? AS NUMERIC), 4), "
                       "MoneyOrTimes = ROUND(COALESCE(MoneyOrTimes, 0) - CAST(? AS NUMERIC), 4), "
                       "CzSumTimes = ROUND(COALESCE(CzSumTimes, 0) + CAST(? AS NUMERIC), 4), "
                       "EndDate = CASE WHEN COALESCE(StartDate, '') = '' AND ? <> '' THEN ? ELSE EndDate END, "
                       "StartDate = CASE WHEN COALESCE(StartDate, '') = '' THEN ? ELSE StartDate END "
                       "WHERE CardCode = ? AND isBlankOut = 'n' AND (CardGroupID = 'FuCard' OR COALESCE(EndDate, '') >= ?) "
                       "AND (? = 'n' OR COALESCE(MoneyOrTimes, 0) >= 1)")
            .arg(member),
        {today, money(Money::fromYuan(takesUse ? 1 : 0)), money(Money::fromYuan(takesUse && countCard ? 1 : 0)),
         money(Money::fromYuan(takesUse && periodCard ? 1 : 0)), newEndDate, newEndDate, today, code, r.buziDate,
         QString(takesUse && countCard ? QStringLiteral("y") : QStringLiteral("n"))});
    // No row changed, so the card is re-read to name the reason. If its status and dates still
    // pass, the only failing guard left is the balance, hence NoUsesLeft.
    if (changed == 0) {
        out.status = EntranceStatus::Refused;
        const auto now = CardStore(ho).card(code);
        out.refusal = now ? cardRefusal(*now, r.buziDate, m_settings) : SwipeRefusal::NoCard;
        if (out.refusal == SwipeRefusal::None)
            out.refusal = SwipeRefusal::NoUsesLeft;
        return out;
    }
    if (m_probe)
        m_probe(Step::CardUpdated);

    // What another entrance PC may have done since the checks.
    out.refusal = limitRefusal(ho, work.headOfficeTable(QStringLiteral("HY_CardValueOpLog")), asChecked, r.buziDate,
                               clock.today());
    // enterAgain, the answer to check's askAgain, lets a count card that takes uses through even
    // though it is already inside.
    if (out.refusal == SwipeRefusal::None && m_hands.billsInside(store, code) > 0
        && !(countCard && m_settings.takesUse() && r.enterAgain))
        out.refusal = SwipeRefusal::Inside;
    if (out.refusal != SwipeRefusal::None) {
        out.status = EntranceStatus::Refused;
        return out;
    }

    NewEntranceBill &bill = out.bill;
    // A locker the card has hired for today goes on the bill.
    if (const auto locker = m_hands.hiredLocker(store, code, today)) {
        bill.CabinetCode = locker->CabinetCode;
        bill.CabinetLimitDate = locker->limitText();
    }
    const QString tag = r.handTag.trimmed();
    // An empty tag or "n" means no hand tag. A named tag that is unknown or stopped ends the entry
    // with its own status and no refusal set.
    if (!tag.isEmpty() && tag != QLatin1String("n")) {
        const auto found = m_hands.handTag(store, tag);
        if (!found) {
            out.status = EntranceStatus::NoHandTag;
            return out;
        }
        if (found->stopped) {
            out.status = EntranceStatus::HandTagStopped;
            return out;
        }
        bill.RoomDetailSN = found->RoomDetailSN;
        bill.RoomDetailName = found->RoomDetailName;
        bill.DiningRoomSN = found->DiningRoomSN;
    }

    // The row is re-read after the update, so the bill and the result carry the balance after the
    // use and any StartDate and EndDate just set.
    const auto after = CardStore(ho).card(code);
    if (!after)
        throw DbError(QStringLiteral("HY_Member: the card row vanished inside its entrance"));
    out.card = *after;
    const MemberCard &c = out.card;
    // The hand key takes the entrance lock until the commit. The bill number is the next "KT"
    // number of the business date.
    bill.YKSN = freeHandKey(store, now);
    bill.KTSN = GetBillNoOfDate(store, QStringLiteral("KT"), r.buziDate);
    bill.HotelID = op.hotelId();
    bill.RealDate = today;
    bill.OpenTime = now.toString(QStringLiteral("HH:mm"));
    bill.OpenDate = r.buziDate;
    bill.RiceMarketName = r.banCiName;
    bill.Operator = op.employeName();
    bill.CurPosName = r.curPosName;
    // Only count and time-period cards close at once, and only under the setting "y".
    bill.closed = m_settings.closesAtOnce() && isCountOrPeriod(c.CardGroupID);
    bill.CardGroupID = c.CardGroupID;
    bill.CardFaceID = c.CardFaceID;
    bill.CardTypeID = c.CardTypeID;
    bill.CardTypeName = c.CardTypeName;
    bill.AdviserName = c.AdviserName;
    bill.PrvRealDate = c.PrvRealDate;
    bill.MemberCode = c.CardCode;
    bill.Linkman = c.ClientName;
    bill.CardCreateDate = c.CreateDate;
    bill.CardValue = c.MoneyOrTimes;
    bill.CardJiFen = c.NowJiFen;
    // The validity as "start 至 end", taken from the updated row.
    bill.CardLimitDate = c.StartDate + QStringLiteral(" 至 ") + c.EndDate;
    m_hands.open(store, bill);
    if (m_probe)
        m_probe(Step::BillOpened);

    // The log row records the use: XF with -1 for a count card, or ST with 0 for a time-period
    // card, whose use the update counted in CzSumTimes. The state logged is the card after the
    // update.
    if (takesUse) {
        CardValueChange change;
        change.ckSn = bill.KTSN;
        change.cardCode = c.CardCode;
        change.cardKind = c.CardGroupID;
        change.opType = countCard ? CardValueOpType::XF : CardValueOpType::ST;
        change.valueDelta = countCard ? Money::fromYuan(-1) : Money();
        change.checkoutDate = r.buziDate;
        CardLogCardState state;
        state.cardTypeID = c.CardTypeID;
        state.cardTypeName = c.CardTypeName;
        state.cardFaceID = c.CardFaceID;
        state.clientName = c.ClientName;
        state.issuingHotelId = c.HotelID;
        state.nowJiFen = c.NowJiFen;
        state.value = c.MoneyOrTimes;
        insertCardValueLogRow(ho, op, clock, change, state);
        if (m_probe)
            m_probe(Step::UseLogged);
    }
    out.status = EntranceStatus::Entered;
    return out;
}

// ---- Cancelling ----

QString openLinesMessage(const EntranceBill &bill)
{
    return bill.CardFaceID + QStringLiteral(":") + bill.Linkman + QStringLiteral("客单下有消费,请先结帐!");
}

QString cancelQuestion(const EntranceBill &bill)
{
    return QStringLiteral("确认要删除") + bill.CardFaceID + QStringLiteral(":") + bill.Linkman + QStringLiteral("客单吗?");
}

EntranceCancelStatus cancelEntrance(CrossDbTransaction &work, EntranceHands &hands, const EntranceBill &bill,
                                    const QString &reason, const QString &authoriser,
                                    const EntranceSettings &settings, const QString &buziDate,
                                    const OperatorSession &op, const Clock &clock)
{
    Db &store = work.store();
    // A bill that can't be cancelled is reported as OpenLines when it still has lines to settle,
    // otherwise as Gone.
    if (!hands.cancel(store, bill.YKSN, reason, authoriser))
        return hands.hasOpenLines(store, bill.KTSN, bill.YKSN) ? EntranceCancelStatus::OpenLines
                                                               : EntranceCancelStatus::Gone;
    // Whether a use comes back follows the current settings. When they take none, the card is left
    // untouched.
    if (!settings.takesUseOf(bill.CardGroupID))
        return EntranceCancelStatus::Cancelled;

    // A count card gets its use back; a time-period card's entrance took
    // nothing from its balance, so its return row carries 0.
    Db &ho = work.headOffice();
    const bool countCard = is(bill.CardGroupID, CardKind::JiCiCard);
    // The card may have been re-issued or converted since the entrance:
    // the card services' log leads from the old number to the new one.
    QString code = bill.MemberCode.trimmed();
    const QString services = work.headOfficeTable(QStringLiteral("HY_CardAssistant"));
    // Follows at most 16 re-issues: while no card has the number, the newest card-services row
    // that replaced it gives the next one. If A was replaced by B and B by C, this leads from A to
    // C.
    for (int hop = 0; hop < 16 && !CardStore(ho).card(code); ++hop) {
        const auto next = ho.row(QStringLiteral("SELECT CardCode FROM %1 WHERE OldCardCode = ? AND COALESCE(CardCode, '') <> '' "
                                                "ORDER BY OpLsh DESC LIMIT 1")
                                     .arg(services),
                                 {code});
        if (!next)
            break;
        code = next->value(0).toString().trimmed();
    }
    if (!CardStore(ho).card(code))
        return EntranceCancelStatus::NoCard; // nothing to give the use back to: the caller writes nothing
    // Only a count card gets its use back on MoneyOrTimes. Its row is then re-read to give the log
    // state after the return.
    if (countCard)
        ho.exec(QStringLiteral("UPDATE %1 SET MoneyOrTimes = ROUND(COALESCE(MoneyOrTimes, 0) + 1, 4) WHERE CardCode = ?")
                    .arg(work.headOfficeTable(QStringLiteral("HY_Member"))),
                {code});
    const auto card = CardStore(ho).card(code);
    CardValueChange change;
    change.ckSn = bill.KTSN;
    change.cardCode = code;
    change.cardKind = bill.CardGroupID;
    // The return is logged as CZ under the card number reached: +1 for a count card and 0 for a
    // time-period card.
    change.opType = CardValueOpType::CZ;
    change.valueDelta = countCard ? Money::fromYuan(1) : Money();
    change.checkoutDate = buziDate;
    CardLogCardState state;
    state.cardTypeID = card->CardTypeID;
    state.cardTypeName = card->CardTypeName;
    state.cardFaceID = card->CardFaceID;
    state.clientName = card->ClientName;
    state.issuingHotelId = card->HotelID;
    state.nowJiFen = card->NowJiFen;
    state.value = card->MoneyOrTimes;
    insertCardValueLogRow(ho, op, clock, change, state);
    // PrvRealDate is set to the calendar date of the cancel.
    ho.exec(QStringLiteral("UPDATE %1 SET PrvRealDate = ? WHERE CardCode = ?").arg(work.headOfficeTable(QStringLiteral("HY_Member"))),
            {clock.today().toString(QStringLiteral("yyyy-MM-dd")), code});
    return EntranceCancelStatus::Cancelled;
}

// ---- The exit ----

ExitResult leaveEntrance(Db &store, EntranceHands &hands, const QString &number, const EntranceSettings &settings)
{
    ExitResult out;
    // The exit's writes are committed together at the end. An early return leaves them uncommitted
    // with out.left false.
    Db::Transaction tx(store);
    const auto bill = hands.leavingBillOf(store, number.trimmed());
    if (!bill || !hands.leave(store, bill->YKSN))
        return out;
    // A count card that takes uses may be inside on several bills through askAgain, so
    // leaveOthersOf is also given its number.
    if (is(bill->CardGroupID, CardKind::JiCiCard) && settings.takesUse())
        hands.leaveOthersOf(store, bill->MemberCode);
    // The locker is freed here only when isAutoCabinetClear is exactly "n". Unlike the other
    // tests, this one is neither trimmed nor case-blind.
    if (!bill->CabinetCode.trimmed().isEmpty() && settings.isAutoCabinetClear == QLatin1String("n"))
        hands.freeLocker(store, bill->CabinetCode);
    if (!bill->HandCardCode.trimmed().isEmpty())
        hands.freeHandTag(store, bill->HandCardCode);
    tx.commit();
    out.left = true;
    out.bill = *bill;
    return out;
}

// ---- The count-card deduction ----

std::optional<MemberCard> lookupCountCard(Db &headOffice, const QString &number)
{
    // Only in-use count cards are looked at.
    return CardStore(headOffice).first(number, CardFilter::inUse({CardKind::JiCiCard}));
}

// Any integer text passes, zero and negatives included. times is written only on success and only
// when it is given.
bool parseReduceTimes(const QString &text, int *times)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok && times)
        *times = n;
    return ok;
}

DeductionResult deductUses(Db &headOffice, const MemberCard &card, int times, const QString &buziDate,
                           const OperatorSession &op, const Clock &clock)
{
    DeductionResult out;
    // Committed only when the charge is Done; otherwise done stays false and nothing is committed.
    Db::Transaction tx(headOffice);
    CardValueMove move;
    move.cardCode = card.CardCode;
    move.cardKind = card.CardGroupID;
    move.opType = CardValueOpType::XF;
    // The uses are passed on as a whole Money value: 3 uses become Money::fromYuan(3).
    move.value = Money::fromYuan(times);
    move.checkoutDate = buziDate;
    const CardMoveResult moved = CardStore(headOffice).charge(move, std::nullopt, op, clock);
    if (moved.status != CardMoveStatus::Done)
        return out;
    tx.commit();
    out.done = true;
    out.oldValue = moved.oldValue;
    out.newValue = moved.newValue;
    return out;
}

} // namespace lumba::members
