#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <QString>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace lumba::hr {

// The bank payroll file: the operator picks the wage items the bank needs,
// in its column order, the separator and the quoting, and writes the
// typed month's payroll into a text file for the bank.
class TFrmGZ_BankPutoutByMonth : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmGZ_BankPutoutByMonth(AppContext &ctx, QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *EdtYear = nullptr;
    QLineEdit *EdtMonth = nullptr;
    QListWidget *lstItems = nullptr;  // 工资数据项
    QListWidget *lstChosen = nullptr; // 银行需要的工资项
    QPushButton *btnOne = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnAll = nullptr;
    QPushButton *btnAllBack = nullptr;
    QButtonGroup *rgSeparator = nullptr; // 数据间隔符号
    QButtonGroup *rgQuote = nullptr;     // 数据项格式
    QPushButton *btnCreate = nullptr;    // 产生文档
    QPushButton *btnClose = nullptr;     // 退出 (the bar's)

    // Asks where the file goes: empty when the operator cancels. Tests
    // answer it themselves.
    std::function<std::optional<QString>()> chooseFile;

    void btnOneClick();
    void btnBackClick();
    void btnAllClick();
    void btnAllBackClick();
    void btnCreateClick();

protected:
    void firstShow() override;

private:
    std::optional<QString> askForFile();
};

} // namespace lumba::hr
