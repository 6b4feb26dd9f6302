#pragma once

#include "core/DataModules.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/Prompter.h"
#include "hr/CorpTree.h"
#include "hr/ui/HrBillWidgets.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

#include <QTableView>
#include <functional>
#include <optional>

namespace lumba::hr {

// The HR bill lists (leave, awards, moves, dismissals): on opening the
// bills of this month, then what the query panel selects; the tree's node
// filters the rows held (a company by HotelID, a department by
// DepartmentSN, both as prefixes) until another node is chosen. 编辑 and a
// double click open the editor on the current row, 新增 on a new bill;
// after the editor the rows are read again.
class HrBillListBase : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    HrBillListBase(AppContext &ctx, QWidget *parent, const QString &caption, QString pageKey, QStringList reportTitle);

    QTableView *grid = nullptr;
    const QString pageKey;
    const QStringList reportTitle;

    // The row the grid's cursor is on; -1 on an empty list.
    int currentRow() const;
    // Reads the rows again with the statement in force (the month's, or
    // the query panel's last one).
    virtual void reload() = 0;

    virtual void btnAddClick() = 0;
    virtual void btnDelClick() = 0;
    void BtnSaveClick();
    void btnFindClick();
    void btnPrintGridClick();
    void btnExportClick();

protected:
    void showEvent(QShowEvent *e) override;
    void tvChange(QTreeWidgetItem *) override { refilter(); }
    // The editor on the current row ("mod").
    virtual void editCurrent() = 0;
    virtual void refilter() = 0;
    virtual int rowCount() const = 0;
    virtual QAbstractItemModel *gridModel() const = 0;
    // The statement the list shows from now on.
    virtual void openQuery(const SqlFilter &filter) = 0;
    virtual void openMonth() = 0;
    void selectRow(int row);

private:
    bool m_opened = false;
};

// The rows of one kind of bill: everything read, and the model showing
// those under the tree's node.
template <typename Bill>
class HrBillList : public HrBillListBase
{
public:
    using Loader = std::function<QList<Bill>(const SqlFilter *filter)>;

    HrBillList(AppContext &ctx, QWidget *parent, const QString &caption, const QString &pageKey,
               const QStringList &reportTitle, QList<RowColumn<Bill>> columns, std::function<QString(const Bill &)> id)
        : HrBillListBase(ctx, parent, caption, pageKey, reportTitle),
          m_model(new RowTableModel<Bill>(std::move(columns), id, this)), m_id(std::move(id))
    {
        grid->setModel(m_model);
    }

    RowTableModel<Bill> *model() const { return m_model; }
    const QList<Bill> &allRows() const { return m_all; }
    const Bill *current() const
    {
        const int r = currentRow();
        return m_model->isRow(r) ? &m_model->row(r) : nullptr;
    }

    void reload() override
    {
        const QString keep = current() ? m_id(*current()) : QString();
        runQuietly(QStringLiteral("bill list"), [&] { m_all = m_load(m_query ? &*m_query : nullptr); });
        refilter();
        const int r = m_model->rowOfId(keep);
        if (r >= 0)
            selectRow(r);
    }

protected:
    // The bill editor, modally, on the list's rows ("add" a new bill, "mod"
    // the current one); then the rows are read again.
    template <typename Editor>
    void showEditor(const QString &mode)
    {
        Editor editor(this->context(), *m_model, currentRow(), this);
        editor.EditMode = mode;
        editor.ShowModal();
        reload();
    }
    // 删除: an approved bill is refused with "已经执行,不能删除!", any other
    // goes through core's confirmed delete and the bill's own delete.
    void deleteCurrent(const std::function<bool(const Bill &)> &approved,
                       const std::function<BillWrite(const Bill &)> &remove)
    {
        const Bill *b = current();
        if (b && approved(*b)) {
            prompter().warning(kBillExecutedText);
            return;
        }
        const Bill bill = b ? *b : Bill();
        if (deleteBillAsked(*this, !b, [&] { return remove(bill); }))
            reload();
    }
    // How the rows are read: the filter of the query panel, or null for
    // this month's.
    void setLoader(Loader load) { m_load = std::move(load); }
    void openQuery(const SqlFilter &filter) override
    {
        m_query = filter;
        reload();
    }
    void openMonth() override
    {
        m_query.reset();
        reload();
    }
    void refilter() override
    {
        QList<Bill> shown;
        for (const Bill &b : m_all)
            if (underNode(NodeCode, b.HotelID, b.DepartmentSN))
                shown.append(b);
        m_model->setRows(shown);
        grid->resizeColumnsToContents();
        if (!shown.isEmpty())
            selectRow(0);
    }
    int rowCount() const override { return m_model->rowCount(); }
    QAbstractItemModel *gridModel() const override { return m_model; }

private:
    RowTableModel<Bill> *m_model;
    std::function<QString(const Bill &)> m_id;
    Loader m_load;
    std::optional<SqlFilter> m_query;
    QList<Bill> m_all;
};

// The lists of the bills that take effect when saved (moves, dismissals):
// 新增 puts a new bill of the tree's node into the list and opens the
// editor on it; 删除 asks, then deletes.
template <typename Bill, typename Editor>
class HrStaffList : public HrBillList<Bill>
{
public:
    using HrBillList<Bill>::HrBillList;

    void btnAddClick() override
    {
        const auto bill = screenResult(this->prompter(), QStringLiteral("操作失败!"), [&] { return m_newBill(); });
        if (!bill)
            return;
        // The new bill stands in the list while its editor is open.
        this->selectRow(this->model()->appendRow(*bill));
        showDetail(*bill, true);
    }
    void btnDelClick() override
    {
        this->deleteCurrent([](const Bill &) { return false; }, [this](const Bill &b) {
            m_remove(b);
            return BillWrite::Done;
        });
    }

protected:
    void setActions(std::function<Bill()> newBill, std::function<void(const Bill &)> remove)
    {
        m_newBill = std::move(newBill);
        m_remove = std::move(remove);
    }
    void editCurrent() override
    {
        if (const Bill *b = this->current())
            showDetail(*b, false);
    }

private:
    void showDetail(const Bill &bill, bool isNew)
    {
        Editor editor(this->context(), bill, isNew, this);
        editor.ShowModal();
        this->reload();
    }

    std::function<Bill()> m_newBill;
    std::function<void(const Bill &)> m_remove;
};

// The grid's text for an approval flag.
inline QString auditStateText(bool approved)
{
    return approved ? QStringLiteral("审核") : QStringLiteral("草稿");
}

} // namespace lumba::hr
