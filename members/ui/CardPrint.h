#pragma once

#include "members/MemberCards.h"

namespace lumba {
class TFrmPub_UntLogoForm;
}

namespace lumba::members {

// Prints the small face of a card on the card printer (the template
// "Mz/DataCardPrint": number, face number, holder, type, end date), shown
// in a print preview first; straight into the PDF folder when printing
// goes there.
void printCardFace(TFrmPub_UntLogoForm &window, const MemberCard &card, const QString &cardTypeName);

} // namespace lumba::members
