/*
 * Carries out the card services listed in a fixed table on one member card, and reads back the log
 * those services write. checkCardServiceInput refuses requests with missing input.
 * performCardService then works inside a CrossDbTransaction over the head office and store
 * databases. It finds the card again and applies the service's own change under conditions that
 * notice edits made elsewhere. For services that renumber the card, it moves the card's rows in
 * other tables to the new number. Finally it inserts a HY_CardAssistant row carrying the voucher
 * text, and the optional beforeWrite callback hears each table's name before that table is
 * written. cardServiceLog reads those rows back by date range.
 */
#include "members/CardServices.h"

#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/OperatorSession.h"
#include "members/CardStore.h"
#include "members/MemberCards.h"
#include "members/MemberEntrance.h"

#include <QSqlRecord>

// Registers the members resource bundle. It sits outside any namespace because Q_INIT_RESOURCE
// cannot be used inside one.
static void initCardServicesResources()
{
    Q_INIT_RESOURCE(members);
}

namespace lumba::members {

namespace {


// Builds a result with only status and message set; row, holder and failedTables keep their
// defaults.
CardServiceResult refusal(CardServiceStatus status, const QString &message)
{
    CardServiceResult r;
    r.status = status;
    r.message = message;
    return r;
}

} // namespace

const QList<CardServiceInfo> &cardServices()
{
    // Each entry holds a code, a name, a voucher title, the value written to isBlankOut (empty for
    // services that write none) and whether the service gives the card a new chip and face number.
    // BuKa and CardUpdate are the two entries that renumber. EndDate has no voucher title.
    static const QList<CardServiceInfo> all{
        {CardServiceCode::GuaShi, QStringLiteral("卡挂失"), QStringLiteral("卡挂失凭证"), QStringLiteral("g"), false},
        {CardServiceCode::JiHuo, QStringLiteral("挂失激活"), QStringLiteral("卡激活凭证"), QStringLiteral("n"), false},
        {CardServiceCode::BuKa, QStringLiteral("补卡"), QStringLiteral("补卡凭证"), QString(), true},
        {CardServiceCode::JinYong, QStringLiteral("卡禁用"), QStringLiteral("卡禁用凭证"), QStringLiteral("y"), false},
        {CardServiceCode::JieJing, QStringLiteral("卡解禁"), QStringLiteral("卡解禁凭证"), QStringLiteral("n"), false},
        {CardServiceCode::EndDate, QStringLiteral("改有效期"), QString(), QString(), false},
        {CardServiceCode::CardUpdate, QStringLiteral("换卡升级"), QStringLiteral("卡转换升级凭证"), QString(), true},
    };
    return all;
}

// A linear search that returns a pointer into the static list, valid for the life of the program,
// or null for an unknown code.
const CardServiceInfo *cardServiceInfo(const QString &code)
{
    for (const CardServiceInfo &i : cardServices())
        if (i.code == code)
            return &i;
    return nullptr;
}

// The resources are registered first so that the ":/" schema path returned here can be opened.
SchemaModule cardServicesSchema()
{
    initCardServicesResources();
    return {QStringLiteral("members-cardservices"), QStringLiteral(":/lumba/members/cardservices.sql")};
}

// Creates and registers an empty list on the first call. Later calls on the same registry get that
// same instance.
CardCarryOverList &CardCarryOverList::in(ServiceRegistry &services)
{
    if (CardCarryOverList *list = services.find<CardCarryOverList>())
        return *list;
    services.provide(std::make_shared<CardCarryOverList>());
    return *services.find<CardCarryOverList>();
}

// Checks only that the needed input is present; whether the card exists is checked later.
// Whitespace-only fields count as empty. The order of the checks decides which message is shown.
// For example, a BuKa request with neither number nor new chip reports the missing number.
CardServiceResult checkCardServiceInput(const CardServiceRequest &r)
{
    const CardServiceInfo *info = cardServiceInfo(r.code);
    if (!info)
        return refusal(CardServiceStatus::Unknown, {});
    const bool number = !r.number.trimmed().isEmpty();
    const bool chip = !r.newCardCode.trimmed().isEmpty();
    const bool face = !r.newFaceId.trimmed().isEmpty();
    if (r.code == CardServiceCode::BuKa) {
        if (!number)
            return refusal(CardServiceStatus::InputMissing, QStringLiteral("请输入原卡的卡面编号/卡芯编号!"));
        if (!chip)
            return refusal(CardServiceStatus::InputMissing, QStringLiteral("请输入新卡芯编号!"));
        if (!face)
            return refusal(CardServiceStatus::InputMissing, QStringLiteral("请输入新卡面编号!"));
    } else if (r.code == CardServiceCode::CardUpdate) {
        if (!number)
            return refusal(CardServiceStatus::InputMissing, QStringLiteral("请输入卡面编号/卡芯编号!"));
        // For a conversion, a missing chip and a missing face share one message.
        if (!chip || !face)
            return refusal(CardServiceStatus::InputMissing, QStringLiteral("请输入新卡面编号/卡芯编号!"));
        if (r.newTypeId.trimmed().isEmpty())
            return refusal(CardServiceStatus::InputMissing, QStringLiteral("请选择卡类型!"));
    } else if (!number) {
        return refusal(CardServiceStatus::InputMissing, QStringLiteral("请输入卡面编号/卡芯编号!"));
    }
    CardServiceResult ok;
    ok.status = CardServiceStatus::Saved;
    return ok;
}

// Joins the voucher parts with ';'. Renumbering services add the date, old chip, new chip and
// holder after the title. Every service ends with the operator and signature parts, so a
// non-renumbering service gives three parts. For EndDate the first part is empty, since its title
// is.
QString cardServiceVoucher(const CardServiceInfo &info, const QString &moment, const QString &oldChip,
                           const QString &newChip, const QString &holder, const QString &operatorName)
{
    QStringList parts;
    parts << info.voucherTitle;
    if (info.renumbers) {
        parts << (info.code == CardServiceCode::BuKa ? QStringLiteral("补卡日期:") : QStringLiteral("换卡日期:")) + moment
              << QStringLiteral("原芯卡号:") + oldChip << QStringLiteral("新芯卡号:") + newChip
              << QStringLiteral("持卡姓名:") + holder;
    }
    parts << QStringLiteral("操 作 员:") + operatorName << QStringLiteral("客户签字:");
    return parts.join(QLatin1Char(';'));
}

CardServiceResult performCardService(CrossDbTransaction &work, const CardServiceRequest &r,
                                     const QList<CardCarryEntry> &carryOver, const OperatorSession &op, const Clock &clock,
                                     const std::function<void(const QString &table)> &beforeWrite)
{
    // Any refusal from the input check is returned before the card is looked up.
    CardServiceResult out = checkCardServiceInput(r);
    if (out.status != CardServiceStatus::Saved)
        return out;
    // checkCardServiceInput already refused unknown codes, so the lookup finds an entry here.
    const CardServiceInfo &info = *cardServiceInfo(r.code);
    // beforeWrite is optional; when given, it is called with the table's name before that table is
    // written.
    const auto writing = [&](const QString &table) {
        if (beforeWrite)
            beforeWrite(table);
    };
    Db &ho = work.headOffice();
    Db &store = work.store();
    const QString member = work.headOfficeTable(QStringLiteral("HY_Member"));

    // The card, found again inside the unit of work.
    const QString number = r.number.trimmed();
    // CardStore::find can match several cards. Only a single match goes on; more than one returns
    // the duplicates message.
    const CardMatches found = CardStore(ho).find(number);
    if (found.isEmpty())
        return refusal(CardServiceStatus::NotFound, QStringLiteral("该卡不存在!"));
    if (found.count() > 1)
        return refusal(CardServiceStatus::Ambiguous, found.duplicatesMessage());
    const MemberCard card = *found.first();
    const QString oldChip = card.CardCode;
    const QString newChip = r.newCardCode.trimmed();
    const QString newFace = r.newFaceId.trimmed();
    if (info.renumbers) {
        // The new chip must differ from the old one, ignoring case. It must also not be on any
        // card in HY_Member; the query falls back to 0 when the count cannot be read.
        if (newChip.compare(oldChip, Qt::CaseInsensitive) == 0)
            return refusal(CardServiceStatus::SameChip, QStringLiteral("原卡与新卡的卡芯编号不能相同!"));
        if (ho.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = ?").arg(member), {newChip}, 0).toInt() > 0)
            return refusal(CardServiceStatus::ChipTaken, QStringLiteral("新卡的卡芯编号重复,请重输新卡芯编号!"));
    }
    const auto conflict = [] {
        return refusal(CardServiceStatus::Conflict, QStringLiteral("该卡已被其他电脑修改,请重新操作!"));
    };

    // The card's own change. Each update names the card by the chip
    // number read here, and a conversion the values its history entry
    // quotes: another workstation's change in between touches no row.
    writing(QStringLiteral("HY_Member"));
    QString oldEndDate;
    // Status services write their fixed isBlankOut value. Zero rows changed means the card's chip
    // number no longer matches, and nothing has been written yet.
    if (!info.newStatus.isEmpty()) {
        if (ho.execAffected(QStringLiteral("UPDATE %1 SET isBlankOut = ?, isTransfer = 'n' WHERE CardCode = ?").arg(member),
                            {info.newStatus, oldChip})
            == 0)
            return conflict();
    } else if (r.code == CardServiceCode::EndDate) {
        // The old end date is kept for the memo of the service row.
        oldEndDate = card.EndDate;
        // COALESCE lets a null EndDate match the empty string it was read as.
        if (ho.execAffected(QStringLiteral("UPDATE %1 SET EndDate = ?, isTransfer = 'n' WHERE CardCode = ? "
                                           "AND COALESCE(EndDate, '') = ?")
                                .arg(member),
                            {r.newEndDate, oldChip, card.EndDate})
            == 0)
            return conflict();
    } else if (r.code == CardServiceCode::BuKa) {
        if (ho.execAffected(QStringLiteral("UPDATE %1 SET CardCode = ?, CardFaceID = ?, isTransfer = 'n' WHERE CardCode = ?")
                                .arg(member),
                            {newChip, newFace, oldChip})
            == 0)
            return conflict();
    } else { // CardUpdate
        // The history text quotes the card's balance, end date, type, create date and start date,
        // then ';' and the previous XingQHH. Each conversion therefore puts its entry in front of
        // the earlier ones.
        const QString history = QStringLiteral("原卡号:") + oldChip + QStringLiteral(",余额:") + plainNumber(card.MoneyOrTimes)
                                + QStringLiteral(",有效期:") + card.EndDate + QStringLiteral(",卡类:") + card.CardTypeName
                                + QStringLiteral(",办卡:") + card.CreateDate + QStringLiteral(",启用:") + card.StartDate
                                + QStringLiteral(";") + card.XingQHH;
        // The WHERE repeats every value the history quotes. If any of them changed since the card
        // was read, no row matches and the service is refused as a conflict. MoneyOrTimes is cast
        // to NUMERIC so the bound value compares as a number.
        if (ho.execAffected(QStringLiteral("UPDATE %1 SET XingQHH = ?, CardCode = ?, CardFaceID = ?, CardTypeID = ?, "
                                           "CardTypeName = ?, EndDate = ?, isTransfer = 'n' WHERE CardCode = ? "
                                           "AND COALESCE(MoneyOrTimes, 0) = CAST(? AS NUMERIC) AND COALESCE(EndDate, '') = ? "
                                           "AND COALESCE(CardTypeName, '') = ? AND COALESCE(CreateDate, '') = ? "
                                           "AND COALESCE(StartDate, '') = ? AND COALESCE(XingQHH, '') = ?")
                                .arg(member),
                            {history, newChip, newFace, r.newTypeId.trimmed(), r.newTypeName, r.newEndDate, oldChip,
                             QVariant::fromValue(card.MoneyOrTimes), card.EndDate, card.CardTypeName, card.CreateDate,
                             card.StartDate, card.XingQHH})
            == 0)
            return conflict();
    }

    if (info.renumbers) {
        const bool conversion = r.code == CardServiceCode::CardUpdate;
        // The members area's own rows: the value log (on conversion with
        // the new type, which this log keeps as the card's group), the
        // sub-cards' links, earlier service rows, the bound items and the
        // holder's pictures. Set-based: as many statements for a card with
        // a long history as for a new one.
        writing(QStringLiteral("HY_CardValueOpLog"));
        // On a conversion the log rows also take the new type id and name; otherwise only the chip
        // and face numbers change.
        const QString log = work.headOfficeTable(QStringLiteral("HY_CardValueOpLog"));
        if (conversion)
            ho.exec(QStringLiteral("UPDATE %1 SET CardCode = ?, CardFaceID = ?, CardGroupID = ?, CardGroupName = ? "
                                   "WHERE CardCode = ?")
                        .arg(log),
                    {newChip, newFace, r.newTypeId.trimmed(), r.newTypeName, oldChip});
        else
            ho.exec(QStringLiteral("UPDATE %1 SET CardCode = ?, CardFaceID = ? WHERE CardCode = ?").arg(log),
                    {newChip, newFace, oldChip});
        writing(QStringLiteral("HY_Member.SupCardCode"));
        // Sub-cards that point at the old chip through SupCardCode are pointed at the new chip and
        // face numbers.
        ho.exec(QStringLiteral("UPDATE %1 SET SupCardCode = ?, SupCardFaceID = ?, isTransfer = 'n' WHERE SupCardCode = ?")
                    .arg(member),
                {newChip, newFace, oldChip});
        writing(QStringLiteral("HY_CardAssistant"));
        const QString assistant = work.headOfficeTable(QStringLiteral("HY_CardAssistant"));
        if (conversion)
            ho.exec(QStringLiteral("UPDATE %1 SET CardCode = ?, CardName = ?, CardGroupID = ?, CardGroupName = ? "
                                   "WHERE CardCode = ?")
                        .arg(assistant),
                    {newChip, newFace, r.newTypeId.trimmed(), r.newTypeName, oldChip});
        else
            ho.exec(QStringLiteral("UPDATE %1 SET CardCode = ?, CardName = ? WHERE CardCode = ?").arg(assistant),
                    {newChip, newFace, oldChip});
        // Bound items and pictures are keyed by the card: a row the new
        // number already has (left by a card long gone) stays, the old
        // card's row of the same key with it.
        writing(QStringLiteral("HY_JiCiCardItem"));
        // Runs on the store connection with the table name unqualified, unlike the head office
        // tables around it.
        store.exec(QStringLiteral("UPDATE HY_JiCiCardItem SET CardCode = ? WHERE CardCode = ? AND NOT EXISTS "
                                  "(SELECT 1 FROM HY_JiCiCardItem n WHERE n.CardCode = ? AND n.ItemCode = HY_JiCiCardItem.ItemCode)"),
                   {newChip, oldChip, newChip});
        writing(QStringLiteral("HY_CardImage"));
        const QString image = work.headOfficeTable(QStringLiteral("HY_CardImage"));
        // Pictures are matched on CardGroupID. An old picture moves only when the new number has
        // none for the same group.
        ho.exec(QStringLiteral("UPDATE %1 SET CardCode = ?, isTransfer = 'n' WHERE CardCode = ? AND NOT EXISTS "
                               "(SELECT 1 FROM %1 n WHERE n.CardCode = ? AND n.CardGroupID = %1.CardGroupID)")
                    .arg(image),
                {newChip, oldChip, newChip});

        // Every other area's rows, each undone alone when it fails.
        const int change = conversion ? ConversionChange : ReissueChange;
        // Entries whose change mask lacks this service's bit are skipped. Example: an entry with a
        // face column and no kind column builds "UPDATE t SET code = ?, face = ? WHERE code = ?"
        // with newChip, newFace and oldChip.
        for (const CardCarryEntry &e : carryOver) {
            if (!(e.changes & change))
                continue;
            Db &db = e.headOffice ? ho : store;
            const QString table = e.headOffice ? work.headOfficeTable(e.table) : e.table;
            QStringList sets{e.codeColumn + QStringLiteral(" = ?")};
            QVariantList params{newChip};
            if (!e.faceColumn.isEmpty()) {
                sets << e.faceColumn + QStringLiteral(" = ?");
                params << newFace;
            }
            if (!e.kindColumn.isEmpty()) {
                sets << e.kindColumn + QStringLiteral(" = ?");
                // The kind column takes the card's CardGroupID as read before this service ran.
                params << card.CardGroupID;
            }
            params << oldChip;
            try {
                // Each entry runs in its own Db::Transaction that commits only after its UPDATE
                // succeeds. A DbError lists the table in failedTables, and the loop and the
                // service go on, still ending as Saved.
                Db::Transaction step(db);
                writing(e.table);
                db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), e.codeColumn),
                        params);
                step.commit();
            } catch (const DbError &) {
                out.failedTables << e.table;
            }
        }
    }

    // The service row with its voucher.
    CardAssistantRow &row = out.row;
    row.HotelID = op.hotelId();
    row.OpFlag = info.code;
    row.CardTypeID = CardKind::IdCard;
    row.CreateDate = r.createDate;
    row.Operator = op.employeName();
    // The moment has minute precision and appears only in vouchers of renumbering services.
    const QString moment = clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // CardCode holds the new chip. OldCardCode and the memo hold the number as typed, which may be
    // a face or a chip number.
    if (info.renumbers) {
        row.CardCode = newChip;
        row.OldCardCode = number;
        row.CardName = newFace;
        row.Memo = QStringLiteral("原卡:") + number;
    } else {
        row.CardCode = number;
        row.CardName = card.CardFaceID;
        // For EndDate the memo joins the old and new end dates. Other services take the caller's
        // memo.
        row.Memo = r.code == CardServiceCode::EndDate
                       ? QStringLiteral("原有效期:") + oldEndDate + QStringLiteral("-->现有效期:") + r.newEndDate
                       : r.memo;
    }
    row.PrintLog = cardServiceVoucher(info, moment, oldChip, newChip, card.ClientName, op.employeName());
    writing(QStringLiteral("HY_CardAssistant"));
    // CardGroupID and CardGroupName are written empty, and both transfer flags start as 'n'.
    ho.exec(QStringLiteral("INSERT INTO %1 (HotelID, OpFlag, CardCode, OldCardCode, CardName, CardTypeID, CardGroupID, "
                           "CardGroupName, CreateDate, Operator, Memo, PrintLog, isTransfer, isBackup) "
                           "VALUES (?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, 'n', 'n')")
                .arg(work.headOfficeTable(QStringLiteral("HY_CardAssistant"))),
            {row.HotelID, row.OpFlag, row.CardCode, row.OldCardCode, row.CardName, row.CardTypeID, row.CreateDate,
             row.Operator, row.Memo, row.PrintLog});
    // The holder's name is taken from the card as read before any change.
    out.holder = card.ClientName;
    out.status = CardServiceStatus::Saved;
    return out;
}

QList<CardServiceLogRow> cardServiceLog(const HeadOfficeDb &headOffice, const QString &from, const QString &to,
                                        const QString &filter)
{
    // Both date bounds are inclusive and are compared as the stored CreateDate values.
    QString sql = QStringLiteral("SELECT OpLsh, HotelID, CardTypeID, CardName, CardCode, OpFlag, CreateDate, Operator, Memo "
                                 "FROM %1 WHERE CreateDate >= ? AND CreateDate <= ?")
                      .arg(headOffice.table(QStringLiteral("HY_CardAssistant")));
    QVariantList params{from, to};
    const QString f = filter.trimmed();
    // A non-empty filter must equal either the chip number (CardCode) or the face number
    // (CardName) exactly. An empty filter returns every row in the range.
    if (!f.isEmpty()) {
        sql += QStringLiteral(" AND (CardCode = ? OR CardName = ?)");
        params << f << f;
    }
    sql += QStringLiteral(" ORDER BY OpLsh");
    QList<CardServiceLogRow> out;
    for (const QSqlRecord &rec : headOffice.db.rows(sql, params)) {
        CardServiceLogRow r;
        // OpLsh is read as a 64-bit integer; the other columns are read as text.
        r.OpLsh = rec.value(0).toLongLong();
        r.HotelID = rec.value(1).toString();
        r.CardTypeID = rec.value(2).toString();
        r.CardName = rec.value(3).toString();
        r.CardCode = rec.value(4).toString();
        r.OpFlag = rec.value(5).toString();
        r.CreateDate = rec.value(6).toString();
        r.Operator = rec.value(7).toString();
        r.Memo = rec.value(8).toString();
        out << r;
    }
    return out;
}

} // namespace lumba::members
