#pragma once

#include <QDateTime>
#include <QString>

namespace lumba {

class IniFile;

// The rule that keeps card numbers typed by hand out of money and use
// operations: the time from the first key typed into the empty card-number
// box to Enter may not exceed a limit, unless the operator may type card
// numbers (Sys_Account.isCardTimesAuit "y") or a supervisor allowed hand
// entry for the rest of the dialog. Readers and fingerprint searches fill
// the box without it. The clock's moments are handed in.
class CardEntryGuard
{
public:
    // The limit in milliseconds: the whole number in ini Member/
    // CardOpMaxMilliSeconds (trimmed); 300 when missing, empty or not a
    // whole number.
    static int limitFromIni(const IniFile &ini);
    static constexpr int kDefaultLimitMs = 300;

    CardEntryGuard() = default;
    CardEntryGuard(int limitMs, const QString &isCardTimesAuit);

    // A key pressed into the box, whose text (trimmed) is `boxText` before
    // the key: into an empty box it starts the entry.
    void keyPressed(const QString &boxText, const QDateTime &now);
    // Whether an Enter at `now` runs the lookup: false when the entry took
    // longer than the limit and hand entry is not allowed.
    bool enterCounts(const QDateTime &now) const;
    // After a supervisor's CardAudit: hand entry is allowed until the dialog closes.
    void allowHandEntry() { m_handEntryAllowed = true; }
    bool handEntryAllowed() const { return m_handEntryAllowed; }
    int limitMs() const { return m_limitMs; }

private:
    int m_limitMs = kDefaultLimitMs;
    bool m_operatorMayType = false;
    bool m_handEntryAllowed = false;
    QDateTime m_start;
};

} // namespace lumba
