#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/Partners.h"

class QTableView;

namespace lumba::stock {

struct TCK_Dm;

// The supplier list: every supplier, with its editor, print and export.
class TFrmCK_Provider : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_Provider(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColType, ColID, ColName, ColLinkMan, ColAddress, ColPostCode, ColHandset, ColFax };

    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTableView *grid = nullptr;
    RowTableModel<SupplierRow> &rows() { return *m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    // The editor's saved supplier: replaces the row stored under that key, or is added.
    void rowSaved(const QString &storedBefore, const SupplierRow &row);
    void rowDeleted(const QString &providerID);

    void ShowDetailFrom(const QString &mode);
    void LoadProviders();
    void btnDelClick();
    void btnPrintClick();
    void btnExportClick();

protected:
    void firstShow() override;

private:
    TCK_Dm &m_dm;
    RowTableModel<SupplierRow> *m_model = nullptr;
};

} // namespace lumba::stock
