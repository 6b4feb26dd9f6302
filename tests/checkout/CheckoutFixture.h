#pragma once

// A checkout workstation on the sample store with its bills: sessions
// opened as the window opens them, the dialogs answered from a script.
#include "checkout/BillLinePricing.h"
#include "checkout/CheckoutSession.h"
#include "checkout/CheckoutSessionPricing.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "orders/OrderLine.h"
#include "tests/fixtures/SampleCheckout.h"
#include "tests/fixtures/SampleStore.h"

#include <QHash>
#include <memory>
#include <optional>

namespace lumba::test {

class ScriptedCheckoutDialogs : public checkout::CheckoutDialogs
{
public:
    struct Pad
    {
        QString text;
        double value = 0;
    };
    QList<Pad> pads;
    QList<checkout::AuditAnswer> audits;
    QList<double> proposals;
    QList<double> rateFields;
    QList<bool> pickLists;
    QStringList auditCodes;

    QString numberPad(double proposal, double *value) override
    {
        proposals << proposal;
        const Pad p = pads.isEmpty() ? Pad{QStringLiteral("n"), 0} : pads.takeFirst();
        *value = p.value;
        return p.text;
    }
    // Called as the supervisor dialog shows (a test presses keys meanwhile).
    std::function<void()> onSupervisor;

    checkout::AuditAnswer supervisor(const QString &code, double rateField, bool pickList) override
    {
        if (onSupervisor)
            onSupervisor();
        auditCodes << code;
        rateFields << rateField;
        pickLists << pickList;
        return audits.isEmpty() ? checkout::AuditAnswer{} : audits.takeFirst();
    }
};

// One workstation with the sample bills (the first one made also adds them).
struct CheckoutDesk
{
    CheckoutDesk(const TestDb &t, bool addBills, const QString &computer = QStringLiteral("TESTPC"))
        : ws(t, computer)
    {
        if (addBills) {
            addSampleCatalogue(ws.db());
            addSampleCards(ws.db());
            bills = addSampleCheckout(ws.db());
        }
        ws.loginAs(QStringLiteral("002"));
    }

    Workstation ws;
    SampleCheckout bills;
    ScriptedCheckoutDialogs dialogs;
    bool headOfficeUp = true;
    bool headOfficeSet = true; // false: the program gives no head-office connection at all
    bool priced = true; // sessions form their totals by the bill pricing
    // The pricing's settings for every session, as a window reads them from
    // the rows the program holds open; unset: read for each session.
    std::optional<checkout::CheckoutPricingSettings> heldPricing;
    QHash<QString, QString> memberIni; // section Member of the ini file

    Db &db() { return ws.db(); }

    std::unique_ptr<checkout::CheckoutSession> session(const QString &ktsn)
    {
        checkout::CheckoutEnvironment env{
            ws.db(),
            headOfficeSet ? std::function<Db *()>([this]() -> Db * { return headOfficeUp ? &ws.ctx->PubDM.ZdAdoConn() : nullptr; })
                          : std::function<Db *()>(),
            ws.clock,
            ws.prompter,
            dialogs,
            [this](const QString &section, const QString &key) {
                return section == QLatin1String("Member") ? memberIni.value(key, QStringLiteral("n")) : QStringLiteral("n");
            },
            ws.ctx->curPosName};
        checkout::CheckoutSettings settings = checkout::readCheckoutSettings(ws.db(), ws.ctx->curPosName);
        settings.EmployeName = ws.ctx->session.employeName();
        settings.isInputCaseMoney = ws.ctx->session.text(QStringLiteral("isInputCaseMoney"));
        auto s = std::make_unique<checkout::CheckoutSession>(std::move(env), settings, ktsn);
        if (priced)
            s->setPricing(std::make_unique<checkout::CheckoutSessionPricing>(heldPricing ? *heldPricing : pricingSettings()));
        s->BuziDate = QStringLiteral("2024-03-05");
        s->BanCiName = QStringLiteral("早班");
        return s;
    }

    // The pricing's settings from the settings rows as they stand now.
    checkout::CheckoutPricingSettings pricingSettings()
    {
        RowDataset sn(db(), QStringLiteral("SN_config"), QStringLiteral("RowID"));
        sn.open(QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"));
        RowDataset cy(db(), QStringLiteral("CY_config"), QStringLiteral("RowID"));
        cy.open(QStringLiteral("SELECT * FROM CY_config ORDER BY RowID LIMIT 1"));
        RowDataset local(db(), QStringLiteral("SN_LocalConfig"), QStringLiteral("CurPosName"));
        local.open(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = ?"), {ws.ctx->curPosName});
        return checkout::readCheckoutPricingSettings(sn, cy, local, db());
    }

    // Opened as the window opens it; false when the window would close.
    std::unique_ptr<checkout::CheckoutSession> open(const QString &ktsn, bool *stays = nullptr)
    {
        auto s = session(ktsn);
        s->ResetCardState();
        const bool ok = s->load();
        if (stays)
            *stays = ok;
        return s;
    }

    // What the bill pricing gives for a bill as it stands, with the
    // settings rows as they stand and the given amount edits.
    checkout::BillTotals pricedTotals(const QString &ktsn, const checkout::BillEdits &edits,
                                      checkout::LineSums *sums = nullptr)
    {
        const checkout::CheckoutPricingSettings settings = pricingSettings();
        checkout::TimeItemEnd end;
        const auto lines = checkout::BillLinePricing(db()).price(ktsn, settings.lines, end, ws.clock);
        if (sums)
            *sums = lines.sums;
        return checkout::CalBillMoney(lines.sums, edits, settings.totals);
    }

    // A timed line on the bill's first hand whose item has no pricing
    // rules: the pricing cannot price it.
    void addUnpricedTimedLine(const QString &ktsn, const QString &lsh)
    {
        auto lines = orders::orderLinesFromRecords(
            db().rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? ORDER BY BuyItemLsh LIMIT 1"), {ktsn}));
        orders::OrderLine l = lines.first();
        l.BuyItemLsh = lsh;
        l.DishTypeFlag = QStringLiteral("TIM");
        l.DishSN = QStringLiteral("T999");
        l.DishName = QStringLiteral("包厢计时");
        l.SvrStartTime = QStringLiteral("09:40");
        l.isMulPrice = QStringLiteral("s");
        orders::insertOrderLine(db(), l);
    }

    double lineRate(const QString &lsh)
    {
        return db().scalar(QStringLiteral("SELECT AgioRate FROM CY_BuyDish WHERE BuyItemLsh = ?"), {lsh}).toDouble();
    }
};

} // namespace lumba::test
