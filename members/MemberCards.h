#pragma once

#include "core/CardValueLog.h"
#include "core/Money.h"

#include <QList>
#include <QString>
#include <variant>

class QSqlQuery;
class QSqlRecord;

namespace lumba::members {

// One member card: a HY_Member row on the head-office database. Dates are
// "yyyy-MM-dd" texts as stored; values, totals and points are Money.
struct MemberCard
{
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID; // a CardKind code
    QString CardTypeID;
    QString CardTypeName;
    QString isBlankOut;        // a CardStatus code
    QString isCalJiFenAndAgio; // a CardPointsMode code
    Money AgioRate;
    Money MoneyOrTimes;
    Money CzSumMoney;
    Money CzSumTimes;
    Money XFMoneyOrTimes;
    Money NowJiFen;
    Money SumJiFen;
    Money CalTimes;
    Money GiveDays;
    Money TimesLimit;
    QString TimesLimitMode; // "天" or "周"
    QString StartDate;
    QString CreateDate;
    QString EndDate;
    QString PrvRealDate;
    QString Password; // a salted hash (CardPasswords), never the text
    QString isQianZhangXiaoFei; // "是" or "否"
    QString isFuCard;
    QString SupCardCode;
    QString SupCardFaceID;
    QString isAttach;
    QString HotelID;
    QString HotelName;
    QString Operator;
    QString SalerCode;
    QString SalerName;
    QString AdviserCode;
    QString AdviserName;
    QString KeFuCode;
    QString KeFuName;
    QString GdCardNo;
    QString ClientName;
    QString Sex;
    QString Birthday;
    QString Phone;
    QString Address;
    QString PostCode;
    QString EmailCode;
    QString Fax;
    QString Memo;
    QString HomePhone;
    QString QQCode;
    QString MSNCode;
    QString ZhiYe;
    QString XingZuo;
    QString ShuXiang;
    QString XuXing;
    QString HeightBMI;
    QString SanWeiDu;
    QString XuYa;
    QString MaiBo;
    QString PaperTypeID;
    QString PaperTypeName;
    QString JiGuan;
    QString CarCode;
    QString ChengHu;
    QString XinYang;
    QString JinJi;
    QString LifeXiGuan;
    QString XingQHH;
    QString ClientTypeID;
    QString ClientTypeName;
    QString ZkZhiWenOne;
    QString ZkZhiWenTwo;
    QString ZkZhiWenThree;
    QString ZkZhiWenFour;
    QString isTransfer;
    QString isBackup;

    bool inUse() const;
};

// The columns of HY_Member, each tied to its member: the one list that
// reads, inserts and compares card rows, so a column is named once.
struct MemberCardColumn
{
    const char *name;
    std::variant<QString MemberCard::*, Money MemberCard::*> field;
};
const QList<MemberCardColumn> &memberCardColumns();
// "CardCode, CardFaceID, ..." in the order of memberCardColumns().
const QString &memberCardSelectList();
// A card from a row selected with memberCardSelectList().
MemberCard memberCardFrom(const QSqlRecord &r);
// The cards of an executed statement that selected memberCardSelectList(),
// read row by row as they come.
QList<MemberCard> memberCardsFrom(QSqlQuery &q);

// One row of the card-value log, as the card windows show it.
struct CardValueLogRow
{
    QString CardOpLsh;
    QString HotelID;
    QString HotelName;
    QString FkHotelID;
    QString CKSN;
    QString OpTypeFlag;    // a CardValueOpType code
    QString CardTypeID;    // the card KIND (see cardLogKindAndType)
    QString CardGroupID;   // the card TYPE
    QString CardGroupName;
    QString CardCode;
    QString CardFaceID;
    QString ClientName;
    Money OldCardValue;
    Money CardValue;
    Money NowCardValue;
    Money ZsCardValue;
    Money OldJiFenValue;
    Money JiFenValue;
    Money NowJiFenValue;
    QString Operator;
    QString CreateDate;
    QString CreateTime;
    QString CheckoutDate;
    QString BanCiName;
    QString isGzCheck;
    Money GzCheckMoney;
    QString SalerCode;
    QString SalerName;
    Money SaleTcMoney;
    QString Memo;
};

// An on-account client: a HY_QianYueKF row.
struct OnAccountClient
{
    QString WldwID;
    QString UnitName;
    QString CardTypeID;
    QString CardTypeName;
    Money GuaZhangMoney;
    Money YFKMoney;
    Money LimitMoney;
    Money NowJiFen;
    Money AgioRate;
    QString isCalJiFenAndAgio;
    QString isBlankOut;
    QString HotelID;
    QString SalerCode;
    QString SalerName;
    QString MokuanID;
    QString PrvRealDate;
};

// A card type (HY_CardType): ShowOrder is its validity in days.
struct CardType
{
    QString CardTypeID;
    QString CardTypeName;
    int ShowOrder = 0;
};

} // namespace lumba::members

// Texts and amounts only: a growing list moves its cards instead of
// copying each one again.
Q_DECLARE_TYPEINFO(lumba::members::MemberCard, Q_RELOCATABLE_TYPE);
