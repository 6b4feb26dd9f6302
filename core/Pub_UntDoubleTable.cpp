/*
 * A base window for bill screens: a bar with delete, save and exit buttons above a tab control
 * holding one page. The bill helpers pass this form's database to the shared stock-bill functions,
 * and a stock shortage is reported through the prompter. Only the exit button is connected here,
 * and it closes the window.
 */
#include "Pub_UntDoubleTable.h"
#include "DataModules.h"
#include "Prompter.h"
#include "StockBillServices.h"
#include "WindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_UntDoubleTable::TFrmPub_UntDoubleTable(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    // Qt::Window makes this a top-level window with minimise, maximise and close buttons, whatever
    // its parent.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    // Each button gets an object name equal to its member's name and a minimum width of 80, in the
    // order added. The stretch after them keeps the buttons on the left.
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(80);
        bar->addWidget(b);
        return b;
    };
    btnDel = button("btnDel", QStringLiteral("删除"));
    BtnSave = button("BtnSave", QStringLiteral("保存"));
    BtnExit = button("BtnExit", QStringLiteral("退出"));
    bar->addStretch(1);
    layout->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QString());
    // Stretch factor 1 gives the tabs all the height the bar leaves.
    layout->addWidget(PageControl1, 1);

    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    // The operator's pop-up window style; without one the window is plain.
    m_skinned = applySkin(this, ctx.session.text(QStringLiteral("PopWinStyle")));
}

void TFrmPub_UntDoubleTable::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    // The first page is selected again on every showing.
    PageControl1->setCurrentIndex(0);
}

void TFrmPub_UntDoubleTable::SetBillDetailHotel(const QString &billId, const QString &hotelId)
{
    setBillDetailHotel(db(), billId, hotelId);
}

bool TFrmPub_UntDoubleTable::CheckBillStock(const QString &warehouseId, const QString &billId)
{
    const QString message = billStockShortage(db(), warehouseId, billId);
    // An empty message means there is no shortage. Otherwise the message is shown and the check
    // fails.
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
