#pragma once

#include <QString>
#include <QUuid>

namespace lumba {

// A new technical key: the 32 upper-case hexadecimal digits of a GUID.
inline QString NewGuidKey()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

} // namespace lumba
