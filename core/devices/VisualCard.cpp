#include "core/devices/VisualCard.h"

#include "core/devices/CardSimulator.h"

#include <QDir>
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
constexpr int kBusy = 3;
constexpr int kCardNumberProperty = 11;
constexpr int kCommandPrepare = 95;
constexpr int kCommandReadNumber = 34;
constexpr int kCommandHandBack = 71;

class NoVisualCard : public VisualCardControl
{
public:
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
        const QJsonObject printer = m_file.reader(QStringLiteral("visual"));
        switch (operation) {
        case kOpenPort: {
            const QJsonValue port = printer.value(QStringLiteral("port"));
            if (printer.isEmpty() || !printer.value(QStringLiteral("attached")).toBool(true)
                || (!port.isUndefined() && port.toInt() != args.value(0).toInt()))
                throw VisualCardError("the port could not be opened");
            m_open = true;
            return;
        }
        case kClosePort:
            m_open = false;
            return;
        case kBeginExchange:
        case kEndExchange:
            requireOpen();
            return;
        case kCommand:
            requireOpen();
            m_busyLeft = printer.value(QStringLiteral("busyPolls")).toInt(0);
            if (args.value(0).toInt() == kCommandReadNumber) {
                if (!printer.value(QStringLiteral("present")).toBool(false))
                    throw VisualCardError("no card in the printer");
                m_number = printer.value(QStringLiteral("cardNumber")).toString();
            }
            return;
        default:
            throw VisualCardError("unknown operation");
        }
    }

    QString stringProperty(int id) override
    {
        requireOpen();
        return id == kCardNumberProperty ? m_number : QString();
    }

    int intProperty(int id) override
    {
        requireOpen();
        if (id == kBusyProperty && m_busyLeft > 0) {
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
};

void runCommand(VisualCardControl &card, int command, const QString &text, const std::function<void()> &wait,
                int busyLimitMs)
{
    card.invoke(kCommand, {command, text, -1, 0});
    QElapsedTimer waited;
    waited.start();
    while (card.intProperty(kBusyProperty) == kBusy) {
        if (waited.elapsed() > busyLimitMs)
            throw VisualCardError("the printer stayed busy");
        if (wait)
            wait();
    }
}

} // namespace

std::unique_ptr<VisualCardControl> createVisualCard(const IniFile &ini, const QString &baseDir)
{
    const QString device = ini.read(QStringLiteral("Report"), QStringLiteral("VisualCardDevice")).trimmed().toLower();
    if (device != QLatin1String("sim"))
        return std::make_unique<NoVisualCard>();
    QString file = ini.read(QStringLiteral("Report"), QStringLiteral("CardSimFile")).trimmed();
    if (file.isEmpty())
        file = QStringLiteral("CardSim.json");
    return std::make_unique<SimulatedVisualCard>(QDir(baseDir).absoluteFilePath(file));
}

QString readVisualCardNumber(VisualCardControl &card, int port, const std::function<void()> &wait, int busyLimitMs)
{
    card.invoke(kOpenPort, {port, 2, 1, 1});
    QString number;
    try {
        card.invoke(kBeginExchange, {0});
        runCommand(card, kCommandPrepare, {}, wait, busyLimitMs);
        runCommand(card, kCommandReadNumber, {}, wait, busyLimitMs);
        number = card.stringProperty(kCardNumberProperty);
        runCommand(card, kCommandHandBack, QStringLiteral("1"), wait, busyLimitMs);
        card.invoke(kEndExchange);
    } catch (const VisualCardError &) {
        // The port is closed also after a failed exchange, so the next read can open it.
        try {
            card.invoke(kClosePort);
        } catch (const VisualCardError &) {
        }
        throw;
    }
    card.invoke(kClosePort);
    return number;
}

} // namespace lumba
