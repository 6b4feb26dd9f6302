/*
 * Builds the cashier handover window: a bar with business date, shift and cashier inputs and an
 * analyse button, above a print preview. On first show it sets today's date, fills the shift list
 * with "全部" first and then the cashier shifts, enters the logged-in cashier and builds the sheet.
 * BtnSearchClick gathers the inputs into a HandoverRequest and builds the ShiftHandover from the
 * local database, the head office when reachable and a side-takings service. It keeps the result
 * in m_sheet and shows it as a report.
 */
#include "checkout/ui/UntQT_ChangeClass.h"
#include "checkout/HandoverPrint.h"
#include "checkout/TakingsReports.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>

namespace lumba {

TFrmQT_ChangeClass::TFrmQT_ChangeClass(AppContext &ctx, QWidget *parent)
    : TakingsReportWindow(ctx, parent, QStringLiteral("今日收银交班表(小票格式)"))
{
    setObjectName(QStringLiteral("FrmQT_ChangeClass"));
    setWindowTitle(QStringLiteral("收银交班表"));
    // There is no template designer.
    btnAdd->hide();
    // The base window's buttons are reused: btnDel prints and BtnSave exports.
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("导出"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("营业日"));
    EdtCheckDate = bar.date("EdtCheckDate", ctx.clock.today());
    bar.label(QStringLiteral("班次"));
    EdtBanCi = new QComboBox(Panel1);
    EdtBanCi->setObjectName(QStringLiteral("EdtBanCi"));
    // Editable, so a shift missing from the list can be typed.
    EdtBanCi->setEditable(true);
    EdtBanCi->setMinimumWidth(100);
    EdtBanCi->setMinimumHeight(kBarButtonHeight);
    bar.add(EdtBanCi);
    bar.label(QStringLiteral("收银员"));
    EdtOperater = bar.edit("EdtOperater", 100);
    QFont bold = EdtOperater->font();
    bold.setBold(true);
    EdtOperater->setFont(bold);
    EdtOperater->setClearButtonEnabled(true);
    BtnSearch = bar.button("BtnSearch", QStringLiteral("分析"), 72);
    BtnSearch->setToolTip(QStringLiteral("分析"));

    auto *area = new QLabel(QStringLiteral("收银交班表"), TabSheet1);
    area->setObjectName(QStringLiteral("lblReportArea"));
    area->setFont(bold);
    choices()->addWidget(area);
    choices()->addStretch(1);

    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { printReport(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { askAndExport(false, QStringLiteral("收银交班表")); });
}

void TFrmQT_ChangeClass::showEvent(QShowEvent *e)
{
    TakingsReportWindow::showEvent(e);
    // m_shown makes FormShow run on the first show only; later shows keep the operator's inputs.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmQT_ChangeClass::FormShow()
{
    AppContext &ctx = context();
    EdtCheckDate->setDate(ctx.clock.today());
    QStringList shifts;
    // If the shifts cannot be read, the list stays as it was and no sheet is built.
    if (!runScreenAction(prompter(), takingsFailureText(), [&] { shifts = checkout::cashierShifts(db()); }))
        return;
    EdtBanCi->clear();
    // "全部" at index 0 is the default, meaning every shift.
    EdtBanCi->addItem(QStringLiteral("全部"));
    EdtBanCi->addItems(shifts);
    EdtBanCi->setCurrentIndex(0);
    EdtOperater->setText(ctx.session.employeName());
    BtnSearchClick();
}

bool TFrmQT_ChangeClass::BtnSearchClick()
{
    using namespace checkout;
    AppContext &ctx = context();
    HandoverRequest request;
    // The request carries the date as yyyy-MM-dd text and the shift and cashier as typed.
    request.date = EdtCheckDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    request.shiftText = EdtBanCi->currentText();
    request.operatorText = EdtOperater->text();
    request.hotelId = ctx.session.hotelId();
    // The cashier must not hand over a total without the top-ups unaware.
    Db *headOffice = reachableHeadOffice();
    // The build still goes on, with a null head office.
    if (!headOffice)
        prompter().information(QStringLiteral("网络问题,不能连接总店数据库!"));
    // The side-takings service is passed exactly as the lookup returns it.
    auto *side = ctx.services().find<HandoverSideTakings>();
    ShiftHandover built;
    if (!runScreenAction(prompter(), takingsFailureText(),
                         [&] { built = BuildShiftHandover(db(), headOffice, side, request); }))
        return false;
    // m_sheet is replaced only after a successful build, so a failure leaves the previous sheet on
    // screen.
    m_sheet = built;
    showReport(shiftHandoverReport(m_sheet));
    // A receipt is narrow: shown a little larger than it prints rather
    // than stretched over the window's width.
    if (frxPreview) {
        frxPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        frxPreview->setZoomFactor(1.5);
    }
    return true;
}

} // namespace lumba

#include "moc_UntQT_ChangeClass.cpp"
