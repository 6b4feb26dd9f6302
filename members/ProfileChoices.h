#pragma once

#include <QStringList>

namespace lumba::members {

// The choices of a client's profile as the store has always written them
// (the schema maps the texts of earlier versions of the signs to these).
// The twelve star signs (星座), from Aries on.
const QStringList &starSigns();
// The twelve animals of the years (属相), from the rat on.
const QStringList &yearAnimals();
// The blood types (血型).
const QStringList &bloodTypes();

} // namespace lumba::members
