#include "hr/MonthWages.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "dispatch/SalesCommission.h"
#include "hr/WageItems.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The employee columns every sheet row copies from the base wage row.
const QStringList kEmployeeColumns = {QStringLiteral("EmployeSN"),      QStringLiteral("EmployeName"),
                                      QStringLiteral("DepartmentName"), QStringLiteral("EmployeTypeName"),
                                      QStringLiteral("DepartmentSN"),   QStringLiteral("EmployeTypeID"),
                                      QStringLiteral("BankAccount")};

// The monthly table keeps two decimals.
Money cents(Money m)
{
    Money out;
    Money::parse(m.toString(2), &out);
    return out;
}

QVariant cellValue(const std::optional<Money> &m)
{
    return m ? QVariant(cents(*m).toVariant()) : QVariant(QMetaType(QMetaType::QString));
}

using AmountByCode = QHash<QString, Money>;

QString codeKey(const QVariant &v)
{
    return v.toString().trimmed().toUpper();
}

// Sums a product of columns per code over the rows: row(0) is the code,
// the rest are the factors.
AmountByCode sumByCode(const QList<QSqlRecord> &rows)
{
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
    return {};
}

Money WageSheet::sum(const QString &fieldCode) const
{
    Money total;
    for (const WageSheetRow &r : rows)
        if (const auto v = r.value(fieldCode))
            total += *v;
    return total;
}

QString MonthWages::quoted(const QString &fieldCode) const
{
    return WageItems(m_db, m_clock).quotedColumn(fieldCode);
}

WageSheet MonthWages::columns()
{
    WageSheet sheet;
    WageItems items(m_db, m_clock);
    // Codes become column names in statements: only plain names that really
    // are columns of the monthly table.
    QSet<QString> real;
    for (const QString &c : m_db.tableColumns(QStringLiteral("GZ_PutoutByMonth")))
        real.insert(c.toUpper());
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    const auto usable = [&](const QString &code) {
        return identifier.match(code).hasMatch() && real.contains(code.toUpper());
    };
    for (const WageItem &w : items.inUse()) {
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

std::optional<QString> MonthWages::columnNamed(const WageSheet &sheet, const QString &name) const
{
    for (const WageColumn &c : sheet.columns)
        if (c.FieldName == name)
            return c.FieldCode;
    return std::nullopt;
}

WageSheet MonthWages::open(const QString &year, const QString &month)
{
    WageSheet sheet = columns();
    QStringList select = kEmployeeColumns;
    select << QStringLiteral("PutoutID") << QStringLiteral("ByYear") << QStringLiteral("ByMonth")
           << QStringLiteral("CreateDate") << QStringLiteral("Operator");
    for (const WageColumn &c : sheet.columns)
        select << quoted(c.FieldCode);
    const QList<QSqlRecord> rows =
        m_db.rows(QStringLiteral("SELECT %1 FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ? ORDER BY EmployeSN")
                      .arg(select.join(QStringLiteral(", "))),
                  {year.trimmed(), month.trimmed()});
    const int firstValue = int(kEmployeeColumns.size()) + 5;
    for (const QSqlRecord &r : rows) {
        WageSheetRow row;
        row.EmployeSN = r.value(0).toString();
        row.EmployeName = r.value(1).toString();
        row.DepartmentName = r.value(2).toString();
        row.EmployeTypeName = r.value(3).toString();
        row.DepartmentSN = r.value(4).toString();
        row.EmployeTypeID = r.value(5).toString();
        row.BankAccount = r.value(6).toString();
        row.PutoutID = r.value(7).toString();
        row.ByYear = r.value(8).toString();
        row.ByMonth = r.value(9).toString();
        row.CreateDate = r.value(10).toString();
        row.Operator = r.value(11).toString();
        for (int i = 0; i < sheet.columns.size(); ++i) {
            const QVariant v = r.value(firstValue + i);
            row.values.insert(sheet.columns.at(i).FieldCode.toUpper(),
                              v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v)));
        }
        sheet.rows << row;
    }
    return sheet;
}

bool MonthWages::monthExists(const QString &year, const QString &month)
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ?"),
                       {year.trimmed(), month.trimmed()})
               .toInt()
           > 0;
}

struct MonthWages::Totals
{
    std::optional<QString> gross, deductions, net;

    explicit Totals(const MonthWages &w, const WageSheet &sheet)
        : gross(w.columnNamed(sheet, WageItemName::Gross)), deductions(w.columnNamed(sheet, WageItemName::Deductions)),
          net(w.columnNamed(sheet, WageItemName::Net))
    {
    }

    bool isResult(const QString &code) const
    {
        return (gross && code.compare(*gross, Qt::CaseInsensitive) == 0)
               || (deductions && code.compare(*deductions, Qt::CaseInsensitive) == 0)
               || (net && code.compare(*net, Qt::CaseInsensitive) == 0);
    }

    // Gross from the items in use that are additions, deductions from the
    // other items in use; the result columns themselves never count.
    void apply(const WageSheet &sheet, WageSheetRow &row) const
    {
        Money plus, minus;
        for (const WageColumn &c : sheet.columns) {
            if (c.isFormula || isResult(c.FieldCode))
                continue;
            const Money v = row.value(c.FieldCode).value_or(Money());
            (c.isAddition ? plus : minus) += v;
        }
        if (gross)
            row.values.insert(gross->toUpper(), plus);
        if (deductions)
            row.values.insert(deductions->toUpper(), minus);
        if (net)
            row.values.insert(net->toUpper(), plus - minus);
    }
};

WageGeneration MonthWages::generate(const GenerateInput &in, const WageGenerationProbe &probe)
{
    WageGeneration result;
    const WageSheet sheet = columns();
    const QString year = in.year.trimmed();
    const QString month = in.month.trimmed();
    const dispatch::Period period{year + QLatin1Char('-') + month + QStringLiteral("-01"),
                                  year + QLatin1Char('-') + month + QStringLiteral("-31")};

    // The base wage rows with the items that are columns of both tables.
    QSet<QString> baseColumns;
    for (const QString &c : m_db.tableColumns(QStringLiteral("GZ_BaseStandard")))
        baseColumns.insert(c.toUpper());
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
    const auto compute = [&](const QString &name, const std::function<AmountByCode()> &sums) {
        const std::optional<QString> code = columnNamed(sheet, name);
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
        for (auto it = recharges.begin(); it != recharges.end(); ++it)
            sums[it.key()] += it.value();
        return sums;
    });
    compute(WageItemName::ServiceCommission, [&] {
        return sumByCode(m_db.rows(
            QStringLiteral("SELECT WaiterCode, WaiterPayMoney, Number FROM CY_BuyDish WHERE isCheckOut = 'y' AND isCancel = 'n' "
                           "AND isWaiterPay IN ('XM', 'NM') AND CheckoutDate >= ? AND CheckoutDate <= ?"),
            periodArgs));
    });
    compute(WageItemName::ServiceTips, [&] {
        return sumByCode(m_db.rows(QStringLiteral("SELECT WaiterCode, FeeMoney FROM CY_BuyDish WHERE isCheckOut = 'y' "
                                                  "AND isCancel = 'n' AND CheckoutDate >= ? AND CheckoutDate <= ?"),
                                   periodArgs));
    });
    compute(WageItemName::GradeCommission, [&] {
        AmountByCode amounts;
        for (const QSqlRecord &r : m_db.rows(
                 QStringLiteral("SELECT WaiterCode, Number, GiveNumber, Price, AgioRate FROM CY_BuyDish WHERE isCheckOut = 'y' "
                                "AND isCancel = 'n' AND isWaiterPay IN ('XS', 'NS') AND CheckoutDate >= ? AND CheckoutDate <= ?"),
                 periodArgs))
            amounts[codeKey(r.value(0))] +=
                dispatch::linePerformance(in.measure, Money::fromVariant(r.value(1)), Money::fromVariant(r.value(2)),
                                          Money::fromVariant(r.value(3)), Money::fromVariant(r.value(4)));
        const dispatch::GradeCommissionBook book(m_db);
        AmountByCode commissions;
        for (const QSqlRecord &b : base) {
            const QString sn = codeKey(b.value(0));
            const auto amount = amounts.constFind(sn);
            commissions.insert(sn, book.commission(sn, amount == amounts.constEnd() ? std::nullopt
                                                                                     : std::optional<Money>(*amount)));
        }
        return commissions;
    });
    const Totals totals(*this, sheet);
    for (const QString &name : {WageItemName::Gross, WageItemName::Deductions, WageItemName::Net})
        if (!columnNamed(sheet, name))
            result.uncomputed << name;

    QStringList insertColumns = kEmployeeColumns;
    insertColumns << QStringLiteral("PutoutID") << QStringLiteral("ByYear") << QStringLiteral("ByMonth")
                  << QStringLiteral("CreateDate") << QStringLiteral("Operator") << QStringLiteral("isBackup")
                  << QStringLiteral("isTransfer");
    for (const WageColumn &c : sheet.columns)
        insertColumns << quoted(c.FieldCode);
    const QString insert = QStringLiteral("INSERT INTO GZ_PutoutByMonth (%1) VALUES (%2)")
                               .arg(insertColumns.join(QStringLiteral(", ")),
                                    QStringList(insertColumns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const QString today = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));

    Db::Transaction tx(m_db);
    m_db.exec(QStringLiteral("DELETE FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ?"), {year, month});
    for (const QSqlRecord &b : base) {
        WageSheetRow row;
        const QString sn = codeKey(b.value(0));
        for (int i = 0; i < copied.size(); ++i) {
            const QVariant v = b.value(int(kEmployeeColumns.size()) + i);
            row.values.insert(copied.at(i).FieldCode.toUpper(),
                              v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v)));
        }
        for (auto it = computed.cbegin(); it != computed.cend(); ++it)
            row.values.insert(it.key(), it.value().value(sn));
        totals.apply(sheet, row);

        QVariantList values;
        for (int i = 0; i < kEmployeeColumns.size(); ++i)
            values << b.value(i).toString();
        values << NewGuidKey() << year << month << today << in.operatorName << QStringLiteral("n") << QStringLiteral("n");
        for (const WageColumn &c : sheet.columns)
            values << cellValue(row.value(c.FieldCode));
        m_db.exec(insert, values);
        ++result.rows;
        if (probe)
            probe(result.rows);
    }
    tx.commit();
    return result;
}

void MonthWages::recalculate(const QString &year, const QString &month)
{
    WageSheet sheet = open(year, month);
    const Totals totals(*this, sheet);
    QStringList sets;
    QList<QString> targets;
    for (const auto &code : {totals.gross, totals.deductions, totals.net})
        if (code) {
            sets << quoted(*code) + QStringLiteral(" = ?");
            targets << *code;
        }
    if (sets.isEmpty())
        return;
    const QString update = QStringLiteral("UPDATE GZ_PutoutByMonth SET %1, isTransfer = 'n' WHERE PutoutID = ?")
                               .arg(sets.join(QStringLiteral(", ")));
    Db::Transaction tx(m_db);
    for (WageSheetRow &row : sheet.rows) {
        totals.apply(sheet, row);
        QVariantList values;
        for (const QString &code : targets)
            values << cellValue(row.value(code));
        values << row.PutoutID;
        m_db.exec(update, values);
    }
    tx.commit();
}

} // namespace lumba::hr
