#pragma once

#include "core/HeadOfficeDb.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Clock;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// An on-account client (HY_QianYueKF on the head office).
struct OnAccountClient
{
    QString WldwID;
    QString UnitName;
    QString HotelID;
    Money GuaZhangMoney;
    Money NowJiFen;
};

// A row of the on-account log (HY_CardValueOpLog): a charge (XF) with its
// open amount, or a settlement (CZ), as the receivables list them.
struct OnAccountLogRow
{
    QString CardOpLsh;
    QString CKSN;
    QString CardCode;
    QString ClientName;
    Money CardValue;
    Money GzCheckMoney;
    QString CheckTypeName;
    QString CheckoutDate;
    QString CreateTime;
    QString Operator;
    QString GzCheckDate;
    QString GzCheckOperator;
    QString Memo;

    Money open() const { return CardValue + GzCheckMoney; } // GuaZhangMoney of the list
};

// A charge entered by hand: the client, the amount, the original bill
// number and a memo, with the business date and shift it falls on.
struct HandCharge
{
    QString WldwID;
    Money amount;
    QString originalBill; // 原始单号, kept in ZhaiYaoID
    QString memo;
    QString businessDate; // yyyy-MM-dd
    QString banCiName;
};

struct HandChargeResult
{
    bool charged = false; // false: the client does not exist (any more); nothing written
    QString CardOpLsh;
    Money oldBalance;
    Money newBalance;
};

// What the on-account clients owe and have paid, and the charges entered
// by hand, all on the head-office database.
class Receivables
{
public:
    Receivables(const HeadOfficeDb &ho, const OperatorSession &session, const Clock &clock);

    // The store's clients: those whose HotelID contains the operator's
    // store code, of the on-account module or of none (as the client
    // record saves them), by code.
    QList<OnAccountClient> storeClients();
    // Every client of the on-account module or of none (the charge
    // dialog's list).
    QList<OnAccountClient> allClients();
    // Open charges with their business date between the dates (both
    // included), of every client or of one, by client code.
    QList<OnAccountLogRow> openCharges(const QDate &from, const QDate &to, const QString &wldwId = {});
    // Settlements received between the dates.
    QList<OnAccountLogRow> settlements(const QDate &from, const QDate &to);
    // The charges the settlement settled (in full or in part).
    QList<OnAccountLogRow> settledBy(const QString &settlementKey);

    // One head-office transaction: the client's balance by one atomic
    // increment, and the log row whose old and new balances are the ones
    // that increment left. Throws DbError; then nothing is written.
    HandChargeResult charge(const HandCharge &c);

private:
    QList<OnAccountLogRow> readLog(const QString &where, const QVariantList &params, const QString &order);
    HeadOfficeDb m_ho;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

// The kind and module of the on-account clients and their log rows.
inline const QString kOnAccountModule = QStringLiteral("YKT");
inline const QString kOnAccountKind = QStringLiteral("GuaZhang");
inline const QString kOnAccountKindName = QStringLiteral("挂帐客户");

} // namespace lumba::stock
