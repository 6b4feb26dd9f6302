// The customer information centre on a head office of 20,000 cards (the
// five kinds in turn), 5,000 non-member clients, 1,000 on-account clients
// and 1,000 business cards: its load (the three registers, the card types
// and the first card page) against the same SELECTs by hand on a bare
// connection read to the end, and one quick-search keystroke over the
// four loaded lists against the same four lists narrowed by the server
// with LIKE by hand.
#include "bench/BenchCommon.h"
#include "customer/ClientCentre.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

void fill(Db &db, int cards, int clients)
{
    const bool pg = db.isPostgres();
    // Both forms count from 0 up to and including the bound, so passing cards - 1 yields exactly
    // cards rows: 20,000 cards give g from 0 to 19,999.
    const QString series = pg ? QStringLiteral("generate_series(0, %1) AS s(g)")
                              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s");
    // Builds a key from a prefix and g padded to seven digits, with lpad on PostgreSQL and printf
    // elsewhere: prefix C and g 42 give C0000042.
    const QString code = pg ? QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), 7, '0')") : QStringLiteral("printf('%1%07d', %2)");
    // Cycles the five card groups by g modulo 5, so 20,000 cards give 4,000 of each, and the
    // IdCard group holds g = 0, 5, 10 and so on.
    const QString kind = QStringLiteral("CASE g % 5 WHEN 0 THEN 'IdCard' WHEN 1 THEN 'FuCard' WHEN 2 THEN 'JiFenCard' "
                                        "WHEN 3 THEN 'JiCiCard' ELSE 'ShiDuanCard' END");
    // All five inserts share this transaction, and ANALYZE runs only after the commit, so the
    // statistics cover the rows just written.
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO HY_CardType (CardTypeID, CardTypeName, ShowOrder, HotelID) VALUES ('01', '金卡', 365, '01')"));
    // The single multi-argument arg() fills %1 to %4 in one pass, so the percent signs inside the
    // substituted texts (the modulo in the card kind, the printf format) are not taken as
    // placeholders again.
    db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                           "Sex, Phone, MoneyOrTimes, NowJiFen, CzSumMoney, CzSumTimes, XFMoneyOrTimes, HotelID, isBlankOut, "
                           "CreateDate, StartDate, EndDate, SupCardCode, SupCardFaceID) "
                           "SELECT %1, %2, %3, '01', '金卡', '会员' || CAST(g AS TEXT), '男', '138' || CAST(g AS TEXT), 1000, 10, "
                           "1000, 0, 0, '01', 'n', '2024-01-01', '2024-01-01', '2026-01-01', '', '' FROM %4")
                .arg(code.arg(QStringLiteral("C"), QStringLiteral("g")), code.arg(QStringLiteral("F"), QStringLiteral("g")), kind,
                     series.arg(cards - 1)));
    // Non-member clients take the prefix CS and one row per value of g, 5,000 in the run below.
    db.exec(QStringLiteral("INSERT INTO HY_ClientService (ClientServiceID, ClientName, Sex, ClientTypeID, Mobile, Phone, Email, "
                           "Address, PostCode, Birthday) SELECT %1, '会员客' || CAST(g AS TEXT), '女', 'FHY01', "
                           "'139' || CAST(g AS TEXT), '020-' || CAST(g AS TEXT), '', '一路', '510000', '1990-01-01' FROM %2")
                .arg(code.arg(QStringLiteral("CS"), QStringLiteral("g")), series.arg(clients - 1)));
    // On-account clients number clients / 5: with 5,000 clients the series ends at 999, giving
    // G0000000 to G0000999.
    db.exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, UnitName, CardTypeID, CardTypeName, GuaZhangMoney, YFKMoney, "
                           "LimitMoney, NowJiFen, AgioRate, CzSumMoney, HotelID, CreateDate) "
                           "SELECT %1, '单位' || CAST(g AS TEXT), 'GuaZhang', '挂帐客户', 0, 0, 1000, 0, 1, 0, '01', "
                           "'2024-01-01' FROM %2")
                .arg(code.arg(QStringLiteral("G"), QStringLiteral("g")), series.arg(clients / 5 - 1)));
    // Business cards take the same count as the on-account clients, keyed MP plus the padded
    // number.
    db.exec(QStringLiteral("INSERT INTO HY_CallingCard (CardCode, Name, Sex, CallingCardTypeID, CorpName, Mobile, Phone) "
                           "SELECT %1, '名片' || CAST(g AS TEXT), '男', 'MP01', '公司', '137' || CAST(g AS TEXT), '' FROM %2")
                .arg(code.arg(QStringLiteral("MP"), QStringLiteral("g")), series.arg(clients / 5 - 1)));
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cards = 20000;
    const int clients = 5000;
    std::printf("Customer information centre: the load and one quick-search keystroke at %d cards and %d non-member "
                "clients (%d on-account clients, %d business cards)\n",
                cards, clients, clients / 5, clients / 5);
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::headOfficeSchemas());
        note(QStringLiteral("%1: filling ... (%2 ms)").arg(driverName(driver)).arg(timeMs([&] { fill(*db, cards, clients); }), 0, 'f', 0));
        // The hand reads below go through bare.db() and never through db, so the statement counts
        // taken from db cover only the centre's own calls.
        BareConnection bare(t->params());
        const members::HeadOfficeDb ho{*db, {}};
        const ClientCentre centre(ho);

        // The load: what the window reads on show.
        QList<members::MemberCard> loadedCards;
        QList<members::OnAccountClientRecord> loadedClients;
        QList<members::NonMemberClient> loadedNonMembers;
        QList<members::CallingCard> loadedCallingCards;
        qint64 statements = 0;
        // The first lambda is the centre's load, the second the same five SELECTs by hand. The
        // count is reset at the start of each load and read at its end, so statements holds the
        // count of the last load.
        const Pair load = measurePair(
            5,
            [&] {
                db->resetCounts();
                loadedClients = centre.onAccountClients();
                loadedNonMembers = centre.nonMembers();
                loadedCallingCards = centre.callingCards();
                const auto types = centre.cardTypes();
                // Only the IdCard page is loaded, which with the five kinds in turn is 4,000 of
                // the 20,000 cards.
                loadedCards = centre.cards(QStringLiteral("IdCard"));
                statements = db->statementCount();
            },
            [&] {
                readAllRows(bare.db(), QStringLiteral("SELECT * FROM HY_QianYueKF ORDER BY WldwID"));
                readAllRows(bare.db(), QStringLiteral("SELECT * FROM HY_ClientService ORDER BY ClientServiceID"));
                readAllRows(bare.db(), QStringLiteral("SELECT CardCode, Name, Sex, CallingCardTypeID, CorpName, Duty, Mobile, "
                                                       "Phone, Fax, Email, Http, Address, Postcode, Birthday, Memo, CreateDate, "
                                                       "HotelID FROM HY_CallingCard ORDER BY CardCode"));
                readAllRows(bare.db(), QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder FROM HY_CardType ORDER BY CardTypeID"));
                // memberCardSelectList() supplies the member column list, and the hand read binds
                // the same IdCard group that the centre's page uses.
                readAllRows(bare.db(),
                             QStringLiteral("SELECT %1 FROM HY_Member WHERE CardGroupID = ? ORDER BY CardCode").arg(members::memberCardSelectList()),
                             {QStringLiteral("IdCard")});
            });
        // The label carries the sizes of what the load returned, here the card page followed by
        // the non-member, on-account and business-card counts.
        report(QStringLiteral("centre load (%1 cards on the page, %2 + %3 + %4 in the registers)")
                   .arg(loadedCards.size())
                   .arg(loadedNonMembers.size())
                   .arg(loadedClients.size())
                   .arg(loadedCallingCards.size()),
               driver, load, 1.5, QStringLiteral("%1 statements per load").arg(statements));

        // One keystroke: the four loaded lists narrowed in memory.
        const QString typed = QStringLiteral("会员1");
        // The sum of the rows that quickSearch keeps from each of the four loaded lists.
        int kept = 0;
        qint64 keyStatements = 0;
        const Pair key = measurePair(
            5,
            [&] {
                db->resetCounts();
                // quickSearch runs over the lists already loaded above, so for a keystroke that
                // stays in memory the count read afterwards is zero.
                kept = int(quickSearch(loadedCards, typed).size() + quickSearch(loadedClients, typed).size()
                           + quickSearch(loadedNonMembers, typed).size() + quickSearch(loadedCallingCards, typed).size());
                keyStatements = db->statementCount();
            },
            [&] {
                // Appending % makes each LIKE a prefix match: 会员1% matches 会员1, 会员10, 会员123 and so
                // on.
                const QString p = typed + QLatin1Char('%');
                // The bound values must follow the order of the question marks: the IdCard group
                // first, then one pattern for each of the six LIKE columns.
                readAllRows(bare.db(),
                             QStringLiteral("SELECT %1 FROM HY_Member WHERE CardGroupID = ? AND (CardFaceID LIKE ? OR CardCode LIKE ? "
                                            "OR ClientName LIKE ? OR Phone LIKE ? OR Fax LIKE ? OR HomePhone LIKE ?) ORDER BY CardCode")
                                 .arg(members::memberCardSelectList()),
                             {QStringLiteral("IdCard"), p, p, p, p, p, p});
                readAllRows(bare.db(), QStringLiteral("SELECT * FROM HY_QianYueKF WHERE WldwID LIKE ? OR UnitName LIKE ? OR Phone LIKE ? "
                                                       "OR Fax LIKE ? OR HomePhone LIKE ? ORDER BY WldwID"),
                             {p, p, p, p, p});
                readAllRows(bare.db(), QStringLiteral("SELECT * FROM HY_ClientService WHERE ClientName LIKE ? OR Phone LIKE ? "
                                                       "OR Mobile LIKE ? ORDER BY ClientServiceID"),
                             {p, p, p});
                readAllRows(bare.db(), QStringLiteral("SELECT * FROM HY_CallingCard WHERE Name LIKE ? OR Phone LIKE ? OR Fax LIKE ? "
                                                       "OR Mobile LIKE ? ORDER BY CardCode"),
                             {p, p, p, p});
            });
        report(QStringLiteral("quick search \"%1\" over the four lists (%2 rows kept)").arg(typed).arg(kept), driver, key, 1.5,
               QStringLiteral("%1 statements per keystroke").arg(keyStatements));
        // The goal holds only when the last keystroke's count is exactly zero, that is, when
        // narrowing the lists ran no statement on the database.
        noteGoal(QStringLiteral("%1: a keystroke runs no statement (%2)").arg(driverName(driver)).arg(keyStatements), keyStatements == 0);
    }
    return exitCode();
}
