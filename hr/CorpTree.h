#pragma once

#include "hr/HrRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::hr {

// A node of the company and department tree that every HR window shows.
// A company node's key is its HotelID followed by "Corp"; a department
// node's key is its DepartmentSN.
struct CorpTreeNode
{
    QString key;
    QString text;
    bool isCompany = false;
    QString code; // HotelID or DepartmentSN
    QList<CorpTreeNode> children;
};

QString companyNodeKey(const QString &hotelId);

// What a node key stands for: a company (the key ends in "Corp", which is
// stripped) or a department.
struct NodeKey
{
    bool isCompany = false;
    QString code;
};
NodeKey parseNodeKey(const QString &key);

// The condition a list filters on for a node: rows whose HotelID begins
// with the company code, or whose DepartmentSN begins with the
// department code.
SqlFilter nodeFilter(const QString &key);
// The same test on a row already read (the bill lists filter the rows they
// hold): true for every row when the key is empty.
bool underNode(const QString &key, const QString &hotelId, const QString &departmentSN);

// The tree: the operator's company, the companies one and two levels below
// it (three characters more each) and, when asked, under each company its
// departments of three, six and nine characters. Empty when the operator's
// company has no HR_Corp row. Two statements, whatever the size of the tree.
std::optional<CorpTreeNode> buildCorpTree(Db &db, const QString &hotelId, bool withDepartments);

} // namespace lumba::hr
