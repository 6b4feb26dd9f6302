#pragma once

#include "core/IniFile.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace lumba {

class Prompter;
class RowDataset;

// The line to a pole display: a port opened by number at a speed, raw bytes sent.
class PoleDisplayPort
{
public:
    virtual ~PoleDisplayPort() = default;
    virtual bool open(int comNumber, int baud) = 0;
    virtual bool reset() = 0;
    virtual bool send(const QByteArray &bytes) = 0;
};

// A serial port through Qt SerialPort, 8 data bits, no parity, 1 stop bit;
// the port number names a device through SerialPorts.h.
class SerialPoleDisplayPort : public PoleDisplayPort
{
public:
    explicit SerialPoleDisplayPort(IniFile ini);
    ~SerialPoleDisplayPort() override;
    bool open(int comNumber, int baud) override;
    // Sends the display's initialise command (clears it and its lamps) and
    // closes the port.
    bool reset() override;
    bool send(const QByteArray &bytes) override;

private:
    IniFile m_ini;
    std::unique_ptr<QSerialPort> m_port;
};

// The customer pole display wrappers. Only the model "DIYPOSPDLED8" is
// driven; for any other model every call does nothing and reports success.
class PoleDisplay
{
public:
    static constexpr const char *kModel = "DIYPOSPDLED8";

    explicit PoleDisplay(std::unique_ptr<PoleDisplayPort> port);
    ~PoleDisplay();

    bool LedDisplayOpen(const QString &port, const QString &model);
    bool LedDisplayReset(const QString &model);
    bool LedDisplayShow(const QString &model, const QString &lamp, const QString &value);

    // "com1".."com4" as stored (lower case) give 1..4; anything else 1.
    static int portNumber(const QString &port);
    // ESC "s" and the lamp code.
    static QByteArray lampCommand(const QString &lamp);
    // ESC "Q" "A", the value's characters and CR.
    static QByteArray valueCommand(const QString &value);

private:
    std::unique_ptr<PoleDisplayPort> m_port;
};

// The checkout's use of the display, from this computer's SN_LocalConfig
// row (isClientShow, ClientShowType, ClientShowCom): opened with the
// window, the amount due shown on lamp "2" after each recalculation, reset
// when the window closes; nothing happens unless isClientShow is "y".
class CheckoutPoleDisplay
{
public:
    CheckoutPoleDisplay(const RowDataset &localConfig, Prompter &prompter, std::unique_ptr<PoleDisplayPort> port);
    // Says "初始化固显串口失败!" when the port does not open.
    bool open();
    void showAmountDue(const QString &realMoneyText);
    void close();

private:
    bool enabled() const;
    QString model() const;

    const RowDataset &m_local;
    Prompter &m_prompter;
    PoleDisplay m_display;
};

} // namespace lumba
