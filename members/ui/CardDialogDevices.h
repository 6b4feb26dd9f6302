#pragma once

#include "core/Money.h"
#include "core/TypedAmount.h"
#include "members/CardMedia.h"
#include "members/RechargeMonthList.h"
#include "core/ui/reports/SlipPrinter.h"

#include <QString>
#include <optional>

class QWidget;

class QLineEdit;

namespace lumba {
class AppContext;
class Prompter;
} // namespace lumba

namespace lumba::members {

// The card readers of the members dialogs (recharge, transfer, card
// services, points): each reads a card number from its medium with the
// readers' own messages and returns it trimmed; empty when nothing was read
// (a device failure is logged).
QString dialogReadMagStripe(AppContext &ctx, QWidget *dialog, Prompter &messages);
// The money dialogs speak of opening a card ("读卡失败!" after a device
// failure); the card services read with the readers' own words.
enum class IcWording { Opening, Plain };
QString dialogReadIcCard(AppContext &ctx, QWidget *dialog, Prompter &messages, IcWording wording = IcWording::Opening);
QString dialogReadVisualCard(AppContext &ctx);

// The finance picker of subjects ("km") and summaries ("zy"); until the
// finance area registers one it says so under `caption`. A choice with
// both code and name replaces id and name and returns true.
bool pickFinanceItem(AppContext &ctx, QWidget *dialog, Prompter &messages, const QString &mode, const QString &caption,
                     QString &id, QString &name);
// The money dialogs' "记帐科目" and "摘要" buttons: the finance subject or
// summary chosen is kept in the id and name given and its name shown in
// the box; nothing changes when none is chosen.
void pickSubjectInto(AppContext &ctx, QWidget *dialog, Prompter &messages, QString &id, QString &name, QLineEdit *shown);
void pickSummaryInto(AppContext &ctx, QWidget *dialog, Prompter &messages, QString &id, QString &name, QLineEdit *shown);

// An amount as the money dialogs take it: digits with an optional sign
// and at most four decimals; nothing for any other text.
std::optional<Money> typedAmount(const QString &text);

// Writes a card face on the visual card printer at the port the catalogue
// settings name (VisualCardCom), as the recharges and their reprint do.
// Errors of the device are logged and otherwise ignored: the operation
// that asked for the face stands.
void WriteVisualCard(AppContext &ctx, const QString &faceText);
// True when a visual card printer is in use (CY_config.isVisualCard "y").
bool visualCardInUse(AppContext &ctx);
// The head and foot lines of a card face, CY_config.CardFoot1 to CardFoot10.
CardFootLines cardFootSettings(AppContext &ctx);

} // namespace lumba::members
