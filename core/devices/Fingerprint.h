#pragma once

#include "core/IniFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace lumba {

// The fingerprint engine of the member-card screens: start and end, a
// template cache, enrolment of one finger (asked EnrollCount times, then
// one result event), capture (one event per finger placed outside an
// enrolment), the picture of the last finger as JPEG bytes in memory,
// templates as text and the comparison of two templates. Where no engine
// exists every operation answers "not available" (false, empty).
class FingerprintEngine
{
public:
    virtual ~FingerprintEngine() = default;

    virtual bool isAvailable() const = 0;
    // Starts the engine; false when there is no device.
    virtual bool initEngine() = 0;
    virtual void endEngine() = 0;
    // A template cache for the searches; 0 when none could be made.
    virtual int createTemplateCache() = 0;
    virtual void freeTemplateCache(int handle) = 0;

    void setEnrollCount(int count) { m_enrollCount = count; }
    int enrollCount() const { return m_enrollCount; }
    // Starts an enrolment: the next EnrollCount placings of a finger make
    // one template, reported by onEnrolled.
    virtual void beginEnroll() = 0;
    virtual void cancelEnroll() = 0;
    virtual bool isEnrolling() const = 0;

    // The picture of the last finger placed, as JPEG bytes; empty when none.
    virtual QByteArray lastFingerJpeg() const = 0;
    // Whether two templates (as text) are of one finger.
    virtual bool verifyTemplates(const QString &a, const QString &b) const = 0;

    // Events: an enrolment ended (ok and the template's text), a finger
    // captured outside an enrolment (its template's text).
    std::function<void(bool ok, const QString &templateText)> onEnrolled;
    std::function<void(const QString &templateText)> onCaptured;

private:
    int m_enrollCount = 2;
};

// The engine this computer's ini file chooses (section "Report", key
// "FingerprintDevice"): "sim" the simulator, whose reader is the section
// "fingerprint" of the card simulator's file (see CardSimulator.h):
//   "fingerprint": { "attached": true, "finger": "zhang-right-thumb",
//                    "picture": "<JPEG in base64>" }
// ("finger" names the finger on the reader, empty or missing: none); the
// simulator's placeFinger() stands for a finger put on the reader. Anything
// else: no engine.
std::unique_ptr<FingerprintEngine> createFingerprintEngine(const IniFile &ini, const QString &baseDir);

// The simulator, for demos and tests.
class SimulatedFingerprint : public FingerprintEngine
{
public:
    explicit SimulatedFingerprint(QString file);
    bool isAvailable() const override;
    bool initEngine() override;
    void endEngine() override { m_started = false; }
    int createTemplateCache() override;
    void freeTemplateCache(int handle) override;
    void beginEnroll() override;
    void cancelEnroll() override { m_enrolling = false; }
    bool isEnrolling() const override { return m_enrolling; }
    QByteArray lastFingerJpeg() const override { return m_lastPicture; }
    bool verifyTemplates(const QString &a, const QString &b) const override;

    // A finger is put on the reader: the one the file names. False when the
    // engine is not started or no finger is there.
    bool placeFinger();

private:
    QString m_file;
    bool m_started = false;
    bool m_enrolling = false;
    int m_presses = 0;
    QString m_enrollFinger;
    bool m_enrollMismatch = false;
    int m_nextCache = 0;
    QByteArray m_lastPicture;
};

} // namespace lumba
