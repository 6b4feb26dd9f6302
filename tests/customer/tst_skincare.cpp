// The skin care's logic on a real database: the base data's codes and
// steps, the analysis with its answer log, result text, proposals and care
// design, the checks with their photos, the searches, and the three
// printed reports; two workstations in one second.
#include "core/Module.h"
#include "customer/SkinReports.h"
#include "tests/customer/SkinDesk.h"
#include "tests/fixtures/PdfText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// A small JPEG file of one colour; its bytes.
QByteArray writeJpeg(const QString &path, Qt::GlobalColor colour)
{
    // The image is 64 × 48 pixels in one colour. It is encoded into memory first, so the returned
    // bytes are exactly what lands in the file, and the photo tests can compare stored blobs with
    // them byte for byte.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "JPEG");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return bytes;
}

// Begins a check from the given service and fills every field a save requires: card code, face
// number, group, name, part and a state. A test then changes only the one field it is about. The
// part defaults to the face.
SkinCheck filledCheck(SkinChecks checks, const QString &part = QStringLiteral("面部"))
{
    SkinCheck c = checks.begin();
    c.CardCode = QStringLiteral("IC0001");
    c.CardFaceID = QStringLiteral("F0001");
    c.CardGroupID = QStringLiteral("IdCard");
    c.ClientName = QStringLiteral("张三");
    c.BuWeiName = part;
    c.BuWeiStatus = QStringLiteral("干燥");
    return c;
}

} // namespace

class TestSkinCare : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Recreated in init for every test function, so each test starts on a fresh database. d()
    // dereferences it and is valid only between init and cleanup.
    std::unique_ptr<SkinDesk> m_desk;
    SkinDesk &d() { return *m_desk; }

private slots:
    void init()
    {
        // Skips the test when no database is available, before any fixture is built.
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<SkinDesk>(*m_t);
    }
    void cleanup()
    {
        // The desk goes first because it was built on the database fixture and must not outlive
        // it.
        m_desk.reset();
        m_t.reset();
    }

    void seededTypes();
    void phraseCodes();
    void typedCodeRepeatedIsRefused();
    void stepNumbers();
    void deletedCourseProposesNothing();
    void resultBlocks_data();
    void resultBlocks();
    void answerLogAsWritten();
    void unansweredQuestionStops();
    void oneProposalPerCourse();
    void remakeLosesTicks();
    void closingKeepsOrDrops();
    void twoAnalysesInOneSecond();
    void searchTakesTheWholeEndDay();
    void pickedStates();
    void photosPerSlot();
    void stateCutToWidth();
    void checkSaveRefusals_data();
    void checkSaveRefusals();
    void comparisonFindsFaceAndCode();
    void listSearch();
    void deletingACheckRemovesOnlyIt();
    void reportsPrint();
};

void TestSkinCare::seededTypes()
{
    // The seeded base data holds four types in the CS group. The FX group has one type per
    // questionnaire question, matching skinQuestions() in order, id and label. The KF group starts
    // empty.
    QCOMPARE(d().base().types(QStringLiteral("CS")).size(), 4);
    const QList<SkinPhraseType> fx = d().base().types(QStringLiteral("FX"));
    QCOMPARE(fx.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(fx[i].ItemTypeID, skinQuestions()[i].typeId);
        QCOMPARE(fx[i].ItemTypeName, skinQuestions()[i].label);
    }
    QVERIFY(d().base().types(QStringLiteral("KF")).isEmpty());
}

// Two phrases added in one second get two codes, whether the first was
// saved before the second was added or not.
void TestSkinCare::phraseCodes()
{
    // A new body-part phrase is offered 100005 at the desk's starting time. A second phrase begun
    // in the same second is offered the same code.
    SkinPhrase first = d().base().newPhrase(SkinItemType::BodyPart);
    QCOMPARE(first.ItemCode, QStringLiteral("100005"));
    SkinPhrase second = d().base().newPhrase(SkinItemType::BodyPart);
    QCOMPARE(second.ItemCode, first.ItemCode);
    first.ItemName = QStringLiteral("面部");
    second.ItemName = QStringLiteral("颈部");
    QCOMPARE(d().base().savePhrase(first), SkinSave::Saved);
    // The second save finds 100005 taken and moves on. savePhrase writes the code it used back
    // into the phrase passed in, so second now reads 100006.
    QCOMPARE(d().base().savePhrase(second), SkinSave::Saved);
    QCOMPARE(second.ItemCode, QStringLiteral("100006"));
    // With 100005 and 100006 stored, the next phrase of this type is offered 100007.
    SkinPhrase third = d().base().newPhrase(SkinItemType::BodyPart);
    QCOMPARE(third.ItemCode, QStringLiteral("100007"));
    // Another type starts from the second again.
    QCOMPARE(d().base().newPhrase(SkinItemType::Notice).ItemCode, QStringLiteral("100005"));
    // Courses take the millisecond.
    d().ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 5, 120)));
    // Course codes add the milliseconds to the six time digits, so 10:00:05.120 gives 100005120.
    // The course saved second, b, finds that code taken and is stored as 100005121.
    SkinCourse a = d().base().newCourse();
    SkinCourse b = d().base().newCourse();
    QCOMPARE(a.LcID, QStringLiteral("100005120"));
    QCOMPARE(d().base().saveCourse(a), SkinSave::Saved);
    QCOMPARE(d().base().saveCourse(b), SkinSave::Saved);
    QCOMPARE(b.LcID, QStringLiteral("100005121"));
}

void TestSkinCare::typedCodeRepeatedIsRefused()
{
    // The stored code is P1. The typed p1 differs only in case and is still refused as a
    // duplicate, so codes are compared regardless of case.
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P1"), QStringLiteral("面部"));
    SkinPhrase p = d().base().newPhrase(SkinItemType::BodyPart);
    p.ItemCode = QStringLiteral("p1");
    p.ItemName = QStringLiteral("一个很长很长很长很长很长很长的部位名称");
    QCOMPARE(d().base().savePhrase(p), SkinSave::Duplicate);
    QCOMPARE(skinSaveMessage(SkinSave::Duplicate), QStringLiteral("保存失败,编码重复!"));
    // The refused save wrote nothing: only the first phrase's row exists.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckTypeDetail")), 1);
    p.ItemCode = QStringLiteral("P2");
    // Under a new code the same long name saves. The nineteen-character name is stored as its
    // first sixteen characters.
    QCOMPARE(d().base().savePhrase(p), SkinSave::Saved);
    // The phrase is kept to its width.
    QCOMPARE(d().value(QStringLiteral("SELECT ItemName FROM Cs_SkinCheckTypeDetail WHERE ItemCode = 'P2'")).size(), 16);
    // A stored phrase renamed to another's code is refused too.
    p.ItemCode = QStringLiteral("P1");
    // The phrase already stored as P2 and then given the code P1 collides with the other row. The
    // duplicate rule therefore holds for updates as well as inserts.
    QCOMPARE(d().base().savePhrase(p), SkinSave::Duplicate);
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水"));
    SkinCourse c = d().base().newCourse();
    c.LcID = QStringLiteral("C1");
    // Course codes follow the same rule: a new course typed as C1 meets the course added above.
    QCOMPARE(d().base().saveCourse(c), SkinSave::Duplicate);
}

void TestSkinCare::stepNumbers()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水"));
    for (int i = 1; i <= 3; ++i)
        d().addStep(QStringLiteral("C1"), i, QStringLiteral("步骤%1").arg(i), 10);
    // savedStepCount counts the rows stored for the course, here the three just added.
    QCOMPARE(d().base().savedStepCount(QStringLiteral("C1")), 3);
    // A step begun at position 2 takes number 2 itself. Saving gives it a database id but does not
    // shift the stored steps, so the numbers read 1, 2, 2, 3.
    SkinStep inserted = d().base().newStep(QStringLiteral("C1"), 2);
    inserted.FuLiFlow = QStringLiteral("插入的");
    d().base().saveStep(inserted);
    QVERIFY(inserted.StepID > 0);
    const QList<SkinStep> steps = d().base().steps(QStringLiteral("C1"));
    QCOMPARE(steps.size(), 4);
    QList<int> numbers;
    for (const SkinStep &s : steps)
        numbers << s.FlowID;
    QCOMPARE(numbers, (QList<int>{1, 2, 2, 3}));
    // Deleting the course leaves its steps.
    d().base().removeCourse(QStringLiteral("C1"));
    // removeCourse deletes the course row only; all four steps stay counted under its code.
    QCOMPARE(d().base().savedStepCount(QStringLiteral("C1")), 4);
}

void TestSkinCare::deletedCourseProposesNothing()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水"));
    d().addAnswers();
    // A1 is linked to C1, and C1 is then deleted. Making the report is not refused and proposes
    // nothing for the missing course, while the phrase keeps its link text C1.
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A1'"));
    d().base().removeCourse(QStringLiteral("C1"));
    SkinAnalysis a = d().analyses().begin();
    const SkinMakeResult made = d().analyses().make(a, d().chooseAnswers());
    QVERIFY(made.refusal.isEmpty());
    QVERIFY(made.proposals.isEmpty());
    QCOMPARE(d().value(QStringLiteral("SELECT ItemLinkID FROM Cs_SkinCheckTypeDetail WHERE ItemCode = 'A1'")),
             QStringLiteral("C1"));
}

void TestSkinCare::resultBlocks_data()
{
    // Both rows answer all eight questions. Only whether each answer phrase carries a result text
    // differs.
    QTest::addColumn<bool>("withResults");
    QTest::addColumn<int>("blocks");
    QTest::newRow("every answer with a result text") << true << 8;
    QTest::newRow("answers without result text") << false << 0;
}

void TestSkinCare::resultBlocks()
{
    QFETCH(bool, withResults);
    QFETCH(int, blocks);
    d().addAnswers(withResults);
    SkinAnalysis a = d().analyses().begin();
    d().analyses().make(a, d().chooseAnswers());
    const QString plain = richPlainText(a.FieldFxLog);
    // The result log is HTML. richPlainText reduces it so each answer's block can be counted by
    // its heading: eight with result texts, none without.
    QCOMPARE(plain.count(QStringLiteral("据测试:")), blocks);
    if (blocks) {
        // Each block: an empty line, the heading, the answer's text.
        QVERIFY(plain.contains(QStringLiteral("据测试:\n结果1")));
        // Blocks follow the question order, so answer 1's result comes before answer 8's.
        QVERIFY(plain.indexOf(QStringLiteral("结果1")) < plain.indexOf(QStringLiteral("结果8")));
        // In the HTML the heading is indented by four non-breaking spaces.
        QVERIFY(a.FieldFxLog.contains(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;据测试:")));
    } else {
        // Without any result text the log stays an empty string, not an empty HTML document.
        QVERIFY(a.FieldFxLog.isEmpty());
    }
}

void TestSkinCare::answerLogAsWritten()
{
    d().addAnswers();
    SkinAnalysis a = d().analyses().begin();
    d().analyses().make(a, d().chooseAnswers());
    const QStringList lines = a.FieldLog.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[0], QString());
    QCOMPARE(lines[1], QStringLiteral("黑眼圈,鱼尾纹,眼袋："));
    QCOMPARE(lines[2], QStringLiteral("   答1"));
    QCOMPARE(lines[13], QStringLiteral("因环境,日晒或接触引起的敏感,刺痛感或起红疹："));
    QCOMPARE(lines[15], QStringLiteral("暗疮、粉刺："));
    QCOMPARE(lines[16], QStringLiteral("   答8"));
    // The analysis was stored by the report, without a customer yet.
    QCOMPARE(d().value(QStringLiteral("SELECT FieldLog FROM Cs_SkinAnalyze WHERE FxLsh = ?"), {a.FxLsh}), a.FieldLog);
}

void TestSkinCare::unansweredQuestionStops()
{
    d().addAnswers();
    SkinAnalysis a = d().analyses().begin();
    SkinAnswersShown shown = d().chooseAnswers();
    // Question 4 is answered with blanks only and question 6 is left empty. The refusal names
    // question 4, the first unanswered one in order, so whitespace alone counts as no answer.
    shown[3].text = QStringLiteral("  ");
    shown[5].text.clear();
    const SkinMakeResult made = d().analyses().make(a, shown);
    QCOMPARE(made.refusal, QStringLiteral("请选择肤色不均匀或出现斑点!"));
    // A refused make changes nothing: the log stays empty, the analysis is not marked stored, and
    // no row is written.
    QVERIFY(a.FieldLog.isEmpty());
    QVERIFY(!a.stored);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze")), 0);
}

void TestSkinCare::oneProposalPerCourse()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"));
    d().addCourse(QStringLiteral("C2"), QStringLiteral("祛痘疗程"));
    // C2 is marked stopped, yet it is still proposed below.
    d().db().exec(QStringLiteral("UPDATE Cs_SkinMrLcConfig SET isStop = 'y' WHERE LcID = 'C2'"));
    d().addAnswers();
    // Q1 and Q3 name C1 (once in other letters), Q2 a course that is gone, Q4 the stopped C2.
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A3'"));
    // A1 carries c1 in lower case and A3 carries C1. Both resolve to the same course and yield a
    // single proposal. A2's link names no course and yields none.
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'c1' WHERE ItemCode = 'A1'"));
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'GONE' WHERE ItemCode = 'A2'"));
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C2' WHERE ItemCode = 'A4'"));
    SkinAnalysis a = d().analyses().begin();
    const SkinMakeResult made = d().analyses().make(a, d().chooseAnswers());
    // The proposals come in the order of the answers that first name them: C1 from question 1, C2
    // from question 4. Both are stored under the analysis number.
    QCOMPARE(made.proposals.size(), 2);
    QCOMPARE(made.proposals[0].LcName, QStringLiteral("补水疗程"));
    QCOMPARE(made.proposals[1].LcName, QStringLiteral("祛痘疗程"));
    QCOMPARE(d().analyses().proposals(a.FxLsh).size(), 2);
}

void TestSkinCare::remakeLosesTicks()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"), QStringLiteral("<html><body><p>敷面膜</p></body></html>"));
    d().addAnswers();
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A2'"));
    SkinAnalysis a = d().analyses().begin();
    QList<SkinProposal> proposals = d().analyses().make(a, d().chooseAnswers()).proposals;
    proposals[0].isChoiced = true;
    // tick stores the proposal's isChoiced flag. careDesign builds the design from ticked
    // proposals as the course name, a colon, then its care text; here that is compared as plain
    // text.
    d().analyses().tick(proposals[0]);
    a.HuLiSheJiLog = d().analyses().careDesign(proposals);
    QCOMPARE(richPlainText(a.HuLiSheJiLog), QStringLiteral("补水疗程:\n敷面膜"));
    // "返回" and "生成报告" again: the ticks are gone, the design stays until the arrow.
    const QString design = a.HuLiSheJiLog;
    // Making again rebuilds the proposals unticked, both in memory and in the table. It leaves the
    // design field as it was, and a design built from the new proposals is empty.
    proposals = d().analyses().make(a, d().chooseAnswers()).proposals;
    QCOMPARE(proposals.size(), 1);
    QVERIFY(!proposals[0].isChoiced);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyzeLc WHERE isChoiced = 'y'")), 0);
    QCOMPARE(a.HuLiSheJiLog, design);
    QVERIFY(d().analyses().careDesign(proposals).isEmpty());
    // Reopened, the proposals start empty: the arrow empties the design.
    a.CardCode = QStringLiteral("IC0001");
    // Saving keeps the design through reopening. An empty proposal list, as a reopened analysis
    // starts with, would build an empty design.
    d().analyses().save(a);
    const SkinAnalysis reopened = *d().analyses().analysis(a.FxLsh);
    QCOMPARE(reopened.HuLiSheJiLog, design);
    QVERIFY(d().analyses().careDesign({}).isEmpty());
}

void TestSkinCare::closingKeepsOrDrops()
{
    d().addAnswers();
    // A new analysis closed without a number: no rows, also after "生成报告".
    SkinAnalysis fresh = d().analyses().begin();
    d().analyses().close(fresh, true);
    SkinAnalysis made = d().analyses().begin();
    d().analyses().make(made, d().chooseAnswers());
    // make stores the analysis by itself, so one row exists before closing. Closing without a
    // customer code then deletes it together with its proposals.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze")), 1);
    d().analyses().close(made, true);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze")), 0);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyzeLc")), 0);
    // A non-member kept with its key in both columns.
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"));
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A1'"));
    SkinAnalysis kept = d().analyses().begin();
    // takeCustomer copies the non-member's key into both CardCode and CardFaceID, with NorClient
    // as the group. The count below checks each of these columns.
    SkinAnalyses::takeCustomer(kept, skinOtherCustomer(QStringLiteral("NorClient"), QStringLiteral("KH0001"),
                                                       QStringLiteral("陈女士")));
    d().analyses().make(kept, d().chooseAnswers());
    d().analyses().close(kept, true);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze WHERE CardCode = 'KH0001' AND "
                                      "CardFaceID = 'KH0001' AND CardGroupID = 'NorClient' AND ClientName = '陈女士'")),
             1);
    // The stored one emptied and closed: deleted with its proposals.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyzeLc")), 1);
    // Reloaded from the table and with its card code cleared, the stored analysis is deleted on
    // close along with its single proposal.
    SkinAnalysis emptied = *d().analyses().analysis(kept.FxLsh);
    emptied.CardCode.clear();
    d().analyses().close(emptied, true);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze")), 0);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyzeLc")), 0);
}

// Two beauticians open a new analysis within one second: both are shown
// the same number, and both are kept under numbers of their own.
void TestSkinCare::twoAnalysesInOneSecond()
{
    d().addAnswers();
    // A second desk on the same database, as workstation PC2.
    SkinDesk other(*m_t, QStringLiteral("PC2"));
    SkinAnalysis mine = d().analyses().begin();
    SkinAnalysis theirs = other.analyses().begin();
    // The expected number is the desk date 2026-12-14 written as 261214, followed by the six time
    // digits 100005 used for codes.
    QCOMPARE(mine.FxLsh, QStringLiteral("261214100005"));
    QCOMPARE(theirs.FxLsh, mine.FxLsh);
    mine.CardCode = QStringLiteral("IC0001");
    theirs.CardCode = QStringLiteral("JF0001");
    // Theirs is made first and keeps the shown number. Mine, stored after it, moves to the next
    // number, 261214100006, and the row under that number carries mine's card.
    other.analyses().make(theirs, other.chooseAnswers());
    d().analyses().make(mine, d().chooseAnswers());
    d().analyses().close(mine, true);
    other.analyses().close(theirs, true);
    QCOMPARE(theirs.FxLsh, QStringLiteral("261214100005"));
    QCOMPARE(mine.FxLsh, QStringLiteral("261214100006"));
    QCOMPARE(d().value(QStringLiteral("SELECT CardCode FROM Cs_SkinAnalyze WHERE FxLsh = '261214100006'")),
             QStringLiteral("IC0001"));
    // The same for checks.
    SkinCheck one = filledCheck(d().checks());
    SkinCheck two = filledCheck(other.checks());
    // Checks begun in the same second are also offered one number; the second save takes another,
    // so two rows exist.
    QCOMPARE(one.CheckLsh, two.CheckLsh);
    QVERIFY(d().checks().save(one, {}).saved);
    QVERIFY(other.checks().save(two, {}).saved);
    QVERIFY(one.CheckLsh != two.CheckLsh);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail")), 2);
}

void TestSkinCare::searchTakesTheWholeEndDay()
{
    const QString insert = QStringLiteral("INSERT INTO Cs_SkinAnalyze (FxLsh, CardCode, CardFaceID, ClientName, CreateDate, "
                                          "WaiterCode, WaiterName) VALUES (?, ?, ?, ?, ?, '001', '管理员')");
    // A1 and A3 fall on the 14th and A2 at midnight on the 15th. A search from the 14th to the
    // 14th covers the end day up to 23:59 and finds two.
    d().db().exec(insert, {"A1", "IC0001", "F0001", "张三", "2026-12-14 23:59"});
    d().db().exec(insert, {"A2", "IC0001", "F0001", "张三", "2026-12-15 00:00"});
    d().db().exec(insert, {"A3", "KH0001", "KH0001", "陈女士", "2026-12-14 08:00"});
    SkinAnalysisSearch s{QDate(2026, 12, 14), QDate(2026, 12, 14), {}, {}, {}};
    QCOMPARE(d().analyses().search(s).size(), 2);
    s.customer = QStringLiteral("F0001");
    // The customer filter also matches the face number F0001; only A1 has it on the 14th.
    QCOMPARE(d().analyses().search(s).size(), 1);
    s.customer = QStringLiteral("ic0001' OR '1'='1");
    // A filter value carrying quotes and OR finds no row, so it is compared as text and does not
    // become part of the query.
    QCOMPARE(d().analyses().search(s).size(), 0);
    s.customer.clear();
    s.name = QStringLiteral("陈女士");
    s.examiner = QStringLiteral("管理员");
    // Name and examiner name both filter, leaving only A3.
    QCOMPARE(d().analyses().search(s).size(), 1);
}

void TestSkinCare::pickedStates()
{
    // A first picking joins its phrases with the full-width semicolon. A later picking is appended
    // to the existing text with an ASCII semicolon.
    QString state = addPickedStates(QString(), joinPickedPhrases({QStringLiteral("干燥"), QStringLiteral("泛红")}));
    QCOMPARE(state, QStringLiteral("干燥；泛红"));
    state = addPickedStates(state, joinPickedPhrases({QStringLiteral("脱皮")}));
    QCOMPARE(state, QStringLiteral("干燥；泛红;脱皮"));
    // "[Esc]关闭" and a picker closed otherwise change nothing.
    QCOMPARE(addPickedStates(state, QStringLiteral("n")), state);
    QCOMPARE(addPickedStates(state, QString()), state);
    // addPickedLine builds rich text with one line per picked phrase, and the plain text shows
    // them on separate lines. The result n adds nothing here either.
    const QString notes = addPickedLine(QString(), QStringLiteral("避免日晒"));
    QCOMPARE(richPlainText(addPickedLine(notes, QStringLiteral("多喝水"))), QStringLiteral("避免日晒\n多喝水"));
    QCOMPARE(addPickedLine(notes, QStringLiteral("n")), notes);
}

void TestSkinCare::photosPerSlot()
{
    const QString red = QDir(m_t->dir()).filePath(QStringLiteral("red.jpg"));
    const QString blue = QDir(m_t->dir()).filePath(QStringLiteral("blue.jpeg"));
    const QByteArray redBytes = writeJpeg(red, Qt::red);
    const QByteArray blueBytes = writeJpeg(blue, Qt::blue);
    SkinCheck c = filledCheck(d().checks());
    // Slot changes come as a pair, one per photo. A default PhotoSlotChange leaves its slot as
    // stored, and FromFile stores the file's bytes unchanged. Clear nulls the column whatever path
    // it carries.
    QVERIFY(d().checks().save(c, {PhotoSlotChange{PhotoSlotChange::Kind::FromFile, red}, PhotoSlotChange{}}).saved);
    QCOMPARE(d().checks().photos(c.CheckLsh).one, redBytes);
    QVERIFY(d().checks().photos(c.CheckLsh).two.isNull());
    // A photo loaded into slot two only keeps the stored photo one.
    QVERIFY(d().checks().save(c, {PhotoSlotChange{}, PhotoSlotChange{PhotoSlotChange::Kind::FromFile, blue}}).saved);
    QCOMPARE(d().checks().photos(c.CheckLsh).one, redBytes);
    QCOMPARE(d().checks().photos(c.CheckLsh).two, blueBytes);
    // Cleared, then saved: null.
    QVERIFY(d().checks().save(c, {PhotoSlotChange{PhotoSlotChange::Kind::Clear, red}, PhotoSlotChange{}}).saved);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail WHERE BuWeiImgOne IS NULL")), 1);
    QCOMPARE(d().checks().photos(c.CheckLsh).two, blueBytes);
    // A file that cannot be read: the save's failure, nothing written.
    c.BuWeiStatus = QStringLiteral("好转");
    // A FromFile change naming a missing file makes the whole save fail. The state change is not
    // written either, so the stored state is still the first one.
    const SkinCheckSaved failed = d().checks().save(
        c, {PhotoSlotChange{PhotoSlotChange::Kind::FromFile, QDir(m_t->dir()).filePath(QStringLiteral("gone.jpg"))},
            PhotoSlotChange{}});
    QVERIFY(!failed.saved);
    QCOMPARE(failed.message, QStringLiteral("保存失败,客户编号重复!"));
    QCOMPARE(d().value(QStringLiteral("SELECT BuWeiStatus FROM Cs_SkinCheckDetail")), QStringLiteral("干燥"));
}

void TestSkinCare::stateCutToWidth()
{
    SkinCheck c = filledCheck(d().checks());
    // The state is seventy copies of one CJK character. Saving cuts it to sixty-four characters,
    // both in the table and in the check passed in.
    c.BuWeiStatus = QString(70, QChar(0x7EA2));
    QVERIFY(d().checks().save(c, {}).saved);
    QCOMPARE(d().value(QStringLiteral("SELECT BuWeiStatus FROM Cs_SkinCheckDetail")).size(), 64);
    QCOMPARE(c.BuWeiStatus.size(), 64);
}

void TestSkinCare::checkSaveRefusals_data()
{
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer") << "CardCode" << "请输入客户编号!";
    QTest::newRow("part") << "BuWeiName" << "请选择部位!";
    QTest::newRow("state") << "BuWeiStatus" << "请选择部位状态!";
}

void TestSkinCare::checkSaveRefusals()
{
    QFETCH(QString, blank);
    QFETCH(QString, message);
    SkinCheck c = filledCheck(d().checks());
    // A field of spaces is refused like an empty one. Each row blanks one field of an otherwise
    // complete check, so the message shows which field is tested.
    if (blank == QLatin1String("CardCode"))
        c.CardCode = QStringLiteral("  ");
    else if (blank == QLatin1String("BuWeiName"))
        c.BuWeiName.clear();
    else
        c.BuWeiStatus = QStringLiteral(" ");
    const SkinCheckSaved r = d().checks().save(c, {});
    QVERIFY(!r.saved);
    QCOMPARE(r.message, message);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail")), 0);
}

// A member picked in the comparison shows its face number; the find lists
// the member's checks of the part stored by face number or by a number
// typed as the code.
void TestSkinCare::comparisonFindsFaceAndCode()
{
    // skinMemberCustomer finds a member by card code and returns its face number. Looking it up by
    // the face number finds nothing.
    const std::optional<SkinCustomer> member = skinMemberCustomer(d().db(), QStringLiteral("IC0001"));
    QVERIFY(member);
    QCOMPARE(member->CardFaceID, QStringLiteral("F0001"));
    QVERIFY(!skinMemberCustomer(d().db(), QStringLiteral("F0001")));
    SkinCheck byCard = filledCheck(d().checks());
    QVERIFY(d().checks().save(byCard, {}).saved);
    // The typed check is saved a week later, which gives the expected order: byCard, then typed.
    d().ws.clock.set(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    SkinCheck typed = filledCheck(d().checks());
    // Here the face number is typed as the card code and no face number is stored. The find by
    // face number still lists this check, while the neck check is left out by its part.
    typed.CardCode = QStringLiteral("F0001");
    typed.CardFaceID.clear();
    QVERIFY(d().checks().save(typed, {}).saved);
    SkinCheck otherPart = filledCheck(d().checks(), QStringLiteral("颈部"));
    QVERIFY(d().checks().save(otherPart, {}).saved);
    const QList<SkinCheck> found = d().checks().ofCustomerAndPart(member->CardFaceID, QStringLiteral("面部"));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].CheckLsh, byCard.CheckLsh);
    QCOMPARE(found[1].CheckLsh, typed.CheckLsh);
    // A non-member by its key.
    d().db().exec(QStringLiteral("INSERT INTO HY_ClientService (ClientServiceID, ClientName) VALUES ('KH0009', '周女士')"));
    QCOMPARE(skinNonMemberClient(d().db(), QStringLiteral("KH0009"))->ClientName, QStringLiteral("周女士"));
    QVERIFY(!skinNonMemberClient(d().db(), QStringLiteral("KH9999")));
}

void TestSkinCare::listSearch()
{
    SkinCheck a = filledCheck(d().checks());
    // Two checks fall on the 14th. The second is stored at 23:59:59, on the neck, with a literal
    // percent sign in its state.
    a.BuWeiStatus = QStringLiteral("干燥；泛红");
    QVERIFY(d().checks().save(a, {}).saved);
    d().ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
    SkinCheck b = filledCheck(d().checks(), QStringLiteral("颈部"));
    b.BuWeiStatus = QStringLiteral("100%_好");
    QVERIFY(d().checks().save(b, {}).saved);
    SkinCheckSearch s{QDate(2026, 12, 14), QDate(2026, 12, 14), {}, {}, {}, {}, {}};
    QCOMPARE(d().checks().search(s).size(), 2);
    s.state = QStringLiteral("泛红");
    QCOMPARE(d().checks().search(s).size(), 1);
    // The state filter matches a substring, finding 泛红 inside 干燥；泛红. A percent sign matches only a
    // state containing one, not every row.
    s.state = QStringLiteral("%");
    QCOMPARE(d().checks().search(s).size(), 1);
    s.state.clear();
    s.part = QStringLiteral("颈部");
    // Part and examiner both filter; the examiner is given here as the code 001.
    s.examiner = QStringLiteral("001");
    QCOMPARE(d().checks().search(s).size(), 1);
    // A day with no checks finds nothing.
    s.from = s.to = QDate(2026, 12, 15);
    QCOMPARE(d().checks().search(s).size(), 0);
}

void TestSkinCare::deletingACheckRemovesOnlyIt()
{
    SkinCheck a = filledCheck(d().checks());
    QVERIFY(d().checks().save(a, {}).saved);
    // Moving the clock gives b a number of its own. After a is removed, b is still found.
    d().ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    SkinCheck b = filledCheck(d().checks());
    QVERIFY(d().checks().save(b, {}).saved);
    d().checks().remove(a.CheckLsh);
    QVERIFY(!d().checks().check(a.CheckLsh));
    QVERIFY(d().checks().check(b.CheckLsh));
}

// Each kind renders its analysis or check; without ticked courses the care
// report has no course block; a check sheet carries both photos.
void TestSkinCare::reportsPrint()
{
    ServiceRegistry services;
    // Registers the skin report kinds. reportTemplateName then maps CorpHuLi to Cs/CorpHuLi and
    // CheckBill to CW/CheckOutBill.
    addSkinReportKinds(services);
    const ReportKinds *kinds = services.find<ReportKinds>();
    QVERIFY(kinds);
    QCOMPARE(reportTemplateName(QStringLiteral("CorpHuLi"), {}, kinds), QStringLiteral("Cs/CorpHuLi"));
    QCOMPARE(reportTemplateName(QStringLiteral("CheckBill"), {}, kinds), QStringLiteral("CW/CheckOutBill"));

    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"), QStringLiteral("敷面膜"), QStringLiteral("早晚洁面"));
    d().addStep(QStringLiteral("C1"), 1, QStringLiteral("清洁"), 10, QStringLiteral("洁面乳"));
    d().addStep(QStringLiteral("C1"), 2, QStringLiteral("导入"), 20, QStringLiteral("导入仪"));
    d().addAnswers();
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A1'"));
    SkinAnalysis a = d().analyses().begin();
    // The member is taken, the report made with A1 linked to C1, and the analysis saved so the
    // loader can read it by its number.
    SkinAnalyses::takeCustomer(a, *skinMemberCustomer(d().db(), QStringLiteral("IC0001")));
    QList<SkinProposal> proposals = d().analyses().make(a, d().chooseAnswers()).proposals;
    d().analyses().save(a);

    // Before any tick, the in-store care report has its one head row and no course rows.
    ReportData care = loadReportData(d().db(), {QStringLiteral("CorpHuLi"), a.FxLsh, {}}, {}, {}, kinds);
    QCOMPARE(care.templateName, QStringLiteral("Cs/CorpHuLi"));
    QCOMPARE(care.head.size(), 1);
    QVERIFY(care.detail.isEmpty());
    proposals[0].isChoiced = true;
    d().analyses().tick(proposals[0]);
    care = loadReportData(d().db(), {QStringLiteral("CorpHuLi"), a.FxLsh, {}}, {}, {}, kinds);
    // Once ticked, the course gives one detail row per step, two here. CourseMinutes reads 30, the
    // sum of the steps' 10 and 20 minutes.
    QCOMPARE(care.detail.size(), 2);
    QCOMPARE(care.detail[0].value(QStringLiteral("CourseMinutes")).toLongLong(), 30);
    // The home report has a single detail row carrying the course's home care text.
    const ReportData home = loadReportData(d().db(), {QStringLiteral("HomeHuLi"), a.FxLsh, {}}, {}, {}, kinds);
    QCOMPARE(home.detail.size(), 1);
    QVERIFY(home.detail[0].value(QStringLiteral("HomeFuLi")).toString().contains(QStringLiteral("早晚洁面")));

    const QString red = QDir(m_t->dir()).filePath(QStringLiteral("red.jpg"));
    writeJpeg(red, Qt::red);
    SkinCheck c = filledCheck(d().checks());
    QVERIFY(d().checks().save(c, {PhotoSlotChange{PhotoSlotChange::Kind::FromFile, red},
                                  PhotoSlotChange{PhotoSlotChange::Kind::FromFile, red}})
                .saved);
    // The check sheet loads both stored photos as images. The head's PhotoOne field reads
    // skinphoto:one instead of photo bytes.
    const ReportData sheet = loadReportData(d().db(), {QStringLiteral("SkinCheckDetail"), c.CheckLsh, {}}, {}, {}, kinds);
    QCOMPARE(sheet.images.size(), 2);
    QCOMPARE(sheet.head.first().value(QStringLiteral("PhotoOne")).toString(), QStringLiteral("skinphoto:one"));
}

QTEST_MAIN(TestSkinCare)
#include "tst_skincare.moc"
