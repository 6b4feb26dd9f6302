#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::stock {

// The conditions of the stock bill search. Dates are yyyy-MM-dd texts and
// always apply (both days included); every other condition applies when it
// is filled. Texts are trimmed and matched exactly, as typed (a quote, "%"
// or "_" is just a character), except the goods text, which matches the
// beginning of the line's goods code or name.
struct BillFindConditions
{
    enum class Status { All, Pending, Audited };

    QString startDate;
    QString endDate;
    QString goodsText;
    QString goodsTypeID;
    QString providerID;
    QString producePartID; // the bill's warehouse or target warehouse
    QString auditor;
    QString ysBillID;
    QString billID;
    Status status = Status::All;
    QString kindName; // a name of billKindNames(); any other text: every kind
};

// The kind names of the search's list, in list order.
const QStringList &billKindNames();
// The codes a kind name selects ("分店调拨": FDBR and FDBC); none for a
// text that is not in the list.
QStringList billKindCodes(const QString &kindName);

// One line of a found bill.
struct BillFindRow
{
    QString BillID;
    QString YsBillID;
    QString BillMemo;
    QString BillType;
    QString GoodsID;
    QString GoodsName;
    QString UnitID;
    Money Price;
    Money RealNumber;
    Money SumMoney;
    QString WarehouseName;
    QString CreateDate;
    QString Auditor;
};

// Every line of the bills that meet the conditions, one row per line, by
// bill number and goods code. One statement; a bill without lines is never
// found.
QList<BillFindRow> findStockBills(Db &db, const BillFindConditions &c);

// A row of the search's lookup boxes: a code and its name.
struct CodeNameRow
{
    QString code;
    QString name;
};
// The goods types (CK_GoodsType), suppliers (CK_Provider) or production
// departments (CY_ProducePart) of the lookup boxes, by code.
enum class BillLookup { GoodsType, Provider, ProducePart };
QList<CodeNameRow> billLookupRows(Db &db, BillLookup which);

} // namespace lumba::stock
