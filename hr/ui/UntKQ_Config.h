#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/AttendanceRules.h"

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace lumba::hr {

// The attendance rules and collection settings (">>考勤参数设置 "): the
// one row of rules, made with its defaults when the window first opens on
// an empty table. Only 保存 and 退出 act.
class TfrmKQ_Config : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TfrmKQ_Config(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    std::array<QSpinBox *, 6> EdtTolerance{}; // I_F_MAX, I_B_MIN, I_B_MAX, O_F_MIN, O_B_MAX, O_F_MAX
    QCheckBox *chkIsAutoCaiJ = nullptr;
    QLineEdit *EdtJg_Times = nullptr;
    std::array<QLineEdit *, 5> EdtTime{};
    QButtonGroup *rgErrChul = nullptr;      // ids 0 忽略, 1 产生错误日志文件
    QButtonGroup *rgBackFileMeans = nullptr; // ids 0, 1, 2
    QLineEdit *EdtBackFilePath = nullptr;
    QPushButton *sbFile = nullptr;
    QLineEdit *EdtBackupPath = nullptr; // "采集数据备份目录": not stored, kept hidden
    QPushButton *Button1 = nullptr;
    QCheckBox *chkIsDataBack = nullptr;
    QCheckBox *chkIsClear = nullptr;
    QComboBox *cbxBackFileFormat = nullptr;

    // Chooses a folder, starting from the given one; empty when cancelled.
    // The folder dialog unless set (tests answer here).
    std::function<QString(const QString &start)> chooseFolder;

    // The rules as the controls hold them.
    AttendanceRulesRow shownRules() const;

    void FormShow();
    void BtnSaveClick();
    void sbFileClick();
    void Button1Click();

protected:
    void firstShow() override { FormShow(); }

private:
    void showRules(const AttendanceRulesRow &r);
    void pickFolderInto(QLineEdit *editor);

    AttendanceRulesRow m_rules;
};

} // namespace lumba::hr
