/*
 * Turns one page of the HR query panel into a table, a bound filter and an order. pageSpecs holds
 * one shape per page key, in tab order; shapeOf looks a key up there, and queryPages and
 * queryTable read from it. buildHrQuery always starts with the date range on the page's date
 * column and then adds a condition for each control the operator filled; empty or whitespace-only
 * texts and Any choices add nothing.
 */
#include "hr/HrQuery.h"

namespace lumba::hr {

namespace {

// key matches a QueryPage constant, caption is the tab text, dateColumn is the column the date
// range applies to.
struct PageQueryShape
{
    QString key;
    QString caption;
    QString table;
    QString dateColumn;
    QString orderBy;
};

const QList<PageQueryShape> &pageSpecs()
{
    static const QList<PageQueryShape> specs = {
        {QueryPage::Employe, QStringLiteral("员工查询"), QStringLiteral("HR_Employe"), QStringLiteral("WorkDate"),
         QStringLiteral("ShowOrder, EmployeSN")},
        {QueryPage::Leave, QStringLiteral("请假查询"), QStringLiteral("HR_LeaveDetail"), QStringLiteral("StartDate"),
         QStringLiteral("KqID")},
        {QueryPage::AwardPunish, QStringLiteral("奖惩查询"), QStringLiteral("HR_AwardPunish"), QStringLiteral("jcDate"),
         QStringLiteral("JcLsh")},
        {QueryPage::DepartmentMove, QStringLiteral("调动查询"), QStringLiteral("HR_DepartmentMove"), QStringLiteral("CreateDate"),
         QStringLiteral("MoveSN")},
        {QueryPage::Dimission, QStringLiteral("离职查询"), QStringLiteral("HR_Dimission"), QStringLiteral("CreateDate"),
         QStringLiteral("dimissionSN")},
        {QueryPage::OverTime, QStringLiteral("加班分析"), QStringLiteral("KQ_OverTime"), QStringLiteral("JbDate"),
         QStringLiteral("JbDate")},
        {QueryPage::HandWrite, QStringLiteral("手工签卡"), QStringLiteral("KQ_HandWrite"), QStringLiteral("QkDate"),
         QStringLiteral("QkDate")},
    };
    return specs;
}

// An unknown key falls back to the first shape, the employee page.
const PageQueryShape &shapeOf(const QString &page)
{
    for (const PageQueryShape &s : pageSpecs())
        if (s.key == page)
            return s;
    return pageSpecs().first();
}

// Adds "column = text" when the trimmed text is not empty.
void equalTo(SqlFilter &f, const QString &column, const QString &text)
{
    if (!text.trimmed().isEmpty())
        f.andAlso(column + QStringLiteral(" = ?"), {text.trimmed()});
}

// An exact match on either the name or the number, with the trimmed text bound twice.
void employee(SqlFilter &f, const QString &text)
{
    if (!text.trimmed().isEmpty())
        f.andAlso(QStringLiteral("(EmployeName = ? OR EmployeSN = ?)"), {text.trimmed(), text.trimmed()});
}

// A department code matches that department and every department below it, since child codes
// extend the parent's code.
void department(SqlFilter &f, const QString &code)
{
    if (!code.trimmed().isEmpty())
        f.andAlso(QStringLiteral("DepartmentSN LIKE ? ESCAPE '!'"), {likePrefix(code.trimmed())});
}

// Any adds no condition; Yes and No compare the column with yn's text.
void yesNo(SqlFilter &f, const QString &column, YesNoChoice c)
{
    if (c != YesNoChoice::Any)
        f.andAlso(column + QStringLiteral(" = ?"), {yn(c == YesNoChoice::Yes)});
}

} // namespace

QString HrListQuery::select(const QString &columns) const
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + filter.clause()
           + (orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy);
}

const QList<QPair<QString, QString>> &queryPages()
{
    // Built once, on first call, from pageSpecs, so the tab order follows the spec order.
    static const QList<QPair<QString, QString>> pages = [] {
        QList<QPair<QString, QString>> out;
        for (const PageQueryShape &s : pageSpecs())
            out.append({s.key, s.caption});
        return out;
    }();
    return pages;
}

QString queryTable(const QString &page)
{
    return shapeOf(page).table;
}

HrListQuery buildHrQuery(const HrQueryInput &in)
{
    const PageQueryShape &shape = shapeOf(in.page);
    HrListQuery q{shape.table, {}, shape.orderBy};
    SqlFilter &f = q.filter;
    // Both ends are bound as "yyyy-MM-dd" texts, so the range includes the end day.
    f.andAlso(shape.dateColumn + QStringLiteral(" >= ? AND ") + shape.dateColumn + QStringLiteral(" <= ?"),
              {in.start.toString(QStringLiteral("yyyy-MM-dd")), in.end.toString(QStringLiteral("yyyy-MM-dd"))});

    if (shape.key == QueryPage::Employe) {
        employee(f, in.employee);
        equalTo(f, QStringLiteral("ZhiWei"), in.position);
        equalTo(f, QStringLiteral("JiShuZhiCheng"), in.title);
        equalTo(f, QStringLiteral("KulturLevel"), in.education);
        equalTo(f, QStringLiteral("EmployeTypeName"), in.employeType);
        equalTo(f, QStringLiteral("Zzmm"), in.politics);
        yesNo(f, QStringLiteral("isSaler"), in.saler);
        yesNo(f, QStringLiteral("isOnline"), in.online);
        department(f, in.department);
    } else if (shape.key == QueryPage::OverTime || shape.key == QueryPage::HandWrite) {
        department(f, in.department);
        employee(f, in.employee);
    } else {
        employee(f, in.employee);
        department(f, in.department);
        if (shape.key == QueryPage::Leave)
            equalTo(f, QStringLiteral("LeaveTypeID"), in.leaveType.section(QLatin1Char('('), 0, 0));
        else if (shape.key == QueryPage::AwardPunish)
            equalTo(f, QStringLiteral("jcType"), in.awardType);
    }
    return q;
}

} // namespace lumba::hr
