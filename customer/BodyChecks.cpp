/*
 * Reads, searches, creates, saves and deletes members' body checks in the Cs_MemberTiJian table,
 * keyed by TjOpLsh. One fixed measurement table feeds the column list, so the SELECT in rows, the
 * values written by save and the table description passed to updateRecord and insertRecord all use
 * the same columns in the same order. The all and search methods both go through rows and sort by
 * creation day, then key. newCheck stamps the moment, the day and the operator, and save runs
 * check first, then updates a stored check or inserts a new one and writes back its generated key.
 */
#include "customer/BodyChecks.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/RecordStore.h"

#include <vector>

namespace lumba::customer {

namespace {

// The order of this table is the order of the list's grid and also the order of the measurement
// columns in every read and write, so moving an entry moves its column in both.
const Measurement kMeasurements[] = {
    {"ShengGao", "身高", &BodyCheck::ShengGao},
    {"TiZhong", "体重", &BodyCheck::TiZhong},
    {"XueYa", "血压", &BodyCheck::XueYa},
    {"XinLv", "心率", &BodyCheck::XinLv},
    {"JinWei", "颈围", &BodyCheck::JinWei},
    {"YaoWei", "腰围", &BodyCheck::YaoWei},
    {"ZuoTunWei", "左臀围", &BodyCheck::ZuoTunWei},
    {"TunWei", "臀围", &BodyCheck::TunWei},
    {"YouTunWei", "右臀围", &BodyCheck::YouTunWei},
    {"ZuoDaTuiWei", "左大腿围", &BodyCheck::ZuoDaTuiWei},
    {"ZuoXiaoTuiWei", "左小腿围", &BodyCheck::ZuoXiaoTuiWei},
    {"YouDaTuiWei", "右大腿围", &BodyCheck::YouDaTuiWei},
    {"YouXiaoTuiWei", "右小腿围", &BodyCheck::YouXiaoTuiWei},
    {"LongEerTouJi", "胧二头肌", &BodyCheck::LongEerTouJi},
    {"LongSanTouJi", "胧三头肌", &BodyCheck::LongSanTouJi},
    {"ZhiFangHanLiang", "脂肪含量", &BodyCheck::ZhiFangHanLiang},
    {"WoLi", "握力", &BodyCheck::WoLi},
    {"WoTui", "卧推", &BodyCheck::WoTui},
    {"YangWoFen", "仰卧/分", &BodyCheck::YangWoFen},
    {"FuWoChengFen", "俯卧撑/分", &BodyCheck::FuWoChengFen},
    {"TiQianQuFen", "体前屈/分", &BodyCheck::TiQianQuFen},
};

// The columns a save writes: the card, the measurements, the rest.
const std::vector<TextColumn<BodyCheck>> &bodyCheckTexts()
{
    // Built once, on first use, and shared by rows, save and bodyCheckTable; the key TjOpLsh is
    // not in it and is always handled apart.
    static const std::vector<TextColumn<BodyCheck>> columns = [] {
        std::vector<TextColumn<BodyCheck>> c{{"CardCode", &BodyCheck::CardCode},
                                             {"CardFaceID", &BodyCheck::CardFaceID},
                                             {"CardGroupID", &BodyCheck::CardGroupID},
                                             {"ClientName", &BodyCheck::ClientName}};
        // The 21 measurements follow the four card columns and precede the four trailing ones:
        // indexes 0–3 are card data, 4–24 are measurements and 25–28 are the rest, 29 columns in
        // all.
        for (const Measurement &m : kMeasurements)
            c.push_back({m.column, m.field});
        for (const TextColumn<BodyCheck> &t : {TextColumn<BodyCheck>{"Memo", &BodyCheck::Memo},
                                               TextColumn<BodyCheck>{"OperateLog", &BodyCheck::OperateLog},
                                               TextColumn<BodyCheck>{"CreateDate", &BodyCheck::CreateDate},
                                               TextColumn<BodyCheck>{"Operator", &BodyCheck::Operator}})
            c.push_back(t);
        return c;
    }();
    return columns;
}

RecordTable bodyCheckTable()
{
    // The names come from the same column list that textValues reads, so the values handed to
    // updateRecord and insertRecord line up with these names.
    return {QStringLiteral("Cs_MemberTiJian"), QStringLiteral("TjOpLsh"), columnNames<BodyCheck>(bodyCheckTexts())};
}

} // namespace

std::span<const Measurement> measurements()
{
    return kMeasurements;
}

QList<BodyCheck> BodyChecks::rows(const QString &where, const QVariantList &params) const
{
    QList<BodyCheck> out;
    // The key is selected first so the text columns start at index 1; the where text is appended
    // as it is, so it must begin with a WHERE or ORDER BY clause and carry one ? for each item in
    // params.
    QSqlQuery q = m_desk.db.exec(
        QStringLiteral("SELECT TjOpLsh, %1 FROM Cs_MemberTiJian ").arg(columnList<BodyCheck>(bodyCheckTexts())) + where,
        params);
    while (q.next()) {
        BodyCheck c;
        c.TjOpLsh = q.value(0).toString();
        readTexts<BodyCheck>(q, bodyCheckTexts(), c, 1);
        out << c;
    }
    return out;
}

QList<BodyCheck> BodyChecks::all() const
{
    return rows(QStringLiteral("ORDER BY CreateDate, TjOpLsh"), {});
}

QList<BodyCheck> BodyChecks::search(const RecordSearch &search) const
{
    // recordSearchWhere supplies both the condition and its bound values, and the ordering is
    // appended after it.
    const RecordWhere w = recordSearchWhere(search);
    return rows(w.where + QStringLiteral(" ORDER BY CreateDate, TjOpLsh"), w.params);
}

BodyCheck BodyChecks::newCheck() const
{
    BodyCheck c;
    // The begin moment is kept only in memory and is handed to insertRecord on the first save; if
    // it is invalid, save uses the clock's current time instead.
    c.keyMoment = m_desk.clock.now();
    c.CreateDate = recordDay(c.keyMoment.date());
    c.Operator = m_desk.session.employeName();
    return c;
}

QString BodyChecks::check(const BodyCheck &c)
{
    // Both fields are trimmed, so text of only spaces is refused; the card number is tested first,
    // so a check missing both gets the number's refusal.
    if (c.CardFaceID.trimmed().isEmpty())
        return QStringLiteral("请输入会员号并回车!");
    if (c.ClientName.trimmed().isEmpty())
        return QStringLiteral("请输入会员姓名!");
    return {};
}

QString BodyChecks::save(BodyCheck &c) const
{
    if (const QString refusal = check(c); !refusal.isEmpty())
        return refusal;
    const QVariantList values = textValues<BodyCheck>(bodyCheckTexts(), c);
    // A stored check is updated in place, and a failed update comes back as a refusal text, not an
    // exception.
    if (c.isStored())
        return updateRecord(m_desk.db, bodyCheckTable(), c.TjOpLsh, values) ? QString() : QStringLiteral("保存失败!");
    // The generated key is written into c, so saving the same object again updates its row instead
    // of inserting a second one.
    c.TjOpLsh = insertRecord(m_desk.db, bodyCheckTable(), m_desk.session.hotelId(),
                             c.keyMoment.isValid() ? c.keyMoment : m_desk.clock.now(), values);
    return {};
}

bool BodyChecks::remove(const QString &key) const
{
    // Returns true only when a row was actually deleted, so an unknown key yields false.
    return m_desk.db.execAffected(QStringLiteral("DELETE FROM Cs_MemberTiJian WHERE TjOpLsh = ?"), {key}) > 0;
}

} // namespace lumba::customer
