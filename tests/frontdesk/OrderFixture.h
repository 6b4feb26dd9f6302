/*
 * Builds a test desk where the order adders run against one stored hand, and a host answers with
 * values the test sets in advance. OrderDesk's constructor seeds rows through the base desk's
 * database and makes W1 this workstation's warehouse. It then reads the hand of bill KP1 back into
 * the adders and fixes their business date, shift and position. OrderTestHost stands in for the
 * window: it logs every prompt and message and hands back a preset employee. For a technician it
 * either declines or runs a real TechnicianChoice, then copies the line and claim back. The
 * setting helpers reload the cached config queries so later reads see each change.
 */
#pragma once

// A workstation on the sample store and dispatch rows with one open bill
// "KP1" on place A01, a bar good stocked in warehouse W1 (this computer's),
// a timed item, and the adders of the order window working on that hand
// with a host that chooses technicians through the real technician choice.
#include "core/Ids.h"
#include "dispatch/TechnicianChoice.h"
#include "frontdesk/HandRow.h"
#include "frontdesk/OrderEntry.h"
#include "tests/dispatch/ChoiceFixture.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QStringList>

namespace lumba::test {

// Answers are read at call time, so a test may change technician, shiftKind or employee between
// adder calls.
class OrderTestHost : public frontdesk::OrderHost
{
public:
    explicit OrderTestHost(AppContext &ctx) : m_ctx(ctx) {}

    // The technician typed in the choice; empty: the choice is left.
    QString technician;
    // The kind chosen in the choice; empty: the one it opens with.
    QString shiftKind;
    // Returned unchanged by every chooseEmployee call, whatever the prompt.
    frontdesk::PersonChoice employee;
    // One entry per host prompt, in call order: the literal "technician" for each technician
    // choice, and the prompt text for each employee choice.
    QStringList prompts;
    QStringList messages;
    // Host of each TechnicianChoice opened here; one instance serves all choices, so whatever it
    // records accumulates across them.
    RecordingHost choiceHost;

    // The prompt is logged even when the answer is "n". Line and claim are written only after
    // accept succeeds; on either "n" path they stay as passed in.
    QString chooseTechnician(orders::OrderLine &line, std::optional<dispatch::TechnicianClaim> &claim) override
    {
        prompts << QStringLiteral("technician");
        if (technician.isEmpty())
            return QStringLiteral("n");
        dispatch::TechnicianChoice choice(m_ctx.operatorDesk(), m_ctx.prompter, choiceHost);
        // Set before open, so the choice already knows the line is new while it opens.
        choice.setNewLine(true);
        choice.open(line, false);
        // Applied after open, because open sets the kind the choice starts with.
        if (!shiftKind.isEmpty())
            choice.setShiftKind(shiftKind);
        if (!choice.accept(technician))
            return QStringLiteral("n");
        line = choice.line();
        claim = choice.claim();
        return QStringLiteral("y");
    }
    frontdesk::PersonChoice chooseEmployee(const QString &prompt) override
    {
        prompts << prompt;
        return employee;
    }
    void information(const QString &text) override { messages << text; }

private:
    // Held by reference, so the context must outlive the host.
    AppContext &m_ctx;
};

struct OrderDesk : ChoiceDesk
{
    // Member initializers have already built orderHost and adders before this body runs, so the
    // hand and dates are set on existing adders here, last.
    OrderDesk()
    {
        Db &d = db();
        frontdesk::Hand h = handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("A01"), QStringLiteral("01"));
        h.OpenTime = QStringLiteral("09:30");
        // The hand is stored first; the adders below read it back from the database instead of
        // using h.
        frontdesk::insertHand(d, h);
        d.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag, ShowOrder, isStop) "
                              "VALUES ('YJL01', '饮料', 'YJL', 1, 'n')"));
        d.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, ChengBen, Pinyinma, "
                              "isWater, isStop) VALUES ('W001', '可乐', 'YJL01', '饮料', '瓶', 3, 'kl', 'y', 'n')"));
        // Sale price 10 for store 01, with no percentage.
        d.exec(QStringLiteral("INSERT INTO CK_WaterPrice (GoodsID, HotelID, Price, isPercent) VALUES ('W001', '01', 10, 'n')"));
        // Fifty in W1, the warehouse set below, so the good is in stock where this workstation
        // draws from.
        d.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES ('W001', 'W1', 50)"));
        // Item 9001 is timed (isTime 'y') at 60 per unit, needs no waiter and follows no shift
        // rule.
        d.exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price, isTime, "
                              "TimeMuch, isNeedWaiter, isShiftRule, isPercent, IsAgio, AgioRate, isPriceByUnit, isStop, pinyinma) "
                              "VALUES ('9001', '包厢计时', 'TIM', '计时计价类', '小时', 60, 'y', 0, 'n', 'n', 'n', 'n', 1, 'm', 'n', 'bxjs')"));
        setWarehouse(QStringLiteral("W1"));
        // first() relies on the insert above; with no hand for KP1 the list would be empty.
        adders.hand = frontdesk::billHands(d, QStringLiteral("KP1")).first();
        // Fixed business date, shift and position, so stored lines carry known values.
        adders.BuziDate = QStringLiteral("2024-03-05");
        adders.BanCiName = QStringLiteral("早班");
        adders.CurPosName = QStringLiteral("TESTPC");
    }

    void setWarehouse(const QString &warehouse) { setLocalSetting(QStringLiteral("WarehouseID"), warehouse); }
    // Without the reload, the cached local-config query keeps serving the old value to later
    // reads.
    void setLocalSetting(const QString &column, const QString &v)
    {
        setLocal(column, v);
        ws.ctx->Mz_Dm->qrySys_LocalConfig.reload();
    }
    void setGlobalSetting(const QString &column, const QString &v)
    {
        // There is no WHERE, so the column is set on every SN_config row. The column name is
        // pasted into the SQL text, so it must be a real column.
        db().exec(QStringLiteral("UPDATE SN_config SET %1 = ?").arg(column), {v});
        ws.ctx->Mz_Dm->qrySys_config.reload();
    }

    // The set-item tables, as the set editor keeps them.
    void addSetTables()
    {
        const QString text = db().typeFor(QStringLiteral("TEXT"));
        const QString money = db().typeFor(QStringLiteral("MONEY"));
        // IF NOT EXISTS lets a test call this more than once; column types come from typeFor
        // rather than being written literally.
        db().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CY_TaoCai (TaoCaiID %1, TaoCaiName %1, UnitID %1, Price %2, "
                                 "ChengBen %2, IsAgio %1, AgioRate %2, isSaleTc %1, isChoiceSaler %1, isStop %1)")
                      .arg(text, money));
        db().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CY_DishPriceByUnit (DishSN %1, UnitID %1, Price %2, ChengBen %2)")
                      .arg(text, money));
    }
    void addSet(const QString &id, const QString &name, int price)
    {
        // Every set gets unit 套, cost 20, discount allowed at rate 0.9, no sale commission and no
        // salesperson choice.
        db().exec(QStringLiteral("INSERT INTO CY_TaoCai (TaoCaiID, TaoCaiName, UnitID, Price, ChengBen, IsAgio, AgioRate, isSaleTc, "
                                 "isChoiceSaler, isStop) VALUES (?, ?, '套', ?, 20, 'y', 0.9, 'n', 'n', 'n')"),
                  {id, name, price});
    }
    // Each part gets a Percentage of 15; kind is stored as the part's item kind flag.
    void addSetPart(const QString &set, const QString &item, const QString &name, const QString &kind, double number,
                    const QString &unit = QStringLiteral("钟"))
    {
        db().exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemName, ItemTypeFlg, UnitID, Number, Percentage) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 15)"),
                  {set, item, name, kind, unit, number});
    }

    // Special prices, as the catalogue keeps them.
    void addSpecialPriceTable()
    {
        const QString text = db().typeFor(QStringLiteral("TEXT"));
        db().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CY_PushItem (TePriceLsh %1, ItemCode %1, ItemName %1, ItemTypeFlg %1, "
                                 "UnitID %1, Price %2, JzPrice %2, isUse %1, Xq1 %1, Xq2 %1, Xq3 %1, Xq4 %1, Xq5 %1, Xq6 %1, "
                                 "Xq7 %1, StartTime %1, EndTime %1)")
                      .arg(text, db().typeFor(QStringLiteral("MONEY"))));
    }
    // days gives one character per weekday for Xq1 to Xq7 and needs exactly seven to fill the
    // placeholders; the default allows every day. The unit is fixed, JzPrice is 0, the row is in
    // use and no ItemName is stored.
    void addSpecialPrice(const QString &key, const QString &item, const QString &kind, const QString &start, const QString &end,
                         int price, const QString &days = QStringLiteral("yyyyyyy"))
    {
        // Values follow the placeholder order: code, item, kind, unit, price, start, end, then the
        // seven day flags appended below.
        QVariantList v{key, item, kind, QStringLiteral("特价份"), price, start, end};
        for (const QChar c : days)
            v << QString(c);
        db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemTypeFlg, UnitID, Price, JzPrice, isUse, StartTime, "
                                 "EndTime, Xq1, Xq2, Xq3, Xq4, Xq5, Xq6, Xq7) VALUES (?, ?, ?, ?, ?, 0, 'y', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  v);
    }

    // Lines of hand KP1 on bill KP1 only.
    QList<orders::OrderLine> lines() { return frontdesk::handLines(db(), QStringLiteral("KP1"), QStringLiteral("KP1")); }
    // Counts the lines of every bill, not just KP1.
    int allLines() { return count(QStringLiteral("CY_BuyDish")); }

    // Declared before adders, which take a reference to it; member order makes it exist first.
    OrderTestHost orderHost{*ws.ctx};
    frontdesk::OrderAdders adders{ws.ctx->operatorDesk(), ws.ctx->Mz_Dm.get(), orderHost};
};

} // namespace lumba::test
