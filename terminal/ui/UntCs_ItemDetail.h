#pragma once

#include "terminal/PriceList.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QTableView;

namespace lumba {
class AppContext;
template <typename Row>
class RowTableModel;
} // namespace lumba

namespace lumba::terminal {

class KioskButton;

// The kiosk's price list, docked by "营业项目": the category buttons, 8 by
// 2, over the grid of the chosen category's items with their prices. The
// page only reads.
class TFrmCs_ItemDetail : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmCs_ItemDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCs_ItemDetail() override;

    // The grid's columns, in their order.
    enum Column { ItemID, ItemName, Price, UnitID, isTime, TimeMuch, ItemTypeName, ColumnCount };

    QWidget *fcButGroup = nullptr;
    std::array<KioskButton *, CategoryPager::kButtons> T{}; // T1 is T[0]
    QGroupBox *GBox = nullptr;
    QTableView *DBGridEh1 = nullptr;

    const CategoryPager &pager() const { return m_pager; }
    const RowTableModel<PriceListItem> &qryItem() const { return *m_items; }

    void ShowTypePage(int page);
    void OpenTypeItems(const QString &key);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void LoadItemTypes();
    void showButtons();
    void TClick(int n);
    void fcButGroupChange(KioskButton *button);
    void scaleToPage();

    AppContext &m_ctx;
    CategoryPager m_pager;
    RowTableModel<PriceListItem> *m_items = nullptr;
    bool m_shown = false;
};

} // namespace lumba::terminal
