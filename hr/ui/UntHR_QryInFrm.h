#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "hr/HrQuery.h"

#include <QHash>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lumba::hr {

// The HR query panel: one page per list (employees, leave, awards,
// department moves, dismissals, overtime, hand-written punches); only the
// page the list asks for is shown. "确定" builds the page's statement and
// hands it to the list, which reopens with it; "退出" and Esc leave the
// list as it was.
class TFrmHR_QryInFrm : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHR_QryInFrm(AppContext &ctx, QWidget *parent = nullptr);

    QString PageName;
    // The department chosen on the panel.
    QString DepartmentSN;
    QString DepartmentName;
    // The award page starts at this type ("奖励", "惩罚", or nothing).
    QString AwardType;
    std::function<void(const HrListQuery &)> reopenList;

    // The controls of one page; those a page lacks stay null.
    struct Page
    {
        QWidget *sheet = nullptr;
        QDateEdit *start = nullptr;
        QDateEdit *end = nullptr;
        QLineEdit *employee = nullptr;
        QLineEdit *department = nullptr;
        QPushButton *btnDepartment = nullptr;
        QComboBox *position = nullptr;
        QLineEdit *title = nullptr;
        QComboBox *education = nullptr;
        QComboBox *employeType = nullptr;
        QComboBox *politics = nullptr;
        QComboBox *saler = nullptr;
        QComboBox *online = nullptr;
        QComboBox *leaveType = nullptr;
        QComboBox *awardType = nullptr;
    };
    Page page(const QString &key) const { return m_pages.value(key); }

    QTabWidget *pgc = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

    void BtnSaveClick();
    void ChooseDepartment();
    // What the shown page asks for.
    HrQueryInput input() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    Page buildPage(const QString &key, const QString &caption);
    void fillLists();

    QHash<QString, Page> m_pages;
    bool m_shown = false;
};

} // namespace lumba::hr
