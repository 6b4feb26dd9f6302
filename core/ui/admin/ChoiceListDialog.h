#pragma once

#include <QDialog>
#include <QString>

class QAbstractItemModel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {

class Prompter;

// A plain modal list to pick one row from, with a filter box over every
// column. The rows come as a grid model (a RowTableModel of the caller's
// typed rows); the dialog answers with the chosen row of that model.
class ChoiceListDialog : public QDialog
{
    Q_OBJECT
public:
    ChoiceListDialog(Prompter &prompter, const QString &title, QAbstractItemModel *rows, const QString &emptyChoiceText,
                     QWidget *parent = nullptr);

    // The chosen row of the model after "确定"; -1 when abandoned.
    int chosenRow = -1;
    QLineEdit *edtFilter = nullptr;
    QTableView *grid = nullptr;

    void btnOkClick();

private:
    Prompter &m_prompter;
    QSortFilterProxyModel *m_filter = nullptr;
    QString m_emptyChoiceText;
};

} // namespace lumba
