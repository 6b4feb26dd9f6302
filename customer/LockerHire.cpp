/*
 * Manages locker hire contracts in Cs_CabinetHireLog: it lists and searches them, prepares a
 * draft, saves it or puts it in force, ends it, and deletes drafts. A contract goes from draft "c"
 * to in force "y" to ended "n". Each write names the status it expects in its WHERE clause, so a
 * change made meanwhile elsewhere leaves the write with no row and the call refuses. Putting a
 * hire in force and ending it both write a cash row into CY_OpenXFK and rerun the board's hire
 * marking in the same transaction.
 */
#include "customer/LockerHire.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"
#include "customer/LockerBoard.h"
#include "members/CardStore.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

// One column list serves every read; hireRows takes values by position in this order, so the two
// must change together.
const QString kHireColumns = QStringLiteral(
    "SELECT OpLsh, CabinetCode, CardCode, CardFaceID, CardGroupID, ClientName, HireMoney, YaJinMoney, HireStatus, "
    "StartDate, EndDate, CreateDate, DutyCode, Operator, isAudit, AuditDate, Auditor, EndOperator, Memo "
    "FROM Cs_CabinetHireLog ");

QList<CabinetHire> hireRows(Db &db, const QString &where, const QVariantList &params)
{
    QList<CabinetHire> out;
    QSqlQuery q = db.exec(kHireColumns + where, params);
    while (q.next()) {
        CabinetHire h;
        int i = 0;
        // The first six columns are texts, then come the two amounts, then eleven texts; i carries
        // the position across the three groups.
        for (QString *t : {&h.OpLsh, &h.CabinetCode, &h.CardCode, &h.CardFaceID, &h.CardGroupID, &h.ClientName})
            *t = q.value(i++).toString();
        h.HireMoney = Money::fromVariant(q.value(i++));
        h.YaJinMoney = Money::fromVariant(q.value(i++));
        for (QString *t : {&h.HireStatus, &h.StartDate, &h.EndDate, &h.CreateDate, &h.DutyCode, &h.Operator, &h.isAudit,
                           &h.AuditDate, &h.Auditor, &h.EndOperator, &h.Memo})
            *t = q.value(i++).toString();
        // Trimmed so that a padded status code reads as the bare code.
        h.HireStatus = h.HireStatus.trimmed();
        out.append(h);
    }
    return out;
}

// A date as the contract takes it: exactly "yyyy-MM-dd".
bool isHireDate(const QString &text)
{
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Text that Money::parse rejects gives no amount; callers treat a blank deposit as zero before
// asking.
std::optional<Money> hireAmount(const QString &text)
{
    Money m;
    if (!Money::parse(text.trimmed(), &m))
        return std::nullopt;
    return m;
}

// A refusal carries only its message; hire and moneyRow keep their defaults.
HireResult refused(const QString &message)
{
    HireResult r;
    r.message = message;
    return r;
}

TimeStampedKey hireKey(const QString &hotelId)
{
    // The same key form both proposes the draft's key and inserts, so the key shown on a new draft
    // is the first one the insert tries.
    return TimeStampedKey::storeLongDateMillis(hotelId);
}

} // namespace

QString hireStatusText(const QString &status)
{
    const QString s = status.trimmed();
    if (s.compare(HireStatus::Draft, Qt::CaseInsensitive) == 0)
        return QStringLiteral("草稿");
    if (s.compare(HireStatus::InForce, Qt::CaseInsensitive) == 0)
        return QStringLiteral("租用");
    if (s.compare(HireStatus::Ended, Qt::CaseInsensitive) == 0)
        return QStringLiteral("到期");
    // An unknown code is shown as it is, trimmed.
    return s;
}

std::optional<HireMember> lookUpHireMember(Db &headOffice, const QString &number)
{
    return lookUpCardHolder(headOffice, number);
}

LockerHires::LockerHires(OperatorDesk desk) : m_db(desk.db), m_desk(std::move(desk)) {}

QString LockerHires::today() const
{
    return m_desk.clock.today().toString(QStringLiteral("yyyy-MM-dd"));
}

QList<CabinetHire> LockerHires::openHires() const
{
    // Drafts and hires in force, but not ended ones, grouped by locker and then by start.
    return hireRows(m_db, QStringLiteral("WHERE HireStatus IN ('y', 'c') ORDER BY CabinetCode, StartDate, OpLsh"), {});
}

QList<CabinetHire> LockerHires::search(const HireSearch &s) const
{
    // The range holds hires lying wholly inside it: starting on or after from and ending on or
    // before to. Each non-blank field adds an exact, trimmed match; a cabinet code alone gives
    // "WHERE StartDate >= ? AND EndDate <= ? AND CabinetCode = ?". The duty name is matched
    // against DutyCode, which newHire fills with the operator's name.
    QString where = QStringLiteral("WHERE StartDate >= ? AND EndDate <= ?");
    QVariantList params{s.from.toString(QStringLiteral("yyyy-MM-dd")), s.to.toString(QStringLiteral("yyyy-MM-dd"))};
    const struct
    {
        const QString &value;
        const char *column;
    } fields[] = {{s.cardFaceId, "CardFaceID"}, {s.cabinetCode, "CabinetCode"}, {s.dutyName, "DutyCode"}};
    for (const auto &f : fields) {
        if (f.value.trimmed().isEmpty())
            continue;
        where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(f.column));
        params << f.value.trimmed();
    }
    return hireRows(m_db, where + QStringLiteral(" ORDER BY CabinetCode, StartDate, OpLsh"), params);
}

QList<CabinetHire> LockerHires::inForceOf(const QString &cabinetCode) const
{
    return hireRows(m_db, QStringLiteral("WHERE HireStatus = 'y' AND CabinetCode = ? ORDER BY StartDate, OpLsh"),
                    {cabinetCode.trimmed()});
}

std::optional<CabinetHire> LockerHires::hire(const QString &opLsh) const
{
    // OpLsh is the insert's conflict target, so at most one row comes back.
    const QList<CabinetHire> rows = hireRows(m_db, QStringLiteral("WHERE OpLsh = ?"), {opLsh});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

CabinetHire LockerHires::newHire() const
{
    CabinetHire h;
    h.keyMoment = m_desk.clock.now();
    // The key is proposed from the same moment save inserts from, so the key on screen is tried
    // first.
    h.OpLsh = hireKey(m_desk.session.hotelId())
                  .freeKey(m_db, h.keyMoment, QStringLiteral("Cs_CabinetHireLog"), QStringLiteral("OpLsh"));
    h.HireStatus = HireStatus::Draft;
    const QDate day = m_desk.clock.today();
    h.StartDate = day.toString(QStringLiteral("yyyy-MM-dd"));
    // A new draft runs 30 days: a start on day D ends on D+30, both as yyyy-MM-dd.
    h.EndDate = day.addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    h.CreateDate = h.StartDate;
    h.AuditDate = h.StartDate;
    h.DutyCode = m_desk.session.employeName();
    h.Operator = m_desk.session.employeName();
    h.isAudit = QStringLiteral("n");
    return h;
}

// The order of the checks sets which message comes first: required fields, then the looked-up
// member, then the amounts, then the date formats. The typed number must equal the looked-up
// card's chip or face number, so a number changed after the lookup is refused until it is looked
// up again.
QString LockerHires::checkForm(const HireForm &form)
{
    if (form.cardText.trimmed().isEmpty())
        return QStringLiteral("请输入会员卡号!");
    if (form.cabinetText.trimmed().isEmpty())
        return QStringLiteral("请输入储物柜号!");
    const QString card = form.cardText.trimmed();
    if (!form.member || (card != form.member->CardCode.trimmed() && card != form.member->CardFaceID.trimmed()))
        return QStringLiteral("请输入会员卡号并回车!");
    if (form.createDate.trimmed().isEmpty())
        return QStringLiteral("请输入登记日期!");
    if (form.startDate.trimmed().isEmpty())
        return QStringLiteral("请输入开始日期!");
    if (form.endDate.trimmed().isEmpty())
        return QStringLiteral("请输入到期日期!");
    if (form.rentText.trimmed().isEmpty())
        return QStringLiteral("请输入租金!");
    // Amounts that are no number are refused before anything is written.
    if (!hireAmount(form.rentText))
        return QStringLiteral("租金输入不合法!");
    if (!form.depositText.trimmed().isEmpty() && !hireAmount(form.depositText))
        return QStringLiteral("押金输入不合法!");
    // A hire takes money in: a negative rent or deposit would pay cash out.
    if (hireAmount(form.rentText)->isNegative())
        return QStringLiteral("租金不能为负数!");
    if (!form.depositText.trimmed().isEmpty() && hireAmount(form.depositText)->isNegative())
        return QStringLiteral("押金不能为负数!");
    if (!isHireDate(form.startDate))
        return QStringLiteral("开始日期输入不合法!");
    if (!isHireDate(form.endDate))
        return QStringLiteral("到期日期输入不合法!");
    if (!isHireDate(form.createDate))
        return QStringLiteral("登记日期输入不合法!");
    return {};
}

QString LockerHires::checkLocker(const QString &cabinetCode) const
{
    const auto r = m_db.row(QStringLiteral("SELECT isStop FROM CY_CabinetDetail WHERE CabinetCode = ?"), {cabinetCode.trimmed()});
    if (!r)
        return QStringLiteral("该储物柜不存在,请重输入!");
    if (r->value(0).toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("该储物柜被停用!");
    return {};
}

HireResult LockerHires::save(const CabinetHire &contract, bool adding, const HireForm &form, bool putInForce,
                             const HireShift &shift)
{
    if (const QString refusal = checkForm(form); !refusal.isEmpty())
        return refused(refusal);
    // The form overrides the editable fields, and the member fields come from the looked-up card
    // rather than the typed text. Since checkForm passed, form.member and the rent amount are both
    // set.
    CabinetHire h = contract;
    h.CabinetCode = form.cabinetText.trimmed();
    h.CardCode = form.member->CardCode;
    h.CardFaceID = form.member->CardFaceID;
    h.CardGroupID = form.member->CardGroupID;
    h.ClientName = form.member->ClientName;
    h.HireMoney = *hireAmount(form.rentText);
    h.YaJinMoney = form.depositText.trimmed().isEmpty() ? Money() : *hireAmount(form.depositText);
    h.StartDate = form.startDate;
    h.EndDate = form.endDate;
    h.DutyCode = form.dutyName;
    h.Memo = form.memo;
    // A new hire always starts as an unaudited draft by this operator, dated today, even when it
    // is put in force in the same call.
    if (adding) {
        h.HireStatus = HireStatus::Draft;
        h.isAudit = QStringLiteral("n");
        h.Auditor.clear();
        h.AuditDate = today();
        h.CreateDate = today();
        h.Operator = m_desk.session.employeName();
    }
    // Putting a hire in force stamps the audit with today and the operator; a plain save leaves
    // the audit fields as they were.
    if (putInForce) {
        h.HireStatus = HireStatus::InForce;
        h.isAudit = QStringLiteral("y");
        h.AuditDate = today();
        h.Auditor = m_desk.session.employeName();
    }

    Db::Transaction tx(m_db);
    // The locker is checked again where the save is made.
    if (const QString refusal = checkLocker(h.CabinetCode); !refusal.isEmpty())
        return refused(refusal);
    // The eleven contract values shared by the insert and the update, in the column order of both
    // statements.
    const QVariantList contractValues{h.CabinetCode, h.CardCode,  h.CardFaceID,     h.CardGroupID,
                                      h.ClientName,  h.HireMoney.toVariant(), h.YaJinMoney.toVariant(),
                                      h.StartDate,   h.EndDate,   h.DutyCode,       h.Memo};
    if (adding) {
        // An empty value stands first, in the OpLsh position, with the other values after it in
        // the statement's order; h.OpLsh receives the key that insert returns.
        QVariantList values{QString()};
        values << contractValues
               << QVariantList{h.HireStatus, h.CreateDate, h.Operator, h.isAudit, h.AuditDate, h.Auditor};
        h.OpLsh = hireKey(m_desk.session.hotelId())
                      .insert(m_db, h.keyMoment.isValid() ? h.keyMoment : m_desk.clock.now(),
                              QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, CardCode, CardFaceID, "
                                             "CardGroupID, ClientName, HireMoney, YaJinMoney, StartDate, EndDate, DutyCode, "
                                             "Memo, HireStatus, CreateDate, Operator, isAudit, AuditDate, Auditor, "
                                             "EndOperator, isBackup, isTransfer) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 'n', 'n') "
                                             "ON CONFLICT (OpLsh) DO NOTHING"),
                              values);
    } else {
        // isBackup and isTransfer go back to 'n' on every update, as they start on insert.
        QString sql = QStringLiteral("UPDATE Cs_CabinetHireLog SET CabinetCode = ?, CardCode = ?, CardFaceID = ?, "
                                     "CardGroupID = ?, ClientName = ?, HireMoney = ?, YaJinMoney = ?, StartDate = ?, "
                                     "EndDate = ?, DutyCode = ?, Memo = ?, isBackup = 'n', isTransfer = 'n'");
        QVariantList values = contractValues;
        if (putInForce) {
            sql += QStringLiteral(", HireStatus = 'y', isAudit = 'y', AuditDate = ?, Auditor = ?");
            values << h.AuditDate << h.Auditor;
        }
        // Only a draft is saved over: another workstation may have put it
        // in force or deleted it meanwhile.
        values << h.OpLsh;
        // No row updated means the hire is no longer a draft or is gone; the refusal returns
        // before commit.
        if (m_db.execAffected(sql + QStringLiteral(" WHERE OpLsh = ? AND HireStatus = 'c'"), values) == 0)
            return refused(QStringLiteral("非草稿状态,不能编辑!"));
    }
    HireResult out;
    if (putInForce) {
        // A cash row is written only when rent or deposit is positive, as their sum: rent 100 and
        // deposit 50 give one row of 150.
        if (h.HireMoney > Money() || h.YaJinMoney > Money()) {
            writeMoneyRow(h, h.YaJinMoney + h.HireMoney,
                          QStringLiteral("收押金,") + h.ClientName + QLatin1Char(' ') + h.CardFaceID
                              + QStringLiteral(" 租期:") + h.StartDate + QStringLiteral("至") + h.EndDate,
                          shift);
            out.moneyRow = true;
        }
        // The refresh runs before commit, so the locker's hired mark and the contract are saved
        // together; it marks only free lockers, so an occupied locker keeps its status.
        LockerBoard(m_db).RefreshCabinetHireStatus(m_desk.clock.today());
    }
    tx.commit();
    out.outcome = HireOutcome::Done;
    out.hire = h;
    return out;
}

HireResult LockerHires::end(const QString &opLsh, const HireShift &shift)
{
    Db::Transaction tx(m_db);
    // The status guard lets a hire end only once: a draft, an ended hire or a missing key updates
    // no row. EndDate becomes today, whatever the contract said.
    if (m_db.execAffected(QStringLiteral("UPDATE Cs_CabinetHireLog SET HireStatus = 'n', EndDate = ?, EndOperator = ? "
                                         "WHERE OpLsh = ? AND HireStatus = 'y'"),
                          {today(), m_desk.session.employeName(), opLsh})
        == 0) {
        // The row is read again only to choose the message: a draft gets its own refusal, and
        // anything else is reported as already ended.
        const auto now = hire(opLsh);
        if (now && now->isDraft())
            return refused(QStringLiteral("该租用未生效,不能操作!"));
        return refused(QStringLiteral("该租用已操作过到期!"));
    }
    // The deposit as the row holds it, not as a screen last showed it.
    const CabinetHire h = *hire(opLsh);
    HireResult out;
    // A zero deposit writes no row; otherwise the deposit goes out as a negative amount, so a
    // deposit of 50 writes -50.
    if (!h.YaJinMoney.isZero()) {
        writeMoneyRow(h, -h.YaJinMoney, QStringLiteral("退押金,") + h.ClientName + QLatin1Char(' ') + h.CardFaceID, shift);
        out.moneyRow = true;
    }
    // This refresh marks only free lockers and does not release the one this hire held.
    LockerBoard(m_db).RefreshCabinetHireStatus(m_desk.clock.today());
    tx.commit();
    out.outcome = HireOutcome::Done;
    out.hire = h;
    return out;
}

HireResult LockerHires::remove(const QString &opLsh)
{
    // Only a draft is deleted; a hire in force, an ended hire or a missing key gives the refusal.
    if (m_db.execAffected(QStringLiteral("DELETE FROM Cs_CabinetHireLog WHERE OpLsh = ? AND HireStatus = 'c'"), {opLsh}) == 0)
        return refused(QStringLiteral("非草稿状态,不能删除!"));
    HireResult out;
    out.outcome = HireOutcome::Done;
    return out;
}

void LockerHires::writeMoneyRow(const CabinetHire &hire, Money amount, const QString &memo, const HireShift &shift)
{
    const QDateTime now = m_desk.clock.now();
    // The shift's business date when one is given, otherwise today; it fills both OpenDate and
    // CheckoutDate.
    const QString openDate = shift.businessDate.isEmpty() ? today() : shift.businessDate;
    // The row takes the hire's key as KTSN and the locker as HandCode, with isCheckout 'n'; the
    // signed amount is positive when money comes in and negative for a refund. Twelve values fill
    // the twelve placeholders.
    m_db.exec(QStringLiteral("INSERT INTO CY_OpenXFK (KTSN, HandCode, HotelID, MokuanID, HandTypeID, DepositMoney, "
                             "CheckTypeID, CheckTypeName, ToRmbRate, Operator, CreateDate, CreateTime, OpenDate, "
                             "CheckoutDate, BanCiName, isCheckout, CheckOperator, BankCardNo, CurPosName, Memo, "
                             "isTransfer, isBackup) "
                             "VALUES (?, ?, ?, 'JS', 'CHWJ', ?, 'XianJin', '现金', 1, ?, ?, ?, ?, ?, ?, 'n', '', '', ?, ?, "
                             "'n', 'n')"),
              {hire.OpLsh, hire.CabinetCode, m_desk.session.hotelId(), amount.toVariant(), m_desk.session.employeName(),
               now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm")), openDate, openDate,
               shift.shift, m_desk.curPosName, memo});
}

// The printed voucher: two heading lines, a rule of 52 dashes, the contract's fields with amounts
// to two decimals, then an empty signature line.
QStringList LockerHires::voucherLines(const QString &hotelName, const CabinetHire &hire, const QString &operatorName)
{
    return {QStringLiteral("  ") + hotelName,
            QStringLiteral("  储物柜租用凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("储物柜号:") + hire.CabinetCode,
            QStringLiteral("开始日期:") + hire.StartDate,
            QStringLiteral("结束日期:") + hire.EndDate,
            QStringLiteral("卡面编号:") + hire.CardFaceID,
            QStringLiteral("持卡姓名:") + hire.ClientName,
            QStringLiteral("租    金:") + hire.HireMoney.toString(2),
            QStringLiteral("押    金:") + hire.YaJinMoney.toString(2),
            QStringLiteral("登记日期:") + hire.CreateDate,
            QStringLiteral("操 作 员:") + operatorName,
            QStringLiteral("客人签名:")};
}

} // namespace lumba::customer
