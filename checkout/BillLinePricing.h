#pragma once

#include "checkout/BillLine.h"
#include "checkout/BillTotals.h"
#include "checkout/LinePricing.h"

#include <QHash>
#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Dataset;
class Db;
} // namespace lumba

namespace lumba::checkout {

// The line pricing of a checkout window on the store database: the bill's
// lines read afresh, the timed lines priced and their Number, Price and
// GiveNumber written back, the sums formed.
class BillLinePricing
{
public:
    explicit BillLinePricing(Db &db);

    enum class Outcome {
        Priced,   // the sums stand, the timed lines hold their new values
        Fault,    // a timed item's set-up is wrong: message to show, window to close; nothing written
        Conflict, // another workstation settled or cancelled a timed line meanwhile; nothing written
    };
    struct Result
    {
        Outcome outcome = Outcome::Priced;
        QString message;
        LineSums sums;
        QList<BillLine> lines;                  // as read, timed lines with their new values
        QHash<QString, TimedLinePrice> timed;   // the pricing of each timed line, by BuyItemLsh
    };

    // Reads the bill's uncancelled lines that are not parts of a set (one
    // statement), the rules of its timed items (three) and writes the timed
    // lines whose values changed (one statement), all in one transaction. A
    // line is written only while it is still unsettled and not cancelled,
    // and only those three columns. Throws DbError (nothing written then).
    Result price(const QString &KTSN, const LinePricingSettings &settings, TimeItemEnd &end, const Clock &clock);

    // The bill's lines as the pricing reads them.
    QList<BillLine> readLines(const QString &KTSN);

private:
    Db &m_db;
};

// The line sums' settings from the open SN_config and CY_config rows.
LinePricingSettings linePricingSettings(const Dataset &snConfig, const Dataset &cyConfig);

} // namespace lumba::checkout
