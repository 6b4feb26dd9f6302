#pragma once

#include "core/OperatorDesk.h"
#include "customer/CustomerRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumba::customer {

// A member's fitness plan (Cs_JianShenPlan): one training item with its
// dates and figures as typed, and the training log (rich text).
struct FitnessPlan
{
    QString JsOpLsh; // empty until the new plan is first saved
    QString CardFaceID;
    QString CardCode;
    QString CardGroupID;
    QString ClientName;
    QString JsItemCode;
    QString JsItemName;
    QString StartDate;
    QString EndDate;
    QString NanDu;
    QString SuDu;
    QString JuLi;
    QString ZhongLiang;
    QString CiShu;
    QString ZhuShu;
    QString HaoMa;
    QString Memo;
    QString OperateLog;
    QString CreateDate;
    QString Operator;
    QDateTime keyMoment; // the moment the new plan was begun (not stored)

    bool isStored() const { return !JsOpLsh.isEmpty(); }
};

// Fitness plans on the store. Every method throws DbError.
class FitnessPlans
{
public:
    explicit FitnessPlans(OperatorDesk desk) : m_desk(std::move(desk)) {}

    // Every plan.
    QList<FitnessPlan> all() const;
    QList<FitnessPlan> search(const RecordSearch &search) const;
    // A new plan today by the operator, no item chosen.
    FitnessPlan newPlan() const;
    // The number and the name are needed (a number no card has is taken
    // as typed): the refusal, or empty.
    static QString check(const FitnessPlan &p);
    // Stores the plan with the name of the item it stores (none without an
    // item); the refusal (nothing written) or empty, the plan as stored in `p`.
    QString save(FitnessPlan &p) const;
    bool remove(const QString &key) const;

private:
    QList<FitnessPlan> rows(const QString &where, const QVariantList &params) const;
    OperatorDesk m_desk;
};

} // namespace lumba::customer
