#pragma once

#include "announcer/VoiceOutput.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::announcer {

class AnnouncerVoice;

// The four columns of this computer's settings row that the cycle reads,
// each at its use, so that a value saved in the settings applies at once.
struct AnnouncerSettings
{
    QString isLocalVoice;          // "y": the cycle runs
    QString iSpeechType;           // "QB": recorded files; anything else: speech
    QString WaiterOnDutyWavFormat; // wording "1" to "4"
    int iVoiveTimes = 1;           // repetitions; 0 or less: silent, rows still marked
};

// One call to announce: an order line or a service-start notice.
struct CallRow
{
    QVariant key; // BuyItemLsh, or the notice's ShowOrder
    QString WaiterCode;
    QString DishName;
    QString RoomDetailSN;
    QString NowShift;
    // Order lines only: when the technician was sent (invalid when the
    // line does not tell) and whether its bill is settled already.
    QDateTime dispatched;
    bool settled = false;
};

// A call dispatched this long before the announcer started is not news
// any more: it is marked done without being spoken.
constexpr int kStaleCallMinutes = 2;

// The announcement cycle of one rest room. At every tick it announces the
// new technician calls of the order lines, the service-start notices and
// the text notices of its rest room, and marks each one done after its
// announcement. A source that fails (the database, the voice) ends its pass
// at that row, which stays unmarked and comes again at the next tick; the
// other sources still run. Errors are logged, the same one at most once a
// minute.
class AnnouncementCycle
{
public:
    using SettingsSource = std::function<AnnouncerSettings()>;
    // Where an error of a pass goes (default: the program's log).
    using ErrorSink = std::function<void(const QString &where, const QString &message, const QString &sql)>;

    AnnouncementCycle(Db &db, SettingsSource settings, AnnouncerVoice &voice, QString restRoom,
                      QString voiceFolder, const Clock &clock);

    // The timer's tick. Runs no statement unless the settings switch the
    // voice on and no tick is running (a recorded announcement's pause
    // lets further ticks in).
    void WaiterOnDutyTimerTimer();

    // One pass over one source; errors reach the caller.
    void AnnounceBuyDishCalls();
    void AnnounceShiftControlCalls();
    void AnnounceInformInfo();

    // "y" idle, "n" while a tick runs.
    const QString &busyFlag() const { return m_busy; }
    const QString &restRoom() const { return m_restRoom; }
    void setErrorSink(ErrorSink sink) { m_errorSink = std::move(sink); }

private:
    void announceCall(const CallRow &row);
    // A call of a settled bill, or one sent well before this announcer
    // started (a restarted announcer, or one that was not running): done
    // without a word.
    bool isStale(const CallRow &row) const;
    void runPass(const QString &where, void (AnnouncementCycle::*pass)());
    void report(const QString &where, const QString &message, const QString &sql);

    Db &m_db;
    SettingsSource m_settings;
    VoiceOutput m_out;
    QString m_restRoom;
    const Clock &m_clock;
    // When the announcer started, on its clock (the program's follows the
    // database server's, as the desk's that stamps the calls).
    QDateTime m_startedAt;
    QString m_busy = QStringLiteral("y");
    ErrorSink m_errorSink;
    QHash<QString, QDateTime> m_lastLogged;
};

} // namespace lumba::announcer
