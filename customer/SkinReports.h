#pragma once

#include "core/reports/ReportData.h"

namespace lumba {
class ServiceRegistry;
}

namespace lumba::customer {

// The printed care reports of a skin analysis and the check sheet of a
// skin check, as report kinds of the print preview (BillID the analysis's
// FxLsh or the check's CheckLsh):
// - "CorpHuLi" (Cs/CorpHuLi): the analysis with its customer, answer log,
//   result text and care design; its lines the ticked courses, one line per
//   in-salon step (a course without steps one line), each marking whether
//   it opens or closes its course (CourseFirst, CourseLast) and carrying
//   its course's minutes (CourseMinutes);
// - "HomeHuLi" (Cs/HomeHuLi): the analysis's customer and, one line each,
//   the ticked courses with their home care;
// - "SkinCheckDetail" (Cs/SkinCheckDetail): the check with its customer,
//   part, state, notices, methods, examiner, date and both photos
//   (PhotoOne, PhotoTwo: the names of the pictures, empty when none).
// Rich texts reach the templates as HTML fragments ({{{FieldFxLog}}}).
void addSkinReportKinds(ServiceRegistry &services);

// The rows of each kind (throw DbError).
ReportData loadCareReport(Db &db, const ReportRequest &request);
ReportData loadHomeCareReport(Db &db, const ReportRequest &request);
ReportData loadCheckSheet(Db &db, const ReportRequest &request);

} // namespace lumba::customer
