/*
 * Offers three clean-ups of store data on one tab: business days in a date range, wages and stock
 * business in a second range, and the stock test data. Each button first checks a right and asks a
 * destructive question. It then calls a DataCleanup routine with a log step that writes the DEL
 * operate-log row. Business days report a day-by-day partial result; the other two go through
 * runLoggedCleanup, which turns any failure into a fixed error. The date edits are set to today on
 * the first show only.
 */
#include "core/ui/admin/UntSys_ClearData.h"
#include "core/ui/ScreenAction.h"
#include "core/OperateLogTypes.h"
#include "core/Clock.h"
#include "core/admin/DataCleanup.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "ui_UntSys_ClearData.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

namespace {

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TFrmSys_ClearData::TFrmSys_ClearData(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ui(std::make_unique<Ui::Sys_ClearDataPage>())
{
    setObjectName(QStringLiteral("FrmSys_ClearData"));
    setWindowTitle(QStringLiteral("清机管理"));
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    pgc->setTabText(0, QStringLiteral("清机管理"));
    // The designer page sits inside the base class's first tab. Add, delete and save are hidden
    // because each clean-up has its own button.
    auto *holder = new QVBoxLayout(TabSheet1);
    auto *page = new QWidget(TabSheet1);
    m_ui->setupUi(page);
    holder->addWidget(page);
    connect(m_ui->btnClearBuzi, &QPushButton::clicked, this, &TFrmSys_ClearData::btnClearBuziClick);
    connect(m_ui->btnClearGzCk, &QPushButton::clicked, this, &TFrmSys_ClearData::btnClearGzCkClick);
    connect(m_ui->btnClearCk, &QPushButton::clicked, this, &TFrmSys_ClearData::btnClearCkClick);
}

TFrmSys_ClearData::~TFrmSys_ClearData() = default;

void TFrmSys_ClearData::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // m_shown keeps later shows from overwriting dates the operator has already picked.
    if (m_shown)
        return;
    m_shown = true;
    const QDate today = context().clock.today();
    for (QDateEdit *d : {m_ui->EdtStartDate_1, m_ui->EdtEndDate_1, m_ui->EdtStartDate_2, m_ui->EdtEndDate_2})
        d->setDate(today);
}

DataCleanup::LogStep TFrmSys_ClearData::logStep(const QString &memo, const QString &reason)
{
    // Captures memo and reason by value; the DataCleanup routine decides when to call it.
    return [this, memo, reason] { WriteOperateLog(OperateLogType::DEL, memo, reason); };
}

bool TFrmSys_ClearData::hasRightOrRefuse(int moduleId)
{
    if (HasRight(moduleId))
        return true;
    prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
    return false;
}

bool TFrmSys_ClearData::confirmRange(int moduleId, const QDate &start, const QDate &end, const QString &question)
{
    if (!hasRightOrRefuse(moduleId))
        return false;
    // Equal dates pass, so a single day is a valid range. The right is checked before the dates,
    // so an operator without it never sees date errors.
    if (start > end) {
        prompter().warning(QStringLiteral("开始日期不能大于结束日期!"));
        return false;
    }
    return prompter().destructiveQuestion(question);
}

void TFrmSys_ClearData::runLoggedCleanup(const QString &memo, const QString &reason,
                                         const std::function<void(const DataCleanup::LogStep &)> &work)
{
    const bool done = runScreenAction(prompter(), QStringLiteral("清机失败,没有删除任何数据!"), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        work(logStep(memo, reason));
        QApplication::restoreOverrideCursor();
    }, Prompter::Icon::Error);
    // On a failure the lambda may have stopped before its own restore, so the wait cursor it set
    // is cleared here. On success it was already restored.
    if (!done) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    prompter().information(QStringLiteral("清机结束!"));
}

void TFrmSys_ClearData::btnClearBuziClick()
{
    const QDate start = m_ui->EdtStartDate_1->date();
    const QDate end = m_ui->EdtEndDate_1->date();
    if (!confirmRange(991, start, end, QStringLiteral("删除当前营业数据库中的该时间段的数据,您要继续吗?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DataCleanup::BusinessResult r = DataCleanup::clearBusinessDays(
        db(), start, end,
        logStep(QStringLiteral("清机:删除") + dayText(start) + QStringLiteral(" 至 ") + dayText(end) + QStringLiteral("的营业数据"),
                QStringLiteral("前台营业清机")));
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        QString text = QStringLiteral("清机失败: ") + dayText(r.failedDay) + QStringLiteral(" 的营业数据没有删除!");
        // The message takes the days as cleared in order from start. For example, with a start on
        // day 1 and a failure on day 3 after two days were done, it reports day 3 as not deleted
        // and days 1 to 2 as deleted.
        if (r.daysDone > 0)
            text += QStringLiteral("\n") + dayText(start) + QStringLiteral(" 至 ") + dayText(r.failedDay.addDays(-1))
                    + QStringLiteral(" 的营业数据已删除。");
        text += QStringLiteral("\n") + r.error;
        prompter().error(text);
        return;
    }
    prompter().information(QStringLiteral("清机结束!"));
}

void TFrmSys_ClearData::btnClearGzCkClick()
{
    const QDate start = m_ui->EdtStartDate_2->date();
    const QDate end = m_ui->EdtEndDate_2->date();
    // Uses the same right 991 as business days; the range comes from the second pair of date
    // edits.
    if (!confirmRange(991, start, end, QStringLiteral("将删除该时间段内的工资仓库数据,您要继续吗?")))
        return;
    runLoggedCleanup(QStringLiteral("清机:删除") + dayText(start) + QStringLiteral(" 至 ") + dayText(end)
                         + QStringLiteral("的工资/仓库业务/请假/员工奖励/考勤数据"),
                     QStringLiteral("前台业务清机"),
                     [&](const DataCleanup::LogStep &log) { DataCleanup::clearWagesAndStock(db(), start, end, log); });
}

void TFrmSys_ClearData::btnClearCkClick()
{
    // The stock wipe has no date range, so only right 992 and the question stand before it.
    if (!hasRightOrRefuse(992))
        return;
    if (!prompter().destructiveQuestion(QStringLiteral("将删除仓库中的所有测试数据,库存清零,您要继续吗?")))
        return;
    runLoggedCleanup(QStringLiteral("清机:删除仓库的进销存数据,仓库开始投入正式使用"), QStringLiteral("删除仓库的测试数据"),
                     [&](const DataCleanup::LogStep &log) { DataCleanup::wipeStockTestData(db(), log); });
}

} // namespace lumba

#include "moc_UntSys_ClearData.cpp"
