// The skin records as a beautician meets them, offscreen: the analysis list
// and its questionnaire with the two care reports printed, the check entry
// with its phrase picker, camera and photo files, the check list and the
// comparison, and the check sheet printed with its photos.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/LookupList.h"
#include "core/ui/Pickers.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "customer/ui/UntCs_ShinAnalyze.h"
#include "customer/ui/UntCs_ShinAnalyzeDetail.h"
#include "customer/ui/UntCs_ShinCheck.h"
#include "customer/ui/UntCs_ShinCheckDetail.h"
#include "customer/ui/UntCs_ShinCompare.h"
#include "customer/ui/UntCs_ShinIniChoice.h"
#include "customer/ui/SkinWidgets.h"
#include "tests/customer/SkinDesk.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// The customer picker hands out these choices in turn.
struct QueuedClients : ClientPicker
{
    // Each pickClient call takes the next queued choice. Once the queue is empty it returns a
    // default-constructed choice.
    QList<ClientChoice> queue;
    ClientChoice pickClient(AppContext &, QWidget *, const QString &) override
    {
        return queue.isEmpty() ? ClientChoice{} : queue.takeFirst();
    }
};

// Same as QueuedClients, for employee picks.
struct QueuedEmployees : EmployeePicker
{
    QList<EmployeeChoice> queue;
    EmployeeChoice pickEmployee(AppContext &, QWidget *) override
    {
        return queue.isEmpty() ? EmployeeChoice{} : queue.takeFirst();
    }
};

QByteArray writeJpeg(const QString &path, Qt::GlobalColor colour)
{
    // QImage writes straight into the file, which is then read back. The returned bytes are the
    // file's exact contents, for byte-for-byte comparison with stored photos.
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(colour);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    picture.save(&f, "JPEG");
    f.close();
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Whole file contents, or empty bytes when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Counts the pictures in a PDF by running pdfimages -list, waiting up to thirty seconds. Its
// output has two heading lines and one line per picture, so four non-empty lines give 2; with no
// output, max keeps the count at 0.
int pdfImageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    p.waitForFinished(30000);
    // Two heading lines, then one line per picture.
    return std::max(0, int(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2);
}

} // namespace

class TestSkinRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Desk, pickers and PDF folder are built fresh in init for every test function.
    std::unique_ptr<SkinDesk> m_desk;
    // The same queue objects are handed to the module services in init. Tests fill these queues,
    // and each pick a window makes consumes one entry.
    std::shared_ptr<QueuedClients> m_clients;
    std::shared_ptr<QueuedEmployees> m_employees;
    SkinDesk &d() { return *m_desk; }
    // Texts of the prompts the prompter has shown since it was last cleared.
    QStringList shown() { return d().ws.prompter.texts(); }
    QString pdfFolder() const { return QDir(m_t->dir()).filePath(QStringLiteral("pdf")); }

    // Prints the report the next preview shows and closes it; the PDF's path.
    void printNextReport(QString *pdf)
    {
        // Registers a handler for the next modal preview, so it must be called before the click
        // that opens it. The handler lists the PDF folder, prints, and takes the file that appears
        // as the printed report.
        whenModal<TFrmRpt_PubReport>([this, pdf](TFrmRpt_PubReport *r) {
            const QStringList before = QDir(pdfFolder()).entryList({QStringLiteral("*.pdf")});
            r->printReport(false);
            for (const QString &f : QDir(pdfFolder()).entryList({QStringLiteral("*.pdf")}))
                if (!before.contains(f))
                    *pdf = QDir(pdfFolder()).filePath(f);
            // Closing the preview ends its modal run, so the click that opened it returns.
            r->close();
        });
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<SkinDesk>(*m_t);
        m_clients = std::make_shared<QueuedClients>();
        m_employees = std::make_shared<QueuedEmployees>();
        // The windows find their pickers through the module services, so every client or employee
        // pick they make comes from these queues.
        d().ws.ctx->modules.services().provide<ClientPicker>(m_clients);
        d().ws.ctx->modules.services().provide<EmployeePicker>(m_employees);
        QDir().mkpath(pdfFolder());
        // Links the report templates into the test folder as ReportFile. The ini setting routes
        // printing into the PDF folder that printNextReport watches.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(m_t->dir()).filePath(QStringLiteral("ReportFile")));
        d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfFolder());
    }
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    void analysisWithReports();
    void questionnaireRefusesAndDrops();
    void answerOfADeletedPhraseKept();
    void photoKeepsItsProportions();
    void phrasePicker();
    void checkEntryWithPhotos();
    void enterNeverDeletes();
    void checkListAndSheet();
    void comparison();
    void looks();
};

// The sample store's member analysed: answers chosen, the report made, a
// course ticked and its care design taken, both care reports printed; the
// list shows the new analysis without a new search.
void TestSkinRecords::analysisWithReports()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"), QStringLiteral("敷补水面膜"), QStringLiteral("早晚温水洁面"));
    d().addStep(QStringLiteral("C1"), 1, QStringLiteral("深层清洁"), 15, QStringLiteral("洁面乳"));
    d().addStep(QStringLiteral("C1"), 2, QStringLiteral("导入精华"), 20, QStringLiteral("导入仪"));
    d().addAnswers();
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A2'"));
    m_clients->queue = {{QStringLiteral("MemberCard"), QStringLiteral("IC0001"), {}, QStringLiteral("张三")}};
    TFrmCs_ShinAnalyze list(*d().ws.ctx);
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.resize(1000, 700);
    list.show();
    // The list opens on the eight days ending today: 2026-12-07 to 2026-12-14.
    QCOMPARE(list.EdtStartDate->date(), QDate(2026, 12, 7));
    QCOMPARE(list.EdtEndDate->date(), QDate(2026, 12, 14));
    QString corp;
    QString home;
    // runDetail receives the questionnaire window that btnAddClick opens. Everything done there
    // runs inside this lambda before the list continues.
    list.runDetail = [&](TFrmCs_ShinAnalyzeDetail *w) {
        w->show();
        QVERIFY(!w->onReportPage());
        // The waiter name is already filled before the queued member is picked.
        w->btnChoiceClientClick();
        QCOMPARE(w->EdtCardCode->text(), QStringLiteral("IC0001"));
        QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
        QCOMPARE(w->EdtWaiterName->text(), QStringLiteral("管理员"));
        // Index 1 chooses the first answer of each question. The hint box then reads the eighth
        // answer's hint.
        for (QComboBox *box : w->cbxAnswers)
            box->setCurrentIndex(1);
        QCOMPARE(richPlainText(w->EdtHint->toHtml()), QStringLiteral("提示8"));
        w->btnMake->click();
        QVERIFY(w->onReportPage());
        // make moves to the report page with eight result blocks. A2's link to C1 gives the single
        // proposal.
        QCOMPARE(richPlainText(w->EdtFieldFxLog->toHtml()).count(QStringLiteral("据测试:")), 8);
        QCOMPARE(w->proposals().size(), 1);
        // The tick goes through the grid model's check state in column 0. The down arrow copies
        // the ticked course's care text into the design.
        w->gridLc->model()->setData(w->gridLc->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        w->btnArrDown->click();
        QCOMPARE(richPlainText(w->EdtHuLiSheJiLog->toHtml()), QStringLiteral("补水疗程:\n敷补水面膜"));
        // Each printNextReport is set up just before the button whose preview it prints: the
        // in-store report first, then the home one.
        printNextReport(&corp);
        w->btnOutReport->click();
        printNextReport(&home);
        w->btnHomeReport->click();
        w->btnExitReport->click();
    };
    list.btnAddClick();
    // After the questionnaire closes, no prompt has appeared and the list already holds the new
    // analysis with the member's face number.
    QVERIFY(shown().isEmpty());
    QCOMPARE(list.rows().size(), 1);
    QCOMPARE(list.rows()[0].CardFaceID, QStringLiteral("F0001"));
    // Answers are stored one per column from Field006 onward, so answer 8, A8, lands in Field013.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze WHERE CardCode = 'IC0001' AND "
                                      "CardGroupID = 'IdCard' AND Field013 = 'A8'")),
             1);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyzeLc WHERE isChoiced = 'y'")), 1);
    QVERIFY(!corp.isEmpty() && !home.isEmpty());
    const QString corpText = pdfText(corp);
    // 35 is the course's total time, the steps' 15 + 20 minutes.
    for (const QString part : {"院内护理报告", "张三", "F0001", "黑眼圈,鱼尾纹,眼袋：", "据测试:", "结果1", "敷补水面膜",
                               "补水疗程", "深层清洁", "导入仪", "35"})
        QVERIFY2(corpText.contains(part), qPrintable(part));
    const QString homeText = pdfText(home);
    QVERIFY(homeText.contains(QStringLiteral("家庭护理报告")));
    QVERIFY(homeText.contains(QStringLiteral("早晚温水洁面")));
    // The home report carries the home care text but not the in-store steps.
    QVERIFY(!homeText.contains(QStringLiteral("深层清洁")));
    // The list's report of an analysis without ticked courses has no course block.
    d().db().exec(QStringLiteral("UPDATE Cs_SkinAnalyzeLc SET isChoiced = 'n'"));
    QString bare;
    printNextReport(&bare);
    list.BtnSaveClick();
    QVERIFY(!pdfText(bare).contains(QStringLiteral("推荐疗程")));
    QVERIFY(pdfText(bare).contains(QStringLiteral("张三")));

    // Reopened and emptied: deleted with its proposals; the list follows.
    list.runDetail = [](TFrmCs_ShinAnalyzeDetail *w) {
        w->show();
        QCOMPARE(w->EdtCardCode->text(), QStringLiteral("IC0001"));
        QVERIFY(w->proposals().isEmpty());
        w->EdtCardCode->clear();
        // clear does not emit textEdited, so the signal is emitted by hand as a typed edit would
        // emit it. Closing then deletes the analysis and its proposals, and the list drops the
        // row.
        emit w->EdtCardCode->textEdited(QString());
        w->close();
    };
    // The double-click opens the selected analysis through runDetail.
    list.DbCheckGridDblClick();
    QVERIFY(list.rows().isEmpty());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze")), 0);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyzeLc")), 0);
}

// An analysis whose first answer's phrase was deleted since: reopened, the
// answer shows as stored and a save of another change keeps it.
void TestSkinRecords::answerOfADeletedPhraseKept()
{
    d().addAnswers();
    m_clients->queue = {{QStringLiteral("MemberCard"), QStringLiteral("IC0001"), {}, QStringLiteral("张三")}};
    TFrmCs_ShinAnalyze list(*d().ws.ctx);
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.resize(1000, 700);
    list.show();
    list.runDetail = [&](TFrmCs_ShinAnalyzeDetail *w) {
        w->show();
        w->btnChoiceClientClick();
        for (QComboBox *box : w->cbxAnswers)
            box->setCurrentIndex(1);
        w->close();
    };
    list.btnAddClick();
    QCOMPARE(list.rows().size(), 1);
    // Reads one column of the single analysis row as text.
    const auto field = [&](const char *column) {
        return d().db().scalar(QStringLiteral("SELECT %1 FROM Cs_SkinAnalyze").arg(QLatin1String(column))).toString();
    };
    // Answer 1 is stored in Field006 as its phrase code A1.
    QCOMPARE(field("Field006"), QStringLiteral("A1"));
    d().db().exec(QStringLiteral("DELETE FROM Cs_SkinCheckTypeDetail WHERE ItemCode = 'A1'"));
    QString shownAnswer;
    list.runDetail = [&](TFrmCs_ShinAnalyzeDetail *w) {
        w->show();
        // With A1's phrase deleted, the first box still shows the stored code. The second box is
        // set to index 0, which stores nothing, so Field007 empties while Field006 keeps A1 and
        // Field008 stays A3.
        shownAnswer = w->cbxAnswers[0]->currentText();
        w->cbxAnswers[1]->setCurrentIndex(0);
        w->close();
    };
    list.DbCheckGridDblClick();
    QCOMPARE(shownAnswer, QStringLiteral("A1"));
    QCOMPARE(field("Field006"), QStringLiteral("A1"));
    QCOMPARE(field("Field007"), QString());
    QCOMPARE(field("Field008"), QStringLiteral("A3"));
}

// A wide photo in a square box: drawn whole, as wide as the box and
// centred, with the box's background above and below it.
void TestSkinRecords::photoKeepsItsProportions()
{
    QWidget host;
    QLabel *box = makeSkinPhotoBox(&host, QStringLiteral("imgOne"));
    box->setFrameShape(QFrame::NoFrame);
    // Without a frame, the drawn area is exactly the 200 × 200 box.
    box->setGeometry(0, 0, 200, 200);
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(wide.save(&buffer, "PNG"));
    QVERIFY(showSkinPhoto(box, bytes));
    // The label keeps the pixmap at its read size of 400 × 100 and scales only when drawing.
    QCOMPARE(box->pixmap().size(), QSize(400, 100)); // kept as read
    host.resize(200, 200);
    host.show();
    const QImage shown = box->grab().toImage();
    const auto isRed = [&](int x, int y) { return qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 60; };
    // Scaled to the box width, the photo is 200 × 50, centred from y 75 to 125. The centre and
    // both side edges are red, and rows 20 and 180 show the background. The top edge lies between
    // rows 72 and 76.
    QVERIFY(isRed(100, 100));
    QVERIFY(isRed(2, 100) && isRed(197, 100));
    QVERIFY(!isRed(100, 20));
    QVERIFY(!isRed(100, 180));
    QVERIFY(isRed(100, 76) && !isRed(100, 72));
}

void TestSkinRecords::questionnaireRefusesAndDrops()
{
    d().addAnswers();
    m_clients->queue = {{QStringLiteral("NorClient"), QStringLiteral("KH0001"), {}, QStringLiteral("陈女士")}};
    TFrmCs_ShinAnalyzeDetail w(*d().ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // make with no answers refuses with question 1's message and stays on the questionnaire page.
    w.btnMake->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("请选择黑眼圈、鱼尾纹、眼袋!")});
    QVERIFY(!w.onReportPage());
    w.btnChoiceClientClick();
    // A non-member's key becomes its face number, and its group is NorClient.
    QCOMPARE(w.analysis().CardFaceID, QStringLiteral("KH0001"));
    QCOMPARE(w.analysis().CardGroupID, QStringLiteral("NorClient"));
    // The number emptied again: closing leaves no row.
    w.EdtCardCode->clear();
    // clear does not emit textEdited, so the signal is emitted by hand here too.
    emit w.EdtCardCode->textEdited(QString());
    w.close();
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze")), 0);
    // A non-member kept by the closing.
    m_clients->queue = {{QStringLiteral("NorClient"), QStringLiteral("KH0001"), {}, QStringLiteral("陈女士")}};
    TFrmCs_ShinAnalyzeDetail kept(*d().ws.ctx);
    kept.setAttribute(Qt::WA_DeleteOnClose, false);
    kept.show();
    // Closed with a non-member picked, the analysis is stored although no report was ever made.
    kept.btnChoiceClientClick();
    kept.close();
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinAnalyze WHERE CardCode = 'KH0001' AND CardFaceID = 'KH0001' "
                                      "AND ClientName = '陈女士'")),
             1);
}

void TestSkinRecords::phrasePicker()
{
    d().addPhrase(SkinItemType::PartState, QStringLiteral("S1"), QStringLiteral("干燥"));
    d().addPhrase(SkinItemType::PartState, QStringLiteral("S2"), QStringLiteral("泛红"));
    d().addPhrase(SkinItemType::PartState, QStringLiteral("S3"), QStringLiteral("脱皮"));
    TFrmCs_ShinIniChoice p(*d().ws.ctx);
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.PhraseType = SkinItemType::PartState;
    p.show();
    // The window title follows the phrase type.
    QCOMPARE(p.windowTitle(), QStringLiteral("请选择部位状态"));
    QCOMPARE(p.lstPhrases->count(), 3);
    // OK with nothing ticked prompts and leaves the picker open.
    p.btnOK->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("请选择对应信息!")});
    QVERIFY(p.isVisible());
    p.lstPhrases->item(0)->setCheckState(Qt::Checked);
    p.lstPhrases->item(2)->setCheckState(Qt::Checked);
    p.btnOK->click();
    // Ticked phrases are joined in list order with the full-width semicolon; the unticked middle
    // one is skipped.
    QCOMPARE(p.ChosenText, QStringLiteral("干燥；脱皮"));
    QVERIFY(!p.isVisible());
    TFrmCs_ShinIniChoice esc(*d().ws.ctx);
    esc.setAttribute(Qt::WA_DeleteOnClose, false);
    esc.PhraseType = SkinItemType::Notice;
    esc.show();
    QCOMPARE(esc.windowTitle(), QStringLiteral("请选择注意事项"));
    QTest::keyClick(&esc, Qt::Key_Escape);
    // Esc leaves n as the result, the value the check entry ignores when adding picked states.
    QCOMPARE(esc.ChosenText, QStringLiteral("n"));
}

// A check begun in the entry: refusals, states picked twice, a camera still
// in slot one and a file in slot two stored byte for byte, slot one cleared
// again, "[+]新增" refused while pending and a new check closed unsaved.
void TestSkinRecords::checkEntryWithPhotos()
{
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P1"), QStringLiteral("面部"));
    const QString still = QDir(m_t->dir()).filePath(QStringLiteral("still.jpg"));
    writeJpeg(still, Qt::green);
    // The ini's CameraStillPicture names the green JPEG for the camera window.
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("CameraStillPicture"), still);
    const QString blue = QDir(m_t->dir()).filePath(QStringLiteral("blue.jpg"));
    const QByteArray blueBytes = writeJpeg(blue, Qt::blue);
    m_employees->queue = {{QStringLiteral("01"), QStringLiteral("E07"), QStringLiteral("美容师小李"), {}, {}, {}}};

    TFrmCs_ShinCheckDetail w(*d().ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The phrase picker and file dialog hooks become lambdas. Three state picks come in turn, and
    // every file choice returns the blue JPEG.
    QStringList picks{QStringLiteral("干燥；泛红"), QStringLiteral("脱皮"), QStringLiteral("n")};
    w.pickPhrases = [&](const QString &) { return picks.isEmpty() ? QString() : picks.takeFirst(); };
    w.chooseJpegFile = [&](int) { return blue; };
    w.show();
    QCOMPARE(w.EdtWaiterName->text(), QStringLiteral("管理员"));
    // A new check is pending when the window opens, so 新增 is refused until it is saved.
    w.btnAddClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("请先保存,再新增!")});
    d().ws.prompter.clear();
    w.BtnSaveClick();
    // Refusals come in order: card code, part, part state.
    QCOMPARE(shown(), QStringList{QStringLiteral("请输入客户编号!")});
    w.takeCard(QStringLiteral("IC0001"));
    QCOMPARE(w.EdtClientName->text(), QStringLiteral("张三"));
    d().ws.prompter.clear();
    w.BtnSaveClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("请选择部位!")});
    w.cbxBuWei->setCurrentIndex(w.cbxBuWei->findText(QStringLiteral("面部")));
    d().ws.prompter.clear();
    w.BtnSaveClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("请选择部位状态!")});
    for (int i = 0; i < 3; ++i)
        w.btnBuWeiStatusClick();
    QCOMPARE(w.EdtBuWeiStatus->text(), QStringLiteral("干燥；泛红;脱皮"));
    w.btnChoiceWaiterClick();
    QCOMPARE(w.EdtWaiterName->text(), QStringLiteral("美容师小李"));
    // The camera's still into slot one, a file into slot two.
    whenModal<TFrmPub_VideoCap>([](TFrmPub_VideoCap *cam) {
        cam->btnCaptureClick();
        cam->btnOKClick();
    });
    w.btnCapOneImgClick();
    w.btnAddTwoImgClick();
    QVERIFY(!w.imgPhoto[0]->pixmap().isNull());
    QVERIFY(!w.imgPhoto[1]->pixmap().isNull());
    d().ws.prompter.clear();
    w.BtnSaveClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存成功!")});
    const QString lsh = w.check()->CheckLsh;
    // The first check, at 10:00:05 on 2026-12-14, is numbered 261214100005.
    QCOMPARE(lsh, QStringLiteral("261214100005"));
    // The captured still is kept as a single .Jpg file in the photo folder. Slot one stores
    // exactly its bytes, and slot two the blue file's.
    const QStringList stills = QDir(photoFolder()).entryList({QStringLiteral("*.Jpg")});
    QCOMPARE(stills.size(), 1);
    const SkinPhotos stored = d().checks().photos(lsh);
    QCOMPARE(stored.one, fileBytes(QDir(photoFolder()).filePath(stills.first())));
    QCOMPARE(stored.two, blueBytes);
    QCOMPARE(d().value(QStringLiteral("SELECT WaiterCode FROM Cs_SkinCheckDetail")), QStringLiteral("E07"));
    // Slot one cleared and saved: null, slot two kept.
    w.btnDelOneImgClick();
    d().ws.prompter.clear();
    w.BtnSaveClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存成功!")});
    QVERIFY(d().checks().photos(lsh).one.isNull());
    QCOMPARE(d().checks().photos(lsh).two, blueBytes);
    // Nothing pending: a new check begins, and closed unsaved it leaves no row.
    d().ws.prompter.clear();
    // The clock moves on so the new check gets a number of its own. With nothing pending, 新增
    // raises no prompt and empties the photo boxes.
    d().ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    w.btnAddClick();
    QVERIFY(shown().isEmpty());
    QVERIFY(!w.check()->stored);
    QVERIFY(w.imgPhoto[0]->pixmap().isNull());
    w.close();
    // The unsaved new check leaves only the stored row.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail")), 1);
    // Reopened by its number: the photo shown from the database stays as stored.
    TFrmCs_ShinCheckDetail again(*d().ws.ctx);
    again.setAttribute(Qt::WA_DeleteOnClose, false);
    // OpenCheckLsh with EditMode mod opens the stored check, and photo two is shown from the
    // table.
    again.OpenCheckLsh = lsh;
    again.EditMode = QStringLiteral("mod");
    again.show();
    QVERIFY(!again.imgPhoto[1]->pixmap().isNull());
    again.EdtBuWeiStatus->setText(QStringLiteral("好转"));
    // After the state is edited and saved, photo two stays byte for byte the blue file.
    emit again.EdtBuWeiStatus->textEdited(QStringLiteral("好转"));
    d().ws.prompter.clear();
    again.BtnSaveClick();
    QCOMPARE(d().checks().photos(lsh).two, blueBytes);
    // "删除" asks, then removes the check and leaves the window without one.
    d().ws.prompter.clear();
    // The prompter answers yes to the delete question. Afterwards the window holds no check.
    d().ws.prompter.answers = {true};
    again.btnDelClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("要删除该记录吗?")});
    QVERIFY(!again.check());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail")), 0);
}

// Enter in each entry box of the check entry, a new check and a stored one,
// the window opened twice: no button is pressed, above all "删除" never asks
// to delete the check (Enter does nothing in this window).
void TestSkinRecords::enterNeverDeletes()
{
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P1"), QStringLiteral("面部"));
    SkinCheck stored = d().checks().begin();
    stored.CardCode = QStringLiteral("IC0001");
    stored.CardFaceID = QStringLiteral("F0001");
    stored.ClientName = QStringLiteral("张三");
    stored.BuWeiName = QStringLiteral("面部");
    stored.BuWeiStatus = QStringLiteral("干燥");
    d().checks().save(stored, {});
    // Four openings, new, stored, new, stored, with the window built anew each time.
    for (const QString &open : {QString(), stored.CheckLsh, QString(), stored.CheckLsh}) {
        TFrmCs_ShinCheckDetail w(*d().ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.OpenCheckLsh = open;
        w.EditMode = open.isEmpty() ? QStringLiteral("add") : QStringLiteral("mod");
        w.show();
        QCoreApplication::processEvents();
        // No push button is default or auto-default, so Return in an entry box cannot press a
        // button through default-button handling.
        for (const QPushButton *b : w.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        d().ws.prompter.clear();
        // A question would be answered "是": a delete would go through.
        d().ws.prompter.answers = {true, true, true, true, true, true, true, true};
        // Return and keypad Enter are pressed in each box, the card code twice. Afterwards no
        // prompt has appeared, the window is open with its check and number, and the one stored
        // row remains.
        for (QWidget *box : std::initializer_list<QWidget *>{w.EdtCardCode, w.EdtClientName, w.cbxBuWei, w.EdtBuWeiStatus,
                                                             w.EdtCreateDate, w.EdtOperator, w.EdtCardCode}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter);
        }
        QCOMPARE(shown(), QStringList());
        QVERIFY(w.isVisible());
        QVERIFY(w.check());
        QCOMPARE(w.check()->CheckLsh.isEmpty(), false);
        if (!open.isEmpty())
            QCOMPARE(w.check()->CheckLsh, open);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail")), 1);
        d().ws.prompter.clear();
        w.close();
    }
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail WHERE CheckLsh = ?"), {stored.CheckLsh}), 1);
}

void TestSkinRecords::checkListAndSheet()
{
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P1"), QStringLiteral("面部"));
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P2"), QStringLiteral("颈部"));
    const QString red = QDir(m_t->dir()).filePath(QStringLiteral("red.jpg"));
    writeJpeg(red, Qt::red);
    // Saves one check at the given time, with both slots loaded from the red file or both kept,
    // and returns its number.
    auto save = [&](const QDateTime &at, const QString &part, bool photos) {
        d().ws.clock.set(at);
        SkinCheck c = d().checks().begin();
        c.CardCode = QStringLiteral("IC0001");
        c.CardFaceID = QStringLiteral("F0001");
        c.ClientName = QStringLiteral("张三");
        c.BuWeiName = part;
        c.BuWeiStatus = QStringLiteral("干燥");
        c.NoticeLog = QStringLiteral("避免日晒");
        const PhotoSlotChange photo{photos ? PhotoSlotChange::Kind::FromFile : PhotoSlotChange::Kind::Keep, red};
        d().checks().save(c, {photo, photo});
        return c.CheckLsh;
    };
    // The 12-06 23:59 check lies one minute before the list's range, and the 12-07 00:00 check is
    // its first. The list shows two rows.
    save(QDateTime(QDate(2026, 12, 6), QTime(23, 59)), QStringLiteral("面部"), false);
    const QString first = save(QDateTime(QDate(2026, 12, 7), QTime(0, 0)), QStringLiteral("面部"), true);
    const QString second = save(QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QStringLiteral("颈部"), false);
    d().ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    TFrmCs_ShinCheck list(*d().ws.ctx);
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.resize(1000, 700);
    list.show();
    // The last eight days, today included.
    QCOMPARE(list.rows().size(), 2);
    QCOMPARE(list.rows()[0].CheckLsh, first);
    // The first row has photos and shows them with its notice. Selecting the second row, saved
    // without photos, empties the box.
    QVERIFY(!list.imgPhoto[0]->pixmap().isNull());
    QCOMPARE(list.EdtNoticeLog->toPlainText(), QStringLiteral("避免日晒"));
    list.DbCheckGrid->selectRow(1);
    QVERIFY(list.imgPhoto[0]->pixmap().isNull());
    // The check sheet with both photos.
    list.DbCheckGrid->selectRow(0);
    QString sheet;
    // BtnSaveClick prints the selected check's sheet. The PDF carries its texts and both photos as
    // two embedded pictures.
    printNextReport(&sheet);
    list.BtnSaveClick();
    QVERIFY(!sheet.isEmpty());
    const QString text = pdfText(sheet);
    for (const QString &part : QStringList{QStringLiteral("肤质检测单"), first, QStringLiteral("张三"), QStringLiteral("面部"), QStringLiteral("干燥"), QStringLiteral("避免日晒"), QStringLiteral("管理员")})
        QVERIFY2(text.contains(part), qPrintable(part));
    QCOMPARE(pdfImageCount(sheet), 2);
    // The search by part; the editor opened and the list searched again.
    list.btnQueryClick();
    list.EdtBuWei->setText(QStringLiteral("颈部"));
    list.btnFindClick();
    QCOMPARE(list.rows().size(), 1);
    QCOMPARE(list.rows()[0].CheckLsh, second);
    // runDetail receives the editor the double-click opens. Afterwards the list is searched again
    // and shows the edited state.
    list.runDetail = [](TFrmCs_ShinCheckDetail *w) {
        w->show();
        QCOMPARE(w->EdtBuWeiStatus->text(), QStringLiteral("干燥"));
        w->EdtBuWeiStatus->setText(QStringLiteral("好转"));
        emit w->EdtBuWeiStatus->textEdited(QStringLiteral("好转"));
        w->BtnSaveClick();
        w->close();
    };
    list.DbCheckGridDblClick();
    QCOMPARE(list.rows()[0].BuWeiStatus, QStringLiteral("好转"));
    // Deleting asks and removes only that check.
    d().ws.prompter.clear();
    d().ws.prompter.answers = {true};
    // Delete asks once, with no icon, then drops the row. Of the three checks, two remain.
    list.btnDeleteClick();
    QCOMPARE(d().ws.prompter.shown.first().text, QStringLiteral("要删除该记录吗?"));
    QCOMPARE(d().ws.prompter.shown.first().icon, Prompter::Icon::None);
    QVERIFY(list.rows().isEmpty());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckDetail")), 2);
}

void TestSkinRecords::comparison()
{
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P1"), QStringLiteral("面部"));
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P2"), QStringLiteral("颈部"));
    const QString red = QDir(m_t->dir()).filePath(QStringLiteral("red.jpg"));
    writeJpeg(red, Qt::red);
    QStringList numbers;
    for (int week = 0; week < 2; ++week) {
        // Two checks a week apart. The first uses card IC0001 with face F0001 and has no photos.
        // The second has F0001 typed as the card code and the red file in slot one.
        d().ws.clock.set(QDateTime(QDate(2026, 11, 30).addDays(7 * week), QTime(10, 0)));
        SkinCheck c = d().checks().begin();
        c.CardCode = week == 0 ? QStringLiteral("IC0001") : QStringLiteral("F0001");
        c.CardFaceID = week == 0 ? QStringLiteral("F0001") : QString();
        c.ClientName = QStringLiteral("张三");
        c.BuWeiName = QStringLiteral("面部");
        c.BuWeiStatus = week == 0 ? QStringLiteral("干燥") : QStringLiteral("好转");
        const PhotoSlotChange photo{week == 1 ? PhotoSlotChange::Kind::FromFile : PhotoSlotChange::Kind::Keep, red};
        d().checks().save(c, {photo, PhotoSlotChange{}});
        numbers << c.CheckLsh;
    }
    m_clients->queue = {{QStringLiteral("MemberCard"), QStringLiteral("IC0001"), {}, QStringLiteral("张三")}};
    TFrmCs_ShinCompare w(*d().ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1000, 700);
    w.show();
    // Find without a part is refused.
    w.btnFindClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("请选择部位!")});
    w.btnChoiceClientClick();
    // Picking the member shows its face number, not its card code.
    QCOMPARE(w.EdtClientCode->text(), QStringLiteral("F0001"));
    QCOMPARE(w.EdtClientName->text(), QStringLiteral("张三"));
    w.EdtBuWei->setText(QStringLiteral("面部"));
    d().ws.prompter.clear();
    w.btnFindClick();
    QVERIFY(shown().isEmpty());
    // Both halves start on the earlier check, numbers[0].
    for (int h = 0; h < 2; ++h) {
        QVERIFY(w.shown(h));
        QCOMPARE(w.shown(h)->CheckLsh, numbers[0]);
        QCOMPARE(w.halves[h].EdtBuWeiStatus->text(), QStringLiteral("干燥"));
    }
    // Another check in the right half changes only the right.
    QVERIFY(w.chooseCheck(1, numbers[1]));
    QCOMPARE(w.halves[1].EdtBuWeiStatus->text(), QStringLiteral("好转"));
    QVERIFY(!w.halves[1].imgPhoto[0]->pixmap().isNull());
    QCOMPARE(w.halves[0].EdtBuWeiStatus->text(), QStringLiteral("干燥"));
    QVERIFY(w.halves[0].imgPhoto[0]->pixmap().isNull());
    QCOMPARE(w.halves[0].panel->width(), w.width() / 2);
    // A part with a single check shows it in both halves.
    d().ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    SkinCheck neck = d().checks().begin();
    neck.CardCode = QStringLiteral("IC0001");
    neck.CardFaceID = QStringLiteral("F0001");
    neck.BuWeiName = QStringLiteral("颈部");
    neck.BuWeiStatus = QStringLiteral("松弛");
    d().checks().save(neck, {});
    w.EdtBuWei->setText(QStringLiteral("颈部"));
    w.btnFindClick();
    // A part with a single check fills both halves with it.
    QCOMPARE(w.shown(0)->CheckLsh, neck.CheckLsh);
    QCOMPARE(w.shown(1)->CheckLsh, neck.CheckLsh);
    // A non-member by its number and Enter.
    w.EdtClientCode->setText(QStringLiteral("KH0001"));
    // EdtClientCodeKeyDown looks up the typed key as a non-member. An unknown key leaves the last
    // name shown.
    w.EdtClientCodeKeyDown();
    QCOMPARE(w.EdtClientName->text(), QStringLiteral("陈女士"));
    w.EdtClientCode->setText(QStringLiteral("KH9999"));
    w.EdtClientCodeKeyDown();
    QCOMPARE(w.EdtClientName->text(), QStringLiteral("陈女士"));
}

// Each window as the beautician meets it, with the sample member's data:
// docked windows fit the docking panel, dialogs a 1024 x 768 screen, no
// caption cut.
void TestSkinRecords::looks()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"), QStringLiteral("敷补水面膜"), QStringLiteral("早晚温水洁面"));
    d().addAnswers();
    d().db().exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemLinkID = 'C1' WHERE ItemCode = 'A1'"));
    d().addPhrase(SkinItemType::BodyPart, QStringLiteral("P1"), QStringLiteral("面部"));
    d().addPhrase(SkinItemType::PartState, QStringLiteral("S1"), QStringLiteral("干燥"));
    d().addPhrase(SkinItemType::PartState, QStringLiteral("S2"), QStringLiteral("泛红"));
    const QString red = QDir(m_t->dir()).filePath(QStringLiteral("red.jpg"));
    writeJpeg(red, Qt::red);
    const QString blue = QDir(m_t->dir()).filePath(QStringLiteral("blue.jpg"));
    writeJpeg(blue, Qt::blue);
    QStringList lsh;
    // Two weeks of face checks with swapped red and blue photos and care notes, so every window
    // has data to show.
    for (int week = 0; week < 2; ++week) {
        d().ws.clock.set(QDateTime(QDate(2026, 12, 7).addDays(7 * week), QTime(10, 0)));
        SkinCheck c = d().checks().begin();
        c.CardCode = QStringLiteral("IC0001");
        c.CardFaceID = QStringLiteral("F0001");
        c.ClientName = QStringLiteral("张三");
        c.BuWeiName = QStringLiteral("面部");
        c.BuWeiStatus = week == 0 ? QStringLiteral("干燥；泛红") : QStringLiteral("好转");
        c.NoticeLog = QStringLiteral("避免日晒");
        c.DoctorRxLog = QStringLiteral("补水面膜每周两次");
        d().checks().save(c, {PhotoSlotChange{PhotoSlotChange::Kind::FromFile, week ? blue : red},
                              PhotoSlotChange{PhotoSlotChange::Kind::FromFile, week ? red : blue}});
        lsh << c.CheckLsh;
    }
    QStringList problems;
    TFrmCs_ShinAnalyze analyses(*d().ws.ctx);
    analyses.setAttribute(Qt::WA_DeleteOnClose, false);
    // Docked windows must fit the docking panel and are captured. Dialogs go through
    // screenFitProblem, which returns an empty string when they fit.
    QVERIFY(fitsDocked(&analyses));
    lookAtScreen(&analyses, QStringLiteral("skin_analyses"));
    m_clients->queue = {{QStringLiteral("MemberCard"), QStringLiteral("IC0001"), {}, QStringLiteral("张三")}};
    TFrmCs_ShinAnalyzeDetail questionnaire(*d().ws.ctx);
    questionnaire.setAttribute(Qt::WA_DeleteOnClose, false);
    questionnaire.show();
    questionnaire.btnChoiceClientClick();
    for (QComboBox *box : questionnaire.cbxAnswers)
        box->setCurrentIndex(1);
    problems << screenFitProblem(&questionnaire, QStringLiteral("skin_questionnaire"));
    questionnaire.btnMake->click();
    // The questionnaire is checked twice: on the answer page, and on the report page after a tick
    // and the arrow.
    questionnaire.gridLc->model()->setData(questionnaire.gridLc->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    questionnaire.btnArrDown->click();
    problems << screenFitProblem(&questionnaire, QStringLiteral("skin_questionnaire_report"));
    TFrmCs_ShinCheckDetail entry(*d().ws.ctx);
    entry.setAttribute(Qt::WA_DeleteOnClose, false);
    entry.OpenCheckLsh = lsh.first();
    problems << screenFitProblem(&entry, QStringLiteral("skin_check_entry"));
    // The entry's second page holds the photos.
    entry.pgc->setCurrentIndex(1);
    problems << screenFitProblem(&entry, QStringLiteral("skin_check_photos"));
    TFrmCs_ShinIniChoice picker(*d().ws.ctx);
    picker.setAttribute(Qt::WA_DeleteOnClose, false);
    picker.PhraseType = SkinItemType::PartState;
    picker.show();
    picker.lstPhrases->item(0)->setCheckState(Qt::Checked);
    problems << screenFitProblem(&picker, QStringLiteral("skin_phrase_picker"));
    TFrmCs_ShinCheck checks(*d().ws.ctx);
    checks.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(fitsDocked(&checks));
    lookAtScreen(&checks, QStringLiteral("skin_checks"));
    TFrmCs_ShinCompare compare(*d().ws.ctx);
    compare.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(fitsDocked(&compare));
    // The comparison is sized to the docked panel, with the later check in its right half, before
    // the capture.
    compare.resize(kDockedWidth, kDockedHeight);
    compare.show();
    compare.EdtClientCode->setText(QStringLiteral("F0001"));
    compare.EdtClientName->setText(QStringLiteral("张三"));
    compare.EdtBuWei->setText(QStringLiteral("面部"));
    compare.btnFindClick();
    compare.chooseCheck(1, lsh.last());
    lookAtScreen(&compare, QStringLiteral("skin_compare"));
    // Empty results are dropped so only real problems remain, and a failing comparison names them.
    problems.removeAll(QString());
    QCOMPARE(problems, QStringList());
}

QTEST_MAIN(TestSkinRecords)
#include "tst_skinrecords.moc"
