#pragma once

#include "hr/HrRows.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace lumba::hr {

// The pages of the HR query panel, by the key the lists open it with.
namespace QueryPage {
inline const QString Employe = QStringLiteral("Employe");
inline const QString Leave = QStringLiteral("kqChuQin");
inline const QString AwardPunish = QStringLiteral("AwardPunish");
inline const QString DepartmentMove = QStringLiteral("DiaoDong");
inline const QString Dimission = QStringLiteral("LiZhi");
inline const QString OverTime = QStringLiteral("OverTime");
inline const QString HandWrite = QStringLiteral("HandWrite");
} // namespace QueryPage

// A yes/no choice that may be left open.
enum class YesNoChoice { Any, Yes, No };

// What the operator filled in on one page of the panel.
struct HrQueryInput
{
    QString page;
    QDate start;
    QDate end;
    QString employee;   // number or name
    QString department; // code, from the department picker
    // Employee page.
    QString position;
    QString title;
    QString education;
    QString employeType; // type name
    QString politics;
    YesNoChoice saler = YesNoChoice::Any;
    YesNoChoice online = YesNoChoice::Any;
    // Leave page: the list text "ID(name)"; the ID is what counts.
    QString leaveType;
    // Award page: "奖励", "惩罚" or empty.
    QString awardType;
};

// The statement a page builds for its list: the table, the condition
// with its values and the order.
struct HrListQuery
{
    QString table;
    SqlFilter filter;
    QString orderBy;

    QString select(const QString &columns = QStringLiteral("*")) const;
};

// Every page key, in the panel's tab order, with the tab caption.
const QList<QPair<QString, QString>> &queryPages();
// The table a page's list shows and the date column the range applies to.
QString queryTable(const QString &page);

// Builds the page's statement: the date range (both ends included) on
// the page's date column, then each filled control's condition in the
// page's order. Values are bound, never pasted.
HrListQuery buildHrQuery(const HrQueryInput &in);

} // namespace lumba::hr
