// The typed grid model: cells shown by their type, the row key under the
// id role, and the model contract kept through resets, inserts and removals.
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/admin/ChoiceListDialog.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace lumba;

namespace {

struct Line
{
    QString code;
    QString name;
    Money price;
    QDate day;
    qint64 quantity = 0;
};

enum LineColumn { ColCode, ColName, ColPrice, ColDay, ColQuantity };

RowTableModel<Line> *makeModel(QObject *parent)
{
    return new RowTableModel<Line>({{QStringLiteral("编号"), [](const Line &l) -> Cell { return l.code; }},
                                    {QStringLiteral("名称"), [](const Line &l) -> Cell { return l.name; }},
                                    {QStringLiteral("单价"), [](const Line &l) -> Cell { return l.price; }},
                                    {QStringLiteral("日期"), [](const Line &l) -> Cell { return l.day; }},
                                    {QStringLiteral("数量"), [](const Line &l) -> Cell { return l.quantity; }}},
                                   [](const Line &l) { return l.code; }, parent);
}

QList<Line> sampleLines()
{
    return {{QStringLiteral("A01"), QStringLiteral("足浴"), Money::fromRaw(1285000), QDate(2026, 12, 13), 2},
            {QStringLiteral("B02"), QStringLiteral("推拿"), Money::fromYuan(98), QDate(), 1}};
}

} // namespace

class TestRowModel : public QObject
{
    Q_OBJECT
private slots:
    void cellsShowByType();
    void contractHoldsThroughChanges();
    void choiceListFiltersAndAnswersTheModelRow();
};

void TestRowModel::cellsShowByType()
{
    QObject owner;
    auto *m = makeModel(&owner);
    m->setRows(sampleLines());
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->headerData(ColPrice, Qt::Horizontal).toString(), QStringLiteral("单价"));
    QCOMPARE(m->index(0, ColPrice).data().toString(), QStringLiteral("128.50"));
    QCOMPARE(m->index(1, ColPrice).data().toString(), QStringLiteral("98.00"));
    QCOMPARE(m->index(0, ColDay).data().toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(m->index(1, ColDay).data().toString(), QString()); // no date: empty, not a made-up one
    QCOMPARE(m->index(0, ColQuantity).data().toString(), QStringLiteral("2"));
    // Money sorts by its exact value.
    QCOMPARE(m->index(0, ColPrice).data(Qt::EditRole).toLongLong(), 1285000);
    const auto align = [&](int col) { return m->index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>(); };
    QVERIFY(align(ColPrice) & Qt::AlignRight);
    QVERIFY(align(ColQuantity) & Qt::AlignRight);
    QVERIFY(align(ColName) & Qt::AlignLeft);
    // The key of the row on every column.
    QCOMPARE(m->index(1, ColName).data(RowModelBase::IdRole).toString(), QStringLiteral("B02"));
    QCOMPARE(m->rowOfId(QStringLiteral("B02")), 1);
    QCOMPARE(m->rowOfId(QStringLiteral("C03")), -1);
}

void TestRowModel::contractHoldsThroughChanges()
{
    QObject owner;
    auto *m = makeModel(&owner);
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m->setRows(sampleLines());
    const int r = m->appendRow({QStringLiteral("C03"), QStringLiteral("搓背"), Money::fromYuan(30), QDate(2026, 1, 2), 3});
    QCOMPARE(r, 2);
    Line changed = m->row(0);
    changed.name = QStringLiteral("中药足浴");
    m->setRow(0, changed);
    QCOMPARE(m->index(0, ColName).data().toString(), QStringLiteral("中药足浴"));
    m->removeRowAt(1);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->rowOfId(QStringLiteral("C03")), 1);
    m->setRows({});
    QCOMPARE(m->rowCount(), 0);
}

void TestRowModel::choiceListFiltersAndAnswersTheModelRow()
{
    ScriptedPrompter prompter;
    QObject owner;
    auto *m = makeModel(&owner);
    m->setRows(sampleLines());
    ChoiceListDialog dlg(prompter, QStringLiteral("请选择项目"), m, QStringLiteral("请选定一个项目!"));
    dlg.show();
    // Nothing chosen: the dialog says so and stays.
    dlg.btnOkClick();
    QCOMPARE(prompter.last(), QStringLiteral("请选定一个项目!"));
    QCOMPARE(dlg.chosenRow, -1);
    // The filter leaves the second row alone on top; the answer is its row in the model.
    dlg.edtFilter->setText(QStringLiteral("推拿"));
    QCOMPARE(dlg.grid->model()->rowCount(), 1);
    dlg.grid->setCurrentIndex(dlg.grid->model()->index(0, 0));
    dlg.btnOkClick();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.chosenRow, 1);
    QCOMPARE(m->row(dlg.chosenRow).code, QStringLiteral("B02"));
}

QTEST_MAIN(TestRowModel)
#include "tst_rowmodel.moc"
