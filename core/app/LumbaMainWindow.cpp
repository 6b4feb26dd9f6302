/*
 * Builds the main window's frame: a central widget whose top row, pushed right by a stretch, shows
 * the hotel name in a larger bold font and then the operator's name, with a stretch below taking
 * the remaining height.
 */
#include "LumbaMainWindow.h"
#include "DataModules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumba {

TFrmLumbaQianTaiNet::TFrmLumbaQianTaiNet(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Lumba"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    LabelHotelName = new QLabel(central);
    LabelOperator = new QLabel(central);
    QFont big = LabelHotelName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    LabelHotelName->setFont(big);
    top->addWidget(LabelHotelName);
    top->addSpacing(24);
    top->addWidget(LabelOperator);
    layout->addLayout(top);
    layout->addStretch(1);
    setCentralWidget(central);
    // The hotel name is read from the system settings only when CY_Dm is set; otherwise that label
    // stays empty.
    if (ctx.CY_Dm)
        LabelHotelName->setText(ctx.CY_Dm->qrySys_system.text(QStringLiteral("HotelName")));
    LabelOperator->setText(QStringLiteral("操作员: ") + ctx.session.employeName());
}

} // namespace lumba
