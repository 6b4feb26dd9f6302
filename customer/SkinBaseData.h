#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::customer {

// The phrase types the skin windows rely on (Cs_SkinCheckType.ItemTypeID).
namespace SkinItemType {
inline const QString BodyPart = QStringLiteral("001");
inline const QString Notice = QStringLiteral("002");
inline const QString Method = QStringLiteral("003");
inline const QString PartState = QStringLiteral("005");
// The answers of the eight analysis questions are "006" to "013".
} // namespace SkinItemType

// The pages of the base data and the flag of the types each lists.
enum class SkinPage { Courses, ClientInfo, SkinTest, SkinAnalysis };
QString skinPageFlag(SkinPage page); // "", "KF", "CS", "FX"
// "信息类别为空!", "皮肤测试类别为空!", "皮肤分析类别为空!".
QString skinEmptyTypesMessage(SkinPage page);

// Widths of the phrase columns.
inline constexpr int kItemCodeWidth = 32;
inline constexpr int kItemNameWidth = 16;

struct SkinPhraseType
{
    QString ItemTypeID;
    QString ItemTypeName;
    QString ItemTypeFlag;
};

// A phrase or an analysis answer (Cs_SkinCheckTypeDetail).
struct SkinPhrase
{
    QString ItemTypeID;
    QString ItemCode;
    QString ItemName;
    QString ItemMemo;
    QString FenXiJieGuo;  // an answer's result text (rich)
    QString TiShiNeiRong; // an answer's hint (rich)
    QString ItemLinkID;   // an answer's proposed course (LcID), empty for none
    // The code as stored (empty: a new phrase, not saved yet) and the code
    // the clock gave a new phrase (kept moving on when another takes it).
    QString storedCode;
    QString givenCode;
    bool isNew() const { return storedCode.isEmpty(); }
};

// A treatment course (Cs_SkinMrLcConfig).
struct SkinCourse
{
    QString LcID;
    QString LcName;
    QString FuLiSheJi;    // care design (rich)
    QString FuLiGongXiao; // care efficacy (rich)
    QString HomeFuLi;     // home care (rich)
    QString isStop = QStringLiteral("n");
    bool stored = false;
    QString givenCode; // the clock's code of a new course
};

// An in-salon step of a course (Cs_SkinMrLcConfigDetail); StepID 0 for a
// step not saved yet.
struct SkinStep
{
    qint64 StepID = 0;
    QString LcID;
    int FlowID = 0;
    QString FuLiFlow;
    int TimeMuch = 0;
    QString ChanPinYiQi;
    QString FlowMemo;
};

enum class SkinSave { Saved, Duplicate, Failed };
// "保存成功!", and "保存失败,编码重复!" for a repeated code or any failure.
QString skinSaveMessage(SkinSave result);

// The skin-care base data on the store database: phrase types, phrases,
// courses and their steps. Reads throw DbError; the saves say how they
// went (a failure of the database is logged) and write nothing then.
class SkinBaseData
{
public:
    SkinBaseData(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // The types of a page's flag, in the order of their code.
    QList<SkinPhraseType> types(const QString &flag) const;
    // The phrases of a type, in the order of their code.
    QList<SkinPhrase> phrases(const QString &typeId) const;
    QList<SkinCourse> courses() const;
    std::optional<SkinCourse> course(const QString &lcId) const;
    // The steps of a course by number, equal numbers in the order they were saved.
    QList<SkinStep> steps(const QString &lcId) const;
    int savedStepCount(const QString &lcId) const;

    // A new course with the code of this moment ("HHmmsszzz", the next free
    // one when taken), not saved yet.
    SkinCourse newCourse() const;
    // A new phrase of the type with the code of this second ("HHmmss", the
    // next free one of the type when taken), not saved yet.
    SkinPhrase newPhrase(const QString &typeId) const;
    // A new step of the course: "新增" numbers it one above the steps saved
    // for the course; "插入" gives it the position it goes to (from 1).
    SkinStep newStep(const QString &lcId, int flowId) const;

    // Saves a course or a phrase: a new one under its code (a code the
    // clock gave moves on when another took it meanwhile; a code the
    // operator typed is kept, and a repeated one is refused), a stored one
    // by its stored code (which the operator may change for a phrase).
    SkinSave saveCourse(SkinCourse &course);
    SkinSave savePhrase(SkinPhrase &phrase);
    // A step: inserted when new (its StepID is set), else updated.
    void saveStep(SkinStep &step);

    // Deleting leaves what links to the row in place (the steps of a
    // course, the answers naming it, records that stored a phrase's text).
    void removeCourse(const QString &lcId);
    void removePhrase(const QString &typeId, const QString &itemCode);
    void removeStep(qint64 stepId);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::customer
