/*
 * Small helpers that pair a data action with a message through Prompter: confirming and deleting a
 * dataset row, posting edits, running one statement, deleting an unaudited stock bill inside a
 * transaction, and choosing whether a clock time is shown. Post and statement failures are caught
 * as DbError, logged under lcData and turned into a false return.
 */
#include "core/DataHelpers.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "core/StockBillServices.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcData, "lumba.data")

namespace lumba {

bool DeleteRecordAsk(Prompter &prompter, bool listEmpty)
{
    if (listEmpty) {
        prompter.information(QStringLiteral("资料库为空，不可删!"));
        return false;
    }
    return prompter.destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::None);
}

// Deletes the current row only after a yes, so an empty dataset is never touched.
bool DeleteRecordAsk(Dataset &ds, Prompter &prompter)
{
    if (!DeleteRecordAsk(prompter, ds.isEmpty()))
        return false;
    ds.deleteCurrent();
    return true;
}

// A dataset that is not editing posts nothing yet still reports success.
bool PostWithMessage(Dataset &ds, Prompter &prompter)
{
    try {
        if (ds.isEditing())
            ds.post();
    } catch (const DbError &e) {
        qCWarning(lcData) << "post failed:" << e.message();
        prompter.information(QStringLiteral("保存失败!"));
        return false;
    }
    prompter.information(QStringLiteral("保存成功!"));
    return true;
}

// The message shows only when flag is exactly "y" (case-sensitive); any other flag runs silently
// and only the return value tells the outcome.
bool ExecSqlNotify(Db &db, Prompter &prompter, const QString &sql, const QVariantList &params, const QString &flag)
{
    bool ok = true;
    try {
        db.exec(sql, params);
    } catch (const DbError &e) {
        qCWarning(lcData) << "statement failed:" << e.message();
        ok = false;
    }
    if (flag == QLatin1String("y"))
        prompter.information(ok ? QStringLiteral("操作成功!") : QStringLiteral("操作失败!"));
    return ok;
}

bool DeleteStockBill(Dataset &header, Db &db, Prompter &prompter)
{
    if (header.isEmpty()) {
        prompter.information(QStringLiteral("资料库为空，不可删!"));
        return false;
    }
    // The audit flag compares case-insensitively, so "Y" also blocks deletion.
    if (header.text(QStringLiteral("isAudit")).compare(QLatin1String("y"), Qt::CaseInsensitive) == 0) {
        prompter.information(QStringLiteral("单据为执行状态，不能删除!"));
        return false;
    }
    if (!prompter.destructiveQuestion(QStringLiteral("要删除该单据吗?")))
        return false;
    const QString billId = header.text(QStringLiteral("BillID"));
    Db::Transaction tx(db);
    // The header goes first and only while unaudited: an audit claimed on
    // another workstation since the bill was loaded keeps the bill.
    if (!deleteUnauditedStockBill(db, billId)) {
        tx.rollback();
        prompter.information(QStringLiteral("单据为执行状态，不能删除!"));
        return false;
    }
    header.deleteCurrent(); // the row is gone already; this forgets the dataset's copy
    tx.commit();
    return true;
}

// Empty when the flag, trimmed and in any case, is "n" (e.g. " N "); any other value, empty
// included, shows hhmm.
QString shownClockTime(const QString &hhmm, const QString &waiterQiZhongFlag)
{
    return waiterQiZhongFlag.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 ? QString() : hhmm;
}

} // namespace lumba
