// The Excel writer of the grid export on the spreadsheet library: one
// sheet, the titles in bold, numbers as numbers.
#include "core/GridExport.h"

#include <QFile>
#include <type_traits>
#include <xlsxwriter.h>

// Titles, when given, fill the first row in bold and the data rows follow; only cells holding a
// double become numeric cells, all others are written as text, and on failure error, when given,
// receives a message.
extern "C" bool lumba_xlsx_write_workbook(const QString &path, const lumba::WorkbookCells &cells, QString *error)
{
    static_assert(std::is_same_v<decltype(lumba_xlsx_write_workbook), lumba::WriteWorkbook>);
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("cannot create workbook");
        return false;
    }
    const QByteArray name = cells.sheetName.toUtf8();
    // An empty sheet name passes null, so the library chooses its default name.
    lxw_worksheet *ws = workbook_add_worksheet(wb, cells.sheetName.isEmpty() ? nullptr : name.constData());
    if (!ws) {
        workbook_close(wb);
        // Closing the workbook frees it, and any file it wrote is removed.
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("invalid sheet name");
        return false;
    }
    lxw_row_t first = 0;
    if (!cells.titles.isEmpty()) {
        lxw_format *bold = workbook_add_format(wb);
        format_set_bold(bold);
        for (int c = 0; c < cells.titles.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), cells.titles[c].toUtf8().constData(), bold);
        // Data rows shift down by one to start below the titles: data row 0 goes to sheet row 1.
        first = 1;
    }
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.columns; ++c) {
            const QVariant v = cells.value(r, c);
            if (v.typeId() == QMetaType::Double)
                worksheet_write_number(ws, lxw_row_t(r) + first, lxw_col_t(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r) + first, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
        }
    }
    // The library writes the file on close, so disk and path errors surface from this call.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}
