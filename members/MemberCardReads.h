#pragma once

#include "core/Prompter.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace lumba {
class CardReaders;
class VisualCardControl;
}

namespace lumba::members {

// The port of the visual card printer from CY_config.VisualCardCom, for
// every caller: exactly "com1" to "com4" give 1 to 4, any other text
// (another case, blanks) 1.
int visualCardPort(const QString &visualCardCom);

// The wording of the card reads of the opening dialog.
QHash<QString, QString> openingCardWording();

// The member card number from the IC reader that sys_system.IcCardType
// names ("1" contact, "2" RF); "0" or empty asks for a reader to be set
// up. Empty when nothing was read (the operator has been told why).
QString readOpeningIcCard(CardReaders &readers, Prompter &prompter, const QString &icCardType);

// ---- The one card-number read behind every "读磁条卡", "读可视卡" and "读IC卡" ----

// The medium a card number is read from.
enum class CardReadMedium { MagStripe, VisualCard, IcCard };

// The money dialogs speak of opening a card ("效验M1感应IC卡出错!", and
// "读卡失败!" after a device failure); the card services read with the
// readers' own words and say nothing more after a device failure.
enum class IcWording { Opening, Plain };

// Why a read gave no number.
enum class NoCardNumber {
    None,          // a number was read
    NotRead,       // the device answered without a number (the operator has been told why)
    NoIcReader,    // IcCardType "0" or empty: the operator is asked to set a reader up
    OtherIcReader, // IcCardType names no reader this program drives: nothing happens
    DeviceFailed,  // the device failed on the way (logged)
};

struct CardNumberRead
{
    QString number; // trimmed; empty unless ok()
    NoCardNumber reason = NoCardNumber::NotRead;
    bool ok() const { return reason == NoCardNumber::None; }
};

// What a read uses: the readers of this computer (made around each read,
// speaking through the prompter they are given), the visual card printer,
// the settings sys_system.IcCardType and CY_config.VisualCardCom as they
// stand, and how a wait on a busy printer lets the screen go on.
struct CardReadDevices
{
    std::function<std::unique_ptr<CardReaders>(Prompter &)> readers;
    std::function<std::unique_ptr<VisualCardControl>()> visualCard;
    QString icCardType;
    QString visualCardCom;
    std::function<void()> wait;
};

// Reads a member card number from the medium. The stripe is read whatever
// its swiper's opening answered; the visual card on the port VisualCardCom
// names (visualCardPort); the chip on the reader IcCardType names, which is
// closed again in every case.
CardNumberRead readCardNumber(CardReadMedium medium, const CardReadDevices &devices, Prompter &prompter,
                              IcWording wording = IcWording::Opening);

} // namespace lumba::members
