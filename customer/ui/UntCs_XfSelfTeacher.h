#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/PrivateCoaching.h"

#include <functional>

class QTableView;

namespace lumba::customer {

class CoachingSearchBox;

// 消费私教: the coaching uses not yet saved (or those the search finds),
// from which lessons are used and the list printed.
class TFrmCs_XfSelfTeacher : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_XfSelfTeacher(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DataGrid = nullptr;
    CoachingSearchBox *GBoxFind = nullptr;
    QPushButton *btnFind = nullptr;   // 查询
    QPushButton *btnPrint = nullptr;  // 打印
    QPushButton *btnExport = nullptr; // 导出

    void FormShow();
    void LoadOpenUses();
    void btnAddClick();
    void BtnSaveClick(); // 编辑
    void btnDelClick();
    void btnFindClick();
    void btnOKClick();
    void btnCloseClick();
    QString btnPrintClick();
    void btnExportClick();
    void OpenDetail(const QString &mode);

    const QList<CoachingUse> &uses() const { return m_rows->rows(); }
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override;

private:
    int currentRow() const;
    void showRows(const QList<CoachingUse> &rows);

    RowTableModel<CoachingUse> *m_rows = nullptr;
};

} // namespace lumba::customer
