// Pinyin search codes and amounts in Chinese capital numerals.
#include "core/MoneyText.h"
#include "core/PinyinCode.h"

#include <QTest>

#include <utility>

using namespace lumba;

// QTest runs each private slot as a test function; a slot ending in _data fills the rows that the
// slot of the same name without the suffix runs once for.
class TestTextCodes : public QObject
{
    Q_OBJECT
private slots:
    void pinyin_data();
    void pinyin();
    void maxLength();
    void gbkEncoding();
    void tableCoversGb2312();
    void readingByPosition_data();
    void readingByPosition();
    void level1InPinyinOrder();
    void capitals_data();
    void capitals();
};

void TestTextCodes::pinyin_data()
{
    QTest::addColumn<QString>("text");
    // The flags go unchanged to GetPinyinCode; these rows expect bit 1 to give whole syllables,
    // bit 2 and zero initials, and bit 4 to keep symbols.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("code");

    QTest::newRow("initials") << "张三" << 2 << "ZS";
    QTest::newRow("whole syllables") << "张三" << 1 << "ZHANGSAN";
    QTest::newRow("no flags: initials") << "足浴按摩" << 0 << "ZYAM";
    QTest::newRow("u-umlaut as v") << "绿女" << 1 << "LVNV";
    // 兙 is a GBK character without a reading.
    QTest::newRow("no reading, flag 2") << "张兙三" << 2 << "Z?S";
    // With bit 1 alone a character without a reading vanishes, as if absent; the next row shows
    // that adding bit 2 brings back its question mark.
    QTest::newRow("no reading, flag 1") << "张兙三" << 1 << "ZHANGSAN";
    QTest::newRow("no reading, flags 1+2") << "兙" << 3 << "?";
    QTest::newRow("punctuation has no reading") << "张、三" << 2 << "Z?S";
    QTest::newRow("full-width comma dropped") << "张，三" << 2 << "ZS";
    // Full-width letters keep their case while ASCII letters are upper-cased, so ａ gives a but a
    // gives A.
    QTest::newRow("full-width a keeps its case") << "ａ" << 2 << "a";
    QTest::newRow("ASCII a is upper-cased") << "a" << 2 << "A";
    QTest::newRow("full-width and ASCII") << "ａa９Ｚ" << 1 << "aA9Z";
    QTest::newRow("full-width symbol dropped") << "！" << 2 << "";
    QTest::newRow("full-width symbol kept with 4") << "！ｂ" << 4 << "!b";
    // Circled, parenthesised and Roman numerals become the digits of their value in either mode,
    // such as 12 for the Roman twelve.
    QTest::newRow("circled ten, flag 2") << "⑩" << 2 << "10";
    QTest::newRow("circled ten, flag 1") << "⑩" << 1 << "10";
    QTest::newRow("twenty with full stop") << "⒛" << 2 << "20";
    QTest::newRow("parenthesised five") << "⑸" << 2 << "5";
    QTest::newRow("parenthesised ideographic ten") << "㈩" << 1 << "10";
    QTest::newRow("Roman twelve") << "Ⅻ" << 2 << "12";
    QTest::newRow("small Roman three") << "ⅲ" << 2 << "3";
    QTest::newRow("Greek alpha") << "α" << 2 << "A";
    // A Greek letter may give more than one letter even in initials mode: theta gives TH and psi
    // PS.
    QTest::newRow("Greek theta, initials mode") << "θ" << 2 << "TH";
    QTest::newRow("Greek capital psi") << "Ψ" << 1 << "PS";
    QTest::newRow("Greek omega") << "ω" << 0 << "O";
    QTest::newRow("ASCII symbols dropped") << "A-b c3" << 2 << "ABC3";
    QTest::newRow("ASCII symbols kept with 4") << "A-b c3" << 4 << "A-B C3";
    // A character GBK cannot encode, or one outside the basic plane, is dropped unless bit 4 is
    // set, which turns it into a question mark.
    QTest::newRow("outside the code page") << "한" << 2 << "";
    QTest::newRow("outside the code page, flag 4") << "한" << 4 << "?";
    QTest::newRow("outside the basic plane") << "𠀀" << 2 << "";
    QTest::newRow("mixed name") << "VIP张总3号房" << 2 << "VIPZZ3HF";
    // A negative value gives an empty code even though -1 has every bit set.
    QTest::newRow("negative flags") << "张三" << -1 << "";
    QTest::newRow("empty") << "" << 1 << "";
}

void TestTextCodes::pinyin()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, code);
    // A limit of 255 is long enough that no row of the table is cut.
    QCOMPARE(GetPinyinCode(text, flags, 255), code);
}

void TestTextCodes::maxLength()
{
    QCOMPARE(GetPinyinCode(QStringLiteral("张三李四"), 1, 255), QStringLiteral("ZHANGSANLISI"));
    // The limit counts output letters: 5 keeps exactly ZHANG, 3 in initials mode keeps three of
    // the four initials, and zero or a negative limit gives an empty code.
    QCOMPARE(GetPinyinCode(QStringLiteral("张三李四"), 1, 5), QStringLiteral("ZHANG"));
    QCOMPARE(GetPinyinCode(QStringLiteral("张三李四"), 2, 3), QStringLiteral("ZSL"));
    QCOMPARE(GetPinyinCode(QStringLiteral("张三"), 1, 0), QString());
    QCOMPARE(GetPinyinCode(QStringLiteral("张三"), 1, -3), QString());
}

void TestTextCodes::gbkEncoding()
{
    // Each case turns input text into the byte array of its GBK encoding; a character GBK lacks
    // becomes a single question mark.
    QCOMPARE(toGbk(QStringLiteral("张a")), QByteArray("\xD5\xC5" "a"));
    QCOMPARE(toGbk(QStringLiteral("⑩ａΑ")), QByteArray("\xA2\xE2\xA3\xE1\xA6\xA1"));
    QCOMPARE(toGbk(QStringLiteral("€")), QByteArray("\x80"));
    QCOMPARE(toGbk(QStringLiteral("한")), QByteArray("?"));
}

void TestTextCodes::tableCoversGb2312()
{
    // Every hanzi of GB2312 level 1 (0xB0A1 to 0xD7F9) and level 2
    // (0xD8A1 to 0xF7FE) has a syllable.
    int checked = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue; // the unassigned end of level 1
            // Syllable numbers start at 1, so 0 means no syllable and a valid one lies from 1 to
            // the count.
            const int n = pinyinSyllableNumber(lead, trail);
            QVERIFY2(n > 0 && n <= pinyinSyllableCount(),
                     qPrintable(QStringLiteral("no syllable for %1").arg(lead * 256 + trail, 4, 16)));
            const QString s = pinyinSyllable(n);
            // No syllable may be empty or longer than six letters.
            QVERIFY(!s.isEmpty() && s.size() <= 6);
            ++checked;
        }
    }
    // Level 1 has 39 full leads of 94 trail bytes, 3666, plus 89 trail bytes of its last lead,
    // 3755; level 2 has 32 leads × 94 = 3008.
    QCOMPARE(checked, 3755 + 3008);
    // Codes that are no characters have no syllable.
    QCOMPARE(pinyinSyllableNumber(0xA1, 0xA1), 0); // the ideographic space
    // The first code past the end of level 1 and a pair outside the GB2312 ranges both give 0.
    QCOMPARE(pinyinSyllableNumber(0xD7, 0xFA), 0);
    QCOMPARE(pinyinSyllableNumber(0x81, 0x7F), 0);
    // Numbers out of range on either end give an empty string.
    QCOMPARE(pinyinSyllable(0), QString());
    QCOMPARE(pinyinSyllable(pinyinSyllableCount() + 1), QString());
}

void TestTextCodes::readingByPosition_data()
{
    // Characters with several readings read as the code page files them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("syllables");
    QTest::newRow("长沙") << "长沙" << "CS" << "CHANGSHA";
    QTest::newRow("曾") << "曾" << "Z" << "ZENG";
    QTest::newRow("厦门") << "厦门" << "XM" << "XIAMEN";
    QTest::newRow("茄子") << "茄子" << "QZ" << "QIEZI";
    QTest::newRow("畜牧") << "畜牧" << "XM" << "XUMU";
    QTest::newRow("咳") << "咳" << "K" << "KE";
    QTest::newRow("one reading") << "足浴" << "ZY" << "ZUYU";
}

void TestTextCodes::readingByPosition()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QFETCH(QString, syllables);
    QCOMPARE(GetPinyinCode(text, 2, 255), initials);
    QCOMPARE(GetPinyinCode(text, 1, 255), syllables);
}

void TestTextCodes::level1InPinyinOrder()
{
    // The 3,755 level-1 hanzi stand in the code page in pinyin order: the
    // syllables read from the table never go back (u-umlaut files beside u:
    // lu, lv, luan, lve, lun).
    auto key = [](QString s) { return std::pair(s.replace(QLatin1Char('v'), QLatin1Char('u')), s); };
    // An empty previous marks the first character, which has nothing before it to compare with.
    QString previous;
    int checked = 0;
    // Only level-1 leads are walked; level 2 is not checked for order.
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue;
            const QString s = pinyinSyllable(pinyinSyllableNumber(lead, trail));
            // Keys compare with v folded to u first, then by the raw spelling: lve folds to lue,
            // which sorts after luan because e comes after a.
            QVERIFY2(previous.isEmpty() || key(previous) <= key(s),
                     qPrintable(QStringLiteral("%1 (%2) after %3").arg(lead * 256 + trail, 4, 16).arg(s, previous)));
            previous = s;
            ++checked;
        }
    }
    QCOMPARE(checked, 3755);
    // The walk must end on the last level-1 character, whose syllable is zuo.
    QCOMPARE(previous, QStringLiteral("zuo"));
}

void TestTextCodes::capitals_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    // Zero digits are written out as 零 with their unit rather than skipped, and every text ends
    // with 元, 角 and 分.
    QTest::newRow("1234.50") << "1234.50" << "壹千贰佰叁拾肆元伍角零分";
    QTest::newRow("100.00") << "100" << "壹佰零拾零元零角零分";
    QTest::newRow("zero") << "0" << "零元零角零分";
    QTest::newRow("ten") << "10" << "壹拾零元零角零分";
    QTest::newRow("ten to the ninth") << "1000000000" << "壹十零亿零千零佰零拾零万零千零佰零拾零元零角零分";
    // These rows expect 十 for the tens place above 亿 but 拾 for the lower tens.
    QTest::newRow("twelve digits") << "123456789012.34" << "壹千贰佰叁十肆亿伍千陆佰柒拾捌万玖千零佰壹拾贰元叁角肆分";
    // Cents round half up, so 0.125 gives 叁分, while 2.0049 rounds down to 零分.
    QTest::newRow("cents rounded up") << "0.125" << "零元壹角叁分";
    QTest::newRow("ten-thousandths rounded") << "2.0049" << "贰元零角零分";
    QTest::newRow("negative") << "-1234.5" << "负壹千贰佰叁拾肆元伍角零分";
    // An amount that rounds to zero drops its minus sign and its 负.
    QTest::newRow("negative rounded to zero") << "-0.004" << "零元零角零分";
    QTest::newRow("thousand billion") << "1000000000000" << "壹万零千零佰零十零亿零千零佰零拾零万零千零佰零拾零元零角零分";
}

void TestTextCodes::capitals()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    Money m;
    // Parsing must succeed, so a bad amount fails here instead of comparing the text of a default
    // Money.
    QVERIFY(Money::parse(amount, &m));
    QCOMPARE(MoneyToChineseUpper(m), text);
}

// QTEST_APPLESS_MAIN builds main without an application object; the moc include brings in the slot
// metadata that QTest uses to find the test functions.
QTEST_APPLESS_MAIN(TestTextCodes)
#include "tst_textcodes.moc"
