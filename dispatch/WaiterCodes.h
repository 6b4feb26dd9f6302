#pragma once

#include <QString>
#include <QStringList>

namespace lumba::dispatch {

// The technician codes of a code box: "013+016+018" gives 013, 016 and 018
// in that order; blanks around a code and empty pieces between "+" signs
// are dropped.
QStringList splitWaiterCodes(const QString &text);

// The code box after a key: a "*", "-" or "/" typed last (the operator keys
// of a numeric keypad) is taken off again; any other text is returned as it is.
QString withoutOperatorKey(const QString &text);

// The codes without repeats (compared without regard to letter case), first
// occurrence kept.
QStringList distinctCodes(const QStringList &codes);

} // namespace lumba::dispatch
