#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/PrivateCoaching.h"

#include <functional>

class QTableView;

namespace lumba::customer {

class CoachingSearchBox;

// 购买私教: the open coaching sales (or those the search finds), from which
// sales are made, drafts edited or deleted, and the list printed.
class TFrmCs_XsSelfTeacher : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_XsSelfTeacher(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DataGrid = nullptr;
    CoachingSearchBox *GBoxFind = nullptr;
    QPushButton *btnFind = nullptr;   // 查询
    QPushButton *btnPrint = nullptr;  // 打印
    QPushButton *btnExport = nullptr; // 导出

    void FormShow();
    void btnAddClick();
    void BtnSaveClick(); // 编辑
    void btnDelClick();
    void btnFindClick();
    void btnOKClick();
    void btnCloseClick();
    QString btnPrintClick();
    void btnExportClick();
    void OpenDetail(const QString &mode);

    const QList<CoachingSale> &sales() const { return m_rows->rows(); }
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override;

private:
    int currentRow() const;
    void showRows(const QList<CoachingSale> &rows);

    RowTableModel<CoachingSale> *m_rows = nullptr;
};

} // namespace lumba::customer
