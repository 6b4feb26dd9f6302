/*
 * Base for bill windows: a bar with delete, save and exit over the page control "PageControl1",
 * with the operator's pop-up skin. Three helpers pass the window's database to the stock bill
 * services; CheckBillStock turns a shortage text into a prompt and a false result.
 */
#include "core/ui/Pub_UntDoubleTable.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/StockBillServices.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/WindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_UntDoubleTable::TFrmPub_UntDoubleTable(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    // The operator's pop-up window style; without one the window is plain.
    FrameOptions options{Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint,
                   {{"btnDel", QStringLiteral("删除"), &btnDel},
                    {"BtnSave", QStringLiteral("保存"), &BtnSave},
                    {"BtnExit", QStringLiteral("退出"), &BtnExit}}};
    options.pageControlName = QStringLiteral("PageControl1");
    options.skinField = QStringLiteral("PopWinStyle");
    const Frame f = buildWindowFrame(this, ctx, options);
    Panel1 = f.bar;
    PageControl1 = f.pages;
    TabSheet1 = f.firstPage;
    m_skinned = f.skinned;
    // Initial size; the window can be maximised.
    resize(900, 600);
}

void TFrmPub_UntDoubleTable::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    // Every show starts on the first page.
    PageControl1->setCurrentIndex(0);
}

void TFrmPub_UntDoubleTable::SetBillDetailHotel(const QString &billId, const QString &hotelId)
{
    setBillDetailHotel(db(), billId, hotelId);
}

bool TFrmPub_UntDoubleTable::CheckBillStock(const QString &warehouseId, const QString &billId)
{
    const QString message = billStockShortage(db(), warehouseId, billId);
    // An empty text means no shortage; otherwise the operator is told and the check fails.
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

#include "moc_Pub_UntDoubleTable.cpp"
