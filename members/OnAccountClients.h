#pragma once

#include "core/Money.h"
#include "members/HeadOfficeDb.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QSqlQuery;
class QSqlRecord;

namespace lumba::members {

// An on-account client (HY_QianYueKF, head office): a company or person
// who consumes on account up to LimitMoney and settles later. The balance
// columns (GuaZhangMoney, YFKMoney, CzSumMoney, XFMoneyOrTimes, NowJiFen,
// PrvRealDate) are written by checkout, settlement and the balance
// rebuild; the record window shows them and never writes them.
struct OnAccountClientRecord
{
    QString WldwID;
    QString UnitName;
    QString CardTypeID;
    QString CardTypeName;
    Money GuaZhangMoney;
    Money YFKMoney;
    Money LimitMoney;
    Money CzSumMoney;
    Money XFMoneyOrTimes;
    Money NowJiFen;
    Money AgioRate;
    QString isCalJiFenAndAgio;
    Money CalTimes;
    QString isAttach;
    QString CreateDate;
    QString Birthday;
    QString Linkman;
    QString Phone;
    QString Fax;
    QString Address;
    QString PostCode;
    QString Email;
    QString BankName;
    QString BankAccount;
    QString MoneyInOut;
    QString Shuihao;
    QString MoneyType;
    QString GdCardNo;
    QString Memo;
    QString PrvRealDate;
    QString Operator;
    QString AdviserCode;
    QString AdviserName;
    QString HotelID;
    QString ClientTypeID;
    QString ClientTypeName;
    QString XingZuo;
    QString ShuXiang;
    QString XuXing;
    QString HeightBMI;
    QString SanWeiDu;
    QString XuYa;
    QString MaiBo;
    QString QQCode;
    QString MSNCode;
    QString ZhiYe;
    QString PaperTypeID;
    QString PaperTypeName;
    QString HomePhone;
    QString JiGuan;
    QString CarCode;
    QString ChengHu;
    QString XinYang;
    QString JinJi;
    QString LifeXiGuan;
    QString XingQHH;
};

// What the save does with one picture of the client.
struct PictureChange
{
    enum class Kind { Keep, Set, Clear };
    Kind kind = Kind::Keep;
    QByteArray jpeg;

    static PictureChange keep() { return {}; }
    static PictureChange set(QByteArray bytes) { return {Kind::Set, std::move(bytes)}; }
    static PictureChange clear() { return {Kind::Clear, {}}; }
};

// The client's photo and signature (HY_CardImage, CardGroupID GuaZhang);
// empty when there is none.
struct ClientPictures
{
    QByteArray PhotoImg;
    QByteArray UnderWriteImg;
};

// A new client: the provisional account number of now (yyMMddHHmmss),
// kind GuaZhang "挂帐客户", nothing on account, limit 0, rate 1, no points
// mode, agreement date and birthday today, currency "人民币", the operator.
OnAccountClientRecord newOnAccountClient(const QDateTime &now, const QString &operatorName, const QString &hotelId);

// Every client, by account number. Throws DbError.
QList<OnAccountClientRecord> loadOnAccountClients(const HeadOfficeDb &ho);
// The clients of an executed statement that selected every column of
// HY_QianYueKF, read row by row as they come.
QList<OnAccountClientRecord> onAccountClientsFrom(QSqlQuery &q);
// One client, when it is there. Throws DbError.
std::optional<OnAccountClientRecord> loadOnAccountClient(const HeadOfficeDb &ho, const QString &wldwId);
ClientPictures loadClientPictures(const HeadOfficeDb &ho, const QString &wldwId);

// True for an account number of letters and digits only.
bool isValidAccountNumber(const QString &wldwId);

enum class ClientSaveStatus {
    Saved,
    Duplicate, // a new client's number is taken: nothing written
    Gone,      // the client was deleted meanwhile: nothing written
    Changed,   // another workstation changed a column this save changes: nothing written
};

// Saves a client and its pictures in one transaction: a new client is
// inserted; an existing one gets only the edited columns whose value
// differs from `asLoaded` (the row as the window loaded it), each while it
// still holds its loaded value; the picture row under the client's number
// is made when missing and gets the changed pictures. Throws DbError
// (nothing written).
ClientSaveStatus saveOnAccountClient(const HeadOfficeDb &ho, const OnAccountClientRecord &client, bool isNew,
                                     const PictureChange &photo, const PictureChange &signature,
                                     const OnAccountClientRecord &asLoaded);

enum class ClientDeleteStatus {
    Deleted,
    NotZero, // an amount on account or a prepayment stands: nothing deleted
    Gone,    // no such client any more
};

// Deletes a client whose amount on account and prepayment are both 0,
// and logs it (type "HK") in the store's operation log, in one commit
// over both databases. The picture row stays. Throws DbError.
struct OperationLogEntry
{
    QString operatorName;
    QString curPosName;
    QDateTime now;
};
ClientDeleteStatus deleteOnAccountClient(Db &store, const HeadOfficeDb &ho, const QString &wldwId, const OperationLogEntry &log);

} // namespace lumba::members

// Texts and amounts only: a growing list moves its clients instead of
// copying each one again.
Q_DECLARE_TYPEINFO(lumba::members::OnAccountClientRecord, Q_RELOCATABLE_TYPE);
