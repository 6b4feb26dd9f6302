#pragma once

#include "core/ui/RowTableModel.h"
#include "hr/MonthWages.h"

#include <functional>

namespace lumba::hr {

// A line of a wage grid: the sheet's row at `at`, or the footer.
struct WageLine
{
    int at = -1;
    bool footer() const { return at < 0; }
};

// A wage sheet (a month's payroll, the base wage standards) as a grid: 工号,
// 姓名 and one column per wage and formula item under its name; after
// 显示合计 a last row "合 计" with the sums of the rows shown, in bold. The
// rows shown may be narrowed by a filter without a new query; with an
// amount editor set, the amounts can be typed in.
class WageSheetModel : public RowTableModel<WageLine>
{
public:
    enum FixedColumn { ColEmployeSN, ColEmployeName, FixedColumns };

    explicit WageSheetModel(QObject *parent = nullptr);

    void setSheet(WageSheet sheet);
    const WageSheet &sheet() const { return m_sheet; }
    void showFooter();
    bool hasFooter() const { return m_footer; }

    // Shows only the rows the test lets through (all for an empty test).
    void setFilter(std::function<bool(const WageSheetRow &)> filter);
    // The sheet's row shown on a grid row, or -1 for the footer.
    int sheetRowAt(int gridRow) const;
    // The sum of a column over the rows shown.
    Money shownSum(const QString &fieldCode) const;

    // Takes a typed amount for the sheet's row `at` and the column's code:
    // returns false to refuse it (the cell keeps its value).
    using AmountEditor = std::function<bool(int at, const QString &fieldCode, const QString &text)>;
    void setAmountEditor(AmountEditor editor);
    // Puts an amount into the sheet's row (an edit the editor accepted).
    void setAmount(int at, const QString &fieldCode, const std::optional<Money> &amount);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Column> sheetColumns() const;
    void showRows();

    WageSheet m_sheet;
    bool m_footer = false;
    std::function<bool(const WageSheetRow &)> m_filter;
    AmountEditor m_editor;
};

} // namespace lumba::hr
