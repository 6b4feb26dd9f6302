// The global settings and queue-rule editors: validation, the gift-voucher
// rule, the column copies to the catalogue rows, the one-transaction save,
// the pictures and the screens bound to the open rows.
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "tests/fixtures/SampleStore.h"
#include "core/admin/GlobalSettings.h"
#include "core/ui/admin/UntSys_System.h"
#include "core/ui/admin/UntSys_WaiterOrderRule.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace lumba;
using namespace lumba::test;
using namespace lumba::GlobalSettings;

namespace {

// A distinct value for each copied column, of the column's kind.
QVariant sampleValue(const CopyColumn &c, int i)
{
    // Columns whose name starts with "is" in any case get a flag string that only alternates with
    // the parity of i: odd gives "y", even gives "s". Other kinds offset i, so two columns of one
    // kind never share a value. For example, i = 3 gives "值3" for Text, 103 for Int, 3.125 for
    // Float and raw 123459 for Money. Copy tests can then tell which source column landed where.
    switch (c.kind) {
    case CopyColumn::Kind::Text:
        return c.name.startsWith(QLatin1String("is"), Qt::CaseInsensitive) ? QVariant(i % 2 ? QStringLiteral("y") : QStringLiteral("s"))
                                                                           : QVariant(QStringLiteral("值%1").arg(i));
    case CopyColumn::Kind::Int:
        return 100 + i;
    case CopyColumn::Kind::Float:
        return 0.125 + i;
    case CopyColumn::Kind::Money:
        return QVariant::fromValue(Money::fromRaw(123456 + i));
    }
    return {};
}

// Compares by the column's kind rather than by raw QVariant equality, so a value read back from
// the database matches the value that was set even when the two QVariants hold different types. On
// failure QCOMPARE returns only from this helper, and Qt still records the test as failed.
void compareColumn(const CopyColumn &c, const QVariant &got, const QVariant &want)
{
    switch (c.kind) {
    case CopyColumn::Kind::Text:
        QCOMPARE(got.toString(), want.toString());
        break;
    case CopyColumn::Kind::Int:
        QCOMPARE(got.toLongLong(), want.toLongLong());
        break;
    case CopyColumn::Kind::Float:
        QCOMPARE(got.toDouble(), want.toDouble());
        break;
    case CopyColumn::Kind::Money:
        // Both sides go through Money::fromVariant, so a Money set in memory and the value read
        // from a row are decoded the same way before comparing.
        QCOMPARE(Money::fromVariant(got), Money::fromVariant(want));
        break;
    }
}

// Writes a solid-colour 110×52 JPEG under dir and returns its full path. Distinct colours keep the
// logo and cover files apart.
QString writeJpeg(const QString &dir, const QString &name, QColor color)
{
    QImage img(110, 52, QImage::Format_RGB32);
    img.fill(color);
    const QString path = QDir(dir).filePath(name);
    img.save(path, "JPEG");
    return path;
}

} // namespace

// Qt runs init before every test function, so the database requirement applies to each slot. Every
// slot builds its own TestDb and Workstation, so no state carries over between tests.
class TestGlobalSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void dayTimes_data();
    void dayTimes();
    void validation_data();
    void validation();
    void giftsRule_data();
    void giftsRule();
    void globalCopiesColumnByColumn();
    void queueRuleCopiesColumnByColumn();
    void everyFieldIsAColumn();
    void failedSaveWritesNothingAndKeepsEdits();
    void pictures();
    void picturePageHiddenByIni_data();
    void picturePageHiddenByIni();
    void globalScreenSaves();
    void queueRuleScreenSaves();
};

// isDayTime is expected to accept only two-digit HH:MM with hour 00–23 and minute 00–59. A
// one-digit hour, 24:00, minute 60, a missing colon, a trailing space and the empty string all
// fail.
void TestGlobalSettings::dayTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("06:00") << "06:00" << true;
    QTest::newRow("00:00") << "00:00" << true;
    QTest::newRow("23:59") << "23:59" << true;
    QTest::newRow("6:00") << "6:00" << false;
    QTest::newRow("24:00") << "24:00" << false;
    QTest::newRow("06:60") << "06:60" << false;
    QTest::newRow("0600") << "0600" << false;
    QTest::newRow("06:00 ") << "06:00 " << false;
    QTest::newRow("empty") << "" << false;
}

void TestGlobalSettings::dayTimes()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(isDayTime(text), ok);
}

// An empty message means the row is valid. The "good" row shows that an end time earlier than the
// start is accepted. "name first" has all three fields bad and expects only the name message, so
// validate checks name, then start, then end, and stops at the first failure. A name of spaces
// counts as blank.
void TestGlobalSettings::validation_data()
{
    QTest::addColumn<QString>("hotelName");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("good") << "沐足" << "06:00" << "05:59" << "";
    QTest::newRow("blank name") << "   " << "06:00" << "05:59" << "请输入打印在帐单上的公司名称!";
    QTest::newRow("name first") << "" << "6:00" << "x" << "请输入打印在帐单上的公司名称!";
    QTest::newRow("start 6:00") << "沐足" << "6:00" << "05:59" << "营业日开始时间设置不正确!";
    QTest::newRow("start empty") << "沐足" << "" << "05:59" << "营业日开始时间设置不正确!";
    QTest::newRow("end 5:59") << "沐足" << "06:00" << "5:59" << "营业日结束时间设置不正确!";
    QTest::newRow("end 25:00") << "沐足" << "06:00" << "25:00" << "营业日结束时间设置不正确!";
}

void TestGlobalSettings::validation()
{
    QFETCH(QString, hotelName);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    TestDb t;
    Workstation ws(t);
    // Values are set only on the open in-memory row; validate reads them from there, and nothing
    // is written to the database.
    RowDataset &sys = ws.ctx->Mz_Dm->qrySys_system;
    sys.setValue(QStringLiteral("HotelName"), hotelName);
    sys.setValue(QStringLiteral("DayStartTime"), start);
    sys.setValue(QStringLiteral("DayEndTime"), end);
    QCOMPARE(validate(sys), message);
}

// Only "n", in either case, triggers the clearing; "y", empty and any other value leave the flags
// alone.
void TestGlobalSettings::giftsRule_data()
{
    QTest::addColumn<QString>("isGifts");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("n") << "n" << true;
    QTest::newRow("N") << "N" << true;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("Y") << "Y" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other") << "x" << false;
}

void TestGlobalSettings::giftsRule()
{
    QFETCH(QString, isGifts);
    QFETCH(bool, cleared);
    TestDb t;
    Workstation ws(t);
    RowDataset &sn = ws.ctx->Mz_Dm->qrySys_config;
    const QStringList kinds = {QStringLiteral("isMemberClient"), QStringLiteral("isJiFenCardClient"),
                               QStringLiteral("isGuaZhangClient"), QStringLiteral("isJiCiCardClient"),
                               QStringLiteral("isYHKClient"), QStringLiteral("isNorClient")};
    // Every customer-kind flag starts at "y", so a flag the rule clears shows up as "n".
    for (const QString &k : kinds)
        sn.setValue(k, QStringLiteral("y"));
    sn.setValue(QStringLiteral("isGifts"), isGifts);
    applyGiftsRule(sn);
    for (const QString &k : kinds) {
        // isJiCiCardClient and isYHKClient are never cleared. The other four become "n" only when
        // the rule fires. For example, isGifts "N" turns isMemberClient to "n" while isYHKClient
        // stays "y".
        const bool keeps = k == QLatin1String("isJiCiCardClient") || k == QLatin1String("isYHKClient");
        QCOMPARE(sn.text(k), (cleared && !keeps) ? QStringLiteral("n") : QStringLiteral("y"));
    }
}

void TestGlobalSettings::globalCopiesColumnByColumn()
{
    TestDb t;
    Workstation ws(t);
    AppContext &ctx = *ws.ctx;
    // i keeps counting across both lists, so the config samples differ from the system samples as
    // well as from each other.
    int i = 0;
    for (const CopyColumn &c : globalSystemCopies())
        ctx.Mz_Dm->qrySys_system.setValue(c.name, sampleValue(c, ++i));
    // DayStartTime is not a copied column. Giving it a new valid value shows that the SN row
    // itself is written while the CY row keeps its 06:00.
    ctx.Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("07:00"));
    for (const CopyColumn &c : globalConfigCopies())
        ctx.Mz_Dm->qrySys_config.setValue(c.name, sampleValue(c, ++i));
    // With isGifts "y", applyGiftsRule clears no flags, so the flag values compared below are the
    // sample ones whether or not the save applies the rule.
    ctx.Mz_Dm->qrySys_config.setValue(QStringLiteral("isGifts"), QStringLiteral("y"));
    QString error;
    // Saves every open settings row; on failure QVERIFY2 prints the text saveGlobal put in error.
    QVERIFY2(saveGlobal(ctx.db(), ctx.settingsRows(), {}, {}, &error), qPrintable(error));

    Db &db = ws.db();
    const auto sn = db.row(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'SN'"));
    const auto cy = db.row(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'CY'"));
    QCOMPARE(sn->value(QStringLiteral("DayStartTime")).toString(), QStringLiteral("07:00"));
    QCOMPARE(cy->value(QStringLiteral("DayStartTime")).toString(), QStringLiteral("06:00")); // not a copied column
    for (const CopyColumn &c : globalSystemCopies()) {
        // Three checks per column: the SN row in the database holds the edit, the CY row holds the
        // same value, and the open CY row in memory was updated to match.
        compareColumn(c, sn->value(c.name), ctx.Mz_Dm->qrySys_system.value(c.name));
        compareColumn(c, cy->value(c.name), sn->value(c.name));
        compareColumn(c, ctx.CY_Dm->qrySys_system.value(c.name), sn->value(c.name));
    }
    const auto snConfig = db.row(QStringLiteral("SELECT * FROM SN_config"));
    const auto cyConfig = db.row(QStringLiteral("SELECT * FROM CY_config"));
    for (const CopyColumn &c : globalConfigCopies()) {
        compareColumn(c, cyConfig->value(c.name), snConfig->value(c.name));
        compareColumn(c, ctx.CY_Dm->qrySys_config.value(c.name), snConfig->value(c.name));
    }
    // The counts pin the list lengths, so adding or removing a copied column fails here until the
    // count is updated. The loops above then cover the new column.
    QCOMPARE(globalConfigCopies().size(), 37);
    QCOMPARE(globalSystemCopies().size(), 16);
    // Every open row is saved: nothing left pending.
    QVERIFY(!ctx.Mz_Dm->qrySys_system.isEditing());
    QVERIFY(!ctx.CY_Dm->qrySys_config.isEditing());
}

// Fills the same global lists as the previous test but saves through the queue-rule path. Columns
// on the queue-rule lists must match between SN and CY. Every other column must differ, which
// relies on each sample differing from the CY row's stored value.
void TestGlobalSettings::queueRuleCopiesColumnByColumn()
{
    TestDb t;
    Workstation ws(t);
    AppContext &ctx = *ws.ctx;
    int i = 0;
    for (const CopyColumn &c : globalSystemCopies())
        ctx.Mz_Dm->qrySys_system.setValue(c.name, sampleValue(c, ++i));
    for (const CopyColumn &c : globalConfigCopies())
        ctx.Mz_Dm->qrySys_config.setValue(c.name, sampleValue(c, ++i));
    // Overrides the sample after the loop so the read-back below proves the SN config row itself
    // was written by saveQueueRules.
    ctx.Mz_Dm->qrySys_config.setValue(QStringLiteral("LiuPaiShift"), QStringLiteral("TouPai"));
    QVERIFY(saveQueueRules(ctx.db(), ctx.settingsRows()));

    Db &db = ws.db();
    const auto sn = db.row(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'SN'"));
    const auto cy = db.row(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'CY'"));
    const auto snConfig = db.row(QStringLiteral("SELECT * FROM SN_config"));
    const auto cyConfig = db.row(QStringLiteral("SELECT * FROM CY_config"));
    QCOMPARE(snConfig->value(QStringLiteral("LiuPaiShift")).toString(), QStringLiteral("TouPai"));
    // Linear name lookup; the lists are short enough that a scan per column is fine.
    auto copied = [](const QList<CopyColumn> &list, const QString &name) {
        for (const CopyColumn &c : list)
            if (c.name == name)
                return true;
        return false;
    };
    // The queue-rule save copies its own, shorter lists; the rest of the
    // catalogue rows keep their values.
    for (const CopyColumn &c : globalSystemCopies()) {
        if (copied(queueRuleSystemCopies(), c.name))
            compareColumn(c, cy->value(c.name), sn->value(c.name));
        else
            QVERIFY2(cy->value(c.name).toString() != sn->value(c.name).toString(), qPrintable(c.name));
    }
    for (const CopyColumn &c : globalConfigCopies()) {
        if (copied(queueRuleConfigCopies(), c.name))
            compareColumn(c, cyConfig->value(c.name), snConfig->value(c.name));
        else
            QVERIFY2(cyConfig->value(c.name).toString() != snConfig->value(c.name).toString(), qPrintable(c.name));
    }
    // The queue-rule lists copy 8 of the 16 system columns and 12 of the 37 config columns.
    QCOMPARE(queueRuleSystemCopies().size(), 8);
    QCOMPARE(queueRuleConfigCopies().size(), 12);
}

// Every field declared on either screen, except notes, must name a column that exists in the table
// behind its row, so a misspelt or dropped column fails with table.column in the message.
void TestGlobalSettings::everyFieldIsAColumn()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    auto tableOf = [](Settings::Row r) {
        switch (r) {
        case Settings::Row::Sys:
            return QStringLiteral("sys_system");
        case Settings::Row::SN:
            return QStringLiteral("SN_config");
        case Settings::Row::CY:
            return QStringLiteral("CY_config");
        // Local breaks out of the switch, and the return after it maps Local to SN_LocalConfig.
        case Settings::Row::Local:
            break;
        }
        return QStringLiteral("SN_LocalConfig");
    };
    QList<Settings::Page> pages = TFrmSys_System::fieldPages() + TFrmSys_WaiterOrderRule::fieldPages();
    int fields = 0;
    for (const Settings::Page &p : pages)
        for (const Settings::Group &g : p.groups)
            for (const Settings::Field &f : g.fields) {
                // Notes carry no column, so they are neither checked nor counted.
                if (f.kind == Settings::Field::Kind::Note)
                    continue;
                ++fields;
                QVERIFY2(db.columnExists(tableOf(f.row), f.column), qPrintable(tableOf(f.row) + QLatin1Char('.') + f.column));
            }
    // Pins the total of non-note fields across both screens, so adding a field without counting it
    // here fails.
    QCOMPARE(fields, 62 + 36);
}

// Shows the save is all or nothing and keeps the pending edits. After the failure, the sys_system
// rows and SN_config hold their pre-edit values, the open rows still hold the edits, and a second
// save after restoring the table writes them.
void TestGlobalSettings::failedSaveWritesNothingAndKeepsEdits()
{
    TestDb t;
    Workstation ws(t);
    AppContext &ctx = *ws.ctx;
    Db &db = ws.db();
    ctx.Mz_Dm->qrySys_system.setValue(QStringLiteral("HotelName"), QStringLiteral("新店名"));
    ctx.Mz_Dm->qrySys_config.setValue(QStringLiteral("isGifts"), QStringLiteral("y"));
    // The catalogue config row cannot be written: the save fails at its last step.
    db.exec(QStringLiteral("ALTER TABLE CY_config RENAME TO CY_config_gone"));
    QString error;
    QVERIFY(!saveGlobal(ctx.db(), ctx.settingsRows(), {}, {}, &error));
    QVERIFY(!error.isEmpty());
    // Restoring the table before the checks lets the reads below and the retry see CY_config
    // again.
    db.exec(QStringLiteral("ALTER TABLE CY_config_gone RENAME TO CY_config"));
    // Both sys_system rows still carry the name stored before the edit, so the SN write done
    // earlier in the failed save was undone as well.
    QCOMPARE(db.scalar(QStringLiteral("SELECT HotelName FROM sys_system WHERE MokuanID = 'SN'")).toString(),
             QStringLiteral("沐足养生会所"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT HotelName FROM sys_system WHERE MokuanID = 'CY'")).toString(),
             QStringLiteral("沐足养生会所"));
    // SN_config keeps its stored "n", so the config write is undone too, not only the sys_system
    // writes.
    QCOMPARE(db.scalar(QStringLiteral("SELECT isGifts FROM SN_config")).toString(), QStringLiteral("n"));
    // The edits are still pending in the open rows, and a second save writes them.
    QVERIFY(ctx.Mz_Dm->qrySys_system.isEditing());
    QCOMPARE(ctx.Mz_Dm->qrySys_system.text(QStringLiteral("HotelName")), QStringLiteral("新店名"));
    QCOMPARE(ctx.Mz_Dm->qrySys_config.text(QStringLiteral("isGifts")), QStringLiteral("y"));
    // The same open rows are saved again unchanged; with the table back, the save succeeds and the
    // CY rows receive the edits.
    QVERIFY(saveGlobal(ctx.db(), ctx.settingsRows(), {}, {}, &error));
    QCOMPARE(db.scalar(QStringLiteral("SELECT HotelName FROM sys_system WHERE MokuanID = 'CY'")).toString(), QStringLiteral("新店名"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT isGifts FROM CY_config")).toString(), QStringLiteral("y"));
}

// Loads a logo and a cover from JPEG files and saves them into CY_config. Clears and reloads them,
// and checks that a file that is not a picture neither displays nor overwrites the stored logo.
void TestGlobalSettings::pictures()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString logo = writeJpeg(t.dir(), QStringLiteral("logo.jpg"), Qt::red);
    const QString cover = writeJpeg(t.dir(), QStringLiteral("cover.jpeg"), Qt::blue);
    QFile bad(QDir(t.dir()).filePath(QStringLiteral("bad.jpg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    auto *form = new TFrmSys_System(*ws.ctx);
    form->show();
    // A fresh fixture has no stored logo, so the label starts empty.
    QVERIFY(form->imgLogo->pixmap().isNull());
    form->loadLogoFile(logo);
    form->loadCoverFile(cover);
    QVERIFY(!form->imgLogo->pixmap().isNull());
    form->BtnSaveClick();
    // BtnSaveClick reports through the prompter; both the message text and the dialog title are
    // checked.
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
    QFile logoFile(logo);
    QVERIFY(logoFile.open(QIODevice::ReadOnly));
    // The stored bytes equal the file's bytes exactly, so the file content is saved as it is, not
    // decoded and re-encoded.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SoftLogoImg FROM CY_config")).toByteArray(), logoFile.readAll());
    QVERIFY(!db.scalar(QStringLiteral("SELECT SoftCoverImg FROM CY_config")).isNull());

    // Clearing the cover stores null; the logo stays.
    form->btnClearFmImgClick();
    form->BtnSaveClick();
    QVERIFY(db.scalar(QStringLiteral("SELECT SoftCoverImg FROM CY_config")).isNull());
    QVERIFY(!db.scalar(QStringLiteral("SELECT SoftLogoImg FROM CY_config")).isNull());

    // Choosing a cover and clearing it before saving stores null as well; a
    // file that is not a picture leaves the stored logo alone.
    form->loadCoverFile(cover);
    form->btnClearFmImgClick();
    form->loadLogoFile(bad.fileName());
    // The unreadable file clears the displayed logo, yet the save below keeps the stored bytes, so
    // clearing the display does not clear the stored logo.
    QVERIFY(form->imgLogo->pixmap().isNull());
    form->BtnSaveClick();
    QVERIFY(db.scalar(QStringLiteral("SELECT SoftCoverImg FROM CY_config")).isNull());
    // readAll above left the file at its end; rewinding lets it be read again for the second
    // comparison.
    logoFile.seek(0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT SoftLogoImg FROM CY_config")).toByteArray(), logoFile.readAll());
    delete form;

    // A new screen shows the stored logo; unreadable bytes show nothing.
    auto *again = new TFrmSys_System(*ws.ctx);
    again->show();
    QVERIFY(!again->imgLogo->pixmap().isNull());
    QVERIFY(again->imgCover->pixmap().isNull());
    delete again;
    // The garbage is set only on the open CY row, without a save. The blank logo on the next
    // screen therefore shows the screen loads pictures from the open row, and that undecodable
    // bytes give a null pixmap.
    ws.ctx->CY_Dm->qrySys_config.setValue(QStringLiteral("SoftLogoImg"), QByteArray("garbage"));
    auto *third = new TFrmSys_System(*ws.ctx);
    third->show();
    QVERIFY(third->imgLogo->pixmap().isNull());
    delete third;
}

// The Report/NotChangeCorpLogo ini key hides the picture page only for "Y" or "y". "n", "yes" and
// an absent key leave it visible.
void TestGlobalSettings::picturePageHiddenByIni_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Y") << "Y" << false;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("n") << "n" << true;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("missing") << QString() << true;
}

void TestGlobalSettings::picturePageHiddenByIni()
{
    QFETCH(QString, value);
    QFETCH(bool, visible);
    TestDb t;
    Workstation ws(t);
    // A null QString means the key is not written at all, which is different from writing an empty
    // value.
    if (!value.isNull())
        IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("NotChangeCorpLogo"), value);
    auto *form = new TFrmSys_System(*ws.ctx);
    form->show();
    QCOMPARE(form->pgc->isTabVisible(form->pgc->indexOf(form->tsPicture)), visible);
    // The tab text is checked for hidden rows too. indexOf must still find the page, so hiding
    // keeps the tab in place rather than removing it.
    QCOMPARE(form->pgc->tabText(form->pgc->indexOf(form->tsPicture)), QStringLiteral("设置四"));
    delete form;
}

void TestGlobalSettings::globalScreenSaves()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    AppContext &ctx = *ws.ctx;
    auto *form = new TFrmSys_System(*ws.ctx);
    form->show();
    // The screen shows five pages and edits only; the add and delete buttons stay hidden.
    QCOMPARE(form->pgc->count(), 5);
    QVERIFY(!form->btnAdd->isVisible());
    QVERIFY(!form->btnDel->isVisible());
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
             QStringLiteral("全局系统变量设置，对局域网内安装了该软件的计算机有效  "));

    // An edit reaches the open row at once, before any save.
    auto *start = qobject_cast<QLineEdit *>(form->binder()->control(QStringLiteral("DayStartTime")));
    QVERIFY(start);
    QCOMPARE(start->text(), QStringLiteral("06:00"));
    start->clear();
    // keyClicks types one character at a time. Each change reaches the open row immediately, so
    // the invalid "6:00" is already in the row when save validates it.
    QTest::keyClicks(start, QStringLiteral("6:00"));
    QCOMPARE(ctx.Mz_Dm->qrySys_system.text(QStringLiteral("DayStartTime")), QStringLiteral("6:00"));
    form->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("营业日开始时间设置不正确!"));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    // Validation stops the save before anything is written, so the database still holds 06:00.
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT DayStartTime FROM sys_system WHERE MokuanID = 'SN'")).toString(),
             QStringLiteral("06:00"));
    start->clear();
    QTest::keyClicks(start, QStringLiteral("07:30"));

    // isGifts "否" clears four customer kinds on save, and the boxes show it.
    form->findChild<QRadioButton *>(QStringLiteral("isGifts_n"))->setChecked(true);
    auto *member = qobject_cast<QCheckBox *>(form->binder()->control(QStringLiteral("isMemberClient")));
    auto *jiCi = qobject_cast<QCheckBox *>(form->binder()->control(QStringLiteral("isJiCiCardClient")));
    member->setChecked(true);
    jiCi->setChecked(true);
    auto *limit = qobject_cast<QSpinBox *>(form->binder()->control(QStringLiteral("isCardUseLimitTimes")));
    limit->setValue(3);
    auto *cash = qobject_cast<QLineEdit *>(form->binder()->control(QStringLiteral("CardMoneyLimitHintCash")));
    cash->clear();
    // Typed as text; 50.5 reaches the CY row as raw 505000, that is 10000 raw units per whole
    // unit.
    QTest::keyClicks(cash, QStringLiteral("50.5"));
    // Radio buttons are named column_value, so IcCardType_2 stores "2". The check reads it from
    // the CY row, showing the column is copied.
    form->findChild<QRadioButton *>(QStringLiteral("IcCardType_2"))->setChecked(true);
    form->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QVERIFY(!member->isChecked());
    QVERIFY(jiCi->isChecked());

    Db &db = ws.db();
    QCOMPARE(db.scalar(QStringLiteral("SELECT DayStartTime FROM sys_system WHERE MokuanID = 'SN'")).toString(), QStringLiteral("07:30"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT IcCardType FROM sys_system WHERE MokuanID = 'CY'")).toString(), QStringLiteral("2"));
    const auto cy = db.row(QStringLiteral("SELECT * FROM CY_config"));
    QCOMPARE(cy->value(QStringLiteral("isMemberClient")).toString(), QStringLiteral("n"));
    QCOMPARE(cy->value(QStringLiteral("isJiCiCardClient")).toString(), QStringLiteral("y"));
    QCOMPARE(cy->value(QStringLiteral("isCardUseLimitTimes")).toInt(), 3);
    // The money limit is read back through Money::fromVariant so the comparison is by amount, not
    // by column storage type.
    QCOMPARE(Money::fromVariant(cy->value(QStringLiteral("CardMoneyLimitHintCash"))), Money::fromRaw(505000));
    delete form;
}

// The queue-rule screen has three pages. Its radio buttons also follow the column_value naming,
// and its save writes the chosen values to SN_config.
void TestGlobalSettings::queueRuleScreenSaves()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    auto *form = new TFrmSys_WaiterOrderRule(*ws.ctx);
    form->show();
    QCOMPARE(form->pgc->count(), 3);
    QCOMPARE(form->pgc->tabText(2), QStringLiteral("设置三"));
    // YuanPai is the value the fixture starts with, so its radio button is checked when the screen
    // opens.
    QVERIFY(form->findChild<QRadioButton *>(QStringLiteral("DianZhongShift_YuanPai"))->isChecked());
    form->findChild<QRadioButton *>(QStringLiteral("DianZhongShift_WeiPai"))->setChecked(true);
    form->findChild<QRadioButton *>(QStringLiteral("isGuaPaiOrder_m"))->setChecked(true);
    // The spin box value is stored as an integer and read back with toInt.
    qobject_cast<QSpinBox *>(form->binder()->control(QStringLiteral("PaoZhongTimeMuch")))->setValue(25);
    form->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    const auto sn = ws.db().row(QStringLiteral("SELECT * FROM SN_config"));
    QCOMPARE(sn->value(QStringLiteral("DianZhongShift")).toString(), QStringLiteral("WeiPai"));
    QCOMPARE(sn->value(QStringLiteral("isGuaPaiOrder")).toString(), QStringLiteral("m"));
    QCOMPARE(sn->value(QStringLiteral("PaoZhongTimeMuch")).toInt(), 25);
    delete form;
}

// QTEST_MAIN builds the application object the widget tests need and runs every private slot in
// declaration order.
QTEST_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
