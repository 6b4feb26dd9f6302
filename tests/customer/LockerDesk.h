#pragma once

// A cashier's workstation on the sample store with its member cards
// (IC0001 张三, face F0001), logged in as the administrator 管理员 at
// 2024-03-05 10:00, and what the locker cases add: locker types and
// lockers by number, hires written as the contract window saves them.
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/LockerBoard.h"
#include "customer/LockerHire.h"
#include "tests/customer/TicketDesk.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>

namespace lumba::test {

struct LockerDesk
{
    explicit LockerDesk(const TestDb &t, const QString &computer = QStringLiteral("TESTPC")) : ws(t, computer)
    {
        cards = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    Workstation ws;
    SampleCards cards;
    const customer::HireShift shift{QStringLiteral("2024-03-05"), QStringLiteral("早班")};

    Db &db() { return ws.db(); }
    customer::LockerHires hires() { return customer::LockerHires(ws.ctx->operatorDesk()); }
    customer::LockerBoard board() { return customer::LockerBoard(db()); }

    void addType(const QString &id, const QString &name)
    {
        db().exec(QStringLiteral("INSERT INTO CY_CabinetType (CabinetTypeID, CabinetTypeName) VALUES (?, ?)"), {id, name});
    }
    // Lockers prefix001 .. prefixNNN of the type, free and in use.
    void addLockers(const QString &typeId, const QString &prefix, int count)
    {
        Db::Transaction tx(db());
        for (int i = 1; i <= count; ++i)
            addLocker(typeId, prefix + QString::number(i).rightJustified(3, QLatin1Char('0')));
        tx.commit();
    }
    void addLocker(const QString &typeId, const QString &code, const QString &status = QStringLiteral("KX"),
                   const QString &isStop = QStringLiteral("n"), const QString &memo = {})
    {
        db().exec(QStringLiteral("INSERT INTO CY_CabinetDetail (CabinetCode, CabinetTypeID, CabinetTypeName, Status, isStop, "
                                 "CurrMemo) VALUES (?, ?, '', ?, ?, ?)"),
                  {code, typeId, status, isStop, memo});
    }
    QString locker(const QString &code, const char *column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM CY_CabinetDetail WHERE CabinetCode = ?").arg(QLatin1String(column)),
                           {code}).toString();
    }
    QString hireColumn(const QString &opLsh, const char *column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Cs_CabinetHireLog WHERE OpLsh = ?").arg(QLatin1String(column)),
                           {opLsh}).toString();
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params, 0).toInt(); }

    // The contract window's fields for IC0001 on the locker, looked up.
    customer::HireForm form(const QString &cabinet, const QString &rent = QStringLiteral("100"),
                            const QString &deposit = QStringLiteral("50"), const QString &start = QStringLiteral("2024-03-05"),
                            const QString &end = QStringLiteral("2024-04-04"))
    {
        customer::HireForm f;
        f.cardText = QStringLiteral("F0001");
        f.cabinetText = cabinet;
        f.createDate = QStringLiteral("2024-03-05");
        f.startDate = start;
        f.endDate = end;
        f.rentText = rent;
        f.depositText = deposit;
        f.dutyName = QStringLiteral("管理员");
        f.member = customer::HireMember{QStringLiteral("IC0001"), QStringLiteral("F0001"), QStringLiteral("IdCard"),
                                        QStringLiteral("张三")};
        return f;
    }
    // A new contract saved as a draft or put in force; its key.
    QString hire(const QString &cabinet, bool inForce, const QString &rent = QStringLiteral("100"),
                 const QString &deposit = QStringLiteral("50"), const QString &start = QStringLiteral("2024-03-05"),
                 const QString &end = QStringLiteral("2024-04-04"))
    {
        const customer::HireResult r = hires().save(hires().newHire(), true, form(cabinet, rent, deposit, start, end), inForce, shift);
        if (!r.done())
            qFatal("the hire was refused: %s", qPrintable(r.message));
        ws.clock.advanceMs(1);
        return r.hire.OpLsh;
    }
};

} // namespace lumba::test
