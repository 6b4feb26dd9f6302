#include "checkout/BillSplit.h"

#include "core/BillNo.h"
#include "core/BillNoBlock.h"
#include "core/Clock.h"
#include "core/DataHelpers.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "frontdesk/HandRow.h"

#include <QSet>
#include <QSqlRecord>

namespace lumba::checkout {

namespace {

// The bill's hands in the order every window of the bill shows them: the
// first hand (YKSN = KTSN) first.
// Hands in the order they were opened: the calendar date with the time (by
// the business date the small hours would come before the evening).
const QString kHandOrder = QStringLiteral(" ORDER BY CASE WHEN YKSN = KTSN THEN 0 ELSE 1 END, COALESCE(RealDate, OpenDate), OpenTime, YKSN");

QString forUpdate(const Db &db)
{
    return db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

// "?, ?, ?" for n values.
QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// "CASE <key> WHEN ? THEN CAST(? AS <type>) ... END" over pairs of values,
// the pairs appended to values. The cast gives the answers a type on
// PostgreSQL, which has no column to take it from.
QString caseOf(const QString &key, const QList<QPair<QVariant, QVariant>> &pairs, QVariantList &values,
               const QString &type = QStringLiteral("TEXT"))
{
    QString sql = QStringLiteral("CASE ") + key;
    for (const auto &p : pairs) {
        sql += QStringLiteral(" WHEN ? THEN CAST(? AS ") + type + QLatin1Char(')');
        values << p.first << p.second;
    }
    return sql + QStringLiteral(" END");
}

} // namespace

// ---- hands ----

QString SplitHand::entry() const
{
    QString text = YKSN + QLatin1Char('(') + RoomDetailSN;
    if (!DishCardSn.isEmpty())
        text += QLatin1Char('|') + DishCardSn;
    return text + QLatin1Char(')');
}

QString yksnOfEntry(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    return open < 0 ? entry : entry.left(open);
}

QList<SplitHand> readSplitHands(Db &db, const QString &ktsn)
{
    QList<SplitHand> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT YKSN, RoomDetailSN, DishCardSn FROM CY_OpenDisk "
                                                      "WHERE KTSN = ? AND isCancel = 'n'")
                                           + kHandOrder,
                                       {ktsn}))
        out << SplitHand{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    return out;
}

QString splitMessage(SplitResult result)
{
    switch (result) {
    case SplitResult::NothingMoved:
        return QStringLiteral("现单位置为空!");
    case SplitResult::NothingLeft:
        return QStringLiteral("原单位置为空!");
    case SplitResult::Changed:
        return QStringLiteral("账单已被修改,请重新读取!");
    case SplitResult::Split:
        break;
    }
    return {};
}

SplitOutcome splitHands(Db &db, const Clock &clock, const QString &ktsn, const QStringList &staying,
                        const QStringList &moving)
{
    SplitOutcome out;
    if (moving.isEmpty()) {
        out.result = SplitResult::NothingMoved;
        return out;
    }
    if (staying.isEmpty()) {
        out.result = SplitResult::NothingLeft;
        return out;
    }
    out.result = SplitResult::Changed;
    Db::Transaction tx(db);
    // The bill's hands as they stand now must be the ones the dialog showed.
    QSet<QString> shown(staying.cbegin(), staying.cend());
    shown.unite(QSet<QString>(moving.cbegin(), moving.cend()));
    const QList<QSqlRecord> hands = db.rows(QStringLiteral("SELECT YKSN, isCheckout FROM CY_OpenDisk "
                                                           "WHERE KTSN = ? AND isCancel = 'n'")
                                                + forUpdate(db),
                                            {ktsn});
    QSet<QString> now;
    for (const QSqlRecord &h : hands) {
        now.insert(h.value(0).toString());
        if (moving.contains(h.value(0).toString()) && isYes(h.value(1).toString()))
            return out;
    }
    if (now != shown || now.size() != staying.size() + moving.size())
        return out;

    const QString newKtsn = GetBillNo(db, clock, QStringLiteral("KP"));
    const QStringList newHands =
        GetBillNosOfDate(db, QStringLiteral("YS"), clock.today().toString(QStringLiteral("yyyy-MM-dd")),
                         int(moving.size()));
    QList<QPair<QVariant, QVariant>> renames;
    for (qsizetype i = 0; i < moving.size(); ++i)
        renames << qMakePair(QVariant(moving[i]), QVariant(newHands[i]));

    QVariantList values{newKtsn};
    QString sql = QStringLiteral("UPDATE CY_OpenDisk SET KTSN = ?, YKSN = ") + caseOf(QStringLiteral("YKSN"), renames, values)
                  + QStringLiteral(" WHERE KTSN = ? AND isCancel = 'n' AND isCheckout = 'n' AND YKSN IN (")
                  + marks(moving.size()) + QLatin1Char(')');
    values << ktsn;
    for (const QString &y : moving)
        values << y;
    if (db.execAffected(sql, values) != moving.size()) {
        tx.rollback();
        return out;
    }
    values = {newKtsn};
    sql = QStringLiteral("UPDATE CY_BuyDish SET KTSN = ?, YKSN = ") + caseOf(QStringLiteral("YKSN"), renames, values)
          + QStringLiteral(" WHERE KTSN = ? AND YKSN IN (") + marks(moving.size()) + QLatin1Char(')');
    values << ktsn;
    for (const QString &y : moving)
        values << y;
    db.exec(sql, values);
    tx.commit();
    out.result = SplitResult::Split;
    out.newKtsn = newKtsn;
    return out;
}

// ---- lines ----

QString itemMoveMessage(ItemMoveResult result)
{
    switch (result) {
    case ItemMoveResult::NoQuantity:
        return QStringLiteral("请输入数量!");
    case ItemMoveResult::TooMany:
        return QStringLiteral("分单数量不能大于该项目的数量!");
    case ItemMoveResult::Moved:
    case ItemMoveResult::NoLine:
        break;
    }
    return {};
}

QString itemSplitMessage(ItemSplitResult result)
{
    switch (result) {
    case ItemSplitResult::SourceEmpty:
        return QStringLiteral("分单后原单的项目清单不能为空!");
    case ItemSplitResult::NewEmpty:
        return QStringLiteral("分单的项目清单不能为空!");
    case ItemSplitResult::Changed:
        return QStringLiteral("账单已被修改,请重新读取!");
    case ItemSplitResult::Split:
        break;
    }
    return {};
}

bool ItemSplit::load(Db &db, const QString &ktsn)
{
    m_ktsn = ktsn;
    m_lines.clear();
    const auto first = db.row(QStringLiteral("SELECT YKSN, RoomDetailSN, RoomDetailName FROM CY_OpenDisk "
                                             "WHERE KTSN = ? AND isCancel = 'n'")
                                  + kHandOrder + QStringLiteral(" LIMIT 1"),
                              {ktsn});
    if (!first)
        return false;
    m_firstYKSN = first->value(0).toString();
    m_firstRoomSN = first->value(1).toString();
    m_firstRoomName = first->value(2).toString();
    m_hotelId = db.scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'")).toString();
    const auto lines = orders::orderLinesFromRecords(
        db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? AND isGive = 'n' AND isCancel = 'n' "
                               "AND isCheckOut = 'n' AND isItemOfSet = 'n' ORDER BY ShowOrder"),
                {ktsn}));
    for (const orders::OrderLine &l : lines)
        m_lines << StagedLine{l, l.BuyItemLsh, l.Number, true, false};
    return true;
}

QList<StagedLine> ItemSplit::side(bool onNew) const
{
    QList<StagedLine> out;
    for (const StagedLine &s : m_lines)
        if (s.onNewBill == onNew)
            out << s;
    return out;
}

QList<orders::OrderLine> ItemSplit::sourceLines() const
{
    QList<orders::OrderLine> out;
    for (const StagedLine &s : side(false))
        out << s.line;
    return out;
}

QList<orders::OrderLine> ItemSplit::newLines() const
{
    QList<orders::OrderLine> out;
    for (const StagedLine &s : side(true))
        out << s.line;
    return out;
}

int ItemSplit::indexOf(bool onNew, int row) const
{
    int seen = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].onNewBill != onNew)
            continue;
        if (seen == row)
            return i;
        ++seen;
    }
    return -1;
}

// Where a line stands on either bill: the new hand, or the source bill's
// first hand under the bill's own number (the new bill's number is known
// only when the split is written).
void ItemSplit::place(orders::OrderLine &line, bool onNewBill, const QString &newKtsn) const
{
    if (onNewBill) {
        line.KTSN = newKtsn;
        line.YKSN = newKtsn;
        line.RoomDetailSN = m_firstRoomSN;
        line.RoomDetailName = newRoomDetailName();
    } else {
        line.KTSN = m_ktsn;
        line.YKSN = m_ktsn;
        line.RoomDetailSN = m_firstRoomSN;
        line.RoomDetailName = m_firstRoomName;
    }
}

// A line of part of another's quantity: a new key and the target's place;
// printing, giving, coverage, tips and clock counts start afresh, and the
// technician's call of it is not announced again; the rest is the line's.
orders::OrderLine ItemSplit::newPart(const orders::OrderLine &from, double quantity, bool toNewBill) const
{
    orders::OrderLine l = from;
    l.BuyItemLsh = NewGuidKey();
    l.ShowOrder = 0;
    place(l, toNewBill, QString());
    l.Number = quantity;
    l.GiveNumber = l.CpPrintNumber = l.DlPrintNumber = l.DlGiveNumber = l.JiCiNumber = 0;
    l.FeeMoney = l.AgioMoney = Money();
    l.RealTimeMuch = l.DelayTimeMuch = 0;
    for (QString *flag : {&l.isCpOutBill, &l.isDlOutBill, &l.isCpbAudit, &l.isHideBill, &l.isTransfer, &l.isInphase,
                          &l.isItemOfSet, &l.isBindItem, &l.isNeedRoom})
        *flag = QStringLiteral("n");
    for (QString *flag : {&l.isShowOnCMP, &l.WaiterQiZhongFlag, &l.isZFAudio, &l.isZFInform, &l.isZFPrint, &l.isPopAlertFlg})
        *flag = QStringLiteral("y");
    l.HotelID = m_hotelId;
    l.MokuanID = QStringLiteral("SN");
    l.RoomID = l.RoomDetailName;
    l.VipType.clear();
    return l;
}

ItemMoveResult ItemSplit::move(bool toNewBill, int row, const QString &quantityText)
{
    const int i = indexOf(!toNewBill, row);
    if (i < 0)
        return ItemMoveResult::NoLine;
    bool isNumber = false;
    const double q = quantityText.trimmed().toDouble(&isNumber);
    if (!isNumber || !(q > 0))
        return ItemMoveResult::NoQuantity;
    StagedLine &s = m_lines[i];
    if (q > s.line.Number)
        return ItemMoveResult::TooMany;
    if (q == s.line.Number) {
        s.onNewBill = toNewBill;
        place(s.line, toNewBill, QString());
        return ItemMoveResult::Moved;
    }
    s.line.Number -= q;
    StagedLine part{newPart(s.line, q, toNewBill), s.originLsh, s.originNumber, false, toNewBill};
    m_lines << part;
    return ItemMoveResult::Moved;
}

// A set's parts go where their set line goes, so that the bill settling
// the set finds them (stock out, the set's price spread over its parts):
// the parts of a set line moved whole move with it, and a piece split off a
// set line gets parts of its own, copies with the same quantity per set.
// Nothing is read for a split that touches no set line.
void ItemSplit::carrySetParts(Db &db, const QString &newKtsn, const QList<SplitChange> &changes) const
{
    const auto isSet = [this](const QString &lsh) {
        for (const StagedLine &s : m_lines)
            if (s.original && s.originLsh == lsh)
                return s.line.DishTypeFlag == QLatin1String("SET");
        return false;
    };
    QStringList movedSets;
    for (const SplitChange &c : changes)
        if (c.moves && isSet(c.lsh))
            movedSets << c.lsh;
    QList<const StagedLine *> setPieces;
    for (const StagedLine &s : m_lines)
        if (!s.original && isSet(s.originLsh))
            setPieces << &s;
    if (movedSets.isEmpty() && setPieces.isEmpty())
        return;

    if (!movedSets.isEmpty()) {
        QVariantList values{newKtsn, newKtsn, m_firstRoomSN, newRoomDetailName(), m_ktsn};
        for (const QString &lsh : movedSets)
            values << lsh;
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET KTSN = ?, YKSN = ?, RoomDetailSN = ?, RoomDetailName = ? "
                               "WHERE KTSN = ? AND isItemOfSet = 'y' AND isCancel = 'n' AND isCheckOut = 'n' "
                               "AND ParentBuyItemSN IN (")
                    + marks(movedSets.size()) + QLatin1Char(')'),
                values);
    }
    if (setPieces.isEmpty())
        return;
    QStringList origins;
    for (const StagedLine *s : setPieces)
        if (!origins.contains(s->originLsh))
            origins << s->originLsh;
    // Read where they stand now: the parts of a set moved whole are on the new bill.
    QVariantList where{m_ktsn, newKtsn};
    for (const QString &lsh : origins)
        where << lsh;
    const QList<orders::OrderLine> setParts = orders::orderLinesFromRecords(
        db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN IN (?, ?) AND isItemOfSet = 'y' AND isCancel = 'n' "
                               "AND ParentBuyItemSN IN (")
                    + marks(origins.size()) + QStringLiteral(") ORDER BY ShowOrder"),
                where));
    QStringList columns = orders::orderLineColumns();
    columns.removeAll(QStringLiteral("ShowOrder"));
    QStringList rows;
    QVariantList values;
    for (const StagedLine *piece : setPieces) {
        for (orders::OrderLine part : setParts) {
            if (part.ParentBuyItemSN != piece->originLsh)
                continue;
            part.BuyItemLsh = NewGuidKey();
            part.ParentBuyItemSN = piece->line.BuyItemLsh;
            const bool onNew = piece->onNewBill;
            part.KTSN = part.YKSN = onNew ? newKtsn : m_ktsn;
            part.RoomDetailSN = m_firstRoomSN;
            part.RoomDetailName = onNew ? newRoomDetailName() : m_firstRoomName;
            const QSqlRecord rec = orders::orderLineRecord(part);
            for (const QString &c : columns)
                values << rec.value(c);
            rows << QLatin1Char('(') + marks(columns.size()) + QLatin1Char(')');
        }
    }
    if (!rows.isEmpty())
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (%1) VALUES %2")
                    .arg(columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", "))),
                values);
}

ItemSplitResult ItemSplit::confirm(Db &db, const QString &businessDate, QString *newKtsn)
{
    if (side(false).isEmpty())
        return ItemSplitResult::SourceEmpty;
    if (side(true).isEmpty())
        return ItemSplitResult::NewEmpty;

    // What the stored lines become: a place and a quantity for each line
    // that stays the same row; parts become rows of their own.
    QList<SplitChange> changes;
    QList<orders::OrderLine> parts;
    for (const StagedLine &s : m_lines) {
        if (!s.original) {
            parts << s.line;
            continue;
        }
        const bool moves = s.onNewBill;
        if (moves || s.line.Number != s.originNumber)
            changes << SplitChange{s.originLsh, s.originNumber, s.line.Number, moves};
    }
    // A part whose line stayed whole on its bill still needs the line
    // guarded: its quantity is where the part came from.
    for (const StagedLine &s : m_lines) {
        if (s.original)
            continue;
        bool listed = false;
        for (const SplitChange &c : changes)
            listed = listed || c.lsh == s.originLsh;
        if (!listed)
            changes << SplitChange{s.originLsh, s.originNumber, s.originNumber, false};
    }

    Db::Transaction tx(db);
    // Hands before lines: the source bill's first hand is read (and on
    // PostgreSQL held) as the new hand's model.
    const auto first = db.row(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n'") + kHandOrder
                                  + QStringLiteral(" LIMIT 1") + forUpdate(db),
                              {m_ktsn});
    if (!first)
        return ItemSplitResult::Changed;
    const frontdesk::Hand model = frontdesk::handFromRecord(*first);
    const QString ktsn = GetBillNoOfDate(db, QStringLiteral("KP"), businessDate);

    // The stored lines: each still on the bill, unsettled, not cancelled and
    // of the quantity the dialog showed; only the place and quantity change.
    {
        QList<QPair<QVariant, QVariant>> ktsns, numbers, guards;
        for (const SplitChange &c : changes) {
            ktsns << qMakePair(QVariant(c.lsh), QVariant(c.moves ? ktsn : m_ktsn));
            guards << qMakePair(QVariant(c.lsh), QVariant(c.shownNumber));
            numbers << qMakePair(QVariant(c.lsh), QVariant(c.number));
        }
        QVariantList values;
        QString sql = QStringLiteral("UPDATE CY_BuyDish SET KTSN = ") + caseOf(QStringLiteral("BuyItemLsh"), ktsns, values);
        // Lines that move take the new hand's key and place; the others keep theirs.
        QList<QPair<QVariant, QVariant>> movedYksn, movedRoom, movedName;
        bool anyMoves = false;
        for (const SplitChange &c : changes) {
            if (!c.moves)
                continue;
            anyMoves = true;
            movedYksn << qMakePair(QVariant(c.lsh), QVariant(ktsn));
            movedRoom << qMakePair(QVariant(c.lsh), QVariant(m_firstRoomSN));
            movedName << qMakePair(QVariant(c.lsh), QVariant(newRoomDetailName()));
        }
        // Each piece of text is added on its own, so that the values go in
        // in the order of their marks.
        const auto keep = [&](const QString &column, const QList<QPair<QVariant, QVariant>> &pairs) {
            sql += QStringLiteral(", ") + column + QStringLiteral(" = COALESCE(");
            sql += caseOf(QStringLiteral("BuyItemLsh"), pairs, values);
            sql += QStringLiteral(", ") + column + QLatin1Char(')');
        };
        if (anyMoves) {
            keep(QStringLiteral("YKSN"), movedYksn);
            keep(QStringLiteral("RoomDetailSN"), movedRoom);
            keep(QStringLiteral("RoomDetailName"), movedName);
        }
        sql += QStringLiteral(", Number = ");
        sql += caseOf(QStringLiteral("BuyItemLsh"), numbers, values, QStringLiteral("NUMERIC"));
        sql += QStringLiteral(" WHERE KTSN = ? AND isCheckOut = 'n' AND isCancel = 'n' AND BuyItemLsh IN (")
               + marks(changes.size()) + QStringLiteral(") AND Number = ");
        values << m_ktsn;
        for (const SplitChange &c : changes)
            values << c.lsh;
        sql += caseOf(QStringLiteral("BuyItemLsh"), guards, values, QStringLiteral("NUMERIC"));
        if (db.execAffected(sql, values) != changes.size()) {
            tx.rollback();
            return ItemSplitResult::Changed;
        }
    }

    // The parts, all in one statement.
    if (!parts.isEmpty()) {
        QStringList columns = orders::orderLineColumns();
        columns.removeAll(QStringLiteral("ShowOrder"));
        QStringList rows;
        QVariantList values;
        for (orders::OrderLine p : parts) {
            if (p.KTSN != m_ktsn) {
                p.KTSN = ktsn;
                p.YKSN = ktsn;
            }
            const QSqlRecord rec = orders::orderLineRecord(p);
            for (const QString &c : columns)
                values << rec.value(c);
            rows << QLatin1Char('(') + marks(columns.size()) + QLatin1Char(')');
        }
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (%1) VALUES %2")
                    .arg(columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", "))),
                values);
    }

    carrySetParts(db, ktsn, changes);

    // The new hand, held by the window that goes on with it.
    frontdesk::Hand h;
    h.KTSN = h.YKSN = ktsn;
    h.HotelID = model.HotelID;
    h.MokuanID = QStringLiteral("SN");
    h.Status = frontdesk::HandStatus::Open;
    h.isAddDisk = h.isShengxiao = QStringLiteral("y");
    h.isLock = QStringLiteral("y");
    for (QString *flag : {&h.isSnack, &h.isToGo, &h.isInphase, &h.isTransfer, &h.isBindItem, &h.isCancel, &h.isCheckout,
                          &h.isHideBill, &h.isLeaveHand})
        *flag = QStringLiteral("n");
    h.RoomDetailSN = model.RoomDetailSN;
    h.RoomDetailName = h.Linkman = model.RoomDetailName + QStringLiteral("(分单)");
    h.DiningRoomSN = model.DiningRoomSN;
    h.DishCardSn = model.DishCardSn;
    h.RiceMarketName = model.RiceMarketName;
    h.OpenDate = model.OpenDate;
    h.OpenTime = model.OpenTime;
    h.Operator = model.Operator;
    h.ServerAgioRate = model.ServerAgioRate;
    h.OrderDay = model.OrderDay;
    h.OrderTime = model.OrderTime;
    h.Phone = model.Phone;
    h.Deliver = model.Deliver;
    h.DeliverTime = model.DeliverTime;
    h.isMulKTSN = model.isMulKTSN;
    h.Memo = model.Memo;
    h.CurPosName = model.CurPosName;
    h.RealDate = model.RealDate;
    h.OpenRoomer = model.OpenRoomer;
    h.PersonNum = 0;
    h.CheckoutDate = businessDate;
    h.CardGroupID = QStringLiteral("IdCard");
    frontdesk::insertHand(db, h);
    tx.commit();
    if (newKtsn)
        *newKtsn = ktsn;
    m_ktsn = ktsn;
    return ItemSplitResult::Split;
}

} // namespace lumba::checkout
