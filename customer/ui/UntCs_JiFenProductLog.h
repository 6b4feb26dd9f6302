#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/PointsRedemption.h"

#include <functional>

class QDateEdit;
class QLineEdit;
class QTableView;

namespace lumba::customer {

// 积分兑换: the points redemptions of every store on the head office,
// by day and by a card number or name, from which new redemptions are
// made; a saved one is final.
class TFrmCs_JiFenProductLog : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_JiFenProductLog(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DataGrid = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QLineEdit *EdtFind = nullptr; // 会员号
    QPushButton *btnSearch = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 打印
    QPushButton *SpeedButton2 = nullptr; // 导出

    void FormShow();
    void btnSearchClick();
    void btnAddClick();
    void BtnSaveClick(); // 编辑
    void btnDelClick();
    QString SpeedButton1Click();
    void SpeedButton2Click();
    void OpenDetail(const QString &mode);

    const QList<Redemption> &redemptions() const { return m_rows->rows(); }
    // How the entry dialog is run (tests drive it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override;

private:
    int currentRow() const;

    RowTableModel<Redemption> *m_rows = nullptr;
};

} // namespace lumba::customer
