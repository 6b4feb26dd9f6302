/*
 * Keeps the head-office records of non-member clients and calling cards, and the two type lists
 * that group them. Each record kind has a list of column names paired with pointers to its QString
 * fields, and that one list drives both reading (fromRecord) and writing (storeRow), so a column
 * added there is read and saved alike. New records and types get their keys from GetBillNoIn on
 * the head office's counter table, and the writes here set isTransfer and isBackup to 'n'. Type
 * deletion refuses a type still referenced, and a calling card's picture is saved in the same
 * transaction as its row.
 */
#include "members/NonMemberClients.h"

#include "core/BillNoIn.h"
#include "core/Clock.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::members {

namespace {

// The InfoTypeID of client types in HY_InitInfo: loading and deleting client types filter on it,
// and new client types are inserted with it.
const QString kClientTypes = QStringLiteral("FHY");

// One column of a row type: its SQL name and the QString field it maps to. Only string fields fit,
// so keys and other fields outside the lists are read and written separately.
template <class Row>
struct Column
{
    const char *name;
    QString Row::*member;
};

// ClientServiceID and HotelID are not in the list: storeRow binds the key on its own, and HotelID
// is written only when a client is inserted.
const QList<Column<NonMemberClient>> &clientColumns()
{
    using C = NonMemberClient;
    static const QList<Column<C>> cols{
        {"ClientName", &C::ClientName}, {"Sex", &C::Sex},         {"ClientTypeID", &C::ClientTypeID},
        {"ClientLevel", &C::ClientLevel}, {"ClientServiceType", &C::ClientServiceType}, {"CardNumber", &C::CardNumber},
        {"ZhiWei", &C::ZhiWei},         {"Mobile", &C::Mobile},   {"Phone", &C::Phone},
        {"Fax", &C::Fax},               {"Email", &C::Email},     {"Address", &C::Address},
        {"PostCode", &C::PostCode},     {"Birthday", &C::Birthday}, {"CreateDateTime", &C::CreateDateTime},
        {"Memo", &C::Memo},
    };
    return cols;
}

// CardCode, CreateDate and HotelID are not in the list: the key is bound on its own, and the other
// two are written only on insert.
const QList<Column<CallingCard>> &cardColumns()
{
    using C = CallingCard;
    static const QList<Column<C>> cols{
        {"Name", &C::Name},       {"Sex", &C::Sex},         {"CallingCardTypeID", &C::CallingCardTypeID},
        {"CorpName", &C::CorpName}, {"Duty", &C::Duty},     {"Mobile", &C::Mobile},
        {"Phone", &C::Phone},     {"Fax", &C::Fax},         {"Email", &C::Email},
        {"Http", &C::Http},       {"Address", &C::Address}, {"Postcode", &C::Postcode},
        {"Birthday", &C::Birthday}, {"Memo", &C::Memo},
    };
    return cols;
}

// Copies each listed column by name into a default-built row; a name missing from the record gives
// an invalid value and so an empty string.
template <class Row>
Row fromRecord(const QSqlRecord &r, const QList<Column<Row>> &cols)
{
    Row row;
    for (const Column<Row> &c : cols)
        row.*c.member = r.value(QLatin1String(c.name)).toString();
    return row;
}

// Inserts a new row (key, the edited columns, the columns set once: a new
// row always has some) or updates the edited columns of a stored one;
// false when the stored row is gone.
template <class Row>
bool storeRow(Db &db, const QString &table, const char *keyColumn, const QString &key, const Row &row,
              const QList<Column<Row>> &cols, const QStringList &onceColumns, const QVariantList &onceValues)
{
    QStringList names;
    QVariantList values;
    for (const Column<Row> &c : cols) {
        names << QLatin1String(c.name);
        values << row.*c.member;
    }
    // The presence of once-columns, not a flag, chooses the insert, and callers pass them only for
    // new rows. With the client columns and HotelID, the insert names the sixteen columns, then
    // ClientServiceID and HotelID: eighteen placeholders, plus the two literal flags.
    if (!onceColumns.isEmpty()) {
        names << QLatin1String(keyColumn) << onceColumns;
        values << key << onceValues;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2, isTransfer, isBackup) VALUES (%3, 'n', 'n')")
                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        // An insert returns true; only the update path can report a missing row.
        return true;
    }
    // Each listed column is set, so the values already stand in the order of the names; the key is
    // appended last for the WHERE placeholder.
    QStringList sets;
    for (const QString &n : names)
        sets << n + QStringLiteral(" = ?");
    values << key;
    // No affected row means no stored row had the key.
    return db.execAffected(QStringLiteral("UPDATE %1 SET %2, isTransfer = 'n', isBackup = 'n' WHERE %3 = ?")
                               .arg(table, sets.join(QStringLiteral(", ")), QLatin1String(keyColumn)),
                           values)
           > 0;
}

// Dates are stored as text with a four-digit year and zero-padded month and day.
QString today(const Clock &clock)
{
    return clock.today().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Client types come from the HY_InitInfo rows of kClientTypes, calling-card types from their own
// table; both give code and name in code order.
QList<NamedType> loadPeopleTypes(const HeadOfficeDb &ho, PeopleList list)
{
    const QList<QSqlRecord> rows =
        list == PeopleList::Clients
            ? ho.db.rows(QStringLiteral("SELECT InfoCode, InfoName FROM %1 WHERE InfoTypeID = ? ORDER BY InfoCode")
                             .arg(ho.table(QStringLiteral("HY_InitInfo"))),
                         {kClientTypes})
            : ho.db.rows(QStringLiteral("SELECT CallingCardTypeID, CallingCardTypeName FROM %1 ORDER BY CallingCardTypeID")
                             .arg(ho.table(QStringLiteral("HY_CallingCardType"))));
    QList<NamedType> out;
    for (const QSqlRecord &r : rows)
        out << NamedType{r.value(0).toString(), r.value(1).toString()};
    return out;
}

// Drops the types whose name is empty or only whitespace; codes are not checked and the order is
// kept.
QList<NamedType> typeTreeNodes(const QList<NamedType> &types)
{
    QList<NamedType> out;
    for (const NamedType &t : types) {
        if (!t.Name.trimmed().isEmpty())
            out << t;
    }
    return out;
}

// The code comes from the "MPType" counter, which both type lists share; the name starts empty.
NamedType newPeopleType(const HeadOfficeDb &ho, const Clock &clock)
{
    return NamedType{GetBillNoIn(ho.db, ho.counterTable(), clock, QStringLiteral("MPType")), {}};
}

// isNew chooses insert or update; an update that finds no row changes nothing and reports nothing.
// HotelID is written only on insert.
void saveType(const HeadOfficeDb &ho, PeopleList list, const NamedType &type, bool isNew, const QString &hotelId)
{
    if (list == PeopleList::Clients) {
        const QString table = ho.table(QStringLiteral("HY_InitInfo"));
        if (isNew)
            ho.db.exec(QStringLiteral("INSERT INTO %1 (InfoCode, InfoName, InfoTypeID, HotelID, isTransfer, isBackup) "
                                      "VALUES (?, ?, ?, ?, 'n', 'n')")
                           .arg(table),
                       {type.Code, type.Name, kClientTypes, hotelId});
        else
            ho.db.exec(QStringLiteral("UPDATE %1 SET InfoName = ?, isTransfer = 'n', isBackup = 'n' WHERE InfoCode = ?").arg(table),
                       {type.Name, type.Code});
        return;
    }
    const QString table = ho.table(QStringLiteral("HY_CallingCardType"));
    if (isNew)
        ho.db.exec(QStringLiteral("INSERT INTO %1 (CallingCardTypeID, CallingCardTypeName, HotelID, isTransfer, isBackup) "
                                  "VALUES (?, ?, ?, 'n', 'n')")
                       .arg(table),
                   {type.Code, type.Name, hotelId});
    else
        ho.db.exec(QStringLiteral("UPDATE %1 SET CallingCardTypeName = ?, isTransfer = 'n', isBackup = 'n' WHERE CallingCardTypeID = ?")
                       .arg(table),
                   {type.Name, type.Code});
}

// Each DELETE carries its own in-use test in NOT EXISTS, so within that one statement a type is
// removed only when no record refers to it.
TypeDeleteStatus deleteType(const HeadOfficeDb &ho, PeopleList list, const QString &code)
{
    int n = 0;
    if (list == PeopleList::Clients)
        n = ho.db.execAffected(QStringLiteral("DELETE FROM %1 WHERE InfoCode = ? AND InfoTypeID = ? "
                                              "AND NOT EXISTS (SELECT 1 FROM %2 WHERE ClientTypeID = ?)")
                                   .arg(ho.table(QStringLiteral("HY_InitInfo")), ho.table(QStringLiteral("HY_ClientService"))),
                               {code, kClientTypes, code});
    else
        n = ho.db.execAffected(QStringLiteral("DELETE FROM %1 WHERE CallingCardTypeID = ? "
                                              "AND NOT EXISTS (SELECT 1 FROM %2 WHERE CallingCardTypeID = ?)")
                                   .arg(ho.table(QStringLiteral("HY_CallingCardType")), ho.table(QStringLiteral("HY_CallingCard"))),
                               {code, code});
    if (n > 0)
        return TypeDeleteStatus::Deleted;
    // Nothing deleted: either records of the type stand, or the type was
    // already gone (then there is nothing to refuse).
    const int used =
        list == PeopleList::Clients
            ? ho.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ClientTypeID = ?").arg(ho.table(QStringLiteral("HY_ClientService"))),
                           {code}).toInt()
            : ho.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CallingCardTypeID = ?").arg(ho.table(QStringLiteral("HY_CallingCard"))),
                           {code}).toInt();
    // A type that was already gone and has no records reports Deleted; one with records reports
    // InUse whether or not its type row still exists.
    return used > 0 ? TypeDeleteStatus::InUse : TypeDeleteStatus::Deleted;
}

// Only defaults are set here: the key from the "CS" counter, sex 男, birthday and creation date
// both today, and the given hotel. Nothing is written until saveNonMemberClient is called with
// isNew.
NonMemberClient newNonMemberClient(const HeadOfficeDb &ho, const Clock &clock, const QString &hotelId)
{
    NonMemberClient c;
    c.ClientServiceID = GetBillNoIn(ho.db, ho.counterTable(), clock, QStringLiteral("CS"));
    c.Sex = QStringLiteral("男");
    c.Birthday = today(clock);
    c.CreateDateTime = today(clock);
    c.HotelID = hotelId;
    return c;
}

// The clause is appended right after the table name, so it must begin with a space, as " WHERE
// ClientTypeID = ?"; an empty one selects every client. SELECT * lets fromRecord find its columns
// by name.
static QList<NonMemberClient> clientsWhere(const HeadOfficeDb &ho, const QString &where, const QVariantList &values)
{
    QList<NonMemberClient> out;
    for (const QSqlRecord &r : ho.db.rows(QStringLiteral("SELECT * FROM %1%2 ORDER BY ClientServiceID")
                                              .arg(ho.table(QStringLiteral("HY_ClientService")), where),
                                          values)) {
        NonMemberClient c = fromRecord(r, clientColumns());
        c.ClientServiceID = r.value(QStringLiteral("ClientServiceID")).toString();
        c.HotelID = r.value(QStringLiteral("HotelID")).toString();
        out << c;
    }
    return out;
}

QList<NonMemberClient> loadClientsOfType(const HeadOfficeDb &ho, const QString &typeCode)
{
    return clientsWhere(ho, QStringLiteral(" WHERE ClientTypeID = ?"), {typeCode});
}

QList<NonMemberClient> loadNonMemberClients(const HeadOfficeDb &ho)
{
    return clientsWhere(ho, {}, {});
}

// A new client passes HotelID as a once-column, which makes storeRow insert; a stored one has its
// listed columns updated, and false means its row is gone.
bool saveNonMemberClient(const HeadOfficeDb &ho, const NonMemberClient &c, bool isNew)
{
    return storeRow(ho.db, ho.table(QStringLiteral("HY_ClientService")), "ClientServiceID", c.ClientServiceID, c, clientColumns(),
                    isNew ? QStringList{QStringLiteral("HotelID")} : QStringList{},
                    isNew ? QVariantList{c.HotelID} : QVariantList{});
}

// Only the columns whose member pointers are in the selection are written, in the order of
// clientColumns.
bool saveNonMemberClientColumns(const HeadOfficeDb &ho, const NonMemberClient &c, const QList<QString NonMemberClient::*> &columns)
{
    QList<Column<NonMemberClient>> cols;
    for (const Column<NonMemberClient> &col : clientColumns())
        if (columns.contains(col.member))
            cols << col;
    // An empty selection, or one naming no listed column, writes nothing and returns true without
    // checking that the row exists.
    if (cols.isEmpty())
        return true;
    // With no once-columns this always takes the update path, so a client never inserted gives
    // false.
    return storeRow(ho.db, ho.table(QStringLiteral("HY_ClientService")), "ClientServiceID", c.ClientServiceID, c, cols, {}, {});
}

void deleteNonMemberClient(const HeadOfficeDb &ho, const QString &clientServiceId)
{
    // Deleting a key that is not stored affects no row and reports nothing.
    ho.db.exec(QStringLiteral("DELETE FROM %1 WHERE ClientServiceID = ?").arg(ho.table(QStringLiteral("HY_ClientService"))),
               {clientServiceId});
}

CallingCard newCallingCard(const HeadOfficeDb &ho, const Clock &clock, const QString &hotelId)
{
    CallingCard c;
    c.CardCode = GetBillNoIn(ho.db, ho.counterTable(), clock, QStringLiteral("MP"));
    c.Sex = QStringLiteral("男");
    c.Birthday = today(clock);
    c.CreateDate = today(clock);
    c.HotelID = hotelId;
    return c;
}

static QList<CallingCard> callingCardsWhere(const HeadOfficeDb &ho, const QString &where, const QVariantList &values)
{
    QList<CallingCard> out;
    for (const QSqlRecord &r : ho.db.rows(QStringLiteral("SELECT CardCode, Name, Sex, CallingCardTypeID, CorpName, Duty, Mobile, Phone, "
                                                         "Fax, Email, Http, Address, Postcode, Birthday, Memo, CreateDate, HotelID "
                                                         "FROM %1%2 ORDER BY CardCode")
                                              .arg(ho.table(QStringLiteral("HY_CallingCard")), where),
                                          values)) {
        // The explicit column list covers the names of cardColumns plus the three copied below;
        // mpImage is not read here but by loadCallingCardPicture.
        CallingCard c = fromRecord(r, cardColumns());
        c.CardCode = r.value(QStringLiteral("CardCode")).toString();
        c.CreateDate = r.value(QStringLiteral("CreateDate")).toString();
        c.HotelID = r.value(QStringLiteral("HotelID")).toString();
        out << c;
    }
    return out;
}

QList<CallingCard> loadCallingCardsOfType(const HeadOfficeDb &ho, const QString &typeCode)
{
    return callingCardsWhere(ho, QStringLiteral(" WHERE CallingCardTypeID = ?"), {typeCode});
}

QList<CallingCard> loadCallingCards(const HeadOfficeDb &ho)
{
    return callingCardsWhere(ho, {}, {});
}

QByteArray loadCallingCardPicture(const HeadOfficeDb &ho, const QString &cardCode)
{
    return ho.db.scalar(QStringLiteral("SELECT mpImage FROM %1 WHERE CardCode = ?").arg(ho.table(QStringLiteral("HY_CallingCard"))),
                        {cardCode})
        .toByteArray();
}

bool saveCallingCard(const HeadOfficeDb &ho, const CallingCard &c, bool isNew, const PictureChange &picture)
{
    const QString table = ho.table(QStringLiteral("HY_CallingCard"));
    // The row and its picture change in one transaction; the early return below skips both the
    // picture update and the commit.
    Db::Transaction tx(ho.db);
    if (!storeRow(ho.db, table, "CardCode", c.CardCode, c, cardColumns(),
                  isNew ? QStringList{QStringLiteral("CreateDate"), QStringLiteral("HotelID")} : QStringList{},
                  isNew ? QVariantList{c.CreateDate, c.HotelID} : QVariantList{}))
        return false;
    // Keep leaves mpImage as it is; Set writes the JPEG bytes; any other kind writes a null of
    // byte-array type, clearing the picture.
    if (picture.kind != PictureChange::Kind::Keep)
        ho.db.exec(QStringLiteral("UPDATE %1 SET mpImage = ? WHERE CardCode = ?").arg(table),
                   {picture.kind == PictureChange::Kind::Set ? QVariant(picture.jpeg) : QVariant(QMetaType::fromType<QByteArray>()),
                    c.CardCode});
    tx.commit();
    return true;
}

void deleteCallingCard(const HeadOfficeDb &ho, const QString &cardCode)
{
    ho.db.exec(QStringLiteral("DELETE FROM %1 WHERE CardCode = ?").arg(ho.table(QStringLiteral("HY_CallingCard"))), {cardCode});
}

} // namespace lumba::members
