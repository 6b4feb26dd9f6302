/*
 * Shows the chain-store card settlement for a date range as two reports, one per tab. The
 * constructor builds a date bar with a find button on the inherited panel, relabels the inherited
 * delete and save buttons as print and export, and puts one ReportPreview on each tab. On first
 * show and on each find, BuildSettlement opens the head office and computes the settlement for the
 * session's hotel. It shows benDian on tab 0 and qiTaDian on tab 1. Print and export act on
 * whichever tab is current, and export hands the written path to openExported.
 */
#include "members/ui/UntHY_LsdCheckAnalyse.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportPreview.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// Fills the page with the preview's area, with no margins and stretch 1, and gives the area an
// object name so it can be found by name.
ReportPreview *pagePreview(AppContext &ctx, QWidget *page, const char *objectName)
{
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *preview = new ReportPreview(ctx, page);
    preview->area()->setObjectName(QString::fromLatin1(objectName));
    lay->addWidget(preview->area(), 1);
    return preview;
}

// Formats the date as a zero-padded year-month-day string.
QString day(const QDateEdit *edit)
{
    return edit->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TFrmHY_LsdCheckAnalyse::TFrmHY_LsdCheckAnalyse(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_LsdCheckAnalyse"));
    setWindowTitle(QStringLiteral("连锁店充值卡会员结算"));
    // There is no template designer.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("导出"));
    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("日期"));
    EdtStartDate = bar.date("EdtStartDate", ctx.clock.today());
    bar.label(QStringLiteral("-"));
    EdtEndDate = bar.date("EdtEndDate", ctx.clock.today());
    btnFind = bar.button("btnFind", QStringLiteral("查询"), 72);
    connect(btnFind, &QPushButton::clicked, this, &TFrmHY_LsdCheckAnalyse::btnFindClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_LsdCheckAnalyse::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_LsdCheckAnalyse::BtnSaveClick);
    // The default opens the file with the desktop's handler; the member can be replaced or
    // cleared.
    openExported = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // Tab 0 is the inherited TabSheet1 and the new sheet is appended as tab 1, matching preview(0)
    // and preview(1).
    pgc->setTabText(0, QStringLiteral("本店结算给其它店"));
    TabSheet2 = new QWidget(pgc);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, QStringLiteral("其它店结算给本店"));
    m_benDian = pagePreview(ctx, TabSheet1, "FrxPrvBenDian");
    m_qiTaDian = pagePreview(ctx, TabSheet2, "FrxPrvQiTaDian");
    FrxPrvBenDian = m_benDian->widget();
    FrxPrvQiTaDian = m_qiTaDian->widget();
    resize(1000, 660);
}

TFrmHY_LsdCheckAnalyse::~TFrmHY_LsdCheckAnalyse() = default;

void TFrmHY_LsdCheckAnalyse::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // m_shown makes FormShow run only on the first show, so showing the window again keeps the
    // chosen dates and reports.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_LsdCheckAnalyse::FormShow()
{
    pgc->setCurrentIndex(0);
    // Opening always starts on today for both ends of the range.
    EdtStartDate->setDate(context().clock.today());
    EdtEndDate->setDate(context().clock.today());
    BuildSettlement(false);
}

void TFrmHY_LsdCheckAnalyse::btnFindClick()
{
    BuildSettlement(true);
}

bool TFrmHY_LsdCheckAnalyse::BuildSettlement(bool search)
{
    // Both reports are prepared afresh either way; `search` only tells a
    // new search from the opening.
    Q_UNUSED(search);
    // A head office out of reach returns false before anything is computed.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return false;
    const QString start = day(EdtStartDate);
    const QString end = day(EdtEndDate);
    // The result goes into a local and is stored only after runScreenAction succeeds, so a failure
    // keeps m_settlement and both previews as they were.
    ChainSettlement built;
    if (!runScreenAction(prompter(), QStringLiteral("统计失败!"),
                         [&] { built = members::BuildSettlement(m_ho, context().session.hotelId(), start, end); }))
        return false;
    m_settlement = built;
    // The two reports differ only in their rows and the boolean argument.
    m_benDian->show(settlementReport(m_settlement.benDian, true, start, end));
    m_qiTaDian->show(settlementReport(m_settlement.qiTaDian, false, start, end));
    return true;
}

void TFrmHY_LsdCheckAnalyse::btnDelClick()
{
    // preview maps index 0 to the benDian report and any other index to qiTaDian.
    preview(pgc->currentIndex())->print(this, windowTitle());
}

void TFrmHY_LsdCheckAnalyse::BtnSaveClick()
{
    const QString path = preview(pgc->currentIndex())->askAndExport(this, prompter(), false, pgc->tabText(pgc->currentIndex()));
    // An empty path means nothing was written; openExported is skipped both then and when it is
    // unset.
    if (!path.isEmpty() && openExported)
        openExported(path);
}

} // namespace lumba::members

#include "moc_UntHY_LsdCheckAnalyse.cpp"
