#include "core/ui/admin/ChoiceListDialog.h"
#include "core/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumba {

ChoiceListDialog::ChoiceListDialog(Prompter &prompter, const QString &title, const QList<Column> &columns,
                                   const QList<QSqlRecord> &rows, const QString &emptyChoiceText, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_rows(rows), m_emptyChoiceText(emptyChoiceText)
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

    grid = new QTableWidget(int(rows.size()), int(columns.size()), this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    QStringList captions;
    for (const Column &c : columns)
        captions << c.second;
    grid->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r].value(columns[c].first).toString()));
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

    connect(edtFilter, &QLineEdit::textChanged, this, &ChoiceListDialog::applyFilter);
    connect(ok, &QPushButton::clicked, this, &ChoiceListDialog::btnOkClick);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &ChoiceListDialog::btnOkClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void ChoiceListDialog::applyFilter(const QString &text)
{
    const QString t = text.trimmed();
    for (int r = 0; r < grid->rowCount(); ++r) {
        bool match = t.isEmpty();
        for (int c = 0; !match && c < grid->columnCount(); ++c)
            match = grid->item(r, c)->text().contains(t, Qt::CaseInsensitive);
        grid->setRowHidden(r, !match);
    }
}

void ChoiceListDialog::btnOkClick()
{
    const int r = grid->currentRow();
    if (r < 0 || r >= m_rows.size() || grid->isRowHidden(r)) {
        m_prompter.information(m_emptyChoiceText);
        return;
    }
    chosen = m_rows[r];
    accept();
}

} // namespace lumba
