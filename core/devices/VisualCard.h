#pragma once

#include "core/IniFile.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace lumba {

// The printer of rewritable visual cards. Its control is known only by the
// numbers of its operations and properties, so the interface is those
// numbers: an operation with its arguments, and the string and integer
// properties. A failed call throws VisualCardError.
class VisualCardError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class VisualCardControl
{
public:
    virtual ~VisualCardControl() = default;
    virtual void invoke(int operation, const QVariantList &args = {}) = 0;
    virtual QString stringProperty(int id) = 0;
    virtual int intProperty(int id) = 0;
};

// The visual card printer this computer's ini file chooses (section
// "Report", key "VisualCardDevice"): "sim" the simulator, which keeps its
// card in the section "visual" of the card simulator's file (see
// CardSimulator.h):
//   "visual": { "attached": true, "port": 1, "present": true, "cardNumber": "8800123", "busyPolls": 0 }
// ("busyPolls" is how many times the printer answers busy after a command,
// -1 for ever, as a jammed printer does). A card issued or rewritten keeps
// its number in "cardNumber" and its face text in "face";
// anything else: no printer, every call fails.
std::unique_ptr<VisualCardControl> createVisualCard(const IniFile &ini, const QString &baseDir);

// Reads the card number from the card in the printer on port 1 to 4: the
// port is opened, the card's number read into string property 11, the
// card handed back and the port closed. Every command waits, handling
// events through `wait`, while the printer reports itself busy (integer
// property 4 equal to 3), for at most `busyLimitMs`. Throws
// VisualCardError on any failure.
QString readVisualCardNumber(VisualCardControl &card, int port, const std::function<void()> &wait,
                             int busyLimitMs = 30000);

// How a command waits while the printer is busy: `wait` handles events
// between two looks, `elapsedMs` measures the wait (a steady clock when
// empty; tests hand in their own), and after `busyLimitMs` the command
// fails with VisualCardError instead of freezing the till.
struct VisualCardWait
{
    std::function<void()> wait;
    int busyLimitMs = 30000;
    std::function<qint64()> elapsedMs;
};

// Issues a card: the port is opened (with 2, 1, 1) and claimed (0), then
// the commands 95 (no text), 57 (the card number, trimmed), 49 ("2"), 65
// (the face text) and 70 ("1"), each with the arguments 0 and true and
// each followed by the wait; then released and closed. Throws
// VisualCardError on any failure (the port is closed all the same).
void issueVisualCard(VisualCardControl &card, int port, const QString &cardNumber, const QString &faceText,
                     const VisualCardWait &wait);
// Rewrites a card's face: opened and claimed as above, commands 95, 65
// (the face text) and 70 ("1"), released, closed.
void rewriteVisualCardFace(VisualCardControl &card, int port, const QString &faceText, const VisualCardWait &wait);

} // namespace lumba
