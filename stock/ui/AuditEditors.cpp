/*
 * Opens one document chosen in the hub of waiting documents so that it can be audited. Stock bills
 * open through the window registry under their class name, with the bill number passed as the
 * OpenBillID property. Income and expense records and loans are read again by number and shown in
 * a finance record editor in DBXAudit mode over a one-row list. opens() and openForAudit() accept
 * the same nine kinds.
 */
#include "stock/ui/AuditEditors.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowOpening.h"
#include "stock/FinanceBook.h"
#include "stock/ui/UntCW_EmpInOutRecDetail.h"
#include "stock/ui/UntCW_InOutRecDetail.h"

#include <QDialog>
#include <QHash>
#include <memory>

namespace lumba::stock {

namespace {

// The bill windows of the kinds the hub opens.
const QHash<QString, QString> &billWindows()
{
    // Bill-kind code to registered window class; these class names must match those registered in
    // AreaModule.cpp.
    static const QHash<QString, QString> windows{{QStringLiteral("CG"), QStringLiteral("TFrmCK_GoodsCgDetail")},
                                                 {QStringLiteral("CT"), QStringLiteral("TFrmCK_GoodsCtDetail")},
                                                 {QStringLiteral("PD"), QStringLiteral("TFrmCK_GoodsPdDetail")},
                                                 {QStringLiteral("NL"), QStringLiteral("TFrmCK_GoodsNlDetail")},
                                                 {QStringLiteral("TL"), QStringLiteral("TFrmCK_GoodsTlDetail")},
                                                 {QStringLiteral("DB"), QStringLiteral("TFrmCK_GoodsDbDetail")},
                                                 {QStringLiteral("BS"), QStringLiteral("TFrmCK_GoodsBsDetail")}};
    return windows;
}

const QString kLoanKind = QStringLiteral("EmpInOut");
const QString kRecordKind = QStringLiteral("CwInOut");

} // namespace

// True for the seven bill kinds plus the loan and record kinds.
bool StockAuditEditorOpener::opens(const QString &kind) const
{
    return billWindows().contains(kind) || kind == kLoanKind || kind == kRecordKind;
}

void StockAuditEditorOpener::openForAudit(AppContext &ctx, QWidget *parent, const QString &kind, const QString &key)
{
    if (billWindows().contains(kind)) {
        std::unique_ptr<QWidget> w(makeWindowOrPage(ctx, ctx.windows(), billWindows().value(kind), parent));
        // The unique_ptr owns the window, so delete-on-close is turned off to keep closing from
        // freeing it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setProperty("OpenBillID", key);
        if (auto *dialog = qobject_cast<QDialog *>(w.get()))
            dialog->exec();
        return;
    }
    // A record or loan: the editor works on this one row, read afresh (it
    // may have been audited or deleted since the list was read).
    QList<InOutRecord> one;
    // A failed read and a record no longer present both end here with nothing opened.
    if (!runQuietly(QStringLiteral("record for audit"), [&] {
            if (const auto r = FinanceBook(ctx.db(), ctx.session, ctx.clock).record(key))
                one << *r;
        })
        || one.isEmpty())
        return;
    std::unique_ptr<FinanceRecordEditor> editor;
    if (kind == kLoanKind)
        editor = std::make_unique<TFrmCW_EmpInOutRecDetail>(ctx, parent);
    else
        editor = std::make_unique<TFrmCW_InOutRecDetail>(ctx, parent);
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    editor->EditMode = QStringLiteral("DBXAudit");
    // Points at the local list, which stays alive because ShowModal blocks until the editor
    // closes.
    editor->AuditDataSet = &one;
    editor->AuditRow = 0;
    editor->ShowModal();
}

} // namespace lumba::stock
