/*
 * Decides who may authorise a sensitive action named by a code, and builds the result the dialogs
 * return. Each code maps to a condition on Sys_Account flags, which is appended to one shared
 * account select. As a result, the pick list, the single-account lookup and the card checks only
 * ever see accounts that hold that code's flag. The card checks look up one account by employee
 * number or audit card through findBy, which hands the stored hash out separately and strips it
 * from the record. authorise then turns the account into an AuditOutcome, asking AuditQuestions
 * for a reason or an amount according to the code, the dialog and the ReasonFlags given at
 * construction.
 */
#include "core/OperateLogTypes.h"
#include "core/dialogs/SupervisorAudit.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/PasswordHash.h"
#include "core/Rights.h"

#include <QHash>

namespace lumba {

namespace {

// The account flag each code asks for (columns of Sys_Account, alias a).
const QHash<QString, QString> &codeConditions()
{
    // Built once, on the first call. ScreenSet maps to an empty condition, so any active account
    // with a store qualifies. The four on-account codes share isKeyAudit, and ItemCancel also
    // accepts 's'. The keys are the same seventeen codes that codes() lists, so isKnownCode agrees
    // with the offered list.
    static const QHash<QString, QString> conditions = {
        {QStringLiteral("ScreenSet"), QString()},
        {QStringLiteral("ChangeTime"), QStringLiteral("a.isChangeTime = 'y'")},
        {QStringLiteral("ChangeNumber"), QStringLiteral("a.XdhChangeItemNumber = 'y'")},
        {QStringLiteral("ItemCancel"), QStringLiteral("a.isNorAudit IN ('y', 's')")},
        {QStringLiteral("BillCancel"), QStringLiteral("a.isNorAudit = 'y'")},
        {QStringLiteral("GuaZhang"), QStringLiteral("a.isKeyAudit = 'y'")},
        {QStringLiteral("QianDan"), QStringLiteral("a.isKeyAudit = 'y'")},
        {QStringLiteral("JinLiCan"), QStringLiteral("a.isKeyAudit = 'y'")},
        {QStringLiteral("PaoDan"), QStringLiteral("a.isKeyAudit = 'y'")},
        {QStringLiteral("PaiZhong"), QStringLiteral("a.isZhongFang = 'y'")},
        {QStringLiteral("ChangeWaiter"), QStringLiteral("a.isZhongFang = 'y'")},
        {QStringLiteral("AgioRate"), QStringLiteral("a.isAgioAudit = 'y'")},
        {QStringLiteral("GiveItem"), QStringLiteral("a.isGiveItemAudit = 'y'")},
        {QStringLiteral("ChangeBanCi"), QStringLiteral("a.isChangBanCiAudit = 'y'")},
        {QStringLiteral("ReCheckout"), QStringLiteral("a.ReCheckout = 'y'")},
        {QStringLiteral("SubToAgio"), QStringLiteral("a.SubToAgio = 'y'")},
        {QStringLiteral("CardAudit"), QStringLiteral("a.isCardTimesAuit = 'y'")},
    };
    return conditions;
}

// With the pick list, authorise asks these codes for an amount on the number pad instead of
// returning "y".
bool isOnAccountCode(const QString &code)
{
    return code == QLatin1String("GuaZhang") || code == QLatin1String("QianDan") || code == QLatin1String("JinLiCan")
           || code == QLatin1String("PaoDan");
}

// The result text for a reason code whose setting does not ask for a reason; it is neither empty
// nor "n", so granted() still holds.
const QString kNoReason = QStringLiteral("没说明原因");

} // namespace

// Only the three refusal steps carry text; Authorised, FocusPassword and Nothing fall to the
// default and give an empty message.
QString SupervisorAudit::CardCheck::message() const
{
    switch (step) {
    case Step::EmptyNumber:
        return QStringLiteral("工号卡号不能为空!");
    case Step::NoMatch:
        return QStringLiteral("密码不正确或该卡没有该操作权限!");
    case Step::NeedPassword:
        return QStringLiteral("密码不正确,请输入密码!");
    default:
        return {};
    }
}

// A null row leaves all three flags false. A column counts as set when its trimmed text is y in
// either case: " Y " sets it, while "n" or empty does not.
SupervisorAudit::ReasonFlags SupervisorAudit::reasonFlagsOf(const RowDataset *snConfig)
{
    if (!snConfig)
        return {};
    const auto yes = [&](const char *column) {
        return snConfig->text(QString::fromLatin1(column)).trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
    };
    return {yes("isItemCancelAudit"), yes("isAllCancelAudit"), yes("isGiveReason")};
}

SupervisorAudit::SupervisorAudit(const OperatorDesk &desk, ReasonFlags reasons, QString auditCode)
    : m_desk(desk), m_reasons(reasons), m_code(std::move(auditCode))
{
}

// Holds the same codes as codeConditions, in a fixed display order, since the hash keeps no order.
const QStringList &SupervisorAudit::codes()
{
    static const QStringList all = {
        QStringLiteral("ScreenSet"), QStringLiteral("ChangeTime"), QStringLiteral("ChangeNumber"),
        QStringLiteral("ItemCancel"), QStringLiteral("BillCancel"), QStringLiteral("GuaZhang"),
        QStringLiteral("QianDan"), QStringLiteral("JinLiCan"), QStringLiteral("PaoDan"),
        QStringLiteral("PaiZhong"), QStringLiteral("ChangeWaiter"), QStringLiteral("AgioRate"),
        QStringLiteral("GiveItem"), QStringLiteral("ChangeBanCi"), QStringLiteral("ReCheckout"),
        QStringLiteral("SubToAgio"), QStringLiteral("CardAudit")};
    return all;
}

bool SupervisorAudit::isKnownCode(const QString &code)
{
    return codeConditions().contains(code);
}

// The text goes after the WHERE of kAccountSelect and starts with " AND ", so it extends the
// isStop filter; ScreenSet adds nothing.
QString SupervisorAudit::accountCondition() const
{
    // A code outside the table is not accepted: nobody may authorise it.
    const auto it = codeConditions().constFind(m_code);
    if (it == codeConditions().constEnd())
        return QStringLiteral(" AND 1 = 0");
    return it->isEmpty() ? QString() : QStringLiteral(" AND ") + *it;
}

// %1 is an extra select column: empty for lists, and ", a.Password" only inside findBy. The join
// drops accounts whose HotelID has no HR_Corp row.
static const QString kAccountSelect = QStringLiteral(
    "SELECT a.OpLsh, a.EmployeSN, a.EmployeName, a.AuditKaHao, a.AgioRate, a.HotelID, c.HotelName, c.HotelHpCode%1 "
    "FROM Sys_Account a JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.isStop = 'n'");

QList<QSqlRecord> SupervisorAudit::accounts() const
{
    return m_desk.db.rows(kAccountSelect.arg(QString()) + accountCondition() + QStringLiteral(" ORDER BY a.EmployeSN"));
}

// Because the code condition applies here too, the OpLsh of an account without the flag yields
// none.
std::optional<QSqlRecord> SupervisorAudit::accountByOpLsh(const QString &opLsh) const
{
    return m_desk.db.row(kAccountSelect.arg(QString()) + accountCondition() + QStringLiteral(" AND a.OpLsh = ?"),
                          {opLsh});
}

// An empty value returns none without a query, so an empty field never matches an account with an
// empty number. When several accounts share the value, ORDER BY with LIMIT 1 takes the lowest
// EmployeSN.
std::optional<QSqlRecord> SupervisorAudit::findBy(const QString &column, const QString &value,
                                                  QString *passwordHash) const
{
    if (value.isEmpty())
        return std::nullopt;
    // column is one of our own two names, never outside text.
    auto row = m_desk.db.row(kAccountSelect.arg(QStringLiteral(", a.Password")) + accountCondition()
                                  + QStringLiteral(" AND a.") + column + QStringLiteral(" = ? ORDER BY a.EmployeSN LIMIT 1"),
                              {value});
    if (!row)
        return std::nullopt;
    if (passwordHash)
        *passwordHash = row->value(QStringLiteral("Password")).toString();
    // The hash leaves only through passwordHash; removing the column keeps it out of the record
    // the dialogs and AuditOutcome receive.
    row->remove(row->indexOf(QStringLiteral("Password")));
    return row;
}

// Example: number "1001" with password "abc". The employee-number account is tried first and wins
// only if the hash verifies. Otherwise the audit-card account with the same text is tried, and
// failing both gives NoMatch. A failed verify on the first column does not stop the second.
SupervisorAudit::CardCheck SupervisorAudit::checkCard(const QString &number, const QString &password) const
{
    const QString no = number.trimmed();
    const QString pwd = password.trimmed();
    if (no.isEmpty())
        return {Step::EmptyNumber, std::nullopt};
    if (!pwd.isEmpty()) {
        for (const QString &column : {QStringLiteral("EmployeSN"), QStringLiteral("AuditKaHao")}) {
            QString hash;
            if (auto acc = findBy(column, no, &hash); acc && PasswordHash::verify(pwd, hash))
                return {Step::Authorised, acc};
        }
        return {Step::NoMatch, std::nullopt};
    }
    // Without a password only the audit card itself authorises.
    if (auto card = findBy(QStringLiteral("AuditKaHao"), no, nullptr))
        return {Step::Authorised, card};
    // A known employee number without a password is asked for one rather than refused; an unknown
    // number is NoMatch.
    if (findBy(QStringLiteral("EmployeSN"), no, nullptr))
        return {Step::NeedPassword, std::nullopt};
    return {Step::NoMatch, std::nullopt};
}

// Any password already typed only moves focus, leaving the decision to checkCard on OK. Otherwise
// a swiped audit card authorises at once and an employee number moves to the password. Empty text
// matches nobody in findBy and gives Nothing.
SupervisorAudit::CardCheck SupervisorAudit::enterInNumber(const QString &number, const QString &password) const
{
    if (!password.trimmed().isEmpty())
        return {Step::FocusPassword, std::nullopt};
    const QString no = number.trimmed();
    if (auto card = findBy(QStringLiteral("AuditKaHao"), no, nullptr))
        return {Step::Authorised, card};
    if (findBy(QStringLiteral("EmployeSN"), no, nullptr))
        return {Step::FocusPassword, std::nullopt};
    return {Step::Nothing, std::nullopt};
}

// The employee number wins: when a value matches both an EmployeSN and an AuditKaHao, only the
// employee's account and its hash are used.
std::optional<QSqlRecord> SupervisorAudit::resolve(const QString &number, QString *passwordHash) const
{
    if (auto acc = findBy(QStringLiteral("EmployeSN"), number, passwordHash))
        return acc;
    return findBy(QStringLiteral("AuditKaHao"), number, passwordHash);
}

SupervisorAudit::CardCheck SupervisorAudit::checkCardWithPassword(const QString &number, const QString &password) const
{
    if (number.isEmpty())
        return {Step::EmptyNumber, std::nullopt};
    const QString pwd = password.trimmed();
    if (pwd.isEmpty())
        return {resolve(number, nullptr) ? Step::NeedPassword : Step::NoMatch, std::nullopt};
    QString hash;
    auto acc = resolve(number.trimmed(), &hash);
    if (!acc) {
        // Its result is not used; the step is NoMatch either way.
        PasswordHash::verifyDummy(pwd);
        return {Step::NoMatch, std::nullopt};
    }
    if (!PasswordHash::verify(pwd, hash))
        return {Step::NoMatch, std::nullopt};
    return {Step::Authorised, acc};
}

// Unlike enterInNumber, the password is not trimmed here, so blanks still move focus to it, and an
// audit card never authorises on Enter alone.
SupervisorAudit::CardCheck SupervisorAudit::enterInNumberWithPassword(const QString &number,
                                                                      const QString &password) const
{
    if (!password.isEmpty())
        return {Step::FocusPassword, std::nullopt};
    return {resolve(number, nullptr) ? Step::FocusPassword : Step::Nothing, std::nullopt};
}

// OpLsh and SN are read before the refusal check, so even a refusal carries them. An empty
// EmployeName is a refusal: result "n" and rate 0. Otherwise exactly one branch sets the result.
// For example, AgioRate replaces agioRateIn with the account's own AgioRate, while GuaZhang from
// the card dialog falls through to "y" and keeps agioRateIn.
AuditOutcome SupervisorAudit::authorise(const QSqlRecord &account, Dialog dialog, AuditQuestions &questions,
                                        double agioRateIn) const
{
    AuditOutcome out;
    out.AuditorName = account.value(QStringLiteral("EmployeName")).toString();
    out.auditorOpLsh = account.value(QStringLiteral("OpLsh")).toString();
    out.auditorSN = account.value(QStringLiteral("EmployeSN")).toString();
    out.AuditAgioRate = agioRateIn;
    if (out.AuditorName.isEmpty()) {
        out.AuditResult = QStringLiteral("n");
        out.AuditAgioRate = 0;
        return out;
    }
    // A reason dialog appears only when the matching setting asks; give selects giveReason over
    // cancelReason.
    const auto reasonWhen = [&](bool asked, bool give) {
        if (!asked)
            return kNoReason;
        return give ? questions.giveReason() : questions.cancelReason();
    };
    if (m_code == QLatin1String("ItemCancel")) {
        out.AuditResult = reasonWhen(m_reasons.itemCancel, false);
    } else if (m_code == QLatin1String("BillCancel")) {
        out.AuditResult = reasonWhen(m_reasons.billCancel, false);
    } else if (m_code == QLatin1String("GiveItem")) {
        out.AuditResult = reasonWhen(m_reasons.give, true);
    } else if (m_code == QLatin1String("PaiZhong")) {
        out.AuditResult = out.auditorSN;
    } else if (m_code == QLatin1String("AgioRate")) {
        out.AuditResult = out.AuditorName;
        out.AuditAgioRate = account.value(QStringLiteral("AgioRate")).toDouble();
    } else if (isOnAccountCode(m_code) && dialog == Dialog::PickList) {
        double value = 0;
        out.AuditResult = questions.amount(agioRateIn, &value);
        out.AuditAgioRate = value;
    } else {
        out.AuditResult = QStringLiteral("y");
    }
    return out;
}

// Rereads the full account row by OpLsh, because the passed record holds only the select list's
// columns. If the account has since been stopped or removed, the session is left unchanged.
void SupervisorAudit::becomeOperator(const QSqlRecord &account) const
{
    const auto row = m_desk.db.row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                   "JOIN HR_Corp c ON c.HotelID = a.HotelID "
                                                   "WHERE a.OpLsh = ? AND a.isStop = 'n'"),
                                    {account.value(QStringLiteral("OpLsh"))});
    if (row)
        m_desk.session.setRow(*row);
}

// The log message names the code, SN and name; the result text is passed as the final argument.
void SupervisorAudit::logPickListAuthorisation(const AuditOutcome &outcome) const
{
    WriteOperateLog(m_desk.db, m_desk.stamp(), OperateLogType::SH,
                    QStringLiteral("签字审核 %1: %2 %3").arg(m_code, outcome.auditorSN, outcome.AuditorName),
                    outcome.AuditResult);
}

// Example: "", " 0" and "0" give Card; "1" or "2" give PickList.
SupervisorAudit::Dialog SupervisorAudit::dialogFor(const QString &keyOperatorAuditMode)
{
    const QString mode = keyOperatorAuditMode.trimmed();
    return mode.isEmpty() || mode == QLatin1String("0") ? Dialog::Card : Dialog::PickList;
}

} // namespace lumba
