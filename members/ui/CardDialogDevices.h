#pragma once

#include "core/Money.h"
#include "core/ui/reports/SlipPrinter.h"
#include "members/CardMedia.h"
#include "members/MemberCardReads.h"
#include "members/RechargeMonthList.h"

#include <QString>
#include <optional>

class QWidget;

class QLineEdit;

namespace lumba {
class AppContext;
class Prompter;
} // namespace lumba

namespace lumba::members {

// The card readers of the members and customer-service dialogs: this
// computer's devices and settings for readCardNumber, the keyboard-wedge
// swiper asking over the dialog.
CardReadDevices dialogCardDevices(AppContext &ctx, QWidget *dialog);
// A card number read from the medium by the dialog (readCardNumber).
CardNumberRead dialogReadCard(AppContext &ctx, QWidget *dialog, Prompter &messages, CardReadMedium medium,
                              IcWording wording = IcWording::Opening);

// The same, each medium on its own: the number trimmed, empty when nothing
// was read (a device failure is logged).
QString dialogReadMagStripe(AppContext &ctx, QWidget *dialog, Prompter &messages);
QString dialogReadIcCard(AppContext &ctx, QWidget *dialog, Prompter &messages, IcWording wording = IcWording::Opening);
QString dialogReadVisualCard(AppContext &ctx);

// A box the dialogs only show a value in: read-only, passed over by Tab.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name = {});

// An amount as the money dialogs take it: digits with an optional sign
// and at most four decimals; nothing for any other text.
std::optional<Money> typedAmount(const QString &text);

// Writes a card face on the visual card printer at the port the catalogue
// settings name (VisualCardCom), as the recharges and their reprint do.
// Errors of the device are logged and otherwise ignored: the operation
// that asked for the face stands.
void WriteVisualCard(AppContext &ctx, const QString &faceText);
// The vouchers (recharge reprint, transfer, on-account collection, the
// customer service slips) print as every voucher does.
using lumba::printSlipLines;
using lumba::printTextSlip;

// True when a visual card printer is in use (CY_config.isVisualCard "y").
bool visualCardInUse(AppContext &ctx);
// The head and foot lines of a card face, CY_config.CardFoot1 to CardFoot10.
CardFootLines cardFootSettings(AppContext &ctx);

} // namespace lumba::members
