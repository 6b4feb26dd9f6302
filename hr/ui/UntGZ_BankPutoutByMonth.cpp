/*
 * Lays out the bank payroll screen and writes the file: wage item names from BankPayrollFile fill
 * the left list, the operator moves the wanted ones to the right list in the order the bank needs,
 * picks a separator and a quote style, and the create button hands all of it with the typed year
 * and month to BankPayrollFile::write. Lists are refilled on first show, the move buttons only
 * shift list items, and nothing is written until the create step. chooseFile decides the target
 * path and defaults to a save dialog.
 */
#include "hr/ui/UntGZ_BankPutoutByMonth.h"
#include "core/ui/FileDialogs.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "hr/BankPayrollFile.h"
#include "hr/ui/WageScreens.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// Moves the rows of one list to the end of the other, in their order.
void moveItems(QListWidget *from, QListWidget *to, const QList<QListWidgetItem *> &items)
{
    // The row is looked up per item because each takeItem shifts the rows below it; the taken item
    // is handed straight to the other list's addItem.
    for (QListWidgetItem *item : items)
        to->addItem(from->takeItem(from->row(item)));
}

// Each radio's id in the group is its index into choices, so checkedId() reads straight back into
// the same list; buttons sit three per row, so index 4 lands at row 1, column 1. The first choice
// starts checked.
QButtonGroup *choiceGroup(QWidget *parent, const QString &title, const QList<BankFileChoice> &choices,
                          const char *objectName, QHBoxLayout *into)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(objectName));
    auto *grid = new QGridLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices.at(i).caption, box);
        radio->setObjectName(QLatin1String(objectName) + QString::number(i));
        group->addButton(radio, i);
        grid->addWidget(radio, i / 3, i % 3);
        radio->setMinimumHeight(32);
    }
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

} // namespace

TFrmGZ_BankPutoutByMonth::TFrmGZ_BankPutoutByMonth(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmGZ_BankPutoutByMonth"));
    setWindowTitle(QStringLiteral("银行代发"));
    pgc->setTabText(0, QStringLiteral("银行代发工资"));
    // This screen edits no rows, so the bar's add, delete and save buttons are hidden.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();
    // The default goes through askForFile; btnCreateClick only ever calls chooseFile.
    chooseFile = [this] { return askForFile(); };

    auto *page = new QVBoxLayout(TabSheet1);
    GroupBox1 = new QGroupBox(QStringLiteral("银行代发工资"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    page->addWidget(GroupBox1);
    auto *frame = new QVBoxLayout(GroupBox1);

    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(new QLabel(QStringLiteral("会计年月份"), GroupBox1));
    EdtYear = new QLineEdit(GroupBox1);
    EdtYear->setObjectName(QStringLiteral("EdtYear"));
    // Max lengths match the yyyy and mm formats; the values themselves are checked by
    // wageMonthTyped only when the file is created.
    EdtYear->setMaxLength(4);
    EdtYear->setFixedWidth(70);
    EdtYear->setPlaceholderText(QStringLiteral("格式:yyyy"));
    monthRow->addWidget(EdtYear);
    monthRow->addWidget(new QLabel(QStringLiteral("年"), GroupBox1));
    EdtMonth = new QLineEdit(GroupBox1);
    EdtMonth->setObjectName(QStringLiteral("EdtMonth"));
    EdtMonth->setMaxLength(2);
    EdtMonth->setFixedWidth(48);
    EdtMonth->setPlaceholderText(QStringLiteral("格式:mm"));
    monthRow->addWidget(EdtMonth);
    monthRow->addWidget(new QLabel(QStringLiteral("月"), GroupBox1));
    monthRow->addStretch(1);
    frame->addLayout(monthRow);

    auto *lists = new QHBoxLayout;
    const auto titledList = [this, lists](const QString &title, const char *objectName) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(title, GroupBox1));
        auto *list = new QListWidget(GroupBox1);
        list->setObjectName(QLatin1String(objectName));
        list->setMinimumHeight(140);
        column->addWidget(list, 1);
        lists->addLayout(column, 1);
        return list;
    };
    lstItems = titledList(QStringLiteral("工资数据项"), "lstItems");
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    const auto moveButton = [this, moves](const QString &caption, const char *objectName) {
        auto *b = new QPushButton(caption, GroupBox1);
        b->setObjectName(QLatin1String(objectName));
        b->setMinimumSize(56, 36);
        moves->addWidget(b);
        return b;
    };
    btnOne = moveButton(QStringLiteral(">"), "btnOne");
    btnBack = moveButton(QStringLiteral("<"), "btnBack");
    btnAll = moveButton(QStringLiteral(">>"), "btnAll");
    btnAllBack = moveButton(QStringLiteral("<<"), "btnAllBack");
    moves->addStretch(1);
    lists->addLayout(moves);
    lstChosen = titledList(QStringLiteral("银行需要的工资项"), "lstChosen");
    frame->addLayout(lists, 1);

    auto *choices = new QHBoxLayout;
    rgSeparator = choiceGroup(GroupBox1, QStringLiteral("数据间隔符号"), bankSeparators(), "rgSeparator", choices);
    rgQuote = choiceGroup(GroupBox1, QStringLiteral("数据项格式"), bankQuotes(), "rgQuote", choices);
    frame->addLayout(choices);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    btnCreate = new QPushButton(QStringLiteral("产生文档"), GroupBox1);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setMinimumSize(100, 36);
    actions->addWidget(btnCreate);
    // The close button is the bar's own exit button, not a new one.
    btnClose = BtnExit;
    frame->addLayout(actions);

    connect(btnOne, &QPushButton::clicked, this, &TFrmGZ_BankPutoutByMonth::btnOneClick);
    connect(btnBack, &QPushButton::clicked, this, &TFrmGZ_BankPutoutByMonth::btnBackClick);
    connect(btnAll, &QPushButton::clicked, this, &TFrmGZ_BankPutoutByMonth::btnAllClick);
    connect(btnAllBack, &QPushButton::clicked, this, &TFrmGZ_BankPutoutByMonth::btnAllBackClick);
    connect(btnCreate, &QPushButton::clicked, this, &TFrmGZ_BankPutoutByMonth::btnCreateClick);
}

void TFrmGZ_BankPutoutByMonth::firstShow()
{
    // MM gives two digits, so month 3 shows as 03, matching the month field's length of 2.
    const QDate today = context().clock.today();
    EdtYear->setText(today.toString(QStringLiteral("yyyy")));
    EdtMonth->setText(today.toString(QStringLiteral("MM")));
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        // Both lists are emptied before the load, so every item starts on the left and a failed
        // load leaves both empty.
        lstItems->clear();
        lstChosen->clear();
        lstItems->addItems(BankPayrollFile(db(), context().clock).availableNames());
    });
}

void TFrmGZ_BankPutoutByMonth::btnOneClick()
{
    // The current item can remain after its selection is cleared, so it moves only while also
    // selected.
    if (QListWidgetItem *item = lstItems->currentItem(); item && item->isSelected())
        moveItems(lstItems, lstChosen, {item});
}

void TFrmGZ_BankPutoutByMonth::btnBackClick()
{
    if (QListWidgetItem *item = lstChosen->currentItem(); item && item->isSelected())
        moveItems(lstChosen, lstItems, {item});
}

void TFrmGZ_BankPutoutByMonth::btnAllClick()
{
    // Pointers are collected before moving because taking items out of the list while walking it
    // by index would skip rows.
    QList<QListWidgetItem *> all;
    for (int i = 0; i < lstItems->count(); ++i)
        all << lstItems->item(i);
    moveItems(lstItems, lstChosen, all);
}

void TFrmGZ_BankPutoutByMonth::btnAllBackClick()
{
    QList<QListWidgetItem *> all;
    for (int i = 0; i < lstChosen->count(); ++i)
        all << lstChosen->item(i);
    moveItems(lstChosen, lstItems, all);
}

std::optional<QString> TFrmGZ_BankPutoutByMonth::askForFile()
{
    SafeFileDialog dialog(this, QStringLiteral("银行代发工资"), QStringLiteral("Text files (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.startAt(QStringLiteral("银行代发工资.txt"));
    const QString file = dialog.chosen();
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void TFrmGZ_BankPutoutByMonth::btnCreateClick()
{
    if (!wageMonthTyped(prompter(), EdtYear, EdtMonth))
        return;
    BankPayrollFile::Options o;
    o.year = EdtYear->text();
    o.month = EdtMonth->text();
    // The right list's order is the column order handed to the file.
    for (int i = 0; i < lstChosen->count(); ++i)
        o.chosen << lstChosen->item(i)->text();
    // checkedId() is -1 when no button is checked; clamping to 0 falls back to the first choice
    // instead of reading out of range.
    o.separator = bankSeparators().at(std::max(0, rgSeparator->checkedId())).text;
    o.quote = bankQuotes().at(std::max(0, rgQuote->checkedId())).text;
    // A cancelled dialog writes nothing and says nothing.
    const std::optional<QString> path = chooseFile();
    // An empty path is treated like a cancel.
    if (!path || path->isEmpty())
        return;
    const QString failed = QStringLiteral("银行代发工资文档输出失败!");
    QString refusal;
    const auto written = screenResult(prompter(), failed,
                                      [&] { return BankPayrollFile(db(), context().clock).write(o, *path, &refusal); });
    // An empty result ends the click here with no further message from this method.
    if (!written)
        return;
    // true reports success; false shows the reason write put in refusal, or the general failure
    // text when it gave none.
    prompter().information(*written ? QStringLiteral("银行代发工资文档输出成功!") : refusal.isEmpty() ? failed : refusal);
}

} // namespace lumba::hr

#include "moc_UntGZ_BankPutoutByMonth.cpp"
