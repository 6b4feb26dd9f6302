#pragma once

#include "core/devices/CardDevices.h"

#include <QJsonObject>
#include <QString>

namespace lumba {

// Stands in for the three readers, for demos and tests. The readers and
// the card in each of them live in one JSON file, read afresh at every
// call and written back after every change, so a person can put a card in
// or take it out by editing the file while the program runs:
//
//   { "magnetic": { "attached": true, "port": 1, "present": true,
//                   "tracks": { "1": "...", "2": "8800123" } },
//     "contact":  { "attached": true, "port": 1, "present": true, "type": 21,
//                   "code": "<6 hex digits>", "tries": 3,
//                   "areas": { "CardCode": "8800123" }  or  "memory": "<hex>" },
//     "rf":       { "attached": true, "port": 1, "present": true,
//                   "serial": "C0000001", "key": "<12 hex digits>" } }
//
// "port" is the com number the reader sits on (left out: any port);
// "memory" is the card's 256 bytes in hexadecimal and wins over "areas",
// which fill an otherwise empty card. Writes store "memory". A card without
// "code" or "key" takes any code or key. A contact card
// allows three wrong security codes and then stays locked, as the chip does.
class IniFile;

// The simulator's file this computer's ini names (section "Report", key
// "CardSimFile", default "CardSim.json"), resolved against baseDir.
QString cardSimulatorPath(const IniFile &ini, const QString &baseDir);

class CardSimulatorFile
{
public:
    explicit CardSimulatorFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }
    QJsonObject load() const;
    bool save(const QJsonObject &root) const;
    QJsonObject reader(const QString &name) const { return load().value(name).toObject(); }
    bool saveReader(const QString &name, const QJsonObject &reader) const;

    // A contact card's memory: "memory" when given, else built from "areas".
    static QByteArray contactMemory(const QJsonObject &contact);

private:
    QString m_path;
};

class SimulatedMagStripe : public MagStripeDevice
{
public:
    explicit SimulatedMagStripe(QString file) : m_file(std::move(file)) {}
    bool initCom(const QString &settings) override;
    void closeCom() override { m_open = false; }
    bool readCard(int track, QByteArray *data) override;
    bool writeCard(const QByteArray &data, int track) override;

private:
    CardSimulatorFile m_file;
    bool m_open = false;
};

class SimulatedSle4442 : public Sle4442Device
{
public:
    explicit SimulatedSle4442(QString file) : m_file(std::move(file)) {}
    int autoInit(int portIndex, int baud) override;
    int getStatus(int handle) override;
    int exit(int handle) override;
    int checkCard(int handle) override;
    int verifyCode(int handle, const QByteArray &code) override;
    int read(int handle, int offset, int length, QByteArray *out) override;
    int write(int handle, int offset, const QByteArray &bytes) override;
    void beep(int, int) override { ++beeps; }

    int beeps = 0;

private:
    bool open(int handle) const { return handle == kHandle && m_open; }
    static constexpr int kHandle = 11;
    CardSimulatorFile m_file;
    bool m_open = false;
    bool m_unlocked = false;
};

class SimulatedMifare : public MifareDevice
{
public:
    explicit SimulatedMifare(QString file) : m_file(std::move(file)) {}
    int init(int portIndex, int baud) override;
    int selectCard(int handle, quint32 *serial) override;
    int loadKey(int handle, int mode, int sector, const QString &hexKey) override;
    int authenticate(int handle, int mode, int sector) override;
    void beep(int, int) override { ++beeps; }
    void halt(int) override { m_selected = false; }
    void reset(int, int) override { m_selected = false; }
    void exit(int) override { m_open = false; }

    int beeps = 0;

private:
    bool open(int handle) const { return handle == kHandle && m_open; }
    static constexpr int kHandle = 21;
    CardSimulatorFile m_file;
    bool m_open = false;
    bool m_selected = false;
    QByteArray m_key;
};

} // namespace lumba
