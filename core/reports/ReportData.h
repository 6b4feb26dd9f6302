#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace lumba {

class Db;
class ServiceRegistry;

// What the bill print preview is asked to print: a report kind, the key of
// the bill (not read for the list kinds) and a sub-kind ("CPDB" with "PD").
struct ReportRequest
{
    QString ReportKind;
    QString BillID;
    QString BillType;
};

// The data a template reads, under the dataset names the templates use:
// frxDbHead (the head query of the kind, or the list of a list kind),
// frxDbDetail (the bill's lines) and frDbSystem (the global settings row).
// The settled bill's lines also carry LineMoney, price times quantity.
struct ReportData
{
    QList<QSqlRecord> head;
    QList<QSqlRecord> detail;
    QList<QSqlRecord> system;
    // A second name the template may give the head rows (the recharge
    // receipts read their posted row as "qryCardValue"); empty: none.
    QString headName;
    // The same for the lines (the checkout's bill reads them as
    // "frDbBuyItem"); empty: none.
    QString detailName;
    // The template of the kind, relative to the ReportFile folder and
    // without extension ("CK/CG"); empty for a kind that has none.
    QString templateName;
    // Pictures the template shows by name (<img src="{{PhotoOne}}"> where
    // the row's PhotoOne holds the name): the bytes of an image file.
    QHash<QString, QByteArray> images;
};

// The report kinds the areas add to those core knows: for each, its
// template and how its rows are read. Core names no area's tables; an area
// registers its kinds as a service (ReportKinds::in) and the print preview
// finds them there. Core's own kinds come first: an area cannot replace one.
class ReportKinds
{
public:
    // Reads the head and detail rows (and pictures) of one request; the
    // template name and the settings row are filled in by loadReportData.
    // Throws DbError.
    using Loader = std::function<ReportData(Db &db, const ReportRequest &request)>;
    struct Kind
    {
        QString templateName;
        Loader load;
    };
    void add(const QString &kind, const QString &templateName, Loader load);
    const Kind *find(const QString &kind) const;
    // The program's list, made by whichever area asks first.
    static ReportKinds &in(ServiceRegistry &services);

private:
    QHash<QString, Kind> m_kinds;
};

// The stock-bill kinds (CK_GoodsChange.BillType values) that print with the stock-bill data.
bool isStockBillReportKind(const QString &kind);
// "CK/CG", "CK/CPDB" for PD with sub-kind CPDB, "CK/FDDB" for FDBR and FDBC,
// "CW/CheckOutBill", "CY/DishNum", "CY/DishDetail", "CY/Water", the recharge
// receipts "YingYe/IdCardCZD", "YingYe/JiCiCardCZDl", "YingYe/ShiDuanKaCZDl";
// empty for unknown kinds. With the areas' kinds, theirs for a kind core
// does not know.
QString reportTemplateName(const QString &kind, const QString &billType, const ReportKinds *areaKinds = nullptr);

// Loads the head and detail rows of the kind (a kind without queries loads
// nothing); the settings row is the caller's open sys_system row. Throws
// DbError; the template name is set before anything is read.
// `fields`, when given, are the lower-case names the template uses
// (reportTemplateFields): the bill's head and lines then read only those
// of their columns, not all of them. Empty: every column.
// A kind core does not know is read through the areas' kinds when given.
ReportData loadReportData(Db &db, const ReportRequest &request, const QSqlRecord &systemRow,
                          const QSet<QString> &fields = {}, const ReportKinds *areaKinds = nullptr);

} // namespace lumba
