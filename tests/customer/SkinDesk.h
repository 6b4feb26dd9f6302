#pragma once

// The beautician's workstation for the skin-care cases: the sample store
// with its member cards (IC0001 张三, face F0001) and its non-member
// client, logged in as the administrator 管理员 ("001", every right) on
// 2026-12-14 at 10:00:05, and small writers of the base data the cases
// need.
#include "core/Db.h"
#include "core/OperatorDesk.h"
#include "customer/SkinAnalysis.h"
#include "customer/SkinBaseData.h"
#include "customer/SkinChecks.h"
#include "tests/fixtures/SampleStore.h"

namespace lumba::test {

struct SkinDesk
{
    // A second workstation on the same database leaves the cards to the first.
    explicit SkinDesk(const TestDb &t, const QString &computer = QStringLiteral("TESTPC")) : ws(t, computer)
    {
        if (computer == QLatin1String("TESTPC"))
            cards = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 5)));
    }

    Workstation ws;
    SampleCards cards;

    Db &db() { return ws.db(); }
    customer::SkinBaseData base() { return customer::SkinBaseData(db(), ws.clock); }
    customer::SkinAnalyses analyses() { return customer::SkinAnalyses(ws.ctx->operatorDesk()); }
    customer::SkinChecks checks() { return customer::SkinChecks(ws.ctx->operatorDesk()); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params, 0).toInt(); }
    QString value(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toString(); }

    void addCourse(const QString &id, const QString &name, const QString &design = {}, const QString &home = {})
    {
        db().exec(QStringLiteral("INSERT INTO Cs_SkinMrLcConfig (LcID, LcName, FuLiSheJi, FuLiGongXiao, HomeFuLi) "
                                 "VALUES (?, ?, ?, '', ?)"),
                  {id, name, design, home});
    }
    void addStep(const QString &lcId, int flow, const QString &what, int minutes, const QString &products = {})
    {
        db().exec(QStringLiteral("INSERT INTO Cs_SkinMrLcConfigDetail (LcID, FlowID, FuLiFlow, TimeMuch, ChanPinYiQi, FlowMemo) "
                                 "VALUES (?, ?, ?, ?, ?, '')"),
                  {lcId, flow, what, minutes, products});
    }
    // A phrase of the type; for an answer its result text, hint and course.
    void addPhrase(const QString &type, const QString &code, const QString &name, const QString &result = {},
                   const QString &hint = {}, const QString &course = {})
    {
        db().exec(QStringLiteral("INSERT INTO Cs_SkinCheckTypeDetail (ItemTypeID, ItemCode, ItemName, ItemMemo, FenXiJieGuo, "
                                 "TiShiNeiRong, ItemLinkID) VALUES (?, ?, ?, '', ?, ?, ?)"),
                  {type, code, name, result, hint, course});
    }
    // One answer "A<n>" for each of the eight questions, named "答<n>",
    // with its result text "结果<n>" unless told otherwise.
    void addAnswers(bool withResults = true)
    {
        for (int i = 0; i < 8; ++i)
            addPhrase(customer::skinQuestions()[i].typeId, QStringLiteral("A%1").arg(i + 1), QStringLiteral("答%1").arg(i + 1),
                      withResults ? QStringLiteral("结果%1").arg(i + 1) : QString(), QStringLiteral("提示%1").arg(i + 1));
    }
    // The eight questions as the questionnaire shows them with each
    // question's answer of the base data chosen.
    customer::SkinAnswersShown chooseAnswers()
    {
        customer::SkinAnswersShown shown;
        for (int i = 0; i < 8; ++i) {
            const QList<customer::SkinPhrase> answers = base().phrases(customer::skinQuestions()[i].typeId);
            if (!answers.isEmpty()) {
                shown[i].current = answers.first();
                shown[i].text = answers.first().ItemName;
            }
        }
        return shown;
    }
};

} // namespace lumba::test
