#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/LockerHire.h"

#include <functional>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace lumba::customer {

// 储物柜租用: the locker hires (drafts and hires in force at first, or
// those the search finds), from which new contracts are made, drafts
// edited, deleted or put in force, hires ended with their deposit paid
// back, and the list or a hire's voucher printed.
class TFrmCs_CabinetHire : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_CabinetHire(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DataGrid = nullptr;
    QPushButton *btnDaoQi = nullptr;     // 新增
    QPushButton *btnFind = nullptr;      // 查询
    QPushButton *btnPrint = nullptr;     // 打印
    QPushButton *btnExport = nullptr;    // 导出
    QPushButton *btnStartDate = nullptr; // 租用单
    QGroupBox *GBoxFind = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QLineEdit *EdtFindCardFaceID = nullptr;
    QLineEdit *EdtFindCabinetCode = nullptr;
    QLineEdit *EdtFindDutyCode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void btnDaoQiClick();
    void BtnSaveClick(); // 编辑
    void btnDelClick();
    void btnAddClick(); // 到期
    void btnFindClick();
    void btnCloseClick();
    void btnOKClick();
    QString btnPrintClick();
    void btnExportClick();
    QString btnStartDateClick();
    void OpenHireDetail(const QString &mode);

    const QList<CabinetHire> &hires() const { return m_hires->rows(); }
    // How the contract window is run (tests drive it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    int currentRow() const;

    RowTableModel<CabinetHire> *m_hires = nullptr;
};

} // namespace lumba::customer
