#pragma once

#include "checkout/BillControlReports.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

namespace lumba {

// "关键操作监控": the key-operation log of a range of days, of every type
// or of one; also the main window's "监控" screen. Printed and exported as
// the other control reports are.
class TFrmQT_KeyOperateLog : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmQT_KeyOperateLog(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmQT_KeyOperateLog() override;

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QComboBox *EdtOpType = nullptr;
    QPushButton *SBtnSearch = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *DataGrid = nullptr;

    RowTableModel<checkout::OperateLogRow> *rows() const { return m_rows.get(); }

    void SBtnSearchClick();
    // Answers the PDF written when printing goes to files.
    QString btnPrintClick();
    void btnExportClick();

    // What "导出" does with the grid: the export dialog by default (tests
    // write the file themselves).
    std::function<void(const QAbstractItemModel &)> exportGrid;

protected:
    void firstShow() override;

private:
    std::unique_ptr<RowTableModel<checkout::OperateLogRow>> m_rows;
    QStringList m_printTitle;
};

} // namespace lumba
