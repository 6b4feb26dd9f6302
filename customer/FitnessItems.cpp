/*
 * Keeps the fitness training items: lists them, proposes a key for a new one, saves it and deletes
 * it. One TimeStampedKey setup, with no prefix, no date part and time to the millisecond, both
 * proposes a free key and inserts under the first free key from a given moment. save works in a
 * transaction and turns a missing name, a zero-row update or a database error into a result code
 * that fitnessSaveMessage turns into text.
 */
#include "customer/FitnessItems.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/TimeStampedKey.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

// Time alone, to the millisecond, which is the "HHmmsszzz" form that save parses back out of the
// shown key.
TimeStampedKey fitnessItemKey()
{
    return {QString(), TimeStampedKey::Date::None, TimeStampedKey::Time::Millis};
}

} // namespace

QString fitnessSaveMessage(FitnessSave result)
{
    switch (result) {
    case FitnessSave::Saved:
        return QStringLiteral("保存成功!");
    case FitnessSave::NoName:
        return QStringLiteral("请输入健身训练项目名称!");
    case FitnessSave::Failed:
        return QStringLiteral("保存失败,编码重复!");
    }
    // Reached only for a value outside the enum.
    return {};
}

QList<FitnessItem> FitnessItems::items() const
{
    QList<FitnessItem> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT JsItemCode, JsItemName, isStop FROM Cs_JianShenItem ORDER BY JsItemCode"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(),
                    q.value(2).toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0});
    return out;
}

FitnessItem FitnessItems::newItem() const
{
    return {fitnessItemKey().freeKey(m_db, m_clock, QStringLiteral("Cs_JianShenItem"), QStringLiteral("JsItemCode")),
            QString(), false};
}

FitnessSave FitnessItems::save(FitnessItem &item, bool inserting)
{
    if (item.JsItemName.trimmed().isEmpty())
        return FitnessSave::NoName;
    const QString stop = item.isStop ? QStringLiteral("y") : QStringLiteral("n");
    try {
        Db::Transaction tx(m_db);
        if (inserting) {
            // From the key shown on: the first one no other item has.
            const QDateTime from = QDateTime(m_clock.now().date(), QTime::fromString(item.JsItemCode, QStringLiteral("HHmmsszzz")));
            item.JsItemCode = fitnessItemKey().insert(
                m_db, from.isValid() ? from : m_clock.now(),
                QStringLiteral("INSERT INTO Cs_JianShenItem (JsItemCode, JsItemName, isStop, isBackup, isTransfer) "
                               "VALUES (?, ?, ?, 'n', 'n') ON CONFLICT (JsItemCode) DO NOTHING"),
                {item.JsItemCode, item.JsItemName, stop});
        } else if (m_db.execAffected(QStringLiteral("UPDATE Cs_JianShenItem SET JsItemName = ?, isStop = ?, "
                                                    "isBackup = 'n', isTransfer = 'n' WHERE JsItemCode = ?"),
                                     {item.JsItemName, stop, item.JsItemCode})
                   == 0) {
            return FitnessSave::Failed;
        }
        tx.commit();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("健身项目"), e);
        return FitnessSave::Failed;
    }
    return FitnessSave::Saved;
}

void FitnessItems::remove(const QString &jsItemCode)
{
    m_db.exec(QStringLiteral("DELETE FROM Cs_JianShenItem WHERE JsItemCode = ?"), {jsItemCode});
}

} // namespace lumba::customer
