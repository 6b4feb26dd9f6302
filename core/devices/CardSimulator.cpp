/*
 * Simulates the three readers from one JSON file, with an object per reader under "magnetic",
 * "contact" and "rf". Each object carries attached, port and present flags plus its card data.
 * Every call takes its reader's object afresh from the file, and writes go back with an atomic
 * save, so the file can be edited while the program runs. Contact memory is 256 bytes, held either
 * as hex "memory" or as texts per named area; the first write turns it into hex. The contact card
 * must pass verifyCode before a write and counts failed tries. The RF card must be selected and
 * given a well-formed key before authenticate succeeds.
 */
#include "core/devices/CardSimulator.h"
#include "core/IniFile.h"

#include <QDir>

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace lumba {

QString cardSimulatorPath(const IniFile &ini, const QString &baseDir)
{
    // An empty entry falls back to CardSim.json. A relative name is resolved against baseDir, and
    // an absolute one is kept.
    QString file = ini.read(QStringLiteral("Report"), QStringLiteral("CardSimFile")).trimmed();
    if (file.isEmpty())
        file = QStringLiteral("CardSim.json");
    return QDir(baseDir).absoluteFilePath(file);
}

namespace {

constexpr int kMemorySize = 256;

// A reader takes the port the file names, or any port when none is named.
bool attachedOn(const QJsonObject &reader, int comNumber)
{
    // "attached" defaults to true, so only an empty reader object or an explicit false detaches
    // it. Example: port 3 named and comNumber 1 gives false.
    if (reader.isEmpty() || !reader.value(QStringLiteral("attached")).toBool(true))
        return false;
    const QJsonValue port = reader.value(QStringLiteral("port"));
    return port.isUndefined() || port.toInt() == comNumber;
}

bool cardPresent(const QJsonObject &reader)
{
    return reader.value(QStringLiteral("present")).toBool(false);
}

struct SimulatedArea
{
    const char *name;
    int offset;
    int length;
};
constexpr SimulatedArea kAreas[] = {{"CardCode", 48, 16}, {"CardClient", 64, 64}, {"CardMoney", 128, 16}};

} // namespace

QJsonObject CardSimulatorFile::load() const
{
    QFile f(m_path);
    // A missing or unreadable file gives an empty root, as does text that is not a JSON object.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool CardSimulatorFile::save(const QJsonObject &root) const
{
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file in place.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return f.commit();
}

bool CardSimulatorFile::saveReader(const QString &name, const QJsonObject &reader) const
{
    // The whole file is read, changed and saved, so the other readers' objects are kept.
    QJsonObject root = load();
    root.insert(name, reader);
    return save(root);
}

QByteArray CardSimulatorFile::contactMemory(const QJsonObject &contact)
{
    const QString hex = contact.value(QStringLiteral("memory")).toString();
    QByteArray memory;
    if (!hex.isEmpty())
        memory = QByteArray::fromHex(hex.toLatin1());
    // Hex that decodes to nothing also falls back to the area texts.
    if (memory.isEmpty()) {
        memory = QByteArray(kMemorySize, '\0');
        const QJsonObject areas = contact.value(QStringLiteral("areas")).toObject();
        for (const SimulatedArea &a : kAreas) {
            // Each area's text is cut to its length in bytes; the rest of the area stays zero.
            const QByteArray text = areas.value(QLatin1String(a.name)).toString().toUtf8().left(a.length);
            memory.replace(a.offset, text.size(), text);
        }
    }
    // Either way the memory becomes exactly 256 bytes: short hex is padded with zeros, and longer
    // hex is cut.
    memory.resize(kMemorySize, '\0');
    return memory;
}

// ---- magnetic swiper ----

bool SimulatedMagStripe::initCom(const QString &settings)
{
    bool ok = false;
    // Only the first comma field is used. Example: "2,9600,n,8,1" gives port 2; a non-number or 0
    // leaves the swiper closed.
    const int port = settings.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    m_open = ok && port > 0 && attachedOn(m_file.reader(QStringLiteral("magnetic")), port);
    return m_open;
}

bool SimulatedMagStripe::readCard(int track, QByteArray *data)
{
    const QJsonObject reader = m_file.reader(QStringLiteral("magnetic"));
    if (!m_open || !cardPresent(reader))
        return false;
    // Tracks are keyed by their number as text; a missing or non-string track reads as nothing.
    const QJsonValue v = reader.value(QStringLiteral("tracks")).toObject().value(QString::number(track));
    if (!v.isString())
        return false;
    *data = v.toString().toUtf8();
    return true;
}

bool SimulatedMagStripe::writeCard(const QByteArray &data, int track)
{
    QJsonObject reader = m_file.reader(QStringLiteral("magnetic"));
    if (!m_open || !cardPresent(reader))
        return false;
    QJsonObject tracks = reader.value(QStringLiteral("tracks")).toObject();
    tracks.insert(QString::number(track), QString::fromUtf8(data));
    reader.insert(QStringLiteral("tracks"), tracks);
    return m_file.saveReader(QStringLiteral("magnetic"), reader);
}

// ---- contact reader ----

int SimulatedSle4442::autoInit(int portIndex, int)
{
    // portIndex 0 to 3 is compared as COM number 1 to 4, and reopening drops any earlier unlock.
    m_open = attachedOn(m_file.reader(QStringLiteral("contact")), portIndex + 1);
    m_unlocked = false;
    return m_open ? kHandle : -1;
}

int SimulatedSle4442::getStatus(int handle)
{
    return open(handle) ? 0 : -1;
}

int SimulatedSle4442::exit(int handle)
{
    if (!open(handle))
        return -1;
    m_open = false;
    m_unlocked = false;
    return 0;
}

int SimulatedSle4442::checkCard(int handle)
{
    const QJsonObject card = m_file.reader(QStringLiteral("contact"));
    if (!open(handle) || !cardPresent(card)) {
        // A missing card clears the unlock, so the code must be verified again after the card
        // comes back.
        m_unlocked = false;
        return 0;
    }
    // A present card with no type reports 21, which icCardTypeName names SLE4442.
    return card.value(QStringLiteral("type")).toInt(21);
}

int SimulatedSle4442::verifyCode(int handle, const QByteArray &code)
{
    QJsonObject card = m_file.reader(QStringLiteral("contact"));
    if (!open(handle) || !cardPresent(card))
        return -1;
    // tries defaults to 3; at 0 or less the code is not checked at all.
    int tries = card.value(QStringLiteral("tries")).toInt(3);
    if (tries <= 0)
        return -2; // locked for good
    // A card file without a code takes any code of the right length.
    const QJsonValue stored = card.value(QStringLiteral("code"));
    m_unlocked = code.size() == 3
                 && (stored.isUndefined() || code == QByteArray::fromHex(stored.toString().toLatin1()));
    // Success resets the count to 3, and a miss takes one off. Example: from 3, three wrong codes
    // leave 0, and every later call returns -2.
    tries = m_unlocked ? 3 : tries - 1;
    // The file is saved only when the count changed.
    if (tries != card.value(QStringLiteral("tries")).toInt(3)) {
        card.insert(QStringLiteral("tries"), tries);
        m_file.saveReader(QStringLiteral("contact"), card);
    }
    return m_unlocked ? 0 : -3;
}

int SimulatedSle4442::read(int handle, int offset, int length, QByteArray *out)
{
    const QJsonObject card = m_file.reader(QStringLiteral("contact"));
    // Reads that reach past byte 256 are refused rather than shortened.
    if (!open(handle) || !cardPresent(card) || offset < 0 || length < 0 || offset + length > kMemorySize)
        return -1;
    *out = CardSimulatorFile::contactMemory(card).mid(offset, length);
    return 0;
}

int SimulatedSle4442::write(int handle, int offset, const QByteArray &bytes)
{
    QJsonObject card = m_file.reader(QStringLiteral("contact"));
    if (!open(handle) || !cardPresent(card) || !m_unlocked || offset < 0 || offset + bytes.size() > kMemorySize)
        return -1;
    QByteArray memory = CardSimulatorFile::contactMemory(card);
    memory.replace(offset, bytes.size(), bytes);
    card.insert(QStringLiteral("memory"), QString::fromLatin1(memory.toHex()));
    // The area texts are dropped once hex memory exists, since contactMemory prefers non-empty
    // hex.
    card.remove(QStringLiteral("areas"));
    return m_file.saveReader(QStringLiteral("contact"), card) ? 0 : -1;
}

// ---- RF reader ----

int SimulatedMifare::init(int portIndex, int)
{
    m_open = attachedOn(m_file.reader(QStringLiteral("rf")), portIndex + 1);
    m_selected = false;
    return m_open ? kHandle : -1;
}

int SimulatedMifare::selectCard(int handle, quint32 *serial)
{
    const QJsonObject card = m_file.reader(QStringLiteral("rf"));
    // The selection is cleared first, so a failed select also makes authenticate fail.
    m_selected = false;
    if (!open(handle) || !cardPresent(card))
        return 1;
    bool ok = false;
    // The serial is a hex string. Example: "FFFFFFFF" gives 4294967295, which CardReaders turns
    // into "-1".
    const quint32 s = card.value(QStringLiteral("serial")).toString().toUInt(&ok, 16);
    if (!ok)
        return 1;
    *serial = s;
    m_selected = true;
    return 0;
}

int SimulatedMifare::loadKey(int handle, int, int, const QString &hexKey)
{
    static const QRegularExpression hex12(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    if (!open(handle) || !hex12.match(hexKey).hasMatch())
        return 1;
    // A malformed key returns 1 and keeps the key loaded before it.
    m_key = QByteArray::fromHex(hexKey.toLatin1());
    return 0;
}

int SimulatedMifare::authenticate(int handle, int, int)
{
    const QJsonObject card = m_file.reader(QStringLiteral("rf"));
    if (!open(handle) || !m_selected || !cardPresent(card))
        return 1;
    // A card file without a key takes any key.
    const QJsonValue stored = card.value(QStringLiteral("key"));
    if (stored.isUndefined())
        return 0;
    return QByteArray::fromHex(stored.toString().toLatin1()) == m_key ? 0 : 1;
}

} // namespace lumba
