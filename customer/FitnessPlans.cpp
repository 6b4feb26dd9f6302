/*
 * Reads and writes members' fitness plans through one column table that the select list, the read
 * indexes and the bound values all follow. rows puts the key JsOpLsh first and reads the texts
 * from index 1; all and search add only a WHERE and an ORDER BY. save checks the plan, takes the
 * item name from the item table, then updates by key or inserts under a new key through the record
 * store helpers.
 */
#include "customer/FitnessPlans.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/RecordStore.h"

namespace lumba::customer {

namespace {

// The order matters: columnNames, readTexts and textValues all walk this array, so selected
// columns, read positions and bound values line up only while this is their single source.
const TextColumn<FitnessPlan> kPlanTexts[] = {
    {"CardFaceID", &FitnessPlan::CardFaceID}, {"CardCode", &FitnessPlan::CardCode},
    {"CardGroupID", &FitnessPlan::CardGroupID}, {"ClientName", &FitnessPlan::ClientName},
    {"JsItemCode", &FitnessPlan::JsItemCode}, {"JsItemName", &FitnessPlan::JsItemName},
    {"StartDate", &FitnessPlan::StartDate},   {"EndDate", &FitnessPlan::EndDate},
    {"NanDu", &FitnessPlan::NanDu},           {"SuDu", &FitnessPlan::SuDu},
    {"JuLi", &FitnessPlan::JuLi},             {"ZhongLiang", &FitnessPlan::ZhongLiang},
    {"CiShu", &FitnessPlan::CiShu},           {"ZhuShu", &FitnessPlan::ZhuShu},
    {"HaoMa", &FitnessPlan::HaoMa},           {"Memo", &FitnessPlan::Memo},
    {"OperateLog", &FitnessPlan::OperateLog}, {"CreateDate", &FitnessPlan::CreateDate},
    {"Operator", &FitnessPlan::Operator},
};

// The table, its key column and its text columns, as updateRecord and insertRecord take them.
RecordTable planTable()
{
    return {QStringLiteral("Cs_JianShenPlan"), QStringLiteral("JsOpLsh"), columnNames<FitnessPlan>(kPlanTexts)};
}

} // namespace

QList<FitnessPlan> FitnessPlans::rows(const QString &where, const QVariantList &params) const
{
    QList<FitnessPlan> out;
    QSqlQuery q = m_desk.db.exec(
        QStringLiteral("SELECT JsOpLsh, %1 FROM Cs_JianShenPlan ").arg(columnList<FitnessPlan>(kPlanTexts)) + where, params);
    while (q.next()) {
        FitnessPlan p;
        p.JsOpLsh = q.value(0).toString();
        readTexts<FitnessPlan>(q, kPlanTexts, p, 1);
        out << p;
    }
    return out;
}

QList<FitnessPlan> FitnessPlans::all() const
{
    // CreateDate first, then the key, so plans of the same day keep a fixed order.
    return rows(QStringLiteral("ORDER BY CreateDate, JsOpLsh"), {});
}

QList<FitnessPlan> FitnessPlans::search(const RecordSearch &search) const
{
    const RecordWhere w = recordSearchWhere(search);
    return rows(w.where + QStringLiteral(" ORDER BY CreateDate, JsOpLsh"), w.params);
}

FitnessPlan FitnessPlans::newPlan() const
{
    FitnessPlan p;
    // The moment the plan was begun is kept so that save can insert from it rather than from the
    // time of saving.
    p.keyMoment = m_desk.clock.now();
    p.CreateDate = recordDay(p.keyMoment.date());
    p.Operator = m_desk.session.employeName();
    return p;
}

QString FitnessPlans::check(const FitnessPlan &p)
{
    if (p.CardFaceID.trimmed().isEmpty())
        return QStringLiteral("请输入会员号并回车!");
    if (p.ClientName.trimmed().isEmpty())
        return QStringLiteral("请输入会员姓名!");
    return {};
}

QString FitnessPlans::save(FitnessPlan &p) const
{
    if (const QString refusal = check(p); !refusal.isEmpty())
        return refusal;
    p.JsItemCode = p.JsItemCode.trimmed();
    // The name is taken from the item table, never from what the form held; an empty code clears
    // it.
    p.JsItemName = p.JsItemCode.isEmpty()
                       ? QString()
                       : m_desk.db.scalar(QStringLiteral("SELECT JsItemName FROM Cs_JianShenItem WHERE JsItemCode = ?"),
                                          {p.JsItemCode})
                             .toString();
    const QVariantList values = textValues<FitnessPlan>(kPlanTexts, p);
    // A stored plan is updated in place; a zero-row update gives the refusal text.
    if (p.isStored())
        return updateRecord(m_desk.db, planTable(), p.JsOpLsh, values) ? QString() : QStringLiteral("保存失败!");
    // A plan whose keyMoment was never set takes its key from the current time; the new key is
    // written back, so a second save updates instead of inserting again.
    p.JsOpLsh = insertRecord(m_desk.db, planTable(), m_desk.session.hotelId(),
                             p.keyMoment.isValid() ? p.keyMoment : m_desk.clock.now(), values);
    return {};
}

bool FitnessPlans::remove(const QString &key) const
{
    // True only when a row with that key was deleted.
    return m_desk.db.execAffected(QStringLiteral("DELETE FROM Cs_JianShenPlan WHERE JsOpLsh = ?"), {key}) > 0;
}

} // namespace lumba::customer
