/*
 * Keeps complaints and return visits in the head office's shared table and moves the store's older
 * copy there once. One table of column names and member pointers drives the SELECT, UPDATE and
 * INSERT alike, so a column added there is read and written everywhere. A new entry takes a key
 * from the moment it was begun, through TimeStampedKey. A stored entry is updated in place by
 * OpLsh. Every write sets the row's isBackup and isTransfer to 'n'.
 */
#include "customer/Complaints.h"

#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"

namespace lumba::customer {

namespace {

// This order is the column order of every statement; rows() reads these from position 1 on, after
// OpLsh at position 0.
const TextColumn<Complaint> kComplaintTexts[] = {
    {"CpTypeID", &Complaint::CpTypeID},     {"CardFaceID", &Complaint::CardFaceID},
    {"CardCode", &Complaint::CardCode},     {"CardGroupID", &Complaint::CardGroupID},
    {"ClientName", &Complaint::ClientName}, {"Phone", &Complaint::Phone},
    {"WaiterCode", &Complaint::WaiterCode}, {"WaiterName", &Complaint::WaiterName},
    {"Title", &Complaint::Title},           {"Content", &Complaint::Content},
    {"isAudit", &Complaint::isAudit},       {"Auditor", &Complaint::Auditor},
    {"AuditDate", &Complaint::AuditDate},   {"Memo", &Complaint::Memo},
    {"Operator", &Complaint::Operator},     {"CreateDate", &Complaint::CreateDate},
};

// The columns the console's placeholder table had.
const char *const kPlaceholderColumns = "CardCode, CpTypeID, isAudit, Title, CreateDate, Operator, isBackup, isTransfer";
const QString kPlaceholderTable = QStringLiteral("Cs_ClientPlaintVisiterMoved");

} // namespace

bool Complaint::isHandled() const
{
    return isYes(isAudit);
}

QStringList complaintTypes()
{
    return {QStringLiteral("投诉"), QStringLiteral("回访")};
}

QList<Complaint> Complaints::rows(const QString &where, const QVariantList &params) const
{
    QList<Complaint> out;
    // The where text is appended after the table name, so callers pass a full WHERE ... ORDER BY
    // clause or nothing.
    QSqlQuery q = m_ho.db.exec(
        QStringLiteral("SELECT OpLsh, %1 FROM %2 ").arg(columnList<Complaint>(kComplaintTexts), table()) + where, params);
    while (q.next()) {
        Complaint c;
        c.OpLsh = q.value(0).toString();
        readTexts<Complaint>(q, kComplaintTexts, c, 1);
        out << c;
    }
    return out;
}

QList<Complaint> Complaints::openEntries() const
{
    // Only isAudit = 'n' counts as open; ordering by OpLsh after CreateDate keeps the entries of
    // one day in a fixed order.
    return rows(QStringLiteral("WHERE isAudit = 'n' ORDER BY CreateDate, OpLsh"), {});
}

QList<Complaint> Complaints::search(const RecordSearch &search) const
{
    const RecordWhere w = recordSearchWhere(search);
    return rows(w.where + QStringLiteral(" ORDER BY CreateDate, OpLsh"), w.params);
}

Complaint Complaints::newComplaint() const
{
    Complaint c;
    c.keyMoment = m_clock.now();
    // keyMoment is kept so that save keys the entry by when it was begun rather than when it is
    // saved; CreateDate holds only the day.
    c.CreateDate = recordDay(c.keyMoment.date());
    c.Operator = m_session.employeName();
    // The first type offered, the complaint, is the default.
    c.CpTypeID = complaintTypes().first();
    c.isAudit = QStringLiteral("n");
    return c;
}

QString Complaints::check(const Complaint &c)
{
    if (c.ClientName.trimmed().isEmpty())
        return QStringLiteral("请输入投诉或回访客户!");
    if (c.Title.trimmed().isEmpty())
        return QStringLiteral("请输入投诉或回访标题!");
    return {};
}

Complaints::Saved Complaints::save(const Complaint &c) const
{
    // The result starts from the check's refusal: an empty one means saved() and the write goes
    // on, otherwise the entry comes back unwritten.
    Saved out{check(c), c};
    if (!out.saved())
        return out;
    Complaint &e = out.entry;
    const QVariantList values = textValues<Complaint>(kComplaintTexts, e);
    if (e.isStored()) {
        QStringList sets;
        for (const TextColumn<Complaint> &col : kComplaintTexts)
            sets << QStringLiteral("%1 = ?").arg(QLatin1String(col.name));
        QVariantList params = values;
        params << e.OpLsh;
        // Every text column is rewritten from the entry, and exactly one row must change; if the
        // entry was deleted meanwhile, the failure message is set and the entry is still returned.
        if (m_ho.db.execAffected(QStringLiteral("UPDATE %1 SET %2, isBackup = 'n', isTransfer = 'n' WHERE OpLsh = ?")
                                     .arg(table(), sets.join(QStringLiteral(", "))),
                                 params)
            != 1)
            out.message = QStringLiteral("保存失败!");
        return out;
    }
    // The leading empty value occupies the OpLsh position ahead of the text values, in the
    // statement's column order.
    QVariantList params{QString()};
    params << values;
    QStringList marks(int(std::size(kComplaintTexts)), QStringLiteral("?"));
    // An entry without a valid keyMoment is keyed by the clock's current moment; ON CONFLICT DO
    // NOTHING makes a key already taken write nothing instead of failing.
    e.OpLsh = TimeStampedKey::storeMillis(m_session.hotelId())
                  .insert(m_ho.db, e.keyMoment.isValid() ? e.keyMoment : m_clock.now(),
                          QStringLiteral("INSERT INTO %1 (OpLsh, %2, isBackup, isTransfer) VALUES (?, %3, 'n', 'n') "
                                         "ON CONFLICT (OpLsh) DO NOTHING")
                              .arg(table(), columnList<Complaint>(kComplaintTexts), marks.join(QStringLiteral(", "))),
                          params);
    return out;
}

bool Complaints::remove(const QString &opLsh) const
{
    // True when a row was deleted; an unknown key gives false.
    return m_ho.db.execAffected(QStringLiteral("DELETE FROM %1 WHERE OpLsh = ?").arg(table()), {opLsh}) > 0;
}

bool storeHoldsComplaints(Db &store)
{
    return store.tableExists(kPlaceholderTable);
}

int moveStoreComplaints(CrossDbTransaction &work)
{
    Db &store = work.store();
    // Every workstation of the store tries this at its start: one moves the
    // rows and drops the table, the others wait here and then find it gone.
    store.lockUntilCommit(kPlaceholderTable);
    // The table is checked only after the lock is taken, so a workstation that waited finds it
    // dropped and moves nothing.
    if (!store.tableExists(kPlaceholderTable))
        return 0;
    const QString target = work.headOfficeTable(QStringLiteral("Cs_ClientPlaintVisiter"));
    int moved = 0;
    // Eight columns follow OpLsh. The parameters are OpLsh, the eight values, then CardCode again
    // for CardFaceID: ten in all, one for each placeholder.
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT OpLsh, %1 FROM %2 ORDER BY OpLsh")
                                              .arg(QLatin1String(kPlaceholderColumns), kPlaceholderTable))) {
        QVariantList params{r.value(0).toString()};
        for (int i = 1; i < r.count(); ++i)
            params << r.value(i).toString();
        params << r.value(1).toString(); // the card's number stands for its face number
        // A key already in the head office's table is skipped and adds nothing to the count, since
        // no row is affected.
        moved += work.headOffice().execAffected(
            QStringLiteral("INSERT INTO %1 (OpLsh, %2, CardFaceID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (OpLsh) DO NOTHING")
                .arg(target, QLatin1String(kPlaceholderColumns)),
            params);
    }
    // The table is dropped only after every row is copied, within the same unit of work.
    store.exec(QStringLiteral("DROP TABLE %1").arg(kPlaceholderTable));
    return moved;
}

} // namespace lumba::customer
