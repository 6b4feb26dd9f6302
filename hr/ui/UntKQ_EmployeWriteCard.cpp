/*
 * Lists employees by start date, by number or by the chosen tree node, and writes the current
 * one's card and enrollment number to a time-clock terminal. The constructor builds the employee
 * grid, the terminal grid and the action buttons and wires them. FormShow then loads the terminals
 * and the first employee list. btnConnectClick connects through m_device into m_connection, and
 * WriteCardToTerminal writes to m_connection.machine, so the write goes to whatever connection was
 * made before it. Both grids read their rows from the m_employees and m_terminals models, and each
 * grid's current row picks the record an action works on.
 */
#include "hr/ui/UntKQ_EmployeWriteCard.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/devices/TimeClock.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "hr/CorpTree.h"
#include "hr/EmployeeRecords.h"
#include "hr/ui/HrBillWidgets.h"
#include "hr/ui/HrPickers.h"
#include "hr/ui/TimeClockWidgets.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace lumba::hr {

namespace {

// Five grid columns in display order; each lambda reads one field of the Employee row as its cell.
QList<RowColumn<Employee>> writeCardColumns()
{
    using E = const Employee &;
    return {{QStringLiteral("部门名称"), [](E e) -> Cell { return e.DepartmentName; }},
            {QStringLiteral("员工姓名"), [](E e) -> Cell { return e.EmployeName; }},
            {QStringLiteral("上岗日期"), [](E e) -> Cell { return e.WorkDate; }},
            {QStringLiteral("工卡号"), [](E e) -> Cell { return e.ShiftCardCode; }},
            {QStringLiteral("员工工号"), [](E e) -> Cell { return e.EmployeSN; }}};
}

// Makes a captioned button owned by parent, with the given object name and a minimum height of 36
// pixels.
QPushButton *writeCardButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(36);
    return b;
}

// A whole number for the terminal: digits only, as a card or employee
// number must be to be written.
std::optional<qint64> terminalNumber(const QString &text)
{
    bool ok = false;
    // Leading and trailing spaces are dropped before parsing. Empty or non-numeric text fails the
    // parse, and a negative value such as "-3" parses but is refused by the check below, so both
    // give nullopt.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

// m_device takes what windowTimeClock(ctx) returns in the initializer list; btnConnectClick and
// WriteCardToTerminal dereference it.
TFrmKQ_EmployeWriteCard::TFrmKQ_EmployeWriteCard(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntHRrightMain(ctx, parent), m_device(windowTimeClock(ctx))
{
    setObjectName(QStringLiteral("TFrmKQ_EmployeWriteCard"));
    setWindowTitle(QStringLiteral("员工写卡"));
    pgc->setTabText(0, QStringLiteral("员工写卡"));
    GroupBox1->setTitle(QStringLiteral("员工写卡"));
    // The inherited add, delete, save and print buttons are hidden; btnFind and btnExport stay and
    // are connected at the end.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave, btnPrintGrid})
        b->hide();
    btnFind->setText(QStringLiteral("查找"));

    auto *area = new QVBoxLayout(listArea);
    area->setContentsMargins(0, 0, 0, 0);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("上岗日期"), listArea));
    // A blank date here leaves the start-date condition out of both OpenEmployeeList and
    // btnFindClick.
    EdtWorkDate = billDateEdit(listArea, "EdtWorkDate", true);
    EdtWorkDate->setMinimumHeight(32);
    find->addWidget(EdtWorkDate);
    find->addWidget(new QLabel(QStringLiteral("工号"), listArea));
    // The number edit and its picker button share one container, so they sit on one row with the
    // edit taking the spare width.
    auto *numberBox = new QWidget(listArea);
    EdtEmployeSN = new QLineEdit(numberBox);
    EdtEmployeSN->setObjectName(QStringLiteral("EdtEmployeSN"));
    EdtEmployeSN->setMinimumHeight(32);
    btnChoiceEmpID = writeCardButton(numberBox, "btnChoiceEmpID", QStringLiteral("选择"));
    auto *numberRow = new QHBoxLayout(numberBox);
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->addWidget(EdtEmployeSN, 1);
    numberRow->addWidget(btnChoiceEmpID);
    find->addWidget(numberBox, 1);
    area->addLayout(find);

    // Rows are keyed by EmployeSN, the same number WriteCardToTerminal sends to the terminal as
    // the enrollment number.
    m_employees = new RowTableModel<Employee>(writeCardColumns(), [](const Employee &e) { return e.EmployeSN; }, this);
    gridEmploye = makeRowGrid(listArea, QStringLiteral("gridEmploye"));
    gridEmploye->setModel(m_employees);
    area->addWidget(gridEmploye, 3);

    auto *machines = new QLabel(QStringLiteral("考勤机"), listArea);
    machines->setStyleSheet(QStringLiteral("font-weight: bold;"));
    area->addWidget(machines);
    // Terminal rows use the shared terminal columns and key; this grid gets stretch 1 against the
    // employee grid's 3.
    m_terminals = new RowTableModel<TerminalRow>(terminalColumns(), terminalKey, this);
    gridMachine = makeRowGrid(listArea, QStringLiteral("gridMachine"));
    gridMachine->setModel(m_terminals);
    area->addWidget(gridMachine, 1);

    auto *actions = new QHBoxLayout;
    btnConnect = writeCardButton(listArea, "btnConnect", QStringLiteral("连接..."));
    btnWriteCardCode = writeCardButton(listArea, "btnWriteCardCode", QStringLiteral("写入工卡号到设备"));
    actions->addWidget(btnConnect);
    actions->addWidget(btnWriteCardCode);
    actions->addStretch(1);
    area->addLayout(actions);

    connect(btnFind, &QPushButton::clicked, this, &TFrmKQ_EmployeWriteCard::btnFindClick);
    connect(btnChoiceEmpID, &QPushButton::clicked, this, &TFrmKQ_EmployeWriteCard::btnChoiceEmpIDButtonClick);
    connect(btnConnect, &QPushButton::clicked, this, &TFrmKQ_EmployeWriteCard::btnConnectClick);
    connect(btnWriteCardCode, &QPushButton::clicked, this, &TFrmKQ_EmployeWriteCard::btnWriteCardCodeClick);
    // Export writes the employee model's rows, not the terminal list.
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportGridToFile(m_employees); });
}

TFrmKQ_EmployeWriteCard::~TFrmKQ_EmployeWriteCard() = default;

// Base condition of the store-wide lists: HotelID LIKE the session hotel id passed through
// likePrefix, with '!' declared as the pattern's escape character.
SqlFilter TFrmKQ_EmployeWriteCard::storeFilter() const
{
    SqlFilter f;
    f.andAlso(QStringLiteral("HotelID LIKE ? ESCAPE '!'"), {likePrefix(context().session.hotelId())});
    return f;
}

void TFrmKQ_EmployeWriteCard::FormShow()
{
    // A failed terminal load leaves the terminal model as it was; the first row is selected only
    // when there is one.
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { m_terminals->setRows(TerminalRegister(db()).allTerminals()); });
    if (m_terminals->rowCount() > 0)
        gridMachine->selectRow(0);
    // The date is set to today before the first query, so the first list holds only employees
    // whose WorkDate is today or later.
    EdtWorkDate->setDate(context().clock.today());
    OpenEmployeeList(storeFilter());
}

void TFrmKQ_EmployeWriteCard::showEmployees(QList<Employee> rows)
{
    m_employees->setRows(rows);
    gridEmploye->resizeColumnsToContents();
    if (!rows.isEmpty())
        gridEmploye->selectRow(0);
}

void TFrmKQ_EmployeWriteCard::OpenEmployeeList(const SqlFilter &condition)
{
    // The caller's condition is copied and narrowed by WorkDate >= the edit's date when one is
    // set; with no date it is used as given. showEmployees runs only when the lookup action
    // returns true, so a failure keeps the previous rows.
    SqlFilter filter = condition;
    const QString date = dateOf(EdtWorkDate);
    if (!date.isEmpty())
        filter.andAlso(QStringLiteral("WorkDate >= ?"), {date});
    QList<Employee> rows;
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = EmployeeRecords(db()).list(filter); }))
        showEmployees(rows);
}

void TFrmKQ_EmployeWriteCard::TvChange()
{
    // The chosen node's filter replaces storeFilter here rather than being added to it;
    // OpenEmployeeList still adds the date condition.
    runQuietly(QStringLiteral("write card tree"), [&] { OpenEmployeeList(nodeFilter(NodeCode)); });
}

void TFrmKQ_EmployeWriteCard::btnFindClick()
{
    // Find starts again from storeFilter, so a tree node chosen earlier does not narrow it. The
    // date and the trimmed number are added when present, and the number must equal EmployeSN
    // exactly.
    SqlFilter filter = storeFilter();
    const QString date = dateOf(EdtWorkDate);
    if (!date.isEmpty())
        filter.andAlso(QStringLiteral("WorkDate >= ?"), {date});
    const QString number = EdtEmployeSN->text().trimmed();
    if (!number.isEmpty())
        filter.andAlso(QStringLiteral("EmployeSN = ?"), {number});
    QList<Employee> rows;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = EmployeeRecords(db()).list(filter); }))
        return;
    // stable_sort orders by EmployeSN as text, so "10" sorts before "9", and rows with equal
    // numbers keep the list's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Employee &a, const Employee &b) { return a.EmployeSN < b.EmployeSN; });
    showEmployees(rows);
}

void TFrmKQ_EmployeWriteCard::btnChoiceEmpIDButtonClick()
{
    // An empty EmployeSN from the picker leaves the number edit unchanged.
    const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(context(), this);
    if (!chosen.EmployeSN.isEmpty())
        EdtEmployeSN->setText(chosen.EmployeSN);
}

void TFrmKQ_EmployeWriteCard::btnConnectClick()
{
    // Without a current index the first terminal row is used. When that row does not exist, a null
    // terminal goes to connectTold together with the register-a-terminal-first text.
    const int row = gridMachine->currentIndex().isValid() ? gridMachine->currentIndex().row() : 0;
    connectTold(*this, *m_device, m_connection, m_terminals->isRow(row) ? &m_terminals->row(row) : nullptr,
                QStringLiteral("请先登记指纹机!"));
}

void TFrmKQ_EmployeWriteCard::btnWriteCardCodeClick()
{
    WriteCardToTerminal();
}

void TFrmKQ_EmployeWriteCard::WriteCardToTerminal()
{
    // Same row choice as btnConnectClick: the current row, else row 0, so an empty grid reaches
    // the choose-an-employee message.
    const int row = gridEmploye->currentIndex().isValid() ? gridEmploye->currentIndex().row() : 0;
    if (!m_employees->isRow(row)) {
        prompter().information(QStringLiteral("请选择员工!"));
        return;
    }
    const Employee &e = m_employees->row(row);
    // A blank card number stops here with its own message, before any device call.
    if (e.ShiftCardCode.trimmed().isEmpty()) {
        prompter().information(QStringLiteral("员工卡号为空,请重新选择!"));
        return;
    }
    // Both numbers must parse as non-negative integers. If either fails, no device call is made
    // and written stays false, which gives the failure message.
    const auto card = terminalNumber(e.ShiftCardCode);
    const auto enroll = terminalNumber(e.EmployeSN);
    bool written = false;
    if (card && enroll) {
        // TermSetCard is called before TermWriteUser, and only TermWriteUser's return value
        // decides which message is shown. The user goes to m_connection.machine with the employee
        // number as the enrollment number and the employee's name.
        m_device->TermSetCard(0, *card);
        written = m_device->TermWriteUser(m_connection.machine, *enroll, e.EmployeName, QString(), 0, true);
    }
    prompter().information(written ? QStringLiteral("写入成功!") : QStringLiteral("写入失败!"));
}

} // namespace lumba::hr

#include "moc_UntKQ_EmployeWriteCard.cpp"
