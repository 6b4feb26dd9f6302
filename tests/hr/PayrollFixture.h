#pragma once

// The sample HR store with a payroll to make: the items 基本工资 (an
// addition) and 扣款 (a deduction), every employee saved once through the
// employee editor's logic (which makes his base wage row) with a salary
// account, and helpers for base amounts typed through the logic and for
// settled order lines with a sales commission.
#include "core/Db.h"
#include "hr/BaseStandards.h"
#include "hr/EmployeeRecords.h"
#include "hr/Payroll.h"
#include "hr/WageItems.h"
#include "tests/fixtures/SampleHr.h"

#include <QTest>

namespace lumba::test {

struct PayrollStore
{
    PayrollStore()
    {
        store.ws.clock.setNow(QDateTime(QDate(2024, 3, 31), QTime(20, 0)));
        Db &db = store.db();
        hr::WageItems items(db, store.ws.clock);
        basic = addItem(items, QStringLiteral("基本工资"), QStringLiteral("加项"), 7);
        cut = addItem(items, QStringLiteral("扣款"), QStringLiteral("减项"), 8);
        hr::EmployeeRecords records(db);
        for (const QString &sn : {store.hr.cashier, store.hr.technician, store.hr.dismissed, store.hr.branchEmployee}) {
            hr::EmployeeSave save;
            save.employee = *records.find(sn);
            save.employee.BankAccount = QStringLiteral("6222") + sn;
            save.originalSN = sn;
            records.save(save);
        }
    }

    static QString addItem(hr::WageItems &items, const QString &name, const QString &op, int order)
    {
        hr::WageItem w = items.newItem();
        w.FieldName = name;
        w.OpFlag = op;
        w.ShowOrder = order;
        items.save(w);
        return w.FieldCode;
    }

    Db &db() { return store.db(); }
    hr::BaseStandards base() { return hr::BaseStandards(db(), store.ws.clock); }
    hr::Payroll payroll() { return hr::Payroll(db(), store.ws.clock); }

    // Types an employee's base amounts (empty texts leave a cell empty).
    void typeBase(const QString &sn, const QString &basicText, const QString &cutText = {})
    {
        hr::WageAmounts amounts;
        std::optional<Money> v;
        QVERIFY(hr::parseWageAmount(basicText, &v));
        amounts.insert(basic, v);
        QVERIFY(hr::parseWageAmount(cutText, &v));
        amounts.insert(cut, v);
        QVERIFY(base().store(sn, amounts));
    }

    // A line sold by `seller` with a commission per unit.
    void addSale(const QString &seller, const QString &commission, const QString &number, const QString &date,
                 const QString &checkedOut = QStringLiteral("y"), const QString &cancelled = QStringLiteral("n"),
                 const QString &withCommission = QStringLiteral("y"))
    {
        db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, Number, isSaleTc, SaleTcMoney, SalerCode, "
                                 "CheckoutDate, isCheckOut, isCancel) VALUES (?, 'K1', ?, ?, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("S%1").arg(++lines), number, withCommission, commission, seller, date, checkedOut,
                   cancelled});
    }

    hr::Payroll::Result generate(const QString &year, const QString &month, bool replace = true)
    {
        hr::Payroll::GenerateInput in;
        in.year = year;
        in.month = month;
        in.operatorName = store.ws.ctx->session.employeName();
        in.replace = replace;
        return payroll().generate(in);
    }

    // The amount of a named column in an employee's row.
    static std::optional<Money> cell(const hr::WageSheet &sheet, const QString &sn, const QString &name)
    {
        const std::optional<QString> code = sheet.codeNamed(name);
        if (!code)
            return std::nullopt;
        for (const hr::WageSheetRow &r : sheet.rows)
            if (r.EmployeSN == sn)
                return r.value(*code);
        return std::nullopt;
    }

    static Money money(const QString &text)
    {
        Money m;
        Money::parse(text, &m);
        return m;
    }

    HrTestStore store;
    QString basic;
    QString cut;
    int lines = 0;
};

} // namespace lumba::test
