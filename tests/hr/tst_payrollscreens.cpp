// The base wage standards and the monthly payroll windows as a manager
// uses them: amounts typed into the grid and stored when the row is left,
// refused amounts, the quick search, the footer, deleting, generating with
// and without the question, a correction that a regeneration on another
// workstation overtook.
#include "core/DataModules.h"
#include "hr/ui/UntGZ_BaseStandard.h"
#include "hr/ui/UntGZ_PutoutByMonth.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/PayrollFixture.h"
#include "tests/hr/ScreenDriver.h"
#include "core/ui/TouchStyle.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// The grid column shown under a caption.
int columnOf(const QAbstractItemModel *m, const QString &caption)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

// The grid row of an employee number.
int rowOf(const QAbstractItemModel *m, const QString &sn)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == sn)
            return r;
    return -1;
}

QString cellText(const QAbstractItemModel *m, const QString &sn, const QString &caption)
{
    return m->index(rowOf(m, sn), columnOf(m, caption)).data().toString();
}

// Types a value into a cell as the grid's editor would hand it over, with
// the cell current, as when the operator types into it.
bool typeInto(QTableView *grid, const QString &sn, const QString &caption, const QString &text)
{
    const QModelIndex i = grid->model()->index(rowOf(grid->model(), sn), columnOf(grid->model(), caption));
    grid->setCurrentIndex(i);
    return grid->model()->setData(i, text, Qt::EditRole);
}

// Leaves the current row for another.
void leaveFor(QTableView *grid, const QString &sn)
{
    grid->setCurrentIndex(grid->model()->index(rowOf(grid->model(), sn), 0));
}

} // namespace

class TestPayrollScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }

    void baseStandardWindow()
    {
        PayrollStore s;
        Workstation &ws = s.store.ws;
        auto *frm = new TFrmGZ_BaseStandard(*ws.ctx);
        QVERIFY2(fitsDocked(frm), qPrintable(QString::number(frm->minimumSizeHint().width())));
        frm->show();
        const QAbstractItemModel *m = frm->DBGrid1->model();
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->columnCount(), 4); // 工号, 姓名, 基本工资, 扣款
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("基本工资"));
        QCOMPARE(frm->DBGrid1->columnWidth(2), 70);
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);

        // A typed amount is stored when the row is left; a bad one is refused.
        QVERIFY(typeInto(frm->DBGrid1, "0101", "基本工资", "3000"));
        QVERIFY(typeInto(frm->DBGrid1, "0101", "扣款", "200.5"));
        const QString stored = QStringLiteral("SELECT %1 FROM GZ_BaseStandard WHERE EmployeSN = '0101'").arg(s.basic);
        QVERIFY(s.db().scalar(stored).isNull());
        ws.prompter.clear();
        for (const QString bad : {"abc", "1.234", "1,000"}) {
            QVERIFY(!typeInto(frm->DBGrid1, "0101", "基本工资", bad));
            QCOMPARE(ws.prompter.last(), QStringLiteral("金额格式不正确!"));
        }
        QCOMPARE(cellText(m, "0101", "基本工资"), QStringLiteral("3000.00"));
        leaveFor(frm->DBGrid1, "0102");
        QCOMPARE(Money::fromVariant(s.db().scalar(stored)), PayrollStore::money("3000"));
        QVERIFY(typeInto(frm->DBGrid1, "0102", "基本工资", "2500"));
        // Leaving the window stores the row typed in, as leaving the row does.
        ws.prompter.clear();
        frm->close();
        QCOMPARE(Money::fromVariant(
                     s.db().scalar(QStringLiteral("SELECT %1 FROM GZ_BaseStandard WHERE EmployeSN = '0102'").arg(s.basic))),
                 PayrollStore::money("2500"));
        QCOMPARE(ws.prompter.texts(), QStringList());

        frm = new TFrmGZ_BaseStandard(*ws.ctx);
        frm->show();
        m = frm->DBGrid1->model();
        // Quick search: 工号 "00" holds no row but those with it; emptied, all again.
        QTest::keyClicks(frm->edits()->EdtNumber, QStringLiteral("03"));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("0103"));
        QTest::sendKeyEvent(QTest::Click, frm->edits()->EdtName, Qt::Key_unknown, QStringLiteral("张"), Qt::NoModifier);
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("0101"));
        frm->edits()->EdtName->clear();
        QTest::keyClicks(frm->edits()->EdtName, QStringLiteral("%"));
        QCOMPARE(m->rowCount(), 0);
        QTest::keyClick(frm->edits()->EdtName, Qt::Key_Backspace);
        QCOMPARE(m->rowCount(), 4);

        // The footer: "合 计" and each column's sum.
        frm->btnSumClick();
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(m->index(4, 1).data().toString(), QStringLiteral("合 计"));
        QCOMPARE(m->index(4, 2).data().toString(), QStringLiteral("5500.00"));
        QCOMPARE(m->index(4, 3).data().toString(), QStringLiteral("200.50"));

        // A company node lists the employees of its departments and branches.
        frm->Tv->setCurrentItem(itemWithKey(frm->Tv, s.store.hr.branch + QStringLiteral("Corp")));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("0201"));
        frm->Tv->setCurrentItem(itemWithKey(frm->Tv, s.store.hr.frontDesk));
        QCOMPARE(m->rowCount(), 2);

        // Deleting asks first, 否 the default; No keeps the row.
        frm->DBGrid1->setCurrentIndex(m->index(rowOf(m, "0103"), 0));
        ws.prompter.clear();
        ws.prompter.answers = {false};
        frm->btnDelClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("要删除该记录吗?"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QVERIFY(ws.prompter.shown.last().defaultNo);
        QCOMPARE(m->rowCount(), 2);
        ws.prompter.answers = {true};
        frm->btnDelClick();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard WHERE EmployeSN = '0103'")).toInt(), 0);
        lookAtScreen(frm, QStringLiteral("TFrmGZ_BaseStandard"));
        delete frm;

        // The last row's amount still in the cell's editor is stored too when
        // the window is left; so is one typed into the window when the page
        // it is docked in goes.
        frm = new TFrmGZ_BaseStandard(*ws.ctx);
        frm->show();
        m = frm->DBGrid1->model();
        const QModelIndex cell = m->index(rowOf(m, "0201"), columnOf(m, "扣款"));
        frm->DBGrid1->setCurrentIndex(cell);
        frm->DBGrid1->edit(cell);
        auto *box = qobject_cast<QLineEdit *>(frm->DBGrid1->indexWidget(cell));
        QVERIFY(box);
        box->setText(QStringLiteral("88.8"));
        frm->close();
        const QString cut = QStringLiteral("SELECT %1 FROM GZ_BaseStandard WHERE EmployeSN = '0201'").arg(s.cut);
        QCOMPARE(Money::fromVariant(s.db().scalar(cut)), PayrollStore::money("88.8"));
        {
            QWidget page;
            auto *docked = new TFrmGZ_BaseStandard(*ws.ctx, &page);
            docked->setParent(&page, Qt::Widget); // docked as the index page docks it
            page.show();
            docked->show();
            QVERIFY(typeInto(docked->DBGrid1, "0201", "扣款", "99"));
            page.close();
        }
        QCOMPARE(Money::fromVariant(s.db().scalar(cut)), PayrollStore::money("99"));
    }

    void monthChecks_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("message");
        QTest::newRow("two-digit year") << "26" << "03" << "年份格式不正确!";
        QTest::newRow("month 13") << "2024" << "13" << "年份或月份输入不正确!";
        QTest::newRow("empty year and month") << "" << "" << "请输入年份!";
        QTest::newRow("empty month") << "2024" << "" << "请输入月份!";
        QTest::newRow("one-digit month") << "2024" << "1" << "月份格式不正确!";
    }
    void monthChecks()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, message);
        PayrollStore s;
        s.typeBase(QStringLiteral("0101"), QStringLiteral("3000"));
        Workstation &ws = s.store.ws;
        TFrmGZ_PutoutByMonth frm(*ws.ctx);
        frm.setAttribute(Qt::WA_DeleteOnClose, false);
        frm.show();
        frm.EdtYear->setText(year);
        frm.EdtMonth->setText(month);
        for (const auto act : {&TFrmGZ_PutoutByMonth::btnQueryClick, &TFrmGZ_PutoutByMonth::btnCreateClick}) {
            ws.prompter.clear();
            (frm.*act)();
            QCOMPARE(ws.prompter.texts(), QStringList{message});
            QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));
        }
        // A tree change with the bad month keeps the node as it was.
        frm.Tv->setCurrentItem(itemWithKey(frm.Tv, s.store.hr.frontDesk));
        QCOMPARE(ws.prompter.last(), message);
        QCOMPARE(frm.NodeCode, QString());
        QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth")).toInt(), 0);
    }

    void payrollWindow()
    {
        PayrollStore s;
        s.typeBase(QStringLiteral("0101"), QStringLiteral("3000"), QStringLiteral("200"));
        s.typeBase(QStringLiteral("0103"), QStringLiteral("1000"));
        s.addSale(QStringLiteral("0101"), QStringLiteral("150.50"), QStringLiteral("1"), QStringLiteral("2024-03-12"));
        Workstation &ws = s.store.ws;
        auto *frm = new TFrmGZ_PutoutByMonth(*ws.ctx);
        QVERIFY2(fitsDocked(frm), qPrintable(QString::number(frm->minimumSizeHint().width())));
        frm->show();
        QCOMPARE(frm->EdtYear->text(), QStringLiteral("2024"));
        QCOMPARE(frm->EdtMonth->text(), QStringLiteral("03"));
        QCOMPARE(frm->EdtYear->placeholderText(), QStringLiteral("格式:yyyy"));
        const QAbstractItemModel *m = frm->DBGrid1->model();
        QCOMPARE(m->rowCount(), 0);

        // The first generation asks nothing.
        ws.prompter.clear();
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.texts(), QStringList());
        QCOMPARE(m->rowCount(), 4); // three employees and the footer
        QCOMPARE(cellText(m, "0101", "推销提成"), QStringLiteral("150.50"));
        QCOMPARE(cellText(m, "0101", "应发工资"), QStringLiteral("3150.50"));
        QCOMPARE(cellText(m, "0101", "实发工资"), QStringLiteral("2950.50"));
        QCOMPARE(cellText(m, "0201", "推销提成"), QStringLiteral("0.00"));
        QCOMPARE(m->index(3, 1).data().toString(), QStringLiteral("合 计"));
        QCOMPARE(m->index(3, columnOf(m, "实发工资")).data().toString(), QStringLiteral("3950.50"));
        QCOMPARE(frm->DBGrid1->columnWidth(columnOf(m, "扣款")), 68);
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));

        // Docked on a 1024 x 768 screen the pay's three totals show at first,
        // right after 工号 and 姓名, the items after them.
        frm->resize(kDockedWidth, kDockedHeight);
        QCoreApplication::processEvents();
        const QHeaderView *header = frm->DBGrid1->horizontalHeader();
        int place = 2;
        for (const char *total : {"应发工资", "应扣工资", "实发工资"}) {
            const int c = columnOf(m, QString::fromUtf8(total));
            QCOMPARE(header->visualIndex(c), place++);
            QVERIFY(frm->DBGrid1->columnViewportPosition(c) + frm->DBGrid1->columnWidth(c)
                    <= frm->DBGrid1->viewport()->width());
        }
        QCOMPARE(header->visualIndex(columnOf(m, "推销提成")), 5);

        // A correction, recalculated: the footer follows.
        QVERIFY(typeInto(frm->DBGrid1, "0101", "基本工资", "3100"));
        QVERIFY(!typeInto(frm->DBGrid1, "0101", "扣款", "1,000"));
        QCOMPARE(ws.prompter.last(), QStringLiteral("金额格式不正确!"));
        frm->btnReCalcClick();
        QCOMPARE(cellText(m, "0101", "应发工资"), QStringLiteral("3250.50"));
        QCOMPARE(cellText(m, "0101", "实发工资"), QStringLiteral("3050.50"));
        QCOMPARE(m->index(m->rowCount() - 1, columnOf(m, "实发工资")).data().toString(), QStringLiteral("4050.50"));

        // Again: the question; No changes nothing.
        const QString ids = QStringLiteral("SELECT PutoutID FROM GZ_PutoutByMonth ORDER BY PutoutID");
        const auto before = s.db().rows(ids);
        ws.prompter.clear();
        ws.prompter.answers = {false};
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.texts(), QStringList{"该月份的工资已经生成过,是否重新生成?"});
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QVERIFY(ws.prompter.shown.last().defaultNo);
        QCOMPARE(s.db().rows(ids).size(), before.size());
        QCOMPARE(s.db().rows(ids).first().value(0), before.first().value(0));
        QCOMPARE(cellText(m, "0101", "基本工资"), QStringLiteral("3100.00"));

        // A correction typed here while another workstation regenerates the
        // month: nothing is written, and the operator is told.
        QVERIFY(typeInto(frm->DBGrid1, "0103", "基本工资", "1234"));
        auto other = s.store.testDb.connect();
        Payroll::GenerateInput in;
        in.year = QStringLiteral("2024");
        in.month = QStringLiteral("03");
        in.replace = true;
        Payroll(*other, ws.clock).generate(in);
        leaveFor(frm->DBGrid1, "0101");
        QCOMPARE(ws.prompter.last(), QStringLiteral("该月份的工资已重新生成,请重新查询!"));
        QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE %1 = 1234").arg(s.basic)).toInt(), 0);
        other.reset();

        // Yes makes a new month.
        frm->btnQueryClick();
        ws.prompter.answers = {true};
        frm->btnCreateClick();
        QCOMPARE(cellText(m, "0101", "基本工资"), QStringLiteral("3000.00"));
        for (const auto &old : before)
            QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE PutoutID = ?"), {old.value(0)})
                         .toInt(),
                     0);

        // The tree narrows the month's list to a department.
        frm->Tv->setCurrentItem(itemWithKey(frm->Tv, s.store.hr.frontDesk));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(header->visualIndex(columnOf(m, "实发工资")), 4);
        frm->btnQueryClick();
        QCOMPARE(m->rowCount(), 3);

        // A missing formula item is named and nothing changes.
        s.db().exec(QStringLiteral("DELETE FROM GZ_Expression WHERE FieldName = '实发工资'"));
        ws.prompter.clear();
        frm->btnReCalcClick();
        QCOMPARE(ws.prompter.texts(), QStringList{"缺少公式项目[实发工资]!"});
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("缺少公式项目[实发工资]!"));
        QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth")).toInt(), 3);

        // Deleting a row.
        frm->DBGrid1->setCurrentIndex(m->index(rowOf(m, "0201"), 0));
        ws.prompter.answers = {true};
        frm->btnDelClick();
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
        QCOMPARE(rowOf(m, "0201"), -1);
        lookAtScreen(frm, QStringLiteral("TFrmGZ_PutoutByMonth"));
        delete frm;
    }
};

QTEST_MAIN(TestPayrollScreens)
#include "tst_payrollscreens.moc"
