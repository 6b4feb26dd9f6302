/*
 * Holds the settings of the five card record forms and the work behind them: the checks a form
 * runs before saving, the face text a new card is issued with, the picture row in the head-office
 * database, the bound items in the store database, and the save and delete of a card.
 * saveCardRecord and deleteCardRecord open one CrossDbTransaction over both databases, make their
 * writes in a fixed order and commit only at the end, so any return or throw before that point
 * leaves the work uncommitted. After each write they call the hook from setCardRecordProbe with
 * the write's name. The per-form table that every function reads is built once, on first use.
 */
#include "members/CardRecordForms.h"
#include "core/RecordValues.h"

#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Rights.h"
#include "members/CardStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::members {

namespace {

// A function-local static, so the hook starts empty and is shared by every save and delete until
// setCardRecordProbe replaces it.
std::function<void(const QString &)> &probe()
{
    static std::function<void(const QString &)> p;
    return p;
}

// Calls the hook only when one is set, because calling an empty std::function would throw
// bad_function_call.
void wrote(const QString &write)
{
    if (probe())
        probe()(write);
}

using values::money;

// The one date format used both to check end dates and to write the redated CreateDate and a
// time-period card's first end date.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// The order matches CardPictures::fingers and slots 2 to 4 of CardRecordSave::pictureChanged.
const std::array<const char *, 3> kFingerColumns{"ZhiWenOneImg", "ZhiWenTwoImg", "ZhiWenThreeImg"};

// Starts from values shared by every form (all four statuses, the title 提示, the full-width comma
// wording) and then overrides them per form. A flag a case leaves alone keeps its CardFormInfo
// default. So typeRequired and checksFace stay true except for the sub-card, and hasPassword stays
// true except for the points form.
CardFormInfo makeInfo(CardForm form)
{
    CardFormInfo i;
    i.form = form;
    const QString withComma = QStringLiteral("请先保存，再新增!");
    const QStringList allStatuses{CardStatus::Disabled, CardStatus::InUse, CardStatus::Lost, CardStatus::PreIssued};
    i.statuses = allStatuses;
    i.addWhileEditing = withComma;
    i.numberMissingTitle = QStringLiteral("提示");
    switch (form) {
    case CardForm::StoredValue:
        i.className = QStringLiteral("TFrmHy_MemberDetail");
        i.caption = QStringLiteral("充值卡管理");
        i.cardKind = CardKind::IdCard;
        i.pictureKind = CardKind::IdCard;
        i.numberCaption = QStringLiteral("卡号");
        i.numberMissing = QStringLiteral("请输入卡号，该卡在系统中须唯一!");
        // The stored-value form uses its own wording in place of the shared one.
        i.addWhileEditing = QStringLiteral("请先保存,再新增!");
        i.nameRequired = true;
        i.hasFingerprints = true;
        i.redatesOnActivation = true;
        i.deleteSuffix = QStringLiteral(" 充值卡被删除");
        i.deleteReason = QStringLiteral("充值卡");
        break;
    case CardForm::SubCard:
        i.className = QStringLiteral("TFrmHY_AttachCardDetail");
        i.caption = QStringLiteral("充值卡副卡管理");
        i.cardKind = CardKind::FuCard;
        i.pictureKind = CardKind::IdCard;
        i.numberCaption = QStringLiteral("副卡卡号");
        i.numberMissing = QStringLiteral("请输入副卡卡号,该卡在系统中必须唯一!");
        i.nameRequired = true;
        i.typeRequired = false;
        i.checksFace = false;
        i.canDelete = true;
        i.numberFixedOnceSaved = true;
        i.deleteSuffix = QStringLiteral(" 充值副卡被删除");
        i.deleteReason = QStringLiteral("充值副卡");
        // A sub-card is never offered the pre-issued status, so its list has three entries instead
        // of four.
        i.statuses = {CardStatus::Disabled, CardStatus::InUse, CardStatus::Lost};
        break;
    case CardForm::Points:
        i.className = QStringLiteral("TFrmHY_JFAgioCardDetail");
        i.caption = QStringLiteral("积分卡管理");
        i.cardKind = CardKind::JiFenCard;
        i.pictureKind = CardKind::JiFenCard;
        i.numberCaption = QStringLiteral("卡芯编号");
        i.numberMissing = QStringLiteral("请输入积分卡号!");
        i.numberMissingTitle = QStringLiteral("保存");
        i.hasPassword = false;
        i.canDelete = true;
        i.deleteSuffix = QStringLiteral(" 积分卡被删除");
        i.deleteReason = QStringLiteral("积分卡");
        break;
    case CardForm::Count:
        i.className = QStringLiteral("TFrmHY_JiCiCardDetail");
        i.caption = QStringLiteral("计次卡管理");
        i.cardKind = CardKind::JiCiCard;
        i.pictureKind = CardKind::JiCiCard;
        i.numberCaption = QStringLiteral("计次卡号");
        i.numberMissing = QStringLiteral("请输入计次卡号!");
        i.itemsNumberMissing = QStringLiteral("请先输入计次卡号!");
        i.hasFingerprints = true;
        i.hasItems = true;
        i.redatesOnActivation = true;
        i.canDelete = true;
        i.deleteNeedsNoUses = true;
        i.deleteSuffix = QStringLiteral(" 计次卡被删除");
        i.deleteReason = QStringLiteral("计次卡");
        break;
    case CardForm::TimePeriod:
        i.className = QStringLiteral("TFrmHY_ShiDuanCardDetail");
        i.caption = QStringLiteral("时段卡(月卡/季卡/年卡)管理");
        i.cardKind = CardKind::ShiDuanCard;
        i.pictureKind = CardKind::ShiDuanCard;
        i.numberCaption = QStringLiteral("时段卡号");
        i.numberMissing = QStringLiteral("请输入时段卡号!");
        i.itemsNumberMissing = QStringLiteral("请先输入时段卡号!");
        i.hasFingerprints = true;
        i.hasItems = true;
        i.redatesOnActivation = true;
        i.canDelete = true;
        i.deleteSuffix = QStringLiteral(" 时段卡被删除");
        i.deleteReason = QStringLiteral("时段卡");
        break;
    }
    return i;
}

// Trims the text, then requires the exact yyyy-MM-dd layout and a real calendar day; a day past
// the month's end fails the validity check.
bool isDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), kDate).isValid();
}

} // namespace

// Replaces the hook; passing an empty function turns it off.
void setCardRecordProbe(std::function<void(const QString &write)> p)
{
    probe() = std::move(p);
}

const CardFormInfo &cardFormInfo(CardForm form)
{
    // Built once, in CardForm order. at(size_t(form)) relies on the enum's values running 0 to 4
    // in that order, and it throws for any value outside the array.
    static const std::array<CardFormInfo, 5> infos{makeInfo(CardForm::StoredValue), makeInfo(CardForm::SubCard),
                                                   makeInfo(CardForm::Points), makeInfo(CardForm::Count),
                                                   makeInfo(CardForm::TimePeriod)};
    return infos.at(size_t(form));
}

QList<CardForm> allCardForms()
{
    // Must keep the enum's order, because deleteCardRecord takes the first form whose kind
    // matches.
    return {CardForm::StoredValue, CardForm::SubCard, CardForm::Points, CardForm::Count, CardForm::TimePeriod};
}

MemberCard newCardFor(CardForm form, const OperatorSession &op, const QDateTime &now)
{
    MemberCard c = newCard(cardFormInfo(form).cardKind, op, now);
    // A time-period card is valid until a type is picked for it.
    if (form == CardForm::TimePeriod)
        c.EndDate = now.date().toString(kDate);
    return c;
}

// The checks run in a fixed order and the first failure is returned: name (only where required),
// the sub-card's main card, number, type (only where required), an empty end date, then its
// format. For example, the points form with both name and number empty does not require a name. It
// therefore returns the number refusal, titled 保存.
std::optional<CardCheckRefusal> firstSaveRefusal(CardForm form, const MemberCard &c, const QString &typeChosen)
{
    const CardFormInfo &info = cardFormInfo(form);
    const QString hint = QStringLiteral("提示");
    if (info.nameRequired && c.ClientName.trimmed().isEmpty())
        return CardCheckRefusal{QStringLiteral("请输入客户姓名!"), hint, CardField::Name};
    if (form == CardForm::SubCard && c.SupCardCode.trimmed().isEmpty())
        return CardCheckRefusal{QStringLiteral("请输入正卡卡号!"), hint, CardField::MainCard};
    if (c.CardCode.trimmed().isEmpty())
        return CardCheckRefusal{info.numberMissing, info.numberMissingTitle, CardField::Number};
    if (info.typeRequired && typeChosen.trimmed().isEmpty())
        return CardCheckRefusal{QStringLiteral("请选择卡类型!"), hint, CardField::Type};
    if (c.EndDate.trimmed().isEmpty())
        return CardCheckRefusal{QStringLiteral("请输入有效日期!"), hint, CardField::EndDate};
    if (!isDate(c.EndDate))
        return CardCheckRefusal{QStringLiteral("请输入格式为yyyy-mm-dd的有效日期!"), hint, CardField::EndDate};
    return std::nullopt;
}

// For example, an existing card with an empty box keeps its stored value, a new card with an empty
// box gets an empty string, and a typed box is converted by cardPasswordToStore. The points form
// ignores the box entirely.
QString passwordAfterEdit(CardForm form, bool isNew, const QString &stored, const QString &typed)
{
    if (!cardFormInfo(form).hasPassword)
        return stored;
    if (typed.trimmed().isEmpty())
        return isNew ? QString() : stored;
    return cardPasswordToStore(typed);
}

QString cardFormFaceText(CardForm form, const NewCardFace &f, const CardFootLines &foot)
{
    // The stored-value form reuses the CardMedia layout; every other form builds its face from the
    // head lines, a holder block and the foot lines.
    if (form == CardForm::StoredValue)
        return newCardFaceText(f, foot);
    QStringList lines = cardFaceHeadLines(foot);
    const QString issued = QStringLiteral("发卡时间:") + f.issuedAt.toString(QStringLiteral("yy-MM-dd HH:mm"));
    // The time-period face has no before and after values and no consumption line, only the points
    // total, the issue time and the end date.
    if (form == CardForm::TimePeriod) {
        lines << QString() << QStringLiteral("会员卡种:") + f.cardTypeName << QStringLiteral("卡面编号:") + f.faceNumber
              << QStringLiteral("累计积分:") + f.points << issued << QStringLiteral("卡有效期:") + f.endDate << QString();
        lines += cardFaceFootLines(foot);
        return cardFaceText(lines);
    }
    const bool sub = form == CardForm::SubCard;
    QString before = QStringLiteral("卡中原值:") + f.balance;
    QString after = QStringLiteral("当前余额:") + f.balance;
    // The sub-card and the points card always show zeros, whatever balance they were given. The
    // count card shows its uses as both the original and the remaining count, since nothing has
    // been used at issue.
    if (sub) {
        before = QStringLiteral("卡中原值:0");
        after = QStringLiteral("当前余额:0");
    } else if (form == CardForm::Points) {
        before = QStringLiteral("卡类原值:0");
        after = QStringLiteral("当前余额:0");
    } else if (form == CardForm::Count) {
        before = QStringLiteral("原先次数:") + f.balance;
        after = QStringLiteral("剩余次数:") + f.balance;
    }
    lines << QString() << QStringLiteral("会员卡种:") + f.cardTypeName << QStringLiteral("卡面编号:") + f.faceNumber
          << QStringLiteral("原有积分:0") << QStringLiteral("本次积分:") + (sub ? QStringLiteral("0") : f.points)
          << QStringLiteral("累计积分:") + (sub ? QStringLiteral("0") : f.points) << QString() << QString(23, QLatin1Char('*'))
          << QString() << before << QStringLiteral("本次消费:0") << after << issued;
    // Only the sub-card face has no end-date line.
    if (!sub)
        lines << QStringLiteral("卡有效期:") + f.endDate;
    lines << QString();
    lines += cardFaceFootLines(foot);
    return cardFaceText(lines);
}

// ---- Pictures ----

CardPictures loadCardPictures(const HeadOfficeDb &ho, const QString &cardCode, const QString &pictureKind)
{
    // The empty row is inserted first, with ON CONFLICT DO NOTHING, so loading a card creates its
    // picture row once and later loads leave it alone. The select then reads that row under the
    // same trimmed number.
    const QString images = ho.table(QStringLiteral("HY_CardImage"));
    const QString code = cardCode.trimmed();
    ho.db.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardGroupID, isTransfer, isBackup) VALUES (?, ?, 'n', 'n') "
                              "ON CONFLICT (CardCode, CardGroupID) DO NOTHING")
                   .arg(images),
               {code, pictureKind});
    CardPictures p;
    const auto r = ho.db.row(QStringLiteral("SELECT PhotoImg, UnderWriteImg, ZhiWenOneImg, ZhiWenTwoImg, ZhiWenThreeImg "
                                            "FROM %1 WHERE CardCode = ? AND CardGroupID = ?")
                                 .arg(images),
                             {code, pictureKind});
    if (r) {
        p.PhotoImg = r->value(0).toByteArray();
        p.UnderWriteImg = r->value(1).toByteArray();
        // Result columns 2 to 4 are the three fingerprint columns, read into fingers 0 to 2.
        for (int i = 0; i < 3; ++i)
            p.fingers[size_t(i)] = r->value(2 + i).toByteArray();
    }
    return p;
}

// ---- Bound items ----

QList<CardItemRow> loadCardItems(Db &store, const QString &cardCode)
{
    QList<CardItemRow> out;
    // Rows come back in ItemCode order, with CalTimes turned into Money through fromVariant.
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT CardCode, ItemCode, ItemName, ItemTypeFlg, HotelID, CalTimes "
                                                         "FROM HY_JiCiCardItem WHERE CardCode = ? ORDER BY ItemCode"),
                                          {cardCode.trimmed()}))
        out << CardItemRow{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                           r.value(3).toString(), r.value(4).toString(), Money::fromVariant(r.value(5))};
    return out;
}

bool bindCardItem(Db &store, const CardItemRow &row)
{
    // The ON CONFLICT on (CardCode, ItemCode) makes a second bind affect 0 rows, which is how the
    // false result arises. CalTimes goes through values::money and is cast to NUMERIC by the
    // statement.
    return store.execAffected(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode, ItemName, ItemTypeFlg, HotelID, "
                                             "CalTimes) VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC)) "
                                             "ON CONFLICT (CardCode, ItemCode) DO NOTHING"),
                              {row.CardCode.trimmed(), row.ItemCode, row.ItemName, row.ItemTypeFlg, row.HotelID,
                               money(row.CalTimes)})
        > 0;
}

bool updateCardItem(Db &store, const CardItemRow &row)
{
    // Only CalTimes is written. A missing row affects 0 rows and gives false, a result that
    // saveCardRecord does not look at.
    return store.execAffected(QStringLiteral("UPDATE HY_JiCiCardItem SET CalTimes = CAST(? AS NUMERIC) "
                                             "WHERE CardCode = ? AND ItemCode = ?"),
                              {money(row.CalTimes), row.CardCode.trimmed(), row.ItemCode})
        > 0;
}

void deleteCardItem(Db &store, const QString &cardCode, const QString &itemCode)
{
    // Gives no result; deleting a row that is absent does nothing.
    store.exec(QStringLiteral("DELETE FROM HY_JiCiCardItem WHERE CardCode = ? AND ItemCode = ?"), {cardCode.trimmed(), itemCode});
}

std::optional<Money> parseCalTimes(const QString &text)
{
    // The pattern rejects signs, exponents, more than nine integer digits or more than four
    // decimals before Money::parse runs. raw() <= 0 then rejects zero. For example, "1.5" passes,
    // "0" and "0.0000" fail, "-1" fails the pattern and "1.23456" fails on its fifth decimal.
    static const QRegularExpression re(QStringLiteral("^\\d{1,9}(\\.\\d{1,4})?$"));
    const QString t = text.trimmed();
    Money m;
    if (!re.match(t).hasMatch() || !Money::parse(t, &m) || m.raw() <= 0)
        return std::nullopt;
    return m;
}

// ---- The sub-card's main card ----

std::optional<QString> mainCardFace(const HeadOfficeDb &ho, const QString &mainCardCode)
{
    // The lookup is limited to CardGroupID IdCard, so a number that belongs to a card of another
    // kind finds nothing.
    const auto r = ho.db.row(QStringLiteral("SELECT CardFaceID FROM %1 WHERE CardCode = ? AND CardGroupID = ?")
                                 .arg(ho.table(QStringLiteral("HY_Member"))),
                             {mainCardCode, CardKind::IdCard});
    if (!r)
        return std::nullopt;
    return r->value(0).toString();
}

// ---- The save ----

QString cardRecordMessage(CardForm form, CardRecordStatus status)
{
    // Only the duplicate-number message depends on the form's card kind; Saved gives an empty
    // string.
    switch (status) {
    case CardRecordStatus::DuplicateCode:
        return cardSaveMessage(CardSaveStatus::DuplicateCode, cardFormInfo(form).cardKind);
    case CardRecordStatus::DuplicateFace:
        return cardSaveMessage(CardSaveStatus::DuplicateFace, QString());
    case CardRecordStatus::MainCardMissing:
        return QStringLiteral("该正卡卡号不存在!");
    case CardRecordStatus::Conflict:
        return cardSaveMessage(CardSaveStatus::Conflict, QString());
    case CardRecordStatus::Gone:
        return cardSaveMessage(CardSaveStatus::NotFound, QString());
    case CardRecordStatus::BadEndDate:
        return QStringLiteral("请输入格式为yyyy-mm-dd的有效日期!");
    case CardRecordStatus::Saved:
        break;
    }
    return {};
}

namespace {

// NothingChanged counts as Saved, so a save that leaves the card row unchanged still goes on to
// its pictures, items and activation. The final return covers any value outside the enum.
CardRecordStatus fromCardSave(CardSaveStatus s)
{
    switch (s) {
    case CardSaveStatus::Saved:
    case CardSaveStatus::NothingChanged:
        return CardRecordStatus::Saved;
    case CardSaveStatus::DuplicateCode:
        return CardRecordStatus::DuplicateCode;
    case CardSaveStatus::DuplicateFace:
        return CardRecordStatus::DuplicateFace;
    case CardSaveStatus::BadEndDate:
        return CardRecordStatus::BadEndDate;
    case CardSaveStatus::Conflict:
        return CardRecordStatus::Conflict;
    case CardSaveStatus::NotFound:
        return CardRecordStatus::Gone;
    }
    return CardRecordStatus::Gone;
}

// The picture row under the saved number: carried from the number it was
// loaded under (unless that number has a row of its own), made when
// missing, then given the pictures changed in the form.
void savePictures(const HeadOfficeDb &ho, const CardRecordSave &s, const QString &code)
{
    const QString images = ho.table(QStringLiteral("HY_CardImage"));
    const QString kind = cardFormInfo(s.form).pictureKind;
    const QString from = s.pictureCode.trimmed();
    // The move is guarded by NOT EXISTS: when the saved number already has a picture row, the old
    // row stays under the old number, and the new number's row receives the changed pictures.
    if (!from.isEmpty() && from != code)
        ho.db.exec(QStringLiteral("UPDATE %1 SET CardCode = ? WHERE CardCode = ? AND CardGroupID = ? "
                                  "AND NOT EXISTS (SELECT 1 FROM %1 WHERE CardCode = ? AND CardGroupID = ?)")
                       .arg(images),
                   {code, from, kind, code, kind});
    // Makes sure a row exists under the saved number when nothing was moved and the load never
    // created one.
    ho.db.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardGroupID, isTransfer, isBackup) VALUES (?, ?, 'n', 'n') "
                              "ON CONFLICT (CardCode, CardGroupID) DO NOTHING")
                   .arg(images),
               {code, kind});
    QStringList sets;
    QVariantList values;
    const std::array<std::pair<const char *, const QByteArray *>, 5> columns{
        std::pair{"PhotoImg", &s.pictures.PhotoImg}, std::pair{"UnderWriteImg", &s.pictures.UnderWriteImg},
        std::pair{kFingerColumns[0], &s.pictures.fingers[0]}, std::pair{kFingerColumns[1], &s.pictures.fingers[1]},
        std::pair{kFingerColumns[2], &s.pictures.fingers[2]}};
    // Only changed pictures go into the SET list. For example, changes to the photo and the third
    // finger give "PhotoImg = ?, ZhiWenThreeImg = ?" with values photo, finger three, code and
    // kind.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!s.pictureChanged[i])
            continue;
        sets << QLatin1String(columns[i].first) + QStringLiteral(" = ?");
        const QByteArray &bytes = *columns[i].second;
        // Empty bytes become a null QByteArray variant, so the column is written as NULL instead
        // of an empty blob.
        values << (bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes));
    }
    // With no changed picture, the row is only moved or created, and isTransfer and isBackup keep
    // their values.
    if (sets.isEmpty())
        return;
    values << code << kind;
    ho.db.exec(QStringLiteral("UPDATE %1 SET %2, isTransfer = 'n', isBackup = 'n' WHERE CardCode = ? AND CardGroupID = ?")
                   .arg(images, sets.join(QStringLiteral(", "))),
               values);
}

// The earliest back-office recharge of the card, moved to now, this shift
// and this business date, its memo naming when it was booked. False when
// another workstation moved it first.
bool redateActivation(const HeadOfficeDb &ho, const CardRecordSave &s, const QString &code)
{
    const QString log = ho.table(QStringLiteral("HY_CardValueOpLog"));
    // The earliest row is chosen by date, then time, with CardOpLsh breaking ties between rows of
    // the same minute.
    const auto first = ho.db.row(QStringLiteral("SELECT CardOpLsh, CreateDate, CreateTime FROM %1 WHERE CardCode = ? "
                                                "AND BanCiName = ? ORDER BY CreateDate, CreateTime, CardOpLsh LIMIT 1")
                                     .arg(log),
                                 {code, kBackOfficeShift});
    // A card without a back-office recharge has nothing to redate, and this counts as success.
    if (!first)
        return true;
    // The memo keeps the row's original date and time before they are overwritten.
    const QString memo = first->value(1).toString() + QLatin1Char(' ') + first->value(2).toString() + QStringLiteral("的预发卡被激活");
    // The WHERE repeats BanCiName = 后台. If another workstation redated the row first, 0 rows are
    // affected, the function returns false, and the save reports Conflict.
    return ho.db.execAffected(QStringLiteral("UPDATE %1 SET Memo = ?, BanCiName = ?, CreateDate = ?, CreateTime = ?, "
                                             "Operator = ?, CheckoutDate = ? WHERE CardOpLsh = ? AND BanCiName = ?")
                                  .arg(log),
                              {memo, s.banCiName, s.now.date().toString(kDate), s.now.toString(QStringLiteral("HH:mm")),
                               s.operatorName, s.businessDate, first->value(0), kBackOfficeShift})
        > 0;
}

} // namespace

CardRecordStatus saveCardRecord(Db &store, const HeadOfficeDb &ho, const CardRecordSave &s)
{
    const CardFormInfo &info = cardFormInfo(s.form);
    // The card is normalised before any write: numbers trimmed, both transfer flags reset to "n",
    // and the type name taken from the chosen type.
    MemberCard card = s.edited;
    card.CardCode = card.CardCode.trimmed();
    card.CardFaceID = card.CardFaceID.trimmed();
    card.isBackup = QStringLiteral("n");
    card.isTransfer = QStringLiteral("n");
    card.CardTypeName = s.typeName;
    // Checked before the unit of work opens, so a bad end date touches neither database.
    if (!isDate(card.EndDate))
        return CardRecordStatus::BadEndDate;

    CrossDbTransaction work(store, ho.db, ho.schema);
    // A sub-card takes its main card's face number at save time; a missing main card ends the save
    // before the card row is written.
    if (s.form == CardForm::SubCard) {
        const auto face = mainCardFace(ho, card.SupCardCode);
        if (!face)
            return CardRecordStatus::MainCardMissing;
        card.SupCardFaceID = *face;
    }
    CardStore cards(ho.db);
    // A new card is inserted. An existing one is compared against asRead, so a column another
    // workstation changed turns into Conflict, and a deleted row into Gone.
    const CardRecordStatus written = fromCardSave(s.isNew ? cards.insertCard(card, info.checksFace)
                                                          : cards.saveChanges(s.asRead, card, info.checksFace));
    if (written != CardRecordStatus::Saved)
        return written;
    wrote(QStringLiteral("card"));

    // Pictures follow the saved, trimmed number and the form's picture kind.
    savePictures(ho, s, card.CardCode);
    wrote(QStringLiteral("pictures"));

    if (info.hasItems) {
        // Edits are written under the number each row carries before any row is moved;
        // updateCardItem's result is not looked at.
        for (const CardItemRow &row : s.itemEdits)
            updateCardItem(store, row);
        // Moved by their keys: a number typed by mistake on the way may be
        // another card's, whose own items stay with it.
        for (const CardItemRow &row : s.gridItems) {
            const QString from = row.CardCode.trimmed();
            if (!from.isEmpty() && from != card.CardCode)
                store.exec(QStringLiteral("UPDATE HY_JiCiCardItem SET CardCode = ? WHERE CardCode = ? AND ItemCode = ?"),
                           {card.CardCode, from, row.ItemCode});
        }
        wrote(QStringLiteral("items"));
    }

    if (s.activate && info.redatesOnActivation) {
        // The back-office rows stand under the number the card was
        // pre-issued with, also when the save changes it.
        if (!redateActivation(ho, s, s.isNew ? card.CardCode : s.asRead.CardCode.trimmed()))
            return CardRecordStatus::Conflict;
        wrote(QStringLiteral("redate"));
    }
    // Reached only when every step above went through; a DbError or a throwing hook leaves before
    // this point.
    work.commit();
    return CardRecordStatus::Saved;
}

CardDeleteStatus deleteCardRecord(Db &store, const HeadOfficeDb &ho, CardForm form, const QString &cardCode,
                                  const OperationLogEntry &log)
{
    const QString member = ho.table(QStringLiteral("HY_Member"));
    const QString code = cardCode.trimmed();
    CrossDbTransaction work(store, ho.db, ho.schema);
    // The card is read inside the unit of work, so its face number and name can go into the log; a
    // missing card gives Gone before anything is written.
    const auto r = ho.db.row(QStringLiteral("SELECT CardFaceID, ClientName, CardGroupID FROM %1 WHERE CardCode = ?").arg(member),
                             {code});
    if (!r)
        return CardDeleteStatus::Gone;
    // A list may show cards of another kind than its own (the time-period
    // list shows count cards): the guard and the log follow the card.
    const QString kind = r->value(2).toString().trimmed();
    // The kind is trimmed and compared without case, and the first matching form wins. When no
    // form matches, the caller's form stands.
    for (CardForm f : allCardForms())
        if (cardFormInfo(f).cardKind.compare(kind, Qt::CaseInsensitive) == 0) {
            form = f;
            break;
        }
    const CardFormInfo &info = cardFormInfo(form);
    // The log row and the item delete come before the guarded card delete. When the guard refuses,
    // the function returns before the commit, so neither of them is committed.
    WriteOperateLog(store, log.operatorName, log.curPosName, log.now, QStringLiteral("HK"),
                    QStringLiteral("卡芯编号:") + code + QLatin1Char(' ') + QStringLiteral("卡面编号:") + r->value(0).toString()
                        + QLatin1Char(' ') + QStringLiteral("客户姓名:") + r->value(1).toString() + info.deleteSuffix,
                    info.deleteReason);
    wrote(QStringLiteral("log"));
    if (info.hasItems) {
        store.exec(QStringLiteral("DELETE FROM HY_JiCiCardItem WHERE CardCode = ?"), {code});
        wrote(QStringLiteral("items"));
    }
    // The uses left, a stored-value card's balance and its sub-cards are
    // checked in the delete itself.
    const bool storedValue = form == CardForm::StoredValue;
    const QString subCards = QStringLiteral("SELECT 1 FROM %1 WHERE SupCardCode = ? AND CardCode <> ?").arg(member);
    // Only the count form and the stored-value form guard on uses or balance, with a NULL counted
    // as 0. The points, sub-card and time-period forms delete without a guard.
    QString guard = info.deleteNeedsNoUses || storedValue ? QStringLiteral(" AND COALESCE(MoneyOrTimes, 0) = 0") : QString();
    QVariantList values{code};
    // For the stored-value form the statement becomes "... AND COALESCE(MoneyOrTimes, 0) = 0 AND
    // NOT EXISTS (sub-cards)", bound to the code three times. CardCode <> ? keeps a card that
    // names itself from blocking its own delete.
    if (storedValue) {
        guard += QStringLiteral(" AND NOT EXISTS (%1)").arg(subCards);
        values << code << code;
    }
    if (ho.db.execAffected(QStringLiteral("DELETE FROM %1 WHERE CardCode = ?%2").arg(member, guard), values) == 0) {
        // Deleted by another workstation since it was read, or refused by
        // the guard as it stands now.
        if (!ho.db.row(QStringLiteral("SELECT 1 FROM %1 WHERE CardCode = ?").arg(member), {code}))
            return CardDeleteStatus::Gone;
        // For the other forms the uses check is the only guard that can refuse, so a row that
        // still exists means uses are left.
        if (!storedValue)
            return CardDeleteStatus::UsesLeft;
        // Sub-cards are checked first, so a stored-value card with both a balance and sub-cards
        // reports HasSubCards.
        return ho.db.row(subCards, {code, code}) ? CardDeleteStatus::HasSubCards : CardDeleteStatus::BalanceLeft;
    }
    wrote(QStringLiteral("card"));
    work.commit();
    return CardDeleteStatus::Deleted;
}

QList<MemberCard> loadCardsOfKind(const HeadOfficeDb &ho, const QString &cardKind)
{
    // Uses the shared member select list and memberCardsFrom, so browsing reads the same columns
    // as every other card load, ordered by number.
    QSqlQuery q = ho.db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE CardGroupID = ? ORDER BY CardCode")
                                 .arg(memberCardSelectList(), ho.table(QStringLiteral("HY_Member"))),
                             {cardKind});
    return memberCardsFrom(q);
}

} // namespace lumba::members
