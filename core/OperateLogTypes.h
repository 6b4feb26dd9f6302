#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {

// The operation codes of Sys_OperateLog.OpTypeID and the captions under
// which the operation log viewer lists them.
namespace OperateLogType {

inline const QString ZD = QStringLiteral("ZD");   // transfer of order lines
inline const QString YY = QStringLiteral("YY");   // a reservation cancelled
inline const QString QP = QStringLiteral("QP");   // a hand cleared as abnormal
inline const QString HF = QStringLiteral("HF");   // the service item of a line changed
inline const QString HP = QStringLiteral("HP");   // a hand moved to another room or bed
inline const QString XF = QStringLiteral("XF");   // a technician's tip changed
inline const QString KH = QStringLiteral("KH");   // a hand's card or bill number changed
inline const QString KP = QStringLiteral("KP");   // a hand left without consumption
inline const QString DEL = QStringLiteral("DEL"); // business or test data cleared
inline const QString BK = QStringLiteral("BK");   // listed with DEL; nothing writes it
inline const QString HK = QStringLiteral("HK");   // a member card deleted
inline const QString SH = QStringLiteral("SH");   // a supervisor's authorisation
inline const QString QX = QStringLiteral("QX");   // operators and rights changed

struct Entry
{
    QString code;
    QString caption;
};

// Every code with its caption, in the order of the viewer's list.
const QList<Entry> &all();
// The caption of a code; the code itself for one that the table lacks.
QString caption(const QString &code);

// The viewer's filter list: "全部" first, then each caption once (DEL and
// BK share theirs).
QStringList filterCaptions();
// The codes that a filter entry shows; empty for "全部" (every code).
QStringList codesOf(const QString &filterCaption);

} // namespace OperateLogType
} // namespace lumba
