/*
 * Picks the visual card printer named in the ini file, simulates one on the "visual" section of
 * the card simulator's file, and runs the printer's read, issue and rewrite sequences. Every
 * sequence goes through onPrinter, which opens and claims the port, runs the steps and then
 * releases and closes it. Each command goes through sendAndWait, which polls the busy property. In
 * the simulator the port must be open before any other call: ReadNumber fills the number property,
 * while WriteNumber and Face are held in memory until Finish saves them.
 */
#include "core/devices/VisualCard.h"

#include "core/devices/CardSimulator.h"

#include <QElapsedTimer>
#include <QJsonObject>

namespace lumba {

namespace {

// Numbers of the printer's operations, properties and commands.
constexpr int kOpenPort = 12;
constexpr int kClosePort = 13;
constexpr int kBeginExchange = 14;
constexpr int kEndExchange = 15;
constexpr int kCommand = 16;
constexpr int kBusyProperty = 4;
// The value of the busy property that means the printer is busy.
constexpr int kBusy = 3;
constexpr int kCardNumberProperty = 11;
constexpr int kCommandPrepare = 95;
constexpr int kCommandReadNumber = 34;
constexpr int kCommandHandBack = 71;
constexpr int kCommandWriteNumber = 57;
constexpr int kCommandMode = 49;
constexpr int kCommandFace = 65;
constexpr int kCommandFinish = 70;

class NoVisualCard : public VisualCardControl
{
public:
    // Every call throws, so any sequence fails at its first step, the port open.
    void invoke(int, const QVariantList &) override { throw VisualCardError("no visual card printer is attached"); }
    QString stringProperty(int) override { throw VisualCardError("no visual card printer is attached"); }
    int intProperty(int) override { throw VisualCardError("no visual card printer is attached"); }
};

class SimulatedVisualCard : public VisualCardControl
{
public:
    explicit SimulatedVisualCard(QString file) : m_file(std::move(file)) {}

    void invoke(int operation, const QVariantList &args) override
    {
        // The section is read again on every operation, so edits to the file apply to the next
        // one.
        const QJsonObject printer = m_file.reader(QStringLiteral("visual"));
        switch (operation) {
        case kOpenPort: {
            const QJsonValue port = printer.value(QStringLiteral("port"));
            // Opening fails when the section is missing or empty, "attached" is false, or a given
            // "port" differs from the first argument. A missing "attached" counts as attached, and
            // a missing "port" accepts any port.
            if (printer.isEmpty() || !printer.value(QStringLiteral("attached")).toBool(true)
                || (!port.isUndefined() && port.toInt() != args.value(0).toInt()))
                throw VisualCardError("the port could not be opened");
            m_open = true;
            return;
        }
        // Closing needs no open port and never throws.
        case kClosePort:
            m_open = false;
            return;
        case kBeginExchange:
        case kEndExchange:
            requireOpen();
            return;
        case kCommand:
            requireOpen();
            // Every command restarts the busy countdown from "busyPolls": a missing value gives 0,
            // which is never busy, and -1 is busy for ever.
            m_busyLeft = printer.value(QStringLiteral("busyPolls")).toInt(0);
            switch (args.value(0).toInt()) {
            case kCommandReadNumber:
                // A missing "present" counts as no card.
                if (!printer.value(QStringLiteral("present")).toBool(false))
                    throw VisualCardError("no card in the printer");
                // The number is kept for stringProperty; a value that is not a string gives an
                // empty text.
                m_number = printer.value(QStringLiteral("cardNumber")).toString();
                break;
            case kCommandWriteNumber:
                // Held only in memory; the file changes at the Finish command.
                m_written = args.value(1).toString();
                break;
            case kCommandFace:
                m_face = args.value(1).toString();
                break;
            case kCommandFinish: {
                if (!printer.value(QStringLiteral("present")).toBool(false))
                    throw VisualCardError("no card in the printer");
                QJsonObject out = printer;
                // Only the values a command has set are written over; the rest of the section is
                // saved as it was read.
                if (!m_written.isNull())
                    out.insert(QStringLiteral("cardNumber"), m_written);
                if (!m_face.isNull())
                    out.insert(QStringLiteral("face"), m_face);
                m_file.saveReader(QStringLiteral("visual"), out);
                break;
            }
            // Other commands, such as prepare, mode and hand back, only restart the busy
            // countdown.
            default:
                break;
            }
            return;
        default:
            throw VisualCardError("unknown operation");
        }
    }

    QString stringProperty(int id) override
    {
        requireOpen();
        // Any other property id gives an empty text.
        return id == kCardNumberProperty ? m_number : QString();
    }

    int intProperty(int id) override
    {
        requireOpen();
        // A positive countdown answers busy once per look: for example, busyPolls 2 gives busy,
        // busy, then 0. A negative countdown never reaches 0.
        if (id == kBusyProperty && m_busyLeft != 0) {
            if (m_busyLeft > 0)
                --m_busyLeft;
            return kBusy;
        }
        return 0;
    }

private:
    void requireOpen() const
    {
        if (!m_open)
            throw VisualCardError("the port is not open");
    }

    CardSimulatorFile m_file;
    bool m_open = false;
    int m_busyLeft = 0;
    QString m_number;
    QString m_written;
    QString m_face;
};

// Sends one command and waits while the printer reports itself busy, for
// at most the wait's limit.
void sendAndWait(VisualCardControl &card, const QVariantList &args, const VisualCardWait &w)
{
    card.invoke(kCommand, args);
    QElapsedTimer steady;
    steady.start();
    // Uses the caller's clock when one is given, else the steady timer started just above.
    const auto elapsed = [&] { return w.elapsedMs ? w.elapsedMs() : steady.elapsed(); };
    const qint64 start = elapsed();
    while (card.intProperty(kBusyProperty) == kBusy) {
        // The check is strictly greater, so with a limit of 30000 the command fails at the first
        // look made after more than 30000 ms of waiting.
        if (elapsed() - start > w.busyLimitMs)
            throw VisualCardError("the printer stayed busy");
        // Without a wait function the loop polls again at once.
        if (w.wait)
            w.wait();
    }
}

void runCommand(VisualCardControl &card, int command, const QString &text, const std::function<void()> &wait,
                int busyLimitMs)
{
    // The read sequence passes -1 and 0 after the text and measures time with the steady timer.
    sendAndWait(card, {command, text, -1, 0}, VisualCardWait{wait, busyLimitMs, {}});
}

// The issue and rewrite sequences: each command with the arguments 0 and true.
void printCommand(VisualCardControl &card, int command, const QString &text, const VisualCardWait &w)
{
    sendAndWait(card, {command, text, 0, true}, w);
}

// Opens and claims the printer, runs the steps, releases and closes it;
// the port is closed also when a step fails, so the next use can open it.
void onPrinter(VisualCardControl &card, int port, const std::function<void()> &steps)
{
    card.invoke(kOpenPort, {port, 2, 1, 1});
    try {
        card.invoke(kBeginExchange, {0});
        steps();
        card.invoke(kEndExchange);
    } catch (const VisualCardError &) {
        // The close is tried after a failed step, and its own error is swallowed so that the
        // step's error is the one rethrown.
        try {
            card.invoke(kClosePort);
        } catch (const VisualCardError &) {
        }
        throw;
    }
    // An error from the normal close reaches the caller.
    card.invoke(kClosePort);
}

} // namespace

std::unique_ptr<VisualCardControl> createVisualCard(const IniFile &ini, const QString &baseDir)
{
    // The value is trimmed and lower-cased; anything but "sim" gives a printer whose every call
    // throws.
    const QString device = ini.read(QStringLiteral("Report"), QStringLiteral("VisualCardDevice")).trimmed().toLower();
    if (device != QLatin1String("sim"))
        return std::make_unique<NoVisualCard>();
    // The simulator shares the card simulator's file.
    return std::make_unique<SimulatedVisualCard>(cardSimulatorPath(ini, baseDir));
}

QString readVisualCardNumber(VisualCardControl &card, int port, const std::function<void()> &wait, int busyLimitMs)
{
    QString number;
    onPrinter(card, port, [&] {
        runCommand(card, kCommandPrepare, {}, wait, busyLimitMs);
        runCommand(card, kCommandReadNumber, {}, wait, busyLimitMs);
        // The number is read after the read command's busy wait and before the card is handed
        // back.
        number = card.stringProperty(kCardNumberProperty);
        runCommand(card, kCommandHandBack, QStringLiteral("1"), wait, busyLimitMs);
    });
    return number;
}

void issueVisualCard(VisualCardControl &card, int port, const QString &cardNumber, const QString &faceText,
                     const VisualCardWait &wait)
{
    onPrinter(card, port, [&] {
        printCommand(card, kCommandPrepare, QString(), wait);
        printCommand(card, kCommandWriteNumber, cardNumber.trimmed(), wait);
        printCommand(card, kCommandMode, QStringLiteral("2"), wait);
        printCommand(card, kCommandFace, faceText, wait);
        printCommand(card, kCommandFinish, QStringLiteral("1"), wait);
    });
}

void rewriteVisualCardFace(VisualCardControl &card, int port, const QString &faceText, const VisualCardWait &wait)
{
    onPrinter(card, port, [&] {
        printCommand(card, kCommandPrepare, QString(), wait);
        printCommand(card, kCommandFace, faceText, wait);
        printCommand(card, kCommandFinish, QStringLiteral("1"), wait);
    });
}

} // namespace lumba
