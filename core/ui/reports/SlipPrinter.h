#pragma once

#include "core/SlipLine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {

class AppContext;

// Prints a voucher's lines straight on the printer named (the default
// printer), black bold text, each line's top at its line number times the
// height of "字" in the 12-point font, 10 points from the left edge. When
// the ini sends printing to PDF files the voucher goes there and the
// file's path is returned; else empty (also when nothing could print).
QString printSlipLines(AppContext &ctx, const QString &printerName, const QString &jobTitle, const QList<SlipLine> &lines);
// A voucher of plain lines: line k at line 2k, the first at size 13 and
// the others at 12.
QString printTextSlip(AppContext &ctx, const QString &printerName, const QString &jobTitle, const QStringList &lines);

} // namespace lumba
