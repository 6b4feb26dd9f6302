/*
 * Builds the card-value summary texts and loads log rows for the analysis list. BuildSummary
 * starts each of five texts with its heading. It sums every log row before the start into opening
 * balances, and reads the period grouped by kind, operation and payment method. It then folds
 * those groups into per-kind period sums and ends each text with closing balances equal to opening
 * plus period. Each text therefore holds opening lines, then period lines, then closing lines.
 * loadCardLogRows maps the columns of a bound query into CardLogRow values.
 */
#include "members/CardValueSummary.h"

#include "core/CardValueLog.h"
#include "core/Db.h"
#include "core/StockBillServices.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSqlQuery>

namespace lumba::members {

namespace {

// A line of a summary text: after a line feed and a carriage return.
void line(QString &text, const QString &label, Money value)
{
    text += QStringLiteral("\n\r") + label + generalNumber(value);
}

// The stored-value text's two closing balances stand after two line feeds.
void gapLine(QString &text, const QString &label, Money value)
{
    text += QStringLiteral("\n\n") + label + generalNumber(value);
}

// value sums CardValue, points sums JiFenValue and bonus sums ZsCardValue; opening balances leave
// bonus at zero.
struct Sums
{
    Money value;
    Money points;
    Money bonus;
};

// The four placeholders are bound by kindValues in the same order, ahead of every other binding,
// so the two must keep the same count.
const QString kKinds = QStringLiteral("CardTypeID IN (?, ?, ?, ?)");

QVariantList kindValues()
{
    return {CardKind::IdCard, CardKind::JiCiCard, CardKind::JiFenCard, CardKind::ShiDuanCard};
}

} // namespace

CardValueSummary BuildSummary(const HeadOfficeDb &ho, const QString &hotelId, const QString &start, const QString &end,
                              bool withTotals)
{
    CardValueSummary s{QStringLiteral("充值卡(以发卡店为准):"), QStringLiteral("计次卡(以发卡店为准):"),
                       QStringLiteral("积分卡(以发卡店为准):"), QStringLiteral("时段卡(以发卡店为准):"),
                       QStringLiteral("充值方式(以发卡店为准):")};
    if (!withTotals)
        return s;
    const QString log = ho.table(QStringLiteral("HY_CardValueOpLog"));

    // Opening balances: everything logged before the start.
    QHash<QString, Sums> opening;
    {
        // Log rows hold changes, so their sum over all dates before the start is each kind's
        // balance at the start, limited to the cards this store issued (FkHotelID). A kind with no
        // earlier rows gets no opening lines.
        QSqlQuery q = ho.db.exec(QStringLiteral("SELECT CardTypeID, SUM(CardValue), SUM(JiFenValue) FROM %1 "
                                                "WHERE %2 AND FkHotelID = ? AND CheckoutDate < ? "
                                                "GROUP BY CardTypeID ORDER BY CardTypeID")
                                     .arg(log, kKinds),
                                 kindValues() + QVariantList{hotelId, start});
        while (q.next()) {
            const QString kind = q.value(0).toString();
            const Sums sums{Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)), {}};
            opening.insert(kind, sums);
            // A time-period card's value counts uses, hence its own labels. A points card prints
            // only its points.
            if (kind == CardKind::IdCard || kind == CardKind::JiCiCard) {
                QString &text = kind == CardKind::IdCard ? s.FootMemo1 : s.FootMemo2;
                line(text, QStringLiteral("    上期消费结存:"), sums.value);
                line(text, QStringLiteral("    上期积分结存:"), sums.points);
            } else if (kind == CardKind::ShiDuanCard) {
                line(s.FootMemo4, QStringLiteral("    上期累计计次:"), sums.value);
                line(s.FootMemo4, QStringLiteral("    上期积分结存:"), sums.points);
            } else if (kind == CardKind::JiFenCard) {
                line(s.FootMemo3, QStringLiteral("    上期积分结存:"), sums.points);
            }
        }
    }

    // The period by kind, operation and payment method in one grouped
    // read: the kind and operation sums for the card texts, the recharges'
    // sums per method for the money received.
    QMap<QPair<QString, QString>, Sums> groups; // by kind, then operation
    QMap<QString, Money> received;              // by method
    {
        // COALESCE puts null and empty method names in one group. Text dates in yyyy-MM-dd form
        // compare in calendar order. One kind and operation can span several rows, one per method,
        // and groups[] adds those rows together.
        QSqlQuery q = ho.db.exec(QStringLiteral("SELECT CardTypeID, OpTypeFlag, COALESCE(CheckTypeName, ''), SUM(CardValue), "
                                                "SUM(JiFenValue), SUM(ZsCardValue) FROM %1 "
                                                "WHERE %2 AND FkHotelID = ? AND CheckoutDate >= ? AND CheckoutDate <= ? "
                                                "GROUP BY CardTypeID, OpTypeFlag, COALESCE(CheckTypeName, '')")
                                     .arg(log, kKinds),
                                 kindValues() + QVariantList{hotelId, start, end});
        while (q.next()) {
            const QString kind = q.value(0).toString();
            const QString op = q.value(1).toString();
            const Sums sums{Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5))};
            Sums &g = groups[{kind, op}];
            g.value += sums.value;
            g.points += sums.points;
            g.bonus += sums.bonus;
            // Only recharges count toward money received.
            if (op != CardValueOpType::CZ)
                continue;
            // Stored-value recharges less their bonus; what count and
            // time-period recharges were paid.
            if (kind == CardKind::IdCard)
                received[q.value(2).toString()] += sums.value - sums.bonus;
            else if (kind == CardKind::JiCiCard || kind == CardKind::ShiDuanCard)
                received[q.value(2).toString()] += sums.bonus;
            else
                received[q.value(2).toString()] += Money();
        }
    }
    QHash<QString, Sums> period;
    // QMap walks the keys by kind, then operation, so within a text CZ lines come before XF lines.
    // Other operations of stored-value and count cards add to the period sums but print no line of
    // their own.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QString &kind = it.key().first;
        const QString &op = it.key().second;
        const Money value = it.value().value;
        const Money points = it.value().points;
        const Money bonus = it.value().bonus;
        Sums &p = period[kind];
        if (kind == CardKind::IdCard) {
            p.value += value;
            p.points += points;
            if (op == CardValueOpType::CZ) {
                line(s.FootMemo1, QStringLiteral("    本期充值:"), value - bonus);
                line(s.FootMemo1, QStringLiteral("    本期优惠:"), bonus);
            } else if (op == CardValueOpType::XF) {
                // Consumption is negated for display: an XF sum of -30 prints as 30.
                line(s.FootMemo1, QStringLiteral("    本期消费:"), Money() - value);
            }
        } else if (kind == CardKind::JiCiCard) {
            p.value += value;
            p.points += points;
            if (op == CardValueOpType::CZ) {
                line(s.FootMemo2, QStringLiteral("本期增加次数:"), value);
                line(s.FootMemo2, QStringLiteral("本期实收金额:"), bonus);
            } else if (op == CardValueOpType::XF) {
                line(s.FootMemo2, QStringLiteral("本期消费次数:"), Money() - value);
            }
        } else if (kind == CardKind::ShiDuanCard) {
            p.value += value;
            p.points += points;
            // Time-period cards print a pair of lines for every operation they have.
            line(s.FootMemo4, QStringLiteral("    本期消费计次:"), value);
            line(s.FootMemo4, QStringLiteral("    本期积分:"), points);
        } else if (kind == CardKind::JiFenCard) {
            p.points += points;
            line(s.FootMemo3, QStringLiteral("    本期积分:"), points);
        }
    }

    // Closing balances: opening plus period, also for kinds without rows.
    const auto closing = [&](const QString &kind) {
        // QHash::value gives zero sums for a kind with no rows, so every closing line is printed,
        // showing 0 when the kind had no activity.
        const Sums o = opening.value(kind);
        const Sums p = period.value(kind);
        return Sums{o.value + p.value, o.points + p.points, {}};
    };
    const Sums stored = closing(CardKind::IdCard);
    line(s.FootMemo1, QStringLiteral("    本期积分:"), period.value(CardKind::IdCard).points);
    // Only the stored-value text uses gapLine, so its two closing lines follow an empty line; an
    // opening of 500 and a period of 200 print "本期消费结存:700".
    gapLine(s.FootMemo1, QStringLiteral("本期消费结存:"), stored.value);
    gapLine(s.FootMemo1, QStringLiteral("本期积分结存:"), stored.points);
    const Sums count = closing(CardKind::JiCiCard);
    line(s.FootMemo2, QStringLiteral("    本期积分:"), period.value(CardKind::JiCiCard).points);
    line(s.FootMemo2, QStringLiteral("本期消费结存:"), count.value);
    line(s.FootMemo2, QStringLiteral("本期积分结存:"), count.points);
    line(s.FootMemo3, QStringLiteral("本期积分结存:"), closing(CardKind::JiFenCard).points);
    const Sums periodCards = closing(CardKind::ShiDuanCard);
    line(s.FootMemo4, QStringLiteral("本期累计计次:"), periodCards.value);
    line(s.FootMemo4, QStringLiteral("本期积分结存:"), periodCards.points);

    // Money received per payment method, by the method's name.
    for (auto it = received.cbegin(); it != received.cend(); ++it)
        s.FootMemo5 += QStringLiteral("\n\r    ") + it.key() + QLatin1Char(':') + generalNumber(it.value());
    return s;
}

QList<CardLogRow> loadCardLogRows(const HeadOfficeDb &ho, const BoundQuery &query)
{
    QList<CardLogRow> out;
    // The indices read below follow this column list, so the two must change together.
    QSqlQuery q = ho.db.exec(query.select(ho, QStringLiteral("CardOpLsh, OpTypeFlag, HotelID, HotelName, CKSN, CardGroupName, "
                                                             "CardFaceID, ClientName, OldCardValue, OldJiFenValue, CardValue, "
                                                             "ZsCardValue, JiFenValue, NowCardValue, NowJiFenValue, "
                                                             "CreateDate, Operator")),
                             query.values);
    while (q.next()) {
        CardLogRow r;
        r.CardOpLsh = q.value(0).toString();
        r.OpTypeFlag = q.value(1).toString();
        r.HotelID = q.value(2).toString();
        r.HotelName = q.value(3).toString();
        r.CKSN = q.value(4).toString();
        r.CardGroupName = q.value(5).toString();
        r.CardFaceID = q.value(6).toString();
        r.ClientName = q.value(7).toString();
        r.OldCardValue = Money::fromVariant(q.value(8));
        r.OldJiFenValue = Money::fromVariant(q.value(9));
        r.CardValue = Money::fromVariant(q.value(10));
        r.ZsCardValue = Money::fromVariant(q.value(11));
        r.JiFenValue = Money::fromVariant(q.value(12));
        r.NowCardValue = Money::fromVariant(q.value(13));
        r.NowJiFenValue = Money::fromVariant(q.value(14));
        r.CreateDate = q.value(15).toString();
        r.Operator = q.value(16).toString();
        out << r;
    }
    return out;
}

} // namespace lumba::members
