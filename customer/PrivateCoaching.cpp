/*
 * Stores and loads private coaching lesson sales and the uses drawn on them, for the dialogs, the
 * member entrance and the shift handover. CoachingSales checks a sale form, then inserts or
 * updates a row in JS_XsSelfTeacherLog, and it may overwrite a stored row only while that row is
 * still a draft. CoachingUses checks a use form, raises the chosen sale's UseNumber and writes the
 * JS_XfSelfTeacherLog row inside one transaction. Reads go through saleRows and useRows, which map
 * column positions onto struct fields. Every date is handled as "yyyy-MM-dd" text.
 */
#include "customer/PrivateCoaching.h"

#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/StockBillServices.h"
#include "core/TimeStampedKey.h"
#include "members/CardStore.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

// The column order is what saleRows reads by position: ten texts, then the four amounts Number to
// UseNumber, then ten more texts, 24 in all. The trailing space lets a WHERE clause be appended
// directly.
const QString kSaleColumns = QStringLiteral(
    "SELECT OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, ItemCode, ItemName, ItemTypeFlg, TeacherCode, TeacherName, "
    "Number, Price, SumMoney, UseNumber, isGive, CreateDate, Operator, EndDate, Memo, isAudit, OpenDate, BanCiName, Auditor, "
    "DutyCode FROM JS_XsSelfTeacherLog ");

// The column order is what useRows reads by position: eleven texts, Number, then four texts, 16 in
// all.
const QString kUseColumns = QStringLiteral(
    "SELECT OpLsh, ParentOpLsh, CardCode, CardFaceID, CardGroupID, ClientName, ItemCode, ItemName, ItemTypeFlg, TeacherCode, "
    "TeacherName, Number, CreateDate, Operator, Memo, isAudit FROM JS_XfSelfTeacherLog ");

// Runs the fixed select with the caller's clause and parameters and fills one CoachingSale per
// row. The index i advances across the three loops, so reordering a field list or kSaleColumns
// shifts every later field.
QList<CoachingSale> saleRows(Db &db, const QString &where, const QVariantList &params)
{
    QList<CoachingSale> out;
    QSqlQuery q = db.exec(kSaleColumns + where, params);
    while (q.next()) {
        CoachingSale s;
        int i = 0;
        for (QString *t : {&s.OpLsh, &s.CardCode, &s.CardFaceID, &s.CardGroupID, &s.ClientName, &s.ItemCode, &s.ItemName,
                           &s.ItemTypeFlg, &s.TeacherCode, &s.TeacherName})
            *t = q.value(i++).toString();
        for (Money *m : {&s.Number, &s.Price, &s.SumMoney, &s.UseNumber})
            *m = Money::fromVariant(q.value(i++));
        for (QString *t : {&s.isGive, &s.CreateDate, &s.Operator, &s.EndDate, &s.Memo, &s.isAudit, &s.OpenDate, &s.BanCiName,
                           &s.Auditor, &s.DutyCode})
            *t = q.value(i++).toString();
        out << s;
    }
    return out;
}

// Works like saleRows for the uses table. The single Number column sits between the two runs of
// texts.
QList<CoachingUse> useRows(Db &db, const QString &where, const QVariantList &params)
{
    QList<CoachingUse> out;
    QSqlQuery q = db.exec(kUseColumns + where, params);
    while (q.next()) {
        CoachingUse u;
        int i = 0;
        for (QString *t : {&u.OpLsh, &u.ParentOpLsh, &u.CardCode, &u.CardFaceID, &u.CardGroupID, &u.ClientName, &u.ItemCode,
                           &u.ItemName, &u.ItemTypeFlg, &u.TeacherCode, &u.TeacherName})
            *t = q.value(i++).toString();
        u.Number = Money::fromVariant(q.value(i++));
        for (QString *t : {&u.CreateDate, &u.Operator, &u.Memo, &u.isAudit})
            *t = q.value(i++).toString();
        out << u;
    }
    return out;
}

// The search's condition over the day column and the three exact fields.
QString coachingSearchWhere(const CoachingSearch &s, const char *dayColumn, QVariantList &params)
{
    // Both bounds are inclusive and are compared as "yyyy-MM-dd" text, so the day column must hold
    // text in that form.
    QString where = QStringLiteral("WHERE %1 >= ? AND %1 <= ?").arg(QLatin1String(dayColumn));
    params << s.from.toString(QStringLiteral("yyyy-MM-dd")) << s.to.toString(QStringLiteral("yyyy-MM-dd"));
    // The entries hold references into s, so the table is valid only while s is alive, which
    // covers this call.
    const struct
    {
        const QString &value;
        const char *column;
    } fields[] = {{s.cardFaceId, "CardFaceID"}, {s.itemName, "ItemName"}, {s.teacherName, "TeacherName"}};
    // Only non-empty fields narrow the search. For example, a face ID alone gives "WHERE EndDate
    // >= ? AND EndDate <= ? AND CardFaceID = ?" with three parameters.
    for (const auto &f : fields) {
        if (f.value.isEmpty())
            continue;
        where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(f.column));
        params << f.value;
    }
    return where;
}

// A date as the coaching dialogs take it: exactly "yyyy-MM-dd".
bool isCoachingDate(const QString &text)
{
    // The length test demands exactly ten characters, so only the full "yyyy-MM-dd" form passes,
    // and the calendar must also accept the day.
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Surrounding blanks are ignored, and empty or unparsable text gives no value. Callers use this
// both to test and to read the dialog's number fields.
std::optional<Money> coachingNumber(const QString &text)
{
    Money m;
    if (!Money::parse(text.trimmed(), &m))
        return std::nullopt;
    return m;
}

// Every key made here for the coaching tables is built per hotel from the session's hotel id.
TimeStampedKey coachingKey(const QString &hotelId)
{
    return TimeStampedKey::storeMillis(hotelId);
}

} // namespace

// Sold means the audit flag reads as yes; any other value counts as not sold.
bool CoachingSale::isSold() const
{
    return isYes(isAudit);
}

bool CoachingUse::isAudited() const
{
    return isYes(isAudit);
}

// Flags that are neither yes nor no are shown as stored, not hidden.
QString coachingSaleStateText(const QString &isAudit)
{
    if (isYes(isAudit))
        return QStringLiteral("销售");
    if (isNo(isAudit))
        return QStringLiteral("草稿");
    return isAudit;
}

QString yesNoText(const QString &flag)
{
    if (isYes(flag))
        return QStringLiteral("是");
    if (isNo(flag))
        return QStringLiteral("否");
    return flag;
}

// Gives no card when the card store finds none; otherwise the four fields a sale copies from the
// card.
std::optional<CoachingCard> lookUpCoachingCard(Db &headOffice, const QString &number)
{
    const auto card = members::CardStore(headOffice).first(number);
    if (!card)
        return std::nullopt;
    return CoachingCard{card->CardCode, card->CardFaceID, card->CardGroupID, card->ClientName};
}

// Gives null before any lookup, on the default index -1, or when the grid index has gone past the
// loaded list.
const CoachingSale *CoachingUseForm::sale() const
{
    if (!sales || current < 0 || current >= sales->size())
        return nullptr;
    return &sales->at(current);
}

// ---- Sales ----

CoachingSales::CoachingSales(OperatorDesk desk) : m_db(desk.db), m_desk(std::move(desk)) {}

// Drafts are included, since only expiry against today's calendar date and the lessons left are
// tested.
QList<CoachingSale> CoachingSales::openSales() const
{
    return saleRows(m_db, QStringLiteral("WHERE EndDate >= ? AND Number > UseNumber ORDER BY EndDate, OpLsh"),
                    {m_desk.clock.today().toString(QStringLiteral("yyyy-MM-dd"))});
}

QList<CoachingSale> CoachingSales::search(const CoachingSearch &s) const
{
    QVariantList params;
    const QString where = coachingSearchWhere(s, "EndDate", params);
    return saleRows(m_db, where + QStringLiteral(" ORDER BY EndDate, OpLsh"), params);
}

// Looks the row up by key afresh, so it reflects the store now rather than any copy held by a
// dialog.
std::optional<CoachingSale> CoachingSales::sale(const QString &opLsh) const
{
    const QList<CoachingSale> rows = saleRows(m_db, QStringLiteral("WHERE OpLsh = ?"), {opLsh});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<CoachingItem> CoachingSales::items() const
{
    QList<CoachingItem> out;
    // Only dishes flagged as coaching items are offered, ordered by DishSN.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT DishSN, DishName, Price FROM CY_DishDetail WHERE isSelfTeacher = 'y' "
                                           "ORDER BY DishSN"));
    while (q.next())
        out << CoachingItem{q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2))};
    return out;
}

// Records the moment the key is made from in keyMoment, which save reuses when it inserts the row.
// The row itself is not written here.
CoachingSale CoachingSales::newSale() const
{
    CoachingSale s;
    s.keyMoment = m_desk.clock.now();
    s.OpLsh = coachingKey(m_desk.session.hotelId())
                  .freeKey(m_db, s.keyMoment, QStringLiteral("JS_XsSelfTeacherLog"), QStringLiteral("OpLsh"));
    s.isGive = QStringLiteral("n");
    const QDate day = m_desk.clock.today();
    s.CreateDate = day.toString(QStringLiteral("yyyy-MM-dd"));
    // The default expiry is one year of days after today's calendar date.
    s.EndDate = day.addDays(365).toString(QStringLiteral("yyyy-MM-dd"));
    s.Operator = m_desk.session.employeName();
    s.isAudit = QStringLiteral("n");
    return s;
}

// Rounds through the two-decimal text of the product, so the result matches the figure the dialog
// shows. For example, 2.5 lessons at 40 gives "100.00", which parses back to 100. If parsing
// fails, the result stays a default Money.
Money CoachingSales::total(Money number, Money price)
{
    Money cents;
    Money::parse(number.times(price).toString(2), &cents);
    return cents;
}

// Returns the first failing check as the message to show, or an empty string when the form passes.
// save runs this before writing anything.
QString CoachingSales::checkForm(const CoachingSaleForm &f)
{
    const QString card = f.cardText.trimmed();
    if (f.cardText.isEmpty())
        return QStringLiteral("请输入会员卡号!");
    if (!f.card)
        return QStringLiteral("请输入会员卡号并回车!");
    // A card text that no longer matches the looked-up card's chip or face number means it was
    // edited after the lookup.
    if (card != f.card->CardCode.trimmed() && card != f.card->CardFaceID.trimmed())
        return QStringLiteral("请输入会员卡号并回车!");
    if (!f.item)
        return QStringLiteral("请选择项目名称!");
    if (f.teacherName.isEmpty())
        return QStringLiteral("请选择教练!");
    if (f.createDate.isEmpty())
        return QStringLiteral("请输入登记日期!");
    if (f.endDate.isEmpty())
        return QStringLiteral("请输入到期日期!");
    if (f.numberText.trimmed().isEmpty())
        return QStringLiteral("请输入购买次数/小时数!");
    if (f.priceText.trimmed().isEmpty())
        return QStringLiteral("请输入单价!");
    // Texts that are no number are refused before anything is written.
    if (!coachingNumber(f.numberText))
        return QStringLiteral("购买次数/小时数输入不合法!");
    if (!coachingNumber(f.priceText))
        return QStringLiteral("单价输入不合法!");
    if (!isCoachingDate(f.endDate))
        return QStringLiteral("到期日期输入不合法!");
    if (!isCoachingDate(f.createDate))
        return QStringLiteral("登记日期输入不合法!");
    // The total field shows the product to the cent; a total that differs
    // there means the number was changed without Enter.
    const auto sum = coachingNumber(f.sumText);
    // Both dereferences are backed by the number checks above. For example, 10 lessons at 50 with
    // sumText "500" pass, but changing the number to 12 without Enter leaves 500 against 600 and
    // is refused.
    if (!sum || *sum != CoachingSales::total(*coachingNumber(f.numberText), *coachingNumber(f.priceText)))
        return QStringLiteral("请在购买次数/小时数输入框中回车!");
    return {};
}

CoachingSaleResult CoachingSales::save(const CoachingSale &row, bool adding, const CoachingSaleForm &f, bool sell,
                                       const CoachingShift &shift)
{
    CoachingSaleResult out;
    if (const QString refusal = checkForm(f); !refusal.isEmpty()) {
        out.message = refusal;
        return out;
    }
    // The copy keeps the row's key, keyMoment and audit fields; everything the form gives is
    // overwritten below.
    CoachingSale s = row;
    s.CardCode = f.card->CardCode;
    s.CardFaceID = f.card->CardFaceID;
    s.CardGroupID = f.card->CardGroupID;
    s.ClientName = f.card->ClientName;
    s.ItemCode = f.item->DishSN;
    s.ItemName = f.item->DishName;
    s.ItemTypeFlg = QStringLiteral("NOR");
    s.TeacherCode = f.teacherCode;
    s.TeacherName = f.teacherName;
    s.Number = *coachingNumber(f.numberText);
    s.Price = *coachingNumber(f.priceText);
    s.SumMoney = CoachingSales::total(s.Number, s.Price);
    s.isGive = f.isGive ? QStringLiteral("y") : QStringLiteral("n");
    s.CreateDate = f.createDate;
    s.EndDate = f.endDate;
    s.Operator = f.operatorName;
    s.Memo = f.memo;
    s.DutyCode = f.dutyName;
    // Selling stamps the business date, the shift and the current session's employee as auditor.
    // Without sell, the audit fields keep whatever the row carried.
    if (sell) {
        s.isAudit = QStringLiteral("y");
        s.OpenDate = shift.businessDate;
        s.BanCiName = shift.shift;
        s.Auditor = m_desk.session.employeName();
    }
    // The order matches the INSERT columns after OpLsh and the UPDATE's SET list; both statements
    // depend on it.
    const QVariantList values{s.CardCode,           s.CardFaceID,          s.CardGroupID,          s.ClientName,
                              s.ItemCode,           s.ItemName,            s.ItemTypeFlg,          s.TeacherCode,
                              s.TeacherName,        s.Number.toVariant(),  s.Price.toVariant(),    s.SumMoney.toVariant(),
                              s.isGive,             s.CreateDate,          s.Operator,             s.EndDate,
                              s.Memo,               s.DutyCode};
    if (adding) {
        // A new draft must not carry audit fields that a reused row object might still hold.
        if (!sell) {
            s.isAudit = QStringLiteral("n");
            s.OpenDate.clear();
            s.BanCiName.clear();
            s.Auditor.clear();
        }
        // Zero here agrees with the literal 0 the INSERT writes into UseNumber.
        s.UseNumber = Money();
        // The leading empty entry fills the OpLsh placeholder, and the key returned by insert
        // becomes the sale's OpLsh. The row uses the draft's keyMoment when it has one, otherwise
        // the current time.
        QVariantList params{QString()};
        params << values << s.isAudit << s.OpenDate << s.BanCiName << s.Auditor;
        s.OpLsh = coachingKey(m_desk.session.hotelId())
                      .insert(m_db, s.keyMoment.isValid() ? s.keyMoment : m_desk.clock.now(),
                              QStringLiteral("INSERT INTO JS_XsSelfTeacherLog (OpLsh, CardCode, CardFaceID, CardGroupID, "
                                             "ClientName, ItemCode, ItemName, ItemTypeFlg, TeacherCode, TeacherName, Number, "
                                             "Price, SumMoney, isGive, CreateDate, Operator, EndDate, Memo, DutyCode, isAudit, "
                                             "OpenDate, BanCiName, Auditor, UseNumber, isTransfer, isBackup) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
                                             "'n', 'n') ON CONFLICT (OpLsh) DO NOTHING"),
                              params);
    } else {
        // Every edit clears isBackup and isTransfer. Without sell, isAudit is not set, and the
        // WHERE below keeps it a draft.
        QString sql = QStringLiteral("UPDATE JS_XsSelfTeacherLog SET CardCode = ?, CardFaceID = ?, CardGroupID = ?, "
                                     "ClientName = ?, ItemCode = ?, ItemName = ?, ItemTypeFlg = ?, TeacherCode = ?, "
                                     "TeacherName = ?, Number = ?, Price = ?, SumMoney = ?, isGive = ?, CreateDate = ?, "
                                     "Operator = ?, EndDate = ?, Memo = ?, DutyCode = ?, isBackup = 'n', isTransfer = 'n'");
        // The parameter order is the 18 values, then the three audit fields when selling, then the
        // key and the number for the WHERE.
        QVariantList params = values;
        if (sell) {
            sql += QStringLiteral(", isAudit = 'y', OpenDate = ?, BanCiName = ?, Auditor = ?");
            params << s.OpenDate << s.BanCiName << s.Auditor;
        }
        // Only a draft is saved over: another workstation may have sold it.
        // A draft may have been used meanwhile: never fewer lessons than used.
        params << s.OpLsh << s.Number.toVariant();
        if (m_db.execAffected(sql + QStringLiteral(" WHERE OpLsh = ? AND isAudit = 'n' "
                                                   "AND COALESCE(UseNumber, 0) <= CAST(? AS NUMERIC)"),
                              params)
            == 0) {
            // Re-reading the row tells the two refusals apart: still a draft means the new number
            // fell below the lessons used, while sold or deleted gives the sold message.
            const auto now = sale(s.OpLsh);
            out.message = now && now->isAudit.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("购买次数/小时数不能小于已用次数!")
                : QStringLiteral("已销售,不能编辑!");
            return out;
        }
        // The lessons used as the row holds them (a draft may be used).
        if (const auto now = sale(s.OpLsh))
            s.UseNumber = now->UseNumber;
    }
    out.done = true;
    out.sale = s;
    return out;
}

// Only drafts are deleted, so a sold row or a missing key returns false.
bool CoachingSales::remove(const QString &opLsh)
{
    return m_db.execAffected(QStringLiteral("DELETE FROM JS_XsSelfTeacherLog WHERE OpLsh = ? AND isAudit = 'n'"), {opLsh}) > 0;
}

// Date, number, item, coach and expiry come from the form texts as typed; the face ID and name
// come from the saved sale.
QStringList CoachingSales::voucherLines(const QString &hotelName, const CoachingSaleForm &f, const CoachingSale &s,
                                        const QString &operatorName)
{
    return {QStringLiteral("  ") + hotelName,
            QStringLiteral("  购买私教凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("购买日期:") + f.createDate,
            QStringLiteral("卡面编号:") + s.CardFaceID,
            QStringLiteral("持卡姓名:") + s.ClientName,
            QStringLiteral("购买次数:") + f.numberText,
            QStringLiteral("购买项目:") + (f.item ? f.item->DishName : QString()),
            QStringLiteral("教练姓名:") + f.teacherName,
            QStringLiteral("到期日期:") + f.endDate,
            QStringLiteral("操 作 员:") + operatorName,
            QStringLiteral("客人签名:")};
}

// ---- Uses ----

CoachingUses::CoachingUses(OperatorDesk desk) : m_db(desk.db), m_desk(std::move(desk)) {}

// Lists the uses still marked unsaved, with no date limit, oldest first.
QList<CoachingUse> CoachingUses::openUses() const
{
    return useRows(m_db, QStringLiteral("WHERE isAudit = 'n' ORDER BY CreateDate, OpLsh"), {});
}

QList<CoachingUse> CoachingUses::search(const CoachingSearch &s) const
{
    QVariantList params;
    const QString where = coachingSearchWhere(s, "CreateDate", params);
    return useRows(m_db, where + QStringLiteral(" ORDER BY CreateDate, OpLsh"), params);
}

// The number may be the chip or the face number. Drafts and sold sales both appear while they are
// unexpired and have lessons left.
QList<CoachingSale> CoachingUses::cardSales(const QString &number) const
{
    return saleRows(m_db,
                    QStringLiteral("WHERE EndDate >= ? AND (CardCode = ? OR CardFaceID = ?) AND Number > UseNumber "
                                   "ORDER BY EndDate, OpLsh"),
                    {m_desk.clock.today().toString(QStringLiteral("yyyy-MM-dd")), number, number});
}

// Records keyMoment for save's insert, as newSale does. The default is one lesson.
CoachingUse CoachingUses::newUse() const
{
    CoachingUse u;
    u.keyMoment = m_desk.clock.now();
    u.OpLsh = coachingKey(m_desk.session.hotelId())
                  .freeKey(m_db, u.keyMoment, QStringLiteral("JS_XfSelfTeacherLog"), QStringLiteral("OpLsh"));
    u.Number = Money::fromYuan(1);
    u.CreateDate = m_desk.clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    u.Operator = m_desk.session.employeName();
    u.isAudit = QStringLiteral("n");
    return u;
}

// Keeps the use's own key, keyMoment, number, dates and memo; only the link to the sale and the
// card, item and coach fields are taken from the sale.
CoachingUse CoachingUses::drawingOn(CoachingUse u, const CoachingSale &s)
{
    u.ParentOpLsh = s.OpLsh;
    u.CardCode = s.CardCode;
    u.CardFaceID = s.CardFaceID;
    u.CardGroupID = s.CardGroupID;
    u.ClientName = s.ClientName;
    u.ItemCode = s.ItemCode;
    u.ItemName = s.ItemName;
    u.ItemTypeFlg = s.ItemTypeFlg;
    u.TeacherCode = s.TeacherCode;
    u.TeacherName = s.TeacherName;
    return u;
}

// Returns the first refusal in the dialog's order, or an empty string when the form passes.
QString CoachingUses::checkForm(const CoachingUseForm &f)
{
    if (f.cardText.isEmpty())
        return QStringLiteral("请输入会员卡号!");
    if (!f.sales)
        return QStringLiteral("请输入会员卡号并回车!");
    if (f.sales->isEmpty())
        return QStringLiteral("该会员卡号没有购买私教!");
    const CoachingSale *s = f.sale();
    const QString card = f.cardText.trimmed();
    if (!s || (card != s->CardCode.trimmed() && card != s->CardFaceID.trimmed()))
        return QStringLiteral("请输入会员卡号并回车!");
    // This check uses the sale as it was loaded, and it is skipped when the number does not parse,
    // which is refused further down. For example, 10 bought with 8 used refuses a use of 3.
    if (const auto n = coachingNumber(f.numberText); n && s->UseNumber + *n > s->Number)
        return QStringLiteral("已用次数+消费次数不能大于购买次数!");
    if (f.teacherName.isEmpty())
        return QStringLiteral("请选择教练!");
    if (f.createDate.isEmpty())
        return QStringLiteral("请输入登记日期!");
    if (f.numberText.trimmed().isEmpty())
        return QStringLiteral("请输入消费次数!");
    if (!coachingNumber(f.numberText))
        return QStringLiteral("消费次数输入不合法!");
    if (!isCoachingDate(f.createDate))
        return QStringLiteral("登记日期输入不合法!");
    return {};
}

CoachingUseResult CoachingUses::save(const CoachingUse &row, bool adding, const CoachingUseForm &f)
{
    CoachingUseResult out;
    if (const QString refusal = checkForm(f); !refusal.isEmpty()) {
        out.message = refusal;
        return out;
    }
    // checkForm has already guaranteed a chosen sale, so the dereference holds.
    const CoachingSale &chosen = *f.sale();
    CoachingUse u = drawingOn(row, chosen);
    // The coach of the use may be the one who gave the lesson.
    u.TeacherCode = f.teacherCode;
    u.TeacherName = f.teacherName;
    u.Number = *coachingNumber(f.numberText);
    u.CreateDate = f.createDate;
    u.Operator = f.operatorName;
    u.Memo = f.memo;
    u.isAudit = QStringLiteral("y");

    Db::Transaction tx(m_db);
    // The lessons are taken from the sale as it stands now: two desks
    // using its last lesson at once cannot both have it.
    const auto after = m_db.row(QStringLiteral("UPDATE JS_XsSelfTeacherLog SET UseNumber = ROUND(COALESCE(UseNumber, 0) + "
                                               "CAST(? AS NUMERIC), 4) WHERE OpLsh = ? AND ROUND(COALESCE(UseNumber, 0) + "
                                               "CAST(? AS NUMERIC), 4) <= Number RETURNING Number, UseNumber"),
                                {u.Number.toVariant(), chosen.OpLsh, u.Number.toVariant()});
    if (!after) {
        out.message = QStringLiteral("已用次数+消费次数不能大于购买次数!");
        return out;
    }
    // The order matches the INSERT columns after OpLsh and the UPDATE's SET list.
    const QVariantList values{u.ParentOpLsh, u.CardCode,    u.CardFaceID,         u.CardGroupID, u.ClientName,
                              u.ItemCode,    u.ItemName,    u.ItemTypeFlg,        u.TeacherCode, u.TeacherName,
                              u.Number.toVariant(),         u.CreateDate,         u.Operator,    u.Memo};
    if (adding) {
        // The empty first entry stands in the OpLsh placeholder, as in the sale insert, and the
        // returned key becomes the use's OpLsh.
        QVariantList params{QString()};
        params << values;
        u.OpLsh = coachingKey(m_desk.session.hotelId())
                      .insert(m_db, u.keyMoment.isValid() ? u.keyMoment : m_desk.clock.now(),
                              QStringLiteral("INSERT INTO JS_XfSelfTeacherLog (OpLsh, ParentOpLsh, CardCode, CardFaceID, "
                                             "CardGroupID, ClientName, ItemCode, ItemName, ItemTypeFlg, TeacherCode, "
                                             "TeacherName, Number, CreateDate, Operator, Memo, isAudit, isTransfer, isBackup) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'y', 'n', 'n') "
                                             "ON CONFLICT (OpLsh) DO NOTHING"),
                              params);
    } else {
        // The key comes last, for the WHERE.
        QVariantList params = values;
        params << u.OpLsh;
        // Only a use not yet saved: a second press or another workstation
        // finds it saved and takes no lesson.
        if (m_db.execAffected(QStringLiteral("UPDATE JS_XfSelfTeacherLog SET ParentOpLsh = ?, CardCode = ?, CardFaceID = ?, "
                                             "CardGroupID = ?, ClientName = ?, ItemCode = ?, ItemName = ?, ItemTypeFlg = ?, "
                                             "TeacherCode = ?, TeacherName = ?, Number = ?, CreateDate = ?, Operator = ?, "
                                             "Memo = ?, isAudit = 'y', isBackup = 'n', isTransfer = 'n' "
                                             "WHERE OpLsh = ? AND isAudit = 'n'"),
                              params)
            == 0) {
            // Rolling back undoes the UseNumber raise made above, so a refused save consumes no
            // lesson.
            tx.rollback();
            out.message = QStringLiteral("消费已审核,不能编辑!");
            return out;
        }
    }
    tx.commit();
    out.done = true;
    out.use = u;
    out.sale = chosen;
    // The returned sale carries the stored totals after this use, not the form's older snapshot;
    // the voucher relies on them.
    out.sale.Number = Money::fromVariant(after->value(0));
    out.sale.UseNumber = Money::fromVariant(after->value(1));
    return out;
}

// Only unsaved uses are deleted. No UseNumber is given back, since an unsaved use never took any.
bool CoachingUses::remove(const QString &opLsh)
{
    return m_db.execAffected(QStringLiteral("DELETE FROM JS_XfSelfTeacherLog WHERE OpLsh = ? AND isAudit = 'n'"), {opLsh}) > 0;
}

QStringList CoachingUses::voucherLines(const QString &hotelName, const CoachingUseResult &r, const QString &operatorName)
{
    // Counts from the totals after the use. For example, with 10 bought and 4 used after a use of
    // 1, the voucher shows 7 before, 1 now and 6 left.
    const Money left = r.sale.Number - r.sale.UseNumber;
    return {QStringLiteral("  ") + hotelName,
            QStringLiteral("  私教消费凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("消费日期:") + r.use.CreateDate,
            QStringLiteral("卡面编号:") + r.use.CardFaceID,
            QStringLiteral("持卡姓名:") + r.use.ClientName,
            QStringLiteral("原先次数:") + generalNumber(left + r.use.Number),
            QStringLiteral("本次消费:") + generalNumber(r.use.Number),
            QStringLiteral("剩余次数:") + generalNumber(left),
            QStringLiteral("教练姓名:") + r.use.TeacherName,
            QStringLiteral("操 作 员:") + operatorName,
            QStringLiteral("客人签名:")};
}

// ---- For other areas ----

std::optional<members::CoachingCourse> coachingCourseOf(Db &store, const QString &cardCode, const QString &day)
{
    // Only sold sales count here, unlike the dialogs' lists. The one with the earliest expiry
    // comes first, then the lowest key.
    const auto r = store.row(QStringLiteral("SELECT TeacherName, ItemName, EndDate, Number, UseNumber FROM JS_XsSelfTeacherLog "
                                            "WHERE CardCode = ? AND isAudit = 'y' AND EndDate >= ? AND Number > UseNumber "
                                            "ORDER BY EndDate, OpLsh LIMIT 1"),
                             {cardCode, day});
    if (!r)
        return std::nullopt;
    return members::CoachingCourse{r->value(0).toString(), r->value(1).toString(), r->value(2).toString(),
                                   Money::fromVariant(r->value(3)), Money::fromVariant(r->value(4))};
}

namespace {

// A sum of one column over the date's rows, narrowed by the shift and the
// person when the filter names them.
Money handoverSum(Db &store, const QString &sql, const char *personColumn, const checkout::HandoverFilter &f)
{
    // The first parameter is the date for the "OpenDate = ?" that each caller's SQL ends with. For
    // example, a shift with no operator appends only the BanCiName clause and gives two
    // parameters.
    QString where = sql;
    QVariantList params{f.date};
    if (!f.shiftName.isEmpty()) {
        where += QStringLiteral(" AND BanCiName = ?");
        params << f.shiftName;
    }
    if (!f.operatorName.isEmpty()) {
        where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(personColumn));
        params << f.operatorName;
    }
    // COALESCE in the callers' sums makes a day with no rows give zero.
    return Money::fromVariant(store.scalar(where, params, 0));
}

} // namespace

// Sums the locker deposits opened on the date, narrowed to a person through Operator.
Money CustomerHandoverTakings::lockerHire(Db &store, const checkout::HandoverFilter &filter)
{
    return handoverSum(store, QStringLiteral("SELECT COALESCE(SUM(DepositMoney), 0) FROM CY_OpenXFK WHERE OpenDate = ?"),
                       "Operator", filter);
}

// Only sold sales count, narrowed to a person through Auditor, the employee who sold the sale.
Money CustomerHandoverTakings::coachingSales(Db &store, const checkout::HandoverFilter &filter)
{
    return handoverSum(store,
                       QStringLiteral("SELECT COALESCE(SUM(SumMoney), 0) FROM JS_XsSelfTeacherLog WHERE OpenDate = ? "
                                      "AND isAudit = 'y'"),
                       "Auditor", filter);
}

} // namespace lumba::customer
