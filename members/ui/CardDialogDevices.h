#pragma once

#include "core/Money.h"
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
// Prints a voucher's lines straight on the printer named (the default
// printer), black bold text, each line's top at its line number times the
// height of "字" in the 12-point font, 10 points from the left edge. When
// the ini sends printing to PDF files the voucher goes there and the
// file's path is returned; else empty (also when nothing could print).
QString printSlipLines(AppContext &ctx, const QString &printerName, const QString &jobTitle, const QList<SlipLine> &lines);
// The vouchers of the transfer and the on-account collection: line k at
// line 2k, the first at size 13 and the others at 12.
QString printTextSlip(AppContext &ctx, const QString &printerName, const QString &jobTitle, const QStringList &lines);

// True when a visual card printer is in use (CY_config.isVisualCard "y").
bool visualCardInUse(AppContext &ctx);
// The head and foot lines of a card face, CY_config.CardFoot1 to CardFoot10.
CardFootLines cardFootSettings(AppContext &ctx);

} // namespace lumba::members
