/*
 * Points redemptions are kept on the head office: listed by date and text, started with a key of
 * the current moment, checked, then saved. A save claims the row, moves the customer's points
 * (and, for cash onto a stored-value card, its money) through the card store, takes a stock gift
 * out through the stock ledger on the store, and writes the row, all in one cross-database unit of
 * work. Saved results feed the printed voucher and the card face text. A one-off move carries rows
 * from a store's old local table to the head office.
 */
#include "customer/PointsRedemption.h"

#include "core/BillNo.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/StockBillServices.h"
#include "core/TimeStampedKey.h"
#include "members/CardQuery.h"
#include "members/CardStore.h"
#include "stock/StockLedger.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

// The order here is the order redemptionAt reads by position: 6 texts, GiveMoney, 4 texts, 6
// amounts, 4 texts, 21 columns in all. A column added or moved here must be matched there.
const QString kRedemptionColumns = QStringLiteral(
    "OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, OperateMode, GiveMoney, ItemCode, ItemName, ItemTypeFlg, "
    "WarehouseID, Number, Price, OldJiFen, JiFen, NowJiFen, OldCardMoney, CreateDate, Operator, isAudit, Memo");

// Reads one row selected with kRedemptionColumns by column index; i steps through the 21 columns
// in the list's order.
Redemption redemptionAt(const QSqlQuery &q)
{
    Redemption r;
    int i = 0;
    for (QString *t : {&r.OpLsh, &r.CardCode, &r.CardFaceID, &r.CardGroupID, &r.ClientName, &r.OperateMode})
        *t = q.value(i++).toString();
    r.GiveMoney = Money::fromVariant(q.value(i++));
    for (QString *t : {&r.ItemCode, &r.ItemName, &r.ItemTypeFlg, &r.WarehouseID})
        *t = q.value(i++).toString();
    for (Money *m : {&r.Number, &r.Price, &r.OldJiFen, &r.JiFen, &r.NowJiFen, &r.OldCardMoney})
        *m = Money::fromVariant(q.value(i++));
    for (QString *t : {&r.CreateDate, &r.Operator, &r.isAudit, &r.Memo})
        *t = q.value(i++).toString();
    return r;
}

// Trims before parsing, so " 12 " is accepted as 12; text that does not parse gives none rather
// than zero.
std::optional<Money> typedNumber(const QString &text)
{
    Money m;
    if (!Money::parse(text.trimmed(), &m))
        return std::nullopt;
    return m;
}

bool isGift(const QString &mode)
{
    return mode == RedemptionMode::Gift;
}

// Cash on a stored-value card goes onto the card; every other exchange
// moves only points.
bool cashOntoCard(const QString &mode, const QString &kind)
{
    return mode == RedemptionMode::Cash && sameCode(kind, CardKind::IdCard);
}

QString pointsText(Money m)
{
    return generalNumber(m);
}

// Only the message is set; done stays false from the struct's default, so callers tell a refusal
// by done.
RedemptionResult refusedRedemption(const QString &message)
{
    RedemptionResult r;
    r.message = message;
    return r;
}

} // namespace

bool Redemption::isAudited() const
{
    return isYes(isAudit);
}

// A code with no caption in CardKind is shown as the code itself.
QString redemptionKindText(const QString &cardGroupId)
{
    const QString caption = CardKind::caption(cardGroupId);
    return caption.isEmpty() ? cardGroupId : caption;
}

bool RedemptionCustomer::isClient() const
{
    return sameCode(CardGroupID, CardKind::GuaZhang);
}

// An empty or blank number finds nothing without a query. A member card fills MoneyOrTimes only
// when it is a stored-value card, so other kinds keep the default. An on-account client uses its
// WldwID as both numbers and has no EndDate.
std::optional<RedemptionCustomer> findRedemptionCustomer(const members::HeadOfficeDb &headOffice, const QString &kind,
                                                         const QString &number)
{
    const QString x = number.trimmed();
    if (x.isEmpty())
        return std::nullopt;
    RedemptionCustomer c;
    if (kind == QLatin1String("MemberCard")) {
        const auto card = members::CardStore(headOffice.db).first(x);
        if (!card)
            return std::nullopt;
        c.CardCode = card->CardCode;
        c.CardFaceID = card->CardFaceID;
        c.CardGroupID = card->CardGroupID;
        c.CardTypeName = card->CardTypeName;
        c.ClientName = card->ClientName;
        c.EndDate = card->EndDate;
        c.NowJiFen = card->NowJiFen;
        if (sameCode(card->CardGroupID, CardKind::IdCard))
            c.MoneyOrTimes = card->MoneyOrTimes;
        return c;
    }
    const auto client = members::CardStore(headOffice.db).client(x);
    if (!client)
        return std::nullopt;
    c.CardCode = client->WldwID;
    c.CardFaceID = client->WldwID;
    c.CardGroupID = CardKind::GuaZhang;
    c.CardTypeName = client->CardTypeName;
    c.ClientName = client->UnitName;
    c.NowJiFen = client->NowJiFen;
    return c;
}

// The store, session and clock are held by reference and must outlive this object; the head office
// handle is held as a member value.
PointsRedemptions::PointsRedemptions(Db &store, const members::HeadOfficeDb &headOffice, const OperatorSession &session,
                                     const Clock &clock)
    : m_store(store), m_ho(headOffice), m_session(session), m_clock(clock)
{
}

// Both ends of the day range are inclusive, compared as "yyyy-MM-dd" text against CreateDate. The
// '%' put in front of the prefix pattern turns it into a match anywhere in the face number, the
// card number or the name.
QList<Redemption> PointsRedemptions::search(const RedemptionSearch &s) const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CreateDate >= ? AND CreateDate <= ?")
                      .arg(kRedemptionColumns, m_ho.table(QStringLiteral("Cs_JiFenProductLog")));
    QVariantList params{s.from.toString(QStringLiteral("yyyy-MM-dd")), s.to.toString(QStringLiteral("yyyy-MM-dd"))};
    if (!s.text.isEmpty()) {
        sql += QStringLiteral(" AND (CardFaceID LIKE ? ESCAPE '!' OR CardCode LIKE ? ESCAPE '!' OR ClientName LIKE ? ESCAPE '!')");
        const QString pattern = QLatin1Char('%') + members::likePrefixPattern(s.text);
        params << pattern << pattern << pattern;
    }
    QList<Redemption> out;
    QSqlQuery q = m_ho.db.exec(sql + QStringLiteral(" ORDER BY CreateDate, OpLsh"), params);
    while (q.next())
        out << redemptionAt(q);
    return out;
}

// keyMoment keeps the moment the key was found free, so save inserts with the same moment and the
// key shown in the dialog is the one tried first. isAudit starts at "n", which keeps the row
// editable and deletable until it is saved.
Redemption PointsRedemptions::newRedemption() const
{
    Redemption r;
    r.keyMoment = m_clock.now();
    r.OpLsh = TimeStampedKey::storeMillis(m_session.hotelId())
                  .freeKey(m_ho.db, r.keyMoment, m_ho.table(QStringLiteral("Cs_JiFenProductLog")), QStringLiteral("OpLsh"));
    r.CardGroupID = CardKind::IdCard;
    r.OperateMode = RedemptionMode::Gift;
    r.ItemTypeFlg = QStringLiteral("WAT");
    r.CreateDate = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    r.Operator = m_session.employeName();
    r.isAudit = QStringLiteral("n");
    return r;
}

// The first failing check decides the message, so the order here is the order the operator is
// told. The customer must have been looked up for the card text now in the field: a number changed
// after the lookup is refused like a missing one.
QString PointsRedemptions::checkForm(const RedemptionForm &f)
{
    if (!f.customer)
        return QStringLiteral("请输入会员卡号并回车!");
    if (f.customer->CardCode.trimmed() != f.cardText.trimmed())
        return QStringLiteral("请输入会员卡号并回车!");
    if (f.mode != RedemptionMode::Gift && f.mode != RedemptionMode::Cash)
        return QStringLiteral("请选择兑换类型!");
    if (f.pointsText.trimmed().isEmpty())
        return QStringLiteral("请输入减积分!");
    // Texts that are no number are refused before anything is written.
    if (!typedNumber(f.pointsText))
        return QStringLiteral("减积分输入不合法!");
    if (isGift(f.mode)) {
        if (f.itemName.trimmed().isEmpty())
            return QStringLiteral("请选择礼品!");
        if (f.numberText.trimmed().isEmpty())
            return QStringLiteral("请输入礼品数量!");
        if (!typedNumber(f.numberText))
            return QStringLiteral("礼品数量输入不合法!");
    } else {
        if (f.cashText.trimmed().isEmpty())
            return QStringLiteral("请输入积分转现金!");
        if (!typedNumber(f.cashText))
            return QStringLiteral("积分转现金输入不合法!");
    }
    // Only gifts of kind "WAT" leave stock, so only they need this computer's front-desk
    // warehouse.
    if (isGift(f.mode) && sameCode(f.itemKind, QStringLiteral("WAT")) && f.warehouseId.trimmed().isEmpty())
        return QStringLiteral("请先在系统管理的本机参数中配置前台销售产品的仓库!");
    return {};
}

// checkForm has already parsed every number used below, so the dereferenced optionals are never
// empty here. OldCardMoney starts from the lookup and is replaced by the card's value at the
// update when cash goes onto the card. A gift's GiveMoney is quantity times price, for example 3
// at 20 gives 60. An edit keeps the row's Operator.
RedemptionResult PointsRedemptions::save(const Redemption &row, bool adding, const RedemptionForm &f,
                                         const RedemptionShift &shift)
{
    if (const QString refusal = checkForm(f); !refusal.isEmpty())
        return refusedRedemption(refusal);
    const RedemptionCustomer &c = *f.customer;
    const bool gift = isGift(f.mode);
    const bool ontoCard = cashOntoCard(f.mode, c.CardGroupID);
    Redemption r = row;
    r.CardCode = c.CardCode.trimmed();
    r.CardFaceID = c.CardFaceID;
    r.CardGroupID = c.CardGroupID;
    r.ClientName = c.ClientName;
    r.OperateMode = f.mode;
    r.JiFen = *typedNumber(f.pointsText);
    r.OldCardMoney = c.MoneyOrTimes;
    r.CreateDate = f.createDate;
    r.Memo = f.memo;
    r.isAudit = QStringLiteral("y");
    if (gift) {
        r.ItemCode = f.itemCode;
        r.ItemName = f.itemName;
        r.ItemTypeFlg = f.itemKind;
        r.Price = f.price;
        r.Number = *typedNumber(f.numberText);
        r.GiveMoney = r.Number.times(r.Price);
        if (sameCode(r.ItemTypeFlg, QStringLiteral("WAT")))
            r.WarehouseID = f.warehouseId.trimmed();
    } else {
        r.GiveMoney = *typedNumber(f.cashText);
    }
    if (adding)
        r.Operator = m_session.employeName();

    const QString table = m_ho.table(QStringLiteral("Cs_JiFenProductLog"));
    // Every refusal below returns before work.commit(), so the unit of work is left uncommitted.
    CrossDbTransaction work(m_store, m_ho.db, m_ho.schema);
    // A row from outside is claimed before anything else: a second press or
    // another workstation saving it meanwhile finds it audited.
    if (!adding
        && m_ho.db.execAffected(QStringLiteral("UPDATE %1 SET isAudit = 'y' WHERE OpLsh = ? AND isAudit = 'n'").arg(table),
                                {r.OpLsh})
               == 0)
        return refusedRedemption(QStringLiteral("已审核,不能编辑!"));

    // The bill number is taken from the store and shared with the card move.
    RedemptionResult out;
    out.ckSn = GetBillNo(m_store, m_clock, m_session.hotelId());
    // Cash onto a stored-value card is a "CZ" move carrying GiveMoney as value; every other
    // exchange is a "JF" move with zero value. Points always go down by JiFen: 500 redeemed gives
    // points -500.
    members::CardValueMove move;
    move.cardCode = r.CardCode;
    move.cardKind = r.CardGroupID;
    move.opType = ontoCard ? CardValueOpType::CZ : CardValueOpType::JF;
    move.value = ontoCard ? r.GiveMoney : Money();
    move.points = -r.JiFen;
    move.ckSn = out.ckSn;
    move.memo = QStringLiteral("积分兑换:") + r.OpLsh;
    move.checkoutDate = shift.businessDate;
    move.banCiName = shift.shift;
    move.keMuID = QStringLiteral("00040001");
    move.keMuName = QStringLiteral("积分兑换");
    move.checkTypeID = QStringLiteral("JiFenXianJin");
    move.checkTypeName = QStringLiteral("积分兑换");
    move.withSeller = true;
    move.balanceAsZero = !ontoCard;
    // A redemption is no visit: the card's last visit stays as it was.
    move.keepLastVisit = true;
    members::CardStore cards(m_ho.db);
    // On-account clients move points through clientPoints, cards through credit; the refusal names
    // whichever was not found in use.
    const members::CardMoveResult moved =
        c.isClient() ? cards.clientPoints(move, m_session, m_clock) : cards.credit(move, m_session, m_clock);
    if (moved.status != members::CardMoveStatus::Done)
        return refusedRedemption(c.isClient() ? QStringLiteral("该客户不存在!") : QStringLiteral("该卡不在使用中,不能兑换!"));
    // The row records the points, face number and name as the update found them, not as the
    // earlier lookup showed them.
    r.OldJiFen = moved.oldPoints;
    r.CardFaceID = moved.cardFaceID;
    r.ClientName = moved.clientName;
    if (ontoCard)
        r.OldCardMoney = moved.oldValue;

    // WarehouseID is set above only for gifts of kind "WAT", so other kinds take nothing out of
    // stock.
    if (!r.WarehouseID.isEmpty()) {
        stock::SaleStockLine line;
        line.goodsId = r.ItemCode;
        line.warehouseId = r.WarehouseID;
        line.quantity = r.Number;
        line.price = r.Price;
        line.agioRate = Money::fromYuan(1);
        const stock::PostingResult posted = stock::StockLedger(m_store, m_session, m_clock)
                                                .saleStockOut({line}, m_clock.today().toString(QStringLiteral("yyyy-MM-dd")));
        if (!posted.done())
            return refusedRedemption(posted.reason);
    }

    // This order serves both statements below: the INSERT's columns after OpLsh and the UPDATE's
    // SET list, each ending with Memo.
    const QVariantList values{r.CardCode,         r.CardFaceID,      r.CardGroupID,       r.ClientName,
                              r.OperateMode,      r.GiveMoney.toVariant(), r.ItemCode,    r.ItemName,
                              r.ItemTypeFlg,      r.WarehouseID,     r.Number.toVariant(), r.Price.toVariant(),
                              r.OldJiFen.toVariant(), r.JiFen.toVariant(), r.OldCardMoney.toVariant(), r.CreateDate,
                              r.Memo};
    // The empty first parameter takes the OpLsh place; the key actually written is the one insert
    // returns into r.OpLsh. NowJiFen is stored as 0 and isAudit as "y".
    if (adding) {
        QVariantList params{QString()};
        params << values << r.Operator;
        // A row without keyMoment (not made by newRedemption) takes its key from the current
        // moment.
        r.OpLsh = TimeStampedKey::storeMillis(m_session.hotelId())
                      .insert(m_ho.db, r.keyMoment.isValid() ? r.keyMoment : m_clock.now(),
                              QStringLiteral("INSERT INTO %1 (OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, "
                                             "OperateMode, GiveMoney, ItemCode, ItemName, ItemTypeFlg, WarehouseID, Number, "
                                             "Price, OldJiFen, JiFen, OldCardMoney, CreateDate, Memo, Operator, NowJiFen, "
                                             "isAudit, AuditDate, Auditor, HotelID, FkHotelID, isTransfer, isBackup) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'y', '', '', "
                                             "'', '', 'n', 'n') ON CONFLICT (OpLsh) DO NOTHING")
                                  .arg(table),
                              params);
        // The log row names the row by the key it was given when the
        // dialog opened; a key taken meanwhile moved on, and so does it.
        if (move.memo != QStringLiteral("积分兑换:") + r.OpLsh)
            m_ho.db.exec(QStringLiteral("UPDATE HY_CardValueOpLog SET Memo = ? WHERE CardOpLsh = ?"),
                         {QStringLiteral("积分兑换:") + r.OpLsh, moved.cardOpLsh});
    } else {
        // Operator and isAudit are not touched; the claim above already set isAudit to "y".
        // isBackup and isTransfer go back to "n".
        QVariantList params = values;
        params << r.OpLsh;
        m_ho.db.exec(QStringLiteral("UPDATE %1 SET CardCode = ?, CardFaceID = ?, CardGroupID = ?, ClientName = ?, "
                                    "OperateMode = ?, GiveMoney = ?, ItemCode = ?, ItemName = ?, ItemTypeFlg = ?, "
                                    "WarehouseID = ?, Number = ?, Price = ?, OldJiFen = ?, JiFen = ?, OldCardMoney = ?, "
                                    "CreateDate = ?, Memo = ?, isBackup = 'n', isTransfer = 'n' WHERE OpLsh = ?")
                         .arg(table),
                     params);
    }
    // Nothing of the claim, the card move, the stock posting or the row is kept before this point.
    work.commit();

    // The before and after points and money come from the card move, which the voucher and the
    // card face print.
    out.done = true;
    out.row = r;
    out.oldPoints = moved.oldPoints;
    out.newPoints = moved.newPoints;
    out.oldMoney = moved.oldValue;
    out.newMoney = moved.newValue;
    out.cardOpLsh = moved.cardOpLsh;
    return out;
}

// Audited rows and missing keys both affect no row and return false.
bool PointsRedemptions::remove(const QString &opLsh)
{
    return m_ho.db.execAffected(QStringLiteral("DELETE FROM %1 WHERE OpLsh = ? AND isAudit = 'n'")
                                    .arg(m_ho.table(QStringLiteral("Cs_JiFenProductLog"))),
                                {opLsh})
        > 0;
}

// The exchange line is chosen as a gift, then cash onto a stored-value card, then any other cash.
QStringList PointsRedemptions::voucherLines(const QString &hotelName, const RedemptionResult &res)
{
    const Redemption &r = res.row;
    QString what;
    if (isGift(r.OperateMode))
        what = QStringLiteral("兑换礼品:") + pointsText(r.Number) + QLatin1Char('*') + r.ItemName;
    else if (cashOntoCard(r.OperateMode, r.CardGroupID))
        what = QStringLiteral("兑换充值:") + r.GiveMoney.toString(2);
    else
        what = QStringLiteral("兑换现金:") + r.GiveMoney.toString(2);
    return {QStringLiteral("  ") + hotelName,
            QStringLiteral("  积分兑换凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("兑换日期:") + r.CreateDate,
            QStringLiteral("卡面编号:") + r.CardFaceID,
            QStringLiteral("持卡姓名:") + r.ClientName,
            QStringLiteral("原先积分:") + pointsText(res.oldPoints),
            QStringLiteral("兑换积分:") + pointsText(r.JiFen),
            QStringLiteral("剩余积分:") + pointsText(res.newPoints),
            QStringLiteral("兑换类型:") + r.OperateMode,
            what,
            QStringLiteral("操 作 员:") + r.Operator,
            QStringLiteral("客人签名:")};
}

// Only stored-value, count, period and points cards get a face; on-account clients and other kinds
// give empty text.
QString PointsRedemptions::faceText(const RedemptionResult &res, const RedemptionCustomer &c, const members::CardFootLines &foot)
{
    const Redemption &r = res.row;
    const QString kind = r.CardGroupID;
    const bool idCard = sameCode(kind, CardKind::IdCard);
    const bool countOrPeriod = sameCode(kind, CardKind::JiCiCard) || sameCode(kind, CardKind::ShiDuanCard);
    if (!idCard && !countOrPeriod && !sameCode(kind, CardKind::JiFenCard))
        return {};
    const bool gift = isGift(r.OperateMode);
    const QString giftLine = QStringLiteral("兑换礼品:") + pointsText(r.Number) + QLatin1Char('*') + r.ItemName;
    QStringList lines = members::cardFaceHeadLines(foot);
    lines << QString() << QStringLiteral("会员卡种:") + c.CardTypeName << QStringLiteral("卡面编号:") + r.CardFaceID
          << QStringLiteral("原有积分:") + pointsText(res.oldPoints) << QStringLiteral("积分兑换:") + pointsText(r.JiFen)
          << QStringLiteral("剩余积分:") + pointsText(res.newPoints);
    // The card's value after the save, as its update left it.
    const Money value = res.newMoney;
    // A stored-value card shows money; count and period cards show newMoney as a count through
    // pointsText.
    if (idCard) {
        if (gift)
            lines << QStringLiteral("卡中金额:") + value.toString(2) << giftLine;
        else
            lines << QStringLiteral("充前原值:") + res.oldMoney.toString(2)
                  << QStringLiteral("兑换充值:") + r.GiveMoney.toString(2) << QStringLiteral("充后金额:") + value.toString(2);
    } else {
        if (countOrPeriod)
            lines << QStringLiteral("卡中次数:") + pointsText(value);
        lines << (gift ? giftLine : QStringLiteral("兑换现金:") + r.GiveMoney.toString(2));
    }
    lines << QStringLiteral("兑换日期:") + r.CreateDate << QStringLiteral("卡有效期:") + c.EndDate << QString();
    lines << members::cardFaceFootLines(foot);
    return members::cardFaceText(lines);
}

// Rows are read in OpLsh order into memory before any insert, then inserted one by one and counted
// by rows affected.
int moveStoreRedemptions(Db &store, const members::HeadOfficeDb &headOffice, const QString &hotelId)
{
    // One database: the table was rebuilt in place by the schema.
    if (&store == &headOffice.db && headOffice.schema.isEmpty())
        return 0;
    // A store without the old table has nothing to move.
    if (!store.tableExists(QStringLiteral("Cs_JiFenProductLog")))
        return 0;
    // The store's own copy, never the head office's of the same name.
    const QString source = store.isPostgres() ? QStringLiteral("Cs_JiFenProductLog") : QStringLiteral("main.Cs_JiFenProductLog");
    // The head office's table, qualified by its schema.
    const QString target = headOffice.table(QStringLiteral("Cs_JiFenProductLog"));
    // The insert and the drop of the store's table commit together or not at all.
    CrossDbTransaction work(store, headOffice.db, headOffice.schema);
    QList<QVariantList> rows;
    QSqlQuery q = store.exec(QStringLiteral("SELECT OpLsh, CardCode, OperateMode, ItemCode, ItemName, Number, Price, GiveMoney, "
                                            "JiFen, Operator, CreateDate, isAudit, isBackup, isTransfer FROM %1 ORDER BY OpLsh")
                                 .arg(source));
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < 14; ++i)
            v << q.value(i);
        // Numbered keys of several stores meet on the head office: each
        // keeps its store in front.
        v[0] = hotelId + QLatin1Char('-') + v[0].toString();
        // CardCode is appended again to fill the CardFaceID column, the 15th placeholder.
        v << v.at(1);
        rows << v;
    }
    int moved = 0;
    // A prefixed key that already exists on the head office inserts nothing and adds 0 to the
    // count.
    for (const QVariantList &v : rows)
        moved += headOffice.db.execAffected(
            QStringLiteral("INSERT INTO %1 (OpLsh, CardCode, OperateMode, ItemCode, ItemName, Number, Price, GiveMoney, JiFen, "
                           "Operator, CreateDate, isAudit, isBackup, isTransfer, CardFaceID, CardGroupID, ClientName, "
                           "ItemTypeFlg, WarehouseID, OldJiFen, NowJiFen, OldCardMoney, AuditDate, Auditor, HotelID, "
                           "FkHotelID, Memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'MemberCard', '', '', '', "
                           "0, 0, 0, '', '', '', '', '') ON CONFLICT (OpLsh) DO NOTHING")
                .arg(target),
            v);
    // The store's copy is dropped inside the same unit of work, after all rows were offered to the
    // head office.
    store.exec(QStringLiteral("DROP TABLE %1").arg(source));
    work.commit();
    return moved;
}

} // namespace lumba::customer
