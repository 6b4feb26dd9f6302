/*
 * Builds and reads the monthly wage sheet in GZ_PutoutByMonth. The sheet's columns are the wage
 * items and formula items whose codes are real plain columns, and readWageRows turns rows into
 * WageSheetRows keyed by upper-case code. generate() copies each employee's base wage row from
 * GZ_BaseStandard and adds the computed commission and tip items. It then replaces the month's
 * rows under a per-month lock in one transaction, and WageTotals writes gross, deductions and net
 * in whole cents. recalculate() reruns only those totals.
 */
#include "hr/MonthWages.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "dispatch/SalesCommission.h"
#include "hr/WageItems.h"

#include <QDate>
#include <QSet>
#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The employee columns every sheet row copies from the base wage row.
const QStringList kEmployeeColumns = {QStringLiteral("EmployeSN"),      QStringLiteral("EmployeName"),
                                      QStringLiteral("DepartmentName"), QStringLiteral("EmployeTypeName"),
                                      QStringLiteral("DepartmentSN"),   QStringLiteral("EmployeTypeID"),
                                      QStringLiteral("BankAccount")};

using AmountByCode = QHash<QString, Money>;

// Codes and employee numbers are matched trimmed and upper-case, so " w01" and "W01" share one
// key.
QString codeKey(const QVariant &v)
{
    return v.toString().trimmed().toUpper();
}

// Sums a product of columns per code over the rows: row(0) is the code,
// the rest are the factors.
AmountByCode sumByCode(const QList<QSqlRecord> &rows)
{
    // Example: a row ("w01", 10.00, 3) adds 30.00 under "W01". A row with only two columns adds
    // its second value as it is.
    AmountByCode out;
    for (const QSqlRecord &r : rows) {
        Money m = Money::fromVariant(r.value(1));
        for (int i = 2; i < r.count(); ++i)
            m = m.times(Money::fromVariant(r.value(i)));
        out[codeKey(r.value(0))] += m;
    }
    return out;
}

} // namespace

WageMonthCheck checkWageMonth(const QString &year, const QString &month)
{
    // Checked in this order: emptiness on the raw texts, then the trimmed lengths, then the date.
    // A year of spaces passes the first test and fails as BadYearFormat. Year "1999" with month
    // "13" has the right lengths but gives BadDate.
    if (year.isEmpty())
        return WageMonthCheck::NoYear;
    if (month.isEmpty())
        return WageMonthCheck::NoMonth;
    if (year.trimmed().size() != 4)
        return WageMonthCheck::BadYearFormat;
    if (month.trimmed().size() != 2)
        return WageMonthCheck::BadMonthFormat;
    const QDate first = QDate::fromString(year.trimmed() + QLatin1Char('-') + month.trimmed() + QStringLiteral("-01"),
                                          QStringLiteral("yyyy-MM-dd"));
    if (!first.isValid())
        return WageMonthCheck::BadDate;
    return WageMonthCheck::Ok;
}

QString wageMonthMessage(WageMonthCheck check)
{
    switch (check) {
    case WageMonthCheck::NoYear: return QStringLiteral("请输入年份!");
    case WageMonthCheck::NoMonth: return QStringLiteral("请输入月份!");
    case WageMonthCheck::BadYearFormat: return QStringLiteral("年份格式不正确!");
    case WageMonthCheck::BadMonthFormat: return QStringLiteral("月份格式不正确!");
    case WageMonthCheck::BadDate: return QStringLiteral("年份或月份输入不正确!");
    case WageMonthCheck::Ok: break;
    }
    // Ok has no message and gives an empty text.
    return {};
}

Money wageCents(Money m)
{
    Money out;
    // Rounds to two decimals by printing with two places and parsing the text back.
    Money::parse(m.toString(2), &out);
    return out;
}

QVariant wageCell(const std::optional<Money> &m)
{
    // No amount becomes a NULL of string type, not zero.
    return m ? QVariant(wageCents(*m).toVariant()) : QVariant(QMetaType(QMetaType::QString));
}

void lockWageMonth(Db &db, const QString &year, const QString &month)
{
    // Held until the enclosing transaction commits, with a key naming one year and month. Two
    // generations of the same month therefore wait for each other.
    db.lockUntilCommit(QStringLiteral("GZ_PutoutByMonth ") + year.trimmed() + QLatin1Char('-') + month.trimmed());
}

std::optional<QString> WageSheet::codeNamed(const QString &name) const
{
    // Returns the first column whose name matches exactly, including case.
    for (const WageColumn &c : columns)
        if (c.FieldName == name)
            return c.FieldCode;
    return std::nullopt;
}

Money WageSheet::sum(const QString &fieldCode) const
{
    Money total;
    // Empty cells are skipped, so a column with no values sums to the default Money.
    for (const WageSheetRow &r : rows)
        if (const auto v = r.value(fieldCode))
            total += *v;
    return total;
}

QString MonthWages::quoted(const QString &fieldCode) const
{
    return WageItems(m_db, m_clock).quotedColumn(fieldCode);
}

WageSheet wageSheetColumns(Db &db, const Clock &clock)
{
    WageSheet sheet;
    WageItems items(db, clock);
    // Codes become column names in statements: only plain names that really
    // are columns of the monthly table.
    QSet<QString> real;
    // Table columns are compared upper-case. A code not among them, or not a plain name, lands in
    // missingColumns by its display name instead of becoming a column.
    for (const QString &c : db.tableColumns(QStringLiteral("GZ_PutoutByMonth")))
        real.insert(c.toUpper());
    const auto usable = [&](const QString &code) {
        return WageItems::isPlainColumnName(code) && real.contains(code.toUpper());
    };
    for (const WageItem &w : items.inUse()) {
        // Wage items come first, marked as additions when OpFlag is 加项; formula items follow and
        // are never additions.
        if (usable(w.FieldCode))
            sheet.columns << WageColumn{w.FieldCode, w.FieldName, false, w.OpFlag == QStringLiteral("加项")};
        else
            sheet.missingColumns << w.FieldName;
    }
    for (const FormulaItem &f : items.formulas()) {
        if (usable(f.FieldCode))
            sheet.columns << WageColumn{f.FieldCode, f.FieldName, true, false};
        else
            sheet.missingColumns << f.FieldName;
    }
    return sheet;
}

WageSheet MonthWages::columns()
{
    return wageSheetColumns(m_db, m_clock);
}

WageSheet readWageRows(Db &db, const Clock &clock, WageSheet sheet, const QString &table, const SqlFilter &where)
{
    // Any table name other than GZ_PutoutByMonth, in any case, reads GZ_BaseStandard; the name
    // passed in never enters the statement.
    const bool month = table.compare(QLatin1String("GZ_PutoutByMonth"), Qt::CaseInsensitive) == 0;
    const WageItems items(db, clock);
    QStringList select = kEmployeeColumns;
    if (month)
        select << QStringLiteral("PutoutID") << QStringLiteral("ByYear") << QStringLiteral("ByMonth")
               << QStringLiteral("CreateDate") << QStringLiteral("Operator");
    // Index layout: employee columns at 0 to 6, then, for the monthly table only, PutoutID to
    // Operator at 7 to 11, then the sheet's codes. firstValue is 12 for the month and 7 for the
    // base.
    const int firstValue = int(select.size());
    for (const WageColumn &c : sheet.columns)
        select << items.quotedColumn(c.FieldCode);
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY EmployeSN")
                                               .arg(select.join(QStringLiteral(", ")),
                                                    month ? QStringLiteral("GZ_PutoutByMonth") : QStringLiteral("GZ_BaseStandard"),
                                                    where.clause()),
                                           where.params);
    for (const QSqlRecord &r : rows) {
        WageSheetRow row;
        row.EmployeSN = r.value(0).toString();
        row.EmployeName = r.value(1).toString();
        row.DepartmentName = r.value(2).toString();
        row.EmployeTypeName = r.value(3).toString();
        row.DepartmentSN = r.value(4).toString();
        row.EmployeTypeID = r.value(5).toString();
        row.BankAccount = r.value(6).toString();
        if (month) {
            row.PutoutID = r.value(7).toString();
            row.ByYear = r.value(8).toString();
            row.ByMonth = r.value(9).toString();
            row.CreateDate = r.value(10).toString();
            row.Operator = r.value(11).toString();
        }
        for (int i = 0; i < sheet.columns.size(); ++i) {
            const QVariant v = r.value(firstValue + i);
            // A NULL cell becomes an empty value, not zero.
            row.values.insert(sheet.columns.at(i).FieldCode.toUpper(),
                              v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v)));
        }
        sheet.rows << row;
    }
    return sheet;
}

WageSheet openWageMonth(Db &db, const Clock &clock, const QString &year, const QString &month, const SqlFilter &where)
{
    SqlFilter filter;
    // Year and month come first; the caller's condition is ANDed after them, with its own bound
    // values.
    filter.andAlso(QStringLiteral("ByYear = ? AND ByMonth = ?"), {year.trimmed(), month.trimmed()});
    if (!where.where.isEmpty())
        filter.andAlso(where.where, where.params);
    return readWageRows(db, clock, wageSheetColumns(db, clock), QStringLiteral("GZ_PutoutByMonth"), filter);
}

WageSheet MonthWages::open(const QString &year, const QString &month)
{
    return openWageMonth(m_db, m_clock, year, month);
}

bool MonthWages::monthExists(const QString &year, const QString &month)
{
    // True when at least one row exists for the trimmed year and month.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ?"),
                       {year.trimmed(), month.trimmed()})
               .toInt()
           > 0;
}

// The result columns are found by their display names. Every other non-formula column counts as an
// addition or else as a deduction, so the results never sum into themselves.
WageTotals::WageTotals(const WageSheet &sheet)
    : m_gross(sheet.codeNamed(WageItemName::Gross)), m_deductions(sheet.codeNamed(WageItemName::Deductions)),
      m_net(sheet.codeNamed(WageItemName::Net))
{
    const auto isResult = [this](const QString &code) {
        // Codes are compared without regard to case.
        for (const auto &r : {m_gross, m_deductions, m_net})
            if (r && code.compare(*r, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const WageColumn &c : sheet.columns) {
        if (c.isFormula || isResult(c.FieldCode))
            continue;
        (c.isAddition ? m_additions : m_others) << c.FieldCode;
    }
}

QStringList WageTotals::missing() const
{
    QStringList out;
    // Lists the names of the results the sheet lacks, in the order gross, deductions, net.
    if (!m_gross)
        out << WageItemName::Gross;
    if (!m_deductions)
        out << WageItemName::Deductions;
    if (!m_net)
        out << WageItemName::Net;
    return out;
}

void WageTotals::update(Db &db, const std::function<QString(const QString &)> &quoted, const QString &condition,
                        const QVariantList &args) const
{
    // Each amount in whole cents, so the database adds integers exactly
    // whatever way it keeps the two-decimal column.
    const auto cents = [&](const QStringList &codes) {
        QStringList terms;
        for (const QString &code : codes)
            terms << QStringLiteral("ROUND(COALESCE(%1, 0) * 100)").arg(quoted(code));
        // Example: additions 1200.50 and 300.25 give (120050 + 30025), which divided by 100.0 is
        // 1500.25. An empty list gives 0, and NULL cells count as 0.
        return terms.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
    };
    const QString plus = cents(m_additions);
    const QString minus = cents(m_others);
    QStringList sets;
    if (m_gross)
        sets << QStringLiteral("%1 = %2 / 100.0").arg(quoted(*m_gross), plus);
    if (m_deductions)
        sets << QStringLiteral("%1 = %2 / 100.0").arg(quoted(*m_deductions), minus);
    if (m_net)
        sets << QStringLiteral("%1 = (%2 - %3) / 100.0").arg(quoted(*m_net), plus, minus);
    // A sheet with none of the three results writes nothing.
    if (sets.isEmpty())
        return;
    // condition is text from the caller, and args bind its placeholders.
    db.exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET %1, isBackup = 'n', isTransfer = 'n' WHERE %2")
                .arg(sets.join(QStringLiteral(", ")), condition),
            args);
}

WageGeneration MonthWages::generate(const GenerateInput &in, const WageGenerationProbe &probe)
{
    WageGeneration result;
    const WageSheet sheet = columns();
    const QString year = in.year.trimmed();
    const QString month = in.month.trimmed();
    // Both bounds are texts compared with CheckoutDate; the "-31" end is used for every month.
    const dispatch::Period period{year + QLatin1Char('-') + month + QStringLiteral("-01"),
                                  year + QLatin1Char('-') + month + QStringLiteral("-31")};

    // The base wage rows with the items that are columns of both tables.
    QSet<QString> baseColumns;
    for (const QString &c : m_db.tableColumns(QStringLiteral("GZ_BaseStandard")))
        baseColumns.insert(c.toUpper());
    // Only non-formula columns present in the base table are copied. They follow the employee
    // columns in the select, and the insert loop reads them by that position.
    QList<WageColumn> copied;
    QStringList select = kEmployeeColumns;
    for (const WageColumn &c : sheet.columns)
        if (!c.isFormula && baseColumns.contains(c.FieldCode.toUpper())) {
            copied << c;
            select << quoted(c.FieldCode);
        }
    const QList<QSqlRecord> base = m_db.rows(
        QStringLiteral("SELECT %1 FROM GZ_BaseStandard ORDER BY EmployeSN").arg(select.join(QStringLiteral(", "))));

    // Each computed item for every employee at once, before anything is
    // written; an item that cannot be computed is named and left empty.
    QHash<QString, AmountByCode> computed; // FieldCode (upper) -> amounts by employee
    // An item whose name is not a sheet column, or whose query throws DbError, goes into
    // uncomputed and stays out of computed. Its cells then keep the base value or stay empty.
    const auto compute = [&](const QString &name, const std::function<AmountByCode()> &sums) {
        const std::optional<QString> code = sheet.codeNamed(name);
        if (!code) {
            result.uncomputed << name;
            return;
        }
        try {
            computed.insert(code->toUpper(), sums());
        } catch (const DbError &) {
            result.uncomputed << name;
        }
    };
    const QVariantList periodArgs{period.from, period.to};
    compute(WageItemName::SaleCommission, [&] {
        // Each sold line gives SaleTcMoney times Number to its seller.
        AmountByCode sums = sumByCode(m_db.rows(
            QStringLiteral("SELECT SalerCode, SaleTcMoney, Number FROM CY_BuyDish WHERE isCheckOut = 'y' AND isCancel = 'n' "
                           "AND isSaleTc = 'y' AND CheckoutDate >= ? AND CheckoutDate <= ?"),
            periodArgs));
        // Recharges of stored-value and count cards in this store, from the
        // card-value log on the head office.
        const AmountByCode recharges = sumByCode(m_zd.rows(
            QStringLiteral("SELECT SalerCode, SaleTcMoney FROM HY_CardValueOpLog WHERE SaleTcMoney > 0 AND OpTypeFlag = ? "
                           "AND CheckoutDate >= ? AND CheckoutDate <= ? AND CardTypeID IN (?, ?) AND HotelID = ?"),
            {CardValueOpType::CZ, period.from, period.to, CardKind::IdCard, CardKind::JiCiCard, in.hotelId}));
        // Recharge amounts read over the head-office connection are added under the same seller
        // codes.
        for (auto it = recharges.begin(); it != recharges.end(); ++it)
            sums[it.key()] += it.value();
        return sums;
    });
    compute(WageItemName::ServiceCommission, [&] {
        // Service commission per technician is WaiterPayMoney times Number, for lines paid as XM
        // or NM.
        return sumByCode(m_db.rows(
            QStringLiteral("SELECT WaiterCode, WaiterPayMoney, Number FROM CY_BuyDish WHERE isCheckOut = 'y' AND isCancel = 'n' "
                           "AND isWaiterPay IN ('XM', 'NM') AND CheckoutDate >= ? AND CheckoutDate <= ?"),
            periodArgs));
    });
    compute(WageItemName::ServiceTips, [&] {
        // Tips are FeeMoney per line, with no count factor.
        return sumByCode(m_db.rows(QStringLiteral("SELECT WaiterCode, FeeMoney FROM CY_BuyDish WHERE isCheckOut = 'y' "
                                                  "AND isCancel = 'n' AND CheckoutDate >= ? AND CheckoutDate <= ?"),
                                   periodArgs));
    });
    compute(WageItemName::GradeCommission, [&] {
        AmountByCode amounts;
        // Grade lines (XS, NS) become performance through linePerformance with the chosen measure,
        // summed per technician.
        for (const QSqlRecord &r : m_db.rows(
                 QStringLiteral("SELECT WaiterCode, Number, GiveNumber, Price, AgioRate FROM CY_BuyDish WHERE isCheckOut = 'y' "
                                "AND isCancel = 'n' AND isWaiterPay IN ('XS', 'NS') AND CheckoutDate >= ? AND CheckoutDate <= ?"),
                 periodArgs))
            amounts[codeKey(r.value(0))] +=
                dispatch::linePerformance(in.measure, Money::fromVariant(r.value(1)), Money::fromVariant(r.value(2)),
                                          Money::fromVariant(r.value(3)), Money::fromVariant(r.value(4)));
        const dispatch::GradeCommissionBook book(m_db);
        AmountByCode commissions;
        // Every base employee gets a commission from the book. An employee with no grade lines is
        // passed nullopt, so the book decides the amount for those too.
        for (const QSqlRecord &b : base) {
            const QString sn = codeKey(b.value(0));
            const auto amount = amounts.constFind(sn);
            commissions.insert(sn, book.commission(sn, amount == amounts.constEnd() ? std::nullopt
                                                                                     : std::optional<Money>(*amount)));
        }
        return commissions;
    });
    const WageTotals totals(sheet);
    // Missing total columns are reported along with the uncomputed items.
    result.uncomputed << totals.missing();

    QStringList insertColumns = kEmployeeColumns;
    insertColumns << QStringLiteral("PutoutID") << QStringLiteral("ByYear") << QStringLiteral("ByMonth")
                  << QStringLiteral("CreateDate") << QStringLiteral("Operator") << QStringLiteral("isBackup")
                  << QStringLiteral("isTransfer");
    for (const WageColumn &c : sheet.columns)
        insertColumns << quoted(c.FieldCode);
    // There is one placeholder per insert column, in the order of insertColumns.
    const QString insert = QStringLiteral("INSERT INTO GZ_PutoutByMonth (%1) VALUES (%2)")
                               .arg(insertColumns.join(QStringLiteral(", ")),
                                    QStringList(insertColumns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const QString today = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));

    // From here on, the month's old rows are deleted and rebuilt in one transaction. The month
    // lock is taken before the delete.
    Db::Transaction tx(m_db);
    lockWageMonth(m_db, year, month);
    m_db.exec(QStringLiteral("DELETE FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ?"), {year, month});
    for (const QSqlRecord &b : base) {
        WageSheetRow row;
        const QString sn = codeKey(b.value(0));
        // Base values sit right after the employee columns, in the order of copied.
        for (int i = 0; i < copied.size(); ++i) {
            const QVariant v = b.value(int(kEmployeeColumns.size()) + i);
            row.values.insert(copied.at(i).FieldCode.toUpper(),
                              v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v)));
        }
        // Computed items overwrite copied ones with the same code. An employee absent from an
        // item's sums gets a default Money there, not an empty cell.
        for (auto it = computed.cbegin(); it != computed.cend(); ++it)
            row.values.insert(it.key(), it.value().value(sn));

        QVariantList values;
        // Employee columns are written as text, in kEmployeeColumns order.
        for (int i = 0; i < kEmployeeColumns.size(); ++i)
            values << b.value(i).toString();
        values << NewGuidKey() << year << month << today << in.operatorName << QStringLiteral("n") << QStringLiteral("n");
        for (const WageColumn &c : sheet.columns)
            values << wageCell(row.value(c.FieldCode));
        m_db.exec(insert, values);
        ++result.rows;
        // The probe, if set, receives the running row count after each insert.
        if (probe)
            probe(result.rows);
    }
    // Totals run once after all inserts, over the whole month, inside the same transaction.
    totals.update(m_db, [this](const QString &code) { return quoted(code); },
                  QStringLiteral("ByYear = ? AND ByMonth = ?"), {year, month});
    tx.commit();
    return result;
}

void MonthWages::recalculate(const QString &year, const QString &month)
{
    // The column set is read fresh, then only the three results are rewritten for the month; the
    // per-month lock is not taken here.
    const WageTotals totals(columns());
    Db::Transaction tx(m_db);
    totals.update(m_db, [this](const QString &code) { return quoted(code); }, QStringLiteral("ByYear = ? AND ByMonth = ?"),
                  {year.trimmed(), month.trimmed()});
    tx.commit();
}

} // namespace lumba::hr
