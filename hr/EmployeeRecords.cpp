/*
 * Reads and saves HR_Employe rows for the employee editor. One ordered table of columns, each with
 * a getter and a setter, yields the SELECT list, the record-to-Employee mapping and the names and
 * values of each UPDATE or INSERT, so these stay aligned. save() checks the required fields,
 * guards the employee number against duplicates, writes the row with its changed photos and
 * password, then mirrors the identity into GZ_BaseStandard and updates the dispatch queue memos,
 * all before one commit.
 */
#include "hr/EmployeeRecords.h"
#include "core/Db.h"
#include "core/PasswordHash.h"
#include "dispatch/PlateRows.h"
#include "dispatch/WaiterSetup.h"

#include <QSqlRecord>
#include <functional>

namespace lumba::hr {

namespace {

// One column of HR_Employe as the editor writes it: how to read it from a
// row and what to bind for it.
struct EmployeeColumn
{
    // The column name as it appears in the SELECT, UPDATE and INSERT text.
    const char *name;
    std::function<QVariant(const Employee &)> get;
    std::function<void(Employee &, const QVariant &)> set;
};

// One getter and setter pair per text member, chosen by pointer to member, so a new text column
// needs only its entry in the table.
template <QString Employee::*M>
EmployeeColumn textColumn(const char *name)
{
    return {name, [](const Employee &e) { return QVariant(e.*M); },
            [](Employee &e, const QVariant &v) { e.*M = v.toString(); }};
}

template <bool Employee::*M>
EmployeeColumn flagColumn(const char *name)
{
    // A flag is written as yn() of the bool and read back with isYes().
    return {name, [](const Employee &e) { return QVariant(yn(e.*M)); },
            [](Employee &e, const QVariant &v) { e.*M = isYes(v); }};
}

const QList<EmployeeColumn> &editedColumns()
{
    // This order is the order of the SELECT list and of every UPDATE and INSERT; fromRecord reads
    // by name, so it does not depend on it.
    static const QList<EmployeeColumn> columns = {
        textColumn<&Employee::EmployeSN>("EmployeSN"),
        textColumn<&Employee::EmployeName>("EmployeName"),
        textColumn<&Employee::Sex>("Sex"),
        textColumn<&Employee::Nation>("Nation"),
        textColumn<&Employee::CardCode>("CardCode"),
        {"Birthday", [](const Employee &e) { return e.Birthday.isValid() ? QVariant(e.Birthday) : QVariant(); },
         [](Employee &e, const QVariant &v) {
             // Only the first ten characters are parsed as yyyy-MM-dd, so a stored value with a
             // time after the date still reads; an unparsable text gives an invalid date, which
             // the getter writes back as NULL.
             e.Birthday = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
         }},
        textColumn<&Employee::WorkDate>("WorkDate"),
        textColumn<&Employee::KulturLevel>("KulturLevel"),
        textColumn<&Employee::Zzmm>("Zzmm"),
        textColumn<&Employee::Marriage>("Marriage"),
        textColumn<&Employee::JiGuan>("JiGuan"),
        textColumn<&Employee::Phone>("Phone"),
        textColumn<&Employee::TelPhone>("TelPhone"),
        textColumn<&Employee::HandSet>("HandSet"),
        textColumn<&Employee::Address>("Address"),
        textColumn<&Employee::Postcode>("Postcode"),
        textColumn<&Employee::Email>("Email"),
        textColumn<&Employee::School>("School"),
        textColumn<&Employee::ZhuanYe>("ZhuanYe"),
        textColumn<&Employee::JianLi>("JianLi"),
        textColumn<&Employee::Memo>("Memo"),
        textColumn<&Employee::HotelID>("HotelID"),
        textColumn<&Employee::DepartmentSN>("DepartmentSN"),
        textColumn<&Employee::DepartmentName>("DepartmentName"),
        textColumn<&Employee::EmployeTypeID>("EmployeTypeID"),
        textColumn<&Employee::EmployeTypeName>("EmployeTypeName"),
        textColumn<&Employee::ZhiWei>("ZhiWei"),
        textColumn<&Employee::JiShuZhiCheng>("JiShuZhiCheng"),
        textColumn<&Employee::BankAccount>("BankAccount"),
        textColumn<&Employee::introducer>("introducer"),
        flagColumn<&Employee::isFrock>("isFrock"),
        {"DepositaMoney", [](const Employee &e) { return e.DepositaMoney.toVariant(); },
         [](Employee &e, const QVariant &v) { e.DepositaMoney = Money::fromVariant(v); }},
        flagColumn<&Employee::isSaler>("isSaler"),
        flagColumn<&Employee::isOnline>("isOnline"),
        {"ShowOrder", [](const Employee &e) { return QVariant(e.ShowOrder); },
         [](Employee &e, const QVariant &v) { e.ShowOrder = v.toInt(); }},
        flagColumn<&Employee::isWaiter>("isWaiter"),
        textColumn<&Employee::WaiterLevelID>("WaiterLevelID"),
        textColumn<&Employee::WaiterGzRuleID>("WaiterGzRuleID"),
        textColumn<&Employee::ShiftCardCode>("ShiftCardCode"),
        textColumn<&Employee::WaiterRoomID>("WaiterRoomID"),
    };
    return columns;
}

// Read-only here: written by dispatch's rest-room setup or by nobody.
const char *const kReadOnlyColumns = "AviFile, ShiftCardMoney, ShiftCardPwd";

QString selectList()
{
    QStringList names;
    for (const EmployeeColumn &c : editedColumns())
        names << QString::fromLatin1(c.name);
    // AviFile, ShiftCardMoney and ShiftCardPwd are read after the edited columns but are not in
    // editedColumns(), so the editing loop in save() does not write them.
    return names.join(QStringLiteral(", ")) + QStringLiteral(", ") + QString::fromLatin1(kReadOnlyColumns);
}

Employee fromRecord(const QSqlRecord &r)
{
    Employee e;
    for (const EmployeeColumn &c : editedColumns())
        c.set(e, r.value(QString::fromLatin1(c.name)));
    e.AviFile = r.value(QStringLiteral("AviFile")).toString();
    e.ShiftCardMoney = Money::fromVariant(r.value(QStringLiteral("ShiftCardMoney")));
    // fromRecord keeps only whether a password is set; the stored value does not reach Employee.
    e.hasShiftCardPwd = !r.value(QStringLiteral("ShiftCardPwd")).toString().isEmpty();
    return e;
}

Employee trimmedCodes(Employee e)
{
    // Only the number and the shift card code are trimmed; other texts are saved as typed.
    e.EmployeSN = e.EmployeSN.trimmed();
    e.ShiftCardCode = e.ShiftCardCode.trimmed();
    return e;
}

// The extra columns one save writes besides the edited ones: photos and
// the password, each only when it changes.
void addChangedExtras(const EmployeeSave &s, QStringList &names, QVariantList &values)
{
    auto photo = [&](const char *column, const PhotoChange &change) {
        // Keep adds no column; Set binds the bytes, and any other kind binds a NULL typed as a
        // byte array, clearing the photo.
        if (change.kind == PhotoChange::Kind::Keep)
            return;
        names << QString::fromLatin1(column);
        values << (change.kind == PhotoChange::Kind::Set ? QVariant(change.bytes) : QVariant(QMetaType(QMetaType::QByteArray)));
    };
    photo("CardImage", s.cardImage);
    photo("LifePicture", s.lifePicture);
    // An empty new password means unchanged; a given one is stored only as PasswordHash::make's
    // result.
    if (!s.newShiftCardPwd.isEmpty()) {
        names << QStringLiteral("ShiftCardPwd");
        values << PasswordHash::make(s.newShiftCardPwd);
    }
}

} // namespace

QList<Employee> EmployeeRecords::list(const SqlFilter &filter)
{
    QList<Employee> out;
    // clause() and params come from the same SqlFilter, so its placeholders and values stay
    // matched.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM HR_Employe")
                                             + filter.clause() + QStringLiteral(" ORDER BY ShowOrder, EmployeSN"),
                                         filter.params))
        out.append(fromRecord(r));
    return out;
}

std::optional<Employee> EmployeeRecords::find(const QString &employeSN)
{
    const auto r = m_db.row(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM HR_Employe WHERE EmployeSN = ?"),
                            {employeSN.trimmed()});
    if (!r)
        return std::nullopt;
    return fromRecord(*r);
}

EmployeePhotos EmployeeRecords::photos(const QString &employeSN)
{
    const auto r = m_db.row(QStringLiteral("SELECT CardImage, LifePicture FROM HR_Employe WHERE EmployeSN = ?"),
                            {employeSN.trimmed()});
    // An employee with no row gives empty photos rather than an error.
    if (!r)
        return {};
    return {r->value(0).toByteArray(), r->value(1).toByteArray()};
}

Employee EmployeeRecords::newEmployee(const QString &hotelId, const QDate &today)
{
    Employee e;
    e.HotelID = hotelId;
    // The work date is kept as text in yyyy-MM-dd form, the same form Birthday is read in.
    e.WorkDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    return e;
}

const QStringList &EmployeeRecords::educationLevels()
{
    static const QStringList levels = {QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
                                       QStringLiteral("中专"), QStringLiteral("专科"), QStringLiteral("本科"),
                                       QStringLiteral("硕士"), QStringLiteral("博士"), QStringLiteral("博士后")};
    return levels;
}

const QStringList &EmployeeRecords::politicalStatuses()
{
    static const QStringList statuses = {QStringLiteral("无党人士"), QStringLiteral("团员"), QStringLiteral("党员")};
    return statuses;
}

EmployeeRecords::Check EmployeeRecords::check(const Employee &e)
{
    // The first missing field decides the answer: type, then number, then department.
    if (e.EmployeTypeID.trimmed().isEmpty())
        return Check::NoType;
    if (e.EmployeSN.trimmed().isEmpty())
        return Check::NoNumber;
    if (e.DepartmentName.trimmed().isEmpty())
        return Check::NoDepartment;
    return Check::Ok;
}

QString EmployeeRecords::checkText(Check c)
{
    switch (c) {
    case Check::NoType:
        return QStringLiteral("请选择员工类别!");
    case Check::NoNumber:
        return QStringLiteral("请输入工号!");
    case Check::NoDepartment:
        return QStringLiteral("请选择部门!");
    case Check::Ok:
        break;
    }
    // Ok has no message and gives an empty text.
    return {};
}

QString EmployeeRecords::rosterMemo(const Employee &e)
{
    // The native place and the memo joined by one blank: "A" and "B" give "A B".
    return e.JiGuan + QLatin1Char(' ') + e.Memo;
}

QString EmployeeRecords::queueMemo(const QString &banCiName, const Employee &e)
{
    return dispatch::hungPlateMemo(banCiName, rosterMemo(e));
}

void EmployeeRecords::addOperatorEmployee(const QString &employeSN, const QString &name, const QString &hotelId)
{
    const QString sn = employeSN.trimmed();
    // The number is compared without regard to case, so an existing "a01" stops an insert of
    // "A01"; an existing row is left unchanged.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE UPPER(EmployeSN) = UPPER(?)"), {sn}).toInt() > 0)
        return;
    // Nobody was asked the administrator's sex: it stays empty rather than
    // the new-employee default.
    m_db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, Sex) VALUES (?, ?, ?, '')"),
              {sn, name.trimmed(), hotelId.trimmed()});
}

EmployeeRecords::SaveResult EmployeeRecords::save(const EmployeeSave &s)
{
    // A refused employee returns before the transaction opens, so nothing is written.
    if (check(s.employee) != Check::Ok)
        return SaveResult::Refused;
    const Employee e = trimmedCodes(s.employee);
    const QString original = s.originalSN.trimmed();

    Db::Transaction tx(m_db);
    // A new employee counts as renumbered; a change of case only does not, so the row is not taken
    // for its own duplicate.
    const bool renumbered = original.isEmpty() || original.compare(e.EmployeSN, Qt::CaseInsensitive) != 0;
    if (renumbered
        && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE UPPER(EmployeSN) = UPPER(?)"), {e.EmployeSN})
                   .toInt()
               > 0)
        return SaveResult::DuplicateNumber;

    QStringList names;
    QVariantList values;
    for (const EmployeeColumn &c : editedColumns()) {
        names << QString::fromLatin1(c.name);
        values << c.get(e);
    }
    addChangedExtras(s, names, values);

    int updated = 0;
    // Taken on again: a dismissal left the day his service ended, and the
    // daily attendance leaves him out of every day from then on.
    const bool rehired = !original.isEmpty() && e.isOnline
                         && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE EmployeSN = ? "
                                                       "AND COALESCE(isOnline, 'n') <> 'y'"),
                                        {original})
                                    .toInt()
                                > 0;
    if (rehired) {
        names << QStringLiteral("ServerEndDate");
        // A NULL string clears ServerEndDate in the same UPDATE as the edited columns.
        values << QVariant(QMetaType(QMetaType::QString));
    }
    if (!original.isEmpty()) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        // The WHERE binds the original number, so renumbering rewrites EmployeSN in place; values
        // carry the new number.
        updated = m_db.execAffected(QStringLiteral("UPDATE HR_Employe SET ") + sets.join(QStringLiteral(", "))
                                        + QStringLiteral(" WHERE EmployeSN = ?"),
                                    values + QVariantList{original});
    }
    // Zero updated rows covers both a new employee and an original row deleted meanwhile; each
    // falls through to the insert.
    if (updated == 0) {
        // The number's unique index decides between two workstations that
        // both found it free: the later one inserts nothing.
        const QString marks = QStringLiteral("?, ").repeated(names.size() - 1) + QStringLiteral("?");
        if (m_db.execAffected(QStringLiteral("INSERT INTO HR_Employe (") + names.join(QStringLiteral(", "))
                                  + QStringLiteral(") VALUES (") + marks + QStringLiteral(") ON CONFLICT DO NOTHING"),
                              values)
            == 0)
            return SaveResult::DuplicateNumber;
    }
    // Runs after the employee row is written and before tx.commit(), so the base wage row and
    // queue memos are committed together with it.
    writeBaseWageRow(e);
    renameOnQueues(e);
    tx.commit();
    return SaveResult::Saved;
}

void EmployeeRecords::writeBaseWageRow(const Employee &e)
{
    const QVariantList identity = {e.EmployeName, e.DepartmentSN, e.DepartmentName, e.EmployeTypeID, e.EmployeTypeName,
                                   e.BankAccount, yn(e.isWaiter)};
    // identity is bound in the SET order with EmployeSN last for the WHERE; the INSERT below lists
    // EmployeSN in that same last place.
    const int updated = m_db.execAffected(QStringLiteral("UPDATE GZ_BaseStandard SET EmployeName = ?, DepartmentSN = ?, "
                                                         "DepartmentName = ?, EmployeTypeID = ?, EmployeTypeName = ?, "
                                                         "BankAccount = ?, isWaiter = ? WHERE EmployeSN = ?"),
                                          identity + QVariantList{e.EmployeSN});
    // Update first and insert only when no base row exists; a new row starts with isBackup and
    // isTransfer 'n'.
    if (updated == 0)
        m_db.exec(QStringLiteral("INSERT INTO GZ_BaseStandard (EmployeName, DepartmentSN, DepartmentName, EmployeTypeID, "
                                 "EmployeTypeName, BankAccount, isWaiter, EmployeSN, isBackup, isTransfer) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'n', 'n')"),
                  identity + QVariantList{e.EmployeSN});
}

void EmployeeRecords::renameOnQueues(const Employee &e)
{
    // Any value other than 男, an empty one included, is passed on as 女.
    const QString sex = e.Sex == QStringLiteral("男") ? QStringLiteral("男") : QStringLiteral("女");
    dispatch::updateWaiterMemos(m_db, e.EmployeSN, e.JiGuan, e.Memo, dispatch::WaiterIdentity{e.EmployeName, sex});
}

} // namespace lumba::hr
