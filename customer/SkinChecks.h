#pragma once

#include "core/OperatorDesk.h"
#include "customer/SkinText.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace lumba::customer {

// Widths of the check's text columns.
inline constexpr int kCheckCodeWidth = 32;
inline constexpr int kCheckTextWidth = 64;

// A skin check (Cs_SkinCheckDetail) without its photos, which are read
// only for the check on show (SkinChecks::photos).
struct SkinCheck
{
    QString CheckLsh;
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    QString BuWeiName;   // the body part (a phrase of type "001")
    QString BuWeiStatus; // the part's state
    QString NoticeLog;   // notices (rich)
    QString DoctorRxLog; // treatment methods (rich)
    QString Operator;
    QString CreateDate; // "yyyy-MM-dd HH:mm"
    QString WaiterCode;
    QString WaiterName;
    bool stored = false;
};

// A check's two photos: the bytes of a JPEG file each, null when none.
struct SkinPhotos
{
    QByteArray one;
    QByteArray two;
};

// What a save does to one photo column: leaves it as stored, sets it to
// null, or loads it byte for byte from a file.
struct PhotoSlotChange
{
    enum class Kind { Keep, Clear, FromFile };
    Kind kind = Kind::Keep;
    QString file;
};

// The check list's search: the checks made from the start date to the
// whole end date, narrowed by the boxes that are filled; the part state
// finds the checks whose state text holds the chosen phrase.
struct SkinCheckSearch
{
    QDate from;
    QDate to;
    QString customer; // face number or card code
    QString name;
    QString examiner; // job number or name
    QString part;
    QString state;
};

struct SkinCheckSaved
{
    bool saved = false;
    QString message; // "保存成功!" or the refusal or failure
};

// The ticked phrases of one pick, top to bottom, joined by "；".
QString joinPickedPhrases(const QStringList &ticked);
// The part-state box after a pick: the pick alone, or the text there and
// ";" and the pick; unchanged for an empty pick or "n" (the picker closed).
QString addPickedStates(const QString &stateText, const QString &picked);
// A picked notice or method as a new line of the rich text.
QString addPickedLine(const QString &richText, const QString &picked);

// Skin checks on the store database. Reads throw DbError.
class SkinChecks
{
public:
    explicit SkinChecks(OperatorDesk desk) : m_desk(std::move(desk)) {}

    std::optional<SkinCheck> check(const QString &checkLsh) const;
    SkinPhotos photos(const QString &checkLsh) const;
    QList<SkinCheck> search(const SkinCheckSearch &s) const;
    // The checks of a customer (by face number or card code) and part, for
    // the comparison, in the order they were made.
    QList<SkinCheck> ofCustomerAndPart(const QString &customer, const QString &part) const;

    // A new check by the operator, now, under the first free number of
    // this second or a later one; not stored yet.
    SkinCheck begin() const;

    // The save's checks that need no database; the refusal or empty.
    static QString checkForm(const SkinCheck &c);
    // Saves the check with its photo changes in one transaction: a new one
    // under its number (the next free one when another took it), a stored
    // one column by column, the photo columns only where they change.
    // Texts are cut to their columns' widths. Any failure (a photo file
    // that cannot be read, the database) writes nothing, is logged and
    // answers "保存失败,客户编号重复!".
    SkinCheckSaved save(SkinCheck &c, const std::array<PhotoSlotChange, 2> &photos);
    void remove(const QString &checkLsh);

private:
    OperatorDesk m_desk;
};

} // namespace lumba::customer
