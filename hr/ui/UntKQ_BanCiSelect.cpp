/*
 * Lets the user pick a shift from the full list. On first show, the row whose code matches the
 * preset BcNo is selected. Confirming copies that row's code and name into BcNo and BcName and
 * accepts. 取消 clears both and rejects, while 退出 only rejects.
 */
#include "hr/ui/UntKQ_BanCiSelect.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmKQ_BanCiSelect::TFrmKQ_BanCiSelect(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_BanCiSelect"));
    setWindowTitle(QStringLiteral("选择班次"));
    // The added "退出" button is wired to reject alone, so BcNo and BcName keep their preset values.
    btnQuit = lumba::insertBarButton(Panel1, nullptr, QStringLiteral("btnQuit"), QStringLiteral("退出"));
    queryBox->setTitle(QStringLiteral("选择班次"));
    auto *layout = new QVBoxLayout(queryBox);
    m_model = makeShiftModel(this, PeriodTitles::BanCi);
    grid = makeShiftGrid(queryBox, m_model);
    layout->addWidget(grid);
    resize(760, 460);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmKQ_BanCiSelect::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmKQ_BanCiSelect::BtnExitClick);
    connect(btnQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, this, &TFrmKQ_BanCiSelect::BtnSaveClick);
}

void TFrmKQ_BanCiSelect::firstShow()
{
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_model->setRows(ShiftBook(db()).list()); });
    // The preset code is trimmed. An empty or unknown code selects the first row, and an empty
    // list selects nothing.
    const int preset = m_model->rowOfId(BcNo.trimmed());
    if (m_model->rowCount() > 0)
        grid->selectRow(preset >= 0 ? preset : 0);
}

void TFrmKQ_BanCiSelect::BtnSaveClick()
{
    const QModelIndex current = grid->currentIndex();
    // isRow also guards against an index that no longer matches the model's rows.
    if (!current.isValid() || !m_model->isRow(current.row()))
        return;
    const Shift &s = m_model->row(current.row());
    // A row with a blank code cannot be chosen, and the dialog stays open.
    if (s.Bc_no.trimmed().isEmpty())
        return;
    BcNo = s.Bc_no;
    BcName = s.Bc_nm;
    accept();
}

void TFrmKQ_BanCiSelect::BtnExitClick()
{
    // Clearing before reject lets the caller tell 取消 (both empty) apart from 退出 (preset kept).
    BcNo.clear();
    BcName.clear();
    reject();
}

} // namespace lumba::hr

#include "moc_UntKQ_BanCiSelect.cpp"
