/*
 * Reads, creates, saves and deletes on-account clients in the head office's HY_QianYueKF table,
 * with their photo and signature in HY_CardImage. Two static lists pair column names with record
 * members. ClientFieldIndex turns those names into positions once per statement, and fillClient
 * copies each row through them, so loading, the insert and the guarded update all walk the same
 * lists in the same order. A save runs in one transaction: first the client row (an insert, or an
 * update guarded by the loaded values), then the picture row. A delete runs in a transaction over
 * two databases, so the store's operation log commits together with the head office delete.
 */
#include "members/OnAccountClients.h"

#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/RecordValues.h"
#include "core/Rights.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace lumba::members {

namespace {

// Written to CardTypeID of a new client, and used as the CardGroupID that keys the client's
// pictures in HY_CardImage.
const QString kOnAccountKind = QStringLiteral("GuaZhang");

// The text columns the record window edits, with their members.
struct TextColumn
{
    const char *name;
    // A pointer to member, so one loop can read or write every listed column of any record.
    QString OnAccountClientRecord::*member;
};

// Built once, on first use. ClientFieldIndex::edited[i] and the insert's column order both depend
// on this list keeping the same order on every call.
const QList<TextColumn> &editedTexts()
{
    static const QList<TextColumn> cols{
        {"UnitName", &OnAccountClientRecord::UnitName},       {"isCalJiFenAndAgio", &OnAccountClientRecord::isCalJiFenAndAgio},
        {"CreateDate", &OnAccountClientRecord::CreateDate},   {"Birthday", &OnAccountClientRecord::Birthday},
        {"Linkman", &OnAccountClientRecord::Linkman},         {"Phone", &OnAccountClientRecord::Phone},
        {"Fax", &OnAccountClientRecord::Fax},                 {"Address", &OnAccountClientRecord::Address},
        {"PostCode", &OnAccountClientRecord::PostCode},       {"Email", &OnAccountClientRecord::Email},
        {"BankName", &OnAccountClientRecord::BankName},       {"BankAccount", &OnAccountClientRecord::BankAccount},
        {"MoneyInOut", &OnAccountClientRecord::MoneyInOut},   {"Shuihao", &OnAccountClientRecord::Shuihao},
        {"MoneyType", &OnAccountClientRecord::MoneyType},     {"GdCardNo", &OnAccountClientRecord::GdCardNo},
        {"Memo", &OnAccountClientRecord::Memo},               {"AdviserCode", &OnAccountClientRecord::AdviserCode},
        {"AdviserName", &OnAccountClientRecord::AdviserName}, {"XingZuo", &OnAccountClientRecord::XingZuo},
        {"ShuXiang", &OnAccountClientRecord::ShuXiang},       {"XuXing", &OnAccountClientRecord::XuXing},
        {"HeightBMI", &OnAccountClientRecord::HeightBMI},     {"SanWeiDu", &OnAccountClientRecord::SanWeiDu},
        {"XuYa", &OnAccountClientRecord::XuYa},               {"MaiBo", &OnAccountClientRecord::MaiBo},
        {"QQCode", &OnAccountClientRecord::QQCode},           {"MSNCode", &OnAccountClientRecord::MSNCode},
        {"ZhiYe", &OnAccountClientRecord::ZhiYe},             {"PaperTypeID", &OnAccountClientRecord::PaperTypeID},
        {"PaperTypeName", &OnAccountClientRecord::PaperTypeName}, {"HomePhone", &OnAccountClientRecord::HomePhone},
        {"JiGuan", &OnAccountClientRecord::JiGuan},           {"CarCode", &OnAccountClientRecord::CarCode},
        {"ChengHu", &OnAccountClientRecord::ChengHu},         {"XinYang", &OnAccountClientRecord::XinYang},
        {"JinJi", &OnAccountClientRecord::JinJi},             {"LifeXiGuan", &OnAccountClientRecord::LifeXiGuan},
        {"XingQHH", &OnAccountClientRecord::XingQHH},
    };
    return cols;
}

// Columns set once, when the client is made.
const QList<TextColumn> &newOnlyTexts()
{
    // Only the insert branch of saveOnAccountClient writes these columns. The guarded update never
    // sets or checks them.
    static const QList<TextColumn> cols{
        {"CardTypeID", &OnAccountClientRecord::CardTypeID}, {"CardTypeName", &OnAccountClientRecord::CardTypeName},
        {"isAttach", &OnAccountClientRecord::isAttach},     {"Operator", &OnAccountClientRecord::Operator},
        {"HotelID", &OnAccountClientRecord::HotelID},       {"ClientTypeID", &OnAccountClientRecord::ClientTypeID},
        {"ClientTypeName", &OnAccountClientRecord::ClientTypeName},
    };
    return cols;
}

using values::money;

// Where each column stands in the rows of one statement, found once for
// all its rows rather than by name in every row.
struct ClientFieldIndex
{
    explicit ClientFieldIndex(const QSqlRecord &r)
    {
        // indexOf gives -1 for a column the record lacks. fillClient reads that position as an
        // empty value instead of indexing out of range.
        const auto at = [&](const char *name) { return r.indexOf(QLatin1String(name)); };
        wldwId = at("WldwID");
        for (const TextColumn &col : editedTexts())
            edited << at(col.name);
        for (const TextColumn &col : newOnlyTexts())
            newOnly << at(col.name);
        // This order fixes the meaning of each money position: fillClient reads money(0) as
        // GuaZhangMoney through money(7) as CalTimes. A name added here must also be read at the
        // same index there.
        for (const char *name : {"GuaZhangMoney", "YFKMoney", "LimitMoney", "CzSumMoney", "XFMoneyOrTimes", "NowJiFen",
                                 "AgioRate", "CalTimes"})
            money << at(name);
        prvRealDate = at("PrvRealDate");
    }
    int wldwId = -1;
    QList<int> edited;
    QList<int> newOnly;
    QList<int> money;
    int prvRealDate = -1;
};

// A client from the values of a row, each taken from where the index
// found its column (a column the row lacks reads as empty).
template<typename ValueAt>
void fillClient(OnAccountClientRecord &c, const ClientFieldIndex &ix, const ValueAt &valueAt)
{
    // Guards every read, so a missing column gives a null QVariant, which becomes an empty string
    // or a default Money.
    auto value = [&](int i) { return i < 0 ? QVariant() : valueAt(i); };
    auto text = [&](int i) { return value(i).toString(); };
    // Takes a position in ix.money, not a column index, so money(3) means the column found for
    // CzSumMoney.
    auto money = [&](int i) { return Money::fromVariant(value(ix.money.at(i))); };
    c.WldwID = text(ix.wldwId);
    for (int i = 0; i < editedTexts().size(); ++i)
        c.*editedTexts().at(i).member = text(ix.edited.at(i));
    for (int i = 0; i < newOnlyTexts().size(); ++i)
        c.*newOnlyTexts().at(i).member = text(ix.newOnly.at(i));
    // Stored without surrounding blanks, so a padded value reads as its plain text.
    c.isCalJiFenAndAgio = c.isCalJiFenAndAgio.trimmed();
    c.GuaZhangMoney = money(0);
    c.YFKMoney = money(1);
    c.LimitMoney = money(2);
    c.CzSumMoney = money(3);
    c.XFMoneyOrTimes = money(4);
    c.NowJiFen = money(5);
    c.AgioRate = money(6);
    c.CalTimes = money(7);
    c.PrvRealDate = text(ix.prvRealDate);
}

OnAccountClientRecord fromRecord(const QSqlRecord &r)
{
    OnAccountClientRecord c;
    // Builds an index for this single record. Lists go through onAccountClientsFrom instead, which
    // builds one index for all rows.
    fillClient(c, ClientFieldIndex(r), [&](int i) { return r.value(i); });
    return c;
}

} // namespace

OnAccountClientRecord newOnAccountClient(const QDateTime &now, const QString &operatorName, const QString &hotelId)
{
    OnAccountClientRecord c;
    // Twelve digits down to the second. Two clients made in the same second get the same number,
    // and the insert then reports Duplicate. The number is all digits, so isValidAccountNumber
    // accepts it.
    c.WldwID = now.toString(QStringLiteral("yyMMddHHmmss"));
    c.CardTypeID = kOnAccountKind;
    c.CardTypeName = QStringLiteral("挂帐客户");
    // Rate and times start at 1. Every other Money member, including LimitMoney and the balances,
    // keeps its default.
    c.AgioRate = Money::fromYuan(1);
    c.isCalJiFenAndAgio = QStringLiteral("0");
    c.CalTimes = Money::fromYuan(1);
    c.isAttach = QStringLiteral("n");
    c.CreateDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    c.Birthday = c.CreateDate;
    c.MoneyType = QStringLiteral("人民币");
    c.Operator = operatorName;
    c.HotelID = hotelId;
    return c;
}

QList<OnAccountClientRecord> loadOnAccountClients(const HeadOfficeDb &ho)
{
    // The table name comes from ho.table, and the rows are sorted by account number before they
    // are read.
    QSqlQuery q = ho.db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY WldwID").arg(ho.table(QStringLiteral("HY_QianYueKF"))));
    return onAccountClientsFrom(q);
}

QList<OnAccountClientRecord> onAccountClientsFrom(QSqlQuery &q)
{
    QList<OnAccountClientRecord> out;
    // Indexed from the statement's record before the first next(), and reused for every row.
    const ClientFieldIndex ix(q.record());
    while (q.next())
        fillClient(out.emplaceBack(), ix, [&](int i) { return q.value(i); });
    return out;
}

std::optional<OnAccountClientRecord> loadOnAccountClient(const HeadOfficeDb &ho, const QString &wldwId)
{
    // No row means no client: nullopt, not an empty record.
    const auto r = ho.db.row(QStringLiteral("SELECT * FROM %1 WHERE WldwID = ?").arg(ho.table(QStringLiteral("HY_QianYueKF"))), {wldwId});
    if (!r)
        return std::nullopt;
    return fromRecord(*r);
}

ClientPictures loadClientPictures(const HeadOfficeDb &ho, const QString &wldwId)
{
    ClientPictures p;
    // Keyed by the account number and the GuaZhang group. With no picture row, both arrays stay
    // empty.
    const auto r = ho.db.row(QStringLiteral("SELECT PhotoImg, UnderWriteImg FROM %1 WHERE CardCode = ? AND CardGroupID = ?")
                                 .arg(ho.table(QStringLiteral("HY_CardImage"))),
                             {wldwId, kOnAccountKind});
    if (r) {
        p.PhotoImg = r->value(0).toByteArray();
        p.UnderWriteImg = r->value(1).toByteArray();
    }
    return p;
}

bool isValidAccountNumber(const QString &wldwId)
{
    // Anchored at both ends, and + needs at least one character, so an empty number fails. Only
    // ASCII letters and digits pass: "A12" matches, while "A-12" or "A 12" does not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    return re.match(wldwId).hasMatch();
}

ClientSaveStatus saveOnAccountClient(const HeadOfficeDb &ho, const OnAccountClientRecord &c, bool isNew, const PictureChange &photo,
                                     const PictureChange &signature, const OnAccountClientRecord &asLoaded)
{
    const QString table = ho.table(QStringLiteral("HY_QianYueKF"));
    // Every early return below (Duplicate, Gone, Changed) leaves before tx.commit().
    Db::Transaction tx(ho.db);
    if (isNew) {
        QStringList cols;
        QVariantList values;
        for (const TextColumn &col : editedTexts()) {
            cols << QLatin1String(col.name);
            values << c.*col.member;
        }
        // The two edited money columns, converted by values::money for binding.
        cols << QStringLiteral("LimitMoney") << QStringLiteral("AgioRate");
        values << money(c.LimitMoney) << money(c.AgioRate);
        for (const TextColumn &col : newOnlyTexts()) {
            cols << QLatin1String(col.name);
            values << c.*col.member;
        }
        // The balance columns are written only at creation; the update branch never touches them.
        cols << QStringLiteral("WldwID") << QStringLiteral("GuaZhangMoney") << QStringLiteral("YFKMoney")
             << QStringLiteral("XFMoneyOrTimes") << QStringLiteral("NowJiFen") << QStringLiteral("CalTimes");
        values << c.WldwID << money(c.GuaZhangMoney) << money(c.YFKMoney) << money(c.XFMoneyOrTimes) << money(c.NowJiFen) << money(c.CalTimes);
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // Every write marks the row isTransfer and isBackup 'n'. ON CONFLICT DO NOTHING turns a
        // taken WldwID into zero affected rows rather than an error, so it relies on WldwID being
        // unique in the table.
        const int n = ho.db.execAffected(QStringLiteral("INSERT INTO %1 (%2, isTransfer, isBackup) VALUES (%3, 'n', 'n') "
                                                        "ON CONFLICT (WldwID) DO NOTHING")
                                             .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                         values);
        if (n == 0)
            return ClientSaveStatus::Duplicate;
    } else {
        // Only what the window changed, each column while it still holds
        // the value the window loaded: another workstation's change of the
        // same column is not overwritten, one of another column is kept.
        QStringList sets, guards;
        QVariantList setValues, guardValues;
        for (const TextColumn &col : editedTexts()) {
            // An unchanged column is neither set nor guarded, so another workstation's change to
            // it survives this save.
            if (c.*col.member == asLoaded.*col.member)
                continue;
            sets << QLatin1String(col.name) + QStringLiteral(" = ?");
            setValues << c.*col.member;
            // Both sides are coalesced to '', so a NULL in the row matches the empty string that
            // fillClient read for it: NULL on the row and "" loaded compares '' = ''.
            guards << QStringLiteral("COALESCE(%1, '') = COALESCE(?, '')").arg(QLatin1String(col.name));
            guardValues << asLoaded.*col.member;
        }
        for (const auto &[name, member] : {std::pair{"LimitMoney", &OnAccountClientRecord::LimitMoney},
                                           std::pair{"AgioRate", &OnAccountClientRecord::AgioRate}}) {
            if (c.*member == asLoaded.*member)
                continue;
            // Amounts are bound as numeric casts. The guard treats a NULL amount as 0 and compares
            // exactly.
            sets << QLatin1String(name) + QStringLiteral(" = CAST(? AS NUMERIC)");
            setValues << money(c.*member);
            guards << QStringLiteral("COALESCE(%1, 0) = CAST(? AS NUMERIC)").arg(QLatin1String(name));
            guardValues << money(asLoaded.*member);
        }
        // Checked on its own, so a zero-row update can be told apart: Gone when the row is
        // missing, Changed when a guard failed. It runs even when no column changed, so a
        // picture-only save on a deleted client also returns Gone.
        const bool exists = ho.db.row(QStringLiteral("SELECT 1 FROM %1 WHERE WldwID = ?").arg(table), {c.WldwID}).has_value();
        if (!exists)
            return ClientSaveStatus::Gone;
        // With no column changed, the update is skipped but the pictures are still saved.
        if (!sets.isEmpty()) {
            // WldwID becomes the first guard, so the bound values run in placeholder order: the
            // SET values, then WldwID, then the loaded values for each guard.
            guards.prepend(QStringLiteral("WldwID = ?"));
            const int n = ho.db.execAffected(QStringLiteral("UPDATE %1 SET %2, isTransfer = 'n', isBackup = 'n' WHERE %3")
                                                 .arg(table, sets.join(QStringLiteral(", ")), guards.join(QStringLiteral(" AND "))),
                                             setValues + QVariantList{c.WldwID} + guardValues);
            // The row existed a moment earlier, so zero rows means some guarded column no longer
            // holds the value the window loaded.
            if (n == 0)
                return ClientSaveStatus::Changed;
        }
    }

    // The picture row of the client's number: made when missing, then the
    // pictures chosen or taken in the window.
    const QString images = ho.table(QStringLiteral("HY_CardImage"));
    // Runs on every save. DO NOTHING keeps an existing row, and its pictures, untouched.
    ho.db.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardGroupID, isTransfer, isBackup) VALUES (?, ?, 'n', 'n') "
                              "ON CONFLICT (CardCode, CardGroupID) DO NOTHING")
                   .arg(images),
               {c.WldwID, kOnAccountKind});
    QStringList sets;
    QVariantList pics;
    // Keep binds nothing. Set binds the JPEG bytes. Clear binds a null QByteArray variant, so the
    // column becomes NULL.
    auto add = [&](const char *column, const PictureChange &change) {
        if (change.kind == PictureChange::Kind::Keep)
            return;
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        pics << (change.kind == PictureChange::Kind::Set ? QVariant(change.jpeg) : QVariant(QMetaType::fromType<QByteArray>()));
    };
    add("PhotoImg", photo);
    add("UnderWriteImg", signature);
    // When both pictures are kept, the picture row is only ensured, never updated.
    if (!sets.isEmpty()) {
        pics << c.WldwID << kOnAccountKind;
        ho.db.exec(QStringLiteral("UPDATE %1 SET %2, isTransfer = 'n', isBackup = 'n' WHERE CardCode = ? AND CardGroupID = ?")
                       .arg(images, sets.join(QStringLiteral(", "))),
                   pics);
    }
    // Commits the client row and the picture row together.
    tx.commit();
    return ClientSaveStatus::Saved;
}

ClientDeleteStatus deleteOnAccountClient(Db &store, const HeadOfficeDb &ho, const QString &wldwId, const OperationLogEntry &log)
{
    const QString table = ho.table(QStringLiteral("HY_QianYueKF"));
    // Covers the store and the head office. The delete and the log row commit together at
    // work.commit(), and the early returns leave before it.
    CrossDbTransaction work(store, ho.db, ho.schema);
    // Reads UnitName for the log text. Finding the row also separates Gone from NotZero below.
    const auto r = ho.db.row(QStringLiteral("SELECT UnitName FROM %1 WHERE WldwID = ?").arg(table), {wldwId});
    if (!r)
        return ClientDeleteStatus::Gone;
    // Deleted only while nothing is owed and nothing prepaid, checked in
    // the delete itself.
    const int n = ho.db.execAffected(QStringLiteral("DELETE FROM %1 WHERE WldwID = ? AND COALESCE(GuaZhangMoney, 0) = 0 "
                                                    "AND COALESCE(YFKMoney, 0) = 0")
                                         .arg(table),
                                     {wldwId});
    // The row existed, so zero deletes means a balance stood. For example, GuaZhangMoney 12.5
    // gives NotZero. NULL balances count as 0.
    if (n == 0)
        return ClientDeleteStatus::NotZero;
    // Logs the account number and the unit name as read before the delete.
    WriteOperateLog(store, log.operatorName, log.curPosName, log.now, QStringLiteral("HK"),
                    QStringLiteral("挂帐卡号:") + wldwId + QStringLiteral(" ") + QStringLiteral("挂帐客户:") + r->value(0).toString()
                        + QStringLiteral(" 被删除"),
                    QStringLiteral("挂帐客户"));
    work.commit();
    return ClientDeleteStatus::Deleted;
}

} // namespace lumba::members
