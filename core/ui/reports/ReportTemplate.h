#pragma once

#include "core/reports/ReportData.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSet>
#include <QString>

namespace lumba {

// The page a template asks for in its settings comment (ReportFile/README.md).
struct ReportPageSetup
{
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm = QMarginsF(12, 12, 12, 12);
    // Bill paper on a roll: the page is as long as the bill.
    bool roll = false;
    double rollWidthMm = 0;
    bool pageNumbers = false;
    double fontPt = 10;
};

// Values the report layer adds beside the datasets.
struct ReportContext
{
    QDateTime printTime;
    QString operatorName;
};

struct RenderedReport
{
    QString html;
    ReportPageSetup page;
    QString templateFile; // full path looked for; empty for a kind without template
    bool templateFound = false;
    // The pictures the page shows by name (ReportData::images).
    QHash<QString, QByteArray> images;
};

// The template file of a name ("CK/CG") inside the report folder.
QString reportTemplateFile(const QString &reportDir, const QString &templateName);
// The program's report folder: "ReportFile" in the program folder.
QString reportFolder();

// The names a template and its partials use in their tags, in lower case,
// with "Price" for "{{Price_2}}": the columns a report of it has to read
// (loadReportData). Empty when the template is missing.
QSet<QString> reportTemplateFields(const QString &reportDir, const QString &templateName);

// Reads the settings comment at the head of a template.
ReportPageSetup parseReportSettings(const QString &templateText);

// Renders a template with the data: mustache, data only (no lambdas, no
// code of any kind runs from a template); partials "{{> name}}" come from
// name.mustache beside the template or in the report folder itself.
// A missing template renders a page that says which file is missing.
RenderedReport renderReport(const QString &reportDir, const ReportData &data, const ReportContext &context);

// Renders template text directly (no partials beyond those given).
QString renderTemplateText(const QString &text, const ReportData &data, const ReportContext &context,
                           const QHash<QString, QString> &partials = {});

} // namespace lumba
