#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// A choice of the bank file window: its caption and what it puts in the file.
struct BankFileChoice
{
    QString caption;
    QString text;
};
// The separators, in the window's order (the first is the default):
// "空隔键" one blank, "TAB键" three blanks, "，键" ",", "| 键" "|", "、键" "、",
// "；键" ";".
const QList<BankFileChoice> &bankSeparators();
// The quoting, in the window's order (the first is the default): none,
// single quotes, double quotes.
const QList<BankFileChoice> &bankQuotes();

// An amount as the bank file writes it: a plain decimal with a point, no
// thousands separator and no trailing zeros of the fraction (2950.50 →
// "2950.5", 3000.00 → "3000", −200.50 → "-200.5").
QString bankAmountText(Money m);

// The payroll of one month as the text file the bank pays wages from: a
// header, then one line per payroll row (technicians included) with the
// employee number, the day the file is written, the salary account and
// the chosen items, separated and quoted as chosen. Values are written as
// they stand, never escaped: a value that would break the file refuses it.
class BankPayrollFile
{
public:
    BankPayrollFile(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // The names that may be chosen: the items in use, then the formula
    // items, each by FieldCode.
    QStringList availableNames();

    struct Options
    {
        QString year;
        QString month;
        QStringList chosen; // item names, in the file's column order
        QString separator = QStringLiteral(" ");
        QString quote;
    };
    // The file's lines; empty when a chosen name is neither an item nor a
    // formula item with a column in the payroll, or when an employee's
    // number or salary account holds the separator, the quote or a line
    // break (it would shift the bank's columns): then `refusal` names the
    // employee and the field. Throws DbError.
    std::optional<QStringList> lines(const Options &options, QString *refusal = nullptr);
    // The lines as the file's bytes: the bank's code page (toAnsiText),
    // every line ended by CR LF.
    static QByteArray bytes(const QStringList &lines);
    // Writes the file: to a temporary file beside it, renamed into place
    // only when complete, so on any failure (a chosen name not found, the
    // database, the disk) no partial file is left and an earlier file of
    // that name stays as it was. False on failure; a database failure
    // throws DbError.
    bool write(const Options &options, const QString &path, QString *refusal = nullptr);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
