#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/FinanceBook.h"

class QTableView;

namespace lumba::stock {

class FinanceRecordEditor;

// What the records list and the loans list share: the grid over the
// finance data's records, new, edit (and a double click), delete, print
// and export, and the editor opened on the current row.
class FinanceRecordList : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    FinanceRecordList(AppContext &ctx, QWidget *parent, QList<RowColumn<InOutRecord>> columns, QString printTitle);

    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *grid = nullptr;
    RowTableModel<InOutRecord> &rows() { return *m_model; }

    // Opens the editor in the mode ("add" or "mod"); "mod" on an empty
    // list does nothing.
    void ShowInOutWinFrom(const QString &mode);
    void btnDelClick();
    void btnPrintClick();
    void btnExportClick();
    // Shows these records (the finance data keeps them for the editor).
    void showRecords(const QList<InOutRecord> &records);

protected:
    virtual FinanceRecordEditor *makeEditor() = 0;
    // What "编辑" says on an empty list; nothing when empty.
    virtual QString emptyListText() const { return {}; }
    void reject() override;

private:
    void takeFinanceData();
    RowTableModel<InOutRecord> *m_model = nullptr;
    QString m_printTitle;
};

// The state caption of a record: "审核" or "草稿".
QString recordStateText(const InOutRecord &r);

} // namespace lumba::stock
