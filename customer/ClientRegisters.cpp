/*
 * Reads the head office's four customer registers (member cards, non-members, on-account clients
 * and business-card contacts), each as one unfiltered query ordered by its key. A shared template
 * runs the statement and turns each result row into an entry through a lambda for that register.
 * Each lambda picks columns by position, so its indices must follow its own SELECT list. Money
 * columns go through Money::fromVariant and all others are read as text.
 */
#include "customer/ClientRegisters.h"

#include "core/Db.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

template <typename Row, typename Read>
QList<Row> registerRows(Db &db, const QString &sql, Read read)
{
    QList<Row> out;
    // The statement runs once, and one entry is appended per row in the order the database returns
    // them; no rows gives an empty list.
    QSqlQuery q = db.exec(sql);
    while (q.next())
        out.append(read(q));
    return out;
}

QString registerText(const QSqlQuery &q, int i)
{
    return q.value(i).toString();
}

Money registerMoney(const QSqlQuery &q, int i)
{
    return Money::fromVariant(q.value(i));
}

} // namespace

// For name "A", code "001" and kind "NorClient" this gives "A#001#NorClient".
QString ClientPick::joinedText() const
{
    return name + QLatin1Char('#') + code + QLatin1Char('#') + kind;
}

QList<MemberCardEntry> ClientRegisters::memberCards() const
{
    return registerRows<MemberCardEntry>(
        m_db,
        QStringLiteral("SELECT CardCode, CardFaceID, ClientName, Sex, Birthday, MoneyOrTimes, NowJiFen, AgioRate, "
                       "PrvRealDate FROM HY_Member ORDER BY CardCode"),
        [](const QSqlQuery &q) {
            // Positions 5 to 7 are MoneyOrTimes, NowJiFen and AgioRate, read as Money; Birthday
            // and PrvRealDate stay as the stored text.
            return MemberCardEntry{registerText(q, 0),  registerText(q, 1),  registerText(q, 2),  registerText(q, 3), registerText(q, 4),
                                   registerMoney(q, 5), registerMoney(q, 6), registerMoney(q, 7), registerText(q, 8)};
        });
}

QList<NonMemberEntry> ClientRegisters::nonMembers() const
{
    return registerRows<NonMemberEntry>(
        m_db,
        QStringLiteral("SELECT ClientServiceID, ClientName, Sex, Birthday, ClientServiceType, Mobile, Phone, Email "
                       "FROM HY_ClientService ORDER BY ClientServiceID"),
        [](const QSqlQuery &q) {
            return NonMemberEntry{registerText(q, 0), registerText(q, 1), registerText(q, 2), registerText(q, 3),
                                  registerText(q, 4), registerText(q, 5), registerText(q, 6), registerText(q, 7)};
        });
}

QList<OnAccountEntry> ClientRegisters::onAccountClients() const
{
    return registerRows<OnAccountEntry>(
        m_db,
        QStringLiteral("SELECT WldwID, UnitName, Birthday, Phone, LimitMoney, GuaZhangMoney, NowJiFen, AgioRate "
                       "FROM HY_QianYueKF ORDER BY WldwID"),
        [](const QSqlQuery &q) {
            // Positions 4 to 7 (limit, on-account balance, points, rate) are Money; a reordered
            // SELECT would need these indices moved with it.
            return OnAccountEntry{registerText(q, 0),  registerText(q, 1),  registerText(q, 2),  registerText(q, 3),
                                  registerMoney(q, 4), registerMoney(q, 5), registerMoney(q, 6), registerMoney(q, 7)};
        });
}

QList<CallingCardEntry> ClientRegisters::callingCards() const
{
    return registerRows<CallingCardEntry>(
        m_db,
        QStringLiteral("SELECT CardCode, Name, Sex, Birthday, Duty, Mobile, Phone, Email FROM HY_CallingCard "
                       "ORDER BY CardCode"),
        [](const QSqlQuery &q) {
            return CallingCardEntry{registerText(q, 0), registerText(q, 1), registerText(q, 2), registerText(q, 3),
                                    registerText(q, 4), registerText(q, 5), registerText(q, 6), registerText(q, 7)};
        });
}

} // namespace lumba::customer
