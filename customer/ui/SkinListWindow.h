#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <functional>

class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace lumba::customer {

// The skin lists (analyses, checks): 编辑 and 删除 in the bar after the
// list's own buttons and 查询 before 关闭; 查询 shows the search panel
// ("查询条件": the customer's number and name, the staff member, the list's
// own fields, the date range, "确定" and "关闭"), which is hidden until then
// and again by its 关闭. On opening the last eight days are searched.
class SkinListWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    QTableView *DbCheckGrid = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnQuery = nullptr;
    // The search panel.
    QWidget *pnlQuery = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtWaiter = nullptr;
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnClose = nullptr;

    void btnQueryClick();
    void btnCloseClick();
    // Searches with the panel's fields (the panel is hidden).
    virtual void btnFindClick() = 0;

protected:
    using TFrmPub_UntRightMain::TFrmPub_UntRightMain;

    // Puts 编辑 and 删除 in front of `before`, 查询 in front of 关闭.
    void addListButtons(QWidget *before);
    // Adds the search panel to `page`: `waiterCaption` heads the staff
    // field, `fromCaption` and `toCaption` the dates; `middle` puts the
    // list's own fields (in `box`) into the middle column.
    struct SearchCaptions
    {
        QString waiter;
        QString from;
        QString to;
    };
    void addSearchPanel(QVBoxLayout *page, const SearchCaptions &captions,
                        const std::function<void(QWidget *box, QFormLayout *column)> &middle = {});
    // The dates of the last eight days.
    void setOpeningDates();
};

} // namespace lumba::customer
