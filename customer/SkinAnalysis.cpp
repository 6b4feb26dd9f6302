/*
 * Keeps skin analyses in Cs_SkinAnalyze, together with the courses each one proposes in
 * Cs_SkinAnalyzeLc. begin picks a free number but writes nothing. make refuses on the first
 * unanswered question. Otherwise it builds the answer log and result text, stores a new analysis,
 * and rebuilds its proposals from the chosen answers' linked courses, all in one transaction.
 * save, close and remove keep or drop the analysis later. kAnalysisColumns fixes the column order
 * that analysisFrom, analysisValues and both write statements rely on.
 */
#include "customer/SkinAnalysis.h"

#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace lumba::customer {

namespace {

// Numbers are a short date plus seconds; insert reads a number back as a moment by putting "20" in
// front of it.
TimeStampedKey analysisNumbers()
{
    return {QString(), TimeStampedKey::Date::Short, TimeStampedKey::Time::Seconds};
}

// Twenty columns. analysisFrom reads them by index 0 to 19, and the eight answers sit at indices 5
// to 12.
const QString kAnalysisColumns = QStringLiteral(
    "FxLsh, CardCode, CardFaceID, CardGroupID, ClientName, Field006, Field007, Field008, Field009, Field010, Field011, "
    "Field012, Field013, FieldLog, FieldFxLog, HuLiSheJiLog, CreateDate, Operator, WaiterCode, WaiterName");

SkinAnalysis analysisFrom(const QSqlQuery &q)
{
    SkinAnalysis a;
    a.FxLsh = q.value(0).toString();
    a.CardCode = q.value(1).toString();
    a.CardFaceID = q.value(2).toString();
    a.CardGroupID = q.value(3).toString();
    a.ClientName = q.value(4).toString();
    for (int i = 0; i < kSkinQuestions; ++i)
        a.answers[i] = q.value(5 + i).toString();
    a.FieldLog = q.value(13).toString();
    a.FieldFxLog = q.value(14).toString();
    a.HuLiSheJiLog = q.value(15).toString();
    a.CreateDate = q.value(16).toString();
    a.Operator = q.value(17).toString();
    a.WaiterCode = q.value(18).toString();
    a.WaiterName = q.value(19).toString();
    // The row came from the table, so it is marked stored and later saves update it instead of
    // inserting.
    a.stored = true;
    return a;
}

// The columns after the number, in kAnalysisColumns' order.
QVariantList analysisValues(const SkinAnalysis &a)
{
    // Gives 19 values. With FxLsh in front they fill the insert's 20 placeholders; with FxLsh
    // after them they fill the update's SET and then its WHERE.
    QVariantList v{a.CardCode, a.CardFaceID, a.CardGroupID, a.ClientName};
    for (const QString &answer : a.answers)
        v << answer;
    v << a.FieldLog << a.FieldFxLog << a.HuLiSheJiLog << a.CreateDate << a.Operator << a.WaiterCode << a.WaiterName;
    return v;
}

bool answered(const SkinAnswerShown &s)
{
    // Text made only of whitespace counts as unanswered.
    return !s.text.trimmed().isEmpty();
}

} // namespace

const std::array<SkinQuestion, kSkinQuestions> &skinQuestions()
{
    // Built once, on the first call. Entry i belongs to answers[i], Field006 through Field013.
    static const std::array<SkinQuestion, kSkinQuestions> questions{{
        {QStringLiteral("006"), QStringLiteral("Field006"), QStringLiteral("黑眼圈、鱼尾纹、眼袋"),
         QStringLiteral("请选择黑眼圈、鱼尾纹、眼袋!"), QStringLiteral("黑眼圈,鱼尾纹,眼袋：")},
        {QStringLiteral("007"), QStringLiteral("Field007"), QStringLiteral("唇周细纹、缺水、脱皮"),
         QStringLiteral("请选择唇周细纹、缺水、脱皮!"), QStringLiteral("唇周细纹,缺水,脱皮：")},
        {QStringLiteral("008"), QStringLiteral("Field008"), QStringLiteral("面部出油量、脸部油光状况"),
         QStringLiteral("请选择面部出油量、脸部油光状况!"), QStringLiteral("面部出油量,脸部油光状况：")},
        {QStringLiteral("009"), QStringLiteral("Field009"), QStringLiteral("肤色不均匀或出现斑点"),
         QStringLiteral("请选择肤色不均匀或出现斑点!"), QStringLiteral("肤色不均匀或出现斑点：")},
        {QStringLiteral("010"), QStringLiteral("Field010"), QStringLiteral("肌肤缺水、干燥紧绷或不舒适的现象"),
         QStringLiteral("请选择肌肤缺水、干燥紧绷或不舒适的现象!"), QStringLiteral("肌肤缺水,干燥紧绷或不舒适的现象：")},
        {QStringLiteral("011"), QStringLiteral("Field011"), QStringLiteral("肌肤松弛、出现皱纹"),
         QStringLiteral("请选择肌肤松弛、出现皱纹!"), QStringLiteral("肌肤松弛,出现皱纹：")},
        {QStringLiteral("012"), QStringLiteral("Field012"), QStringLiteral("因环境、日晒或接触引起的敏感、刺痛感或起红疹"),
         QStringLiteral("请选择因环境、日晒或接触引起的敏感、刺痛感或起红疹!"),
         QStringLiteral("因环境,日晒或接触引起的敏感,刺痛感或起红疹：")},
        {QStringLiteral("013"), QStringLiteral("Field013"), QStringLiteral("暗疮、粉刺"), QStringLiteral("请选择暗疮、粉刺!"),
         QStringLiteral("暗疮、粉刺：")},
    }};
    return questions;
}

QList<SkinAnalysis> SkinAnalyses::search(const SkinAnalysisSearch &s) const
{
    // The statement stops at WHERE; appendSkinSearch adds the conditions and their parameters to
    // sql and params.
    QString sql = QStringLiteral("SELECT %1 FROM Cs_SkinAnalyze WHERE").arg(kAnalysisColumns);
    QVariantList params;
    appendSkinSearch(sql, params, s.from, s.to, s.customer, s.name, s.examiner);
    sql += QStringLiteral(" ORDER BY CreateDate, FxLsh");
    QList<SkinAnalysis> out;
    QSqlQuery q = m_desk.db.exec(sql, params);
    while (q.next())
        out << analysisFrom(q);
    return out;
}

std::optional<SkinAnalysis> SkinAnalyses::analysis(const QString &fxLsh) const
{
    QSqlQuery q = m_desk.db.exec(QStringLiteral("SELECT %1 FROM Cs_SkinAnalyze WHERE FxLsh = ?").arg(kAnalysisColumns), {fxLsh});
    // A number with no row gives nullopt.
    if (!q.next())
        return std::nullopt;
    return analysisFrom(q);
}

QList<SkinProposal> SkinAnalyses::proposals(const QString &fxLsh) const
{
    QList<SkinProposal> out;
    QSqlQuery q = m_desk.db.exec(QStringLiteral("SELECT LcLsh, FxLsh, LcID, LcName, isChoiced FROM Cs_SkinAnalyzeLc "
                                                "WHERE FxLsh = ? ORDER BY LcLsh"),
                                 {fxLsh});
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    isYes(q.value(4).toString())});
    return out;
}

SkinAnalysis SkinAnalyses::begin() const
{
    SkinAnalysis a;
    const QDateTime now = m_desk.clock.now();
    // freeKey only finds a number free at this moment; nothing is written under it until insert.
    a.FxLsh = analysisNumbers().freeKey(m_desk.db, now, QStringLiteral("Cs_SkinAnalyze"), QStringLiteral("FxLsh"));
    a.Operator = m_desk.session.employeName();
    // The waiter defaults to the operator who began the analysis.
    a.WaiterName = a.Operator;
    a.WaiterCode = m_desk.session.employeSN();
    a.CreateDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return a;
}

void SkinAnalyses::takeCustomer(SkinAnalysis &a, const SkinCustomer &c)
{
    a.CardCode = c.CardCode;
    a.CardFaceID = c.CardFaceID;
    a.CardGroupID = c.CardGroupID;
    a.ClientName = c.ClientName;
}

QString SkinAnalyses::answerLog(const SkinAnswersShown &shown)
{
    // The empty first line makes the log start with a newline. Each question then adds its heading
    // and its shown text indented by three spaces, so two questions give "\nH1\n   A1\nH2\n   A2".
    QStringList lines{QString()};
    for (int i = 0; i < kSkinQuestions; ++i)
        lines << skinQuestions()[i].logHeading << QStringLiteral("   ") + shown[i].text;
    return lines.join(QLatin1Char('\n'));
}

QString SkinAnalyses::resultText(const SkinAnswersShown &shown)
{
    QStringList blocks;
    for (const SkinAnswerShown &s : shown) {
        // A question adds no block when it has no current phrase, when its text is blank, or when
        // its phrase's result is empty as plain text.
        if (!s.current || !answered(s) || richPlainText(s.current->FenXiJieGuo).trimmed().isEmpty())
            continue;
        blocks << richLine(QString()) << richLine(QStringLiteral("    据测试:")) << richFragment(s.current->FenXiJieGuo);
    }
    // With no blocks the result is an empty string, not an empty document.
    return blocks.isEmpty() ? QString() : richDocument(blocks);
}

void SkinAnalyses::insert(SkinAnalysis &a)
{
    // The number's own moment seeds the search for a free number; a number that does not parse
    // falls back to now.
    const QDateTime from = QDateTime::fromString(QStringLiteral("20") + a.FxLsh, QStringLiteral("yyyyMMddHHmmss"));
    // The returned key replaces FxLsh, so an analysis whose number was taken meanwhile moves on to
    // the next free one.
    a.FxLsh = analysisNumbers().insert(
        m_desk.db, from.isValid() ? from : m_desk.clock.now(),
        QStringLiteral("INSERT INTO Cs_SkinAnalyze (%1, isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, 'n', 'n') ON CONFLICT (FxLsh) DO NOTHING")
            .arg(kAnalysisColumns),
        QVariantList{a.FxLsh} + analysisValues(a));
    a.stored = true;
}

SkinMakeResult SkinAnalyses::make(SkinAnalysis &a, const SkinAnswersShown &shown)
{
    SkinMakeResult out;
    // Questions are checked in their fixed order, and a refusal returns before anything is
    // written.
    for (int i = 0; i < kSkinQuestions; ++i)
        if (!answered(shown[i])) {
            out.refusal = skinQuestions()[i].unanswered;
            return out;
        }
    // The work is done on a copy that is assigned back only after commit, so a thrown DbError
    // leaves the caller's analysis as it was.
    SkinAnalysis made = a;
    made.FieldLog = answerLog(shown);
    made.FieldFxLog = resultText(shown);

    Db &db = m_desk.db;
    Db::Transaction tx(db);
    // A new analysis is inserted before its proposals, so they are written under the number it
    // actually got.
    if (!made.stored)
        insert(made);
    // All earlier proposals are deleted, ticks included, and then rebuilt from the current
    // answers.
    db.exec(QStringLiteral("DELETE FROM Cs_SkinAnalyzeLc WHERE FxLsh = ?"), {made.FxLsh});
    SkinBaseData base(db, m_desk.clock);
    for (const SkinAnswerShown &s : shown) {
        if (!s.current || s.current->ItemLinkID.trimmed().isEmpty())
            continue;
        const QString link = s.current->ItemLinkID.trimmed();
        // A course linked from several questions is proposed once, at the first of them. Codes are
        // compared with sameCode.
        const bool proposed = std::any_of(out.proposals.cbegin(), out.proposals.cend(),
                                          [&](const SkinProposal &p) { return sameCode(p.LcID, link); });
        if (proposed)
            continue;
        const std::optional<SkinCourse> course = base.course(link);
        // A link to a course that no longer exists proposes nothing.
        if (!course)
            continue;
        SkinProposal p{0, made.FxLsh, course->LcID, course->LcName, false};
        QSqlQuery q = db.exec(QStringLiteral("INSERT INTO Cs_SkinAnalyzeLc (FxLsh, LcID, LcName, isChoiced, isBackup, isTransfer) "
                                             "VALUES (?, ?, ?, 'n', 'n', 'n') RETURNING LcLsh"),
                              {p.FxLsh, p.LcID, p.LcName});
        // LcLsh stays 0 if the insert returns no row.
        if (q.next())
            p.LcLsh = q.value(0).toLongLong();
        out.proposals << p;
    }
    tx.commit();
    a = made;
    return out;
}

QString SkinAnalyses::careDesign(const QList<SkinProposal> &proposals) const
{
    SkinBaseData base(m_desk.db, m_desk.clock);
    QStringList blocks;
    for (const SkinProposal &p : proposals) {
        // Only ticked proposals count, and a course deleted since the proposal was made is
        // skipped.
        if (!p.isChoiced)
            continue;
        const std::optional<SkinCourse> course = base.course(p.LcID);
        if (!course)
            continue;
        blocks << richLine(p.LcName + QStringLiteral(":")) << richFragment(course->FuLiSheJi);
    }
    return blocks.isEmpty() ? QString() : richDocument(blocks);
}

void SkinAnalyses::tick(const SkinProposal &p)
{
    // The tick is stored as 'y' or 'n' by LcLsh, with the replication marks cleared.
    m_desk.db.exec(QStringLiteral("UPDATE Cs_SkinAnalyzeLc SET isChoiced = ?, isBackup = 'n', isTransfer = 'n' WHERE LcLsh = ?"),
                   {p.isChoiced ? QStringLiteral("y") : QStringLiteral("n"), p.LcLsh});
}

void SkinAnalyses::save(SkinAnalysis &a)
{
    // The copy is assigned back only after commit, so a failed save leaves the caller's stored
    // flag and number unchanged.
    SkinAnalysis saved = a;
    Db::Transaction tx(m_desk.db);
    if (!saved.stored)
        insert(saved);
    else
        m_desk.db.exec(QStringLiteral("UPDATE Cs_SkinAnalyze SET CardCode = ?, CardFaceID = ?, CardGroupID = ?, ClientName = ?, "
                                      "Field006 = ?, Field007 = ?, Field008 = ?, Field009 = ?, Field010 = ?, Field011 = ?, "
                                      "Field012 = ?, Field013 = ?, FieldLog = ?, FieldFxLog = ?, HuLiSheJiLog = ?, "
                                      "CreateDate = ?, Operator = ?, WaiterCode = ?, WaiterName = ?, isTransfer = 'n', "
                                      "isBackup = 'n' WHERE FxLsh = ?"),
                       analysisValues(saved) + QVariantList{saved.FxLsh});
    tx.commit();
    a = saved;
}

void SkinAnalyses::close(SkinAnalysis &a, bool changed)
{
    // With a customer, the analysis is kept; it is written only when changed or never stored.
    if (!a.CardCode.trimmed().isEmpty()) {
        if (changed || !a.stored)
            save(a);
        return;
    }
    // A new analysis has written nothing under its number until it was
    // stored (by "生成报告" or a report): a number not stored may be
    // another workstation's by now.
    if (a.stored)
        remove(a.FxLsh);
    // Without a customer, an analysis never stored has nothing to delete; either way it ends up
    // not stored.
    a.stored = false;
}

void SkinAnalyses::remove(const QString &fxLsh)
{
    Db::Transaction tx(m_desk.db);
    // Proposals go first, in the same transaction as the analysis, so no proposal outlives its
    // analysis.
    m_desk.db.exec(QStringLiteral("DELETE FROM Cs_SkinAnalyzeLc WHERE FxLsh = ?"), {fxLsh});
    m_desk.db.exec(QStringLiteral("DELETE FROM Cs_SkinAnalyze WHERE FxLsh = ?"), {fxLsh});
    tx.commit();
}

} // namespace lumba::customer
