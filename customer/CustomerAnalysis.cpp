/*
 * Gathers what is shown about one customer over a range of days. That covers the customer's record
 * and pictures, bills with the first bill's items, the card value log, introduced customers,
 * complaints, redemptions and messages, plus arrivals and leave for count or period cards.
 * analysisPlan turns the kind into code lists and flags, which decide which lists run and how each
 * is filtered by code. load runs each list through readList, so a database error in one list is
 * logged and named in failedLists while the others still read. Rows are read by position through
 * Columns, so every reader lambda must take the columns in the order its statement selects them.
 */
#include "customer/CustomerAnalysis.h"

#include "core/CodeText.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/RecordValues.h"
#include "members/CardStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::customer {

namespace {

// The calculated KTSN of a bill head that is a payment row (d, of
// CY_CheckOutDetail): the visit of its bill in CY_CheckOut found by CKSN,
// empty when the bill is not there (the bill then shows no items).
QString qryBillHeadCalcFields()
{
    // Returns only the tail of a SELECT. load substitutes it after the payment columns, so the
    // last selected column is the bill's KTSN and the FROM clause joins each detail row to
    // CY_CheckOut by CKSN. The LEFT JOIN keeps payment rows whose bill is missing; their KTSN is
    // null and reads as an empty text.
    return QStringLiteral("c.KTSN FROM CY_CheckOutDetail d LEFT JOIN CY_CheckOut c ON c.CKSN = d.CKSN");
}

using values::text;

// "Column IN (?, ?)" with the codes bound, or nothing for no codes.
QString kindCondition(const char *column, const QStringList &codes, QVariantList &params)
{
    // No codes means no filter and nothing bound, rather than an empty IN list.
    if (codes.isEmpty())
        return {};
    QStringList marks;
    // One placeholder per code, with the code appended to params in the same order. Callers put
    // the key and the two days into params first, so this condition must come after the date
    // comparisons in the statement. Codes {"JiCiCard", "ShiDuanCard"} on d.VipType give " AND
    // d.VipType IN (?, ?)" and two more bound values.
    for (const QString &c : codes) {
        marks << QStringLiteral("?");
        params << c;
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(QLatin1String(column), marks.join(QStringLiteral(", ")));
}

// The days from `start` through the whole of `end`: a column holding a
// date, or a date and a time, is in range when it is at or after the first
// day and before the day after the last one.
QVariantList dayRange(const QDate &start, const QDate &end)
{
    // The upper bound is the day after end and is compared with <. A row at 23:59 on the last day
    // is therefore inside and one at 00:00 the next day is not; when start equals end, one whole
    // day is covered.
    return {start.toString(values::kDateFormat), end.addDays(1).toString(values::kDateFormat)};
}

// The columns of the current row, read in the order the statement
// selects them (no record is built per row: a year of history is read
// as fast as the bare rows).
class Columns
{
public:
    // Holds the query by reference and a position that starts at 0. Each text or amount call reads
    // the next column, so a fresh Columns is built for each row.
    explicit Columns(const QSqlQuery &q) : m_q(q) {}
    QString text() { return m_q.value(m_at++).toString(); }
    Money amount() { return Money::fromVariant(m_q.value(m_at++)); }

private:
    const QSqlQuery &m_q;
    int m_at = 0;
};

// Reads every row of a statement into typed rows.
template <typename Row, typename Read>
QList<Row> readRows(Db &db, const QString &sql, const QVariantList &params, Read read)
{
    QList<Row> rows;
    // A DbError from exec or from reading is not caught here. It reaches readList, and the field
    // this list assigns keeps its default, because the assignment only happens once readRows
    // returns.
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        Columns c(q);
        rows.append(read(c));
    }
    return rows;
}

// Runs one list of the analysis; a failure is logged and named, and the
// analysis goes on with the next list.
template <typename F>
void readList(CustomerAnalysis &a, const char *list, F &&read)
{
    // Only DbError is caught; any other exception leaves load. The list's name goes both into the
    // log text and into failedLists, so the view can tell which lists are incomplete.
    try {
        read();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("customer analysis, %1").arg(QLatin1String(list)), e);
        a.failedLists << QLatin1String(list);
    }
}

members::CallingCard callingCardFrom(const QSqlRecord &r)
{
    members::CallingCard c;
    c.CardCode = text(r, "CardCode");
    c.Name = text(r, "Name");
    c.Sex = text(r, "Sex");
    c.CallingCardTypeID = text(r, "CallingCardTypeID");
    c.CorpName = text(r, "CorpName");
    c.Duty = text(r, "Duty");
    c.Mobile = text(r, "Mobile");
    c.Phone = text(r, "Phone");
    c.Fax = text(r, "Fax");
    c.Email = text(r, "Email");
    c.Http = text(r, "Http");
    c.Address = text(r, "Address");
    c.Postcode = text(r, "Postcode");
    c.Birthday = text(r, "Birthday");
    c.Memo = text(r, "Memo");
    c.CreateDate = text(r, "CreateDate");
    c.HotelID = text(r, "HotelID");
    return c;
}

members::NonMemberClient nonMemberFrom(const QSqlRecord &r)
{
    members::NonMemberClient c;
    c.ClientServiceID = text(r, "ClientServiceID");
    c.ClientName = text(r, "ClientName");
    c.Sex = text(r, "Sex");
    c.ClientTypeID = text(r, "ClientTypeID");
    c.ClientLevel = text(r, "ClientLevel");
    c.ClientServiceType = text(r, "ClientServiceType");
    c.CardNumber = text(r, "CardNumber");
    c.ZhiWei = text(r, "ZhiWei");
    c.Mobile = text(r, "Mobile");
    c.Phone = text(r, "Phone");
    c.Fax = text(r, "Fax");
    c.Email = text(r, "Email");
    c.Address = text(r, "Address");
    c.PostCode = text(r, "PostCode");
    c.Birthday = text(r, "Birthday");
    c.CreateDateTime = text(r, "CreateDateTime");
    c.Memo = text(r, "Memo");
    c.HotelID = text(r, "HotelID");
    return c;
}

} // namespace

AnalysisPlan analysisPlan(AnalysisKind kind)
{
    AnalysisPlan p;
    p.kind = kind;
    // Each kind sets the codes that filter the card log (logKinds), the bills (billKinds),
    // complaints and redemptions (recordKinds) and messages (messageKinds). It also sets flags for
    // the optional lists. An empty code list means that list is read under every code.
    auto codes = [](const char *code) { return QStringList{QLatin1String(code)}; };
    switch (kind) {
    case AnalysisKind::StoredValue:
        p.logKinds = p.billKinds = p.recordKinds = p.messageKinds = codes("IdCard");
        p.hasCardLog = p.billsArePayments = p.hasIntroduced = p.hasRedemptions = true;
        break;
    case AnalysisKind::CountOrPeriod:
        // The card's value log, complaints and redemptions under any code
        // (a complaint filed as "MemberCard" shows here only).
        p.billKinds = p.messageKinds = {QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard")};
        // hasVisits is set only here, so arrivals and leave are read for count or period cards
        // alone. logKinds and recordKinds stay empty.
        p.hasCardLog = p.billsArePayments = p.hasIntroduced = p.hasRedemptions = p.hasVisits = true;
        break;
    case AnalysisKind::Points:
        p.logKinds = p.billKinds = p.recordKinds = p.messageKinds = codes("JiFenCard");
        // Points cards do not set billsArePayments, so their bills come from CY_CheckOut matched
        // on the discount member id.
        p.hasCardLog = p.hasIntroduced = p.hasRedemptions = true;
        break;
    case AnalysisKind::OnAccount:
        p.logKinds = p.billKinds = p.recordKinds = p.messageKinds = codes("GuaZhang");
        p.hasCardLog = p.billsArePayments = p.hasRedemptions = true;
        break;
    // Business cards and non-members set no flags. They get the record, pictures, bills from
    // CY_CheckOut, complaints and messages, but no card log, introduced customers or redemptions.
    case AnalysisKind::BusinessCard:
        p.billKinds = p.recordKinds = p.messageKinds = codes("CallCard");
        break;
    case AnalysisKind::NonMember:
        p.billKinds = p.recordKinds = p.messageKinds = codes("NorClient");
        break;
    }
    return p;
}

Money cumulativeUses(const members::MemberCard &card)
{
    // A JiCiCard card reports CzSumTimes; any other card group reports MoneyOrTimes.
    return sameCode(card.CardGroupID, QStringLiteral("JiCiCard")) ? card.CzSumTimes : card.MoneyOrTimes;
}

// The plan is fixed here from the kind, so one reader serves one kind of customer for all its
// loads.
CustomerAnalysisReader::CustomerAnalysisReader(Db &store, members::HeadOfficeDb headOffice, AnalysisKind kind)
    : m_store(store), m_ho(std::move(headOffice)), m_plan(analysisPlan(kind))
{
}

void CustomerAnalysisReader::readRecord(CustomerAnalysis &a, const QString &key) const
{
    // The plan's kind decides which one of card, client, callingCard or nonMember is filled. A key
    // with no row leaves that member unset.
    switch (m_plan.kind) {
    case AnalysisKind::StoredValue:
    case AnalysisKind::CountOrPeriod:
    case AnalysisKind::Points:
        if (const auto r = m_ho.db.row(QStringLiteral("SELECT %1 FROM %2 WHERE CardCode = ?")
                                           .arg(members::memberCardSelectList(), m_ho.table(QStringLiteral("HY_Member"))),
                                       {key}))
            a.card = members::memberCardFrom(*r);
        break;
    case AnalysisKind::OnAccount:
        if (auto c = members::loadOnAccountClient(m_ho, key)) {
            OnAccountCustomer oc{std::move(*c), {}};
            // The points total comes from a second query on HY_QianYueKF with the same key and is
            // added to the loaded client.
            oc.SumJiFen = Money::fromVariant(
                m_ho.db.scalar(QStringLiteral("SELECT SumJiFen FROM %1 WHERE WldwID = ?").arg(m_ho.table(QStringLiteral("HY_QianYueKF"))),
                               {key}));
            a.client = std::move(oc);
        }
        break;
    case AnalysisKind::BusinessCard:
        if (const auto r = m_ho.db.row(QStringLiteral("SELECT CardCode, Name, Sex, CallingCardTypeID, CorpName, Duty, Mobile, "
                                                      "Phone, Fax, Email, Http, Address, Postcode, Birthday, Memo, CreateDate, "
                                                      "HotelID FROM %1 WHERE CardCode = ?")
                                           .arg(m_ho.table(QStringLiteral("HY_CallingCard"))),
                                       {key}))
            a.callingCard = callingCardFrom(*r);
        break;
    case AnalysisKind::NonMember:
        if (const auto r = m_ho.db.row(QStringLiteral("SELECT ClientServiceID, ClientName, Sex, ClientTypeID, ClientLevel, "
                                                      "ClientServiceType, CardNumber, ZhiWei, Mobile, Phone, Fax, Email, Address, "
                                                      "PostCode, Birthday, CreateDateTime, Memo, HotelID FROM %1 "
                                                      "WHERE ClientServiceID = ?")
                                           .arg(m_ho.table(QStringLiteral("HY_ClientService"))),
                                       {key}))
            a.nonMember = nonMemberFrom(*r);
        break;
    }
}

void CustomerAnalysisReader::readPictures(CustomerAnalysis &a, const QString &key) const
{
    // Card kinds fill both photo and signature, and on-account clients take both from their
    // picture row. A business card's single picture goes into signature; non-members get no
    // pictures.
    switch (m_plan.kind) {
    case AnalysisKind::StoredValue:
    case AnalysisKind::CountOrPeriod:
    case AnalysisKind::Points:
        // The photo as every card window reads it, and the signature of the
        // same picture rows.
        a.photo = members::CardStore(m_ho.db).photo(key);
        // When several picture rows carry a signature, the one with the lowest CardGroupID is
        // taken.
        a.signature = m_ho.db
                          .scalar(QStringLiteral("SELECT UnderWriteImg FROM %1 WHERE CardCode = ? AND UnderWriteImg IS NOT NULL "
                                                 "ORDER BY CardGroupID LIMIT 1")
                                      .arg(m_ho.table(QStringLiteral("HY_CardImage"))),
                                  {key})
                          .toByteArray();
        break;
    case AnalysisKind::OnAccount: {
        const members::ClientPictures p = members::loadClientPictures(m_ho, key);
        a.photo = p.PhotoImg;
        a.signature = p.UnderWriteImg;
        break;
    }
    case AnalysisKind::BusinessCard:
        // The card's own picture; a card that is not there leaves it.
        if (a.callingCard)
            a.signature = members::loadCallingCardPicture(m_ho, key);
        break;
    case AnalysisKind::NonMember:
        break;
    }
}

QList<BillItem> CustomerAnalysisReader::billItems(const QString &ktsn) const
{
    // An empty KTSN, as from a payment row whose bill is missing, returns no items without a
    // query. Only items that are checked out, not part of a set and not cancelled are listed, in
    // ShowOrder.
    if (ktsn.isEmpty())
        return {};
    return readRows<BillItem>(
        m_store,
        QStringLiteral("SELECT DishSN, DishName, UnitID, Number, Price, Operator, BuyDishDate, BuyDishTime, isGive "
                       "FROM CY_BuyDish WHERE KTSN = ? AND isCheckOut = 'y' AND isItemOfSet = 'n' AND isCancel = 'n' "
                       "ORDER BY ShowOrder"),
        {ktsn}, [](Columns &c) {
            BillItem i;
            i.ItemCode = c.text();
            i.ItemName = c.text();
            i.UnitID = c.text();
            i.Number = c.amount();
            i.Price = c.amount();
            i.Operator = c.text();
            const QString day = c.text();
            const QString time = c.text();
            // Day and time are joined with a space and trimmed, so a missing time leaves just the
            // day and both missing give an empty text.
            i.SaleDate = (day + QLatin1Char(' ') + time).trimmed();
            i.isGive = c.text();
            return i;
        });
}

CustomerAnalysis CustomerAnalysisReader::load(const QString &key, const QDate &start, const QDate &end) const
{
    CustomerAnalysis a;
    // The customer's key and the range of days, bound first in every list
    // that reads by date.
    auto keyAndDays = [&] {
        // Every date-filtered statement must put the key comparison first and the two date
        // comparisons next. kindCondition appends its codes after these, and they must line up
        // with the IN clause that follows in the text.
        QVariantList params{key};
        params << dayRange(start, end);
        return params;
    };

    // The record is read before the pictures because a business card's picture is only read when
    // its record was found.
    readList(a, "record", [&] { readRecord(a, key); });
    readList(a, "pictures", [&] { readPictures(a, key); });

    if (m_plan.hasCardLog)
        readList(a, "card log", [&] {
            QVariantList params = keyAndDays();
            const QString kinds = kindCondition("CardTypeID", m_plan.logKinds, params);
            // Read from the head office database, in time order with CardOpLsh breaking ties
            // within the same moment.
            a.cardLog = readRows<CardLogLine>(
                m_ho.db,
                QStringLiteral("SELECT HotelID, OpTypeFlag, OldCardValue, CardValue, NowCardValue, ZsCardValue, OldJiFenValue, "
                               "JiFenValue, NowJiFenValue, CheckTypeName, CreateDate, Operator FROM %1 "
                               "WHERE CardCode = ? AND CreateDate >= ? AND CreateDate < ?%2 "
                               "ORDER BY CreateDate, CreateTime, CardOpLsh")
                    .arg(m_ho.table(QStringLiteral("HY_CardValueOpLog")), kinds),
                params, [](Columns &c) {
                    CardLogLine l;
                    l.HotelID = c.text();
                    l.OpTypeFlag = c.text();
                    l.OldCardValue = c.amount();
                    l.CardValue = c.amount();
                    l.NowCardValue = c.amount();
                    l.ZsCardValue = c.amount();
                    l.OldJiFenValue = c.amount();
                    l.JiFenValue = c.amount();
                    l.NowJiFenValue = c.amount();
                    l.CheckTypeName = c.text();
                    l.CreateDate = c.text();
                    l.Operator = c.text();
                    return l;
                });
        });

    readList(a, "bills", [&] {
        QVariantList params = keyAndDays();
        QString sql;
        // Kinds that pay with the card read payment detail rows matched on VipID and CheckDate.
        // The other kinds read checked-out bills matched on AgioVipID and CheckoutDate. Both
        // statements select six columns in the same order, so one reader fills BillHead.
        if (m_plan.billsArePayments) {
            // The customer's payment rows, each with the visit of its bill.
            const QString kinds = kindCondition("d.VipType", m_plan.billKinds, params);
            // %1 receives the code filter and %2 the join tail. Because that tail carries the FROM
            // clause, the WHERE follows it.
            sql = QStringLiteral("SELECT d.HotelID, d.CKSN, d.RealMoney, d.BillJiFen, d.KeyOperator AS Operator, %2 "
                                 "WHERE d.VipID = ? AND d.CheckDate >= ? AND d.CheckDate < ?%1 "
                                 "ORDER BY d.CheckDate, d.CKSN")
                      .arg(kinds, qryBillHeadCalcFields());
        } else {
            const QString kinds = kindCondition("AgioVipType", m_plan.billKinds, params);
            sql = QStringLiteral("SELECT HotelID, CKSN, RealMoney, BillJiFen, Operator, KTSN FROM CY_CheckOut "
                                 "WHERE AgioVipID = ? AND CheckoutDate >= ? AND CheckoutDate < ?%1 AND isCheckOut = 'y' "
                                 "ORDER BY CheckoutDate, CKSN")
                      .arg(kinds);
        }
        // Bills are read from the local store, whatever the kind, while the card log and
        // complaints come from the head office database.
        a.bills = readRows<BillHead>(m_store, sql, params, [](Columns &c) {
            BillHead b;
            b.HotelID = c.text();
            b.CKSN = c.text();
            b.RealMoney = c.amount();
            b.BillJiFen = c.amount();
            b.Operator = c.text();
            b.KTSN = c.text();
            return b;
        });
        // Items are loaded only for the first bill in date order; the others show none until
        // requested through billItems.
        if (!a.bills.isEmpty())
            a.items = billItems(a.bills.first().KTSN);
    });

    if (m_plan.hasIntroduced)
        readList(a, "introduced customers", [&] {
            // Introduced customers are members whose GdCardNo is this key. No date range applies,
            // so every one ever introduced is listed.
            a.introduced = readRows<IntroducedCustomer>(
                m_ho.db,
                QStringLiteral("SELECT CardFaceID, ClientName, Sex, CardTypeName, Birthday, NowJiFen, Phone, Address, CreateDate "
                               "FROM %1 WHERE GdCardNo = ? ORDER BY CreateDate, CardCode")
                    .arg(m_ho.table(QStringLiteral("HY_Member"))),
                {key}, [](Columns &c) {
                    IntroducedCustomer p;
                    p.CardFaceID = c.text();
                    p.ClientName = c.text();
                    p.Sex = c.text();
                    p.CardTypeName = c.text();
                    p.Birthday = c.text();
                    p.NowJiFen = c.amount();
                    p.Phone = c.text();
                    p.Address = c.text();
                    p.CreateDate = c.text();
                    return p;
                });
        });

    readList(a, "complaints", [&] {
        QVariantList params = keyAndDays();
        // Complaints are read from the head office for the range, filtered on CardGroupID by the
        // plan's record codes.
        const QString kinds = kindCondition("CardGroupID", m_plan.recordKinds, params);
        a.complaints = readRows<ComplaintLine>(
            m_ho.db,
            QStringLiteral("SELECT CpTypeID, isAudit, WaiterName, Title, Operator, CreateDate, Auditor, AuditDate, Memo FROM %1 "
                           "WHERE CardCode = ? AND CreateDate >= ? AND CreateDate < ?%2 ORDER BY CreateDate, OpLsh")
                .arg(m_ho.table(QStringLiteral("Cs_ClientPlaintVisiter")), kinds),
            params, [](Columns &c) {
                ComplaintLine p;
                p.CpTypeID = c.text();
                p.isAudit = c.text();
                p.WaiterName = c.text();
                p.Title = c.text();
                p.Operator = c.text();
                p.CreateDate = c.text();
                p.Auditor = c.text();
                p.AuditDate = c.text();
                p.Memo = c.text();
                return p;
            });
    });

    if (m_plan.hasRedemptions)
        readList(a, "redemptions", [&] {
            QVariantList params = keyAndDays();
            const QString kinds = kindCondition("CardGroupID", m_plan.recordKinds, params);
            // Redemptions use the same record codes on CardGroupID as complaints, read from the
            // head office and ordered by date with OpLsh breaking ties.
            a.redemptions = readRows<RedemptionLine>(
                m_ho.db,
                QStringLiteral("SELECT OperateMode, ItemName, Number, GiveMoney, OldJiFen, JiFen, Operator, CreateDate, Memo "
                               "FROM %1 WHERE CardCode = ? AND CreateDate >= ? AND CreateDate < ?%2 "
                               "ORDER BY CreateDate, OpLsh")
                    .arg(m_ho.table(QStringLiteral("Cs_JiFenProductLog")), kinds),
                params, [](Columns &c) {
                    RedemptionLine l;
                    l.OperateMode = c.text();
                    l.ItemName = c.text();
                    l.Number = c.amount();
                    l.GiveMoney = c.amount();
                    l.OldJiFen = c.amount();
                    l.JiFen = c.amount();
                    l.Operator = c.text();
                    l.CreateDate = c.text();
                    l.Memo = c.text();
                    return l;
                });
        });

    // The message logs: from the first day's 00:00 through the whole last day.
    auto messages = [&](const char *table, const char *when, const char *who) {
        QVariantList params = keyAndDays();
        const QString kinds = kindCondition("CardGroupID", m_plan.messageKinds, params);
        return readRows<MessageLine>(
            m_store,
            QStringLiteral("SELECT ShortMsg, %2 AS MsgTime, %3 AS MsgOperator FROM %1 "
                           "WHERE CardCode = ? AND SendDateTime >= ? AND SendDateTime < ?%4 ORDER BY SendDateTime")
                .arg(QLatin1String(table), QLatin1String(when), QLatin1String(who), kinds),
            params, [](Columns &c) {
                // Elements of a braced initializer are evaluated left to right, so the three text
                // calls take ShortMsg, MsgTime and MsgOperator in that order.
                return MessageLine{c.text(), c.text(), c.text()};
            });
    };
    readList(a, "sent messages", [&] { a.sent = messages("Sms_SendLog", "SendDateTime", "SendOperator"); });
    readList(a, "received messages", [&] { a.received = messages("Sms_ReceiveLog", "CreateDateTime", "Operator"); });

    if (m_plan.hasVisits) {
        // Arrivals are visits opened at the store under this member code, leaving out cancelled
        // ones. They are filtered on RealDate and take no code filter.
        readList(a, "arrivals", [&] {
            QVariantList params = keyAndDays();
            a.arrivals = readRows<ArrivalLine>(
                m_store,
                QStringLiteral("SELECT RealDate, OpenTime, HandCardCode, CabinetCode, CardValue, CardJiFen, AdviserName, "
                               "CardCreateDate, CardLimitDate, PrvRealDate FROM CY_OpenDisk "
                               "WHERE MemberCode = ? AND isCancel = 'n' AND RealDate >= ? AND RealDate < ? "
                               "ORDER BY RealDate, OpenTime, YKSN"),
                params, [](Columns &c) {
                    ArrivalLine l;
                    l.RealDate = c.text();
                    l.RealTime = c.text();
                    l.HandCardCode = c.text();
                    l.CabinetCode = c.text();
                    l.CardValue = c.amount();
                    l.CardJiFen = c.amount();
                    l.MemberAdviser = c.text();
                    l.CardCreateDate = c.text();
                    l.CardLimitDate = c.text();
                    l.PrvRealDate = c.text();
                    return l;
                });
        });
        // Leave is filtered on the day each record was created, not on its StartDate or EndDate.
        readList(a, "leave", [&] {
            QVariantList params = keyAndDays();
            // Leave is kept on the store, where the leave list writes it.
            a.leaves = readRows<LeaveLine>(
                m_store,
                QStringLiteral("SELECT StartDate, EndDate, Title, Auditor, Operator, CreateDate FROM Cs_MemberBreak "
                               "WHERE CardCode = ? AND CreateDate >= ? AND CreateDate < ? ORDER BY CreateDate, OpLsh"),
                params, [](Columns &c) {
                    LeaveLine l;
                    l.StartDate = c.text();
                    l.EndDate = c.text();
                    l.Title = c.text();
                    l.Auditor = c.text();
                    l.Operator = c.text();
                    l.CreateDate = c.text();
                    return l;
                });
        });
    }
    return a;
}

} // namespace lumba::customer
