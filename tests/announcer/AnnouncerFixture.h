/*
 * Helpers for announcer tests that fill a sample database with rest rooms, technicians, order-line
 * calls, service-start notices and text notices, and read back a line's three flags. They also
 * write empty voice files into a folder. Announcer bundles one AnnouncementCycle with the settings
 * it reads, a RecordingVoice, a FixedClock and a list of logged errors, so a test can tick the
 * cycle and then inspect what was heard and written. Settings are handed to the cycle through a
 * lambda, so every read returns their current values.
 */
#pragma once

#include "announcer/AnnouncementCycle.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "tests/announcer/RecordingVoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace lumba::test {

// Rest rooms R1 and R2; technicians 11 and 12 wait in R1, 21 in R2, 30 in
// none.
inline void addRestRooms(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO SN_WaiterRoom (WaiterRoomID, WaiterRoomName) VALUES (?, ?)"),
            {QStringLiteral("R1"), QStringLiteral("一号休息室")});
    db.exec(QStringLiteral("INSERT INTO SN_WaiterRoom (WaiterRoomID, WaiterRoomName) VALUES (?, ?)"),
            {QStringLiteral("R2"), QStringLiteral("二号休息室")});
    // Technician 30 gets an empty string as WaiterRoomID, not NULL, so tests can check a
    // technician who belongs to no rest room.
    const QList<QPair<QString, QString>> techs = {{"11", "R1"}, {"12", "R1"}, {"21", "R2"}, {"30", ""}};
    for (const auto &[sn, room] : techs) {
        db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, isWaiter, WaiterRoomID) "
                               "VALUES (?, ?, 'y', ?)"),
                {sn, QStringLiteral("技师") + sn, room});
    }
}

// One order line calling a technician; the flags and states as given.
struct CallLine
{
    QString key;
    QString waiter;
    QString room = QStringLiteral("205");
    QString kind = QStringLiteral("轮钟");
    QString item = QStringLiteral("足疗");
    QString flags = QStringLiteral("nnn"); // isZFAudio, isZFInform, isZFPrint
    QString status = QStringLiteral("1");
    QString cancel = QStringLiteral("n");
    QString needWaiter = QStringLiteral("y");
};

inline void addCallLine(Db &db, const CallLine &l)
{
    // The three characters of flags go to isZFAudio, isZFInform and isZFPrint in that order, so
    // "nyy" stores 'n', 'y', 'y'; KTSN and Memo are fixed for every line.
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, WaiterCode, RoomDetailSN, NowShift, DishName, "
                           "isZFAudio, isZFInform, isZFPrint, Status, isCancel, isNeedWaiter, Memo) "
                           "VALUES (?, 'K1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
            {l.key, l.waiter, l.room, l.kind, l.item, l.flags.mid(0, 1), l.flags.mid(1, 1), l.flags.mid(2, 1),
             l.status, l.cancel, l.needWaiter});
}

inline QString lineFlags(Db &db, const QString &key)
{
    const auto r = db.row(QStringLiteral("SELECT isZFAudio, isZFInform, isZFPrint FROM CY_BuyDish WHERE BuyItemLsh = ?"),
                          {key});
    // Concatenates the flags in the same order as addCallLine reads them, e.g. "yyy" once a line
    // is marked; gives an empty string when no line has the key, so it never matches a
    // three-letter state.
    return r ? r->value(0).toString() + r->value(1).toString() + r->value(2).toString() : QString();
}

inline void addShiftNotice(Db &db, const QString &waiter, const QString &status, const QString &kind = QStringLiteral("点钟"))
{
    db.exec(QStringLiteral("INSERT INTO SN_WaiterShiftControl (WaiterCode, DishName, RoomDetailSN, NowShift, Status, "
                           "isZFAudio, isZFInform, isZFPrint) VALUES (?, '足疗', '8', ?, ?, 'n', 'n', 'n')"),
            {waiter, kind, status});
}

inline void addNotice(Db &db, const QString &room, const QVariant &text, const QString &voiced)
{
    db.exec(QStringLiteral("INSERT INTO Sys_InformInfo (WaiterRoomID, VoiceInfo, isVoiceed) VALUES (?, ?, ?)"),
            {room, text, voiced});
}

// The voice files an announcer ships with, empty: the recording voice only
// notes their names.
inline void writeVoiceFiles(const QString &folder, const QStringList &names)
{
    QDir().mkpath(folder);
    for (const QString &n : names) {
        QFile f(QDir(folder).filePath(n));
        f.open(QIODevice::WriteOnly);
    }
}

// Builds 25 names: the ten digits and 百 with ".Wav", 拾 with a lower-case ".wav", and thirteen
// words with no extension, which are the names the recorded chains in the tests expect to be
// played.
inline QStringList allVoiceFileNames()
{
    QStringList names;
    for (int d = 0; d <= 9; ++d)
        names << QString::number(d) + QStringLiteral(".Wav");
    names << QStringLiteral("百.Wav") << QStringLiteral("拾.wav");
    for (const char *w : {"号", "到", "房", "轮钟", "点钟", "Call钟", "留牌", "跳牌", "轮钟加钟", "点钟加钟",
                          "Call钟加钟", "留牌加钟", "跳牌加钟"})
        names << QString::fromUtf8(w);
    return names;
}

// One announcer on a connection: its settings as the open row would hold
// them, its recording voice and a clock for the error log's pace.
struct Announcer
{
    // The lambda captures this and returns the settings as they are at each call, so a test may
    // change them after construction, even from a voice hook in the middle of a pass. cycle is
    // declared last, so settings, voice and clock are constructed before the cycle receives them.
    Announcer(Db &db, const QString &room, const QString &folder)
        : cycle(db, [this] { return settings; }, voice, room, folder, clock)
    {
        // Defaults for every test: voice on, WR speech type, format 1, one repetition.
        settings.isLocalVoice = QStringLiteral("y");
        settings.iSpeechType = QStringLiteral("WR");
        settings.WaiterOnDutyWavFormat = QStringLiteral("1");
        settings.iVoiveTimes = 1;
        // The third argument is dropped; an entry reads like "announcer: order-line calls: voice
        // failed".
        cycle.setErrorSink([this](const QString &where, const QString &message, const QString &) {
            errors << where + QStringLiteral(": ") + message;
        });
    }
    announcer::AnnouncerSettings settings;
    RecordingVoice voice;
    FixedClock clock;
    QStringList errors;
    announcer::AnnouncementCycle cycle;
};

} // namespace lumba::test
