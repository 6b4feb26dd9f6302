#pragma once

#include "core/Prompter.h"

#include <QHash>
#include <QString>

namespace lumba {
class CardReaders;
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

} // namespace lumba::members
