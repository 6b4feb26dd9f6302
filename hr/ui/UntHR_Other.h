#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/HrBaseData.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::hr {

// The HR base data on six pages: company names, the department tree with
// its generated codes, employee types, leave types, dismissal types and
// positions. The buttons act on the page shown.
class TFrmHR_Other : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHR_Other(AppContext &ctx, QWidget *parent = nullptr);

    enum PageIndex { PageCorp, PageDepartment, PageEmployeType, PageLeaveType, PageDismissalType, PagePosition };

    QPushButton *btnAddData = nullptr;
    QString CurHotelID;
    QString CurDepartmentSN;

    // 公司结构
    QTreeWidget *CropTv = nullptr;
    QLineEdit *EdtHotelName = nullptr;
    QLineEdit *EdtHotelHpCode = nullptr;
    QLineEdit *EdtHotelID = nullptr;
    // 部门结构
    QTreeWidget *Tv = nullptr;
    QLineEdit *EdtDepartmentName = nullptr;
    QLineEdit *EdtBmHlpCode = nullptr;
    QLineEdit *EdtDepartmentSN = nullptr;

    // One code-list page: its grid and editors.
    struct ListPage
    {
        CodeList list;
        QTableView *grid = nullptr;
        RowTableModel<CodeItem> *model = nullptr;
        QLineEdit *name = nullptr;
        QCheckBox *isXiu = nullptr;
        bool pendingNew = false;
    };
    ListPage &listPage(int pageIndex) { return m_lists[pageIndex - PageEmployeType]; }

    void BuildTree(QTreeWidget *tree, bool companiesOnly);
    void btnAddDataClick();
    void btnDelClick();
    void BtnSaveClick();
    void pgcChange(int index);
    void CropTvChange(QTreeWidgetItem *item);
    void TvChange(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildCorpPage(QWidget *page);
    QWidget *buildDepartmentPage(QWidget *page);
    void buildListPage(CodeList list, const QString &title, const QString &column, const QString &caption);
    void showCompany();
    void showDepartment();
    void reloadList(ListPage &page, const QString &select = {});
    void showListRow(ListPage &page);
    void saveCompany();
    void saveDepartment();
    void addDepartment();
    void deleteDepartment();
    void addItem(ListPage &page);
    void saveItem(ListPage &page);
    void deleteItem(ListPage &page);
    HrBaseData data();

    QList<ListPage> m_lists;
    std::optional<Department> m_department; // shown in the department editors
    bool m_newDepartment = false;
    bool m_shown = false;
};

} // namespace lumba::hr
