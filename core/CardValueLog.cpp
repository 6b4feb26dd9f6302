#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "core/SqliteLibrary.h"
#include "core/TimeStampedKey.h"

#include <QDateTime>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <exception>
#include <optional>

namespace lumba {

namespace {

QString captionOf(const QString &code, std::initializer_list<std::pair<const QString &, const char *>> table)
{
    for (const auto &[c, text] : table)
        if (c.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(text);
    return {};
}

} // namespace

QStringList CardKind::memberKinds()
{
    return {IdCard, FuCard, JiFenCard, JiCiCard, ShiDuanCard};
}

QString CardKind::caption(const QString &kind)
{
    return captionOf(kind, {{IdCard, "充值卡"},
                            {FuCard, "充值副卡"},
                            {JiFenCard, "积分卡"},
                            {JiCiCard, "计次卡"},
                            {ShiDuanCard, "时段卡"},
                            {GuaZhang, "挂帐客户"},
                            {GiveCard, "赠送卡"}});
}

QString CardStatus::caption(const QString &status)
{
    return captionOf(status, {{InUse, "使用"}, {Disabled, "禁用"}, {Lost, "挂失"}, {PreIssued, "预发卡"}});
}

QString CardPointsMode::caption(const QString &mode)
{
    return captionOf(mode, {{NoPoints, "不积分或积分折扣"}, {EarnPoints, "参与积分"}, {PointsDiscount, "参与积分折扣"}});
}

QString CardValueOpType::caption(const QString &opType)
{
    return captionOf(opType, {{CZ, "充值"}, {XF, "消费"}, {JF, "积分"}, {ST, "入场"}});
}

CardLogKindAndType cardLogKindAndType(const QString &memberCardGroupID, const QString &memberCardTypeID,
                                      const QString &memberCardTypeName)
{
    return {memberCardGroupID, memberCardTypeID, memberCardTypeName};
}

QString cardOpLshFor(const QString &hotelId, const QDateTime &moment)
{
    return TimeStampedKey::storeMillis(hotelId).at(moment);
}

QString insertCardValueLogRow(Db &zd, const OperatorSession &op, const Clock &clock, const CardValueChange &c,
                              const CardLogCardState &card)
{
    const bool client = c.cardKind == CardKind::GuaZhang;
    const QDateTime now = clock.now();
    const Money nowJiFen = card.nowJiFen;
    const Money value = card.value;

    QStringList columns;
    QVariantList values;
    auto set = [&](const char *column, const QVariant &v) {
        columns << QLatin1String(column);
        values << v;
    };
    const QString empty = QStringLiteral("");
    const CardLogKindAndType kindType = cardLogKindAndType(c.cardKind, card.cardTypeID, card.cardTypeName);
    set("FkHotelID", card.issuingHotelId);
    set("HotelID", op.hotelId());
    set("HotelName", op.hotelName());
    set("CardTypeID", kindType.CardTypeID);
    set("OpTypeFlag", c.opType);
    set("MokuanID", QStringLiteral("SN"));
    set("CKSN", c.ckSn);
    for (const char *blank : {"AccountID", "AccountName", "ZhaiYaoID", "ZhaiYaoName", "GzCheckDate", "GzCheckOperator"})
        set(blank, empty);
    // These columns are blank, never missing, when the change names none.
    auto setText = [&](const char *column, const QString &v) { set(column, v.isNull() ? empty : v); };
    setText("CheckTypeID", c.checkTypeID);
    setText("CheckTypeName", c.checkTypeName);
    setText("KeMuID", c.keMuID);
    setText("KeMuName", c.keMuName);
    setText("SalerCode", c.withSeller ? card.salerCode : empty);
    setText("SalerName", c.withSeller ? card.salerName : empty);
    set("CardCode", c.cardCode);
    set("CardFaceID", card.cardFaceID);
    set("ClientName", card.clientName);
    set("CardGroupID", kindType.CardGroupID);
    set("CardGroupName", kindType.CardGroupName);
    set("OldJiFenValue", QVariant::fromValue(nowJiFen - c.jiFenDelta));
    set("JiFenValue", QVariant::fromValue(c.jiFenDelta));
    set("NowJiFenValue", QVariant::fromValue(nowJiFen));
    set("CardValue", QVariant::fromValue(c.balanceAsZero ? Money() : c.valueDelta));
    // The balance before and after: the card's value for stored-value and
    // count cards and for on-account clients, 0 for points and time-period
    // cards, and nothing for any other kind.
    if (c.balanceAsZero) {
        set("OldCardValue", QVariant::fromValue(Money()));
        set("NowCardValue", QVariant::fromValue(Money()));
    } else if (c.cardKind == CardKind::IdCard || c.cardKind == CardKind::JiCiCard || client) {
        set("OldCardValue", QVariant::fromValue(value - c.valueDelta));
        set("NowCardValue", QVariant::fromValue(value));
    } else if (c.cardKind == CardKind::JiFenCard || c.cardKind == CardKind::ShiDuanCard) {
        set("OldCardValue", QVariant::fromValue(Money()));
        set("NowCardValue", QVariant::fromValue(Money()));
    }
    set("ZsCardValue", QVariant::fromValue(Money()));
    set("Operator", op.employeName());
    set("CreateDate", now.toString(QStringLiteral("yyyy-MM-dd")));
    set("CreateTime", now.toString(QStringLiteral("HH:mm")));
    set("isAudit", QStringLiteral("y"));
    set("isTransfer", QStringLiteral("n"));
    set("Memo", c.memo);
    set("CheckoutDate", c.checkoutDate);
    set("BanCiName", c.banCiName);
    set("isChoiced", QStringLiteral("y"));
    set("isGzCheck", QStringLiteral("n"));
    set("GzCheckMoney", QVariant::fromValue(Money()));
    set("SaleTcMoney", QVariant::fromValue(Money()));
    set("isInvoice", QStringLiteral("n"));

    columns.prepend(QStringLiteral("CardOpLsh"));
    // A key another row already has leaves the insert without effect, and
    // the next millisecond is tried: no failed statement, so the caller's
    // transaction needs no savepoint for it.
    const QString insert = QStringLiteral("INSERT INTO HY_CardValueOpLog (%1) VALUES (%2) ON CONFLICT (CardOpLsh) DO NOTHING")
                               .arg(columns.join(QLatin1Char(',')),
                                    QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QVariantList params = values;
    params.prepend(QString());
    return TimeStampedKey::storeMillis(op.hotelId()).insert(zd, now, insert, params);
}

CardLogResult appendCardValueLog(Db &zd, const OperatorSession &op, const Clock &clock,
                                 const CardValueChange &c, QString *cardOpLshOut)
{
    const bool client = c.cardKind == CardKind::GuaZhang;
    const auto row = client
        ? zd.row(QStringLiteral("SELECT CardTypeID, CardTypeName, WldwID AS CardFaceID, UnitName AS ClientName, "
                                "NowJiFen, GuaZhangMoney AS CardValue, HotelID FROM HY_QianYueKF WHERE WldwID = ?"),
                 {c.cardCode})
        : zd.row(QStringLiteral("SELECT CardTypeID, CardTypeName, CardFaceID, ClientName, "
                                "NowJiFen, MoneyOrTimes AS CardValue, HotelID FROM HY_Member WHERE CardCode = ?"),
                 {c.cardCode});
    if (!row)
        return CardLogResult::NoCardRow;
    CardLogCardState card;
    card.cardTypeID = row->value(0).toString();
    card.cardTypeName = row->value(1).toString();
    card.cardFaceID = row->value(2).toString();
    card.clientName = row->value(3).toString();
    card.nowJiFen = Money::fromVariant(row->value(4));
    card.value = Money::fromVariant(row->value(5));
    card.issuingHotelId = row->value(6).toString();

    const QString stamp = client ? QStringLiteral("UPDATE HY_QianYueKF SET PrvRealDate = ? WHERE WldwID = ?")
                                 : QStringLiteral("UPDATE HY_Member SET PrvRealDate = ? WHERE CardCode = ?");
    const QString today = clock.now().toString(QStringLiteral("yyyy-MM-dd"));

    // The row and the stamp go in together: in the caller's transaction, or
    // in one of their own when there is none.
    std::optional<Db::Transaction> own;
    if (!zd.inTransaction())
        own.emplace(zd);
    const QString key = insertCardValueLogRow(zd, op, clock, c, card);
    zd.exec(stamp, {today, c.cardCode});
    if (own)
        own->commit();
    if (cardOpLshOut)
        *cardOpLshOut = key;
    return CardLogResult::Written;
}

CardLogResult WriteCardValueLog(TPubDM &dm, Prompter &prompter, const OperatorSession &op, const Clock &clock,
                                const CardValueChange &change)
{
    if (!dm.openHeadOffice(&prompter))
        return CardLogResult::HeadOfficeUnreachable;
    return appendCardValueLog(dm.ZdAdoConn(), op, clock, change);
}

int CardRebuildCounts::total() const
{
    int sum = 0;
    for (int n : steps)
        sum += n;
    return sum;
}

namespace {

// The card kinds whose log rows the rebuild sums.
enum LogKind { kIdCard, kJiFenCard, kJiCiCard, kShiDuanCard, kGuaZhang, kLogKinds };

// Codes are compared as the database compares them: SQLite's NOCASE folds
// the ASCII letters only, PostgreSQL's citext every letter.
QString foldCode(const QString &code, bool postgres)
{
    if (postgres)
        return code.toLower();
    QString out = code;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

int logKindOf(const QString &kind, bool postgres)
{
    static const QStringList kinds = {CardKind::IdCard, CardKind::JiFenCard, CardKind::JiCiCard, CardKind::ShiDuanCard,
                                      CardKind::GuaZhang};
    // The kinds are plain ASCII: either database's folding lowers them.
    static const QStringList folded = [] {
        QStringList out;
        for (const QString &k : kinds)
            out << k.toLower();
        return out;
    }();
    // Most rows spell the kind as it is written here, and PostgreSQL's sums
    // come with it lowered: no folding for them.
    for (int i = 0; i < kinds.size(); ++i)
        if (kinds.at(i) == kind || folded.at(i) == kind)
            return i;
    return folded.indexOf(foldCode(kind, postgres));
}

// A text as a JSON string: quotes, backslashes and control characters
// escaped. The rebuild writes its rows as JSON text directly, which costs a
// fraction of building a document of tens of thousands of objects.
void appendJsonString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

// The sums of one card's log rows of one kind that the nine steps need.
struct LogSums
{
    int rows = 0; // every operation, every store
    Money value, points;
    int xfRows = 0; // consumption, every store
    Money xfValue, xfPoints, xfOnAccount;
    int xfMineRows = 0; // consumption in this store
    Money xfMineValue;
    int czMineRows = 0; // recharge in this store
    Money czMineValue, czMineGift;

    LogSums &operator+=(const LogSums &o)
    {
        rows += o.rows;
        value += o.value;
        points += o.points;
        xfRows += o.xfRows;
        xfValue += o.xfValue;
        xfPoints += o.xfPoints;
        xfOnAccount += o.xfOnAccount;
        xfMineRows += o.xfMineRows;
        xfMineValue += o.xfMineValue;
        czMineRows += o.czMineRows;
        czMineValue += o.czMineValue;
        czMineGift += o.czMineGift;
        return *this;
    }
};

using CardLogSums = std::array<LogSums, kLogKinds>;
using LogSumsByCode = QHash<QString, CardLogSums>; // by folded card code

// One grouped pass over the log (or the part of it the filter names):
// per case-blind card code and kind, the row counts and sums of every step
// at once. The log's card index holds every column named here in that
// order, so the database reads the index alone, in order, and neither
// sorts nor hashes the log.
QString logSumsSql(bool postgres, const QString &hotelId, const QString &filter)
{
    if (postgres) {
        // Two levels: the log's rows summed per card, kind, operation and
        // store as the index orders them (five plain sums a row), each of
        // those groups told once which of the steps' classes it belongs to
        // (1 consumption elsewhere, 2 consumption here, -1 recharge here,
        // 0 anything else), then the few groups per card added up by class.
        // Telling each log row apart, or each group once per sum, would cost
        // several text comparisons many times over. Operations are compared
        // byte by byte in each spelling: a case-blind comparison would fold
        // both texts every time. A store code without letters matches only
        // itself.
        const QString mine = hotelId.toLower() == hotelId.toUpper()
                                 ? QStringLiteral("CAST(HotelID AS TEXT) = CAST(? AS TEXT)")
                                 : QStringLiteral("lower(CAST(HotelID AS TEXT)) = lower(CAST(? AS TEXT))");
        return QStringLiteral(
                   "SELECT k, t, SUM(n), SUM(v), SUM(p), SUM(n) FILTER (WHERE c > 0), SUM(v) FILTER (WHERE c > 0),"
                   " SUM(p) FILTER (WHERE c > 0), SUM(COALESCE(v, 0) + COALESCE(g, 0)) FILTER (WHERE c > 0),"
                   " SUM(n) FILTER (WHERE c = 2), SUM(v) FILTER (WHERE c = 2),"
                   " SUM(n) FILTER (WHERE c < 0), SUM(v) FILTER (WHERE c < 0), SUM(z) FILTER (WHERE c < 0)"
                   " FROM (SELECT lower(CAST(CardCode AS TEXT)) AS k, lower(CAST(CardTypeID AS TEXT)) AS t,"
                   " CASE WHEN %1 THEN CASE WHEN CAST(OpTypeFlag AS TEXT) IN ('XF', 'Xf', 'xF', 'xf') THEN 2"
                   " WHEN CAST(OpTypeFlag AS TEXT) IN ('CZ', 'Cz', 'cZ', 'cz') THEN -1 ELSE 0 END"
                   " WHEN CAST(OpTypeFlag AS TEXT) IN ('XF', 'Xf', 'xF', 'xf') THEN 1 ELSE 0 END AS c,"
                   " COUNT(*) AS n, SUM(CardValue) AS v, SUM(JiFenValue) AS p, SUM(ZsCardValue) AS z, SUM(GzCheckMoney) AS g"
                   " FROM HY_CardValueOpLog %2 GROUP BY 1, 2, CAST(OpTypeFlag AS TEXT), CAST(HotelID AS TEXT)) AS s"
                   " GROUP BY k, t")
            .arg(mine, filter);
    }
    // SQLite compares NOCASE text cheaply, and its columns carry the collation.
    return QStringLiteral(
               "SELECT CardCode, CardTypeID, COUNT(*), SUM(CardValue), SUM(JiFenValue),"
               " COUNT(CASE WHEN OpTypeFlag = 'XF' THEN 1 END), SUM(CASE WHEN OpTypeFlag = 'XF' THEN CardValue END),"
               " SUM(CASE WHEN OpTypeFlag = 'XF' THEN JiFenValue END),"
               " SUM(CASE WHEN OpTypeFlag = 'XF' THEN COALESCE(CardValue, 0) + COALESCE(GzCheckMoney, 0) END),"
               " COUNT(CASE WHEN OpTypeFlag = 'XF' AND HotelID = ? THEN 1 END),"
               " SUM(CASE WHEN OpTypeFlag = 'XF' AND HotelID = ? THEN CardValue END),"
               " COUNT(CASE WHEN OpTypeFlag = 'CZ' AND HotelID = ? THEN 1 END),"
               " SUM(CASE WHEN OpTypeFlag = 'CZ' AND HotelID = ? THEN CardValue END),"
               " SUM(CASE WHEN OpTypeFlag = 'CZ' AND HotelID = ? THEN ZsCardValue END)"
               " FROM HY_CardValueOpLog %1 GROUP BY CardCode, CardTypeID")
        .arg(filter);
}

// How often each form names this store (one value each time).
QVariantList storeParams(bool postgres, const QString &hotelId)
{
    return QVariantList(postgres ? 1 : 5, hotelId);
}

// Reads the grouped rows into the sums, adding to what is there.
void addLogSums(QSqlQuery &q, bool postgres, LogSumsByCode *out)
{
    auto money = [&q](int i) { return Money::fromVariant(q.value(i)); };
    while (q.next()) {
        const int kind = logKindOf(q.value(1).toString(), postgres);
        if (kind < 0)
            continue;
        LogSums s;
        s.rows = q.value(2).toInt();
        s.value = money(3);
        s.points = money(4);
        s.xfRows = q.value(5).toInt();
        s.xfValue = money(6);
        s.xfPoints = money(7);
        s.xfOnAccount = money(8);
        s.xfMineRows = q.value(9).toInt();
        s.xfMineValue = money(10);
        s.czMineRows = q.value(11).toInt();
        s.czMineValue = money(12);
        s.czMineGift = money(13);
        // PostgreSQL's codes come lowered by the server, as the card rows' keys do.
        (*out)[postgres ? q.value(0).toString() : foldCode(q.value(0).toString(), false)][kind] += s;
    }
    q.finish();
}

// ---- SQLite: the log's sums by an aggregate function of the rebuild ----
//
// Summed in SQL, every log row goes through a dozen conditional sums, each
// telling its operation and store apart again in SQLite's interpreter, and
// through a comparison of two case-blind group columns: several times one
// plain grouped read of the log. The function below, registered on the
// connection, takes each row of the card index once, in the index's order,
// tells its kind, operation and store apart once and adds it to the sums of
// its card and kind; one call returns the sums of every card it saw, as
// one value. The plain SQL form stays for a driver whose SQLite library
// does not offer what the function needs.

std::atomic<bool> g_logSumsFunctionEnabled{true};

// The calls of SQLite's C interface that the function needs, found in the
// library the driver runs on (sqlite3.h gives their meaning).
struct SqliteCalls
{
    using Callback = void (*)(void *context, int argc, void **argv);
    int (*createFunction)(void *db, const char *name, int argc, int textRep, void *app, Callback function,
                          Callback step, void (*final)(void *context), void (*destroy)(void *)) = nullptr;
    int (*prepare)(void *db, const char *sql, int bytes, void **statement, const char **tail) = nullptr;
    int (*finalize)(void *statement) = nullptr;
    void *(*aggregateContext)(void *context, int bytes) = nullptr;
    int (*valueNumericType)(void *value) = nullptr;
    const unsigned char *(*valueText)(void *value) = nullptr;
    int (*valueBytes)(void *value) = nullptr;
    long long (*valueInt64)(void *value) = nullptr;
    double (*valueDouble)(void *value) = nullptr;
    void (*resultBlob)(void *context, const void *data, int bytes, void (*destructor)(void *)) = nullptr;
    void (*resultErrorNoMem)(void *context) = nullptr;
    bool complete = false;
};

constexpr int kSqliteOk = 0;
constexpr int kSqliteUtf8 = 1;
constexpr int kSqliteInteger = 1;
constexpr int kSqliteNull = 5;
const auto kSqliteTransient = reinterpret_cast<void (*)(void *)>(-1);
constexpr const char *kLogSumsFunction = "lumba_card_log_sums";
// The index's columns: CardCode, CardTypeID, OpTypeFlag, HotelID,
// CardValue, JiFenValue, ZsCardValue, GzCheckMoney.
constexpr int kLogSumsArguments = 8;

// Looked up once, by the first rebuild on SQLite.
const SqliteCalls &sqliteCalls(const QSqlDatabase &db)
{
    static const SqliteCalls calls = [&db] {
        SqliteCalls c;
        auto find = [&db](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(sqliteLibraryFunction(db, name));
            return function != nullptr;
        };
        c.complete = find(c.createFunction, "sqlite3_create_function_v2") && find(c.prepare, "sqlite3_prepare_v2")
                     && find(c.finalize, "sqlite3_finalize") && find(c.aggregateContext, "sqlite3_aggregate_context")
                     && find(c.valueNumericType, "sqlite3_value_numeric_type") && find(c.valueText, "sqlite3_value_text")
                     && find(c.valueBytes, "sqlite3_value_bytes") && find(c.valueInt64, "sqlite3_value_int64")
                     && find(c.valueDouble, "sqlite3_value_double") && find(c.resultBlob, "sqlite3_result_blob")
                     && find(c.resultErrorNoMem, "sqlite3_result_error_nomem");
        return c;
    }();
    return calls;
}

// The calls the function itself uses, set before it is first registered.
std::atomic<const SqliteCalls *> g_sqlite{nullptr};

// The sums of one card and kind, in the order the function hands them over.
enum SumField {
    kSumRows, kSumValue, kSumPoints, kSumXfRows, kSumXfValue, kSumXfPoints, kSumXfOnAccount, kSumXfMineRows, kSumXfMineValue, kSumCzMineRows,
    kSumCzMineValue, kSumCzMineGift, kSumFields
};

struct CardKindSums
{
    int kind = 0;
    std::string code; // as the first of its rows spells it
    std::array<int64_t, kSumFields> sums{};
};

struct LogSumsAccumulator
{
    std::string store;    // this store's code, as the rows are compared with it
    std::string kindText; // the kind as the last row spelt it, and its LogKind
    int kind = -1;
    std::vector<CardKindSums> cards;
};

// This store's code for the statement this thread is running: the function
// is called back while the statement steps, on the thread that runs it.
thread_local std::string t_logSumsStore;

inline unsigned char foldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Equal as SQLite's NOCASE compares: ASCII letters folded, the rest byte by byte.
bool sameFolded(const unsigned char *a, size_t n, const unsigned char *b, size_t m)
{
    if (n != m)
        return false;
    if (n == 0 || std::memcmp(a, b, n) == 0)
        return true;
    for (size_t i = 0; i < n; ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

bool sameFolded(const unsigned char *a, size_t n, const std::string &b)
{
    return sameFolded(a, n, reinterpret_cast<const unsigned char *>(b.data()), b.size());
}

// The LogKind of a kind as logged, -1 for one the rebuild leaves alone.
int functionLogKind(const unsigned char *kind, size_t n)
{
    static constexpr std::string_view kinds[kLogKinds] = {"idcard", "jifencard", "jicicard", "shiduancard", "guazhang"};
    for (int i = 0; i < kLogKinds; ++i)
        if (sameFolded(kind, n, reinterpret_cast<const unsigned char *>(kinds[i].data()), kinds[i].size()))
            return i;
    return -1;
}

// Whether a text of two letters is the operation code given in lower case.
inline bool isOperation(const unsigned char *op, size_t n, char first, char second)
{
    return n == 2 && foldAscii(op[0]) == first && foldAscii(op[1]) == second;
}

// An amount in ten-thousandths, as Money reads the number SQLite holds.
inline int64_t rawAmount(const SqliteCalls &c, void *value)
{
    switch (c.valueNumericType(value)) {
    case kSqliteNull:
        return 0;
    case kSqliteInteger:
        return Money::fromYuan(c.valueInt64(value)).raw();
    default:
        return Money::fromDouble(c.valueDouble(value)).raw();
    }
}

// The row's text column: its UTF-8 bytes and their number (none for NULL).
inline const unsigned char *textOf(const SqliteCalls &c, void *value, size_t *bytes)
{
    const unsigned char *text = c.valueText(value);
    *bytes = text ? size_t(c.valueBytes(value)) : 0;
    return text;
}

// Arguments: CardCode, CardTypeID, OpTypeFlag, HotelID, CardValue,
// JiFenValue, ZsCardValue, GzCheckMoney of one row of the card index.
void logSumsStep(void *context, int, void **argv)
{
    const SqliteCalls &c = *g_sqlite.load(std::memory_order_acquire);
    auto **slot = static_cast<LogSumsAccumulator **>(c.aggregateContext(context, sizeof(LogSumsAccumulator *)));
    if (!slot)
        return; // SQLite has reported that it ran out of memory
    try {
        if (!*slot) {
            *slot = new LogSumsAccumulator;
            (*slot)->store = t_logSumsStore;
        }
        LogSumsAccumulator &acc = **slot;
        size_t codeBytes = 0;
        size_t kindBytes = 0;
        const unsigned char *code = textOf(c, argv[0], &codeBytes);
        const unsigned char *kindText = textOf(c, argv[1], &kindBytes);
        if (!code || !kindText)
            return;
        // A card's rows mostly spell their kind alike: it is told apart
        // again only when its spelling changes.
        if (kindBytes != acc.kindText.size() || std::memcmp(kindText, acc.kindText.data(), kindBytes) != 0) {
            acc.kindText.assign(reinterpret_cast<const char *>(kindText), kindBytes);
            acc.kind = functionLogKind(kindText, kindBytes);
        }
        if (acc.kind < 0)
            return;
        // The index keeps each card's rows of one kind together.
        if (acc.cards.empty() || acc.cards.back().kind != acc.kind || !sameFolded(code, codeBytes, acc.cards.back().code)) {
            acc.cards.emplace_back();
            acc.cards.back().kind = acc.kind;
            acc.cards.back().code.assign(reinterpret_cast<const char *>(code), codeBytes);
        }
        auto &s = acc.cards.back().sums;
        const int64_t value = rawAmount(c, argv[4]);
        const int64_t points = rawAmount(c, argv[5]);
        ++s[kSumRows];
        s[kSumValue] += value;
        s[kSumPoints] += points;
        size_t opBytes = 0;
        const unsigned char *op = textOf(c, argv[2], &opBytes);
        const bool xf = isOperation(op, opBytes, 'x', 'f');
        if (!xf && !isOperation(op, opBytes, 'c', 'z'))
            return;
        size_t storeBytes = 0;
        const unsigned char *store = textOf(c, argv[3], &storeBytes);
        const bool mine = store && sameFolded(store, storeBytes, acc.store);
        if (xf) {
            ++s[kSumXfRows];
            s[kSumXfValue] += value;
            s[kSumXfPoints] += points;
            s[kSumXfOnAccount] += value + rawAmount(c, argv[7]);
            if (mine) {
                ++s[kSumXfMineRows];
                s[kSumXfMineValue] += value;
            }
        } else if (mine) {
            ++s[kSumCzMineRows];
            s[kSumCzMineValue] += value;
            s[kSumCzMineGift] += rawAmount(c, argv[6]);
        }
    } catch (...) {
        c.resultErrorNoMem(context);
    }
}

// The sums as one value: per card and kind, the kind and the code's length
// (two 32-bit numbers), the code's bytes and the sums (64-bit numbers).
void logSumsFinal(void *context)
{
    const SqliteCalls &c = *g_sqlite.load(std::memory_order_acquire);
    auto **slot = static_cast<LogSumsAccumulator **>(c.aggregateContext(context, 0));
    if (!slot || !*slot)
        return; // no rows: NULL
    std::unique_ptr<LogSumsAccumulator> acc(*slot);
    *slot = nullptr;
    try {
        std::string out;
        for (const CardKindSums &card : acc->cards) {
            const int32_t head[2] = {card.kind, int32_t(card.code.size())};
            out.append(reinterpret_cast<const char *>(head), sizeof head);
            out.append(card.code);
            out.append(reinterpret_cast<const char *>(card.sums.data()), sizeof card.sums);
        }
        if (out.size() > size_t(std::numeric_limits<int>::max()))
            throw std::bad_alloc();
        c.resultBlob(context, out.data(), int(out.size()), kSqliteTransient);
    } catch (...) {
        c.resultErrorNoMem(context);
    }
}

// Registers the function on the connection unless it is there already
// (registering it again would make SQLite drop the connection's prepared
// statements); false when it cannot be had.
bool logSumsFunction(Db &db)
{
    if (!g_logSumsFunctionEnabled.load())
        return false;
    const QSqlDatabase handle = db.handle();
    void *connection = sqliteConnection(handle);
    const SqliteCalls &c = sqliteCalls(handle);
    if (!connection || !c.complete)
        return false;
    g_sqlite.store(&c, std::memory_order_release);
    const QByteArray probe = QByteArray("SELECT ") + kLogSumsFunction + "(?, ?, ?, ?, ?, ?, ?, ?)";
    void *statement = nullptr;
    const bool there = c.prepare(connection, probe.constData(), -1, &statement, nullptr) == kSqliteOk;
    if (statement)
        c.finalize(statement);
    return there
           || c.createFunction(connection, kLogSumsFunction, kLogSumsArguments, kSqliteUtf8, nullptr, nullptr,
                               &logSumsStep, &logSumsFinal, nullptr)
                  == kSqliteOk;
}

// The function over the card index, which holds every column it takes
// and keeps each card's rows together.
QString functionLogSumsSql(const QString &filter)
{
    return QStringLiteral("SELECT %1(CardCode, CardTypeID, OpTypeFlag, HotelID, CardValue, JiFenValue, ZsCardValue,"
                          " GzCheckMoney) FROM HY_CardValueOpLog INDEXED BY HY_CardValueOpLog_Card %2")
        .arg(QLatin1String(kLogSumsFunction), filter);
}

// Reads the function's value into the sums, adding to what is there.
void addFunctionLogSums(QSqlQuery &q, LogSumsByCode *out)
{
    while (q.next()) {
        const QByteArray all = q.value(0).toByteArray();
        const char *p = all.constData();
        const char *end = p + all.size();
        while (p < end) {
            int32_t head[2];
            std::array<int64_t, kSumFields> sums;
            if (end - p < qsizetype(sizeof head))
                throw DbError(QStringLiteral("card log sums cut short"));
            std::memcpy(head, p, sizeof head);
            p += sizeof head;
            if (head[0] < 0 || head[0] >= kLogKinds || head[1] < 0 || end - p < qsizetype(head[1]) + qsizetype(sizeof sums))
                throw DbError(QStringLiteral("card log sums cut short"));
            const QString code = QString::fromUtf8(p, head[1]);
            p += head[1];
            std::memcpy(sums.data(), p, sizeof sums);
            p += sizeof sums;
            LogSums s;
            s.rows = int(sums[kSumRows]);
            s.value = Money::fromRaw(sums[kSumValue]);
            s.points = Money::fromRaw(sums[kSumPoints]);
            s.xfRows = int(sums[kSumXfRows]);
            s.xfValue = Money::fromRaw(sums[kSumXfValue]);
            s.xfPoints = Money::fromRaw(sums[kSumXfPoints]);
            s.xfOnAccount = Money::fromRaw(sums[kSumXfOnAccount]);
            s.xfMineRows = int(sums[kSumXfMineRows]);
            s.xfMineValue = Money::fromRaw(sums[kSumXfMineValue]);
            s.czMineRows = int(sums[kSumCzMineRows]);
            s.czMineValue = Money::fromRaw(sums[kSumCzMineValue]);
            s.czMineGift = Money::fromRaw(sums[kSumCzMineGift]);
            (*out)[foldCode(code, false)][head[0]] += s;
        }
    }
    q.finish();
}

// SQLite: sums the log rows the filter names (its values after the
// store's), by the function where it can be had, else in plain SQL.
void sumSqliteLog(Db &db, bool withFunction, const QString &hotelId, const QString &filter, const QVariantList &values,
                  LogSumsByCode *out)
{
    if (withFunction) {
        t_logSumsStore = hotelId.toStdString();
        auto forget = qScopeGuard([] { t_logSumsStore.clear(); });
        QSqlQuery q = db.exec(functionLogSumsSql(filter), values);
        addFunctionLogSums(q, out);
        return;
    }
    QSqlQuery q = db.exec(logSumsSql(false, hotelId, filter), storeParams(false, hotelId) + values);
    addLogSums(q, false, out);
}

// A cached balance column: empty when NULL, which always counts as wrong.
using Cached = std::optional<Money>;

Cached cachedValue(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromVariant(v);
}

// One card row (HY_Member) or client row (HY_QianYueKF) with its cached
// columns: balance (MoneyOrTimes or GuaZhangMoney), points, consumption
// total and, for cards, recharge total.
struct CardRow
{
    bool client = false;
    QString code;  // as stored
    QString key;   // the case-blind code the log's sums are keyed by
    // The card's kind (CardGroupID), kGuaZhang for clients; -1 for a card
    // of a kind the rebuild leaves alone, whose row is kept for its version.
    int kind = -1;
    std::array<Cached, 4> cached;
    QString lastChange; // PrvRealDate
    // PostgreSQL: the transaction that wrote this version of the row (xmin).
    // Any write gives the row another, even one that leaves its values as
    // they were; SQLite has none, and its rows are compared by their values.
    QString version;

    bool sameAs(const CardRow &o) const
    {
        if (!version.isEmpty())
            return version == o.version;
        return kind == o.kind && cached == o.cached && lastChange == o.lastChange;
    }
};

enum Column { kBalance, kPoints, kConsumed, kRecharged };

using CardRows = QHash<QString, CardRow>; // by "M" or "C" and the folded code

QString rowKey(bool client, const QString &foldedCode)
{
    return (client ? QStringLiteral("C") : QStringLiteral("M")) + foldedCode;
}

CardRows readCardRows(Db &db)
{
    const bool pg = db.isPostgres();
    // PostgreSQL folds the codes itself, as it does for the log's sums, and
    // gives each row's version; SQLite's are folded here.
    auto key = [pg](const char *column) {
        return pg ? QStringLiteral(", lower(CAST(%1 AS TEXT)), CAST(xmin AS TEXT)").arg(QLatin1String(column)) : QString();
    };
    CardRows out;
    QSqlQuery m = db.exec(QStringLiteral("SELECT CardCode, CardGroupID, MoneyOrTimes, NowJiFen, XFMoneyOrTimes, CzSumMoney,"
                                         " PrvRealDate%1 FROM HY_Member")
                              .arg(key("CardCode")));
    out.reserve(m.size() > 0 ? m.size() : 0);
    while (m.next()) {
        CardRow r;
        r.code = m.value(0).toString();
        r.key = pg ? m.value(7).toString() : foldCode(r.code, false);
        r.version = pg ? m.value(8).toString() : QString();
        r.kind = logKindOf(m.value(1).toString(), pg);
        if (r.kind == kGuaZhang)
            r.kind = -1;
        if (r.kind >= 0) {
            for (int i = 0; i < 4; ++i)
                r.cached[i] = cachedValue(m.value(2 + i));
            r.lastChange = m.value(6).toString();
        }
        out.insert(rowKey(false, r.key), r);
    }
    QSqlQuery c = db.exec(QStringLiteral("SELECT WldwID, GuaZhangMoney, NowJiFen, XFMoneyOrTimes, PrvRealDate%1 FROM HY_QianYueKF")
                              .arg(key("WldwID")));
    while (c.next()) {
        CardRow r;
        r.client = true;
        r.code = c.value(0).toString();
        r.kind = kGuaZhang;
        for (int i = 0; i < 3; ++i)
            r.cached[i] = cachedValue(c.value(1 + i));
        r.lastChange = c.value(4).toString();
        r.key = pg ? c.value(5).toString() : foldCode(r.code, false);
        r.version = pg ? c.value(6).toString() : QString();
        out.insert(rowKey(true, r.key), r);
    }
    return out;
}

// PostgreSQL: whether any card or client row was written, added or removed
// since the rows were read, by the rows' versions as they now stand.
bool writtenSince(Db &db, const CardRows &rows)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT 'M' || lower(CAST(CardCode AS TEXT)), CAST(xmin AS TEXT) FROM HY_Member"
                                         " UNION ALL SELECT 'C' || lower(CAST(WldwID AS TEXT)), CAST(xmin AS TEXT) FROM HY_QianYueKF"));
    qsizetype seen = 0;
    bool written = false;
    while (!written && q.next()) {
        const auto row = rows.constFind(q.value(0).toString());
        written = row == rows.cend() || row->version != q.value(1).toString();
        ++seen;
    }
    q.finish();
    return written || seen != rows.size();
}

// What the steps make of one row: the new values of the columns whose
// step found log rows and a cached value that differs (empty = leave).
struct RowChange
{
    std::array<Cached, 4> set;
    bool any() const { return set[0] || set[1] || set[2] || set[3]; }
};

RowChange applySteps(const CardRow &row, const CardLogSums &sums, CardRebuildCounts *counts)
{
    RowChange change;
    // One step: its columns get the values when any of them differs.
    auto step = [&](int no, bool hasRows, std::initializer_list<std::pair<Column, Money>> values) {
        if (!hasRows)
            return;
        bool differs = false;
        for (const auto &[column, value] : values)
            differs = differs || row.cached[column] != Cached(value);
        if (!differs)
            return;
        ++counts->steps[no - 1];
        for (const auto &[column, value] : values)
            change.set[column] = value;
    };
    if (row.client) {
        // An on-account client's balance: the amounts put on account
        // together with the (negative) settled amounts.
        const LogSums &g = sums[kGuaZhang];
        step(8, g.xfRows > 0, {{kBalance, g.xfOnAccount}, {kPoints, g.xfPoints}});
        step(9, g.xfRows > 0, {{kConsumed, g.xfValue}});
    } else if (row.kind == kIdCard) {
        const LogSums &s = sums[kIdCard];
        step(1, s.rows > 0, {{kBalance, s.value}, {kPoints, s.points}});
        // Stored-value consumption is logged negative: the total is its opposite.
        step(2, s.xfMineRows > 0, {{kConsumed, -s.xfMineValue}});
        step(3, s.czMineRows > 0, {{kRecharged, s.czMineValue}});
    } else if (row.kind == kJiFenCard) {
        const LogSums &s = sums[kJiFenCard];
        step(4, s.xfMineRows > 0, {{kConsumed, s.xfMineValue}});
        step(5, s.rows > 0, {{kPoints, s.points}});
    } else {
        LogSums s = sums[kJiCiCard];
        s += sums[kShiDuanCard];
        step(6, s.rows > 0, {{kBalance, s.value}, {kPoints, s.points}});
        step(7, s.czMineRows > 0, {{kRecharged, s.czMineGift}});
    }
    return change;
}

// Writes the changed rows of one table in one statement: the new values
// go as one JSON array of rows, which the statement joins to the table.
void writeChanges(Db &db, bool client, const QList<QPair<QString, RowChange>> &changes)
{
    if (changes.isEmpty())
        return;
    const bool pg = db.isPostgres();
    const QString table = client ? QStringLiteral("HY_QianYueKF") : QStringLiteral("HY_Member");
    const QString key = client ? QStringLiteral("WldwID") : QStringLiteral("CardCode");
    const QStringList columns = client ? QStringList{QStringLiteral("GuaZhangMoney"), QStringLiteral("NowJiFen"),
                                                     QStringLiteral("XFMoneyOrTimes")}
                                       : QStringList{QStringLiteral("MoneyOrTimes"), QStringLiteral("NowJiFen"),
                                                     QStringLiteral("XFMoneyOrTimes"), QStringLiteral("CzSumMoney")};
    QStringList labels;
    for (int c = 0; c < columns.size(); ++c)
        labels << QStringLiteral(",\"c%1\":").arg(c);
    QString rows;
    rows.reserve(changes.size() * (24 + 20 * columns.size()));
    rows += QLatin1Char('[');
    for (const auto &[code, change] : changes) {
        if (rows.size() > 1)
            rows += QLatin1Char(',');
        rows += QStringLiteral("{\"k\":");
        appendJsonString(rows, code);
        for (int c = 0; c < columns.size(); ++c) {
            const Cached &v = change.set[c];
            rows += labels.at(c);
            if (v)
                appendJsonString(rows, v->toString());
            else
                rows += QStringLiteral("null");
        }
        rows += QLatin1Char('}');
    }
    rows += QLatin1Char(']');
    QStringList assigns;
    QStringList fields{pg ? QStringLiteral("k TEXT") : QStringLiteral("json_extract(value, '$.k') AS k")};
    for (int i = 0; i < columns.size(); ++i) {
        assigns << QStringLiteral("%1 = COALESCE(CAST(t.c%2 AS NUMERIC(19,4)), %3.%1)").arg(columns.at(i)).arg(i).arg(table);
        fields << (pg ? QStringLiteral("c%1 NUMERIC(19,4)").arg(i) : QStringLiteral("json_extract(value, '$.c%1') AS c%1").arg(i));
    }
    // The codes exactly as they were read (a row written since was read
    // again under the lock, which keeps them as they are). PostgreSQL
    // compares them as plain text: it hashes the list once and matches it
    // in one pass over the table, where looking each code up in the
    // case-blind key index would fold both texts at every step of every
    // lookup.
    const QString from = pg ? QStringLiteral("json_to_recordset(CAST(? AS JSON)) AS t(%1)").arg(fields.join(QStringLiteral(", ")))
                            : QStringLiteral("(SELECT %1 FROM json_each(?)) AS t").arg(fields.join(QStringLiteral(", ")));
    const QString match = pg ? QStringLiteral("CAST(%1.%2 AS TEXT) = t.k") : QStringLiteral("%1.%2 = t.k");
    db.exec(QStringLiteral("UPDATE %1 SET %2 FROM %3 WHERE %4")
                .arg(table, assigns.join(QStringLiteral(", ")), from, match.arg(table, key)),
            {rows});
}

// SQLite: the log is read in this many parts, each the rows of a range of
// card codes, each a statement of its own: with the rollback journal (two
// attached files) a writer at another workstation can commit between two
// parts and waits at most for one of them, not for the whole read. (In WAL
// mode the rebuild's function reads it in one statement: each part's end
// costs a comparison of codes at every row.)
constexpr int kSqliteParts = 8;

// PostgreSQL: the log is read in one statement of this many parts, each the
// rows of a range of card codes summed whole. The server may run the parts
// side by side in parallel workers, each part by one process, so no partial
// sums pass between processes; more parts than processes let one that is
// done early take another.
constexpr int kPostgresParts = 12;

// The folded codes of the card rows in the order of their UTF-8 bytes (the
// order of SQLite's NOCASE index after the folding, and of the code points),
// for cutting the cards into ranges of about the same size.
std::vector<QByteArray> sortedKeys(const CardRows &rows)
{
    std::vector<QByteArray> keys;
    keys.reserve(rows.size());
    for (const CardRow &r : rows)
        keys.push_back(r.key.toUtf8());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// PostgreSQL: the statement that sums the whole log in parts (see
// kPostgresParts), and its values. The ranges are cut at card codes taken
// in the order of their bytes, which need not be the server's (its
// collation decides): so each cut is the greatest, by the server's
// comparison, of that code and the codes of the cuts before it. The ranges
// then never overlap and leave no gap whatever the order; only how evenly
// the cards fall into them depends on it.
std::pair<QString, QVariantList> partedLogSums(const CardRows &cards, const QString &hotelId)
{
    const std::vector<QByteArray> keys = sortedKeys(cards);
    const qsizetype n = qsizetype(keys.size());
    const int parts = n >= kPostgresParts ? kPostgresParts : 1;
    QStringList selects;
    QVariantList params;
    // The cut before part `part` (1 .. parts - 1), with its values.
    auto cut = [&](int part) {
        QStringList codes;
        for (int i = 1; i <= part; ++i) {
            codes << QStringLiteral("CAST(? AS TEXT)");
            params << QString::fromUtf8(keys.at(n * i / parts));
        }
        return QStringLiteral("GREATEST(%1)").arg(codes.join(QStringLiteral(", ")));
    };
    for (int part = 0; part < parts; ++part) {
        QStringList range;
        params << storeParams(true, hotelId);
        if (part > 0)
            range << QStringLiteral("lower(CAST(CardCode AS TEXT)) >= ") + cut(part);
        if (part < parts - 1)
            range << QStringLiteral("lower(CAST(CardCode AS TEXT)) < ") + cut(part + 1);
        const QString filter = range.isEmpty() ? QString() : QStringLiteral("WHERE ") + range.join(QStringLiteral(" AND "));
        selects << QLatin1Char('(') + logSumsSql(true, hotelId, filter) + QLatin1Char(')');
    }
    return {selects.join(QStringLiteral(" UNION ALL ")), params};
}

// SQLite: the schemas of the connection's files (its own and those
// attached).
QStringList sqliteSchemas(Db &db)
{
    QStringList schemas;
    for (const QSqlRecord &file : db.rows(QStringLiteral("PRAGMA database_list"))) {
        QString schema = file.value(1).toString();
        if (schema.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            continue;
        schema.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        schemas << QLatin1Char('"') + schema + QLatin1Char('"');
    }
    return schemas;
}

// SQLite: the data versions of the files, which change whenever another
// connection commits to them.
QString sqliteDataVersions(Db &db, const QStringList &schemas)
{
    QStringList versions;
    for (const QString &schema : schemas)
        versions << db.scalar(QStringLiteral("PRAGMA %1.data_version").arg(schema)).toString();
    return versions.join(QLatin1Char(' '));
}

// SQLite: whether every file runs in WAL mode, where readers hold up no
// writer.
bool sqliteAllWal(Db &db, const QStringList &schemas)
{
    for (const QString &schema : schemas)
        if (db.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)).toString().compare(QLatin1String("wal"),
                                                                                                Qt::CaseInsensitive)
            != 0)
            return false;
    return true;
}

// The card codes of the rows as one JSON array, for a statement that
// names them all.
QString codesJson(const QStringList &codes)
{
    QString out = QStringLiteral("[");
    for (const QString &code : codes) {
        if (out.size() > 1)
            out += QLatin1Char(',');
        appendJsonString(out, code);
    }
    return out + QLatin1Char(']');
}

} // namespace

CardRebuildCounts rebuildCardBalances(Db &db, const QString &hotelId, const CardRebuildProbe &probe)
{
    const bool pg = db.isPostgres();

    // 1. Read, without locking anything: the card rows first, then the log,
    // so that a card charged in between shows as changed below. SQLite's
    // rows carry no version: the last log row as the read begins tells the
    // rows logged since, whose cards have changed even where a charge and
    // its return leave the card's values as they were; and the files' data
    // versions tell whether any other connection wrote at all meanwhile.
    const QStringList files = pg ? QStringList() : sqliteSchemas(db);
    const QString versionsBefore = pg ? QString() : sqliteDataVersions(db, files);
    const qint64 lastLogged =
        pg ? 0 : db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM HY_CardValueOpLog")).toLongLong();
    const CardRows before = readCardRows(db);
    if (probe)
        probe(CardRebuildPoint::CardsRead);
    LogSumsByCode sums;
    sums.reserve(before.size());
    const bool withFunction = !pg && logSumsFunction(db);
    if (pg) {
        // One statement over the whole log; a snapshot keeps it from
        // holding up any writer. Within it no scan is split between
        // processes (the parts are: see kPostgresParts), and nothing is
        // compiled: handing partial sums between worker processes, or
        // compiling the expressions, costs more than it saves.
        Db::Transaction read(db);
        db.exec(QStringLiteral("SELECT set_config('jit', 'off', true), set_config('min_parallel_table_scan_size', '1TB', true),"
                               " set_config('min_parallel_index_scan_size', '1TB', true)"));
        const auto [sql, params] = partedLogSums(before, hotelId);
        QSqlQuery q = db.exec(sql, params);
        addLogSums(q, true, &sums);
        read.commit();
    } else if (withFunction && sqliteAllWal(db, files)) {
        // The function over the whole log in one statement: in WAL mode a
        // reader holds up no writer.
        sumSqliteLog(db, true, hotelId, QString(), {}, &sums);
    } else {
        // The card codes in the order of the log's card index (NOCASE:
        // ASCII letters folded, then the bytes), cut into ranges; log rows
        // of codes between the ranges belong to no card and are not needed.
        // Rows added during the read are summed again below: their cards
        // have changed.
        const std::vector<QByteArray> keys = sortedKeys(before);
        const qsizetype n = qsizetype(keys.size());
        for (int part = 0; part < kSqliteParts; ++part) {
            const qsizetype from = n * part / kSqliteParts;
            const qsizetype to = n * (part + 1) / kSqliteParts - 1;
            if (to < from)
                continue;
            sumSqliteLog(db, withFunction, hotelId, QStringLiteral("WHERE CardCode >= ? AND CardCode <= ?"),
                         {QString::fromUtf8(keys.at(from)), QString::fromUtf8(keys.at(to))}, &sums);
        }
    }
    if (probe)
        probe(CardRebuildPoint::LogRead);

    // 2. Write, holding the card tables only for that: writers already at
    // work finish first, later ones wait until the commit. A card row that
    // changed since it was read is summed again from the log as it now
    // stands (the log's card index serves that), so no charge made during
    // the read is lost. On PostgreSQL the rows' versions tell whether any
    // was written since; on SQLite the files' data versions, and only when
    // another connection wrote are the rows read again.
    CardRebuildCounts counts;
    Db::Transaction tx(db);
    if (pg)
        db.exec(QStringLiteral("LOCK TABLE HY_Member, HY_QianYueKF IN SHARE ROW EXCLUSIVE MODE"));
    const bool reread = pg ? writtenSince(db, before) : sqliteDataVersions(db, files) != versionsBefore;
    const CardRows now = reread ? readCardRows(db) : before;
    QSet<QString> loggedSince; // SQLite: the cards of log rows added since the read began
    if (!pg && reread) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT CardCode FROM HY_CardValueOpLog WHERE rowid > ?"), {lastLogged});
        while (q.next())
            loggedSince.insert(foldCode(q.value(0).toString(), false));
    }
    // Cards changed since the read are summed again, all in one statement,
    // so that writers wait as little as may be.
    QStringList changed;
    for (auto it = now.cbegin(); reread && it != now.cend(); ++it) {
        const auto seen = before.constFind(it.key());
        if (seen == before.cend() || !seen->sameAs(it.value()) || loggedSince.contains(it->key)) {
            changed << it->code;
            sums.remove(it->key);
        }
    }
    if (!changed.isEmpty()) {
        if (pg) {
            QSqlQuery q = db.exec(logSumsSql(true, hotelId,
                                             QStringLiteral("WHERE lower(CAST(CardCode AS TEXT)) IN (SELECT lower(value) FROM "
                                                            "json_array_elements_text(CAST(? AS JSON)))")),
                                  storeParams(true, hotelId) + QVariantList{codesJson(changed)});
            addLogSums(q, true, &sums);
        } else {
            sumSqliteLog(db, withFunction, hotelId, QStringLiteral("WHERE CardCode IN (SELECT value FROM json_each(?))"),
                         {codesJson(changed)}, &sums);
        }
    }
    QList<QPair<QString, RowChange>> memberChanges;
    QList<QPair<QString, RowChange>> clientChanges;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const CardRow &row = it.value();
        if (row.kind < 0)
            continue; // a kind the rebuild leaves alone
        const auto found = sums.constFind(row.key);
        if (found == sums.cend())
            continue; // no log rows: the card is not touched
        const RowChange change = applySteps(row, *found, &counts);
        if (change.any())
            (row.client ? clientChanges : memberChanges) << qMakePair(row.code, change);
    }
    writeChanges(db, false, memberChanges);
    writeChanges(db, true, clientChanges);
    tx.commit();
    return counts;
}

void setCardLogSumsFunctionEnabled(bool enabled)
{
    g_logSumsFunctionEnabled = enabled;
}

bool RecalcCardBalances(TPubDM &dm, const QString &hotelId)
{
    if (!dm.openHeadOffice(nullptr))
        return false;
    rebuildCardBalances(dm.ZdAdoConn(), hotelId);
    return true;
}

} // namespace lumba
