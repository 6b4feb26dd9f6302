#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockPicks.h"

class QPushButton;
class QTableView;

namespace lumba::stock {

// The quick goods popup ("选择货品"): the active goods whose search code,
// code or name contain the text typed in a bill's quick-entry box. GoodsID
// is the text going in; coming out it is the chosen code, empty after 取消,
// or the text unchanged after Esc.
class TFrmCK_GoodsChoiceByPinYingMa : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsChoiceByPinYingMa(AppContext &ctx, QWidget *parent = nullptr);

    QString GoodsID;

    enum Col { ColGoodsID, ColGoodsName, ColUnitID, ColChengBen };
    QTableView *grid = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    const RowTableModel<GoodsStockRow> &rows() const { return *m_model; }

    void btnOKClick();
    void btnCancelClick();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowTableModel<GoodsStockRow> *m_model = nullptr;
};

// The goods a quick entry adds from the goods found for its text: the one
// found, or when several are, what the popup answers (as GoodsID above);
// empty when none is found.
QString quickGoodsChoice(AppContext &ctx, QWidget *parent, const QList<GoodsStockRow> &found, const QString &text);

} // namespace lumba::stock
