/*
 * Serves the card lookup kiosk against the head office database: it finds a card, checks and
 * changes its password, and formats the card's data for the screen, a printed slip and the card
 * face. changePassword makes a conditional update inside a transaction that is committed only when
 * a row changed. The three formatting functions choose their lines by comparing the card's kind
 * code with sameCode.
 */
#include "customer/CardKiosk.h"

#include "core/CardValueLog.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "members/CardStore.h"
#include "members/MemberEntrance.h"

namespace lumba::customer {

using members::MemberCard;
using members::plainNumber;

std::optional<MemberCard> CardKiosk::find(const QString &number) const
{
    // A fresh CardStore is built over the head office database on each call.
    return members::CardStore(m_ho.db).first(number);
}

bool CardKiosk::passwordMatches(const MemberCard &card, const QString &typed)
{
    // Only the typed text is trimmed; comparing it with the stored value is left to
    // verifyCardPassword.
    return members::verifyCardPassword(card, typed.trimmed());
}

KioskPasswordStatus CardKiosk::changePassword(const MemberCard &asRead, const QString &newPassword) const
{
    const QString table = m_ho.table(QStringLiteral("HY_Member"));
    // The password as it was read is the condition: changed meanwhile on
    // another workstation, nothing is written. A card without one (NULL)
    // has an empty password.
    Db::Transaction tx(m_ho.db);
    // Besides the password, the update resets isTransfer and isBackup to 'n'. COALESCE lets a NULL
    // stored password match a NULL or empty one as read; if another workstation stored a new
    // password after the read, the WHERE finds no row and n is 0.
    const int n = m_ho.db.execAffected(QStringLiteral("UPDATE %1 SET Password = ?, isTransfer = 'n', isBackup = 'n' "
                                                      "WHERE CardCode = ? AND COALESCE(Password, '') = COALESCE(?, '')")
                                           .arg(table),
                                       {members::cardPasswordToStore(newPassword), asRead.CardCode, asRead.Password});
    // With no row changed, a count of the card code tells a card that is gone from one whose
    // password changed; the transaction is left uncommitted.
    if (n == 0) {
        const bool exists =
            m_ho.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = ?").arg(table), {asRead.CardCode}).toInt() > 0;
        return exists ? KioskPasswordStatus::ChangedElsewhere : KioskPasswordStatus::NoCard;
    }
    tx.commit();
    return KioskPasswordStatus::Changed;
}

QStringList kioskCardLines(const MemberCard &c)
{
    QStringList lines;
    // Each entry adds the line and then an empty line, so n fields give 2n list items.
    const auto add = [&lines](const QString &label, const QString &value) { lines << label + value << QString(); };
    const QString kind = c.CardGroupID;
    const bool count = sameCode(kind, CardKind::JiCiCard) || sameCode(kind, CardKind::ShiDuanCard);
    // Only stored-value, count (JiCi or ShiDuan) and points cards get lines; any other kind yields
    // an empty list.
    if (!sameCode(kind, CardKind::IdCard) && !count && !sameCode(kind, CardKind::JiFenCard))
        return lines;
    add(QStringLiteral("  发 卡 店:"), c.HotelID);
    add(QStringLiteral("  卡 类 型:"), c.CardTypeName);
    add(QStringLiteral("  持 卡 人:"), c.ClientName);
    add(QStringLiteral("  发卡日期:"), c.CreateDate);
    if (count)
        add(QStringLiteral("  累计充值:"), plainNumber(c.CzSumMoney));
    add(QStringLiteral("  卡中积分:"), plainNumber(c.NowJiFen));
    add(QStringLiteral("  卡折扣率:"), plainNumber(c.AgioRate));
    // The caption of MoneyOrTimes depends on the kind, and a points card shows no such line.
    if (sameCode(kind, CardKind::IdCard))
        add(QStringLiteral("  卡中余额:"), plainNumber(c.MoneyOrTimes));
    else if (sameCode(kind, CardKind::JiCiCard))
        add(QStringLiteral("  卡中次数:"), plainNumber(c.MoneyOrTimes));
    else if (sameCode(kind, CardKind::ShiDuanCard))
        add(QStringLiteral("  累计次数:"), plainNumber(c.MoneyOrTimes));
    // Stored-value and count cards show the expiry date, and only count cards also show the
    // adviser.
    if (sameCode(kind, CardKind::IdCard) || count)
        add(QStringLiteral("  有效日期:"), c.EndDate);
    if (count)
        add(QStringLiteral("  启蒙教练:"), c.AdviserName);
    return lines;
}

QList<SlipLine> kioskPrintLines(const QString &hotelName, const MemberCard &c, const QDate &today)
{
    // The first number of each slip line rises by 2 per line; only the store name uses 13, all the
    // others use 12.
    QList<SlipLine> lines{{0, QStringLiteral("  ") + hotelName, 13},
                          {2, QStringLiteral("  会员卡信息"), 12},
                          {4, QString(52, QLatin1Char('-')), 12},
                          {6, QStringLiteral("卡面编号:") + c.CardFaceID, 12},
                          {8, QStringLiteral("持卡姓名:") + c.ClientName, 12}};
    // next is the position of the first line after the holder; when a value line takes 10, the
    // date and signature move down by 2, e.g. a points card puts them at 12 and 14, while a
    // time-slot card, which has no value line, puts them at 10 and 12.
    int next = 10;
    QString value;
    if (sameCode(c.CardGroupID, CardKind::IdCard))
        value = QStringLiteral("卡内金额:") + c.MoneyOrTimes.toString(2);
    else if (sameCode(c.CardGroupID, CardKind::JiCiCard))
        value = QStringLiteral("卡内次数:") + c.MoneyOrTimes.toString(2);
    else if (sameCode(c.CardGroupID, CardKind::JiFenCard))
        value = QStringLiteral("卡内积分:") + c.NowJiFen.toString(2);
    if (!value.isEmpty()) {
        lines.append({next, value, 12});
        next += 2;
    }
    lines.append({next, QStringLiteral("打印日期:") + today.toString(QStringLiteral("yyyy-MM-dd")), 12});
    lines.append({next + 2, QStringLiteral("客人签名:"), 12});
    return lines;
}

QString kioskCardFace(const MemberCard &c, const members::CardFootLines &foot)
{
    // The face text is the head lines from foot, then the card's own lines between two empty
    // lines, then the foot lines, joined by cardFaceText.
    QStringList lines = members::cardFaceHeadLines(foot);
    lines << QString() << QStringLiteral("会员卡种:") + c.CardTypeName << QStringLiteral("会员卡号:") + c.CardCode
          << QStringLiteral("卡内积分:") + plainNumber(c.NowJiFen) << QString(23, QLatin1Char('*'))
          << QStringLiteral("卡中金额:") + plainNumber(c.MoneyOrTimes) << QStringLiteral("卡有效期:") + c.EndDate << QString();
    lines += members::cardFaceFootLines(foot);
    return members::cardFaceText(lines);
}

} // namespace lumba::customer
