#pragma once

#include "core/CardEntryGuard.h"

#include <QLineEdit>

namespace lumba {

class AppContext;
class Clock;
class IniFile;

// The card-number box of every dialog that takes a card for a money or use
// operation (recharge, transfer, deduction, checkout's card payment). It
// shows "*" for every character, refuses copy, cut and paste (keys, middle
// click, dropping) and has no context menu. A number typed by hand counts
// only when its Enter comes within the guard's limit of the first key into
// the empty box (CardEntryGuard); a late Enter is ignored without a word.
// Readers and fingerprint searches put the number in with fillFromDevice,
// which bypasses the guard. Each counted number is handed on by
// cardNumberEntered.
class CardNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CardNumberEdit(const Clock &clock, QWidget *parent = nullptr);

    // When the dialog opens: reads the limit from the ini file and takes the
    // operator's isCardTimesAuit flag; hand entry is not allowed.
    void startDialog(const IniFile &ini, const QString &isCardTimesAuit);
    // The button "手工输卡审核": asks a supervisor for CardAudit (the card
    // dialog) and, when granted, allows hand entry until the dialog closes.
    bool requestHandEntry(AppContext &ctx, QWidget *parent);
    void allowHandEntry() { m_guard.allowHandEntry(); }
    bool handEntryAllowed() const { return m_guard.handEntryAllowed(); }

    // A number from a reader or a fingerprint search: put in and handed on.
    void fillFromDevice(const QString &number);
    // For a save that looks the box's number up on its own (without Enter):
    // whether the entry now in the box counts.
    bool entryCounts() const;
    const CardEntryGuard &guard() const { return m_guard; }

signals:
    void cardNumberEntered(const QString &number);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    const Clock &m_clock;
    CardEntryGuard m_guard;
    bool m_fromDevice = false;
};

} // namespace lumba
