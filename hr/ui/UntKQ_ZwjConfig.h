#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/TimeClockTerminals.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace lumba {
class TimeClockDevice;
}

namespace lumba::hr {

// The time clocks' register and management. The page "设备登记" lists the
// staff attendance terminals and edits the current one (新增, 保存, 删除 at
// once without a question, 连接...); the page "设备管理" sets the clock,
// clears records or all data, restarts and reads the status of the terminal
// connected to. The connection is the window's own, and its machine number
// is what every later command names, whatever row the grid shows by then;
// before any connection that is machine 0, and the commands fail.
class TFrmKQ_ZwjConfig : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_ZwjConfig(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmKQ_ZwjConfig() override;

    QWidget *TabSheet2 = nullptr;
    QTableView *grid = nullptr;
    QLineEdit *EdtMachineID = nullptr;
    QLineEdit *EdtMachineName = nullptr;
    QComboBox *RzComboBox1 = nullptr; // link mode
    QLabel *lblIPAddress = nullptr;
    QLineEdit *EdtIPAddress = nullptr;
    QLineEdit *EdtPort = nullptr;       // TCP port
    QComboBox *cbxComNumber = nullptr;  // COM1 .. COM4
    QLabel *lblLinkRate = nullptr;
    QComboBox *cbxLinkRate = nullptr;
    QLineEdit *EdtAdministrator = nullptr;
    QLabel *lblUses = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSaveConfig = nullptr;
    QPushButton *btnDelConfig = nullptr;
    QPushButton *btnConnect = nullptr;

    QLabel *lblMachineID = nullptr;
    QPushButton *btnSetTime = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnEnable = nullptr;
    QPushButton *btnDisEnable = nullptr;
    QPushButton *SpeedButton5 = nullptr;
    // 用户总数, 用户容量, 记录总数, 记录容量, 指纹总数, 指纹容量, 产品型号, 固定版本, 序列号.
    std::array<QLabel *, 9> lblInfo{};

    RowTableModel<TerminalRow> *model() const { return m_model; }
    const TerminalConnection &connection() const { return m_connection; }
    TimeClockDevice &device() const { return *m_device; }
    bool isEditing() const { return m_state != State::Browse; }
    // The row as the editor holds it.
    const TerminalRow &shownRow() const { return m_row; }

    void FormShow();
    void btnAddClick();
    void btnSaveConfigClick();
    void btnDelConfigClick();
    void btnConnectClick();
    void RzComboBox1Select();
    void btnSetTimeClick();
    void btnDeleteClick();
    void btnEnableClick();
    void btnDisEnableClick();
    void SpeedButton5Click();
    // Shows the link mode's fields; with defaults the row takes the link
    // mode's address, port and baud rate as well.
    void ApplyLinkModeLayout(bool withDefaults);

protected:
    void firstShow() override { FormShow(); }

private:
    enum class State { Browse, Edit, Insert };
    void buildRegisterPage();
    void buildManagementPage();
    void reload(qint64 selectRowId);
    void showRow(int row);
    void showFields();
    void fieldEdited();
    // The current row's MachineID before a command's text; false (after
    // "请先登记指纹机!") when no terminal is registered.
    bool commandTarget(QString *machineId);
    void tellCommand(bool ok, const QString &machineId, const char *done, const char *failed);

    RowTableModel<TerminalRow> *m_model = nullptr;
    std::unique_ptr<TimeClockDevice> m_device;
    TerminalConnection m_connection;
    TerminalRow m_row;
    State m_state = State::Browse;
    bool m_filling = false;
};

} // namespace lumba::hr
