/*
 * Loads the data for three printed reports and registers them under their kind names and template
 * paths. Each loader turns query rows into records with named, typed fields, filling a head list,
 * a detail list and, for the check sheet, an images map. The care report gives one head row for
 * the analysis. It adds one detail row per step of each ticked course, or one blank row for a
 * course with no steps. The home-care report gives one row per ticked course, and the check sheet
 * gives a single head row. Rich texts are passed through richFragment before they reach a report.
 */
#include "customer/SkinReports.h"

#include "core/CodeText.h"
#include "core/Db.h"
#include "customer/SkinText.h"

#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>

namespace lumba::customer {

namespace {

void addText(QSqlRecord &rec, const QString &name, const QString &value)
{
    // Each field is typed even when its value is empty, so the report always sees a string column.
    QSqlField f(name, QMetaType(QMetaType::QString));
    f.setValue(value);
    rec.append(f);
}

void addNumber(QSqlRecord &rec, const QString &name, qint64 value)
{
    QSqlField f(name, QMetaType(QMetaType::LongLong));
    f.setValue(value);
    rec.append(f);
}

// The marker for a set flag field. An unset flag is an empty string.
const char *const kY = "y";

// The analysis with its customer and texts, as one head row; none when
// there is no such analysis.
QList<QSqlRecord> analysisHead(Db &db, const QString &fxLsh)
{
    // The nine plain columns come first, in the order of plain below. The three rich texts follow
    // at indexes 9 to 11.
    QSqlQuery q = db.exec(QStringLiteral("SELECT FxLsh, CardCode, CardFaceID, CardGroupID, ClientName, CreateDate, Operator, "
                                         "WaiterCode, WaiterName, FieldLog, FieldFxLog, HuLiSheJiLog FROM Cs_SkinAnalyze "
                                         "WHERE FxLsh = ?"),
                          {fxLsh});
    // A missing analysis yields no head. The loaders then return without any detail.
    if (!q.next())
        return {};
    QSqlRecord rec;
    const char *plain[] = {"FxLsh", "CardCode", "CardFaceID", "CardGroupID", "ClientName", "CreateDate", "Operator",
                           "WaiterCode", "WaiterName"};
    int i = 0;
    for (const char *column : plain)
        addText(rec, QLatin1String(column), q.value(i++).toString());
    addText(rec, QStringLiteral("FieldLog"), richFragment(q.value(9).toString()));
    addText(rec, QStringLiteral("FieldFxLog"), richFragment(q.value(10).toString()));
    addText(rec, QStringLiteral("HuLiSheJiLog"), richFragment(q.value(11).toString()));
    return {rec};
}

struct TickedCourse
{
    QString LcID;
    QString LcName;
};

QList<TickedCourse> tickedCourses(Db &db, const QString &fxLsh)
{
    QList<TickedCourse> out;
    // isChoiced is tested in code with isYes, not in SQL. Rows come in LcLsh order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT LcID, LcName, isChoiced FROM Cs_SkinAnalyzeLc WHERE FxLsh = ? ORDER BY LcLsh"),
                          {fxLsh});
    while (q.next())
        if (isYes(q.value(2).toString()))
            out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

} // namespace

ReportData loadCareReport(Db &db, const ReportRequest &request)
{
    ReportData data;
    data.head = analysisHead(db, request.BillID);
    if (data.head.isEmpty())
        return data;
    // Ticked courses are numbered from 1 in the order tickedCourses returns them.
    int courseNo = 0;
    for (const TickedCourse &t : tickedCourses(db, request.BillID)) {
        QString efficacy;
        // A course no longer in the course table still prints, with an empty efficacy.
        QSqlQuery c = db.exec(QStringLiteral("SELECT FuLiGongXiao FROM Cs_SkinMrLcConfig WHERE LcID = ?"), {t.LcID});
        if (c.next())
            efficacy = richFragment(c.value(0).toString());
        struct Step
        {
            qint64 flow;
            QString what;
            qint64 minutes;
            QString products;
            QString memo;
        };
        QList<Step> steps;
        // The total of TimeMuch over the course's steps is repeated on every row. For example,
        // steps of 10 and 20 minutes give 30 on both rows.
        qint64 minutes = 0;
        QSqlQuery s = db.exec(QStringLiteral("SELECT FlowID, FuLiFlow, TimeMuch, ChanPinYiQi, FlowMemo FROM "
                                             "Cs_SkinMrLcConfigDetail WHERE LcID = ? ORDER BY FlowID, StepID"),
                              {t.LcID});
        while (s.next()) {
            steps.append({s.value(0).toLongLong(), s.value(1).toString(), s.value(2).toLongLong(), s.value(3).toString(),
                          s.value(4).toString()});
            minutes += s.value(2).toLongLong();
        }
        ++courseNo;
        // This is at least 1, so a course without steps still prints one row. That row has HasStep
        // empty and zeroed step fields.
        const int lines = std::max<int>(1, int(steps.size()));
        for (int i = 0; i < lines; ++i) {
            QSqlRecord rec;
            addNumber(rec, QStringLiteral("CourseNo"), courseNo);
            addText(rec, QStringLiteral("LcID"), t.LcID);
            addText(rec, QStringLiteral("LcName"), t.LcName);
            addText(rec, QStringLiteral("FuLiGongXiao"), efficacy);
            addNumber(rec, QStringLiteral("CourseMinutes"), minutes);
            // With three steps, row 0 is marked first and row 2 last. A single row gets both
            // marks.
            addText(rec, QStringLiteral("CourseFirst"), i == 0 ? QLatin1String(kY) : QString());
            addText(rec, QStringLiteral("CourseLast"), i == lines - 1 ? QLatin1String(kY) : QString());
            const bool hasStep = i < steps.size();
            addText(rec, QStringLiteral("HasStep"), hasStep ? QLatin1String(kY) : QString());
            // Step{} value-initializes the members, so the numbers are 0 and the texts empty.
            const Step step = hasStep ? steps.at(i) : Step{};
            addNumber(rec, QStringLiteral("FlowID"), step.flow);
            addText(rec, QStringLiteral("FuLiFlow"), step.what);
            addNumber(rec, QStringLiteral("TimeMuch"), step.minutes);
            addText(rec, QStringLiteral("ChanPinYiQi"), step.products);
            addText(rec, QStringLiteral("FlowMemo"), step.memo);
            data.detail << rec;
        }
    }
    return data;
}

ReportData loadHomeCareReport(Db &db, const ReportRequest &request)
{
    ReportData data;
    data.head = analysisHead(db, request.BillID);
    if (data.head.isEmpty())
        return data;
    for (const TickedCourse &t : tickedCourses(db, request.BillID)) {
        QSqlRecord rec;
        addText(rec, QStringLiteral("LcID"), t.LcID);
        addText(rec, QStringLiteral("LcName"), t.LcName);
        QSqlQuery c = db.exec(QStringLiteral("SELECT HomeFuLi FROM Cs_SkinMrLcConfig WHERE LcID = ?"), {t.LcID});
        // A course missing from the course table gets an empty home-care text.
        addText(rec, QStringLiteral("HomeFuLi"), c.next() ? richFragment(c.value(0).toString()) : QString());
        data.detail << rec;
    }
    return data;
}

ReportData loadCheckSheet(Db &db, const ReportRequest &request)
{
    ReportData data;
    // The eleven plain columns come first, then the two rich texts at 11 and 12, then the photos
    // at 13 and 14.
    QSqlQuery q = db.exec(QStringLiteral("SELECT CheckLsh, CardCode, CardFaceID, CardGroupID, ClientName, BuWeiName, "
                                         "BuWeiStatus, Operator, CreateDate, WaiterCode, WaiterName, NoticeLog, DoctorRxLog, "
                                         "BuWeiImgOne, BuWeiImgTwo FROM Cs_SkinCheckDetail WHERE CheckLsh = ?"),
                          {request.BillID});
    if (!q.next())
        return data;
    QSqlRecord rec;
    const char *plain[] = {"CheckLsh", "CardCode", "CardFaceID", "CardGroupID", "ClientName", "BuWeiName",
                           "BuWeiStatus", "Operator", "CreateDate", "WaiterCode", "WaiterName"};
    int i = 0;
    for (const char *column : plain)
        addText(rec, QLatin1String(column), q.value(i++).toString());
    addText(rec, QStringLiteral("NoticeLog"), richFragment(q.value(11).toString()));
    addText(rec, QStringLiteral("DoctorRxLog"), richFragment(q.value(12).toString()));
    // Each name is both the key into the images map and the value of the photo field that refers
    // to it.
    const QString names[2] = {QStringLiteral("skinphoto:one"), QStringLiteral("skinphoto:two")};
    const QString columns[2] = {QStringLiteral("PhotoOne"), QStringLiteral("PhotoTwo")};
    for (int slot = 0; slot < 2; ++slot) {
        const QByteArray bytes = q.value(13 + slot).toByteArray();
        // A null or empty photo leaves its field empty and adds no image.
        addText(rec, columns[slot], bytes.isEmpty() ? QString() : names[slot]);
        if (!bytes.isEmpty())
            data.images.insert(names[slot], bytes);
    }
    data.head << rec;
    return data;
}

void addSkinReportKinds(ServiceRegistry &services)
{
    ReportKinds &kinds = ReportKinds::in(services);
    // Each kind is registered as a kind name, a template path and the loader that fills it.
    kinds.add(QStringLiteral("CorpHuLi"), QStringLiteral("Cs/CorpHuLi"), loadCareReport);
    kinds.add(QStringLiteral("HomeHuLi"), QStringLiteral("Cs/HomeHuLi"), loadHomeCareReport);
    kinds.add(QStringLiteral("SkinCheckDetail"), QStringLiteral("Cs/SkinCheckDetail"), loadCheckSheet);
}

} // namespace lumba::customer
