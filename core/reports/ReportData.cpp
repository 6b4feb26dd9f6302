/*
 * Maps a report kind to its template path and loads the rows that template prints. Core kinds are
 * resolved first by fixed rules. Only a kind with no core template goes to an area's registered
 * Loader, after which the template name and settings row are filled in. Among core kinds, stock
 * bills and provider price lists read a head and lines by BillID, and the checkout bill adds a
 * calendar date to its heads and LineMoney to its lines. The dish and water lists read whole
 * tables. When a field set is given, the bill queries select only the table columns the template
 * names.
 */
#include "core/reports/ReportData.h"

#include "core/BusinessDate.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/Money.h"

#include <QSqlField>

#include <QStringList>

namespace lumba {

namespace {

// These are the BillType codes kept in CK_GoodsChange. A kind listed here prints with "CK/" plus
// its own code, except PD with CPDB.
const QStringList &stockKinds()
{
    static const QStringList kinds = {
        QStringLiteral("CG"),   QStringLiteral("XH"),   QStringLiteral("CT"),   QStringLiteral("NL"),
        QStringLiteral("FDDB"), QStringLiteral("JY"),   QStringLiteral("GH"),   QStringLiteral("DB"),
        QStringLiteral("PD"),   QStringLiteral("CGDD"), QStringLiteral("XKXS"), QStringLiteral("SZXS"),
        QStringLiteral("XSTH"), QStringLiteral("TJ"),   QStringLiteral("FDSQ"), QStringLiteral("BHSQ"),
        QStringLiteral("THSQ"), QStringLiteral("ZBD"),  QStringLiteral("QTPD"), QStringLiteral("TL"),
        QStringLiteral("BS")};
    return kinds;
}

// The columns of a bill table that the template uses, for the select list;
// "*" when every column is wanted. The names come from the table itself,
// never from the template text. `needed` are read whatever the template says.
QString columnsFor(Db &db, const QString &table, const QSet<QString> &fields, const QStringList &needed = {})
{
    // An empty field set means the template's columns are unknown, so every column is read.
    if (fields.isEmpty())
        return QStringLiteral("*");
    // Each table column is compared in lower case against fields, and the table's own spelling is
    // kept. Example: fields {"billid", "goodsname"} on a table with BillID, GoodsName and Price
    // gives "BillID, GoodsName".
    const QStringList all = db.tableColumns(table);
    QStringList used;
    for (const QString &c : all)
        if (fields.contains(c.toLower()) || needed.contains(c, Qt::CaseInsensitive))
            used << c;
    // A template that shows none of them still counts the rows.
    if (used.isEmpty() && !all.isEmpty())
        used << all.first();
    // Falls back to * when tableColumns returned nothing.
    return used.isEmpty() ? QStringLiteral("*") : used.join(QStringLiteral(", "));
}

} // namespace

bool isStockBillReportKind(const QString &kind)
{
    return stockKinds().contains(kind);
}

// Adding a kind that is already present replaces its earlier entry.
void ReportKinds::add(const QString &kind, const QString &templateName, Loader load)
{
    m_kinds.insert(kind, {templateName, std::move(load)});
}

// The pointer refers into m_kinds, so a later add may invalidate it.
const ReportKinds::Kind *ReportKinds::find(const QString &kind) const
{
    const auto it = m_kinds.constFind(kind);
    return it == m_kinds.cend() ? nullptr : &it.value();
}

// The registry is checked first, so the first caller creates the shared instance and every later
// caller receives that same one.
ReportKinds &ReportKinds::in(ServiceRegistry &services)
{
    if (ReportKinds *kinds = services.find<ReportKinds>())
        return *kinds;
    services.provide(std::make_shared<ReportKinds>());
    return *services.find<ReportKinds>();
}

// Order matters: PD with CPDB is tested before the general stock rule, which would otherwise give
// CK/PD. For example, ("PD", "CPDB") gives CK/CPDB, ("PD", "") gives CK/PD, and ("FDBC", anything)
// gives CK/FDDB. Area kinds come last, so an area entry for a core kind never wins.
QString reportTemplateName(const QString &kind, const QString &billType, const ReportKinds *areaKinds)
{
    if (kind == QLatin1String("PD") && billType == QLatin1String("CPDB"))
        return QStringLiteral("CK/CPDB");
    if (isStockBillReportKind(kind))
        return QStringLiteral("CK/") + kind;
    if (kind == QLatin1String("FDBR") || kind == QLatin1String("FDBC"))
        return QStringLiteral("CK/FDDB");
    if (kind == QLatin1String("GYSGoodsPrice"))
        return QStringLiteral("CK/GYSGoodsPrice");
    if (kind == QLatin1String("CheckBill"))
        return QStringLiteral("CW/CheckOutBill");
    if (kind == QLatin1String("DishNum"))
        return QStringLiteral("CY/DishNum");
    if (kind == QLatin1String("Dish"))
        return QStringLiteral("CY/DishDetail");
    if (kind == QLatin1String("Water"))
        return QStringLiteral("CY/Water");
    if (kind == QLatin1String("IdCardCZD") || kind == QLatin1String("JiCiCardCZDl") || kind == QLatin1String("ShiDuanKaCZDl"))
        return QStringLiteral("YingYe/") + kind;
    if (areaKinds)
        if (const ReportKinds::Kind *k = areaKinds->find(kind))
            return k->templateName;
    return {};
}

ReportData loadReportData(Db &db, const ReportRequest &r, const QSqlRecord &systemRow, const QSet<QString> &fields,
                          const ReportKinds *areaKinds)
{
    // No areaKinds are passed here, so an empty result means the kind is not a core one; only then
    // is the area loader tried.
    const QString coreTemplate = reportTemplateName(r.ReportKind, r.BillType);
    if (coreTemplate.isEmpty() && areaKinds)
        if (const ReportKinds::Kind *k = areaKinds->find(r.ReportKind); k && k->load) {
            ReportData data = k->load(db, r);
            data.templateName = k->templateName;
            // The loader's own system rows are discarded, so the settings row is always the
            // caller's, or none when systemRow is empty.
            data.system.clear();
            if (!systemRow.isEmpty())
                data.system << systemRow;
            return data;
        }
    ReportData data;
    data.templateName = coreTemplate;
    if (!systemRow.isEmpty())
        data.system << systemRow;

    const QString &kind = r.ReportKind;
    // A stock bill or price list: its head row and its lines in ShowOrder.
    auto loadBill = [&](const QString &headTable, const QString &lineTable) {
        // The head and line tables each get their own column list from the same field set, and
        // both are filtered by BillID.
        data.head = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE BillID = ?").arg(columnsFor(db, headTable, fields), headTable),
                            {r.BillID});
        data.detail = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE BillID = ? ORDER BY ShowOrder")
                                  .arg(columnsFor(db, lineTable, fields), lineTable),
                              {r.BillID});
    };
    if (isStockBillReportKind(kind)) {
        loadBill(QStringLiteral("CK_GoodsChange"), QStringLiteral("CK_GoodsChangeDetail"));
    } else if (kind == QLatin1String("GYSGoodsPrice")) {
        loadBill(QStringLiteral("CK_ProviderPrice"), QStringLiteral("CK_ProviderPriceDetail"));
    } else if (kind == QLatin1String("CheckBill")) {
        // The bill key is matched against KTSN. CheckoutDate and CheckoutTime are always selected,
        // because the calendar date below is computed from them even when the template never names
        // them.
        data.head = db.rows(QStringLiteral("SELECT %1 FROM CY_CheckOut WHERE KTSN = ?")
                                .arg(columnsFor(db, QStringLiteral("CY_CheckOut"), fields,
                                                {QStringLiteral("CheckoutDate"), QStringLiteral("CheckoutTime")})),
                            {r.BillID});
        // The settle time with the calendar date it fell on; the business
        // date stays in CheckoutDate.
        const QString dayStart =
            db.scalar(QStringLiteral("SELECT DayStartTime FROM sys_system WHERE MokuanID = 'SN'")).toString();
        // Each head row gets an extra string column computed by CalendarDateOf from its two values
        // and the SN module's DayStartTime.
        for (QSqlRecord &head : data.head) {
            QSqlField f(QStringLiteral("CheckoutCalendarDate"), QMetaType(QMetaType::QString));
            f.setValue(CalendarDateOf(head.value(QStringLiteral("CheckoutDate")).toString(),
                                      head.value(QStringLiteral("CheckoutTime")).toString(), dayStart));
            head.append(f);
        }
        // Price and Number make the line amount.
        data.detail = db.rows(QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE KTSN = ? AND isCancel = 'n'"
                                             " AND isItemOfSet = 'n' AND isCheckout = 'y' ORDER BY ShowOrder")
                                  .arg(columnsFor(db, QStringLiteral("CY_BuyDish"), fields,
                                                  {QStringLiteral("Price"), QStringLiteral("Number")})),
                              {r.BillID});
        // The line amount as the bill shows it: price times quantity.
        for (QSqlRecord &line : data.detail) {
            // The product is computed with Money and stored as Money's text in a Double-typed
            // field, keeping exact decimals; Price and Number are forced into the select for it.
            // Example: Price 12.5 and Number 3 give 37.5.
            QSqlField f(QStringLiteral("LineMoney"), QMetaType(QMetaType::Double));
            f.setValue(Money::fromVariant(line.value(QStringLiteral("Price")))
                           .times(Money::fromVariant(line.value(QStringLiteral("Number"))))
                           .toString());
            line.append(f);
        }
    } else if (kind == QLatin1String("DishNum")) {
        // Unites dish items (NOR, named from CY_DishDetail) with water items (WAT, named from
        // CK_Goods). The aliases of the first SELECT name the columns, and ORDER BY 1, 4 sorts by
        // ItemID, then GoodsID. This query and the two list queries below ignore both fields and
        // BillID.
        data.head = db.rows(QStringLiteral(
            "SELECT A.ItemID AS ItemID, B.DishName AS DishName, B.Price AS Price, A.GoodsID AS GoodsID,"
            " A.GoodsName AS GoodsName, A.KeyUnitName AS KeyUnitName, A.MatchNum AS MatchNum"
            " FROM CY_DishDatum A JOIN CY_DishDetail B ON B.DishSN = A.ItemID WHERE A.ItemTypeFlag = 'NOR'"
            " UNION ALL"
            " SELECT A.ItemID, B.GoodsName, B.Price, A.GoodsID, A.GoodsName, A.KeyUnitName, A.MatchNum"
            " FROM CY_DishDatum A JOIN CK_Goods B ON B.GoodsID = A.ItemID WHERE A.ItemTypeFlag = 'WAT'"
            " ORDER BY 1, 4"));
    } else if (kind == QLatin1String("Dish")) {
        data.head = db.rows(QStringLiteral(
            "SELECT DishSN, Pinyinma, DishName, UnitID, Price, Chengben, IsAgio, AgioRate, LowerAgioRate, isGive,"
            " DishTypeSN, DishTypeName FROM CY_DishDetail ORDER BY DishTypeSN, DishSN"));
    } else if (kind == QLatin1String("Water")) {
        data.head = db.rows(QStringLiteral(
            "SELECT A.GoodsID AS GoodsID, A.GoodsName AS GoodsName, A.GoodsTypeID AS GoodsTypeID,"
            " A.GoodsTypeName AS GoodsTypeName, A.UnitID AS UnitID, A.Pinyinma AS Pinyinma, B.Price AS Price,"
            " B.isAgio AS isAgio, B.AgioRate AS AgioRate, B.LowerAgioRate AS LowerAgioRate, B.isGive AS isGive"
            " FROM CK_Goods A JOIN CK_WaterPrice B ON B.GoodsID = A.GoodsID ORDER BY A.GoodsTypeID, A.GoodsID"));
    }
    // A kind that matched no branch returns only its template name and settings row, with no head
    // or detail rows.
    return data;
}

} // namespace lumba
