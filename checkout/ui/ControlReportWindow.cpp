/*
 * Holds the shared body of the bill-control report windows, plus the column and footer helpers
 * their grids use. The window's bar gets the day picker and the search, print and export buttons.
 * A search records the day and lets the subclass load it, clearing the subclass's models when the
 * load fails. Printing titles the subclass's grid with the recorded day.
 */
#include "checkout/ui/ControlReportWindow.h"

#include "core/DataModules.h"
#include "core/ui/GridFooter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

void showGridFooter(QTableView *grid, GridFooter *footer, const QStringList &texts)
{
    // Sized here rather than by the header, so that a sum wider than its
    // column's cells widens the column.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    footer->setTexts(texts);
    grid->resizeColumnsToContents();
    // Fitted after the columns are sized, so the footer cells line up with the widened columns.
    footer->fitColumns();
}

QList<RowColumn<orders::OrderLine>> lineHeadColumns()
{
    using L = orders::OrderLine;
    return {memberColumn(QStringLiteral("开房单号"), &L::KTSN),      memberColumn(QStringLiteral("位置"), &L::RoomDetailName),
            memberColumn(QStringLiteral("卡单号"), &L::DishCardSn),  memberColumn(QStringLiteral("项目名称"), &L::DishName),
            memberColumn(QStringLiteral("单位"), &L::UnitID),        memberColumn(QStringLiteral("数量"), &L::Number),
            memberColumn(QStringLiteral("单价"), &L::Price)};
}

QStringList quantityFooter(const QList<orders::OrderLine> &lines)
{
    double sum = 0;
    for (const orders::OrderLine &l : lines)
        sum += l.Number;
    // One text per column of lineHeadColumns: index 0 holds "合计" and index 5, the "数量" column,
    // holds the sum. For example, quantities 2 and 1.5 give "3.5", since the 'g' format with 12
    // digits drops trailing zeros.
    QStringList texts(7);
    texts[0] = QStringLiteral("合计");
    texts[5] = QString::number(sum, 'g', 12);
    return texts;
}

ControlReportWindow::ControlReportWindow(AppContext &ctx, QWidget *parent, const QString &title)
    : TFrmPub_UntRightMain(ctx, parent)
{
    setWindowTitle(title);
    setEscapeCloses(true);
    // A report only reads, so the base window's add, delete and save buttons are hidden.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();
    BarInserter bar(Panel1, BtnExit);
    bar.label(QStringLiteral("营业日"));
    EdtOpenDate = bar.date("EdtOpenDate", QDate());
    SBtnSearch = bar.button("SBtnSearch", QStringLiteral("查询"), 72);
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"), 72);
    btnExport = bar.button("btnExport", QStringLiteral("导出"), 72);
    resize(1000, 660);
    exportGrid = [this](const QAbstractItemModel &grid) { ExportGridToFile(&grid); };

    connect(SBtnSearch, &QPushButton::clicked, this, &ControlReportWindow::SBtnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, &ControlReportWindow::btnExportClick);
}

QString ControlReportWindow::pickedDay() const
{
    return EdtOpenDate->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void ControlReportWindow::firstShow()
{
    // Nothing is set or read when the business date cannot be taken.
    if (!frontdesk::takeBusinessDate(*this))
        return;
    EdtOpenDate->setDate(QDate::fromString(BuziDate, QStringLiteral("yyyy-MM-dd")));
    SBtnSearchClick();
}

void ControlReportWindow::SBtnSearchClick()
{
    const QString day = pickedDay();
    // Recorded before the load, so printing titles the grid with the day last searched even if the
    // picker has changed since then.
    m_shownDay = day;
    if (!runScreenAction(prompter(), controlReportFailureText(), [&] { load(day); }))
        clear();
}

QString ControlReportWindow::btnPrintClick()
{
    // The second title part is left empty; the first is the searched day followed by the
    // subclass's report name.
    return previewGrid(context(), this, *printedGrid(), {m_shownDay + printedName(), QString()});
}

void ControlReportWindow::btnExportClick()
{
    exportGrid(*printedGrid());
}

} // namespace lumba

#include "moc_ControlReportWindow.cpp"
