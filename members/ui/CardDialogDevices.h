#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

class QWidget;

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

// An amount as the money dialogs take it: digits with an optional sign
// and at most four decimals; nothing for any other text.
std::optional<Money> typedAmount(const QString &text);

// The finance picker of subjects ("km") and summaries ("zy"); until the
// finance area registers one it says so under `caption`. A choice with
// both code and name replaces id and name and returns true.
bool pickFinanceItem(AppContext &ctx, QWidget *dialog, Prompter &messages, const QString &mode, const QString &caption,
                     QString &id, QString &name);

} // namespace lumba::members
