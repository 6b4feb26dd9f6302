/*
 * Stores, finds and prepares skin checks, and merges picked phrases into the check form's boxes.
 * Every read builds its rows through checkFrom, and every write takes its values from checkValues,
 * both in the column order of kCheckColumns. begin gives an unsaved check a free time-based
 * number. save checks the form with checkForm first. It then inserts or updates the row and
 * applies the photo changes inside one transaction, so any DbError leaves the database untouched
 * and the caller's check unchanged.
 */
#include "customer/SkinChecks.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"

#include <QFile>
#include <QSqlQuery>

namespace lumba::customer {

namespace {

// Numbers built from the short date and the time to the second, with no prefix. save gets the
// moment back by parsing "20" plus the number as yyyyMMddHHmmss.
TimeStampedKey checkNumbers()
{
    return {QString(), TimeStampedKey::Date::Short, TimeStampedKey::Time::Seconds};
}

// checkFrom reads these by index 0 to 12, and the INSERT in save has one placeholder for each. A
// column added here must be added in all three places.
const QString kCheckColumns = QStringLiteral(
    "CheckLsh, CardCode, CardFaceID, CardGroupID, ClientName, BuWeiName, BuWeiStatus, NoticeLog, DoctorRxLog, Operator, "
    "CreateDate, WaiterCode, WaiterName");

// The photo columns are never read here. stored is set because every row comes from the table, so
// a later save updates the row rather than inserting it.
SkinCheck checkFrom(const QSqlQuery &q)
{
    SkinCheck c;
    c.CheckLsh = q.value(0).toString();
    c.CardCode = q.value(1).toString();
    c.CardFaceID = q.value(2).toString();
    c.CardGroupID = q.value(3).toString();
    c.ClientName = q.value(4).toString();
    c.BuWeiName = q.value(5).toString();
    c.BuWeiStatus = q.value(6).toString();
    c.NoticeLog = q.value(7).toString();
    c.DoctorRxLog = q.value(8).toString();
    c.Operator = q.value(9).toString();
    c.CreateDate = q.value(10).toString();
    c.WaiterCode = q.value(11).toString();
    c.WaiterName = q.value(12).toString();
    c.stored = true;
    return c;
}

QList<SkinCheck> checksOf(Db &db, const QString &sql, const QVariantList &params)
{
    QList<SkinCheck> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << checkFrom(q);
    return out;
}

// The values after the number, in kCheckColumns' order, cut to their widths.
QVariantList checkValues(const SkinCheck &c)
{
    // NoticeLog and DoctorRxLog are rich texts and go in whole. Every other text is cut to its
    // column's width.
    return {cutToWidth(c.CardCode, kCheckCodeWidth), cutToWidth(c.CardFaceID, kCheckCodeWidth),
            cutToWidth(c.CardGroupID, kCheckCodeWidth), cutToWidth(c.ClientName, kCheckTextWidth),
            cutToWidth(c.BuWeiName, kCheckTextWidth), cutToWidth(c.BuWeiStatus, kCheckTextWidth), c.NoticeLog,
            c.DoctorRxLog, cutToWidth(c.Operator, kCheckTextWidth), cutToWidth(c.CreateDate, kCheckCodeWidth),
            cutToWidth(c.WaiterCode, kCheckCodeWidth), cutToWidth(c.WaiterName, kCheckTextWidth)};
}

// A photo column's new value: the file's bytes, or null.
QVariant photoValue(const PhotoSlotChange &change)
{
    // Clear gives a null value typed as bytes, which sets the column to NULL.
    if (change.kind == PhotoSlotChange::Kind::Clear)
        return QVariant(QMetaType(QMetaType::QByteArray));
    QFile f(change.file);
    // A throw from here is caught in save like any database failure, so the whole transaction is
    // rolled back.
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("the photo file cannot be read: ") + f.errorString());
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        throw DbError(QStringLiteral("the photo file is empty"));
    return bytes;
}

} // namespace

QString joinPickedPhrases(const QStringList &ticked)
{
    // The joiner is the full-width semicolon. addPickedStates uses the ASCII ";" instead.
    return ticked.join(QStringLiteral("；"));
}

QString addPickedStates(const QString &stateText, const QString &picked)
{
    if (picked.isEmpty() || picked == QLatin1String("n"))
        return stateText;
    // Worked examples: "" with "dry" gives "dry"; "oily" with "dry" gives "oily;dry". Text holding
    // only spaces is replaced.
    return stateText.trimmed().isEmpty() ? picked : stateText + QStringLiteral(";") + picked;
}

QString addPickedLine(const QString &richText, const QString &picked)
{
    if (picked.isEmpty() || picked == QLatin1String("n"))
        return richText;
    QStringList parts;
    // The existing text is kept when it shows visible text or is judged rich. The pick is then
    // added as a new line, and the whole is wrapped again as one document.
    if (!richPlainText(richText).trimmed().isEmpty() || isRichText(richText))
        parts << richFragment(richText);
    parts << richLine(picked);
    return richDocument(parts);
}

std::optional<SkinCheck> SkinChecks::check(const QString &checkLsh) const
{
    const QList<SkinCheck> rows =
        checksOf(m_desk.db, QStringLiteral("SELECT %1 FROM Cs_SkinCheckDetail WHERE CheckLsh = ?").arg(kCheckColumns), {checkLsh});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

SkinPhotos SkinChecks::photos(const QString &checkLsh) const
{
    SkinPhotos p;
    // When no row matches, both arrays stay empty, the same as a check with no photos.
    QSqlQuery q = m_desk.db.exec(QStringLiteral("SELECT BuWeiImgOne, BuWeiImgTwo FROM Cs_SkinCheckDetail WHERE CheckLsh = ?"),
                                 {checkLsh});
    if (q.next()) {
        p.one = q.value(0).toByteArray();
        p.two = q.value(1).toByteArray();
    }
    return p;
}

QList<SkinCheck> SkinChecks::search(const SkinCheckSearch &s) const
{
    QString sql = QStringLiteral("SELECT %1 FROM Cs_SkinCheckDetail WHERE").arg(kCheckColumns);
    QVariantList params;
    // The part and state conditions below are appended with AND after what the shared helper
    // writes.
    appendSkinSearch(sql, params, s.from, s.to, s.customer, s.name, s.examiner);
    if (!s.part.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND BuWeiName = ?");
        params << s.part.trimmed();
    }
    if (!s.state.trimmed().isEmpty()) {
        QString pattern = s.state.trimmed();
        // The backslash is escaped first so the escapes added for % and _ are not doubled. For
        // example, "50%_a" becomes the pattern %50\%\_a%.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        sql += QStringLiteral(" AND BuWeiStatus LIKE ? ESCAPE '\\'");
        params << QStringLiteral("%") + pattern + QStringLiteral("%");
    }
    sql += QStringLiteral(" ORDER BY CreateDate, CheckLsh");
    return checksOf(m_desk.db, sql, params);
}

QList<SkinCheck> SkinChecks::ofCustomerAndPart(const QString &customer, const QString &part) const
{
    // The trimmed customer text is matched against both the face number and the card code.
    return checksOf(m_desk.db,
                    QStringLiteral("SELECT %1 FROM Cs_SkinCheckDetail WHERE (CardFaceID = ? OR CardCode = ?) AND BuWeiName = ? "
                                   "ORDER BY CreateDate, CheckLsh")
                        .arg(kCheckColumns),
                    {customer.trimmed(), customer.trimmed(), part.trimmed()});
}

SkinCheck SkinChecks::begin() const
{
    SkinCheck c;
    const QDateTime now = m_desk.clock.now();
    // Searches the table for a number not yet used, starting from the moment now.
    c.CheckLsh = checkNumbers().freeKey(m_desk.db, now, QStringLiteral("Cs_SkinCheckDetail"), QStringLiteral("CheckLsh"));
    c.Operator = m_desk.session.employeName();
    // The waiter defaults to the operator.
    c.WaiterName = c.Operator;
    c.WaiterCode = m_desk.session.employeSN();
    c.CreateDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return c;
}

QString SkinChecks::checkForm(const SkinCheck &c)
{
    if (c.CardCode.trimmed().isEmpty())
        return QStringLiteral("请输入客户编号!");
    if (c.BuWeiName.trimmed().isEmpty())
        return QStringLiteral("请选择部位!");
    if (c.BuWeiStatus.trimmed().isEmpty())
        return QStringLiteral("请选择部位状态!");
    return {};
}

SkinCheckSaved SkinChecks::save(SkinCheck &c, const std::array<PhotoSlotChange, 2> &photos)
{
    // A refusal returns before the database is touched and leaves c as it is.
    if (const QString refusal = checkForm(c); !refusal.isEmpty())
        return {false, refusal};
    // All work is done on a copy, and c is replaced only after the commit.
    SkinCheck saved = c;
    Db &db = m_desk.db;
    try {
        Db::Transaction tx(db);
        if (!saved.stored) {
            // For example, "240105083000" parses as 2024-01-05 08:30:00. If parsing fails, the
            // clock's current time is used instead.
            const QDateTime from =
                QDateTime::fromString(QStringLiteral("20") + saved.CheckLsh, QStringLiteral("yyyyMMddHHmmss"));
            // The INSERT does nothing on a taken number. The insert helper returns the number
            // actually used, which can be later than the one shown.
            saved.CheckLsh = checkNumbers().insert(
                db, from.isValid() ? from : m_desk.clock.now(),
                QStringLiteral("INSERT INTO Cs_SkinCheckDetail (%1, isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, 'n', 'n') ON CONFLICT (CheckLsh) DO NOTHING")
                    .arg(kCheckColumns),
                QVariantList{saved.CheckLsh} + checkValues(saved));
        } else if (db.execAffected(QStringLiteral("UPDATE Cs_SkinCheckDetail SET CardCode = ?, CardFaceID = ?, CardGroupID = ?, "
                                                  "ClientName = ?, BuWeiName = ?, BuWeiStatus = ?, NoticeLog = ?, "
                                                  "DoctorRxLog = ?, Operator = ?, CreateDate = ?, WaiterCode = ?, "
                                                  "WaiterName = ?, isTransfer = 'n', isBackup = 'n' WHERE CheckLsh = ?"),
                                   checkValues(saved) + QVariantList{saved.CheckLsh})
                   == 0) {
            // Zero rows updated means the row no longer exists. The throw rolls the transaction
            // back.
            throw DbError(QStringLiteral("the check was deleted at another workstation"));
        }
        // Slot 0 maps to the first photo column and slot 1 to the second. A Keep slot is skipped,
        // so its column is never rewritten.
        const char *columns[2] = {"BuWeiImgOne", "BuWeiImgTwo"};
        for (int slot = 0; slot < 2; ++slot) {
            if (photos[slot].kind == PhotoSlotChange::Kind::Keep)
                continue;
            db.exec(QStringLiteral("UPDATE Cs_SkinCheckDetail SET %1 = ? WHERE CheckLsh = ?").arg(QLatin1String(columns[slot])),
                    {photoValue(photos[slot]), saved.CheckLsh});
        }
        // Nothing is committed until the row and both photo columns have been written.
        tx.commit();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("肤质检测"), e);
        // Every DbError gets this same message, an unreadable photo file included.
        return {false, QStringLiteral("保存失败,客户编号重复!")};
    }
    saved.stored = true;
    // Only BuWeiStatus is cut in the copy handed back, so the state box shows what was stored. The
    // other fields return as they were entered.
    saved.BuWeiStatus = cutToWidth(saved.BuWeiStatus, kCheckTextWidth);
    c = saved;
    return {true, QStringLiteral("保存成功!")};
}

void SkinChecks::remove(const QString &checkLsh)
{
    // The photos are columns of this row, so they are deleted with it.
    m_desk.db.exec(QStringLiteral("DELETE FROM Cs_SkinCheckDetail WHERE CheckLsh = ?"), {checkLsh});
}

} // namespace lumba::customer
