/*
 * Turns a shift handover sheet into report data for the handover template. The head is a single
 * DbTitle record holding the sheet's bill sums and its date, time, operator and summary strings.
 * The detail list holds one DbDetail record per payment, giving its type name and amount.
 */
#include "checkout/HandoverPrint.h"
#include "dispatch/ReportRecords.h"

namespace lumba::checkout {

using dispatch::PrintRecord;

ReportData shiftHandoverReport(const ShiftHandover &sheet)
{
    ReportData data;
    data.templateName = kHandoverTemplate;
    data.headName = QStringLiteral("DbTitle");
    data.detailName = QStringLiteral("DbDetail");
    const HandoverBillSums &t = sheet.DbTitle;
    // The head is built by chaining fields onto one PrintRecord, with amounts added as numbers and
    // the sheet's strings as text.
    data.head = {PrintRecord()
                     .number(QStringLiteral("InGiftsMoney"), t.InGiftsMoney)
                     .number(QStringLiteral("OutGiftsMoney"), t.OutGiftsMoney)
                     .number(QStringLiteral("InvoiceMoney"), t.InvoiceMoney)
                     .number(QStringLiteral("DepositaMoney"), t.DepositaMoney)
                     .number(QStringLiteral("SumMoney"), t.SumMoney)
                     .number(QStringLiteral("AgioZsSumMoney"), t.AgioZsSumMoney)
                     .number(QStringLiteral("WaiterFeeMoney"), t.WaiterFeeMoney)
                     .number(QStringLiteral("FeeMoney"), t.FeeMoney)
                     .number(QStringLiteral("RealMoney"), t.RealMoney)
                     .text(QStringLiteral("RptDate"), sheet.RptDate)
                     .text(QStringLiteral("RptTime"), sheet.RptTime)
                     .text(QStringLiteral("RptOperator"), sheet.RptOperator)
                     .text(QStringLiteral("CabinetMoneyStr"), sheet.CabinetMoneyStr)
                     .text(QStringLiteral("TeacherStr"), sheet.TeacherStr)
                     .text(QStringLiteral("CardMoneyStr"), sheet.CardMoneyStr)
                     .text(QStringLiteral("TaoPiaoQuanMoneyStr"), sheet.TaoPiaoQuanMoneyStr)
                     .text(QStringLiteral("SumMoneyStr"), sheet.SumMoneyStr)};
    // Payments are added in the sheet's order; an empty DbDetail leaves the detail list empty
    // while the head is still filled.
    for (const HandoverPayment &p : sheet.DbDetail)
        data.detail << PrintRecord()
                           .text(QStringLiteral("CheckTypeName"), p.CheckTypeName)
                           .number(QStringLiteral("RealMoney"), p.RealMoney);
    return data;
}

} // namespace lumba::checkout
