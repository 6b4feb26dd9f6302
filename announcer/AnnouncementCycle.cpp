#include "announcer/AnnouncementCycle.h"
#include "announcer/AnnouncerVoice.h"
#include "announcer/CallWording.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"

#include <QSqlRecord>

namespace lumba::announcer {

namespace {

// The selections write their flag constants into the text (never values
// from outside), so that a partial index on the not-yet-announced rows can
// serve them; the rest room is bound.
const QString kSelectBuyDish = QStringLiteral(
    "SELECT A.BuyItemLsh, A.WaiterCode, A.DishName, A.RoomDetailSN, A.NowShift, "
    "A.BuyDishDate, A.BuyDishTime, A.WaiterPzTime, A.isCheckOut FROM CY_BuyDish A "
    "JOIN HR_Employe B ON A.WaiterCode = B.EmployeSN "
    "WHERE A.isNeedWaiter = 'y' AND (A.isZFAudio = 'n' OR A.isZFInform = 'n') AND A.Status = '1' "
    "AND A.WaiterCode <> '' AND A.isCancel = 'n' AND B.WaiterRoomID = ? ORDER BY A.ShowOrder");
// A call is marked done as it was announced: the key and every column the
// announcement read. A call that the desk gave to another technician (or
// another room or kind) while it was being spoken stays for the next pass.
const QString kAsAnnounced = QStringLiteral(
    " AND COALESCE(WaiterCode, '') = ? AND COALESCE(DishName, '') = ? AND COALESCE(RoomDetailSN, '') = ? "
    "AND COALESCE(NowShift, '') = ?");
const QString kMarkBuyDish = QStringLiteral(
    "UPDATE CY_BuyDish SET isZFPrint = 'y', isZFAudio = 'y', isZFInform = 'y' WHERE BuyItemLsh = ?") + kAsAnnounced;
const QString kSelectShiftControl = QStringLiteral(
    "SELECT A.ShowOrder, A.WaiterCode, A.DishName, A.RoomDetailSN, A.NowShift FROM SN_WaiterShiftControl A "
    "JOIN HR_Employe B ON A.WaiterCode = B.EmployeSN "
    "WHERE (A.isZFAudio = 'n' OR A.isZFInform = 'n') AND A.Status = '1' AND B.WaiterRoomID = ? "
    "ORDER BY A.ShowOrder");
const QString kMarkShiftControl = QStringLiteral(
    "UPDATE SN_WaiterShiftControl SET isZFPrint = 'y', isZFAudio = 'y', isZFInform = 'y' WHERE ShowOrder = ?") + kAsAnnounced;
const QString kDeleteSpoken = QStringLiteral("DELETE FROM Sys_InformInfo WHERE isVoiceed = 'y'");
const QString kSelectNotices = QStringLiteral(
    "SELECT RowID, VoiceInfo FROM Sys_InformInfo WHERE isVoiceed = 'n' AND WaiterRoomID = ? ORDER BY RowID");
const QString kMarkNotice = QStringLiteral("UPDATE Sys_InformInfo SET isVoiceed = 'y' WHERE RowID = ?");

// When a line's technician was sent: its order date with the dispatch time
// "HH:mm", a day later when that time lies before the order's time (sent
// after midnight). Invalid when the line does not say.
QDateTime dispatchMoment(const QString &orderDate, const QString &orderTime, const QString &dispatchTime)
{
    const QDate date = QDate::fromString(orderDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(dispatchTime.trimmed(), QStringLiteral("HH:mm"));
    if (!date.isValid() || !time.isValid())
        return {};
    const QTime ordered = QTime::fromString(orderTime.trimmed(), QStringLiteral("HH:mm"));
    return QDateTime(ordered.isValid() && time < ordered ? date.addDays(1) : date, time);
}

QList<CallRow> callRows(Db &db, const QString &sql, const QString &room)
{
    QList<CallRow> out;
    for (const QSqlRecord &r : db.rows(sql, {room})) {
        CallRow row{r.value(0), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString()};
        if (r.count() > 8) {
            row.dispatched = dispatchMoment(r.value(5).toString(), r.value(6).toString(), r.value(7).toString());
            row.settled = r.value(8).toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
        }
        out.append(row);
    }
    return out;
}

void markAnnounced(Db &db, const QString &sql, const CallRow &row)
{
    db.exec(sql, {row.key, row.WaiterCode, row.DishName, row.RoomDetailSN, row.NowShift});
}

} // namespace

AnnouncementCycle::AnnouncementCycle(Db &db, SettingsSource settings, AnnouncerVoice &voice, QString restRoom,
                                     QString voiceFolder, const Clock &clock)
    : m_db(db), m_settings(std::move(settings)), m_out(voice, std::move(voiceFolder)),
      m_restRoom(std::move(restRoom)), m_clock(clock), m_startedAt(clock.now())
{
}

void AnnouncementCycle::WaiterOnDutyTimerTimer()
{
    if (m_settings().isLocalVoice != QLatin1String("y") || m_busy != QLatin1String("y"))
        return;
    m_busy = QStringLiteral("n");
    runPass(QStringLiteral("announcer: order-line calls"), &AnnouncementCycle::AnnounceBuyDishCalls);
    runPass(QStringLiteral("announcer: service-start notices"), &AnnouncementCycle::AnnounceShiftControlCalls);
    runPass(QStringLiteral("announcer: text notices"), &AnnouncementCycle::AnnounceInformInfo);
    m_busy = QStringLiteral("y");
}

void AnnouncementCycle::runPass(const QString &where, void (AnnouncementCycle::*pass)())
{
    try {
        try {
            (this->*pass)();
        } catch (const DbError &) {
            // A connection the server dropped has been closed by the failed
            // statement: the pass runs once more on a new one, so that the
            // announcer comes back by itself within this very tick.
            if (m_db.isOpen())
                throw;
            (this->*pass)();
        }
    } catch (const DbError &e) {
        report(where, e.message(), e.sql());
    } catch (const VoiceError &e) {
        report(where, e.message(), {});
    } catch (const std::exception &e) {
        report(where, QString::fromLocal8Bit(e.what()), {});
    }
}

void AnnouncementCycle::report(const QString &where, const QString &message, const QString &sql)
{
    // An announcer runs for months: a database that stays away must not
    // fill the log with one line per tick.
    const QString key = where + QLatin1Char('\n') + message + QLatin1Char('\n') + sql;
    const QDateTime now = m_clock.now();
    const auto it = m_lastLogged.constFind(key);
    if (it != m_lastLogged.constEnd() && it->isValid() && it->msecsTo(now) < 60000 && it->msecsTo(now) >= 0)
        return;
    if (m_lastLogged.size() > 200)
        m_lastLogged.clear();
    m_lastLogged.insert(key, now);
    if (m_errorSink) {
        m_errorSink(where, message, sql);
        return;
    }
    if (sql.isEmpty())
        logError(where, message);
    else
        logDbError(where, DbError(message, sql));
}

void AnnouncementCycle::AnnounceBuyDishCalls()
{
    // A computer without a rest room announces nobody's calls (an empty
    // code would match the technicians who have no room).
    if (m_restRoom.isEmpty())
        return;
    for (const CallRow &row : callRows(m_db, kSelectBuyDish, m_restRoom)) {
        if (!isStale(row))
            announceCall(row);
        markAnnounced(m_db, kMarkBuyDish, row);
    }
}

bool AnnouncementCycle::isStale(const CallRow &row) const
{
    if (row.settled)
        return true;
    return row.dispatched.isValid() && m_startedAt.isValid()
           && row.dispatched < m_startedAt.addSecs(-60 * kStaleCallMinutes);
}

void AnnouncementCycle::AnnounceShiftControlCalls()
{
    if (m_restRoom.isEmpty())
        return;
    for (const CallRow &row : callRows(m_db, kSelectShiftControl, m_restRoom)) {
        announceCall(row);
        markAnnounced(m_db, kMarkShiftControl, row);
    }
}

void AnnouncementCycle::AnnounceInformInfo()
{
    m_db.exec(kDeleteSpoken);
    if (m_restRoom.isEmpty())
        return;
    struct Notice
    {
        QVariant rowId;
        QString text;
    };
    QList<Notice> notices;
    for (const QSqlRecord &r : m_db.rows(kSelectNotices, {m_restRoom}))
        notices.append({r.value(0), r.value(1).toString()});
    for (const Notice &n : notices) {
        if (n.text.isEmpty())
            continue;
        const int times = m_settings().iVoiveTimes;
        for (int i = 0; i < times; ++i)
            m_out.SpeakText(n.text);
        m_db.exec(kMarkNotice, {n.rowId});
    }
}

void AnnouncementCycle::announceCall(const CallRow &row)
{
    const AnnouncerSettings s = m_settings();
    const QString format = effectiveFormat(s.WaiterOnDutyWavFormat);
    const QString &code = row.WaiterCode;
    const QString &kind = row.NowShift;
    if (s.iSpeechType != QLatin1String("QB")) {
        const QString text = callSpeechText(format, code, kind, row.RoomDetailSN, row.DishName);
        for (int i = 0; i < s.iVoiveTimes; ++i)
            m_out.SpeakText(text);
        return;
    }
    for (int i = 0; i < s.iVoiveTimes; ++i) {
        if (format == QLatin1String("4")) {
            // The item name has no recording: the whole call is spoken.
            m_out.SpeakText(callSpeechText(format, code, kind, row.RoomDetailSN, row.DishName));
        } else {
            m_out.PlayNumberWav(code);
            if (format == QLatin1String("3")) {
                m_out.PlayNoticeWav(QStringLiteral("到"));
                m_out.PlayDigitsWav(row.RoomDetailSN);
                m_out.PlayNoticeWav(QStringLiteral("房"));
                m_out.PlayNoticeWav(kind);
            } else {
                m_out.PlayNoticeWav(QStringLiteral("号"));
                if (format == QLatin1String("2") || formatOneNamesKind(kind))
                    m_out.PlayNoticeWav(kind);
            }
        }
        m_out.Delay(1000);
    }
}

} // namespace lumba::announcer
