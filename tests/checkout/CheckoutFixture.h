#pragma once

// A checkout workstation on the sample store with its bills: sessions
// opened as the window opens them, the dialogs answered from a script.
#include "checkout/CheckoutSession.h"
#include "core/Db.h"
#include "tests/fixtures/SampleCheckout.h"
#include "tests/fixtures/SampleStore.h"

#include <QHash>
#include <memory>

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
    checkout::AuditAnswer supervisor(const QString &code, double rateField, bool pickList) override
    {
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
    QHash<QString, QString> memberIni; // section Member of the ini file

    Db &db() { return ws.db(); }

    std::unique_ptr<checkout::CheckoutSession> session(const QString &ktsn)
    {
        checkout::CheckoutEnvironment env{
            ws.db(),
            [this]() -> Db * { return headOfficeUp ? &ws.ctx->PubDM.ZdAdoConn() : nullptr; },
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
        s->BuziDate = QStringLiteral("2024-03-05");
        s->BanCiName = QStringLiteral("早班");
        return s;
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

    double lineRate(const QString &lsh)
    {
        return db().scalar(QStringLiteral("SELECT AgioRate FROM CY_BuyDish WHERE BuyItemLsh = ?"), {lsh}).toDouble();
    }
};

} // namespace lumba::test
