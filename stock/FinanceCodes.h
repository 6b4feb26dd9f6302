#pragma once

#include <QString>
#include <QStringList>

namespace lumba::stock {

// The system codes of the income and expense types (CW_InOutType), held
// once: the seeds, the lists and every writer of the cash book use these.
namespace CashInOutType {
inline const QString CGYFK = QStringLiteral("CGYFK");   // 采购预付款: supplier prepayment
inline const QString CKYSK = QStringLiteral("CKYSK");   // 销售预收款: customer advance
inline const QString GZYSK = QStringLiteral("GZYSK");   // on-account client advance
inline const QString CGFK = QStringLiteral("CGFK");     // 采购付款
inline const QString CGTXK = QStringLiteral("CGTXK");   // 采购退货退现款
inline const QString GZSK = QStringLiteral("GZSK");     // 挂帐收款
inline const QString IdCard = QStringLiteral("IdCard"); // 充值卡
inline const QString JiCiCard = QStringLiteral("JiCiCard");
inline const QString ShiDuanCard = QStringLiteral("ShiDuanCard");
inline const QString YGJK = QStringLiteral("YGJK");     // 员工借款
inline const QString YGJC = QStringLiteral("YGJC");     // 员工奖惩
inline const QString YGJCName = QStringLiteral("员工奖惩");
inline const QString TaoPiao = QStringLiteral("TaoPiao");
inline const QString TaoQuan = QStringLiteral("TaoQuan");
inline const QString CKSK = QStringLiteral("CKSK");
inline const QString XSTXK = QStringLiteral("XSTXK");

// The types kept for their own writers: the record editor and its list
// never offer them.
inline QStringList reserved()
{
    return {CGFK, CGTXK, CKSK, GZSK, IdCard, JiCiCard, XSTXK, YGJK, YGJC, TaoPiao, TaoQuan};
}
// The types whose audit also moves a partner's balance.
inline bool hasPartner(const QString &type)
{
    return type == CGYFK || type == CKYSK || type == GZYSK;
}
} // namespace CashInOutType

// The loan's fixed type and subject.
inline const QString kLoanTypeName = QStringLiteral("员工借款");
inline const QString kLoanSubject = QStringLiteral("00030001");
inline const QString kLoanSubjectName = QStringLiteral("员工借款");
// The cash settlement type every finance screen offers.
inline const QString kCashCheckType = QStringLiteral("XianJin");
inline const QString kCashCheckTypeName = QStringLiteral("现金");

} // namespace lumba::stock
