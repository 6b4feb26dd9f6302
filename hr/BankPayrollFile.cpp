/*
 * Builds the bank's wage-payment text file from one month of GZ_PutoutByMonth. The two choice
 * lists feed the window and availableNames offers the items that may be chosen. lines() turns the
 * chosen names into a checked SELECT and formats each row; bytes() encodes the lines; write()
 * calls both and stores the result through QSaveFile. lines() needs no earlier call, and write()
 * needs nothing but the options and a path.
 */
#include "hr/BankPayrollFile.h"
#include "core/AnsiText.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "hr/WageItems.h"

#include <QSaveFile>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>

namespace lumba::hr {

const QList<BankFileChoice> &bankSeparators()
{
    // Built once on the first call and returned by reference, so callers may hold on to the list.
    static const QList<BankFileChoice> choices = {
        {QStringLiteral("空隔键"), QStringLiteral(" ")},  {QStringLiteral("TAB键"), QStringLiteral("   ")},
        {QStringLiteral("，键"), QStringLiteral(",")},    {QStringLiteral("| 键"), QStringLiteral("|")},
        {QStringLiteral("、键"), QStringLiteral("、")}, {QStringLiteral("；键"), QStringLiteral(";")}};
    return choices;
}

const QList<BankFileChoice> &bankQuotes()
{
    static const QList<BankFileChoice> choices = {{QStringLiteral("不需单引号或双引号"), QString()},
                                                  {QStringLiteral("单引号"), QStringLiteral("'")},
                                                  {QStringLiteral("双引号"), QStringLiteral("\"")}};
    return choices;
}

QString bankAmountText(Money m)
{
    // Two decimals first, then the fraction is trimmed: "2950.50" loses its last zero and becomes
    // "2950.5", while "3000.00" loses both zeros and then the bare point and becomes "3000".
    QString s = m.toString(2);
    // Only a text with a point is trimmed, so the zeros of a whole number such as "3000" are never
    // chopped.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QStringList BankPayrollFile::availableNames()
{
    WageItems items(m_db, m_clock);
    QList<WageItem> inUse = items.inUse();
    // Stable sort by FieldCode, so items sharing a code keep inUse()'s order; the formula items
    // follow in formulas()'s own order, unsorted.
    std::stable_sort(inUse.begin(), inUse.end(),
                     [](const WageItem &a, const WageItem &b) { return a.FieldCode < b.FieldCode; });
    QStringList out;
    for (const WageItem &w : inUse)
        out << w.FieldName;
    for (const FormulaItem &f : items.formulas())
        out << f.FieldName;
    return out;
}

namespace {

// The text that refuses the file when the value would break its columns
// or lines: it holds the separator, the quote or a line break. Empty when
// the value is safe.
QString unsafeValueText(const QSqlRecord &r, int column, const QString &field, const BankPayrollFile::Options &o)
{
    const QString value = r.value(column).toString();
    // An empty separator or an empty quote (the "none" quoting) is not tested, since there is
    // nothing in the value for it to collide with.
    const bool breaks = (!o.separator.isEmpty() && value.contains(o.separator))
                        || (!o.quote.isEmpty() && value.contains(o.quote)) || value.contains(QLatin1Char('\n'))
                        || value.contains(QLatin1Char('\r'));
    if (!breaks)
        return {};
    // Columns 0 and 2 are EmployeSN and EmployeName as lines() selects them, so the message names
    // the employee by number and name.
    return QStringLiteral("员工[") + r.value(0).toString() + QLatin1Char(' ') + r.value(2).toString() + QStringLiteral("]的")
           + field + QStringLiteral("含有数据间隔符号、引号或换行,银行代发工资文档未生成!");
}

} // namespace

std::optional<QStringList> BankPayrollFile::lines(const Options &o, QString *refusal)
{
    WageItems items(m_db, m_clock);
    QSet<QString> payrollColumns;
    for (const QString &c : m_db.tableColumns(QStringLiteral("GZ_PutoutByMonth")))
        payrollColumns.insert(c.toUpper());
    // A name is an item's (the first by code), else a formula item's.
    const QList<WageItem> all = items.all();
    const QList<FormulaItem> formulas = items.formulas();
    // Names match without regard to case. Every item is searched first, not only the items in use,
    // then the formula items, and the first match in each list's order wins.
    const auto codeOf = [&](const QString &name) -> std::optional<QString> {
        for (const WageItem &w : all)
            if (w.FieldName.compare(name, Qt::CaseInsensitive) == 0)
                return w.FieldCode;
        for (const FormulaItem &f : formulas)
            if (f.FieldName.compare(name, Qt::CaseInsensitive) == 0)
                return f.FieldCode;
        return std::nullopt;
    };
    // EmployeName is selected only for the refusal message; each line writes columns 0 and 1, then
    // the chosen items from column 3 on.
    QStringList select = {QStringLiteral("EmployeSN"), QStringLiteral("BankAccount"), QStringLiteral("EmployeName")};
    QString header = QStringLiteral("工号") + o.separator + QStringLiteral("当前日期") + o.separator + QStringLiteral("工资帐号");
    for (const QString &name : o.chosen) {
        const std::optional<QString> code = codeOf(name);
        // The code goes into the SQL text, so it must be a plain column name and an existing
        // payroll column (compared in upper case); otherwise the whole file is refused and refusal
        // is not written.
        if (!code || !WageItems::isPlainColumnName(*code) || !payrollColumns.contains(code->toUpper()))
            return std::nullopt;
        header += o.separator + name;
        select << items.quotedColumn(*code);
    }

    QList<QSqlRecord> rows = m_db.rows(QStringLiteral("SELECT %1 FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ? "
                                                      "ORDER BY EmployeSN")
                                           .arg(select.join(QStringLiteral(", "))),
                                       {o.year.trimmed(), o.month.trimmed()});
    // The same order on every database: the numbers compared as texts
    // without regard to the case of their letters.
    const auto folded = [](const QSqlRecord &r) { return r.value(0).toString().toLower(); };
    // Example: "a2" and "B1" fold to "a2" and "b1", so "a2" comes first whatever the database's
    // collation did with the ORDER BY.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const QSqlRecord &a, const QSqlRecord &b) { return folded(a) < folded(b); });

    const QString today = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString &q = o.quote;
    QStringList out{header};
    for (const QSqlRecord &r : rows) {
        // Only the number and the salary account are tested; the item columns are amounts written
        // through bankAmountText.
        for (const auto &[column, field] : {std::pair{0, QStringLiteral("工号")}, std::pair{1, QStringLiteral("工资帐号")}}) {
            const QString unsafe = unsafeValueText(r, column, field, o);
            if (unsafe.isEmpty())
                continue;
            if (refusal)
                *refusal = unsafe;
            return std::nullopt;
        }
        QString line = q + r.value(0).toString() + q + o.separator + q + today + q + o.separator + q
                       + r.value(1).toString() + q;
        for (int i = 3; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            // A NULL amount writes an empty field between the quotes, so every line has as many
            // fields as the header.
            line += o.separator + q + (v.isNull() ? QString() : bankAmountText(Money::fromVariant(v))) + q;
        }
        out << line;
    }
    return out;
}

QByteArray BankPayrollFile::bytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += toAnsiText(line) + QByteArrayLiteral("\r\n");
    return out;
}

bool BankPayrollFile::write(const Options &options, const QString &path, QString *refusal)
{
    // A refusal returns before the file is opened, so nothing on disk is touched; a DbError from
    // lines() passes straight through.
    const std::optional<QStringList> text = lines(options, refusal);
    if (!text)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = bytes(*text);
    // A short write discards the temporary file and the earlier file keeps its content; commit()
    // replaces it only after a full write.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace lumba::hr
