// The HR base: the company and department tree, the filters a tree node
// gives, department codes, the base data of companies, departments and
// code lists, the query panel's statements and the staff structure.
#include "core/BillNo.h"
#include "hr/CorpTree.h"
#include "hr/EmployeeRecords.h"
#include "hr/HrBaseData.h"
#include "hr/HrQuery.h"
#include "hr/StaffStructure.h"
#include "tests/fixtures/SampleHr.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

// Registers HrQueryInput with Qt's meta-type system so the data-driven employeeQuery test can
// carry it in a QTest column and read it back with QFETCH.
Q_DECLARE_METATYPE(lumba::hr::HrQueryInput)

namespace {

// Collects the keys of the given nodes in their given order, so a test can compare a node's
// children with an expected ordered list.
QStringList keysOf(const QList<CorpTreeNode> &nodes)
{
    QStringList out;
    for (const CorpTreeNode &n : nodes)
        out << n.key;
    return out;
}

// Depth-first search that checks the node itself before each child subtree in turn, returning the
// first node with a matching key or nullptr if none exists. The pointer points into root and is
// valid only while that tree lives.
const CorpTreeNode *findNode(const CorpTreeNode &root, const QString &key)
{
    if (root.key == key)
        return &root;
    for (const CorpTreeNode &c : root.children)
        if (const CorpTreeNode *n = findNode(c, key))
            return n;
    return nullptr;
}

// Maps employees to their EmployeSN values, keeping list order, so the order a query returns is
// part of what the tests compare.
QStringList numbersOf(const QList<Employee> &list)
{
    QStringList out;
    for (const Employee &e : list)
        out << e.EmployeSN;
    return out;
}

} // namespace

// Each test builds its own database through HrTestStore or TestDb, so no test depends on rows that
// another test wrote.
class TestHrData : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before every test slot, so the database requirement is checked for each
    // test rather than once per run.
    void init() { LUMBA_REQUIRE_DB(); }

    // Builds the tree for operator company 01 twice: first with departments (third argument true),
    // then with companies only (false). The extra HR_Corp row sits three levels below the store
    // and must not appear.
    void treeShowsCompaniesTwoLevelsDownWithTheirDepartments()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        // Three levels below the store are not shown.
        ws.db().exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES ('01001001001', '太深的店')"));

        // The root key is the company code followed by "Corp", the same form that companyNodeKey
        // produces and parseNodeKey reads back.
        const auto tree = buildCorpTree(ws.db(), QStringLiteral("01"), true);
        QVERIFY(tree);
        QCOMPARE(tree->key, QStringLiteral("01Corp"));
        QCOMPARE(tree->text, QStringLiteral("沐足养生会所"));
        // The store's own departments come before its branches.
        QCOMPARE(keysOf(tree->children), (QStringList{s.frontDesk, s.technicians, companyNodeKey(s.branch)}));
        // Departments nest more than one level: the morning cashiers group is a child of the
        // cashiers node, which findNode locates anywhere in the tree.
        const CorpTreeNode *cashiers = findNode(*tree, s.cashiers);
        QVERIFY(cashiers);
        QCOMPARE(keysOf(cashiers->children), QStringList{s.morningCashiers});
        // Inside the branch, its own department again comes before its sub-branch, the same order
        // as at the root.
        const CorpTreeNode *branch = findNode(*tree, companyNodeKey(s.branch));
        QCOMPARE(keysOf(branch->children), (QStringList{s.branchFront, companyNodeKey(s.subBranch)}));
        // The key of the too-deep company is its id plus "Corp"; finding no such node confirms
        // that the depth limit applies.
        QVERIFY(!findNode(*tree, QStringLiteral("01001001001Corp")));

        // With departments turned off, the root's only child is the branch's company node.
        const auto companies = buildCorpTree(ws.db(), QStringLiteral("01"), false);
        QCOMPARE(keysOf(companies->children), QStringList{companyNodeKey(s.branch)});
    }

    // When the operator's company has no row, the result is null rather than an empty root, so
    // callers must test the result before using it.
    void treeIsEmptyWithoutTheOperatorsCompany()
    {
        TestDb tdb;
        Workstation ws(tdb);
        QVERIFY(!buildCorpTree(ws.db(), QStringLiteral("99"), true));
    }

    // A trailing "Corp" marks a company and is stripped off to give its code, while a bare code is
    // a department and is kept whole. The store row shows that a two-character code parses the
    // same way, so length alone does not decide the kind.
    void nodeKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("code");
        QTest::newRow("six characters and Corp: a company") << "01001Corp" << true << "01001";
        QTest::newRow("six characters: a department") << "001001" << false << "001001";
        QTest::newRow("store") << "01Corp" << true << "01";
    }
    // QTEST compares k.code with the current row's "code" column without a separate QFETCH.
    void nodeKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, company);
        const NodeKey k = parseNodeKey(key);
        QCOMPARE(k.isCompany, company);
        QTEST(k.code, "code");
    }

    // A node filter matches by code prefix. The store node selects every employee of the store and
    // its branches, and a department node also takes employees of its sub-departments.
    void nodeFilterTakesTheCodeAsPrefix()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        EmployeeRecords records(ws.db());
        // The dismissed employee is included, so a node filter does not screen by job status.
        QCOMPARE(numbersOf(records.list(nodeFilter(companyNodeKey(QStringLiteral("01"))))),
                 (QStringList{s.cashier, s.technician, s.dismissed, s.branchEmployee}));
        QCOMPARE(numbersOf(records.list(nodeFilter(companyNodeKey(s.branch)))), QStringList{s.branchEmployee});
        QCOMPARE(numbersOf(records.list(nodeFilter(s.frontDesk))), (QStringList{s.cashier, s.dismissed}));
        // A "%" typed into a code matches only itself.
        QVERIFY(records.list(nodeFilter(QStringLiteral("%"))).isEmpty());
    }

    // Codes grow by three digits per level. The next child takes the highest existing suffix plus
    // one, zero-padded: 005099 gives 005100, and no child gives 001. With an empty parent, the
    // code counts over every company's top-level codes: 001 to 003 exist, so the result is 004.
    void nextDepartmentCode_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no child") << "" << "005" << "005001";
        QTest::newRow("after 009") << "005009" << "005" << "005010";
        QTest::newRow("after 099") << "005099" << "005" << "005100";
        QTest::newRow("after 123") << "005123" << "005" << "005124";
        QTest::newRow("top level over all companies") << "" << "" << "004";
        QTest::newRow("third level") << "005001007" << "005001" << "005001008";
    }
    void nextDepartmentCode()
    {
        QFETCH(QString, existing);
        QFETCH(QString, parent);
        TestDb tdb;
        Workstation ws(tdb);
        addSampleHr(ws.db()); // top-level codes 001, 002 (store) and 003 (branch)
        // An empty existing code adds no child, which covers both the first-child case and the
        // top-level case.
        if (!existing.isEmpty())
            ws.db().exec(QStringLiteral("INSERT INTO HR_Department (DepartmentSN, DepartmentName, HotelID) VALUES (?, 'x', '01')"),
                         {existing});
        // nextDepartmentCode writes the code through the pointer and reports the outcome
        // separately; the code is only checked when the result is Ok.
        HrBaseData data(ws.db(), ws.clock);
        QString code;
        QCOMPARE(data.nextDepartmentCode(parent, &code), HrBaseData::CodeResult::Ok);
        QTEST(code, "expected");
    }

    // A parent that is already nine characters long (three levels) takes no child and gives
    // TooDeep. Once child 999 exists under 002, the three-digit suffix has no room left and the
    // result is Full.
    void nextDepartmentCodeStopsAtNineCharactersAnd999Children()
    {
        TestDb tdb;
        Workstation ws(tdb);
        addSampleHr(ws.db());
        HrBaseData data(ws.db(), ws.clock);
        QString code;
        QCOMPARE(data.nextDepartmentCode(QStringLiteral("001001001"), &code), HrBaseData::CodeResult::TooDeep);
        ws.db().exec(QStringLiteral("INSERT INTO HR_Department (DepartmentSN, DepartmentName, HotelID) VALUES ('002999', 'x', '01')"));
        QCOMPARE(data.nextDepartmentCode(QStringLiteral("002"), &code), HrBaseData::CodeResult::Full);
    }

    // The delete checks the whole subtree. An employee in any sub-department blocks it, and
    // nothing is removed: morning cashiers still exists afterwards. An empty code gives
    // NoDepartment.
    void departmentWithAnEmployeeBelowCannotBeDeleted()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        HrBaseData data(ws.db(), ws.clock);
        // 张丽 works in 收银组, below 前厅部.
        QCOMPARE(data.deleteDepartment(s.frontDesk), HrBaseData::DeleteResult::HasEmployees);
        QVERIFY(data.department(s.morningCashiers));
        QCOMPARE(data.deleteDepartment(QString()), HrBaseData::DeleteResult::NoDepartment);

        // Moves every employee whose department code starts with 001 into 002001, which empties
        // the 001 subtree so the delete can go ahead.
        ws.db().exec(QStringLiteral("UPDATE HR_Employe SET DepartmentSN = '002001' WHERE DepartmentSN LIKE '001%'"));
        QCOMPARE(data.deleteDepartment(s.frontDesk), HrBaseData::DeleteResult::Deleted);
        // A successful delete removes the department and every descendant, while the sibling
        // technicians department stays.
        for (const QString &sn : {s.frontDesk, s.cashiers, s.morningCashiers})
            QVERIFY2(!data.department(sn), qPrintable(sn));
        QVERIFY(data.department(s.technicians));
    }

    // saveDepartment rejects a blank name with NoName and trims spaces around the name. A second
    // save with the same code updates name and help code in place, so exactly one row remains.
    void departmentAndCompanySaves()
    {
        TestDb tdb;
        Workstation ws(tdb);
        addSampleHr(ws.db());
        HrBaseData data(ws.db(), ws.clock);
        QCOMPARE(data.saveDepartment({QStringLiteral("004"), QString(), QString(), QStringLiteral("01")}),
                 HrBaseData::SaveResult::NoName);
        QCOMPARE(data.saveDepartment({QStringLiteral("004"), QStringLiteral(" 桑拿部 "), QStringLiteral("SN"), QStringLiteral("01")}),
                 HrBaseData::SaveResult::Saved);
        QCOMPARE(data.department(QStringLiteral("004"))->DepartmentName, QStringLiteral("桑拿部"));
        QCOMPARE(data.saveDepartment({QStringLiteral("004"), QStringLiteral("水疗部"), QStringLiteral("SL"), QStringLiteral("01")}),
                 HrBaseData::SaveResult::Saved);
        QCOMPARE(data.department(QStringLiteral("004"))->BmHlpCode, QStringLiteral("SL"));
        QCOMPARE(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Department WHERE DepartmentSN = '004'")).toInt(), 1);

        // saveCompany also rejects a blank name. Setting isTransfer to 'y' first lets the last
        // check show that a successful save sets it back to 'n'.
        QCOMPARE(data.saveCompany({QStringLiteral("01"), QString(), QStringLiteral("X")}), HrBaseData::SaveResult::NoName);
        ws.db().exec(QStringLiteral("UPDATE HR_Corp SET isTransfer = 'y'"));
        QCOMPARE(data.saveCompany({QStringLiteral("01"), QStringLiteral("沐足总店"), QStringLiteral("ZD")}),
                 HrBaseData::SaveResult::Saved);
        const auto c = data.company(QStringLiteral("01"));
        QCOMPARE(c->HotelName, QStringLiteral("沐足总店"));
        QCOMPARE(c->HotelHpCode, QStringLiteral("ZD"));
        QCOMPARE(ws.db().scalar(QStringLiteral("SELECT isTransfer FROM HR_Corp WHERE HotelID = '01'")).toString(), QStringLiteral("n"));
    }

    // One counter serves all four code lists. Each newItemCode call for company 01 gives the next
    // four-digit serial after a fixed prefix, 0001 to 0004, whichever list the code is then saved
    // into.
    void codeListsShareOneCounter()
    {
        TestDb tdb;
        Workstation ws(tdb);
        HrBaseData data(ws.db(), ws.clock);
        const QList<CodeList> lists = {CodeList::EmployeType, CodeList::LeaveType, CodeList::DismissalType, CodeList::Position};
        int n = 0;
        for (CodeList list : lists) {
            const QString id = data.newItemCode(QStringLiteral("01"));
            QCOMPARE(id, QStringLiteral("01Emp240305%1").arg(++n, 4, 10, QLatin1Char('0')));
            QCOMPARE(data.saveItem(list, {id, QString(), false}), HrBaseData::SaveResult::NoName);
            // Only the leave-type item is saved with the flag set, so isXiu can be checked on that
            // list alone.
            QCOMPARE(data.saveItem(list, {id, QStringLiteral("项%1").arg(n), list == CodeList::LeaveType}),
                     HrBaseData::SaveResult::Saved);
        }
        QCOMPARE(data.items(CodeList::LeaveType).size(), 1);
        QVERIFY(data.items(CodeList::LeaveType).first().isXiu);
        QCOMPARE(data.items(CodeList::Position).first().name, QStringLiteral("项4"));
        // Items from every list share HR_InitData and are told apart by ItemTypeID; the third item
        // was saved to DismissalType.
        QCOMPARE(ws.db().scalar(QStringLiteral("SELECT ItemTypeID FROM HR_InitData WHERE ItemName = '项3'")).toString(),
                 QStringLiteral("LZLX"));
        // The return value of deleteItem is not checked; the empty list afterwards is what proves
        // the delete.
        data.deleteItem(CodeList::EmployeType, data.items(CodeList::EmployeType).first().id);
        QVERIFY(data.items(CodeList::EmployeType).isEmpty());
        // noNameText is static and gives the blank-name prompt for each list.
        QCOMPARE(HrBaseData::noNameText(CodeList::DismissalType), QStringLiteral("请输入离职类型!"));
    }

    // Each row pairs a query-panel input with the employee numbers, in order, that the filter
    // built from it must return. Most rows start from the same date range and add one condition.
    void employeeQuery_data()
    {
        QTest::addColumn<HrQueryInput>("input");
        QTest::addColumn<QStringList>("expected");
        const QDate from(2024, 1, 1), to(2024, 3, 31);
        HrQueryInput all{QueryPage::Employe, from, to};
        QTest::newRow("date range only") << all << QStringList{"0101", "0102", "0201"};
        HrQueryInput today{QueryPage::Employe, QDate(2024, 3, 5), QDate(2024, 3, 5)};
        QTest::newRow("both dates today") << today << QStringList{"0201"};
        HrQueryInput byName = all;
        byName.employee = QStringLiteral("王芳");
        QTest::newRow("by name") << byName << QStringList{"0102"};
        HrQueryInput byNumber = all;
        // Surrounding spaces are trimmed, and the same employee field matches either a name or a
        // number.
        byNumber.employee = QStringLiteral(" 0101 ");
        QTest::newRow("by number") << byNumber << QStringList{"0101"};
        // The earlier start date brings 0103 into range; the department code matches its
        // sub-departments by prefix.
        HrQueryInput dept{QueryPage::Employe, QDate(2023, 1, 1), to};
        dept.department = QStringLiteral("001");
        QTest::newRow("department with sub-departments") << dept << QStringList{"0101", "0103"};
        HrQueryInput offJob = dept;
        offJob.online = YesNoChoice::No;
        QTest::newRow("not on the job") << offJob << QStringList{"0103"};
        HrQueryInput quote = all;
        // The quoted text must match no employee rather than every one, which shows the value
        // reaches the query as data and not as SQL.
        quote.employee = QStringLiteral("x' OR '1'='1");
        QTest::newRow("a quote stays text") << quote << QStringList{};
        HrQueryInput position = all;
        position.position = QStringLiteral("领班");
        position.education = QStringLiteral("高中");
        position.employeType = QStringLiteral("正式工");
        QTest::newRow("position, education and type") << position << QStringList{"0101"};
    }
    // buildHrQuery needs no database; the filter only runs when EmployeeRecords lists with it, and
    // the employee page always targets HR_Employe.
    void employeeQuery()
    {
        QFETCH(HrQueryInput, input);
        TestDb tdb;
        Workstation ws(tdb);
        addSampleHr(ws.db());
        const HrListQuery q = buildHrQuery(input);
        QCOMPARE(q.table, QStringLiteral("HR_Employe"));
        QFETCH(QStringList, expected);
        QCOMPARE(numbersOf(EmployeeRecords(ws.db()).list(q.filter)), expected);
    }

    void billPagesQueryTheirTables()
    {
        TestDb tdb;
        Workstation ws(tdb);
        addSampleHr(ws.db());
        Db &db = ws.db();
        db.exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, EmployeName, DepartmentSN, LeaveTypeID, StartDate) "
                               "VALUES ('QJ1', '0101', '张丽', '001001', 'L01', '2024-03-01')"));
        db.exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, EmployeName, DepartmentSN, LeaveTypeID, StartDate) "
                               "VALUES ('QJ2', '0102', '王芳', '002001', 'L02', '2024-03-02')"));
        db.exec(QStringLiteral("INSERT INTO HR_AwardPunish (JcLsh, EmployeSN, EmployeName, DepartmentSN, jcType, jcDate) "
                               "VALUES ('JC1', '0101', '张丽', '001001', '惩罚', '2024-03-03')"));
        // Runs the page's select for the given key column with the filter's bound params and
        // returns the first column of each row.
        auto keys = [&](const HrQueryInput &in, const QString &key) {
            QStringList out;
            const HrListQuery q = buildHrQuery(in);
            for (const QSqlRecord &r : db.rows(q.select(key), q.filter.params))
                out << r.value(0).toString();
            return out;
        };
        HrQueryInput leave{QueryPage::Leave, QDate(2024, 3, 1), QDate(2024, 3, 31)};
        QCOMPARE(keys(leave, QStringLiteral("KqID")), (QStringList{"QJ1", "QJ2"}));
        // The leave type carries an id followed by a name in parentheses, and the filter still
        // selects only the L02 row.
        leave.leaveType = QStringLiteral("L02(事假)");
        QCOMPARE(keys(leave, QStringLiteral("KqID")), QStringList{"QJ2"});
        leave.leaveType.clear();
        // After the leave type is cleared, the department code 001 matches 001001 by prefix.
        leave.department = QStringLiteral("001");
        QCOMPARE(keys(leave, QStringLiteral("KqID")), QStringList{"QJ1"});
        HrQueryInput award{QueryPage::AwardPunish, QDate(2024, 3, 1), QDate(2024, 3, 31)};
        // awardType is compared with jcType; no row has that type, so the result is empty.
        award.awardType = QStringLiteral("奖励");
        QVERIFY(keys(award, QStringLiteral("JcLsh")).isEmpty());
        award.awardType = QStringLiteral("惩罚");
        QCOMPARE(keys(award, QStringLiteral("JcLsh")), QStringList{"JC1"});
        // Without a key, select() returns every column; the overtime page bounds JbDate on both
        // ends with placeholders and orders by it.
        QCOMPARE(buildHrQuery({QueryPage::OverTime, QDate(2024, 3, 1), QDate(2024, 3, 2)}).select(),
                 QStringLiteral("SELECT * FROM KQ_OverTime WHERE JbDate >= ? AND JbDate <= ? ORDER BY JbDate"));
        QCOMPARE(queryPages().size(), 7);
    }

    // staffStructure gives one slice per distinct value of the grouping field, each with its
    // employee count. The test checks the first and last slices and the number of slices for
    // education, employee type and department.
    void staffStructureCountsEveryEmployee()
    {
        TestDb tdb;
        Workstation ws(tdb);
        addSampleHr(ws.db());
        const QList<StaffSlice> education = staffStructure(ws.db(), StaffGrouping::Education);
        QCOMPARE(education.size(), 3);
        QCOMPARE(education.first().label, QStringLiteral("初中"));
        QCOMPARE(education.first().count, 2);
        const QList<StaffSlice> types = staffStructure(ws.db(), StaffGrouping::EmployeType);
        QCOMPARE(types.first().label, QStringLiteral("临时工"));
        QCOMPARE(types.last().count, 3);
        QCOMPARE(staffStructure(ws.db(), StaffGrouping::Department).size(), 3);
    }
};

// QTEST_MAIN generates main for the test class; the moc include is needed because a Q_OBJECT class
// is declared in this .cpp.
QTEST_MAIN(TestHrData)
#include "tst_hrdata.moc"
