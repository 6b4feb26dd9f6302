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
    void everySampleReachesTheOutput_data();
    void everySampleReachesTheOutput();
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

void TestSystemVoice::everySampleReachesTheOutput_data()
{
    QTest::addColumn<int>("sampleFormat");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("speech, 16 bits mono") << int(QAudioFormat::Int16) << MandarinSpeech::sampleRate() << 1;
    QTest::newRow("recording, 8 bits stereo") << int(QAudioFormat::UInt8) << 11025 << 2;
}

// An output like the real one: it pulls the sound in chunks into a buffer
// of the size the voice asks for, plays from the front, and when the source
// runs dry it is stopped and drops what it holds. Every sample of the
// call must have been played by then; only silence is dropped.
void TestSystemVoice::everySampleReachesTheOutput()
{
    QFETCH(int, sampleFormat);
    QFETCH(int, rate);
    QFETCH(int, channels);
    PcmSound pcm;
    pcm.format.setSampleFormat(QAudioFormat::SampleFormat(sampleFormat));
    pcm.format.setSampleRate(rate);
    pcm.format.setChannelCount(channels);
    // 0.9 s of a loud, never silent signal, ending on a full frame.
    const qsizetype bytes = pcm.format.bytesForDuration(900000);
    pcm.samples = QByteArray(bytes, char(0x55));
    const char silence = sampleFormat == QAudioFormat::UInt8 ? char(0x80) : char(0);

    const QByteArray source = withSilentTail(pcm);
    QCOMPARE(source.left(bytes), pcm.samples);
    QCOMPARE(source.size() % pcm.format.bytesPerFrame(), 0);
    const qsizetype deviceBuffer = pcm.format.bytesForDuration(kOutputBufferUs);
    const qsizetype chunk = pcm.format.bytesForDuration(20000);
    QByteArray held, played;
    for (qsizetype at = 0; at < source.size(); at += chunk) {
        held += source.mid(at, chunk);
        if (held.size() > deviceBuffer) { // the front of the buffer is heard
            played += held.left(held.size() - deviceBuffer);
            held.remove(0, held.size() - deviceBuffer);
        }
    }
    // Dry: stopped, what is held is dropped.
    QVERIFY(played.size() >= bytes);
    QCOMPARE(played.left(bytes), pcm.samples);
    QVERIFY2(!held.isEmpty() && held.count(silence) == held.size(), "a dropped byte was not silence");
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
