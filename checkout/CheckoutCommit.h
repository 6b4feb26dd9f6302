#pragma once

#include "checkout/CheckoutSession.h"
#include "checkout/CheckoutCardEffects.h"
#include "core/CrossDbTransaction.h"
#include "core/Prompter.h"
#include "members/CardMedia.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lumba {
class OperatorSession;
}

namespace lumba::checkout {

// The settings rows the settlement reads (SN_config, CY_config).
struct CommitSettings
{
    QString isQdPDJlcInCw;        // "NW": signed, walked-out, manager's-meal and gift-card amounts stay out of the takings
    QString isWatierFeeInCw;      // "NW": the guests' tips stay out of the takings
    QString isCheckWaiterEndTime; // "y": technicians still serving return to the rotation
    QString isJsTcZJEAgio;        // "2": commissions follow the discount
    double WaiterTcRate = 1;
    QString cardAgioAudit;        // CY_config.isAgioAudit: "n" lets a member card approve the bill rate
    QString isVisualCard;         // CY_config: "y" writes the card face after the settlement
    QString VisualCardCom;        // CY_config: the card printer's port, as stored
    members::CardFootLines CardFoot; // CY_config.CardFoot1 to CardFoot10
};
// Throws DbError.
CommitSettings readCommitSettings(Db &store);

// The rewritable card printer the settlement writes the card face to (the
// window's is the device, DeviceVisualCard; tests record the text).
class VisualCardWriter
{
public:
    virtual ~VisualCardWriter() = default;
    virtual void WriteVisualCard(const QString &text) = 0;
};

class RecordedVisualCard : public VisualCardWriter
{
public:
    void WriteVisualCard(const QString &text) override { written << text; }
    QStringList written;
};

// The three states of a checkout window's settlement.
enum class CommitState {
    Idle,    // nothing running: the settle buttons work
    Saving,  // a settlement is deciding (a dialog may be open): presses do nothing
    Settled, // the bill is settled: presses write nothing and answer true
};

// What one press of a settle button came to.
enum class CommitResult {
    Settled,        // settled now: the window opens the drawer, prints and closes
    AlreadySettled, // settled by an earlier press: nothing written, nothing to open or print
    Busy,           // a settlement of this window is still deciding: nothing done
    Refused,        // a check, the authorisation or another workstation refused (message shown)
};

// SaveCheckOut: the settlement of the bill a checkout session holds. The
// checks, the discount approval and every question come first; then one
// unit of work over the store and the head office numbers the settlement,
// claims the bill (so that two workstations never settle one bill twice),
// checks that the bill's lines are those the window priced, gives back an
// earlier settlement's card effects, charges the cards, takes goods out of
// stock, recomputes commissions, writes the payment rows and the header,
// closes the hands (beds, technicians), settles the lines and uses the
// tickets — all of it commits, or none of it does.
class CheckoutCommit
{
public:
    CheckoutCommit(CheckoutSession &session, const OperatorSession &op, CommitSettings settings,
                   VisualCardWriter *visualCard = nullptr);

    // One press of a settle button. Refusals are shown (after the rollback)
    // through the session's prompter. A database failure rolls everything
    // back, returns to Idle and throws DbError for the screen's one error
    // path.
    CommitResult settle();
    // The same as true or false: true when the bill is settled (now or by
    // an earlier press).
    bool SaveCheckOut();

    CommitState state() const { return m_state; }
    // The text of the last refusal (empty when none was shown).
    const QString &refusal() const { return m_refusal; }

    // The other payments in the home currency: the payment slots of
    // another type that carry an amount, each at its type's rate to the
    // home currency when that is above 0.
    Money SumOtherPayMoney(const QString &checkTypeId) const;

    // The window enables and disables its two settle buttons here.
    std::function<void(bool enabled)> settleButtons;

    // Tests: called before each write of the settlement with its name
    // ("number", "undo", "cards", "points", "count", "stock", "commission",
    // "log", "payments", "header", "hands", "lines", "tickets"), and at the
    // steps of the cross-database commit.
    using WriteProbe = std::function<void(const QString &write)>;
    void setWriteProbe(WriteProbe probe) { m_writeProbe = std::move(probe); }
    void setCommitProbe(CrossDbTransaction::Probe probe) { m_commitProbe = std::move(probe); }

private:
    struct Refusal
    {
        QString text;
    };
    class Unit;

    bool prepare();
    bool check();
    bool approve();
    bool checkSpecialKinds();
    bool earlierCardEffects() const;
    void writeSettlement(Db *headOffice);
    void claim(Unit &u);
    void compareLines(Unit &u);
    void compareVouchers(Unit &u);
    void cardAndStockEffects(Unit &u);
    struct CardText
    {
        QString clientName, typeName, faceId;
        Money nowJiFen;
        QString endDate;
    };
    std::optional<CardText> readCardText(Unit &u, const QString &cardCode);
    void cardTexts(Unit &u, const PaySlot &slot, Money before, Money after);
    void writeCountCardRow(Unit &u, const std::function<CheckoutPayment()> &baseRow);
    void writePayments(Unit &u);
    void writeHeader(Unit &u);
    void closeHands(Unit &u);
    void settleLines(Unit &u);
    void useTickets(Unit &u);
    void probe(const QString &write);
    bool refuse(const QString &text, Prompter::Icon icon = Prompter::Icon::Information);

    CheckoutSession &m_s;
    const OperatorSession &m_op;
    CommitSettings m_settings;
    VisualCardWriter *m_visualCard = nullptr;
    CommitState m_state = CommitState::Idle;
    QString m_refusal;
    WriteProbe m_writeProbe;
    CrossDbTransaction::Probe m_commitProbe;

    // Work values of one settlement.
    double m_effectiveRate = 1;
    bool m_firstSettlement = true;
    bool m_cashWritten = false;
    Money m_qianDan, m_paoDan, m_jinLiCan, m_giveCard;
    Money m_pointsCardConsumption;
    QString m_cksn;
    CheckoutHeader m_header;
    QList<CardPayEffect> m_cardPays;
    std::optional<CountCardEffect> m_countCard;
};

} // namespace lumba::checkout
