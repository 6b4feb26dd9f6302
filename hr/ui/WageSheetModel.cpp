/*
 * Presents a wage sheet as grid lines that point back into the sheet by row index, with a line
 * whose index is negative standing for the totals footer. setSheet replaces the sheet, drops the
 * footer and rebuilds both columns and lines, while setFilter rebuilds only the lines, so a footer
 * already shown stays. The columns are closures reading m_sheet and m_editor, so sheetColumns must
 * run again whenever the editor changes. Footer cells are worked out each time they are read, from
 * the rows shown at that moment.
 */
#include "hr/ui/WageSheetModel.h"

#include <QFont>

namespace lumba::hr {

// The sheet is still empty here, so until setSheet the grid has only the 工号 and 姓名 columns.
WageSheetModel::WageSheetModel(QObject *parent) : RowTableModel<WageLine>({}, {}, parent)
{
    setHeaderAlignment(Qt::AlignCenter);
    setColumns(sheetColumns());
}

QList<WageSheetModel::Column> WageSheetModel::sheetColumns() const
{
    // Builds a centred text column that reads one string member of the sheet row through a
    // pointer-to-member; on the footer only the column built with footerCaption true shows the
    // caption, and the other stays blank.
    const auto fixed = [this](const QString &caption, QString WageSheetRow::*member, bool footerCaption) {
        Column c{caption, [this, member, footerCaption](const WageLine &l) -> Cell {
                     if (l.footer())
                         return footerCaption ? QStringLiteral("合 计") : QString();
                     return m_sheet.rows.at(l.at).*member;
                 }};
        c.alignment = Qt::AlignCenter;
        return c;
    };
    QList<Column> out{fixed(QStringLiteral("工号"), &WageSheetRow::EmployeSN, false),
                      fixed(QStringLiteral("姓名"), &WageSheetRow::EmployeName, true)};
    // The field code is copied into each closure, so a cell looks its row's value up by code at
    // read time; a missing value shows blank, and every amount shows with two decimals.
    for (const WageColumn &w : m_sheet.columns) {
        const QString code = w.FieldCode;
        Column c{w.FieldName, [this, code](const WageLine &l) -> Cell {
                     // Recomputed on every read, so the sum follows both the filter and each
                     // accepted edit.
                     if (l.footer())
                         return shownSum(code).toString(2);
                     const auto v = m_sheet.rows.at(l.at).value(code);
                     return v ? v->toString(2) : QString();
                 }};
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // Without an editor the amount columns get no edit hooks and stay read-only; with one, an
        // edit on the footer is refused and a sheet row's edit is accepted only if the editor
        // returns true.
        if (m_editor) {
            c.edit = [this, code](WageLine &l, const QVariant &value, int) {
                return !l.footer() && m_editor(l.at, code, value.toString());
            };
            c.editValue = [this, code](const WageLine &l) -> QVariant {
                if (l.footer())
                    return QString();
                const auto v = m_sheet.rows.at(l.at).value(code);
                return v ? v->toString(2) : QString();
            };
        }
        out << c;
    }
    return out;
}

void WageSheetModel::showRows()
{
    QList<WageLine> lines;
    // For example rows 0 to 4, with only rows 1 and 3 passing and the footer on, give the lines
    // {1, 3, footer}.
    for (int i = 0; i < m_sheet.rows.size(); ++i)
        if (!m_filter || m_filter(m_sheet.rows.at(i)))
            lines << WageLine{i};
    if (m_footer)
        lines << WageLine{};
    setRows(std::move(lines));
}

void WageSheetModel::setSheet(WageSheet sheet)
{
    m_sheet = std::move(sheet);
    // A new sheet always starts without the footer; 显示合计 has to be pressed again.
    m_footer = false;
    // The old lines are cleared before the columns are rebuilt, so no line indexes into the new
    // sheet while the columns change.
    setRows({});
    setColumns(sheetColumns());
    showRows();
}

void WageSheetModel::setFilter(std::function<bool(const WageSheetRow &)> filter)
{
    m_filter = std::move(filter);
    showRows();
}

int WageSheetModel::sheetRowAt(int gridRow) const
{
    // A grid row out of range gives -1, and so does the footer, whose index is -1.
    return isRow(gridRow) ? row(gridRow).at : -1;
}

Money WageSheetModel::shownSum(const QString &fieldCode) const
{
    Money total;
    for (int r = 0; r < rowCount(); ++r) {
        const int at = sheetRowAt(r);
        // Skips the footer line, and the next step skips rows without the amount, so only the
        // sheet rows shown that hold a value are summed.
        if (at < 0)
            continue;
        if (const auto v = m_sheet.rows.at(at).value(fieldCode))
            total += *v;
    }
    return total;
}

void WageSheetModel::setAmountEditor(AmountEditor editor)
{
    m_editor = std::move(editor);
    setColumns(sheetColumns());
}

void WageSheetModel::setAmount(int at, const QString &fieldCode, const std::optional<Money> &amount)
{
    // The amount is keyed by the upper-cased code; with the footer on, its line is the last grid
    // row and is repainted so the sum follows the new value.
    m_sheet.rows[at].values.insert(fieldCode.toUpper(), amount);
    if (m_footer)
        emit dataChanged(index(rowCount() - 1, 0), index(rowCount() - 1, columnCount() - 1));
}

void WageSheetModel::showFooter()
{
    // Already shown: the footer line is only repainted, no second footer is added.
    if (m_footer) {
        emit dataChanged(index(rowCount() - 1, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    m_footer = true;
    // Appended after the lines already shown, without rebuilding them.
    appendRow(WageLine{});
}

QVariant WageSheetModel::data(const QModelIndex &index, int role) const
{
    // Bold is returned only for the footer line; every other role and line goes to the base model.
    if (role == Qt::FontRole && isRow(index.row()) && row(index.row()).footer()) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return RowTableModel<WageLine>::data(index, role);
}

} // namespace lumba::hr
