/*
 * Registers fingerprint time clocks and sends them device commands. On the first page, a grid of
 * attendance terminals sits over a form that edits m_row, a copy of the current row. User edits
 * move m_state to Edit, 新增 appends an unsaved row in Insert state, 保存 writes through
 * TerminalRegister and reloads, and 删除 removes the row and reloads. m_filling is raised whenever
 * the code itself moves the selection or fills the fields, so the selection and edit handlers
 * ignore those changes. The second page's buttons act on m_connection.machine, set by 连接..., and
 * report each result with m_row's machine ID.
 */
#include "hr/ui/UntKQ_ZwjConfig.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/devices/TimeClock.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "hr/ui/TimeClockWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

const QString kNoTerminal = QStringLiteral("请先登记指纹机!");

// The first six captions are filled from the status counters in kInfoIndexes; the last three pair,
// in order, with the model, firmware and serial reads in SpeedButton5Click.
constexpr const char *kInfoCaptions[] = {"用户总数:", "用户容量:", "记录总数:", "记录容量:", "指纹总数:",
                                         "指纹容量:", "产品型号:", "固定版本:", "序列号:"};
// The status counters of the first six labels, in their order.
constexpr int kInfoIndexes[] = {TermStatusIndex::Users,        TermStatusIndex::UserCapacity,
                                TermStatusIndex::Records,      TermStatusIndex::RecordCapacity,
                                TermStatusIndex::Fingerprints, TermStatusIndex::FingerprintCapacity};

QPushButton *pageButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(36);
    b->setMinimumWidth(110);
    return b;
}

QLineEdit *registerEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(32);
    return e;
}

QComboBox *registerList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumHeight(32);
    c->addItems(items);
    return c;
}

} // namespace

TFrmKQ_ZwjConfig::TFrmKQ_ZwjConfig(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_device(windowTimeClock(ctx))
{
    setObjectName(QStringLiteral("TFrmKQ_ZwjConfig"));
    setWindowTitle(QStringLiteral("中控指纹机设置"));
    resize(900, 640);
    // The pages carry their own buttons; the bar keeps 退出.
    btnDel->hide();
    BtnSave->hide();
    buildRegisterPage();
    buildManagementPage();
}

TFrmKQ_ZwjConfig::~TFrmKQ_ZwjConfig() = default;

void TFrmKQ_ZwjConfig::buildRegisterPage()
{
    pgc->setTabText(0, QStringLiteral("设备登记"));
    auto *page = new QVBoxLayout(TabSheet1);
    m_model = new RowTableModel<TerminalRow>(terminalColumns(), terminalKey, this);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    grid->setModel(m_model);
    page->addWidget(grid, 1);

    auto *box = new QGroupBox(QStringLiteral("设备信息"), TabSheet1);
    box->setObjectName(QStringLiteral("gbMachine"));
    auto *form = new QGridLayout(box);
    EdtMachineID = registerEdit(box, "EdtMachineID");
    EdtMachineName = registerEdit(box, "EdtMachineName");
    // Tcp must stay at index 0 and Serial at index 1, because showFields picks the index by that
    // order.
    RzComboBox1 = registerList(box, "RzComboBox1", {LinkMode::Tcp, LinkMode::Serial});
    lblIPAddress = new QLabel(QStringLiteral("IP地址"), box);
    EdtIPAddress = registerEdit(box, "EdtIPAddress");
    EdtPort = registerEdit(box, "EdtPort");
    cbxComNumber = registerList(box, "cbxComNumber", terminalComPorts());
    lblLinkRate = new QLabel(QStringLiteral("波特率"), box);
    cbxLinkRate = registerList(box, "cbxLinkRate", terminalBaudRates());
    EdtAdministrator = registerEdit(box, "EdtAdministrator");
    // Read-only: showFields fills it from the row, and fieldEdited never reads it back.
    EdtAdministrator->setReadOnly(true);
    form->addWidget(new QLabel(QStringLiteral("机号"), box), 0, 0);
    form->addWidget(EdtMachineID, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("机器名称"), box), 0, 2);
    form->addWidget(EdtMachineName, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("连接方式"), box), 1, 0);
    form->addWidget(RzComboBox1, 1, 1);
    form->addWidget(lblIPAddress, 1, 2);
    form->addWidget(EdtIPAddress, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("端口"), box), 2, 0);
    // EdtPort and cbxComNumber share one cell; ApplyLinkModeLayout shows only the one that fits
    // the link mode.
    auto *port = new QHBoxLayout;
    port->addWidget(EdtPort);
    port->addWidget(cbxComNumber);
    form->addLayout(port, 2, 1);
    form->addWidget(lblLinkRate, 2, 2);
    form->addWidget(cbxLinkRate, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("负责人"), box), 3, 0);
    form->addWidget(EdtAdministrator, 3, 1);
    lblUses = new QLabel(QStringLiteral("用途: 1 员工考勤、技师挂牌    2 技师上下钟    3 员工就餐"), box);
    lblUses->setObjectName(QStringLiteral("lblUses"));
    lblUses->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    form->addWidget(lblUses, 4, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    page->addWidget(box);

    auto *buttons = new QHBoxLayout;
    btnAdd = pageButton(TabSheet1, "btnAdd", QStringLiteral("新增"));
    btnSaveConfig = pageButton(TabSheet1, "btnSaveConfig", QStringLiteral("保存"));
    btnDelConfig = pageButton(TabSheet1, "btnDelConfig", QStringLiteral("删除"));
    btnConnect = pageButton(TabSheet1, "btnConnect", QStringLiteral("连接..."));
    for (QPushButton *b : {btnAdd, btnSaveConfig, btnDelConfig, btnConnect})
        buttons->addWidget(b);
    buttons->addStretch(1);
    page->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnAddClick);
    connect(btnSaveConfig, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnSaveConfigClick);
    connect(btnDelConfig, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnDelConfigClick);
    connect(btnConnect, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnConnectClick);
    // activated fires only on a user's choice, so setCurrentIndex in showFields does not reach
    // these handlers.
    connect(RzComboBox1, &QComboBox::activated, this, &TFrmKQ_ZwjConfig::RzComboBox1Select);
    // textEdited fires only on typing, not on setText, so filling the form does not count as an
    // edit.
    for (QLineEdit *e : {EdtMachineID, EdtMachineName, EdtIPAddress, EdtPort})
        connect(e, &QLineEdit::textEdited, this, &TFrmKQ_ZwjConfig::fieldEdited);
    for (QComboBox *c : {cbxComNumber, cbxLinkRate})
        connect(c, &QComboBox::activated, this, &TFrmKQ_ZwjConfig::fieldEdited);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Selection changes made by setRows, selectRow or appendRow arrive with m_filling
                // raised and are skipped.
                if (!m_filling && current.isValid())
                    showRow(current.row());
            });
}

void TFrmKQ_ZwjConfig::buildManagementPage()
{
    TabSheet2 = new QWidget(pgc);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, QStringLiteral("设备管理"));
    auto *page = new QVBoxLayout(TabSheet2);
    lblMachineID = new QLabel(TabSheet2);
    lblMachineID->setObjectName(QStringLiteral("lblMachineID"));
    lblMachineID->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    page->addWidget(lblMachineID);

    auto *buttons = new QHBoxLayout;
    btnSetTime = pageButton(TabSheet2, "btnSetTime", QStringLiteral("同步时间"));
    btnDelete = pageButton(TabSheet2, "btnDelete", QStringLiteral("清除考勤记录"));
    btnEnable = pageButton(TabSheet2, "btnEnable", QStringLiteral("清除所有数据"));
    btnDisEnable = pageButton(TabSheet2, "btnDisEnable", QStringLiteral("重新启动"));
    SpeedButton5 = pageButton(TabSheet2, "SpeedButton5", QStringLiteral("读取信息"));
    for (QPushButton *b : {btnSetTime, btnDelete, btnEnable, btnDisEnable, SpeedButton5})
        buttons->addWidget(b);
    buttons->addStretch(1);
    page->addLayout(buttons);

    auto *info = new QGroupBox(QStringLiteral("设备信息"), TabSheet2);
    info->setObjectName(QStringLiteral("gbInfo"));
    auto *infoGrid = new QGridLayout(info);
    // Items 0 to 5 fill rows 0 to 5 of columns 0 and 1; items 6 to 8 fill rows 0 to 2 of columns 2
    // and 3. For example, i = 7 gives row 1, with its caption in column 2 and its value in column
    // 3.
    for (int i = 0; i < 9; ++i) {
        infoGrid->addWidget(new QLabel(QString::fromUtf8(kInfoCaptions[i]), info), i % 6, (i / 6) * 2);
        lblInfo[i] = new QLabel(QStringLiteral("-"), info);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo%1").arg(i));
        lblInfo[i]->setMinimumWidth(160);
        infoGrid->addWidget(lblInfo[i], i % 6, (i / 6) * 2 + 1);
    }
    infoGrid->setColumnStretch(1, 1);
    infoGrid->setColumnStretch(3, 1);
    page->addWidget(info);
    page->addStretch(1);

    connect(btnSetTime, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnSetTimeClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnDeleteClick);
    connect(btnEnable, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnEnableClick);
    connect(btnDisEnable, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::btnDisEnableClick);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmKQ_ZwjConfig::SpeedButton5Click);
}

void TFrmKQ_ZwjConfig::FormShow()
{
    reload(0);
}

void TFrmKQ_ZwjConfig::reload(qint64 selectRowId)
{
    QList<TerminalRow> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { rows = TerminalRegister(db()).attendanceTerminals(); });
    m_filling = true;
    m_model->setRows(rows);
    m_filling = false;
    // Any pending edit or unsaved new row is discarded by the reload.
    m_state = State::Browse;
    // An ID that is not found, including 0, falls back to the first row through qMax.
    const int at = qMax(m_model->rowOfId(QString::number(selectRowId)), 0);
    if (m_model->rowCount() > 0) {
        showRow(at);
    } else {
        // With no terminals, a default row clears the form, so m_row matches what is shown.
        m_row = TerminalRow();
        showFields();
    }
}

void TFrmKQ_ZwjConfig::showRow(int row)
{
    // Changes not saved go with the row left; a new row not saved goes too.
    if (isEditing()) {
        // The target is 0 for an out-of-range row or a row not yet saved.
        const qint64 target = m_model->isRow(row) ? m_model->row(row).RowID : 0;
        const bool dropNew = m_state == State::Insert;
        m_state = State::Browse;
        // An unsaved new row still sits in the model, so a reload from the database drops it and
        // reselects the target (or the first row). Leaving an edited saved row for another saved
        // row simply shows the new row, and the edits in m_row are overwritten.
        if (dropNew || target == 0) {
            reload(target);
            return;
        }
    }
    if (!m_model->isRow(row))
        return;
    // m_filling stops the currentRowChanged signal that selectRow raises from calling showRow
    // again.
    m_filling = true;
    grid->selectRow(row);
    grid->setCurrentIndex(m_model->index(row, 0));
    m_filling = false;
    m_row = m_model->row(row);
    showFields();
}

void TFrmKQ_ZwjConfig::showFields()
{
    m_filling = true;
    EdtMachineID->setText(m_row.MachineID);
    EdtMachineName->setText(m_row.MachineName);
    // Any link mode other than Tcp is shown as Serial.
    RzComboBox1->setCurrentIndex(m_row.LinkMode.trimmed() == LinkMode::Tcp ? 0 : 1);
    EdtIPAddress->setText(m_row.IPAddress);
    // For TCP rows, ComNumber holds the port, as fieldEdited stores it.
    EdtPort->setText(m_row.ComNumber);
    // findText gives -1 for a value not in the list, which qMax turns into the first item.
    cbxComNumber->setCurrentIndex(qMax(cbxComNumber->findText(m_row.ComNumber.trimmed()), 0));
    cbxLinkRate->setCurrentIndex(qMax(cbxLinkRate->findText(m_row.LinkRate.trimmed()), 0));
    EdtAdministrator->setText(m_row.Administrator);
    lblMachineID->setText(QStringLiteral("机号: ") + m_row.MachineID);
    m_filling = false;
    // false leaves the row's values alone and changes only which fields are visible.
    ApplyLinkModeLayout(false);
}

void TFrmKQ_ZwjConfig::fieldEdited()
{
    if (m_filling)
        return;
    m_row.MachineID = EdtMachineID->text();
    m_row.MachineName = EdtMachineName->text();
    // The branch follows m_row.LinkMode, not the combo: TCP rows keep the address and port, serial
    // rows the COM name and baud rate.
    if (m_row.LinkMode == LinkMode::Tcp) {
        m_row.IPAddress = EdtIPAddress->text();
        m_row.ComNumber = EdtPort->text();
    } else {
        m_row.ComNumber = cbxComNumber->currentText();
        m_row.LinkRate = cbxLinkRate->currentText();
    }
    // Insert is kept as Insert, so showRow still drops an unsaved new row that was typed into.
    if (m_state == State::Browse)
        m_state = State::Edit;
}

void TFrmKQ_ZwjConfig::ApplyLinkModeLayout(bool withDefaults)
{
    const bool tcp = RzComboBox1->currentText() == LinkMode::Tcp;
    lblIPAddress->setVisible(tcp);
    EdtIPAddress->setVisible(tcp);
    EdtPort->setVisible(tcp);
    cbxComNumber->setVisible(!tcp);
    lblLinkRate->setVisible(!tcp);
    cbxLinkRate->setVisible(!tcp);
    if (!withDefaults)
        return;
    // The defaults for the chosen mode overwrite m_row's link fields, and the form is refilled
    // under m_filling so no edit handler runs.
    TerminalRegister::applyLinkModeDefaults(m_row, RzComboBox1->currentText());
    m_filling = true;
    EdtIPAddress->setText(m_row.IPAddress);
    EdtPort->setText(m_row.ComNumber);
    cbxComNumber->setCurrentIndex(qMax(cbxComNumber->findText(m_row.ComNumber), 0));
    cbxLinkRate->setCurrentIndex(qMax(cbxLinkRate->findText(m_row.LinkRate), 0));
    m_filling = false;
    if (m_state == State::Browse)
        m_state = State::Edit;
}

void TFrmKQ_ZwjConfig::RzComboBox1Select()
{
    ApplyLinkModeLayout(true);
}

void TFrmKQ_ZwjConfig::btnAddClick()
{
    // Only one unsaved change exists at a time, so adding waits until the current edit is saved.
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    m_row = TerminalRegister::newTerminal(context().session.employeName(), context().session.hotelId());
    m_filling = true;
    // The new row goes into the model only; nothing reaches the database until 保存.
    const int row = m_model->appendRow(m_row);
    grid->selectRow(row);
    grid->setCurrentIndex(m_model->index(row, 0));
    m_filling = false;
    showFields();
    // Insert makes showRow drop this row if the user moves to another row before saving.
    m_state = State::Insert;
    EdtMachineID->setFocus();
}

void TFrmKQ_ZwjConfig::btnSaveConfigClick()
{
    if (!isEditing())
        return;
    // reload selects by row.RowID. For a new row, that finds the saved line only if save writes
    // the new ID into this copy; otherwise the first row is selected.
    TerminalRow row = m_row;
    Refusal refusal;
    const auto saved = screenResult(prompter(), QStringLiteral("保存失败!"),
                                    [&] { return TerminalRegister(db()).save(row, &refusal); });
    // An empty result was already reported; m_state stays as it was, so the user can correct the
    // row and save again.
    if (!saved)
        return;
    if (!*saved) {
        prompter().information(refusal.text, refusal.title);
        // Focus moves to the machine ID for every refusal except the generic failure text.
        if (refusal.text != QLatin1String("保存失败!"))
            EdtMachineID->setFocus();
        return;
    }
    m_state = State::Browse;
    reload(row.RowID);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmKQ_ZwjConfig::btnDelConfigClick()
{
    if (m_model->rowCount() == 0)
        return;
    const qint64 rowId = m_row.RowID;
    // A RowID of 0 is an unsaved new row: no database call is made, and the reload alone drops it.
    if (rowId != 0
        && !runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { TerminalRegister(db()).remove(rowId); }))
        return;
    m_state = State::Browse;
    reload(0);
}

void TFrmKQ_ZwjConfig::btnConnectClick()
{
    // nullptr on an empty grid makes connectTold show kNoTerminal; otherwise it connects using
    // m_row's fields, including unsaved edits.
    connectTold(*this, *m_device, m_connection, m_model->rowCount() > 0 ? &m_row : nullptr, kNoTerminal);
}

// Checks only that the grid has a row; each command then goes to m_connection.machine as the last
// connect left it.
bool TFrmKQ_ZwjConfig::commandTarget(QString *machineId)
{
    if (m_model->rowCount() == 0) {
        prompter().information(kNoTerminal);
        return false;
    }
    *machineId = m_row.MachineID;
    return true;
}

void TFrmKQ_ZwjConfig::tellCommand(bool ok, const QString &machineId, const char *done, const char *failed)
{
    // The message is the machine ID followed by the suffix; for example, ID "3" with a successful
    // sync gives "3号机同步时间成功!".
    prompter().information(machineId + QString::fromUtf8(ok ? done : failed));
}

void TFrmKQ_ZwjConfig::btnSetTimeClick()
{
    QString id;
    if (commandTarget(&id))
        tellCommand(m_device->TermSyncClock(m_connection.machine), id, "号机同步时间成功!", "号机同步时间失败!");
}

void TFrmKQ_ZwjConfig::btnDeleteClick()
{
    QString id;
    if (commandTarget(&id))
        tellCommand(m_device->TermClearPunches(m_connection.machine), id, "号机清除考勤记录成功!",
                    "号机清除考勤记录失败!");
}

void TFrmKQ_ZwjConfig::btnEnableClick()
{
    QString id;
    // Confirmation is asked only after a target exists, and a refusal stops before any command is
    // sent.
    if (!commandTarget(&id) || !prompter().destructiveQuestion(QStringLiteral("您确定要清空考勤机的所有数据吗?")))
        return;
    tellCommand(m_device->TermClearAll(m_connection.machine), id, "号机清除数据成功!", "号机清除数据失败!");
}

void TFrmKQ_ZwjConfig::btnDisEnableClick()
{
    QString id;
    // The reboot's result gives no message.
    if (commandTarget(&id))
        m_device->TermReboot(m_connection.machine);
}

void TFrmKQ_ZwjConfig::SpeedButton5Click()
{
    QString id;
    if (!commandTarget(&id))
        return;
    const int machine = m_connection.machine;
    for (int i = 0; i < 6; ++i) {
        int value = 0;
        // A failed read leaves the label's previous text, which is "-" until a read succeeds.
        if (m_device->TermStatus(machine, kInfoIndexes[i], &value))
            lblInfo[i]->setText(QString::number(value));
    }
    using Read = bool (TimeClockDevice::*)(int, QString *);
    // Pointers to members, in caption order, so label 6 + i gets the result of texts[i].
    const Read texts[] = {&TimeClockDevice::TermModel, &TimeClockDevice::TermFirmware, &TimeClockDevice::TermSerialNo};
    for (int i = 0; i < 3; ++i) {
        QString text;
        if ((m_device.get()->*texts[i])(machine, &text))
            lblInfo[6 + i]->setText(text);
    }
}

} // namespace lumba::hr

#include "moc_UntKQ_ZwjConfig.cpp"
