#pragma once

#include "hr/ui/UntPub_UntHRrightMain.h"
#include "hr/ui/WageScreens.h"

class QTableView;

namespace lumba::hr {

// The wage sheets typed into in place (base standards, a month's wages):
// the grid of the sheet's rows under the window's own search bar and the
// quick search; a row is stored when the operator leaves it (a row gone
// meanwhile is said with the window's text); 删除 after its question
// removes the current row and reads the sheet again; 导出 and 打印 take
// the rows as shown, 显示合计 shows the footer. Leaving the window (closed,
// or hidden with the page it is docked in) stores the row typed in, as
// leaving the row does.
class WageSheetWindow : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    QPushButton *btnSum = nullptr;
    QTableView *DBGrid1 = nullptr;
    WageSheetModel *model() const { return m_model; }
    WageGridEdits *edits() const { return m_edits; }

    void btnSumClick();
    void btnDelClick();
    void btnExportClick();
    void btnPrintGridClick();

protected:
    // `columnWidth` is the grid's least column width, `rowGoneText` says
    // that a row being stored is no longer there.
    WageSheetWindow(AppContext &ctx, QWidget *parent, int columnWidth, QString rowGoneText);

    // Builds the bar's 显示合计 (in front of `sumBefore`) and the grid;
    // `searchBar` adds the window's own boxes and buttons before the quick
    // search.
    void buildSheet(QPushButton *sumBefore, const std::function<void(BarInserter &bar)> &searchBar = {});
    // Reads the sheet with the quick search in force (a row being typed
    // stored first).
    void openSheet();

    // The sheet's rows; throws DbError.
    virtual WageSheet readSheet() = 0;
    // Stores the row's amounts; false when the row is gone. Throws DbError.
    virtual bool storeAmounts(const WageSheetRow &row, const WageAmounts &amounts) = 0;
    // Removes the row; throws DbError.
    virtual void removeRow(const WageSheetRow &row) = 0;
    // Reads the sheet again after a deletion.
    virtual void reopen() { openSheet(); }
    virtual QString printTitle() const = 0;

    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;

    WageSheetModel *m_model = nullptr;
    WageGridEdits *m_edits = nullptr;

private:
    void storeTyped();
    void storeRow(const WageSheetRow &row, const WageAmounts &amounts);

    int m_columnWidth;
    QString m_rowGoneText;
};

} // namespace lumba::hr
