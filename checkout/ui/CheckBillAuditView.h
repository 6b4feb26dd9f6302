#pragma once

#include "checkout/SettledBillLists.h"
#include "core/ui/RowTableModel.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QTableView;

namespace lumba {
class Db;
class Prompter;
class TitleSortedGrid;
}

namespace lumba::checkout {

// The three grids of the settled-bill lists: the bills of a statement
// ("单据核查", two-level titles and footer sums), and for the current bill its
// order lines and its payments. The front desk and the back office differ in
// the rate column's form and the line grid's captions.
class CheckBillAuditView : public QWidget
{
    Q_OBJECT
public:
    CheckBillAuditView(Db &db, Prompter &prompter, bool backOffice, QWidget *parent = nullptr);
    ~CheckBillAuditView() override;

    // Runs a statement; the current bill's grids follow its first row.
    void run(const SettledBillQuery &query);
    // The current bill (in the order shown); null when the list is empty.
    const CheckoutHeader *currentBill() const;
    bool isEmpty() const;

    QTableView *DataGrid = nullptr;
    QTableView *ItemBillGrid = nullptr;
    QTableView *PayGrid = nullptr;
    QLabel *billFooter = nullptr;
    QLabel *payFooter = nullptr;
    RowTableModel<CheckoutHeader> *bills() const { return m_bills.get(); }
    RowTableModel<orders::OrderLine> *lines() const { return m_lines.get(); }
    RowTableModel<CheckoutPayment> *payments() const { return m_payments.get(); }
    // The bill grid's sort: column and order (-1: none), as the title
    // clicks have cycled it.
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;
    // A click on a bill title: none, ascending, descending, none.
    void DataGridTitleClick(int column);

private:
    void qryCheckOutAfterScroll();
    void showFooters();

    Db &m_db;
    Prompter &m_prompter;
    bool m_backOffice;
    std::unique_ptr<RowTableModel<CheckoutHeader>> m_bills;
    std::unique_ptr<RowTableModel<orders::OrderLine>> m_lines;
    std::unique_ptr<RowTableModel<CheckoutPayment>> m_payments;
    TitleSortedGrid *m_sorted = nullptr;
    QString m_shownKtsn;
};

} // namespace lumba::checkout
