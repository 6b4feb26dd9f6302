/*
 * Turns any item model into an export file. exportModel checks the path and sends Excel to
 * writeExcel. Every other format is built as one string in buildText from the model's display
 * texts and column headers, then written as UTF-8 through a save file. writeExcel hands the size
 * and a cell callback to a writer function loaded from a separate module on first use.
 * exportFilter, exportExtension and exportFileName serve the save dialog.
 */
#include "core/GridExport.h"
#include "core/Environment.h"
#include "core/LoadOnUse.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace lumba {

QString exportFilter()
{
    return QStringLiteral("文本文件 (*.txt);;逗号分隔文件 (*.csv);;HTML 文件 (*.htm);;"
                          "RTF 文件 (*.rtf);;Excel 文件 (*.xlsx)");
}

QString exportExtension(ExportFormat f)
{
    switch (f) {
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::Csv: return QStringLiteral("csv");
    case ExportFormat::Html: return QStringLiteral("htm");
    case ExportFormat::Rtf: return QStringLiteral("rtf");
    case ExportFormat::Excel: return QStringLiteral("xlsx");
    }
    // Reached only by a value outside the five enumerators, such as a cast from 0.
    return QStringLiteral("txt");
}

QString exportFileName(const QString &chosen, ExportFormat f)
{
    const QString ext = exportExtension(f);
    // The comparison ignores case: "report.CSV" for Csv stays as it is, while "report" becomes
    // "report.csv".
    if (chosen.right(ext.size()).compare(ext, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QLatin1Char('.') + ext;
}

namespace {

QStringList headers(const QAbstractItemModel &m)
{
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c)
        out << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

QString cell(const QAbstractItemModel &m, int r, int c)
{
    return m.data(m.index(r, c), Qt::DisplayRole).toString();
}

bool looksLikeNumber(const QString &s)
{
    // Matches plain and scientific numbers such as "-5", "+.5" and "1e3"; csvSafe uses it to keep
    // negative numbers unquoted.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(s).hasMatch();
}

// A spreadsheet runs a cell that starts with one of these as a formula.
bool startsAsFormula(const QString &s)
{
    if (s.isEmpty())
        return false;
    const QChar c = s.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

bool isNumeric(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
           || t == QMetaType::ULongLong || t == QMetaType::Float;
}

// Text that would start a formula gets the leading quote that spreadsheets
// take as "this is text"; numbers are left as they are.
QString csvSafe(const QVariant &v)
{
    const QString s = v.toString();
    // Values of a numeric type are never prefixed. "-5" starts like a formula but looks like a
    // number, so it stays; "=SUM(A1)" becomes "'=SUM(A1)". Headers arrive as strings, so only the
    // text tests apply to them.
    if (isNumeric(v) || !startsAsFormula(s) || looksLikeNumber(s))
        return s;
    return QLatin1Char('\'') + s;
}

QString csvField(QString s)
{
    // Quoting follows the usual CSV rule: a"b is written as "a""b", and a field with a comma or
    // line break is wrapped in quotes.
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r'))) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

QString rtfText(const QString &s)
{
    QString out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            out += QLatin1Char('\\') + ch;
        else if (ch == QLatin1Char('\n'))
            out += QLatin1String("\\line ");
        else if (u < 0x80)
            out += ch;
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return out;
}

QString buildText(const QAbstractItemModel &m, ExportFormat f)
{
    QString out;
    const int rows = m.rowCount();
    const int cols = m.columnCount();
    switch (f) {
    case ExportFormat::Text: {
        out += headers(m).join(QLatin1Char('\t')) + QLatin1String("\r\n");
        for (int r = 0; r < rows; ++r) {
            QStringList line;
            for (int c = 0; c < cols; ++c)
                line << cell(m, r, c).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += line.join(QLatin1Char('\t')) + QLatin1String("\r\n");
        }
        break;
    }
    case ExportFormat::Csv: {
        QStringList h;
        for (const QString &s : headers(m))
            h << csvField(csvSafe(s));
        out += h.join(QLatin1Char(',')) + QLatin1String("\r\n");
        for (int r = 0; r < rows; ++r) {
            QStringList line;
            for (int c = 0; c < cols; ++c)
                line << csvField(csvSafe(m.data(m.index(r, c), Qt::DisplayRole)));
            out += line.join(QLatin1Char(',')) + QLatin1String("\r\n");
        }
        break;
    }
    case ExportFormat::Html: {
        out += QLatin1String("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
                             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
        for (const QString &s : headers(m))
            out += QLatin1String("<th>") + s.toHtmlEscaped() + QLatin1String("</th>");
        out += QLatin1String("</tr>\n");
        for (int r = 0; r < rows; ++r) {
            out += QLatin1String("<tr>");
            for (int c = 0; c < cols; ++c)
                out += QLatin1String("<td>") + cell(m, r, c).toHtmlEscaped() + QLatin1String("</td>");
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</table>\n</body></html>\n");
        break;
    }
    case ExportFormat::Rtf: {
        out += QLatin1String("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil SimSun;}}\\f0\\fs20\n");
        auto rowOut = [&](const QStringList &cells, bool bold) {
            out += QLatin1String("\\trowd\\trgaph60");
            for (int c = 0; c < cells.size(); ++c)
                out += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg((c + 1) * 1800);
            out += QLatin1Char('\n');
            for (const QString &s : cells)
                out += QLatin1String("\\pard\\intbl ") + (bold ? QLatin1String("\\b ") : QLatin1String(""))
                       + rtfText(s) + (bold ? QLatin1String("\\b0") : QLatin1String("")) + QLatin1String("\\cell\n");
            out += QLatin1String("\\row\n");
        };
        rowOut(headers(m), true);
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << cell(m, r, c);
            rowOut(cells, false);
        }
        out += QLatin1String("}\n");
        break;
    }
    // Excel files are written by writeExcel instead; buildText returns an empty string for this
    // format.
    case ExportFormat::Excel:
        break;
    }
    return out;
}

bool writeExcel(const QAbstractItemModel &m, const QString &path, const ExcelSheet &sheet, QString *error)
{
    // Returns null when the module or its function cannot be loaded; the error then names the
    // missing writer.
    auto *write = loadOnUse<WriteWorkbook>(kXlsxModule, kWriteWorkbook);
    if (!write) {
        if (error)
            *error = QStringLiteral("the Excel writer is missing beside the program");
        return false;
    }
    WorkbookCells cells;
    cells.sheetName = sheet.name;
    if (sheet.withTitles)
        cells.titles = headers(m);
    cells.rows = m.rowCount();
    cells.columns = m.columnCount();
    cells.value = [&m](int r, int c) {
        const QVariant v = m.data(m.index(r, c), Qt::DisplayRole);
        // Numeric values go over as doubles so that the sheet gets number cells; everything else
        // goes over as display text.
        return isNumeric(v) ? QVariant(v.toDouble()) : QVariant(v.toString());
    };
    return write(path, cells, error);
}

} // namespace

bool exportModel(const QAbstractItemModel &model, const QString &path, ExportFormat f, QString *error)
{
    // The name is checked first, so an unusable path never creates a file.
    if (!isUsableFileName(path)) {
        if (error)
            *error = QStringLiteral("invalid file name");
        return false;
    }
    if (f == ExportFormat::Excel)
        return writeExcel(model, path, {}, error);
    // QSaveFile writes to a temporary file and only commit puts it in place, so a failed export
    // leaves any existing file at the path as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    QByteArray bytes;
    const QString text = buildText(model, f);
    // Only text and CSV get the BOM: the HTML declares its charset, and the RTF is all ASCII
    // through its escapes.
    if (f == ExportFormat::Csv || f == ExportFormat::Text)
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8(); // BOM, so spreadsheet programs read the Chinese right
    else
        bytes = text.toUtf8();
    out.write(bytes);
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool exportWorkbook(const QAbstractItemModel &model, const QString &path, const ExcelSheet &sheet, QString *error)
{
    // The same name check as exportModel; whether the sheet name is valid is left to the writer.
    if (!isUsableFileName(path)) {
        if (error)
            *error = QStringLiteral("invalid file name");
        return false;
    }
    return writeExcel(model, path, sheet, error);
}

} // namespace lumba
