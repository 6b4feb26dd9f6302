#pragma once

#include <QString>

namespace lumba {

// One line of a voucher printed line by line: its line number (the line's
// top stands at that many line heights), its text and its point size.
struct SlipLine
{
    int line = 0;
    QString text;
    int pointSize = 12;
};

} // namespace lumba
