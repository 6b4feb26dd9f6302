#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/ShownColumns.h"
#include "core/BillNo.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/CardValueLog.h"
#include "core/DataHelpers.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/GridExport.h"
#include "core/Ids.h"
#include "core/IniFile.h"
#include "core/MoneyText.h"
#include "core/PinyinCode.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/WindowServices.h"

#include <QApplication>
#include <QPushButton>

#include <utility>
#include <QKeyEvent>

namespace lumba {

TFrmPub_UntLogoForm::TFrmPub_UntLogoForm(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Key preview: the window sees the keys before its controls do.
    qApp->installEventFilter(this);
}

TFrmPub_UntLogoForm::~TFrmPub_UntLogoForm()
{
    qApp->removeEventFilter(this);
}

int TFrmPub_UntLogoForm::ShowModal()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    return exec();
}

// The root window a control belongs to. A window of its own in between (a
// pop-up list, a message box or file dialog parented to the form) keeps its
// keys to itself.
static TFrmPub_UntLogoForm *owningForm(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *f = qobject_cast<TFrmPub_UntLogoForm *>(w))
            return f;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void TFrmPub_UntLogoForm::showEvent(QShowEvent *e)
{
    // No button of the window becomes the one Enter presses by itself: a
    // dialog would otherwise make the first button after the focus its
    // default as it is shown (a bar's "删除" as often as not), and a button
    // its default while it has the focus, and press it when Enter leaves an
    // entry box that does not use it. Enter does what the window gives it.
    for (QPushButton *button : findChildren<QPushButton *>())
        if (owningForm(button) == this)
            button->setAutoDefault(false);
    QDialog::showEvent(e);
    // A window of its own opens inside the screen's free area, title bar
    // included, however large its contents ask to be.
    fitIntoScreen(this);
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
    }
}

Prompter &TFrmPub_UntLogoForm::prompter() const
{
    return m_ctx.prompter;
}

Db &TFrmPub_UntLogoForm::db() const
{
    return m_ctx.db();
}

bool TFrmPub_UntLogoForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        // A button added after the window was shown (see showEvent).
        if (auto *button = qobject_cast<QPushButton *>(watched); button && owningForm(button) == this)
            button->setAutoDefault(false);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);
    // Only the innermost root window around the focused control acts.
    if (owningForm(w) != this)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (m_enterMovesFocus && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && key->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Escape && !m_escapeCloses)
        return true; // only windows that say so close on Esc
    return QDialog::eventFilter(watched, event);
}

QString TFrmPub_UntLogoForm::ReadIniValue(const QString &section, const QString &key) const
{
    return IniFile(iniPath()).read(section, key, QStringLiteral("n"));
}

void TFrmPub_UntLogoForm::WriteReportValue(const QString &key, const QString &value) const
{
    IniFile(iniPath()).write(QStringLiteral("Report"), key, value);
}

std::function<bool(QString *, ExportFormat *)> TFrmPub_UntLogoForm::s_exportAnswer;

bool TFrmPub_UntLogoForm::chooseExportFile(QString *chosen, ExportFormat *format)
{
    if (s_exportAnswer) {
        // Given once, for the next export.
        const auto answer = std::exchange(s_exportAnswer, {});
        return answer(chosen, format);
    }
    SafeFileDialog dlg(this, QStringLiteral("导出"), exportFilter());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("输入保存数据的文件名和选择文件类型"));
    dlg.startAt(QString());
    const QString file = dlg.chosen();
    if (file.isEmpty())
        return false;
    const int type = exportFilter().split(QStringLiteral(";;")).indexOf(dlg.selectedNameFilter()) + 1;
    *format = static_cast<ExportFormat>(type < 1 ? 1 : type);
    *chosen = file;
    return true;
}

bool TFrmPub_UntLogoForm::ExportGridToFile(const QAbstractItemModel *model)
{
    if (!model)
        return false;
    QString chosen;
    ExportFormat format = ExportFormat::Text;
    if (!chooseExportFile(&chosen, &format))
        return false;
    const QString path = exportFileName(chosen, format);
    QString error;
    // What the grid shows: its hidden columns are not written.
    const ShownColumnsModel shown(*model, this);
    if (!exportModel(shown, path, format, &error)) {
        prompter().information(QStringLiteral("操作失败!"));
        return false;
    }
    return true;
}

void TFrmPub_UntLogoForm::ApplyOperatorIme(QWidget *window) const
{
    lumba::ApplyOperatorIme(window, m_ctx.session.text(QStringLiteral("ShuRuFa")));
}

bool TFrmPub_UntLogoForm::DeleteRecordAsk(Dataset &ds)
{
    return screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return lumba::DeleteRecordAsk(ds, prompter()); })
        .value_or(false);
}

bool TFrmPub_UntLogoForm::PostWithMessage(Dataset &ds)
{
    return lumba::PostWithMessage(ds, prompter());
}

bool TFrmPub_UntLogoForm::ExecSqlNotify(const QString &sql, const QVariantList &params, const QString &flag)
{
    return lumba::ExecSqlNotify(db(), prompter(), sql, params, flag);
}

bool TFrmPub_UntLogoForm::DeleteStockBill(Dataset &header)
{
    return screenResult(prompter(), QStringLiteral("操作失败!"),
                        [&] { return lumba::DeleteStockBill(header, db(), prompter()); })
        .value_or(false);
}

QString TFrmPub_UntLogoForm::GetDefaultPrinter() const
{
    return lumba::GetDefaultPrinter();
}

bool TFrmPub_UntLogoForm::HasRight(int moduleId) const
{
    return lumba::HasRight(m_ctx.db(), m_ctx.session, moduleId);
}

void TFrmPub_UntLogoForm::WriteOperateLog(const QString &opTypeId, const QString &opMemo, const QString &opReason) const
{
    lumba::WriteOperateLog(m_ctx.db(), m_ctx.stamp(), opTypeId, opMemo, opReason);
}

QString TFrmPub_UntLogoForm::NewGuidKey() const
{
    return lumba::NewGuidKey();
}

QString TFrmPub_UntLogoForm::GetBillNo(const QString &code, const QString &period) const
{
    return lumba::GetBillNo(m_ctx.db(), m_ctx.clock, code, period);
}

QString TFrmPub_UntLogoForm::GetBillNoOfDate(const QString &code, const QString &dateText, const QString &period) const
{
    return lumba::GetBillNoOfDate(m_ctx.db(), code, dateText, period);
}

QString TFrmPub_UntLogoForm::GetNextSerial(const QString &code) const
{
    return lumba::GetNextSerial(m_ctx.db(), code);
}

bool TFrmPub_UntLogoForm::GetBusinessDate()
{
    return lumba::GetBusinessDate(m_ctx.db(), m_ctx.clock, m_ctx.prompter, m_ctx.businessDay(), BuziDate, BanCiName);
}

int TFrmPub_UntLogoForm::HHMMToMinutes(const QString &hhmm) const
{
    return lumba::HHMMToMinutes(hhmm);
}

double TFrmPub_UntLogoForm::MinutesBetween(const QString &start, const QString &end) const
{
    return lumba::MinutesBetween(start, end);
}

double TFrmPub_UntLogoForm::MinutesSince(const QString &date, const QString &time) const
{
    return lumba::MinutesSince(m_ctx.clock, date, time);
}

void TFrmPub_UntLogoForm::Delay(int ms) const
{
    lumba::Delay(ms);
}

bool TFrmPub_UntLogoForm::WriteCardValueLog(const QString &ckSn, const QString &cardCode, const QString &memo,
                                            const QString &cardKind, const QString &opType, Money jiFenDelta,
                                            Money valueDelta, const QString &checkoutDate,
                                            const QString &banCiName) const
{
    const CardValueChange change{ckSn, cardCode, memo, cardKind, opType, jiFenDelta, valueDelta, checkoutDate, banCiName};
    return lumba::WriteCardValueLog(m_ctx.PubDM, m_ctx.prompter, m_ctx.session, m_ctx.clock, change) == CardLogResult::Written;
}

bool TFrmPub_UntLogoForm::RecalcCardBalances() const
{
    return lumba::RecalcCardBalances(m_ctx.PubDM, m_ctx.session.hotelId());
}

QString TFrmPub_UntLogoForm::GetPinyinCode(const QString &text, int flags, int maxLength) const
{
    return lumba::GetPinyinCode(text, flags, maxLength);
}

QString TFrmPub_UntLogoForm::MoneyToChineseUpper(Money amount) const
{
    return lumba::MoneyToChineseUpper(amount);
}

} // namespace lumba

#include "moc_Pub_UntLogoForm.cpp"
