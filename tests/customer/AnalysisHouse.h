#pragma once

// One customer of each kind with a history on two days, for the customer
// analyses: the sample cards IC0001 (stored value), JC0001 (count),
// SD0001 (time period), JF0001 (points) and the client GZ0001, plus the
// business card MP0001 and the non-member client CS0001. "Today" is
// 2025-06-10; every customer has rows today and yesterday.
#include "core/Db.h"
#include "core/Money.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QString>

namespace lumba::test {

struct AnalysisHouse
{
    QDate today{2025, 6, 10};
    QDate yesterday{2025, 6, 9};
    QByteArray photo;     // a 40 x 60 red JPEG
    QByteArray signature; // a 60 x 20 blue JPEG
    QByteArray mpPicture; // a 90 x 50 green JPEG
};

inline QByteArray jpegOf(int w, int h, Qt::GlobalColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(colour));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return bytes;
}

// The rows of the house on a database holding the sample cards (store and
// head office in one).
inline AnalysisHouse addAnalysisHouse(Db &db)
{
    AnalysisHouse h;
    h.photo = jpegOf(40, 60, Qt::red);
    h.signature = jpegOf(60, 20, Qt::blue);
    h.mpPicture = jpegOf(90, 50, Qt::green);
    const QString t = h.today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString y = h.yesterday.toString(QStringLiteral("yyyy-MM-dd"));
    Db::Transaction tx(db);

    db.exec(QStringLiteral("UPDATE HY_Member SET CzSumTimes = 30, MoneyOrTimes = 10 WHERE CardCode = 'JC0001'"));
    db.exec(QStringLiteral("UPDATE HY_QianYueKF SET GuaZhangMoney = -500, SumJiFen = 88 WHERE WldwID = 'GZ0001'"));
    db.exec(QStringLiteral("INSERT INTO HY_CardImage (CardCode, CardGroupID, PhotoImg, UnderWriteImg) VALUES (?, ?, ?, ?)"),
            {"IC0001", "IdCard", h.photo, h.signature});
    db.exec(QStringLiteral("INSERT INTO HY_CardImage (CardCode, CardGroupID, PhotoImg, UnderWriteImg) VALUES (?, ?, ?, ?)"),
            {"GZ0001", "GuaZhang", h.photo, QVariant(QMetaType(QMetaType::QByteArray))});
    db.exec(QStringLiteral("INSERT INTO HY_CallingCard (CardCode, Name, Sex, CallingCardTypeID, CorpName, Duty, Mobile, Phone, "
                           "Email, Address, Birthday, Memo, mpImage, CreateDate) "
                           "VALUES ('MP0001', '赵经理', '男', 'T01', '远大贸易', '经理', '13800001111', '010-1234', "
                           "'zhao@example.com', '北京路1号', '1980-02-02', '老客户', ?, ?)"),
            {h.mpPicture, y});
    db.exec(QStringLiteral("INSERT INTO HY_ClientService (ClientServiceID, ClientName, Sex, ClientLevel, ClientServiceType, "
                           "ZhiWei, Mobile, Phone, Birthday, CreateDateTime, Memo) "
                           "VALUES ('CS0001', '孙小姐', '女', '常客', '生日宴', '主管', '13900002222', '021-5678', "
                           "'1990-05-05', '2025-07-01', '喜欢安静')"));
    // Cards IC0001's holder brought in, one of them long ago.
    db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeName, ClientName, Sex, "
                           "NowJiFen, GdCardNo, CreateDate) VALUES "
                           "('IN0001', 'F0101', 'IdCard', '金卡', '吴一', '男', 5, 'IC0001', '2023-01-01'), "
                           "('IN0002', 'F0102', 'JiFenCard', '积分卡', '郑二', '女', 7, 'IC0001', ?)"),
            {t});

    // The card-value log.
    const QString log = QStringLiteral(
        "INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, OldCardValue, CardValue, "
        "NowCardValue, ZsCardValue, OldJiFenValue, JiFenValue, NowJiFenValue, CheckTypeName, CreateDate, CreateTime, Operator) "
        "VALUES (?, '01', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, '管理员')");
    db.exec(log, {"L01", "IdCard", "XF", "IC0001", 1000, -80, 920, 8, 108, "会员卡", t, "10:00:00"});
    db.exec(log, {"L02", "IdCard", "CZ", "IC0001", 500, 500, 1000, 0, 100, "现金", y, "09:00:00"});
    db.exec(log, {"L03", "JiCiCard", "XF", "JC0001", 11, -1, 10, 0, 0, "", t, "11:00:00"});
    db.exec(log, {"L04", "JiFenCard", "JF", "JF0001", 0, 0, 0, 20, 520, "", t, "12:00:00"});
    db.exec(log, {"L05", "GuaZhang", "XF", "GZ0001", 0, -60, -60, 6, 26, "挂帐", t, "13:00:00"});

    // Bills: B1 paid partly by IC0001 (80 of 200), B0 yesterday, B2 by the
    // count card, B3 by the client, B4 discounted for the points card, B5
    // not settled, B6 for the business card, B7 for the non-member.
    const QString bill = QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, HotelID, CheckoutDate, Operator, AgioVipType, "
                                        "AgioVipID, BillJiFen, RealMoney, isCheckOut) VALUES (?, ?, '01', ?, '收银员', ?, ?, ?, ?, ?)");
    db.exec(bill, {"B0", "K0", y, "", "", 0, 50, "y"});
    db.exec(bill, {"B1", "K1", t, "", "", 20, 200, "y"});
    db.exec(bill, {"B2", "K2", t, "", "", 0, 90, "y"});
    db.exec(bill, {"B3", "K3", t, "", "", 0, 60, "y"});
    db.exec(bill, {"B4", "K4", t, "JiFenCard", "JF0001", 20, 200, "y"});
    db.exec(bill, {"B5", "K5", t, "JiFenCard", "JF0001", 0, 70, "n"});
    db.exec(bill, {"B6", "K6", t, "CallCard", "MP0001", 0, 150, "y"});
    db.exec(bill, {"B7", "K7", t, "NorClient", "CS0001", 0, 45, "y"});
    const QString pay = QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, CheckTypeName, RealMoney, KeyOperator, "
                                       "VipType, VipID, CheckDate, BillJiFen) VALUES ('01', ?, ?, ?, '审核甲', ?, ?, ?, ?)");
    db.exec(pay, {"B0", "会员卡", 50, "IdCard", "IC0001", y, 5});
    db.exec(pay, {"B1", "会员卡", 80, "IdCard", "IC0001", t, 8});
    db.exec(pay, {"B1", "现金", 120, "", "", t, 0});
    db.exec(pay, {"B2", "计次卡", 90, "JiCiCard", "JC0001", t, 0});
    db.exec(pay, {"B3", "挂帐", 60, "GuaZhang", "GZ0001", t, 6});
    // A payment row whose bill is missing: listed without items.
    db.exec(pay, {"BX", "会员卡", 10, "IdCard", "IC0001", t, 0});

    // The lines of B1's visit: two settled in a set order, one cancelled,
    // one part of a set, one not settled.
    const QString line = QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishName, UnitID, Number, Price, "
                                        "Operator, BuyDishDate, BuyDishTime, isGive, isCheckOut, isItemOfSet, isCancel, ShowOrder) "
                                        "VALUES (?, ?, ?, ?, '次', ?, ?, '下单甲', ?, '09:30', ?, ?, ?, ?, ?)");
    db.exec(line, {"D1", "K1", "A002", "足疗", 1, 120, t, "n", "y", "n", "n", 20});
    db.exec(line, {"D2", "K1", "A001", "修脚", 1, 80, t, "y", "y", "n", "n", 10});
    db.exec(line, {"D3", "K1", "A003", "拔罐", 1, 50, t, "n", "y", "n", "y", 30});
    db.exec(line, {"D4", "K1", "A004", "套餐部分", 1, 0, t, "n", "y", "y", "n", 40});
    db.exec(line, {"D5", "K1", "A005", "未结", 1, 10, t, "n", "n", "n", "n", 50});
    db.exec(line, {"D6", "K2", "A001", "修脚", 2, 45, t, "n", "y", "n", "n", 60});

    // Complaints: IC0001 today and yesterday, and one filed as "MemberCard"
    // for each of IC0001 and JC0001; the non-member's today.
    const QString cp = QStringLiteral("INSERT INTO Cs_ClientPlaintVisiter (OpLsh, CpTypeID, CardCode, CardFaceID, CardGroupID, "
                                      "WaiterName, Title, isAudit, Operator, CreateDate) VALUES (?, ?, ?, ?, ?, '技师甲', ?, ?, "
                                      "'管理员', ?)");
    db.exec(cp, {"P1", "投诉", "IC0001", "F0001", "IdCard", "水温太凉", "y", t});
    db.exec(cp, {"P2", "回访", "IC0001", "F0001", "IdCard", "回访满意", "n", y});
    db.exec(cp, {"P3", "投诉", "IC0001", "F0001", "MemberCard", "前台记录", "n", t});
    db.exec(cp, {"P4", "投诉", "JC0001", "F0004", "MemberCard", "前台记录", "n", t});
    db.exec(cp, {"P5", "回访", "CS0001", "CS0001", "NorClient", "生日问候", "n", t});

    // Redemptions.
    const QString dh = QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, CardGroupID, OperateMode, ItemName, "
                                      "Number, GiveMoney, OldJiFen, JiFen, Operator, CreateDate, Memo) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '管理员', ?, '')");
    db.exec(dh, {"R1", "IC0001", "IdCard", "兑换礼品", "毛巾", 1, 0, 100, 50, t});
    db.exec(dh, {"R2", "IC0001", "IdCard", "兑换现金", "", 0, 10, 150, 50, y});
    db.exec(dh, {"R3", "GZ0001", "GuaZhang", "兑换礼品", "茶叶", 2, 0, 20, 10, t});

    // Messages: one at 23:59 today, one just after midnight.
    const QString sms = QStringLiteral("INSERT INTO Sms_SendLog (CardCode, CardGroupID, SendDateTime, ShortMsg, SendOperator) "
                                       "VALUES (?, ?, ?, ?, '短信平台')");
    db.exec(sms, {"IC0001", "IdCard", t + QStringLiteral(" 23:59"), "晚安问候"});
    db.exec(sms, {"IC0001", "IdCard", QStringLiteral("2025-06-11 00:00"), "次日消息"});
    db.exec(sms, {"IC0001", "IdCard", y + QStringLiteral(" 08:00"), "昨日消息"});
    db.exec(sms, {"SD0001", "ShiDuanCard", t + QStringLiteral(" 10:00"), "时段卡提醒"});
    db.exec(QStringLiteral("INSERT INTO Sms_ReceiveLog (CardCode, CardGroupID, SendDateTime, ShortMsg, CreateDateTime, Operator) "
                           "VALUES ('IC0001', 'IdCard', ?, '收到,谢谢', ?, '短信平台')"),
            {t + QStringLiteral(" 09:00"), t + QStringLiteral(" 09:00:05")});

    // Visits of the count card: today, yesterday and a cancelled one.
    const QString hand = QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, HandCardCode, RealDate, OpenTime, MemberCode, "
                                        "CardValue, CardJiFen, AdviserName, CardCreateDate, CardLimitDate, PrvRealDate, isCancel, "
                                        "CabinetCode) VALUES (?, ?, ?, ?, ?, 'JC0001', 10, 0, '教练甲', '2024-01-01', "
                                        "'2025-12-31', ?, ?, 'G01')");
    db.exec(hand, {"Y1", "K2", "008", t, "09:00", y, "n"});
    db.exec(hand, {"Y2", "K9", "009", y, "18:00", "2025-06-01", "n"});
    db.exec(hand, {"Y3", "K8", "010", t, "10:00", y, "y"});
    db.exec(QStringLiteral("INSERT INTO Cs_MemberBreak (OpLsh, CardCode, CardGroupID, StartDate, EndDate, Title, Auditor, "
                           "Operator, CreateDate) VALUES ('M1', 'JC0001', 'JiCiCard', ?, '2025-06-20', '出差', '审核乙', "
                           "'管理员', ?)"),
            {t, t});
    tx.commit();
    return h;
}

} // namespace lumba::test
