#pragma once

#include "core/Money.h"
#include "members/MemberCards.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace lumba {
class Clock;
class Db;
class FingerprintEngine;
class Prompter;
} // namespace lumba

namespace lumba::members {
class CardStore;
} // namespace lumba::members

namespace lumba::checkout {

// The pages of the card dialog, in their tab order.
enum class CardPage { StoredValue, Discount, Points, OnAccount, Count, Photos };

// What the card dialog hands back: the card or client that pays for the
// bill or discounts it. An empty PayCardKind means no card.
struct CardChoice
{
    QString CardCode, PayCardKind, CardCanCredit;
    Money CardBalance, CardUsableMoney;
    double CardAgioRate = 1;
    QString CardTypeID, AttachCardCode;
};

// The figures a card page shows of the card found.
struct CardShown
{
    QString CardFaceID, ClientName, MoneyOrTimes, XFMoneyOrTimes, NowJiFen, isQianZhangXiaoFei, AgioRate;
    QString Memo, EndDate, HotelID, CreateDate, PrvRealDate;
};

// An on-account client of the client list.
struct CardClientRow
{
    QString WldwID, UnitName;
    double AgioRate = 1;
    Money LimitMoney, GuazhangMoney, XfSumMoney;
};
enum class CardClientColumn { WldwID, UnitName, AgioRate, LimitMoney, GuazhangMoney, XfSumMoney };

// A discount card of the store's list.
struct DiscountCardRow
{
    QString YHKName;
    double AgioRate = 1;
};

// The settings the dialog reads.
struct CardChoiceSettings
{
    QString isLsMemberInFd;   // sys_system: "n", "m" fingerprint as password, "k" fingerprint finds the card
    QString IcCardType;       // sys_system: "0"/empty none, "1" contact, "2" RF
    QString isCardUseLimit;   // CY_config: "y" a card's uses per business day are limited
    int isCardUseLimitTimes = 0;
    QString VisualCardCom;    // CY_config
    QString isCardTimesAuit;  // the operator may type card numbers
};
// Reads the settings rows; the operator's flag comes from the caller.
// Throws DbError.
CardChoiceSettings readCardChoiceSettings(Db &store, const QString &isCardTimesAuit);

struct CardChoiceEnvironment
{
    Db &store;
    std::function<Db *()> headOffice; // opened on demand; null when unreachable
    const Clock &clock;
    Prompter &prompter;
    // The card-and-password supervisor authorisation: its AuditResult.
    std::function<QString(const QString &auditCode)> askCardAudit;
    // The ini file, read fresh at every use (section, key).
    std::function<QString(const QString &, const QString &)> readIni;
    FingerprintEngine *fingerprint = nullptr; // none: the fingerprint buttons find nothing
};

// The decisions of the card dialog of the checkout, without its widgets:
// the card looked up by kind on the head office (a sub-card through its
// main card), typed numbers timed, password or fingerprint, the discount
// card and the on-account client, validity, the daily use limit and the
// supervisor rules of the OK step. The dialog copies its edits into the
// fields named after them before a call and shows them after it. Every
// method may throw DbError (the dialog shows the one error text).
class CardPaymentChoice
{
public:
    CardPaymentChoice(CardChoiceEnvironment env, CardChoiceSettings settings);

    // ---- input and output ----
    QString CheckoutDate;
    CardChoice out;
    QString AuditResult;

    // ---- the edits of the pages ----
    QString EdtIdCardCode, EdtIdCardPwd, EdtJiFenCard, EdtJiCiCardNo, EdtJiCiCardPwd;
    QString CbxYHK, EdtYhkNo;
    double EdtYhkRate = 0;
    QString EdtClientName;
    CardPage page = CardPage::StoredValue;
    QHash<int, CardShown> shown; // by page
    QList<DiscountCardRow> discountCards;
    QList<CardClientRow> clients;        // the list as loaded
    QList<CardClientRow> visibleClients; // as the filter leaves it
    int currentClient = -1;              // in visibleClients
    QByteArray ClientPhotoImg, ClientSignImg;
    QString FingerMatched; // "", "y" after a match, "n" after a capture without one
    bool HandTypeAllowed = false;
    int MaxTypeMilliSeconds = 300;
    bool closed = false; // the OK step or cancel closed the dialog

    // ---- steps ----
    // The dialog opens: the discount-card list, the typing limit, the
    // fingerprint engine. False when the engine would not start (after its
    // message; the dialog stays usable).
    bool show();
    // Another page: the client list on F5, the filter hidden elsewhere.
    void setPage(CardPage p);
    // The control of the page that takes the focus.
    QString pageFocus() const;
    // A key typed into a card-number edit holding `textBefore`.
    void keyPressed(const QString &textBefore);
    // Enter in the page's card-number edit: timed, then looked up.
    void enterNumber();
    // A number from a reader (never timed): into the page's edit and looked up.
    void deviceNumber(const QString &number);
    // An IC read starts: the outputs are reset before the reader is asked.
    void startRead();
    // "手工输卡审核".
    void handAudit();
    bool LookupCard(const QString &kind, const QString &number);
    // "置空" of the current page.
    void clearPage();
    // "Esc 放弃": empty outputs; the dialog closes.
    void cancel();
    // "+ 确 定": answers whether the dialog closes; *focus gets the control
    // that takes the focus when it stays.
    bool ok(QString *focus = nullptr);
    // A discount card chosen by name.
    void chooseDiscountCard(const QString &name);
    // Typing in the client filter.
    void filterClients(const QString &text);
    // The buttons "读指纹  ": false (after the message) when the finger may
    // not be read now.
    bool fingerprintButton();
    // A finger captured (its template as text).
    void fingerCaptured(const QString &templateText);
    // The engine stops (the dialog closes).
    void stopFingerprint();

    // The card row found by the last lookup, if any.
    const std::optional<members::MemberCard> &foundCard() const { return m_found; }

private:
    Db *headOffice();
    bool noHeadOffice();
    QString &numberEdit(CardPage p);
    QString pageKind(CardPage p) const;
    void resetOutputs();
    // The pictures of the card (or on-account client) just found.
    void ShowCardImages(const QString &code, bool client);
    // The main card of an attached card, when it is in use.
    static std::optional<members::MemberCard> LoadMainCard(members::CardStore &store, const QString &code);
    bool refuse(const QString &text);
    bool refuseNoHeadOffice();
    bool okCard(QString *focus);
    bool okDiscount(QString *focus);
    bool okClient(QString *focus);
    bool validAndAllowed();
    std::optional<members::MemberCard> readCard(Db &zd, const QString &where, const QList<QVariant> &values);
    bool fingerprintMode(QChar mode) const;

    CardChoiceEnvironment m_env;
    CardChoiceSettings m_settings;
    std::optional<members::MemberCard> m_found; // the card row read (a sub-card itself)
    bool m_clientsOpen = false;                 // the found dataset holds the client list
    QDateTime m_firstKey;
    QString m_fingerCard; // the card the last match was for
    int m_fpCache = 0;
    bool m_fpStarted = false;
};

} // namespace lumba::checkout
