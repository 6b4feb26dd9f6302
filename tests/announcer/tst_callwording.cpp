/*
 * Unit tests for the wording helpers and VoiceOutput, with no database. They check how digits
 * become Chinese numerals and how a number or a string of digits becomes a list of voice files.
 * They check the spoken text of a call for each format and kind, and how a voice file is found in
 * a folder regardless of letter case while names that look like paths are refused. The last test
 * records what VoiceOutput plays or speaks through a RecordingVoice.
 */
#include "announcer/CallWording.h"
#include "announcer/VoiceOutput.h"
#include "tests/announcer/RecordingVoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::announcer;
using namespace lumba::test;

class TestCallWording : public QObject
{
    Q_OBJECT
private slots:
    void numerals_data();
    void numerals();
    void numberChain_data();
    void numberChain();
    void digitChain_data();
    void digitChain();
    void speechText_data();
    void speechText();
    void voiceFilesFoundWhateverTheCase();
    void notANumberIsSpokenInTheFileChain();
};

void TestCallWording::numerals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each digit is replaced by its numeral and any other character is kept, so "A05" becomes
    // "A零伍".
    QTest::newRow("digits") << "12" << "壹贰";
    QTest::newRow("letter and zero") << "A05" << "A零伍";
    QTest::newRow("all ten") << "0123456789" << "零壹贰叁肆伍陆柒捌玖";
    QTest::newRow("empty") << "" << "";
}

void TestCallWording::numerals()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DigitsToChineseNumerals(text), expected);
}

void TestCallWording::numberChain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("5") << "5" << true << QStringList{"5.Wav"};
    // A number is read with place words: 15 gives 1 拾 5, 105 gives 1 百 0 5, and 110 keeps the 1
    // before 拾.
    QTest::newRow("15") << "15" << true << QStringList{"1.Wav", "拾.wav", "5.Wav"};
    QTest::newRow("20") << "20" << true << QStringList{"2.Wav", "拾.wav"};
    QTest::newRow("100") << "100" << true << QStringList{"1.Wav", "百.Wav"};
    QTest::newRow("105") << "105" << true << QStringList{"1.Wav", "百.Wav", "0.Wav", "5.Wav"};
    QTest::newRow("110") << "110" << true << QStringList{"1.Wav", "百.Wav", "1.Wav", "拾.wav"};
    // Leading zeros are dropped before reading, so 007 is 7 and 0012 is 12.
    QTest::newRow("007") << "007" << true << QStringList{"7.Wav"};
    QTest::newRow("0") << "0" << true << QStringList{"0.Wav"};
    QTest::newRow("10") << "10" << true << QStringList{"1.Wav", "拾.wav"};
    // Four digits are still a number, but the result is an empty chain, so nothing is played.
    QTest::newRow("1234 plays nothing") << "1234" << true << QStringList{};
    QTest::newRow("0012 is twelve") << "0012" << true << QStringList{"1.Wav", "拾.wav", "2.Wav"};
    QTest::newRow("A12") << "A12" << false << QStringList{};
    QTest::newRow("negative") << "-5" << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
    // Text with a sign or letter, empty text, or a value that does not fit an integer is not a
    // number at all.
    QTest::newRow("beyond an integer") << "99999999999" << false << QStringList{};
}

void TestCallWording::numberChain()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(QStringList, files);
    const auto chain = numberWavFiles(text);
    QCOMPARE(chain.has_value(), isNumber);
    if (chain)
        QCOMPARE(*chain, files);
}

void TestCallWording::digitChain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QStringList>("files");
    // Digits are read one file each, a leading zero kept; any non-digit makes the whole text not a
    // number.
    QTest::newRow("205") << "205" << true << QStringList{"2.Wav", "0.Wav", "5.Wav"};
    QTest::newRow("leading zero kept") << "05" << true << QStringList{"0.Wav", "5.Wav"};
    QTest::newRow("2A5") << "2A5" << false << QStringList{};
}

void TestCallWording::digitChain()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(QStringList, files);
    const auto chain = digitsWavFiles(text);
    QCOMPARE(chain.has_value(), isNumber);
    if (chain)
        QCOMPARE(*chain, files);
}

void TestCallWording::speechText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    const QString k1 = QStringLiteral("轮钟"), k2 = QStringLiteral("点钟"), k3 = QStringLiteral("留牌"),
                  k4 = QStringLiteral("Call钟"), k5 = QStringLiteral("点钟加钟");
    // Technician 12 to room 205, item 足疗.
    QTest::newRow("1 轮钟") << "1" << k1 << "12号";
    QTest::newRow("1 点钟") << "1" << k2 << "12号,点钟";
    QTest::newRow("1 留牌") << "1" << k3 << "12号,留牌";
    QTest::newRow("1 Call钟") << "1" << k4 << "12号,Call钟";
    QTest::newRow("1 点钟加钟") << "1" << k5 << "12号";
    QTest::newRow("2 轮钟") << "2" << k1 << "12号,轮钟";
    QTest::newRow("2 点钟加钟") << "2" << k5 << "12号,点钟加钟";
    // Format 3 says where to go, with the room in numerals; format 4 adds the item.
    QTest::newRow("3 轮钟") << "3" << k1 << "12到贰零伍房,轮钟";
    QTest::newRow("3 Call钟") << "3" << k4 << "12到贰零伍房,Call钟";
    QTest::newRow("4 留牌") << "4" << k3 << "12到贰零伍房,留牌,项目足疗";
    QTest::newRow("4 点钟加钟") << "4" << k5 << "12到贰零伍房,点钟加钟,项目足疗";
    // A format no choice gives is said as format 1, never not at all.
    QTest::newRow("9 点钟") << "9" << k2 << "12号,点钟";
    QTest::newRow("empty 轮钟") << "" << k1 << "12号";
}

void TestCallWording::speechText()
{
    QFETCH(QString, format);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QCOMPARE(callSpeechText(format, QStringLiteral("12"), kind, QStringLiteral("205"), QStringLiteral("足疗")),
             expected);
}

void TestCallWording::voiceFilesFoundWhateverTheCase()
{
    QTemporaryDir dir;
    for (const char *name : {"1.wav", "百.WAV", "号", "到.wav", "CALL钟.Wav", "房.wav", "房"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString d = dir.path();
    // Non-word names must match exactly apart from letter case: 1.Wav finds 1.wav and 百.Wav finds
    // 百.WAV.
    QCOMPARE(QFileInfo(findVoiceFile(d, "1.Wav", false)).fileName(), QStringLiteral("1.wav"));
    QCOMPARE(QFileInfo(findVoiceFile(d, "百.Wav", false)).fileName(), QStringLiteral("百.WAV"));
    QCOMPARE(QFileInfo(findVoiceFile(d, "号", true)).fileName(), QStringLiteral("号"));
    // A word is found bare or with a .wav extension in any case, so 到 finds 到.wav and Call钟 finds
    // CALL钟.Wav.
    QCOMPARE(QFileInfo(findVoiceFile(d, "到", true)).fileName(), QStringLiteral("到.wav"));
    QCOMPARE(QFileInfo(findVoiceFile(d, "Call钟", true)).fileName(), QStringLiteral("CALL钟.Wav"));
    // The word's own file before the one with the extension.
    QCOMPARE(QFileInfo(findVoiceFile(d, "房", true)).fileName(), QStringLiteral("房"));
    // A digit file is not looked for without its extension.
    QVERIFY(findVoiceFile(d, "1", false).isEmpty());
    QVERIFY(findVoiceFile(d, "轮钟", true).isEmpty());
    // A kind that names a path never leaves the folder.
    for (const QString &bad : {QStringLiteral("../secret"), QStringLiteral(".."), QStringLiteral("/etc/passwd"),
                               QStringLiteral("a\\b"), QString()})
        QVERIFY2(findVoiceFile(d, bad, true).isEmpty(), qPrintable(bad));
}

void TestCallWording::notANumberIsSpokenInTheFileChain()
{
    QTemporaryDir dir;
    for (const char *name : {"1.Wav", "2.Wav", "拾.wav", "号"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    RecordingVoice voice;
    VoiceOutput out(voice, dir.path());
    // "A12" is not a number, so it is spoken as text instead of played.
    out.PlayNumberWav(QStringLiteral("A12"));
    out.PlayNoticeWav(QStringLiteral("号"));
    out.PlayDigitsWav(QStringLiteral("2A5"));
    // 1234 adds nothing to what is heard, while 12 plays 1 拾 2.
    out.PlayNumberWav(QStringLiteral("1234"));
    out.PlayNumberWav(QStringLiteral("12"));
    QCOMPARE(voice.heard, (QStringList{"speak:A12", "play:号", "speak:2A5", "play:1.Wav", "play:拾.wav", "play:2.Wav"}));
}

QTEST_GUILESS_MAIN(TestCallWording)
#include "tst_callwording.moc"
