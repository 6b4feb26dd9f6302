/*
 * A pop-up list over a LookupList. The grid shows the list's model, and the current row is kept
 * the same in both directions: grid selection to data set, and data set to grid through
 * syncFromDataset. A click, a double-click, the choose button or Enter calls choose, which sets
 * m_chosen and hides. Esc or a click outside only hides. hideEvent then emits listClosed with the
 * flag. showEvent clears the flag, so each opening starts as "not chosen".
 */
#include "core/ui/SelDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSizeGrip>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba {

// Qt::Popup makes Qt close the window on a click outside it, which goes through hideEvent with
// m_chosen still false.
TFrmSelDialog::TFrmSelDialog(QWidget *owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmSelDialog"));
    // Font and palette set on the owner carry over into this separate window.
    setAttribute(Qt::WA_WindowPropagation);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    setStyleSheet(QStringLiteral("#FrmSelDialog { border: 1px solid #5b7fa6; background: #f4f7fb; }"));

    ChoiceDbGrid = new QTableView(this);
    ChoiceDbGrid->setObjectName(QStringLiteral("ChoiceDbGrid"));
    ChoiceDbGrid->horizontalHeader()->hide();
    ChoiceDbGrid->verticalHeader()->hide();
    // Row height is the font's line height plus 8 pixels, e.g. a 16-pixel font gives 24-pixel
    // rows.
    ChoiceDbGrid->verticalHeader()->setDefaultSectionSize(ChoiceDbGrid->fontMetrics().height() + 8);
    ChoiceDbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ChoiceDbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ChoiceDbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ChoiceDbGrid->setAlternatingRowColors(true);
    ChoiceDbGrid->setWordWrap(false);
    // Enter and Esc must be caught here, before the table view consumes them; see eventFilter.
    ChoiceDbGrid->installEventFilter(this);
    layout->addWidget(ChoiceDbGrid, 1);

    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 0, 0);
    barLayout->setSpacing(2);
    // The buttons never take focus, so the keyboard stays in the grid and its keys keep reaching
    // the filter.
    const auto toolButton = [bar](const char *name, const QString &tip) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        return b;
    };
    btnPrior = toolButton("btnPrior", QStringLiteral("上一条"));
    btnPrior->setArrowType(Qt::UpArrow);
    btnNext = toolButton("btnNext", QStringLiteral("下一条"));
    btnNext->setArrowType(Qt::DownArrow);
    btnExit = toolButton("btnExit", QStringLiteral("选择"));
    btnExit->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    barLayout->addWidget(btnPrior);
    barLayout->addWidget(btnNext);
    barLayout->addStretch(1);
    barLayout->addWidget(btnExit);
    barLayout->addWidget(new QSizeGrip(bar), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addWidget(bar);

    // The step goes through the data set and is clamped to its rows: with 5 rows, -1 at row 0
    // stays 0 and +1 at row 4 stays 4. The data set's currentRowChanged then moves the grid.
    const auto step = [this](int by) {
        if (!m_ds || m_ds->isEmpty())
            return;
        m_ds->setCurrentRow(qBound(0, m_ds->currentRow() + by, m_ds->recordCount() - 1));
    };
    connect(btnPrior, &QToolButton::clicked, this, [step] { step(-1); });
    connect(btnNext, &QToolButton::clicked, this, [step] { step(1); });
    connect(btnExit, &QToolButton::clicked, this, &TFrmSelDialog::choose);
    // A single click already takes the row; the double-click connection only chooses again on an
    // already hidden list.
    connect(ChoiceDbGrid, &QTableView::clicked, this, &TFrmSelDialog::choose);
    connect(ChoiceDbGrid, &QTableView::doubleClicked, this, &TFrmSelDialog::choose);
}

void TFrmSelDialog::setDataset(LookupList *ds)
{
    // Both the old data set and its model are cut off, so their later signals no longer reach this
    // list.
    if (m_ds)
        disconnect(m_ds.data(), nullptr, this, nullptr);
    if (m_ds)
        disconnect(m_ds->model(), nullptr, this, nullptr);
    m_ds = ds;
    // setModel gives the grid a new selection model, which is why the connection to it below is
    // made after this line.
    ChoiceDbGrid->setModel(ds ? ds->model() : nullptr);
    if (!ds)
        return;
    // The grid and the data set keep one current row.
    connect(ds, &LookupList::currentRowChanged, this, &TFrmSelDialog::syncFromDataset);
    // After a reload the columns are re-measured to the new contents and the data set's current
    // row is shown again.
    connect(ds->model(), &QAbstractItemModel::modelReset, this, [this] {
        ChoiceDbGrid->resizeColumnsToContents();
        syncFromDataset();
    });
    connect(ChoiceDbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // An invalid current index, as during a reset, leaves the data set's row alone.
                if (m_ds && current.isValid())
                    m_ds->setCurrentRow(current.row());
            });
    ChoiceDbGrid->resizeColumnsToContents();
    syncFromDataset();
}

void TFrmSelDialog::syncFromDataset()
{
    // Without a data set or with no current row (negative), the grid keeps what it shows.
    if (!m_ds || m_ds->currentRow() < 0)
        return;
    const QModelIndex idx = m_ds->model()->index(m_ds->currentRow(), 0);
    // The current index is set only when the row differs; selecting and scrolling happen every
    // time so the row stays highlighted and visible.
    if (ChoiceDbGrid->currentIndex().row() != idx.row())
        ChoiceDbGrid->setCurrentIndex(idx);
    ChoiceDbGrid->selectRow(idx.row());
    ChoiceDbGrid->scrollTo(idx);
}

int TFrmSelDialog::columnsWidth() const
{
    // The width is 11 plus each column's width plus 1, e.g. columns of 80 and 60 give 11 + 81 + 61
    // = 153.
    int w = 11;
    if (m_ds)
        for (int c = 0; c < m_ds->model()->columnCount(); ++c)
            w += ChoiceDbGrid->columnWidth(c) + 1;
    return w;
}

void TFrmSelDialog::choose()
{
    // The flag is set before hide, because hideEvent reads it when it emits listClosed.
    m_chosen = true;
    hide();
}

void TFrmSelDialog::showEvent(QShowEvent *e)
{
    // Cleared on every showing, so a close by Esc or an outside click reports no choice.
    m_chosen = false;
    QWidget::showEvent(e);
    syncFromDataset();
    ChoiceDbGrid->setFocus(Qt::PopupFocusReason);
}

void TFrmSelDialog::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Emitted on every hide, whichever way the list was closed.
    emit listClosed(m_chosen);
}

bool TFrmSelDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter, Return and Esc on the grid are taken; any other key, such as the arrows, goes on
    // to the grid.
    if (watched == ChoiceDbGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_SelDialog.cpp"
