#include "core/ui/Pub_UntDoubleTable.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/StockBillServices.h"
#include "core/WindowParts.h"
#include "core/ui/WindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_UntDoubleTable::TFrmPub_UntDoubleTable(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Panel1 = makeTopBar(this, layout);
    btnDel = addBarButton(Panel1, "btnDel", QStringLiteral("删除"));
    BtnSave = addBarButton(Panel1, "BtnSave", QStringLiteral("保存"));
    BtnExit = addBarButton(Panel1, "BtnExit", QStringLiteral("退出"));
    finishTopBar(Panel1);
    PageControl1 = makePageControl(this, layout, QStringLiteral("PageControl1"), QStringLiteral("TabSheet1"), &TabSheet1);

    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    // The operator's pop-up window style; without one the window is plain.
    m_skinned = applySkin(this, ctx.session.text(QStringLiteral("PopWinStyle")));
}

void TFrmPub_UntDoubleTable::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    PageControl1->setCurrentIndex(0);
}

void TFrmPub_UntDoubleTable::SetBillDetailHotel(const QString &billId, const QString &hotelId)
{
    setBillDetailHotel(db(), billId, hotelId);
}

bool TFrmPub_UntDoubleTable::CheckBillStock(const QString &warehouseId, const QString &billId)
{
    const QString message = billStockShortage(db(), warehouseId, billId);
    if (message.isEmpty())
        return true;
    prompter().information(message);
    return false;
}

Money TFrmPub_UntDoubleTable::SumBillTotals(RowDataset &header, Dataset *lines)
{
    return sumBillTotals(db(), header, lines);
}

} // namespace lumba
