/*
 * Keeps member leave in Cs_MemberBreak on the store and pushes the member card's end date in
 * HY_Member on the head office by the leave's days. Reads go through rows(), which maps the
 * kLeaveTexts columns and then DayNumber; thisMonth and search only supply the WHERE and ORDER
 * clause. save runs check, writes the leave (a conditional update of a stored one, or an insert
 * under a timestamped key) and then calls moveCardEndDate with the days to add, both inside the
 * caller's CrossDbTransaction, which the caller commits. EntranceLeaveService answers the entrance
 * from isAudit and EndDate alone.
 */
#include "customer/MemberLeave.h"
#include "customer/PrivateCoaching.h"

#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

// The text columns of a leave, DayNumber after them.
const TextColumn<MemberLeave> kLeaveTexts[] = {
    {"OpLsh", &MemberLeave::OpLsh},         {"CardCode", &MemberLeave::CardCode},
    {"CardFaceID", &MemberLeave::CardFaceID}, {"CardGroupID", &MemberLeave::CardGroupID},
    {"ClientName", &MemberLeave::ClientName}, {"Phone", &MemberLeave::Phone},
    {"StartDate", &MemberLeave::StartDate}, {"EndDate", &MemberLeave::EndDate},
    {"Title", &MemberLeave::Title},         {"isAudit", &MemberLeave::isAudit},
    {"Auditor", &MemberLeave::Auditor},     {"AuditDate", &MemberLeave::AuditDate},
    {"Operator", &MemberLeave::Operator},   {"CreateDate", &MemberLeave::CreateDate},
};

// The texts come in kLeaveTexts order and DayNumber last, so DayNumber's index equals the array's
// size; the trailing space lets callers append a WHERE or ORDER clause directly.
QString leaveSelect()
{
    return QStringLiteral("SELECT %1, DayNumber FROM Cs_MemberBreak ")
        .arg(columnList<MemberLeave>(kLeaveTexts));
}

// Returned when a stored leave has vanished or the card's end date cannot be moved.
const QString kFailed = QStringLiteral("保存失败!");

} // namespace

bool MemberLeave::isAudited() const
{
    return isYes(isAudit);
}

// kLeaveTexts holds 14 columns, so they are read by position from 0 to 13 and DayNumber is read at
// index 14.
QList<MemberLeave> MemberLeaves::rows(const QString &where, const QVariantList &params) const
{
    QList<MemberLeave> out;
    QSqlQuery q = m_desk.db.exec(leaveSelect() + where, params);
    while (q.next()) {
        MemberLeave l;
        readTexts<MemberLeave>(q, kLeaveTexts, l);
        l.DayNumber = q.value(int(std::size(kLeaveTexts))).toInt();
        out << l;
    }
    return out;
}

QList<MemberLeave> MemberLeaves::thisMonth() const
{
    // Rows created on or after the first of the current month: on the 17th, rows from the 1st on.
    const QDate today = m_desk.clock.today();
    return rows(QStringLiteral("WHERE CreateDate >= ? ORDER BY CreateDate, OpLsh"),
                {recordDay(QDate(today.year(), today.month(), 1))});
}

QList<MemberLeave> MemberLeaves::search(const RecordSearch &search) const
{
    const RecordWhere w = recordSearchWhere(search);
    return rows(w.where + QStringLiteral(" ORDER BY CreateDate, OpLsh"), w.params);
}

// Every date comes from keyMoment's date, so the dates and the key made at the first save agree
// even across midnight; DayNumber stays 0 here and is worked out again by save from the two dates.
MemberLeave MemberLeaves::newLeave() const
{
    MemberLeave l;
    l.keyMoment = m_desk.clock.now();
    const QDate today = l.keyMoment.date();
    l.CreateDate = recordDay(today);
    l.Operator = m_desk.session.employeName();
    l.StartDate = recordDay(today);
    l.EndDate = recordDay(today.addDays(10));
    l.DayNumber = 0;
    l.isAudit = QStringLiteral("n");
    l.AuditDate = recordDay(today);
    return l;
}

// Refuses at the first failing rule. After a lookup the box must still hold that card's CardCode
// or CardFaceID, so typing another number without pressing Enter again is refused. StartDate and
// EndDate are compared as text, and only after all three have passed isRecordDate.
QString MemberLeaves::check(const MemberLeave &leave, const QString &cardText, const std::optional<CardHolder> &looked)
{
    const QString card = cardText.trimmed();
    if (card.isEmpty())
        return QStringLiteral("请输入会员卡号!");
    if (!looked || (!sameCode(looked->CardCode, card) && !sameCode(looked->CardFaceID, card)))
        return QStringLiteral("请输入会员卡号并回车!");
    if (leave.CreateDate.trimmed().isEmpty())
        return QStringLiteral("请输入登记日期!");
    if (leave.StartDate.trimmed().isEmpty())
        return QStringLiteral("请输入开始日期!");
    if (leave.EndDate.trimmed().isEmpty())
        return QStringLiteral("请输入到期日期!");
    if (!isRecordDate(leave.StartDate))
        return QStringLiteral("开始日期输入不合法!");
    if (!isRecordDate(leave.EndDate))
        return QStringLiteral("到期日期输入不合法!");
    if (!isRecordDate(leave.CreateDate))
        return QStringLiteral("登记日期输入不合法!");
    if (leave.StartDate > leave.EndDate)
        return QStringLiteral("开始日期不能大于结束日期!");
    return {};
}

// With days 0 nothing is written, but a missing card or an invalid end date still yields false, so
// a save that leaves the days unchanged still fails on a vanished card.
bool moveCardEndDate(CrossDbTransaction &work, const QString &cardCode, int days)
{
    Db &ho = work.headOffice();
    const QString member = work.headOfficeTable(QStringLiteral("HY_Member"));
    // Another workstation that moved the card between the read and the
    // update leaves the update without a row: read again and move from there.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto row = ho.row(QStringLiteral("SELECT EndDate FROM %1 WHERE CardCode = ?").arg(member), {cardCode});
        if (!row)
            return false;
        const QString end = row->value(0).toString();
        if (!isRecordDate(end))
            return false;
        if (days == 0)
            return true;
        // Negative days move the end earlier, as when a leave saved again has become shorter: a
        // change from 10 to 7 days moves the end 3 days back.
        const QString moved = recordDay(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")).addDays(days));
        if (ho.execAffected(QStringLiteral("UPDATE %1 SET EndDate = ? WHERE CardCode = ? AND EndDate = ?").arg(member),
                            {moved, cardCode, end})
            == 1)
            return true;
    }
    throw DbError(QStringLiteral("the card's end date kept changing while a leave was saved"));
}

// check has already proved that looked is set and matches the box, so the card's identity is
// copied from the lookup rather than from the leave. DayNumber is the difference between the two
// dates: a start on the 1st and an end on the 11th gives 10.
LeaveSave MemberLeaves::save(CrossDbTransaction &work, const MemberLeave &leave, const QString &cardText,
                             const std::optional<CardHolder> &looked) const
{
    LeaveSave out;
    out.message = check(leave, cardText, looked);
    if (!out.saved())
        return out;
    MemberLeave l = leave;
    l.CardCode = looked->CardCode;
    l.CardFaceID = looked->CardFaceID;
    l.CardGroupID = looked->CardGroupID;
    l.DayNumber = int(QDate::fromString(l.StartDate, QStringLiteral("yyyy-MM-dd"))
                          .daysTo(QDate::fromString(l.EndDate, QStringLiteral("yyyy-MM-dd"))));
    Db &store = work.store();
    const QVariantList values{l.CardCode, l.CardFaceID, l.CardGroupID, l.ClientName, l.Phone, l.StartDate, l.EndDate,
                              l.DayNumber, l.Title, l.Auditor, l.AuditDate, l.Operator, l.CreateDate};

    // The card the stored leave moved before, and by how many days: read
    // and replaced in one conditional update, so that two saves of one
    // leave cannot both count the same days.
    int cardDays = l.DayNumber;
    // The update matches the prior CardCode and DayNumber (COALESCE turns NULL into '' and 0,
    // which is what toString and toInt read). If another save changed them in between, no row
    // matches and the loop reads them again. On the same card only the difference moves the end;
    // on a changed card the new card moves by all the days and the old one is left as it is.
    if (l.isStored()) {
        bool written = false;
        for (int attempt = 0; attempt < 20 && !written; ++attempt) {
            const auto before = store.row(QStringLiteral("SELECT CardCode, DayNumber FROM Cs_MemberBreak WHERE OpLsh = ?"),
                                          {l.OpLsh});
            // The stored leave was deleted meanwhile, so the save is refused before anything is
            // written.
            if (!before) {
                out.message = kFailed;
                return out;
            }
            const QString priorCard = before->value(0).toString();
            const int priorDays = before->value(1).toInt();
            QVariantList params = values;
            params << l.OpLsh << priorCard << priorDays;
            written = store.execAffected(
                          QStringLiteral("UPDATE Cs_MemberBreak SET CardCode = ?, CardFaceID = ?, CardGroupID = ?, "
                                         "ClientName = ?, Phone = ?, StartDate = ?, EndDate = ?, DayNumber = ?, Title = ?, "
                                         "Auditor = ?, AuditDate = ?, Operator = ?, CreateDate = ?, isBackup = 'n', "
                                         "isTransfer = 'n' WHERE OpLsh = ? AND COALESCE(CardCode, '') = ? "
                                         "AND COALESCE(DayNumber, 0) = ?"),
                          params)
                      == 1;
            if (written && sameCode(priorCard, l.CardCode))
                cardDays = l.DayNumber - priorDays;
        }
        if (!written)
            throw DbError(QStringLiteral("the leave kept changing while it was saved"));
    } else {
        // Only an insert writes isAudit; a stored leave keeps its stored audit state. The key
        // comes from the moment newLeave recorded, or from now when the leave did not come from
        // newLeave, and the key returned becomes OpLsh.
        QVariantList params{QString()};
        params << values << l.isAudit;
        l.OpLsh = TimeStampedKey::storeMillis(m_desk.session.hotelId())
                      .insert(store, l.keyMoment.isValid() ? l.keyMoment : m_desk.clock.now(),
                              QStringLiteral("INSERT INTO Cs_MemberBreak (OpLsh, CardCode, CardFaceID, CardGroupID, "
                                             "ClientName, Phone, StartDate, EndDate, DayNumber, Title, Auditor, AuditDate, "
                                             "Operator, CreateDate, isAudit, isBackup, isTransfer) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'n', 'n') "
                                             "ON CONFLICT (OpLsh) DO NOTHING"),
                              params);
    }
    // When this refuses, the leave row written above stays in the uncommitted work; the returned
    // message tells the caller not to commit.
    if (!moveCardEndDate(work, l.CardCode, cardDays)) {
        out.message = kFailed;
        return out;
    }
    out.leave = l;
    return out;
}

// Affects only the leave row; the days already added to the card stay on it.
bool MemberLeaves::remove(const QString &opLsh) const
{
    return m_desk.db.execAffected(QStringLiteral("DELETE FROM Cs_MemberBreak WHERE OpLsh = ?"), {opLsh}) > 0;
}

// Moves finished leave in force ('y') to 'c'. Run before onLeave for the same day, it means a
// leave that ends on that day no longer counts as on leave.
void EntranceLeaveService::closeFinishedLeave(Db &store, const QString &day)
{
    store.exec(QStringLiteral("UPDATE Cs_MemberBreak SET isAudit = 'c' WHERE isAudit = 'y' AND EndDate <= ?"), {day});
}

// Counts leave in force whose EndDate is on or after the day; StartDate is not consulted, so a
// leave that has not yet begun also counts.
bool EntranceLeaveService::onLeave(Db &store, const QString &cardCode, const QString &day)
{
    return store.scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_MemberBreak WHERE CardCode = ? AND isAudit = 'y' "
                                       "AND EndDate >= ?"),
                        {cardCode, day}, 0)
               .toInt()
           > 0;
}

// The coaching half answers through the private coaching sales' own lookup.
std::optional<members::CoachingCourse> EntranceLeaveService::coaching(Db &store, const QString &cardCode, const QString &day)
{
    return coachingCourseOf(store, cardCode, day);
}

} // namespace lumba::customer
