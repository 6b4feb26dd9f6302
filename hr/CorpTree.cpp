/*
 * Builds the company and department tree from code prefixes and turns its node keys into SQL LIKE
 * filters or in-memory tests. A company code extends its parent's by three characters, and a
 * department code extends its parent department's by three; a company's key ends in "Corp".
 * buildCorpTree reads every company and department under the operator's code in two queries and
 * links them in memory.
 */
#include "hr/CorpTree.h"
#include "core/Db.h"

namespace lumba::hr {

namespace {

const QString kCorpMark = QStringLiteral("Corp");

bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool startsWithCode(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

CorpTreeNode companyNode(const Company &c)
{
    return {companyNodeKey(c.HotelID), c.HotelName, true, c.HotelID, {}};
}

// Under one company: its departments of three characters, under each the
// six-character ones that begin with it, under those the nine-character ones.
void addDepartmentNodes(CorpTreeNode &company, const QList<Department> &departments)
{
    // Departments are matched to the company by exact HotelID, ignoring case, so each company node
    // gets only its own departments, though the list holds the whole subtree's.
    auto childrenOf = [&](const QString &parent, int length) {
        QList<CorpTreeNode> nodes;
        for (const Department &d : departments) {
            if (d.DepartmentSN.size() != length || !sameCode(d.HotelID, company.code))
                continue;
            if (!parent.isEmpty() && !startsWithCode(d.DepartmentSN, parent))
                continue;
            nodes.append({d.DepartmentSN, d.DepartmentName, false, d.DepartmentSN, {}});
        }
        return nodes;
    };
    // Nodes are taken by value so their children can be filled before the copy is appended, e.g.
    // department "001" gets "001002", which gets "001002003".
    for (CorpTreeNode top : childrenOf({}, 3)) {
        for (CorpTreeNode second : childrenOf(top.code, 6)) {
            second.children = childrenOf(second.code, 9);
            top.children.append(second);
        }
        company.children.append(top);
    }
}

} // namespace

SqlFilter &SqlFilter::andAlso(const QString &condition, const QVariantList &values)
{
    where = where.isEmpty() ? condition : where + QStringLiteral(" AND ") + condition;
    params += values;
    return *this;
}

namespace {

QString likeEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        // Each LIKE wildcard and the escape sign itself get a leading '!', matching ESCAPE '!' in
        // the queries: "A_1" becomes "A!_1", and likePrefix gives "A!_1%".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

} // namespace

QString likePrefix(const QString &text)
{
    return likeEscaped(text) + QLatin1Char('%');
}

QString likeContains(const QString &text)
{
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}

QString companyNodeKey(const QString &hotelId)
{
    return hotelId + kCorpMark;
}

NodeKey parseNodeKey(const QString &key)
{
    if (key.endsWith(kCorpMark))
        return {true, key.left(key.size() - kCorpMark.size())};
    return {false, key};
}

SqlFilter nodeFilter(const QString &key)
{
    const NodeKey k = parseNodeKey(key);
    SqlFilter f;
    f.andAlso(k.isCompany ? QStringLiteral("HotelID LIKE ? ESCAPE '!'") : QStringLiteral("DepartmentSN LIKE ? ESCAPE '!'"),
              {likePrefix(k.code)});
    return f;
}

bool underNode(const QString &key, const QString &hotelId, const QString &departmentSN)
{
    // An empty key stands for the whole tree and lets every row through.
    if (key.isEmpty())
        return true;
    const NodeKey k = parseNodeKey(key);
    return startsWithCode(k.isCompany ? hotelId : departmentSN, k.code);
}

std::optional<CorpTreeNode> buildCorpTree(Db &db, const QString &hotelId, bool withDepartments)
{
    // An empty code would make the prefix "%" and match every company, so it gives no tree.
    if (hotelId.isEmpty())
        return std::nullopt;
    QList<Company> companies;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT HotelID, HotelName FROM HR_Corp WHERE HotelID LIKE ? ESCAPE '!' "
                                                      "ORDER BY HotelID"),
                                       {likePrefix(hotelId)}))
        companies.append({r.value(0).toString(), r.value(1).toString(), {}});

    // The prefix query also returns longer codes; the root is the row whose code equals hotelId,
    // ignoring case.
    const auto own = std::find_if(companies.begin(), companies.end(),
                                  [&](const Company &c) { return sameCode(c.HotelID, hotelId); });
    if (own == companies.end())
        return std::nullopt;

    QList<Department> departments;
    if (withDepartments) {
        for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DepartmentSN, DepartmentName, HotelID FROM HR_Department "
                                                          "WHERE HotelID LIKE ? ESCAPE '!' ORDER BY DepartmentSN"),
                                           {likePrefix(hotelId)}))
            departments.append({r.value(0).toString(), r.value(1).toString(), {}, r.value(2).toString()});
    }

    auto subCompanies = [&](const QString &parent) {
        QList<CorpTreeNode> nodes;
        for (const Company &c : companies)
            if (c.HotelID.size() == parent.size() + 3 && startsWithCode(c.HotelID, parent))
                nodes.append(companyNode(c));
        return nodes;
    };
    auto withDepartmentsOf = [&](CorpTreeNode &node) {
        if (withDepartments)
            addDepartmentNodes(node, departments);
    };

    CorpTreeNode root = companyNode(*own);
    withDepartmentsOf(root);
    // Two company levels are built below the root, each level's nodes filled before being appended
    // to their parent.
    for (CorpTreeNode branch : subCompanies(root.code)) {
        withDepartmentsOf(branch);
        for (CorpTreeNode sub : subCompanies(branch.code)) {
            withDepartmentsOf(sub);
            branch.children.append(sub);
        }
        root.children.append(branch);
    }
    return root;
}

} // namespace lumba::hr
