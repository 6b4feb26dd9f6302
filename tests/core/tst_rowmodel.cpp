// The typed grid model: cells shown by their type, the row key under the
// id role, and the model contract kept through resets, inserts and removals.
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/admin/ChoiceListDialog.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

using namespace lumba;

namespace {

// Row type for the generic model, with one field per column declared in makeModel.
struct Line
{
    QString code;
    QString name;
    Money price;
    QDate day;
    qint64 quantity = 0;
};

// Column indexes, in the order makeModel declares the columns.
enum LineColumn { ColCode, ColName, ColPrice, ColDay, ColQuantity };

RowTableModel<Line> *makeModel(QObject *parent)
{
    // Each column is a header plus a getter returning a Cell; the tests below expect the cell's
    // type to decide display, sort value and alignment. The last lambda gives the row key, code,
    // which feeds IdRole and rowOfId. The model is owned by parent.
    return new RowTableModel<Line>({{QStringLiteral("编号"), [](const Line &l) -> Cell { return l.code; }},
                                    {QStringLiteral("名称"), [](const Line &l) -> Cell { return l.name; }},
                                    {QStringLiteral("单价"), [](const Line &l) -> Cell { return l.price; }},
                                    {QStringLiteral("日期"), [](const Line &l) -> Cell { return l.day; }},
                                    {QStringLiteral("数量"), [](const Line &l) -> Cell { return l.quantity; }}},
                                   [](const Line &l) { return l.code; }, parent);
}

QList<Line> sampleLines()
{
    // The first row has a raw Money value and a date. The second has a whole-yuan price and a null
    // date.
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
    void editedColumnsTakeOrRefuse();
    void columnsLaidOutAfresh();
};

void TestRowModel::cellsShowByType()
{
    QObject owner;
    auto *m = makeModel(&owner);
    m->setRows(sampleLines());
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->headerData(ColPrice, Qt::Horizontal).toString(), QStringLiteral("单价"));
    // Raw 1285000 is expected to show as 128.50, and fromYuan(98) as 98.00: always two decimals.
    QCOMPARE(m->index(0, ColPrice).data().toString(), QStringLiteral("128.50"));
    QCOMPARE(m->index(1, ColPrice).data().toString(), QStringLiteral("98.00"));
    QCOMPARE(m->index(0, ColDay).data().toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(m->index(1, ColDay).data().toString(), QString()); // no date: empty, not a made-up one
    QCOMPARE(m->index(0, ColQuantity).data().toString(), QStringLiteral("2"));
    // Money sorts by its exact value.
    QCOMPARE(m->index(0, ColPrice).data(Qt::EditRole).toLongLong(), 1285000);
    // ... also through a sorting proxy, negative amounts and amounts of
    // other lengths included (as text, -20000 would come before -2000000).
    m->setRows({{QStringLiteral("X1"), {}, Money::fromYuan(-2), {}, 0},
                {QStringLiteral("X2"), {}, Money::fromYuan(-200), {}, 0},
                {QStringLiteral("X3"), {}, Money::fromYuan(0), {}, 0},
                {QStringLiteral("X4"), {}, Money::fromYuan(15), {}, 0}});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(m);
    // EditRole gives the raw integer, so the proxy compares numbers and puts -200, -2, 0 and 15 in
    // that order.
    proxy.setSortRole(Qt::EditRole);
    proxy.sort(ColPrice);
    QStringList sorted;
    for (int r = 0; r < proxy.rowCount(); ++r)
        sorted << proxy.index(r, ColCode).data().toString();
    QCOMPARE(sorted, (QStringList{"X2", "X1", "X3", "X4"}));
    // Back to the sample rows for the remaining checks.
    m->setRows(sampleLines());
    const auto align = [&](int col) { return m->index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>(); };
    // Numbers align right, and text aligns left.
    QVERIFY(align(ColPrice) & Qt::AlignRight);
    QVERIFY(align(ColQuantity) & Qt::AlignRight);
    QVERIFY(align(ColName) & Qt::AlignLeft);
    // The key of the row on every column.
    QCOMPARE(m->index(1, ColName).data(RowModelBase::IdRole).toString(), QStringLiteral("B02"));
    // rowOfId gives the current row index of a key, or -1 when the key is absent.
    QCOMPARE(m->rowOfId(QStringLiteral("B02")), 1);
    QCOMPARE(m->rowOfId(QStringLiteral("C03")), -1);
}

void TestRowModel::contractHoldsThroughChanges()
{
    QObject owner;
    auto *m = makeModel(&owner);
    // From here on, the tester checks every signal and index the model produces and fails the test
    // on any breach.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m->setRows(sampleLines());
    const int r = m->appendRow({QStringLiteral("C03"), QStringLiteral("搓背"), Money::fromYuan(30), QDate(2026, 1, 2), 3});
    // appendRow returns the new row's index; with two rows already present, that is 2.
    QCOMPARE(r, 2);
    Line changed = m->row(0);
    changed.name = QStringLiteral("中药足浴");
    // setRow replaces the whole row, and reading the cell shows the new name at once.
    m->setRow(0, changed);
    QCOMPARE(m->index(0, ColName).data().toString(), QStringLiteral("中药足浴"));
    m->removeRowAt(1);
    QCOMPARE(m->rowCount(), 2);
    // Removing row 1 moves C03 from row 2 to row 1, and rowOfId follows the current order.
    QCOMPARE(m->rowOfId(QStringLiteral("C03")), 1);
    // An empty list is accepted and leaves no rows.
    m->setRows({});
    QCOMPARE(m->rowCount(), 0);
}

void TestRowModel::choiceListFiltersAndAnswersTheModelRow()
{
    ScriptedPrompter prompter;
    QObject owner;
    auto *m = makeModel(&owner);
    m->setRows(sampleLines());
    // The dialog lists model m. The last text is what it says when OK is pressed with nothing
    // chosen.
    ChoiceListDialog dlg(prompter, QStringLiteral("请选择项目"), m, QStringLiteral("请选定一个项目!"));
    dlg.show();
    // Nothing chosen: the dialog says so and stays.
    dlg.btnOkClick();
    QCOMPARE(prompter.last(), QStringLiteral("请选定一个项目!"));
    // -1 means no choice has been made.
    QCOMPARE(dlg.chosenRow, -1);
    // The filter leaves the second row alone on top; the answer is its row in the model.
    dlg.edtFilter->setText(QStringLiteral("推拿"));
    // The grid shows the filtered rows, so its model is not m itself.
    QCOMPARE(dlg.grid->model()->rowCount(), 1);
    dlg.grid->setCurrentIndex(dlg.grid->model()->index(0, 0));
    dlg.btnOkClick();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // chosenRow is given in m's terms: the only filtered row, row 0, is row 1 of the model.
    QCOMPARE(dlg.chosenRow, 1);
    QCOMPARE(m->row(dlg.chosenRow).code, QStringLiteral("B02"));
}

// A grid edited in place: a quantity typed as text (a whole number above
// 0, else refused), a price edited from its figure, a ticked mark, a mark
// shown only, a name to read.
void TestRowModel::editedColumnsTakeOrRefuse()
{
    struct Staged
    {
        QString name;
        qint64 quantity = 0;
        Money price;
        bool marked = false;
    };
    using M = RowTableModel<Staged>;
    QObject owner;
    QList<int> rowsAt;
    QList<int> edited;
    // Column arguments in order: header, getter, optional setter, optional edit-value getter,
    // optional check getter, alignment. The setter takes the row, the value and the row index, and
    // returns whether it took the value. Column 0 has no setter and offers no editing.
    auto *m = new M({{QStringLiteral("名称"), [](const Staged &s) -> Cell { return s.name; }},
                     {QStringLiteral("数量"), [](const Staged &s) -> Cell { return s.quantity; },
                      [&rowsAt](Staged &s, const QVariant &v, int row) {
                          // Records the row of every call, refused ones included.
                          rowsAt << row;
                          bool ok = false;
                          const int n = v.toString().trimmed().toInt(&ok);
                          // Text that is not an integer is refused, and so is zero or less; the
                          // quantity is left untouched.
                          if (!ok || n <= 0)
                              return false;
                          s.quantity = n;
                          return true;
                      }},
                     {QStringLiteral("单价"), [](const Staged &s) -> Cell { return s.price; },
                      [](Staged &s, const QVariant &v, int) {
                          // Any double is accepted and converted to Money.
                          s.price = Money::fromDouble(v.toDouble());
                          return true;
                      },
                      [](const Staged &s) { return QVariant(s.price.toDouble()); }},
                     {QStringLiteral("组合"), [](const Staged &) -> Cell { return QString(); },
                      [](Staged &s, const QVariant &v, int) {
                          // int(Qt::Checked), which is 2, reads true; int(Qt::Unchecked), which is
                          // 0, reads false.
                          s.marked = v.toBool();
                          return true;
                      },
                      {}, [](const Staged &s) { return s.marked; }},
                     {QStringLiteral("已存"), [](const Staged &s) -> Cell { return s.marked ? QStringLiteral("是") : QStringLiteral("否"); },
                      {}, {}, [](const Staged &s) { return s.marked; }, Qt::AlignCenter}},
                    [](const Staged &s) { return s.name; }, &owner);
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Called with the row index after each accepted edit, and only then.
    m->onEdited = [&edited](int row) { edited << row; };
    m->setRows({{QStringLiteral("足浴"), 1, Money::fromYuan(98), false}, {QStringLiteral("推拿"), 2, Money::fromYuan(128), true}});

    // What may be edited, and how.
    QCOMPARE(m->flags(m->index(0, 0)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable), Qt::ItemFlags());
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(m->flags(m->index(0, 3)) & Qt::ItemIsUserCheckable);
    // A check getter without a setter shows the tick but lets nobody change it.
    QVERIFY(!(m->flags(m->index(0, 4)) & Qt::ItemIsUserCheckable));
    QCOMPARE(m->index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("是"));
    QCOMPARE(m->index(1, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    // The editor starts from the text, or from the column's own value.
    QCOMPARE(m->index(1, 1).data(Qt::EditRole), QVariant(QStringLiteral("2")));
    // The price column's edit-value getter gives the number 128.0 rather than the displayed text.
    QCOMPARE(m->index(1, 2).data(Qt::EditRole).toDouble(), 128.0);

    // Refused: the row stays whole and nobody is told.
    for (const QString &bad : {QStringLiteral("0"), QStringLiteral("2x"), QString()})
        QVERIFY(!m->setData(m->index(1, 1), bad));
    QCOMPARE(m->row(1).quantity, 2);
    QVERIFY(edited.isEmpty());
    // The setter ran once for each bad value, each time with row 1.
    QCOMPARE(rowsAt, QList<int>({1, 1, 1}));
    QVERIFY(!m->setData(m->index(1, 0), QStringLiteral("搓背"))); // not editable
    QVERIFY(!m->setData(m->index(1, 3), int(Qt::Unchecked), Qt::EditRole)); // a tick comes as a check state

    // Taken.
    QVERIFY(m->setData(m->index(1, 1), QStringLiteral(" 3 ")));
    QCOMPARE(m->row(1).quantity, 3);
    // 12.5 is displayed as 12.50.
    QVERIFY(m->setData(m->index(0, 2), 12.5));
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("12.50"));
    QVERIFY(m->setData(m->index(0, 3), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(m->row(0).marked);
    // Column 4 reads the same flag, so it shows the tick set through column 3.
    QCOMPARE(m->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // One entry per accepted edit: the quantity on row 1, then the price and the tick on row 0.
    QCOMPARE(edited, QList<int>({1, 0, 0}));

    // Read-only: nothing offered, nothing taken.
    m->setReadOnly(true);
    QCOMPARE(m->flags(m->index(1, 1)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable), Qt::ItemFlags());
    QCOMPARE(m->flags(m->index(1, 3)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable), Qt::ItemFlags());
    QVERIFY(!m->setData(m->index(1, 1), QStringLiteral("5")));
    QCOMPARE(m->row(1).quantity, 3);
    // Turning read-only off restores editing through the same setters.
    m->setReadOnly(false);
    QVERIFY(m->setData(m->index(1, 1), QStringLiteral("5")));
    QCOMPARE(m->row(1).quantity, 5);
}

void TestRowModel::columnsLaidOutAfresh()
{
    QObject owner;
    auto *m = makeModel(&owner);
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m->setRows(sampleLines());
    // The spy is attached after setRows, so only the column change is counted.
    QSignalSpy reset(m, &QAbstractItemModel::modelReset);
    m->setColumns({{QStringLiteral("名称"), [](const Line &l) -> Cell { return l.name; }},
                   {QStringLiteral("编号"), [](const Line &l) -> Cell { return l.code; }}});
    // Replacing the columns causes exactly one model reset.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("编号"));
    // The rows stay; column 0 now shows the name.
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("推拿"));
    m->setHeaderAlignment(Qt::AlignCenter);
    // The header alignment is reported for the header cells under TextAlignmentRole.
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
}

QTEST_MAIN(TestRowModel)
#include "tst_rowmodel.moc"
