#pragma once

#include "checkout/BillSplit.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba::checkout {

// "拆单分单": order lines, or part of a line's quantity, move from the bill to
// a new bill with a hand of its own. The moves are staged in the window and
// written together by "* 拆单确定"; leaving any other way writes nothing.
// The opener sets KTSN; after the split SpiltResult is "y" and KTSN the new
// bill's number, else "n" and KTSN empty.
class TFrmMz_ItemSpiltBill : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmMz_ItemSpiltBill(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_ItemSpiltBill() override;

    QString KTSN;
    QString SpiltResult = QStringLiteral("n");

    QTableView *qryBuyItemGrid = nullptr; // "原单的项目清单"
    QTableView *qrySpiltItemGrid = nullptr; // "分单的项目清单"
    QLineEdit *EdtChangeNumber = nullptr;
    QPushButton *btnRight = nullptr;
    QPushButton *btnLeft = nullptr;
    QList<QPushButton *> padKeys; // "1" to "9", "0", ".", back
    const ItemSplit &split() const { return m_split; }

    void btnRightClick();
    void btnLeftClick();
    void btnDelClick();
    void BtnExitClick();
    // A key of the on-screen pad: a digit, "." or "←".
    void padKeyClick(const QString &key);

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void showLines();
    void moveLine(bool toNewBill);

    ItemSplit m_split;
    std::unique_ptr<RowTableModel<orders::OrderLine>> m_source;
    std::unique_ptr<RowTableModel<orders::OrderLine>> m_new;
};

} // namespace lumba::checkout
