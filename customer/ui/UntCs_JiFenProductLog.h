#pragma once

#include "customer/PointsRedemption.h"
#include "customer/ui/EntryListWindow.h"
#include "customer/ui/UntCs_JiFenProductLogDetail.h"

class QDateEdit;
class QLineEdit;

namespace lumba::customer {

// 积分兑换: the points redemptions of every store on the head office,
// by day and by a card number or name, from which new redemptions are
// made; a saved one is final.
class TFrmCs_JiFenProductLog : public EntryListWindow<Redemption, TFrmCs_JiFenProductLogDetail>
{
    Q_OBJECT
public:
    explicit TFrmCs_JiFenProductLog(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QLineEdit *EdtFind = nullptr; // 会员号
    QPushButton *btnSearch = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 打印
    QPushButton *SpeedButton2 = nullptr; // 导出

    void FormShow();
    void btnSearchClick();
    QString SpeedButton1Click();
    void SpeedButton2Click();

    const QList<Redemption> &redemptions() const { return rows(); }

protected:
    void firstShow() override;
    bool isFinal(const Redemption &row) const override { return row.isAudited(); }
    bool storeReachable() override;
    bool removeStored(const QString &opLsh) override;
};

} // namespace lumba::customer
