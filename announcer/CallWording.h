#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lumba::announcer {

// Every digit "0"-"9" becomes its capital numeral ("零", "壹", ... "玖");
// every other character stays where it is.
QString DigitsToChineseNumerals(const QString &text);

// The wording format a row is announced in: "1" to "4"; any other value
// (no choice of the settings dialog gives one) is announced as "1", so
// that no call passes unheard.
QString effectiveFormat(const QString &WaiterOnDutyWavFormat);

// What one call says when spoken: code = technician code, kind = call
// kind (NowShift), room = where the technician goes (RoomDetailSN), item =
// the item name. Format "1": "12号", with ",点钟", ",留牌" or ",Call钟"
// for those kinds; "2": "12号,轮钟"; "3": "12到贰零伍房,轮钟"; "4": format
// "3" + ",项目" + item.
QString callSpeechText(const QString &format, const QString &code, const QString &kind, const QString &room,
                       const QString &item);

// True for the kinds that format "1" names after the code.
bool formatOneNamesKind(const QString &kind);

// The files that say a number: "5" → 5.Wav; "15" → 1.Wav 拾.wav 5.Wav;
// "105" → 1.Wav 百.Wav 0.Wav 5.Wav; leading zeros are dropped ("007" is
// 7); four or more digits say nothing (an empty list). Empty when the text
// is not a whole number (only digits, at most the size of an integer):
// that text is spoken instead.
std::optional<QStringList> numberWavFiles(const QString &text);
// The digit files of each character of a whole number, in order ("205" →
// 2.Wav 0.Wav 5.Wav); empty when the text is not a whole number.
std::optional<QStringList> digitsWavFiles(const QString &text);

} // namespace lumba::announcer
