#pragma once

#include "core/Money.h"
#include "stock/FinanceAccounts.h"
#include "stock/MasterRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::stock {

// An accounting subject (CW_CwKm).
struct SubjectRow
{
    QString KeMuTreeID;
    QString KeMuID;
    QString KeMuName;
    QString YeFxFlag = QStringLiteral("in"); // "in" credit (income), "out" debit (expense)
    bool isLastNode = false;
    bool isStop = false;
    bool IsSystem = false;
};

// A standard summary (CW_zhaiYaoBiao).
struct SummaryRow
{
    QString ZhaiYaoID;
    QString ZhaiYaoName;
};

// A settlement type as the finance settings keep it.
struct CheckTypeRow
{
    QString CheckTypeID;
    QString CheckTypeName;
    int ShowOrder = 1;
    bool isWaiBi = false;
    Money ToRmbRate = Money::fromYuan(1);
    bool isBankCard = false;
    QString IsSystem = QStringLiteral("n");
    bool isStop = false;
    QString Memo;
    bool system() const { return IsSystem.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0; }
};

// The subject and summary trees: which table and how a node is named.
enum class FinanceTree { Subjects, Summaries };

// The code tables of the cash book: subjects, summaries, income and
// expense types and settlement types, with their system rows protected.
class FinanceSettings
{
public:
    FinanceSettings(Db &store, const Clock &clock);

    // The tree's nodes of up to four levels in drawing order, read with
    // one statement; `withCode` names a subject by its code and name (the
    // settings), else by its name (the chooser).
    QList<TreeNode> tree(FinanceTree which, bool withCode);
    // The next code under the parent (empty: top level); refused below the
    // fourth level ("科目级数不能超过四级!" / "摘要级数不能超过四级!") and past
    // the 9999th child ("该级编码已用完!").
    std::optional<QString> nextCode(FinanceTree which, const QString &parent, QString *refusal = nullptr);

    std::optional<SubjectRow> subject(const QString &treeId);
    // Refused with "请输入科目代码,科目代码不能重复!" when the code is empty
    // or another subject has it; a system subject keeps its code and name.
    MasterResult saveSubject(const SubjectRow &row);
    void deleteSubject(const QString &treeId);

    std::optional<SummaryRow> summary(const QString &id);
    void saveSummary(const SummaryRow &row);
    void deleteSummary(const QString &id);

    // A new type keyed "A" + the time of day (HHmmsszzz), kept unique when stored.
    InOutTypeRow newType();
    // Stores the type (a system type keeps its name). False, with nothing
    // written, when the stored type was deleted meanwhile.
    bool saveType(InOutTypeRow &row, bool inserting);
    // Refused with "系统定义方式,不能删除!" for a system type.
    MasterResult deleteType(const QString &typeId);

    // The settlement types of the settings page (the ticket and coupon
    // kinds left out), by ShowOrder.
    QList<CheckTypeRow> checkTypes();
    // A new settlement type keyed "A" + HHmmss, unique when stored.
    CheckTypeRow newCheckType();
    // Stores the type; a system type keeps its code, name and kind. False,
    // with nothing written, when the stored type was deleted meanwhile.
    bool saveCheckType(CheckTypeRow &row, bool inserting);
    MasterResult deleteCheckType(const QString &checkTypeId);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::stock
