#pragma once

#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace lumba {
class Prompter;
}

namespace lumba::members {

// The card media as the record forms and card windows use them. A form's
// written-card flag ("y" once a medium was written for the card, else "n")
// is handed in and set here; every message is titled "提示".

// Writes the card number onto a stripe. A card already written: "已发卡,不能
//重发!". The flag becomes "y" only when the reader opened and wrote (the
// reader's wrapper names its own failures).
bool writeStripeCard(CardReaders &readers, Prompter &prompter, QString &writtenFlag, const QString &cardNumber);

// A box the IC write needs filled, with the message when it is empty.
struct RequiredField
{
    QString value;
    QString message; // "请输入客户姓名!", "请输入卡面编号!", "请选择卡类型!"
};

// Writes an IC card (sys_system.IcCardType "1" contact, "2" RF): checks the
// flag, the reader setting, the card number (contact) and the required
// boxes, opens the reader, writes the number on a contact card or takes an
// RF card's serial as the number (into cardNumberBox), says "发卡成功!" and
// sets the flag "y"; each failure has its message and leaves the flag.
// The reader is closed whatever happened.
bool writeIcCard(CardReaders &readers, Prompter &prompter, QString &writtenFlag, QString &cardNumberBox,
                 const QString &icCardType, const QList<RequiredField> &required);

// An RF card's number from its serial: the serial as a signed 32-bit
// number in decimal. The reader's answers -1, -2 and -3 are failures, and
// so are the serials that read as those numbers (2^32 - 1, - 2, - 3).
struct RfCardNumber
{
    bool ok = false;
    QString number;
    QString message; // the failure's message when not ok
};
RfCardNumber rfCardNumber(const RfSerialResult &serial);

// Reads the card number from the IC reader; nothing (after the message)
// when none was read. The reader is closed at the end.
std::optional<QString> readIcCard(CardReaders &readers, Prompter &prompter, const QString &icCardType);
// Reads the stripe; nothing when the read failed (the wrapper said so).
std::optional<QString> readStripeCard(CardReaders &readers);

// The visual card printer's settings (CY_config): isVisualCard and the
// port from VisualCardCom.
struct VisualCardSettings
{
    bool used = false; // isVisualCard "y"
    int port = 1;
};
VisualCardSettings visualCardSettings(const QString &isVisualCard, const QString &visualCardCom);

// Issues a visual card when the printer is used (else nothing happens):
// the face-number box gets the card number, the face text is made from it
// and the card is written and printed; the flag becomes "y" when the whole
// sequence ran, "n" when a step failed. No message either way.
void issueVisualCardFor(VisualCardControl &card, const VisualCardSettings &settings, QString &writtenFlag,
                        QString &faceNumberBox, const QString &cardNumber,
                        const std::function<QString(const QString &faceNumber)> &faceText, const VisualCardWait &wait);
// Rewrites the face after a recharge or checkout; false when it failed.
bool rewriteVisualCardFor(VisualCardControl &card, const VisualCardSettings &settings, const QString &faceText,
                          const VisualCardWait &wait);

// ---- The printed face ----

// CY_config.CardFoot1 to CardFoot10.
using CardFootLines = std::array<QString, 10>;

// Lines end with a line feed and then a carriage return.
QString cardFaceText(const QStringList &lines);
// The head: CardFoot1 to CardFoot5, each only when not empty.
QStringList cardFaceHeadLines(const CardFootLines &foot);
// The foot: 22 asterisks when any of CardFoot6 to CardFoot10 is set, then
// those that are set.
QStringList cardFaceFootLines(const CardFootLines &foot);

// The boxes of a record form that a new card's face shows.
struct NewCardFace
{
    QString cardTypeName;
    QString faceNumber;
    QString points;  // the current-points box
    QString balance; // the balance box
    QString endDate;
    QDateTime issuedAt;
};
QString newCardFaceText(const NewCardFace &face, const CardFootLines &foot);

} // namespace lumba::members
