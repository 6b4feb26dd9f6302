/*
 * Reads the first SN_config row and turns its stored codes into typed answers for the dispatch
 * rules. Each accessor reads one column through text, which trims the value, or through number.
 * Enum accessors map the known codes and give a fallback value for empty or unknown text. The
 * object holds only the record, so it stays a fixed snapshot of the row as it was read.
 */
#include "dispatch/DispatchSettings.h"
#include "core/Db.h"

namespace lumba::dispatch {

DispatchSettings DispatchSettings::read(Db &db)
{
    // The lowest RowID wins when the table holds several rows. With no row at all, an empty record
    // is kept, so every key reads as empty text and 0.
    const auto row = db.row(QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"));
    return DispatchSettings(row.value_or(QSqlRecord()));
}

QString DispatchSettings::text(const char *column) const
{
    // A column the record lacks gives an invalid QVariant and so empty text. Trimming makes " y"
    // compare equal to "y".
    return m_row.value(QLatin1String(column)).toString().trimmed();
}

int DispatchSettings::number(const char *column) const
{
    // toInt gives 0 for empty or non-numeric text, so a missing minute count reads as 0.
    return m_row.value(QLatin1String(column)).toInt();
}

OrderMoment DispatchSettings::isWaiterEndTimeOrder() const
{
    // Comparisons are case-sensitive: "P" falls through to None, as does empty text.
    const QString v = text("isWaiterEndTimeOrder");
    if (v == QLatin1String("p"))
        return OrderMoment::AtDispatch;
    if (v == QLatin1String("y"))
        return OrderMoment::AtStart;
    if (v == QLatin1String("n"))
        return OrderMoment::AtEnd;
    return OrderMoment::None;
}

// The four plate return rules share plateReturnRuleFrom and differ only in the column they read.
PlateReturnRule DispatchSettings::DianZhongShift() const { return plateReturnRuleFrom(text("DianZhongShift")); }
PlateReturnRule DispatchSettings::CallZhongShift() const { return plateReturnRuleFrom(text("CallZhongShift")); }
PlateReturnRule DispatchSettings::LiuPaiShift() const { return plateReturnRuleFrom(text("LiuPaiShift")); }
PlateReturnRule DispatchSettings::CwLiuPaiShift() const { return plateReturnRuleFrom(text("CwLiuPaiShift")); }

OtherQueueRule DispatchSettings::OtherWaiterGroupOrder() const
{
    const QString v = text("OtherWaiterGroupOrder");
    if (v == QLatin1String("YP"))
        return OtherQueueRule::Original;
    if (v == QLatin1String("FP"))
        return OtherQueueRule::SameAsHere;
    return OtherQueueRule::None;
}

bool DispatchSettings::isToFirstOrLast() const { return isY("isToFirstOrLast"); }
bool DispatchSettings::isNoShiftComeback() const { return isY("isNoShiftComeback"); }
bool DispatchSettings::isItemCancelShift() const { return isY("isItemCancelShift"); }
bool DispatchSettings::isItemCancelNoShift() const { return isY("isItemCancelNoShift"); }
bool DispatchSettings::isBbOfDianZhong() const { return isY("isBbOfDianZhong"); }
bool DispatchSettings::isBbOfCallZhong() const { return isY("isBbOfCallZhong"); }
bool DispatchSettings::isBbOfCwlp() const { return isY("isBbOfCwlp"); }
bool DispatchSettings::isBbOfCnlp() const { return isY("isBbOfCnlp"); }
bool DispatchSettings::isWaiterLevelTc() const { return isY("isWaiterLevelTc"); }

SalesMeasure DispatchSettings::isJsYjZsXs() const
{
    // Only exactly "0" selects quantity times price. Empty text or any other value selects the
    // net-of-gifts measure.
    return text("isJsYjZsXs") == QLatin1String("0") ? SalesMeasure::QuantityTimesPrice
                                                    : SalesMeasure::NetOfGiftsTimesPriceAndRate;
}

int DispatchSettings::TouZhongTimeMuch() const { return number("TouZhongTimeMuch"); }
int DispatchSettings::PaoZhongTimeMuch() const { return number("PaoZhongTimeMuch"); }
int DispatchSettings::DelayTimeMuch() const { return number("DelayTimeMuch"); }
bool DispatchSettings::isAutoWriteShiftTime() const { return isY("isAutoWriteShiftTime"); }
bool DispatchSettings::isChangeWaiterTime() const { return isY("isChangeWaiterTime"); }

WaiterChoiceRule DispatchSettings::isChoiceWaiterRule() const
{
    const QString v = text("isChoiceWaiterRule");
    if (v == QLatin1String("DL"))
        return WaiterChoiceRule::ByItemQueue;
    if (v == QLatin1String("XM"))
        return WaiterChoiceRule::ByItemBinding;
    return WaiterChoiceRule::None;
}

bool DispatchSettings::isShangZhongAudit() const { return isY("isShangZhongAudit"); }
bool DispatchSettings::isAutoModJsByQjXj() const { return isY("isAutoModJsByQjXj"); }
// This is the reverse of isY: empty or unknown text counts as true, and only "n" turns it off.
bool DispatchSettings::isAuotChangJsStatus() const { return text("isAuotChangJsStatus") != QLatin1String("n"); }
bool DispatchSettings::isCheckWaiterEndTime() const { return isY("isCheckWaiterEndTime"); }
int DispatchSettings::WaiterShuKaSzXzMinute() const { return number("WaiterShuKaSzXzMinute"); }
int DispatchSettings::WaiterOrderTime() const { return number("WaiterOrderTime"); }

HangOrder DispatchSettings::isGuaPaiOrder() const
{
    const QString v = text("isGuaPaiOrder");
    if (v == QLatin1String("y"))
        return HangOrder::Front;
    if (v == QLatin1String("n"))
        return HangOrder::Back;
    if (v == QLatin1String("m"))
        return HangOrder::Interleaved;
    if (v == QLatin1String("p"))
        return HangOrder::BlankBoardFirst;
    return HangOrder::None;
}

CardHangMode DispatchSettings::isWaiterSkGlp() const
{
    const QString v = text("isWaiterSkGlp");
    if (v == QLatin1String("y"))
        return CardHangMode::Y;
    if (v == QLatin1String("t"))
        return CardHangMode::T;
    if (v == QLatin1String("n"))
        return CardHangMode::N;
    // Any value other than "y", "t" or "n", including empty text, maps to Other.
    return CardHangMode::Other;
}

double DispatchSettings::WaiterTcRate() const
{
    // The value is read as a double rather than as trimmed text. An empty or non-numeric value
    // gives 0.0.
    return m_row.value(QLatin1String("WaiterTcRate")).toDouble();
}

} // namespace lumba::dispatch
