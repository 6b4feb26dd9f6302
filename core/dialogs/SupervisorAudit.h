#pragma once

#include "core/OperatorDesk.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {

class RowDataset;

// What the authorisation asks of the person in front of the screen after
// the authoriser is known: a cancel or give reason (the reason dialogs;
// "n" when abandoned) or an amount (the number pad; "n" and 0 when
// abandoned). The dialogs answer with real windows, tests from a script.
class AuditQuestions
{
public:
    virtual ~AuditQuestions() = default;
    virtual QString cancelReason() = 0;
    virtual QString giveReason() = 0;
    // Shows the number pad with `amount`; returns its InputText and sets *value.
    virtual QString amount(double amount, double *value) = 0;
};

// The answer of an authorisation, as the dialogs hand it to their caller.
struct AuditOutcome
{
    QString AuditorName;       // EmployeName of the authoriser; empty when refused
    QString AuditResult;       // the code's result text; "n" when abandoned
    double AuditAgioRate = 0;  // discount limit (AgioRate) or the amount entered
    QString auditorOpLsh;      // the account that authorised
    QString auditorSN;

    // The caller's rule: a result that is neither "n" nor empty, and a name.
    bool granted() const
    {
        return !AuditorName.isEmpty() && !AuditResult.isEmpty() && AuditResult != QLatin1String("n");
    }
};

// Supervisor authorisation of a sensitive action, named by its code
// (ScreenSet, ChangeTime, ItemCancel, GuaZhang, AgioRate, ...). Only active
// accounts of a known store that hold the code's flag take part. One
// candidate account is looked up at a time by bound values and its
// password checked against the stored hash; no list of passwords is read.
// The account found is the one whose name, flags and limits make the result.
class SupervisorAudit
{
public:
    enum class Dialog { Card, PickList };

    enum class Step {
        Authorised,    // account holds the authoriser
        EmptyNumber,   // "工号卡号不能为空!", focus the number field
        NoMatch,       // "密码不正确或该卡没有该操作权限!", focus the number field
        NeedPassword,  // "密码不正确,请输入密码!", focus the password field
        FocusPassword, // Enter in the number field: go on to the password
        Nothing        // Enter in the number field matched nobody
    };
    struct CardCheck
    {
        Step step = Step::Nothing;
        std::optional<QSqlRecord> account;
        QString message() const;
    };

    // The settings flags that make an authorisation ask for a reason
    // (isItemCancelAudit, isAllCancelAudit, isGiveReason of the front-desk
    // configuration row, 'y' asks).
    struct ReasonFlags
    {
        bool itemCancel = false;
        bool billCancel = false;
        bool give = false;
    };
    // The flags as the front-desk configuration row holds them now; none
    // without the row.
    static ReasonFlags reasonFlagsOf(const RowDataset *snConfig);

    SupervisorAudit(const OperatorDesk &desk, ReasonFlags reasons, QString auditCode);

    static const QStringList &codes();
    static bool isKnownCode(const QString &code);
    const QString &code() const { return m_code; }

    // The pick list: OpLsh, EmployeSN, EmployeName of every account that
    // may authorise this code, by employee number.
    QList<QSqlRecord> accounts() const;
    // One account that may authorise this code, or none.
    std::optional<QSqlRecord> accountByOpLsh(const QString &opLsh) const;

    // The card dialog's OK (or Enter in the password field). With a
    // password, the account of that employee number, else of that audit
    // card, whose password it is. Without one, only an audit card number
    // authorises: an employee number alone never does, whatever the
    // account's password.
    CardCheck checkCard(const QString &number, const QString &password) const;
    // Enter in the number field (a card reader types the number and Enter).
    CardCheck enterInNumber(const QString &number, const QString &password) const;

    // The same two checks where a password is always needed (the kiosk).
    // An empty number (blanks count as text) is EmptyNumber. Without a
    // password the account of the number as typed, by employee number and
    // then by audit card, only asks for the password. With one, one account
    // is resolved from the trimmed number (employee number first, then audit
    // card) and the password checked against its hash; an unknown number is
    // checked against a dummy hash, so both refusals take as long.
    CardCheck checkCardWithPassword(const QString &number, const QString &password) const;
    CardCheck enterInNumberWithPassword(const QString &number, const QString &password) const;

    // The results of the code for the authorising account, asking for a
    // reason or an amount where the code and the settings say so. The card
    // dialog leaves the on-account amount as passed in; the pick list asks
    // for it on the number pad.
    AuditOutcome authorise(const QSqlRecord &account, Dialog dialog, AuditQuestions &questions,
                           double agioRateIn) const;

    // ScreenSet: the account becomes the logged-in operator (its row joined
    // with its store's name and code). Throws DbError.
    void becomeOperator(const QSqlRecord &account) const;
    // The operation-log row of a pick-list authorisation (signed, no password).
    void logPickListAuthorisation(const AuditOutcome &outcome) const;

    // Opening the card dialog or the pick list: SN_LocalConfig.KeyOperatorAuditMode
    // "0" (or unset) is the card dialog, any other value the pick list.
    static Dialog dialogFor(const QString &keyOperatorAuditMode);

private:
    std::optional<QSqlRecord> findBy(const QString &column, const QString &value, QString *passwordHash) const;
    // By employee number, else by audit card number.
    std::optional<QSqlRecord> resolve(const QString &number, QString *passwordHash) const;
    QString accountCondition() const;

    OperatorDesk m_desk;
    ReasonFlags m_reasons;
    QString m_code;
};

} // namespace lumba
