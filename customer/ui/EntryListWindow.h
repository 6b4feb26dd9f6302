#pragma once

#include "core/Prompter.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>

namespace lumba::customer {

// A customer-service list of entries made in an entry dialog (coaching
// sales and uses, points redemptions), each keyed by its OpLsh. 新增, 编辑
// and a double click open the dialog; what it saves stands in the grid at
// once (an edited row in its place, a new one at the end, where it stays
// until the list is read again). 编辑 and 删除 refuse a final entry with
// "<why>,不能编辑!" / "<why>,不能删除!"; 删除 asks first and says "删除失败!"
// when the entry went final (or away) on another workstation meanwhile.
// The list's search area goes above the grid in listLayout().
template <typename Row, typename Detail>
class EntryListWindow : public TFrmPub_UntRightMain
{
public:
    QTableView *DataGrid = nullptr;

    void btnAddClick() { OpenDetail(QStringLiteral("add")); }
    void BtnSaveClick() // 编辑
    {
        const int r = currentRow();
        if (r < 0)
            return;
        if (isFinal(m_rows->row(r))) {
            prompter().information(m_finalText + QStringLiteral(",不能编辑!"));
            return;
        }
        OpenDetail(QStringLiteral("edit"));
    }
    void btnDelClick()
    {
        const int r = currentRow();
        if (r < 0)
            return;
        const Row row = m_rows->row(r);
        if (isFinal(row)) {
            prompter().information(m_finalText + QStringLiteral(",不能删除!"));
            return;
        }
        if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
            return;
        if (!storeReachable())
            return;
        bool removed = false;
        if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { removed = removeStored(row.OpLsh); }))
            return;
        if (!removed) {
            prompter().information(QStringLiteral("删除失败!"));
            return;
        }
        m_rows->removeRowAt(r);
    }
    // The entry dialog, modally: "add" a new entry, "edit" the current one.
    void OpenDetail(const QString &mode)
    {
        const int at = currentRow();
        Detail detail(context(), this);
        detail.setAttribute(Qt::WA_DeleteOnClose, false);
        detail.FormMode = mode;
        if (mode == QLatin1String("edit"))
            detail.Row = m_rows->row(at);
        runModal(&detail);
        if (!detail.Saved)
            return;
        if (mode == QLatin1String("edit") && m_rows->isRow(at) && m_rows->row(at).OpLsh == detail.Row.OpLsh) {
            m_rows->setRow(at, detail.Row);
        } else {
            const int r = m_rows->appendRow(detail.Row);
            DataGrid->selectRow(r);
        }
    }

    // How the entry dialog is run (tests drive it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    // `finalText` says why a final entry is neither edited nor deleted;
    // `widths` are the grid's first columns' widths.
    EntryListWindow(AppContext &ctx, QWidget *parent, QString finalText, QList<RowColumn<Row>> columns,
                    std::initializer_list<int> widths)
        : TFrmPub_UntRightMain(ctx, parent), m_finalText(std::move(finalText))
    {
        btnAdd->setText(QStringLiteral("新增"));
        BtnSave->setText(QStringLiteral("编辑"));
        btnDel->setText(QStringLiteral("删除"));
        BtnExit->setText(QStringLiteral("关闭"));

        m_layout = new QVBoxLayout(TabSheet1);
        m_rows = new RowTableModel<Row>(std::move(columns), [](const Row &r) { return r.OpLsh; }, this);
        DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"), 32);
        DataGrid->setModel(m_rows);
        DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        int c = 0;
        for (const int w : widths)
            DataGrid->setColumnWidth(c++, w);
        m_layout->addWidget(DataGrid, 1);

        QObject::connect(btnAdd, &QPushButton::clicked, this, &EntryListWindow::btnAddClick);
        QObject::connect(BtnSave, &QPushButton::clicked, this, &EntryListWindow::BtnSaveClick);
        QObject::connect(DataGrid, &QTableView::doubleClicked, this, &EntryListWindow::BtnSaveClick);
        QObject::connect(btnDel, &QPushButton::clicked, this, &EntryListWindow::btnDelClick);
    }

    // Whether the entry is final (neither edited nor deleted).
    virtual bool isFinal(const Row &row) const = 0;
    // Deletes the entry unless it went final meanwhile; whether it did.
    // Throws DbError.
    virtual bool removeStored(const QString &opLsh) = 0;
    // Whether the database the entries are in can be reached (said when not).
    virtual bool storeReachable() { return true; }

    QVBoxLayout *listLayout() const { return m_layout; }
    const QList<Row> &rows() const { return m_rows->rows(); }
    void showRows(const QList<Row> &shown)
    {
        m_rows->setRows(shown);
        if (!shown.isEmpty())
            DataGrid->selectRow(0);
    }
    // The grid in print preview under the title (the PDF file when
    // printing goes to files), and exported to a file.
    QString printRows(const QString &title) { return previewGrid(context(), this, *m_rows, {title, QString()}); }
    void exportRows() { ExportGridToFile(m_rows); }

private:
    int currentRow() const
    {
        const int r = DataGrid->currentIndex().row();
        return m_rows->isRow(r) ? r : -1;
    }

    QString m_finalText;
    QVBoxLayout *m_layout = nullptr;
    RowTableModel<Row> *m_rows = nullptr;
};

} // namespace lumba::customer
