/*
 * Chooses the fingerprint engine from the ini and implements the simulator, which re-reads its
 * "fingerprint" section of the card simulator file on each availability check and each placed
 * finger. Nothing works until initEngine succeeds; placeFinger then raises a capture or counts one
 * enrolment press.
 */
#include "core/devices/Fingerprint.h"

#include "core/devices/CardSimulator.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace lumba {

namespace {

// Every query answers false, 0 or empty, and no event is raised.
class NoFingerprintEngine : public FingerprintEngine
{
public:
    bool isAvailable() const override { return false; }
    bool initEngine() override { return false; }
    void endEngine() override {}
    int createTemplateCache() override { return 0; }
    void freeTemplateCache(int) override {}
    void beginEnroll() override {}
    void cancelEnroll() override {}
    bool isEnrolling() const override { return false; }
    QByteArray lastFingerJpeg() const override { return {}; }
    bool verifyTemplates(const QString &, const QString &) const override { return false; }
};

// The simulator's template of a finger: a prefix and a digest of its name,
// so the text names no person.
const QString kTemplatePrefix = QStringLiteral("SIMFP1:");

// The prefix plus the first 32 hex digits of SHA-256 over the name's UTF-8, so one name always
// yields one template.
QString templateOf(const QString &finger)
{
    return kTemplatePrefix
        + QString::fromLatin1(QCryptographicHash::hash(finger.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

std::unique_ptr<FingerprintEngine> createFingerprintEngine(const IniFile &ini, const QString &baseDir)
{
    const QString device = ini.read(QStringLiteral("Report"), QStringLiteral("FingerprintDevice")).trimmed().toLower();
    if (device != QLatin1String("sim"))
        return std::make_unique<NoFingerprintEngine>();
    return std::make_unique<SimulatedFingerprint>(cardSimulatorPath(ini, baseDir));
}

SimulatedFingerprint::SimulatedFingerprint(QString file) : m_file(std::move(file)) {}

bool SimulatedFingerprint::isAvailable() const
{
    const QJsonObject reader = CardSimulatorFile(m_file).reader(QStringLiteral("fingerprint"));
    // No section means no reader; a section without "attached" counts as attached.
    return !reader.isEmpty() && reader.value(QStringLiteral("attached")).toBool(true);
}

bool SimulatedFingerprint::initEngine()
{
    m_started = isAvailable();
    return m_started;
}

int SimulatedFingerprint::createTemplateCache()
{
    // Handles run 1, 2, 3 and are never reused; 0 while the engine is not started.
    return m_started ? ++m_nextCache : 0;
}

void SimulatedFingerprint::freeTemplateCache(int) {}

void SimulatedFingerprint::beginEnroll()
{
    m_enrolling = m_started;
    m_presses = 0;
    m_enrollFinger.clear();
    m_enrollMismatch = false;
}

bool SimulatedFingerprint::verifyTemplates(const QString &a, const QString &b) const
{
    // Text without the prefix never matches, not even itself.
    return a.startsWith(kTemplatePrefix) && a == b;
}

bool SimulatedFingerprint::placeFinger()
{
    if (!m_started)
        return false;
    const QJsonObject reader = CardSimulatorFile(m_file).reader(QStringLiteral("fingerprint"));
    const QString finger = reader.value(QStringLiteral("finger")).toString().trimmed();
    if (finger.isEmpty())
        return false;
    // Replaced on every placing, by empty bytes when the file has no picture.
    m_lastPicture = QByteArray::fromBase64(reader.value(QStringLiteral("picture")).toString().toLatin1());
    if (!m_enrolling) {
        if (onCaptured)
            onCaptured(templateOf(finger));
        return true;
    }
    // An enrolment wants the same finger every time.
    if (m_presses == 0)
        m_enrollFinger = finger;
    else if (finger != m_enrollFinger)
        m_enrollMismatch = true;
    // With the default count of 2, the first press returns here; the second ends the enrolment and
    // raises onEnrolled once, with false and empty text if the presses named different fingers.
    if (++m_presses < enrollCount())
        return true;
    m_enrolling = false;
    if (onEnrolled)
        onEnrolled(!m_enrollMismatch, m_enrollMismatch ? QString() : templateOf(finger));
    return true;
}

} // namespace lumba
