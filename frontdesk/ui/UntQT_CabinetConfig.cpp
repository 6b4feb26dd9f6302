/*
 * Puts the locker set-up panel into the single tab and hides the window's own add, delete and save
 * buttons, since each of the panel's grids has its own. The panel's group boxes, grids and buttons
 * are copied into this window's members. The panel is loaded on the first show, and its pending
 * edits are posted when the window closes.
 */
#include "frontdesk/ui/UntQT_CabinetConfig.h"

#include <QCloseEvent>
#include <QHBoxLayout>

namespace lumba::frontdesk {

TFrmQT_CabinetConfig::TFrmQT_CabinetConfig(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmQT_CabinetConfig"));
    setWindowTitle(QStringLiteral("储物柜设置"));
    pgc->setTabText(0, QStringLiteral("储物柜设置"));
    // Each grid has its own buttons.
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    auto *lay = new QHBoxLayout(TabSheet1);
    // The panel reports through this window's prompter.
    panel = new LockerSetupPanel(ctx, prompter(), TabSheet1);
    lay->addWidget(panel);
    gbType = panel->gbType;
    gridType = panel->gridType;
    btnAddType = panel->btnAddType;
    btnDelType = panel->btnDelType;
    btnSaveType = panel->btnSaveType;
    gbItem = panel->gbItem;
    gridItem = panel->gridItem;
    btnAddItem = panel->btnAddItem;
    btnDelItem = panel->btnDelItem;
    btnSaveItem = panel->btnSaveItem;
}

void TFrmQT_CabinetConfig::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmQT_CabinetConfig::closeEvent(QCloseEvent *e)
{
    // Pending grid edits are posted before the window's own close handling runs.
    panel->postPending();
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_UntQT_CabinetConfig.cpp"
