// The guarded card-number box: numbers typed by hand count only when fast
// enough, readers bypass the guard, and the box gives nothing away.
#include "core/CardEntryGuard.h"
#include "core/IniFile.h"
#include "core/devices/CardSimulator.h"
#include "core/ui/CardNumberEdit.h"
#include "members/CardMedia.h"
#include "members/CardStore.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Types `text` into the box, one key every `msPerKey` milliseconds of the
// clock, then Enter after another `msPerKey`.
void typeSlowly(CardNumberEdit &edit, FixedClock &clock, const QString &text, int msPerKey)
{
    for (const QChar c : text) {
        QTest::keyClick(&edit, c.toLatin1());
        clock.advanceMs(msPerKey);
    }
    QTest::keyClick(&edit, Qt::Key_Return);
}

} // namespace

// Exercises CardEntryGuard directly through data rows, then through CardNumberEdit. The box runs
// on a FixedClock that only the test moves, so every elapsed time below is exact.
class TestCardNumberEdit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each call builds a fresh IniFile on the same path in the temporary directory, so a value
    // written through one call is read back by the next.
    IniFile ini() const { return IniFile(m_dir.filePath(QStringLiteral("Quilbet.ini"))); }

private slots:
    void limitFromIni_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("limit");
        // A missing key, an empty value, letters or a decimal all fall back to 300. Surrounding
        // spaces are tolerated, as the " 800 " row shows.
        QTest::newRow("missing") << false << "" << 300;
        QTest::newRow("empty") << true << "" << 300;
        QTest::newRow("abc") << true << "abc" << 300;
        QTest::newRow("500") << true << "500" << 500;
        QTest::newRow(" 800 ") << true << " 800 " << 800;
        QTest::newRow("12.5") << true << "12.5" << 300;
    }
    void limitFromIni()
    {
        QFETCH(bool, write);
        QFETCH(QString, value);
        QFETCH(int, limit);
        // Removing the file first keeps a value written by an earlier row out of a row that writes
        // nothing.
        QFile::remove(ini().path());
        if (write)
            ini().write(QStringLiteral("Member"), QStringLiteral("CardOpMaxMilliSeconds"), value);
        QCOMPARE(CardEntryGuard::limitFromIni(ini()), limit);
    }

    void guard_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("auditFlag");
        QTest::addColumn<bool>("handEntry");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<bool>("counts");
        // The limit is inclusive: 300 ms against a limit of 300 counts, while 301 ms does not.
        QTest::newRow("300 ms") << 300 << "n" << false << 300 << true;
        QTest::newRow("301 ms") << 300 << "n" << false << 301 << false;
        QTest::newRow("limit 500, 450 ms") << 500 << "n" << false << 450 << true;
        QTest::newRow("limit 500, 501 ms") << 500 << "n" << false << 501 << false;
        // An audit flag of y in either case, or an earlier allowHandEntry, lets even a 60-second
        // entry count.
        QTest::newRow("isCardTimesAuit y") << 300 << "y" << false << 60000 << true;
        QTest::newRow("isCardTimesAuit Y") << 300 << "Y" << false << 60000 << true;
        QTest::newRow("after CardAudit") << 300 << "n" << true << 60000 << true;
    }
    void guard()
    {
        QFETCH(int, limit);
        QFETCH(QString, auditFlag);
        QFETCH(bool, handEntry);
        QFETCH(int, elapsed);
        QFETCH(bool, counts);
        CardEntryGuard g(limit, auditFlag);
        if (handEntry)
            g.allowHandEntry();
        const QDateTime t0(QDate(2024, 3, 5), QTime(10, 0));
        // An empty box text marks the start of an entry, so timing runs from t0.
        g.keyPressed(QString(), t0);
        // Later keys into a box that holds text do not restart the entry.
        g.keyPressed(QStringLiteral("8"), t0.addMSecs(elapsed));
        QCOMPARE(g.enterCounts(t0.addMSecs(elapsed)), counts);
    }

    void boxRefusesClipboardAndMenu()
    {
        FixedClock clock;
        CardNumberEdit edit(clock);
        edit.startDialog(ini(), QStringLiteral("n"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // Password echo hides the typed number on screen, and the NoContextMenu policy takes away
        // the right-click route to copy and paste.
        QCOMPARE(edit.echoMode(), QLineEdit::Password);
        QCOMPARE(edit.contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(edit.minimumHeight() >= 32);

        // The clipboard holds a real card number, so a paste that got through would show up in the
        // box.
        QApplication::clipboard()->setText(QStringLiteral("IC0001"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit.text(), QString());
        edit.setText(QStringLiteral("8801"));
        edit.selectAll();
        // The clipboard is cleared first, so any text found in it afterwards could only have come
        // from the copy or the cut.
        QApplication::clipboard()->clear();
        QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        // Cut must leave the text in place as well as keep it out of the clipboard.
        QCOMPARE(edit.text(), QStringLiteral("8801"));
        // A context-menu request opens nothing.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
        QApplication::sendEvent(&edit, &menu);
        // A standard line-edit menu would open as a popup, so no active popup widget means nothing
        // was shown.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    // A number typed slowly is ignored without a word; the same number
    // swiped on the stripe reader is found.
    void slowTypingIgnoredSwipeFound()
    {
        LUMBA_REQUIRE_DB();
        TestDb t;
        Workstation ws(t);
        addSampleCards(ws.db());
        // The desk ini names the simulator as stripe reader, and the simulator file carries IC0001
        // on track 1, which readStripeCard returns further down.
        const IniFile deskIni(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
        deskIni.write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        deskIni.write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
        QVERIFY(CardSimulatorFile(QDir(t.dir()).filePath(QStringLiteral("CardSim.json")))
                    .save(QJsonDocument::fromJson(R"({"magnetic":{"present":true,"tracks":{"1":"IC0001"}}})").object()));

        FixedClock clock;
        CardNumberEdit edit(clock);
        edit.startDialog(deskIni, QStringLiteral("n"));
        QStringList found;
        // Each emitted number is looked up among in-use cards. A dash records a number that was
        // emitted but matched nothing, so found counts emissions, not only hits.
        connect(&edit, &CardNumberEdit::cardNumberEntered, &edit, [&](const QString &number) {
            const auto card = CardStore(ws.ctx->PubDM.ZdAdoConn()).first(number, CardFilter::inUse());
            found << (card ? card->CardCode : QStringLiteral("-"));
        });
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        // Six keys at 100 ms put Enter 600 ms after the first key, over the default 300 ms limit,
        // so nothing is emitted and no prompt appears.
        typeSlowly(edit, clock, QStringLiteral("IC0001"), 100);
        QVERIFY(found.isEmpty());
        QVERIFY(ws.prompter.texts().isEmpty());
        QVERIFY(!edit.entryCounts());

        // A fast typist (a keyboard-like swiper) is within the limit.
        edit.clear();
        // At 40 ms the same six keys take 240 ms, inside the limit.
        typeSlowly(edit, clock, QStringLiteral("IC0001"), 40);
        QCOMPARE(found, QStringList{QStringLiteral("IC0001")});

        // The reader fills the box and the lookup runs without the guard.
        edit.clear();
        // Two keys at 400 ms (800 ms) leave the guard failing, so the device fill below is shown
        // to ignore the guard's state.
        typeSlowly(edit, clock, QStringLiteral("IC"), 400);
        CardReaders readers(deskIni, ws.prompter, createCardDevices(deskIni, t.dir(), {}));
        const auto swiped = readStripeCard(readers);
        QVERIFY(swiped);
        // fillFromDevice emits the swiped number and leaves the entry counting, despite the slow
        // start typed before it.
        edit.fillFromDevice(*swiped);
        QCOMPARE(found, (QStringList{QStringLiteral("IC0001"), QStringLiteral("IC0001")}));
        QVERIFY(edit.entryCounts());

        // After a supervisor allowed hand entry, slow typing counts.
        edit.clear();
        edit.allowHandEntry();
        // Six seconds of typing still count once hand entry is allowed, and JC0001 is found among
        // in-use cards.
        typeSlowly(edit, clock, QStringLiteral("JC0001"), 1000);
        QCOMPARE(found.last(), QStringLiteral("JC0001"));
        // Until the next dialog.
        edit.startDialog(deskIni, QStringLiteral("n"));
        edit.clear();
        // startDialog withdraws the allowance, so this slow entry emits nothing and the count
        // stays at three.
        typeSlowly(edit, clock, QStringLiteral("JC0001"), 1000);
        QCOMPARE(found.size(), 3);

        // Only when LUMBA_LOOK is set is a picture of the box saved, with a number in it to show
        // the masking.
        if (qEnvironmentVariableIsSet("LUMBA_LOOK")) {
            edit.setText(QStringLiteral("IC0001"));
            edit.resize(300, edit.minimumHeight());
            edit.grab().save(QStringLiteral("/tmp/cardnumberedit.png"));
        }
    }
};

QTEST_MAIN(TestCardNumberEdit)
#include "tst_cardnumberedit.moc"
