/*
 * Lists every shift in a grid and opens the shift editor to add or change one, or deletes the
 * current shift after a question. Each change reads the list again through OpenShiftList. That
 * method remembers the current shift's code before the model's rows are replaced, so the cursor
 * stays on the same shift after the reload. Every ShiftBook call runs inside runScreenAction,
 * which shows the given failure message when the call fails.
 */
#include "hr/ui/UntKQ_BanCi.h"
#include "core/DataHelpers.h"
#include "core/ui/ScreenAction.h"
#include "hr/ui/UntKQ_BanCiDetail.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmKQ_BanCi::TFrmKQ_BanCi(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_BanCi"));
    setWindowTitle(QStringLiteral("班次资料"));
    pgc->setTabText(0, QStringLiteral("班次资料"));
    BtnSave->setText(QStringLiteral("编辑"));

    auto *layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(2, 2, 2, 2);
    m_model = makeShiftModel(this, PeriodTitles::BanDuan);
    grid = makeShiftGrid(TabSheet1, m_model);
    layout->addWidget(grid);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmKQ_BanCi::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmKQ_BanCi::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmKQ_BanCi::btnDelClick);
    connect(grid, &QTableView::doubleClicked, this, &TFrmKQ_BanCi::BtnSaveClick);
}

void TFrmKQ_BanCi::firstShow()
{
    OpenShiftList();
}

void TFrmKQ_BanCi::OpenShiftList()
{
    // Takes the grid's current row, or row 0 when nothing is current. Its code is read here
    // because setRows replaces every row below.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QString current = m_model->isRow(row) ? m_model->row(row).Bc_no : QString();
    // When the list call fails, the message is shown and the reselection below works on whatever
    // rows the model then holds.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_model->setRows(ShiftBook(db()).list()); });
    const int again = m_model->rowOfId(current);
    // Goes back to the remembered shift, or to the first row when it is gone (for example after it
    // was deleted). An empty list selects nothing.
    if (m_model->rowCount() > 0)
        grid->selectRow(again >= 0 ? again : 0);
}

void TFrmKQ_BanCi::ShowDetail(const QString &mode)
{
    // The editor is modal and lives on the stack, so it is gone when this method returns.
    TFrmKQ_BanCiDetail editor(context(), this);
    editor.EditMode = mode;
    // Only mode "mod" copies the current row into Original. BtnSaveClick has already checked that
    // a valid row is current.
    if (mode == QLatin1String("mod"))
        editor.Original = m_model->row(grid->currentIndex().row());
    editor.ShowModal();
    // An empty savedCode means nothing was stored (a cancel, a failed save or an unchanged shift),
    // so the list is not read again.
    if (!editor.savedCode().isEmpty()) {
        // After the reload, the saved code is selected explicitly, so a newly added shift becomes
        // current instead of the previously remembered one.
        OpenShiftList();
        const int row = m_model->rowOfId(editor.savedCode());
        if (row >= 0)
            grid->selectRow(row);
    }
}

void TFrmKQ_BanCi::btnAddClick()
{
    ShowDetail(QStringLiteral("add"));
}

void TFrmKQ_BanCi::BtnSaveClick()
{
    // Reached from the 编辑 button and from a double-click. With no rows or no current cell there is
    // nothing to edit.
    if (m_model->rowCount() == 0 || !grid->currentIndex().isValid())
        return;
    ShowDetail(QStringLiteral("mod"));
}

void TFrmKQ_BanCi::btnDelClick()
{
    const bool empty = m_model->rowCount() == 0 || !grid->currentIndex().isValid();
    // The empty flag lets DeleteRecordAsk handle the case of no current record. A false answer
    // stops the delete.
    if (!lumba::DeleteRecordAsk(prompter(), empty))
        return;
    // The code is read before the reload replaces the rows.
    const QString code = m_model->row(grid->currentIndex().row()).Bc_no;
    runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { ShiftBook(db()).remove(code); });
    // The list is read again even when the delete failed.
    OpenShiftList();
}

} // namespace lumba::hr

#include "moc_UntKQ_BanCi.cpp"
