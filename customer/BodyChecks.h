#pragma once

#include "core/OperatorDesk.h"
#include "customer/CustomerRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <span>

namespace lumba::customer {

// A member's body check (Cs_MemberTiJian): the measurements as typed,
// without units, a remark and the doctor's opinion (rich text).
struct BodyCheck
{
    QString TjOpLsh; // empty until the new check is first saved
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    QString ShengGao;
    QString TiZhong;
    QString XueYa;
    QString XinLv;
    QString JinWei;
    QString YaoWei;
    QString ZuoTunWei;
    QString TunWei;
    QString YouTunWei;
    QString ZuoDaTuiWei;
    QString ZuoXiaoTuiWei;
    QString YouDaTuiWei;
    QString YouXiaoTuiWei;
    QString LongEerTouJi;
    QString LongSanTouJi;
    QString ZhiFangHanLiang;
    QString WoLi;
    QString WoTui;
    QString YangWoFen;
    QString FuWoChengFen;
    QString TiQianQuFen;
    QString Memo;
    QString OperateLog;
    QString CreateDate;
    QString Operator;
    QDateTime keyMoment; // the moment the new check was begun (not stored)

    bool isStored() const { return !TjOpLsh.isEmpty(); }
};

// One measurement: its column, the caption both windows show, its member.
struct Measurement
{
    const char *column;
    const char *caption;
    QString BodyCheck::*field;
};
// The 21 measurements in the order of the list's grid.
std::span<const Measurement> measurements();

// Body checks on the store. Every method throws DbError.
class BodyChecks
{
public:
    explicit BodyChecks(OperatorDesk desk) : m_desk(std::move(desk)) {}

    // Every body check.
    QList<BodyCheck> all() const;
    QList<BodyCheck> search(const RecordSearch &search) const;
    // A new check today by the operator.
    BodyCheck newCheck() const;
    // The number and the name are needed: the refusal, or empty.
    static QString check(const BodyCheck &c);
    // Stores the check; the refusal (nothing written) or empty, and the
    // check as stored in `c`.
    QString save(BodyCheck &c) const;
    bool remove(const QString &key) const;

private:
    QList<BodyCheck> rows(const QString &where, const QVariantList &params) const;
    OperatorDesk m_desk;
};

} // namespace lumba::customer
