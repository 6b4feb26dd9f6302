/*
 * Saves the settings editors' rows. It posts the edited front-desk sys_system and SN_config rows,
 * copies listed columns into the catalogue sys_system and CY_config rows, then posts those. Each
 * column list is built once, on first use, as a static list of names and kinds. converted turns
 * each copied value into its kind. inOneTransaction snapshots all four rows first; when a step
 * throws DbError it restores them and reports the message, so a failed save leaves the operator's
 * edits pending. validate and applyGiftsRule are helpers that each work on a single row.
 */
#include "core/admin/GlobalSettings.h"
#include "core/Db.h"
#include "core/Dataset.h"
#include "core/Money.h"
#include "core/admin/RowSnapshot.h"

#include <QFile>
#include <QRegularExpression>

namespace lumba::GlobalSettings {

namespace {

using Kind = CopyColumn::Kind;

QList<CopyColumn> texts(std::initializer_list<const char *> names)
{
    QList<CopyColumn> out;
    for (const char *n : names)
        out.append({QString::fromLatin1(n), Kind::Text});
    return out;
}

QVariant converted(const QVariant &v, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return v;
    case Kind::Int:
        return v.isNull() ? QVariant(0) : QVariant(qRound64(v.toDouble()));
    case Kind::Float:
        return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble());
    case Kind::Money:
        return QVariant::fromValue(Money::fromVariant(v));
    }
    return v;
}

void copyColumns(const RowDataset &from, RowDataset &to, const QList<CopyColumn> &columns)
{
    for (const CopyColumn &c : columns)
        to.setValue(c.name, converted(from.value(c.name), c.kind));
}

void postIfEditing(RowDataset &ds)
{
    if (ds.isEditing())
        ds.post();
}

QByteArray readPicture(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

template <typename Work>
bool inOneTransaction(Db &db, const SettingsRows &rows, QString *error, Work work)
{
    // Taken before work runs, so each snapshot holds its row as the operator left it, pending
    // edits included, for the restore in the handler below.
    RowSnapshot snapshots[] = {RowSnapshot(rows.sys), RowSnapshot(rows.sn), RowSnapshot(rows.cySys),
                               RowSnapshot(rows.cy)};
    try {
        Db::Transaction tx(db);
        work();
        tx.commit();
    } catch (const DbError &e) {
        for (RowSnapshot &s : snapshots)
            s.restore();
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace

const QList<CopyColumn> &globalSystemCopies()
{
    static const QList<CopyColumn> columns = [] {
        QList<CopyColumn> c = texts({"HotelID", "HotelName", "FootnoteOne", "FootnoteTwo", "FootnoteThree", "FootnoteFour",
                                     "isPrintByGroup", "isPrintZSC", "isBindCancelToGive", "IsAvgPriceWriteToChengBen"});
        c.append({QStringLiteral("CkDbTaxRate"), Kind::Float});
        c += texts({"IsAutoCheckGoodsCleft", "isLsMemberInFd", "IcCardType", "IcCardMachine", "IcCardCom"});
        return c;
    }();
    return columns;
}

const QList<CopyColumn> &queueRuleSystemCopies()
{
    static const QList<CopyColumn> columns = [] {
        QList<CopyColumn> c = texts({"HotelID", "HotelName", "IsAvgPriceWriteToChengBen"});
        c.append({QStringLiteral("CkDbTaxRate"), Kind::Float});
        c += texts({"IsAutoCheckGoodsCleft", "IcCardType", "IcCardMachine", "IcCardCom"});
        return c;
    }();
    return columns;
}

const QList<CopyColumn> &queueRuleConfigCopies()
{
    static const QList<CopyColumn> columns = [] {
        QList<CopyColumn> c = texts({"isCardUseLimit"});
        c.append({QStringLiteral("isCardUseLimitTimes"), Kind::Int});
        c += texts({"isBillFormat", "isPrintToCF", "isOnBill", "isPrintItemSet", "isPrintByCancel", "isPrintToDL",
                    "isPrintWithDl"});
        c.append({QStringLiteral("PdaPrintTime"), Kind::Int});
        c += texts({"isCpPrintPrice", "isDlPrintPrice"});
        return c;
    }();
    return columns;
}

const QList<CopyColumn> &globalConfigCopies()
{
    static const QList<CopyColumn> columns = [] {
        // Starts from the whole queue-rule list, so a global save copies every column a queue-rule
        // save does, plus the audit, card-hint and gift columns.
        QList<CopyColumn> c = queueRuleConfigCopies();
        c += texts({"isAgioAudit", "isItemCancel", "isAllCancel", "isGuazhangAudit", "isGiveAudit", "isQianDanAudit",
                    "isPaoDanAudit", "isJingLiCanAudit", "isCardMoneyLimitHint"});
        c.append({QStringLiteral("CardMoneyLimitHintCash"), Kind::Money});
        c += texts({"isCardLastHint"});
        c.append({QStringLiteral("CardLastDays"), Kind::Int});
        c += texts({"isCardEndDateHint"});
        c.append({QStringLiteral("CardEndDateDays"), Kind::Int});
        c += texts({"isCardJiFenHint"});
        c.append({QStringLiteral("CardJiFenNumber"), Kind::Int});
        c += texts({"isSwitchGiveGifts", "isGifts", "isMemberClient", "isJiCiCardClient", "isJiFenCardClient", "isYHKClient",
                    "isGuaZhangClient", "isNorClient", "isGiveGifts"});
        return c;
    }();
    return columns;
}

bool isDayTime(const QString &text)
{
    // Exactly two digits on each side: "7:30" and "24:00" fail, while "07:30" and "23:59" pass.
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return re.match(text).hasMatch();
}

QString validate(const RowDataset &sys)
{
    // Checks stop at the first failure, so one message shows at a time: the name first, then the
    // start time, then the end time.
    if (sys.text(QStringLiteral("HotelName")).trimmed().isEmpty())
        return QStringLiteral("请输入打印在帐单上的公司名称!");
    if (!isDayTime(sys.text(QStringLiteral("DayStartTime"))))
        return QStringLiteral("营业日开始时间设置不正确!");
    if (!isDayTime(sys.text(QStringLiteral("DayEndTime"))))
        return QStringLiteral("营业日结束时间设置不正确!");
    return {};
}

// The isGifts value is trimmed and compared without case, so " N " clears the four columns as well
// as "n"; all other columns are left as they are.
void applyGiftsRule(RowDataset &snConfig)
{
    // Only a "否" clears them; an empty or other value leaves the boxes alone.
    if (snConfig.text(QStringLiteral("isGifts")).trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0)
        return;
    for (const char *column : {"isJiFenCardClient", "isGuaZhangClient", "isMemberClient", "isNorClient"})
        snConfig.setValue(QString::fromLatin1(column), QStringLiteral("n"));
}

bool saveGlobal(Db &db, const SettingsRows &rows, const PictureChoice &logo, const PictureChoice &cover, QString *error)
{
    return inOneTransaction(db, rows, error, [&] {
        RowDataset &sys = rows.sys;
        RowDataset &sn = rows.sn;
        RowDataset &cySys = rows.cySys;
        RowDataset &cy = rows.cy;
        // The front-desk rows are posted before copying so the copies read their settled values;
        // the catalogue rows are posted last, after the copies and pictures have been set on them.
        postIfEditing(sys);
        postIfEditing(sn);
        copyColumns(sys, cySys, globalSystemCopies());
        // A picture is read only when the page shows one and a file was chosen; otherwise the
        // stored picture column is not touched.
        if (logo.shown && !logo.chosenFile.isEmpty())
            cy.setValue(QStringLiteral("SoftLogoImg"), readPicture(logo.chosenFile));
        if (cover.shown && !cover.chosenFile.isEmpty())
            cy.setValue(QStringLiteral("SoftCoverImg"), readPicture(cover.chosenFile));
        copyColumns(sn, cy, globalConfigCopies());
        postIfEditing(cySys);
        postIfEditing(cy);
    });
}

bool saveQueueRules(Db &db, const SettingsRows &rows, QString *error)
{
    return inOneTransaction(db, rows, error, [&] {
        RowDataset &sys = rows.sys;
        RowDataset &sn = rows.sn;
        RowDataset &cySys = rows.cySys;
        RowDataset &cy = rows.cy;
        postIfEditing(sys);
        postIfEditing(sn);
        copyColumns(sys, cySys, queueRuleSystemCopies());
        copyColumns(sn, cy, queueRuleConfigCopies());
        postIfEditing(cySys);
        postIfEditing(cy);
    });
}

} // namespace lumba::GlobalSettings
