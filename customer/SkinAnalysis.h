#pragma once

#include "core/OperatorDesk.h"
#include "customer/SkinBaseData.h"
#include "customer/SkinText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumba::customer {

// One of the eight questions of the skin analysis, in their fixed order:
// its answer type, its column, its label, the message when it is left
// unanswered and its heading in the answer log.
struct SkinQuestion
{
    QString typeId;
    QString column;
    QString label;
    QString unanswered;
    QString logHeading;
};
inline constexpr int kSkinQuestions = 8;
const std::array<SkinQuestion, kSkinQuestions> &skinQuestions();

// A skin analysis (Cs_SkinAnalyze). `answers` are Field006 to Field013,
// the ItemCode of each question's chosen answer.
struct SkinAnalysis
{
    QString FxLsh;
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    std::array<QString, kSkinQuestions> answers;
    QString FieldLog;     // the answer log (plain text)
    QString FieldFxLog;   // the result text (rich)
    QString HuLiSheJiLog; // the care design (rich)
    QString CreateDate;   // "yyyy-MM-dd HH:mm"
    QString Operator;
    QString WaiterCode;
    QString WaiterName;
    bool stored = false;
};

// A course an analysis proposes (Cs_SkinAnalyzeLc).
struct SkinProposal
{
    qint64 LcLsh = 0;
    QString FxLsh;
    QString LcID;
    QString LcName;
    bool isChoiced = false;
};

// What the questionnaire shows for one question when the report is made:
// the drop-down's text and its list's current answer (none when the list
// has no rows).
struct SkinAnswerShown
{
    QString text;
    std::optional<SkinPhrase> current;
};
using SkinAnswersShown = std::array<SkinAnswerShown, kSkinQuestions>;

// The list's search: the analyses made from the start date to the whole
// end date, narrowed by the boxes that are filled.
struct SkinAnalysisSearch
{
    QDate from;
    QDate to;
    QString customer; // face number or card code
    QString name;
    QString examiner; // job number or name
};

struct SkinMakeResult
{
    QString refusal; // the first unanswered question's message, or empty
    QList<SkinProposal> proposals;
};

// Skin analyses on the store database. Reads throw DbError; so do the
// commands, each one transaction that writes nothing when it fails.
class SkinAnalyses
{
public:
    explicit SkinAnalyses(OperatorDesk desk) : m_desk(std::move(desk)) {}

    QList<SkinAnalysis> search(const SkinAnalysisSearch &s) const;
    std::optional<SkinAnalysis> analysis(const QString &fxLsh) const;
    QList<SkinProposal> proposals(const QString &fxLsh) const;

    // A new analysis by the operator, now, under the first free number of
    // this second or a later one; not stored yet.
    SkinAnalysis begin() const;
    static void takeCustomer(SkinAnalysis &a, const SkinCustomer &c);

    // "生成报告": the first unanswered question refuses; otherwise the
    // answer log and the result text are made, and the proposals of the
    // analysis made afresh (one per linked course that exists, at its
    // first question, unticked). A new analysis is stored first, so that
    // its number is its own before proposals are written under it (its
    // number moves on when another workstation took it meanwhile).
    SkinMakeResult make(SkinAnalysis &a, const SkinAnswersShown &shown);
    static QString answerLog(const SkinAnswersShown &shown);
    static QString resultText(const SkinAnswersShown &shown);
    // The care design of the ticked proposals, in their order: each course
    // that still exists with its name and ":" and its care design.
    QString careDesign(const QList<SkinProposal> &proposals) const;
    // Ticks or unticks a proposal.
    void tick(const SkinProposal &p);

    // Stores the analysis (inserted when new, under the next free number
    // when its own was taken; else its columns updated).
    void save(SkinAnalysis &a);
    // Closing the questionnaire: with a customer number the analysis is
    // kept (stored when changed or new); without one it is not kept: its
    // proposals and, when stored, the analysis are deleted.
    void close(SkinAnalysis &a, bool changed);
    // Deletes an analysis with its proposals.
    void remove(const QString &fxLsh);

private:
    void insert(SkinAnalysis &a);

    OperatorDesk m_desk;
};

} // namespace lumba::customer
