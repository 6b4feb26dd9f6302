#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>

class QLineEdit;
class QTableWidget;

namespace lumba {

class Prompter;

// A plain modal list to pick one row from, with a filter box: the stand-in
// for the employee and warehouse pickers of the areas that are not here yet.
class ChoiceListDialog : public QDialog
{
    Q_OBJECT
public:
    using Column = QPair<QString, QString>; // (column, caption)

    ChoiceListDialog(Prompter &prompter, const QString &title, const QList<Column> &columns, const QList<QSqlRecord> &rows,
                     const QString &emptyChoiceText, QWidget *parent = nullptr);

    // The chosen row after "确定"; empty when abandoned.
    QSqlRecord chosen;
    QLineEdit *edtFilter = nullptr;
    QTableWidget *grid = nullptr;

    void btnOkClick();

private:
    void applyFilter(const QString &text);

    Prompter &m_prompter;
    QList<QSqlRecord> m_rows;
    QString m_emptyChoiceText;
};

} // namespace lumba
