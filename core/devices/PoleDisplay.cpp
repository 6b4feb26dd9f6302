/*
 * Drives a customer pole display over a serial line. SerialPoleDisplayPort opens and writes the
 * port, and PoleDisplay turns lamp and value requests into escape sequences for one model.
 * CheckoutPoleDisplay reads this computer's settings row on every call to decide whether and where
 * to show. The port must be opened before showing; a reset closes it again.
 */
#include "core/devices/PoleDisplay.h"
#include "core/Dataset.h"
#include "core/Prompter.h"
#include "core/devices/SerialPorts.h"

#include <QSerialPort>

namespace lumba {

namespace {
constexpr char kEsc = 0x1B;
// Each wait for the output to drain may take this long before send gives up.
constexpr int kWriteTimeoutMs = 2000;
} // namespace

SerialPoleDisplayPort::SerialPoleDisplayPort(IniFile ini) : m_ini(std::move(ini)) {}
SerialPoleDisplayPort::~SerialPoleDisplayPort() = default;

bool SerialPoleDisplayPort::open(int comNumber, int baud)
{
    // Every open builds a fresh port and drops any earlier one; on failure none is kept, so later
    // sends answer false.
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(serialDeviceForCom(m_ini, comNumber));
    m_port->setBaudRate(baud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_port.reset();
        return false;
    }
    return true;
}

bool SerialPoleDisplayPort::send(const QByteArray &bytes)
{
    if (!m_port || !m_port->isOpen())
        return false;
    if (m_port->write(bytes) != bytes.size())
        return false;
    // Returns only once everything queued has left, or false after a wait that timed out.
    while (m_port->bytesToWrite() > 0)
        if (!m_port->waitForBytesWritten(kWriteTimeoutMs))
            return false;
    return true;
}

bool SerialPoleDisplayPort::reset()
{
    if (!m_port)
        return false;
    // The port is closed and dropped whether or not the command went out; the answer is the
    // send's.
    const bool ok = send(QByteArray() + kEsc + '@');
    m_port->close();
    m_port.reset();
    return ok;
}

PoleDisplay::PoleDisplay(std::unique_ptr<PoleDisplayPort> port) : m_port(std::move(port)) {}
PoleDisplay::~PoleDisplay() = default;

int PoleDisplay::portNumber(const QString &port)
{
    // The match is exact and case-sensitive: "COM2" or "com5" gives 1.
    for (int i = 1; i <= 4; ++i)
        if (port == QStringLiteral("com%1").arg(i))
            return i;
    return 1;
}

QByteArray PoleDisplay::lampCommand(const QString &lamp)
{
    // Lamp "2" gives the bytes 1B 73 32.
    return QByteArray() + kEsc + 's' + lamp.toLatin1();
}

QByteArray PoleDisplay::valueCommand(const QString &value)
{
    return QByteArray() + kEsc + 'Q' + 'A' + value.toLatin1() + '\r';
}

bool PoleDisplay::LedDisplayOpen(const QString &port, const QString &model)
{
    if (model != QLatin1String(kModel))
        return true;
    return m_port->open(portNumber(port), 2400);
}

bool PoleDisplay::LedDisplayReset(const QString &model)
{
    if (model != QLatin1String(kModel))
        return true;
    return m_port->reset();
}

bool PoleDisplay::LedDisplayShow(const QString &model, const QString &lamp, const QString &value)
{
    if (model != QLatin1String(kModel))
        return true;
    // The lamp command's result is ignored; only the value's send decides the answer.
    m_port->send(lampCommand(lamp));
    return m_port->send(valueCommand(value));
}

CheckoutPoleDisplay::CheckoutPoleDisplay(const RowDataset &localConfig, Prompter &prompter,
                                         std::unique_ptr<PoleDisplayPort> port)
    : m_local(localConfig), m_prompter(prompter), m_display(std::move(port))
{
}

bool CheckoutPoleDisplay::enabled() const
{
    // Only exactly "y" counts: "Y" or "yes" leaves the display off.
    return m_local.text(QStringLiteral("isClientShow")) == QLatin1String("y");
}

QString CheckoutPoleDisplay::model() const
{
    return m_local.text(QStringLiteral("ClientShowType"));
}

bool CheckoutPoleDisplay::open()
{
    if (!enabled())
        return true;
    if (m_display.LedDisplayOpen(m_local.text(QStringLiteral("ClientShowCom")), model()))
        return true;
    m_prompter.information(QStringLiteral("初始化固显串口失败!"));
    return false;
}

void CheckoutPoleDisplay::showAmountDue(const QString &realMoneyText)
{
    if (enabled())
        m_display.LedDisplayShow(model(), QStringLiteral("2"), realMoneyText);
}

void CheckoutPoleDisplay::close()
{
    if (enabled())
        m_display.LedDisplayReset(model());
}

} // namespace lumba
