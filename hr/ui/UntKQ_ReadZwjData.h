#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/AttendanceRules.h"
#include "hr/TimeClockTerminals.h"

#include <memory>

class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTableView;

namespace lumba {
class TimeClockDevice;
}

namespace lumba::hr {

// Punch collection from a time clock: 连接考勤机 connects to the current
// terminal, 数据采集 collects its punches into the collection file and the
// database step by step in the memo, 清除考勤记录 clears the terminal's
// records (enabled only where the rules do not clear after collecting).
class TFrmKQ_ReadZwjData : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_ReadZwjData(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmKQ_ReadZwjData() override;

    QTableView *grid = nullptr;
    QPushButton *btnConnect = nullptr;
    QPushButton *btnClearLog = nullptr;
    QPlainTextEdit *mmoMessage = nullptr;
    QListWidget *FileListBox1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    RowTableModel<TerminalRow> *model() const { return m_model; }
    const TerminalConnection &connection() const { return m_connection; }
    TimeClockDevice &device() const { return *m_device; }
    // The memo's lines.
    QStringList memoLines() const;

    void FormShow();
    void btnConnectClick();
    void btnDelClick();
    void btnClearLogClick();

protected:
    void firstShow() override { FormShow(); }

private:
    const TerminalRow *currentTerminal() const;
    AttendanceRulesRow rules();
    void showFiles(const QString &file);

    RowTableModel<TerminalRow> *m_model = nullptr;
    std::unique_ptr<TimeClockDevice> m_device;
    TerminalConnection m_connection;
    bool m_busy = false;
};

} // namespace lumba::hr
