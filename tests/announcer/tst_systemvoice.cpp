#include "announcer/ui/MandarinSpeech.h"
#include "announcer/ui/SystemVoice.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba::announcer;

class TestSystemVoice : public QObject
{
    Q_OBJECT
private slots:
    void mandarinSpeechIsHeardAndPlausiblyLong();
    void wavFilesAreReadBack();
    void wavFilePlaysToTheEndOnASoundServer();
};

void TestSystemVoice::mandarinSpeechIsHeardAndPlausiblyLong()
{
    const int rate = MandarinSpeech::sampleRate();
    QVERIFY(rate >= 8000);
    const QByteArray samples = MandarinSpeech::render(QStringLiteral("12到贰零伍房,轮钟"));
    const auto *s = reinterpret_cast<const qint16 *>(samples.constData());
    const qsizetype n = samples.size() / 2;
    const double seconds = double(n) / rate;
    // Eleven syllables: between one and eight seconds of speech.
    QVERIFY2(seconds > 1.0 && seconds < 8.0, qPrintable(QString::number(seconds)));
    qint64 loud = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] > 1000 || s[i] < -1000)
            ++loud;
    }
    QVERIFY2(loud > n / 20, "the speech is silent");
}

void TestSystemVoice::wavFilesAreReadBack()
{
    QTemporaryDir dir;
    const QByteArray samples = MandarinSpeech::render(QStringLiteral("号"));
    QFile f(dir.filePath(QStringLiteral("号")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wavFile(samples, MandarinSpeech::sampleRate()));
    f.close();
    const auto pcm = readWavFile(f.fileName());
    QVERIFY(pcm);
    QCOMPARE(pcm->samples, samples);
    QCOMPARE(pcm->format.sampleRate(), MandarinSpeech::sampleRate());
    QCOMPARE(pcm->format.channelCount(), 1);
    QCOMPARE(pcm->format.sampleFormat(), QAudioFormat::Int16);

    QFile notWav(dir.filePath(QStringLiteral("x.wav")));
    QVERIFY(notWav.open(QIODevice::WriteOnly));
    notWav.write("RIFF\x10\0\0\0WAVEdata\xff\xff\xff\x7f", 20);
    notWav.close();
    QVERIFY(!readWavFile(notWav.fileName()));
    QVERIFY(!readWavFile(dir.filePath(QStringLiteral("missing.wav"))));
}

void TestSystemVoice::wavFilePlaysToTheEndOnASoundServer()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("no sound output here (no desktop sound server): the file cannot be heard");
    QTemporaryDir dir;
    QByteArray samples(MandarinSpeech::sampleRate() / 2 * 2, '\0'); // half a second of silence
    QFile f(dir.filePath(QStringLiteral("0.Wav")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wavFile(samples, MandarinSpeech::sampleRate()));
    f.close();
    SystemVoice voice;
    QElapsedTimer t;
    t.start();
    voice.play(f.fileName());
    QVERIFY2(t.elapsed() >= 400, "play returned before the sound ended");
}

QTEST_MAIN(TestSystemVoice)
#include "tst_systemvoice.moc"
