#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/TicketCodes.h"
#include "customer/TicketRows.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolBox;

namespace lumba::customer {

// The upkeep of the ticket or coupon types, one window for both families:
// the types in a grid on the left, the current type's fields on the right
// and, below them, three folding groups for the cash value and the two
// lists of bound items. A type is stored by "保存" and also when the
// operator moves to another type with changes pending; a type without a
// name is never stored. Bound items are written at once.
class TicketTypeWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    TicketTypeWindow(AppContext &ctx, QWidget *parent, TicketFamily family);

    enum class TypeColumn { CheckTypeName, IsSystem, SaleValue };
    enum class BoundColumn { BindItemTypeFlag, BindItemID, BindItemName };

    QTableView *dbgType = nullptr;
    QLineEdit *EdtCheckTypeID = nullptr;
    QLineEdit *EdtCheckTypeName = nullptr;
    QLineEdit *EdtSaleValue = nullptr;
    QRadioButton *rbKind[3] = {};
    QRadioButton *rbStopYes = nullptr;
    QRadioButton *rbStopNo = nullptr;
    QToolBox *groups = nullptr;
    QLineEdit *EdtCashValue = nullptr;     // group 1
    QLineEdit *EdtDiscountValue = nullptr; // group 3
    QTableView *dbgGoods = nullptr;        // group 2
    QTableView *dbgDiscount = nullptr;     // group 3
    QPushButton *btnAdd1 = nullptr;
    QPushButton *btnDel1 = nullptr;
    QPushButton *btnAdd2 = nullptr;
    QPushButton *btnDel2 = nullptr;

    void btnAddClick();
    void BtnSaveClick();
    void btnDelClick();
    void btnAdd1Click();
    void btnAdd2Click();
    void btnDel1Click();
    void btnDel2Click();
    // An item refused by the goods list (P2/Q2) or the discount list
    // (P3/Q3) because the list has it already: "绑定项目编码重复!".
    void qryBindItemP2PostError();
    void qryBindItemP3PostError();

    RowTableModel<TicketType> *types() const { return m_types; }
    RowTableModel<BoundItem> *goods() const { return m_goods; }
    RowTableModel<BoundItem> *discounts() const { return m_discounts; }
    // The type the fields show; -1 when the grid is empty.
    int currentType() const { return m_current; }
    bool pending() const { return m_dirty; }

protected:
    void firstShow() override;

private:
    void FormShow();
    void loadTypes(const QString &keepId);
    void rowChanged(int row);
    // Stores the pending changes of the current type; false when they were
    // refused or failed (the operator was told).
    bool postPending();
    void showCurrent();
    void takeFields();
    void qryCheckTypeAfterScroll();
    void bindInto(const QString &list);
    void unbindFrom(const QString &list, QTableView *grid);
    void selectRow(int row);

    TicketFamily m_family;
    QButtonGroup *m_kindGroup = nullptr;
    QButtonGroup *m_stopGroup = nullptr;
    RowTableModel<TicketType> *m_types = nullptr;
    RowTableModel<BoundItem> *m_goods = nullptr;
    RowTableModel<BoundItem> *m_discounts = nullptr;
    int m_current = -1;
    bool m_dirty = false;
    bool m_filling = false;
};

} // namespace lumba::customer
