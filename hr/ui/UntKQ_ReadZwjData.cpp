/*
 * Drives punch collection from a time clock. A grid lists the collection terminals loaded on first
 * show, and each command acts on the current row, or on the first row when none is current.
 * btnConnectClick refuses when the rules enable timed collection, otherwise it connects through
 * connectTold, which stores the result in m_connection. btnDelClick runs a PunchCollection for
 * that connection's machine number, echoing its events into the memo and its counts into the
 * progress bar, then lists the folder holding the collection file. btnClearLogClick needs a
 * connected machine number before clearing the device. The rules are read again for every command.
 */
#include "hr/ui/UntKQ_ReadZwjData.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/Prompter.h"
#include "core/devices/TimeClock.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "hr/PunchCollection.h"
#include "hr/ui/TimeClockWidgets.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

// The device comes from windowTimeClock and is owned through the unique_ptr for the window's
// lifetime.
TFrmKQ_ReadZwjData::TFrmKQ_ReadZwjData(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_device(windowTimeClock(ctx))
{
    setObjectName(QStringLiteral("TFrmKQ_ReadZwjData"));
    setWindowTitle(QStringLiteral("中控指纹机数据采集"));
    pgc->setTabText(0, QStringLiteral("数据采集"));
    resize(900, 640);
    BtnSave->hide();
    // The inherited delete button is reused as 数据采集 and wired to btnDelClick, while save stays
    // hidden.
    btnDel->setText(QStringLiteral("数据采集"));
    btnConnect = insertBarButton(Panel1, "btnConnect", QStringLiteral("连接考勤机"), btnDel);
    btnClearLog = insertBarButton(Panel1, "btnClearLog", QStringLiteral("清除考勤记录"), BtnExit);

    auto *page = new QVBoxLayout(TabSheet1);
    m_model = new RowTableModel<TerminalRow>(terminalColumns(), terminalKey, this);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    grid->setModel(m_model);
    page->addWidget(grid, 1);
    auto *format = new QLabel(QStringLiteral("数据输出格式: ") + AttendanceRules::fileFormats().first(), TabSheet1);
    format->setObjectName(QStringLiteral("lblFormat"));
    page->addWidget(format);
    auto *results = new QHBoxLayout;
    mmoMessage = new QPlainTextEdit(TabSheet1);
    mmoMessage->setObjectName(QStringLiteral("mmoMessage"));
    mmoMessage->setReadOnly(true);
    mmoMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    FileListBox1 = new QListWidget(TabSheet1);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setMaximumWidth(220);
    results->addWidget(mmoMessage, 1);
    results->addWidget(FileListBox1);
    page->addLayout(results, 2);
    ProgressBar1 = new QProgressBar(TabSheet1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    page->addWidget(ProgressBar1);
    // The memo and the file list show with the first collection.
    mmoMessage->hide();
    FileListBox1->hide();

    connect(btnConnect, &QPushButton::clicked, this, &TFrmKQ_ReadZwjData::btnConnectClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmKQ_ReadZwjData::btnDelClick);
    connect(btnClearLog, &QPushButton::clicked, this, &TFrmKQ_ReadZwjData::btnClearLogClick);
}

TFrmKQ_ReadZwjData::~TFrmKQ_ReadZwjData() = default;

AttendanceRulesRow TFrmKQ_ReadZwjData::rules()
{
    // Read afresh at every command: another workstation may have changed them.
    AttendanceRulesRow r;
    // This default survives only when nothing is stored, because a stored row replaces r as a
    // whole.
    r.BackFilePath = programDir() + QLatin1Char('/');
    if (const auto stored = AttendanceRules(db()).read())
        r = *stored;
    return r;
}

void TFrmKQ_ReadZwjData::FormShow()
{
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        m_model->setRows(TerminalRegister(db()).collectionTerminals());
        btnClearLog->setEnabled(!rules().IsClear);
    });
    // Selecting the first row gives the commands a target without a click.
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

const TerminalRow *TFrmKQ_ReadZwjData::currentTerminal() const
{
    // With no current index, row 0 is used; an empty model gives nullptr, which btnConnectClick
    // and btnClearLogClick check before going on.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    return m_model->isRow(row) ? &m_model->row(row) : nullptr;
}

QStringList TFrmKQ_ReadZwjData::memoLines() const
{
    const QString text = mmoMessage->toPlainText();
    // An empty memo yields an empty list, rather than the single empty string that split would
    // return.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFrmKQ_ReadZwjData::btnConnectClick()
{
    const TerminalRow *terminal = currentTerminal();
    if (!terminal) {
        prompter().information(QStringLiteral("请先登记考勤机!"));
        return;
    }
    // An empty result means the rules read failed and screenResult has already reported it, so the
    // command stops.
    const auto timed = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return rules().IsAutoCaiJ; });
    if (!timed)
        return;
    if (*timed) {
        prompter().information(QStringLiteral("已启用定时采集,无需手动采集!"));
        return;
    }
    // connectTold fills m_connection; collection and clearing later read m_connection.machine from
    // it.
    connectTold(*this, *m_device, m_connection, terminal, QStringLiteral("请先登记考勤机!"));
}

void TFrmKQ_ReadZwjData::btnDelClick()
{
    // m_busy drops a collection requested while one is running, since the callbacks below pump the
    // event loop.
    if (m_busy)
        return;
    m_busy = true;
    mmoMessage->show();
    FileListBox1->show();
    PunchCollection run(db(), *m_device, context().clock);
    run.onEvent = [this](const PunchEvent &e) {
        // A Fetching event clears the memo, so the memo shows the run from its fetch onward.
        if (e.kind == PunchEvent::Kind::Fetching)
            mmoMessage->clear();
        mmoMessage->appendPlainText(punchEventText(e));
        // Excluding user input lets the memo repaint while clicks and keys are left unprocessed,
        // so no other command starts mid-run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    run.onProgress = [this](int done, int total) {
        // A total of 0 gives the range 0..0, which QProgressBar draws as a busy indicator; a total
        // of 250 with done 100 shows 40%.
        ProgressBar1->setMaximum(total > 0 ? total : 0);
        ProgressBar1->setValue(total > 0 ? done : 0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    Refusal refusal;
    const TerminalRow *terminal = currentTerminal();
    const auto ran = screenResult(prompter(), QStringLiteral("数据导入失败!"), [&] {
        return run.collect(terminal, m_connection.machine, rules(), context().session.hotelId(), QDir::currentPath(),
                           &refusal);
    });
    // After the run, the bar shows full only on success; failure and refusal both reset it to
    // empty.
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(ran && *ran ? 100 : 0);
    // A false result is a refusal whose text and title collect filled in; an empty result was
    // already reported.
    if (ran && !*ran)
        prompter().information(refusal.text, refusal.title);
    // Files are listed whenever collect set a file name, even if the run later failed.
    if (!run.fileName().isEmpty())
        showFiles(run.fileName());
    m_busy = false;
}

void TFrmKQ_ReadZwjData::showFiles(const QString &file)
{
    FileListBox1->clear();
    // Lists every plain .txt and .Log file, sorted by name, in the collection file's folder, not
    // only the file just written.
    const QDir folder = QFileInfo(file).absoluteDir();
    FileListBox1->addItems(folder.entryList({QStringLiteral("*.txt"), QStringLiteral("*.Log")}, QDir::Files, QDir::Name));
}

void TFrmKQ_ReadZwjData::btnClearLogClick()
{
    const TerminalRow *terminal = currentTerminal();
    if (!terminal) {
        prompter().information(QStringLiteral("请先登记考勤机!"));
        return;
    }
    // A machine number below 1 is taken to mean that no connection was made.
    if (m_connection.machine < 1) {
        prompter().information(QStringLiteral("请先连接考勤机!"));
        return;
    }
    const bool cleared = m_device->TermClearPunches(m_connection.machine);
    prompter().information(terminal->MachineID
                           + (cleared ? QStringLiteral("号机清除考勤记录成功!") : QStringLiteral("号机清除考勤记录失败!")));
}

} // namespace lumba::hr

#include "moc_UntKQ_ReadZwjData.cpp"
