#pragma once

#include "core/devices/CardDevices.h"
#include "core/IniFile.h"
#include "core/devices/KeyboardWedgeReader.h"

#include <QString>
#include <memory>

namespace lumba {

class Prompter;

// The reader settings of this computer, section "Report" of Quilbet.ini,
// read afresh for every use:
//   JinCardCom    "com1" to "com4" (any case, blanks trimmed): the readers' port
//   JinCardTrack  "1" to "5": the magnetic track; anything else is 1
//   JinCardPwd    the contact card's security code (6 hexadecimal digits) or
//                 the RF card's sector key (12); empty or "n": the default
//   IcCardDefaultPwd  default security code of contact cards ("5e1b8d")
//   RfCardDefaultKey  default sector key of RF cards ("c47a02e9b31d")
//   JinCardDevice "wedge" (default): a swiper that types like a keyboard;
//                 "sim": the simulator
//   IcCardDevice  "sim": the simulator; empty: no contact or RF reader
//   CardSimFile   the simulator's file, relative to the program folder
//                 (default "CardSim.json")
// Codes and keys are secrets: they are never shown or logged.
struct CardReaderSettings
{
    QString com;
    int track = 1;
    QString contactCode;
    QString rfKey;

    static CardReaderSettings read(const IniFile &ini);
};

// "com1".."com4" in any case give 0..3; anything else 0.
int icReaderPortIndex(const QString &jinCardCom);
// "com1".."com4" give "1,9600,n,8,1".."4,9600,n,8,1"; anything else unchanged.
QString jinCardPortSettings(const QString &jinCardCom);
// "1".."5" give that track; anything else 1.
int jinCardTrack(const QString &value);
// The card number of an RF card: its serial as a signed 32-bit number in decimal.
QString rfSerialCardNumber(quint32 serial);
// The contact reader's name of a card type code; empty for a code it does not know.
QString icCardTypeName(int code);

inline constexpr const char *kSle4442Name = "SLE4442卡";
inline constexpr const char *kUnknownCardName = "未知卡型";

struct MagReadResult
{
    bool ok = false;
    QString text;
};

enum class IcFieldStatus { Ok, CardUnknown, ReadFailed, NotSle4442 };
struct IcFieldResult
{
    IcFieldStatus status = IcFieldStatus::NotSle4442;
    QString text; // the area's text when status is Ok, else empty
};

enum class RfSerialStatus { Ok, NoCard, KeyNotLoaded, AuthenticationFailed };
struct RfSerialResult
{
    RfSerialStatus status = RfSerialStatus::NoCard;
    qint32 serial = 0; // meaningful only when status is Ok
};

// A card number read by one of the recipes below: ok false when no number
// was read (the operator has been told why); the number never carries a
// message in its place.
struct CardNumberResult
{
    bool ok = false;
    QString cardNumber;
};

struct CardDeviceSet
{
    std::unique_ptr<MagStripeDevice> magnetic;
    std::unique_ptr<Sle4442Device> contact;
    std::unique_ptr<MifareDevice> rf;
};

// The devices the ini file chooses. baseDir resolves the simulator's file;
// swipe asks the operator to swipe on a keyboard-wedge swiper.
CardDeviceSet createCardDevices(const IniFile &ini, const QString &baseDir, SwipeSource swipe);

// The card-reader wrappers and the recipes the screens follow to get a
// member's card number. One object holds the open readers' state; screens
// create it around each use (the readers are opened and closed each time).
class CardReaders
{
public:
    CardReaders(IniFile ini, Prompter &prompter, CardDeviceSet devices);
    ~CardReaders();

    // Magnetic swiper.
    bool JinCardInit();
    void JinCardClose();
    bool JinCardWrite(const QString &text);
    MagReadResult JinCardRead();

    // Contact reader.
    bool IcReaderInit();
    bool IcReaderStatus();
    bool IcReaderExit();
    bool IcCheckCard();
    IcFieldResult IcReadField(const QString &area);
    bool IcWriteField(const QString &area, const QString &text);
    // The card type found by the last IcCheckCard (initially empty).
    const QString &cardTypeName() const { return m_cardTypeName; }

    // RF reader.
    bool RfReaderInit();
    RfSerialResult RfReadCardSerial();
    void RfReaderClose();

    // The member card number from the IC reader that sys_system.IcCardType
    // names ("1" contact, "2" RF), with the screens' messages.
    CardNumberResult ReadIcCardNumber(const QString &icCardType);
    // Issues a card: a contact card gets the number written; an RF card's
    // serial becomes the number, which the result gives.
    CardNumberResult IssueIcCard(const QString &icCardType, const QString &cardNumber);
    // The swiper's recipe of the "读磁条卡" buttons.
    CardNumberResult ReadMagCardNumber();
    // Opens the IC reader of that kind ("1" contact, "2" RF), saying
    // "IC卡读写器初始化失败!" once when it does not open, and closes it again
    // (errors of closing ignored): for recipes of their own around the calls.
    bool OpenIcReader(const QString &icCardType);
    void CloseIcReader(const QString &icCardType);

private:
    enum class IcKind { None, Contact, Rf };
    IcKind icKind(const QString &icCardType);
    bool openIcReader(IcKind kind);
    void closeIcReader(IcKind kind);

    IniFile m_ini;
    Prompter &m_prompter;
    CardDeviceSet m_dev;
    int m_icHandle = 0;
    int m_icStatus = 0;
    QString m_cardTypeName;
    int m_rfHandle = 0;
    bool m_rfInitMessageShown = false;
};

} // namespace lumba
