#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAbstractItemModel;

namespace lumba {

// The five export types of the grid export dialog, numbered as its filter.
enum class ExportFormat { Text = 1, Csv = 2, Html = 3, Rtf = 4, Excel = 5 };

// The save dialog's filter, one entry per format in order.
QString exportFilter();
QString exportExtension(ExportFormat f);
// Appends "." + extension unless the name already ends with the extension
// (compared without regard to case).
QString exportFileName(const QString &chosen, ExportFormat f);

// Writes every row of the model, with its column headers, to the file.
// Returns false (and the reason) when the file cannot be written.
bool exportModel(const QAbstractItemModel &model, const QString &path, ExportFormat f, QString *error = nullptr);

// How an Excel workbook's one sheet is written: its name (the writer's
// default "Sheet1" when empty) and whether the column titles take its first
// row or the model's rows start there.
struct ExcelSheet
{
    QString name;
    bool withTitles = true;
};
// Writes every row of the model to an Excel workbook of one sheet. Returns
// false (and the reason) when the file cannot be written or the sheet's
// name is not one Excel takes.
bool exportWorkbook(const QAbstractItemModel &model, const QString &path, const ExcelSheet &sheet,
                    QString *error = nullptr);

// What the Excel writer is given. The writer lives in a module loaded on
// its first use (plugins/xlsx), so that a program that never exports does
// not load the spreadsheet library and what it pulls in when it starts;
// the module exports the function that writes a workbook of one sheet.
struct WorkbookCells
{
    // The sheet's name; empty: the writer's default "Sheet1".
    QString sheetName;
    // The first row, in bold; empty: the cells start in the first row.
    QStringList titles;
    int rows = 0;
    int columns = 0;
    // A cell: a double is written as a number, anything else as text.
    std::function<QVariant(int row, int column)> value;
};
using WriteWorkbook = bool(const QString &path, const WorkbookCells &cells, QString *error);
inline constexpr char kWriteWorkbook[] = "lumba_xlsx_write_workbook";

} // namespace lumba
