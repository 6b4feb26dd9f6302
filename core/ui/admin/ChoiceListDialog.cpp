/*
 * Shows the caller's model through a filter proxy in a grid; typing in the filter box narrows the
 * rows, and OK or a double-click maps the grid's current row back to the source model, stores it
 * in chosenRow and accepts. Exit rejects and leaves chosenRow at -1.
 */
#include "core/ui/admin/ChoiceListDialog.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

ChoiceListDialog::ChoiceListDialog(Prompter &prompter, const QString &title, QAbstractItemModel *rows,
                                   const QString &emptyChoiceText, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_emptyChoiceText(emptyChoiceText)
{
    setWindowTitle(title);
    resize(560, 460);
    auto *lay = new QVBoxLayout(this);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("查找:"), this));
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    filterRow->addWidget(edtFilter, 1);
    lay->addLayout(filterRow);

    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(rows);
    // Column -1 lets a row pass when any of its columns contains the filter text.
    m_filter->setFilterKeyColumn(-1);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    grid = makeRowGrid(this, QStringLiteral("grid"));
    grid->setModel(m_filter);
    grid->resizeColumnsToContents();
    lay->addWidget(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *exit = new QPushButton(QStringLiteral("退 出"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    lay->addLayout(buttons);

    connect(edtFilter, &QLineEdit::textChanged, m_filter,
            [this](const QString &text) { m_filter->setFilterFixedString(text.trimmed()); });
    connect(ok, &QPushButton::clicked, this, &ChoiceListDialog::btnOkClick);
    connect(grid, &QTableView::doubleClicked, this, &ChoiceListDialog::btnOkClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void ChoiceListDialog::btnOkClick()
{
    // The grid shows proxy rows, which differ once filtered: if only source row 5 is visible, grid
    // row 0 maps to 5.
    const QModelIndex current = m_filter->mapToSource(grid->currentIndex());
    // With no current row (nothing picked, or the filter hid every row) the message is shown and
    // the dialog stays open.
    if (!current.isValid()) {
        m_prompter.information(m_emptyChoiceText);
        return;
    }
    chosenRow = current.row();
    accept();
}

} // namespace lumba

#include "moc_ChoiceListDialog.cpp"
