/*
 * Maintains the skin base data in the store database. That covers phrase types chosen by a page's
 * flag, the phrases of each type, care courses, and each course's steps. The new functions prepare
 * unsaved items, giving courses and phrases a clock-made code recorded in givenCode. When that
 * code is still unchanged at save time, insert moves on to a free code. A typed code that is taken
 * is refused as Duplicate. saveCourse and savePhrase catch DbError, log it and return Failed;
 * saveStep and the removals let DbError through.
 */
#include "customer/SkinBaseData.h"

#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/TimeStampedKey.h"
#include "customer/SkinText.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

TimeStampedKey courseCodes()
{
    // Course codes are the time of day to the millisecond, with no date part.
    return {QString(), TimeStampedKey::Date::None, TimeStampedKey::Time::Millis};
}

TimeStampedKey phraseCodes()
{
    // Phrase codes are the time of day to the second, with no date part.
    return {QString(), TimeStampedKey::Date::None, TimeStampedKey::Time::Seconds};
}

// The moment a clock-given code stands for today, to move on from.
QDateTime codeMoment(const Clock &clock, const QString &code, const QString &format)
{
    // Today's date with the code read as a time. For example, "093015" with "HHmmss" gives
    // 09:30:15 today. A code that does not parse as a time falls back to now.
    const QDateTime at(clock.today(), QTime::fromString(code, format));
    return at.isValid() ? at : clock.now();
}

const QString kPhraseColumns = QStringLiteral(
    "ItemTypeID, ItemCode, ItemName, ItemMemo, FenXiJieGuo, TiShiNeiRong, ItemLinkID");

SkinPhrase phraseFrom(const QSqlQuery &q)
{
    SkinPhrase p;
    p.ItemTypeID = q.value(0).toString();
    p.ItemCode = q.value(1).toString();
    p.ItemName = q.value(2).toString();
    p.ItemMemo = q.value(3).toString();
    p.FenXiJieGuo = q.value(4).toString();
    p.TiShiNeiRong = q.value(5).toString();
    p.ItemLinkID = q.value(6).toString();
    // storedCode keeps the code the row is stored under, so savePhrase can still find the row
    // after ItemCode is edited.
    p.storedCode = p.ItemCode;
    return p;
}

SkinCourse courseFrom(const QSqlQuery &q)
{
    SkinCourse c;
    c.LcID = q.value(0).toString();
    c.LcName = q.value(1).toString();
    c.FuLiSheJi = q.value(2).toString();
    c.FuLiGongXiao = q.value(3).toString();
    c.HomeFuLi = q.value(4).toString();
    c.isStop = q.value(5).toString();
    c.stored = true;
    return c;
}

const QString kCourseSelect = QStringLiteral(
    "SELECT LcID, LcName, FuLiSheJi, FuLiGongXiao, HomeFuLi, isStop FROM Cs_SkinMrLcConfig");

} // namespace

QString skinPageFlag(SkinPage page)
{
    switch (page) {
    case SkinPage::Courses:
        // The courses page has no phrase types and so no flag.
        return {};
    case SkinPage::ClientInfo:
        return QStringLiteral("KF");
    case SkinPage::SkinTest:
        return QStringLiteral("CS");
    case SkinPage::SkinAnalysis:
        return QStringLiteral("FX");
    }
    // Reached only by a value outside the enum.
    return {};
}

QString skinEmptyTypesMessage(SkinPage page)
{
    switch (page) {
    case SkinPage::ClientInfo:
        return QStringLiteral("信息类别为空!");
    case SkinPage::SkinTest:
        return QStringLiteral("皮肤测试类别为空!");
    case SkinPage::SkinAnalysis:
        return QStringLiteral("皮肤分析类别为空!");
    case SkinPage::Courses:
        break;
    }
    return {};
}

QString skinSaveMessage(SkinSave result)
{
    // Any result other than Saved gives the duplicate-code message.
    return result == SkinSave::Saved ? QStringLiteral("保存成功!") : QStringLiteral("保存失败,编码重复!");
}

QList<SkinPhraseType> SkinBaseData::types(const QString &flag) const
{
    QList<SkinPhraseType> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ItemTypeID, ItemTypeName, ItemTypeFlag FROM Cs_SkinCheckType "
                                           "WHERE ItemTypeFlag = ? ORDER BY ItemTypeID"),
                            {flag});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

QList<SkinPhrase> SkinBaseData::phrases(const QString &typeId) const
{
    QList<SkinPhrase> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM Cs_SkinCheckTypeDetail WHERE ItemTypeID = ? ORDER BY ItemCode")
                                .arg(kPhraseColumns),
                            {typeId});
    while (q.next())
        out << phraseFrom(q);
    return out;
}

QList<SkinCourse> SkinBaseData::courses() const
{
    QList<SkinCourse> out;
    // Lists every course in code order, stopped ones included.
    QSqlQuery q = m_db.exec(kCourseSelect + QStringLiteral(" ORDER BY LcID"));
    while (q.next())
        out << courseFrom(q);
    return out;
}

std::optional<SkinCourse> SkinBaseData::course(const QString &lcId) const
{
    QSqlQuery q = m_db.exec(kCourseSelect + QStringLiteral(" WHERE LcID = ?"), {lcId});
    if (!q.next())
        return std::nullopt;
    return courseFrom(q);
}

QList<SkinStep> SkinBaseData::steps(const QString &lcId) const
{
    QList<SkinStep> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT StepID, LcID, FlowID, FuLiFlow, TimeMuch, ChanPinYiQi, FlowMemo "
                                           "FROM Cs_SkinMrLcConfigDetail WHERE LcID = ? ORDER BY FlowID, StepID"),
                            {lcId});
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
                    q.value(4).toInt(), q.value(5).toString(), q.value(6).toString()});
    return out;
}

int SkinBaseData::savedStepCount(const QString &lcId) const
{
    // COUNT over a course's steps, with 0 as the default the scalar call is given.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinMrLcConfigDetail WHERE LcID = ?"), {lcId}, 0).toInt();
}

SkinCourse SkinBaseData::newCourse() const
{
    SkinCourse c;
    // The code is free now but not written; givenCode records it so saveCourse can move on if it
    // is taken by then.
    c.LcID = courseCodes().freeKey(m_db, m_clock, QStringLiteral("Cs_SkinMrLcConfig"), QStringLiteral("LcID"));
    c.givenCode = c.LcID;
    return c;
}

SkinPhrase SkinBaseData::newPhrase(const QString &typeId) const
{
    SkinPhrase p;
    p.ItemTypeID = typeId;
    const QString taken = QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckTypeDetail WHERE ItemTypeID = ? AND ItemCode = ?");
    // The predicate accepts a code no phrase of this type holds, so codes are unique within a type
    // only.
    p.ItemCode = phraseCodes().firstTaken(m_clock.now(), [&](const QString &code) {
        return m_db.scalar(taken, {typeId, code}, 0).toInt() == 0;
    });
    p.givenCode = p.ItemCode;
    return p;
}

SkinStep SkinBaseData::newStep(const QString &lcId, int flowId) const
{
    SkinStep s;
    s.LcID = lcId;
    // StepID stays 0, which saveStep takes as a step not yet inserted.
    s.FlowID = flowId;
    return s;
}

SkinSave SkinBaseData::saveCourse(SkinCourse &c)
{
    // The code is trimmed and cut to kItemCodeWidth before use; an empty code is reported as
    // Duplicate.
    c.LcID = cutToWidth(c.LcID.trimmed(), kItemCodeWidth);
    if (c.LcID.isEmpty())
        return SkinSave::Duplicate;
    try {
        Db::Transaction tx(m_db);
        const QVariantList values{c.LcName, c.FuLiSheJi, c.FuLiGongXiao, c.HomeFuLi};
        if (c.stored) {
            m_db.exec(QStringLiteral("UPDATE Cs_SkinMrLcConfig SET LcName = ?, FuLiSheJi = ?, FuLiGongXiao = ?, HomeFuLi = ?, "
                                     "isBackup = 'n', isTransfer = 'n' WHERE LcID = ?"),
                      values + QVariantList{c.LcID});
        } else {
            const QString insert = QStringLiteral(
                "INSERT INTO Cs_SkinMrLcConfig (LcID, LcName, FuLiSheJi, FuLiGongXiao, HomeFuLi, isStop, isBackup, isTransfer) "
                "VALUES (?, ?, ?, ?, ?, 'n', 'n', 'n') ON CONFLICT (LcID) DO NOTHING");
            // An unchanged proposed code is inserted from its own moment onward, moving to a later
            // free code if taken. A typed code gets one attempt, and zero rows written means it is
            // taken.
            if (!c.givenCode.isEmpty() && c.LcID == c.givenCode) {
                c.LcID = courseCodes().insert(m_db, codeMoment(m_clock, c.LcID, QStringLiteral("HHmmsszzz")), insert,
                                              QVariantList{c.LcID} + values);
            } else if (m_db.execAffected(insert, QVariantList{c.LcID} + values) == 0) {
                return SkinSave::Duplicate;
            }
        }
        tx.commit();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("皮肤护理疗程"), e);
        return SkinSave::Failed;
    }
    // Marked stored only after commit, so the next save updates by LcID.
    c.stored = true;
    c.givenCode.clear();
    return SkinSave::Saved;
}

SkinSave SkinBaseData::savePhrase(SkinPhrase &p)
{
    p.ItemCode = cutToWidth(p.ItemCode.trimmed(), kItemCodeWidth);
    // The name is cut to its width as well, but only the code is trimmed.
    p.ItemName = cutToWidth(p.ItemName, kItemNameWidth);
    if (p.ItemCode.isEmpty())
        return SkinSave::Duplicate;
    try {
        Db::Transaction tx(m_db);
        const QString taken = QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckTypeDetail WHERE ItemTypeID = ? AND ItemCode = ?");
        const QVariantList values{p.ItemName, p.ItemMemo, p.FenXiJieGuo, p.TiShiNeiRong, p.ItemLinkID};
        if (!p.isNew()) {
            // Renaming to a code another phrase of the type holds is refused; keeping the same
            // code skips the check.
            if (!sameCode(p.ItemCode, p.storedCode) && m_db.scalar(taken, {p.ItemTypeID, p.ItemCode}, 0).toInt() > 0)
                return SkinSave::Duplicate;
            m_db.exec(QStringLiteral("UPDATE Cs_SkinCheckTypeDetail SET ItemCode = ?, ItemName = ?, ItemMemo = ?, "
                                     "FenXiJieGuo = ?, TiShiNeiRong = ?, ItemLinkID = ?, isBackup = 'n', isTransfer = 'n' "
                                     "WHERE ItemTypeID = ? AND ItemCode = ?"),
                      QVariantList{p.ItemCode} + values + QVariantList{p.ItemTypeID, p.storedCode});
        } else {
            const QString insert = QStringLiteral(
                "INSERT INTO Cs_SkinCheckTypeDetail (ItemCode, ItemTypeID, ItemName, ItemMemo, FenXiJieGuo, TiShiNeiRong, "
                "ItemLinkID, isBackup, isTransfer) VALUES (?, ?, ?, ?, ?, ?, ?, 'n', 'n') "
                "ON CONFLICT (ItemTypeID, ItemCode) DO NOTHING");
            // params[0] is the code, rewritten by each attempt below.
            QVariantList params = QVariantList{p.ItemCode, p.ItemTypeID} + values;
            if (!p.givenCode.isEmpty() && p.ItemCode == p.givenCode) {
                // Each candidate code is tried by inserting it. ON CONFLICT makes a taken code
                // affect no rows, so the search goes on until one insert writes a row.
                p.ItemCode = phraseCodes().firstTaken(codeMoment(m_clock, p.ItemCode, QStringLiteral("HHmmss")),
                                                      [&](const QString &code) {
                                                          params[0] = code;
                                                          return m_db.execAffected(insert, params) > 0;
                                                      });
            } else if (m_db.execAffected(insert, params) == 0) {
                return SkinSave::Duplicate;
            }
        }
        tx.commit();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("皮肤资料"), e);
        return SkinSave::Failed;
    }
    // The saved code becomes storedCode, so a later rename updates the right row.
    p.storedCode = p.ItemCode;
    p.givenCode.clear();
    return SkinSave::Saved;
}

void SkinBaseData::saveStep(SkinStep &s)
{
    const QVariantList values{s.FlowID, s.FuLiFlow, s.TimeMuch, s.ChanPinYiQi, s.FlowMemo};
    // A new step gets its StepID from the insert's RETURNING and keeps 0 if no row comes back.
    if (s.StepID == 0) {
        QSqlQuery q = m_db.exec(QStringLiteral("INSERT INTO Cs_SkinMrLcConfigDetail (LcID, FlowID, FuLiFlow, TimeMuch, "
                                               "ChanPinYiQi, FlowMemo, isStop, isBackup, isTransfer) "
                                               "VALUES (?, ?, ?, ?, ?, ?, 'n', 'n', 'n') RETURNING StepID"),
                                QVariantList{s.LcID} + values);
        if (q.next())
            s.StepID = q.value(0).toLongLong();
        return;
    }
    // Updates by StepID; the step's LcID is never changed here.
    m_db.exec(QStringLiteral("UPDATE Cs_SkinMrLcConfigDetail SET FlowID = ?, FuLiFlow = ?, TimeMuch = ?, ChanPinYiQi = ?, "
                             "FlowMemo = ?, isBackup = 'n', isTransfer = 'n' WHERE StepID = ?"),
              values + QVariantList{s.StepID});
}

void SkinBaseData::removeCourse(const QString &lcId)
{
    // Deletes the course row by its code.
    m_db.exec(QStringLiteral("DELETE FROM Cs_SkinMrLcConfig WHERE LcID = ?"), {lcId});
}

void SkinBaseData::removePhrase(const QString &typeId, const QString &itemCode)
{
    // A phrase is identified by its type and code together.
    m_db.exec(QStringLiteral("DELETE FROM Cs_SkinCheckTypeDetail WHERE ItemTypeID = ? AND ItemCode = ?"), {typeId, itemCode});
}

void SkinBaseData::removeStep(qint64 stepId)
{
    m_db.exec(QStringLiteral("DELETE FROM Cs_SkinMrLcConfigDetail WHERE StepID = ?"), {stepId});
}

} // namespace lumba::customer
