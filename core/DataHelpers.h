#pragma once

#include <QString>
#include <QVariantList>

namespace lumba {

class Dataset;
class Db;
class Prompter;

// Deletes the dataset's current row after "要删除该记录吗?". Returns false
// when there was nothing to delete or the operator said No; the caller
// then abandons its action.
bool DeleteRecordAsk(Dataset &ds, Prompter &prompter);
// The same question for a list that deletes through its own logic: false
// (after "资料库为空，不可删!") on an empty list or when the operator
// said No; true when the current row may be deleted.
bool DeleteRecordAsk(Prompter &prompter, bool listEmpty);

// Posts pending edits and says "保存成功!" or, when posting fails,
// "保存失败!" (the edits stay pending). Returns whether it saved.
bool PostWithMessage(Dataset &ds, Prompter &prompter);

// Runs one statement on the store database with bound values. With flag
// "y" the outcome is reported ("操作成功!" / "操作失败!"); otherwise a
// failure is swallowed. Returns whether it ran.
bool ExecSqlNotify(Db &db, Prompter &prompter, const QString &sql, const QVariantList &params, const QString &flag);

// A service clock's start or end time "HH:mm" as a grid shows it: blank
// while the clock has not started (WaiterQiZhongFlag "n"), when the stored
// time is only the placeholder "00:00".
QString shownClockTime(const QString &hhmm, const QString &waiterQiZhongFlag);

// Deletes a stock bill (header dataset on CK_GoodsChange) with its lines,
// both in one transaction, after the operator agrees. Audited bills are
// refused. Returns true when the bill was deleted.
bool DeleteStockBill(Dataset &header, Db &db, Prompter &prompter);

} // namespace lumba
