#pragma once

#include "core/ui/LookupList.h"

#include <QPointer>
#include <QWidget>

class QTableView;
class QToolButton;

namespace lumba {

// The choice list of the code-lookup field: a pop-up without caption, with
// a sizing grip, over a read-only grid of the list's columns. A click
// on a row, a double-click, the choose button or Enter takes the current
// row; Esc or a click elsewhere closes it without a choice.
class TFrmSelDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSelDialog(QWidget *owner);

    QTableView *ChoiceDbGrid = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnExit = nullptr; // takes the current row

    void setDataset(LookupList *ds);
    LookupList *dataset() const { return m_ds.data(); }
    // 11 plus every column's width plus 1.
    int columnsWidth() const;
    bool chosen() const { return m_chosen; }

    // Marks the current row as chosen and closes.
    void choose();

signals:
    // The list closed; `chosen` tells whether a row was taken.
    void listClosed(bool chosen);

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncFromDataset();

    QPointer<LookupList> m_ds;
    bool m_chosen = false;
};

} // namespace lumba
