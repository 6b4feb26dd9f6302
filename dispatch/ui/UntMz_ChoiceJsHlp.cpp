/*
 * Modal technician picker for an order line, built on a TechnicianChoice that holds the queues,
 * candidates, current row, kind and supervisor. FormShow opens the choice for ItemSet, fills the
 * queue tree, and shows the candidates and the kind. The tree, grid, kind buttons, blank-board
 * button and supervisor button each update the choice and then redraw only what changed.
 * btnOkClick passes the typed number and the current row to accept; on success it writes back the
 * line and ChoiceResult. Every exit path sets ChoiceResult to "n". When a host is set, reason
 * prompts and slip printing go to the host.
 */
#include "dispatch/ui/UntMz_ChoiceJsHlp.h"
#include "core/RecordValues.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/DispatchSlip.h"
#include "dispatch/ui/DispatchPrinting.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::dispatch {

namespace {

using values::kFailure;

} // namespace

TFrmMz_ChoiceJsHlp::TFrmMz_ChoiceJsHlp(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_choice(std::make_unique<TechnicianChoice>(ctx.operatorDesk(), ctx.prompter, *this))
{
    setObjectName(QStringLiteral("FrmMz_ChoiceJsHlp"));
    setWindowTitle(QStringLiteral("请选择技师"));
    setEnterMovesFocus(false);
    // Esc does not close the dialog by itself; handleKey and reject send it through BtnExitClick
    // so the choice is cancelled.
    setEscapeCloses(false);

    const QFont big = dispatchDialogFont(this);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top, 1);

    // The queues.
    auto *left = new QVBoxLayout;
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderLabel(QStringLiteral("队列"));
    Tv->setFont(big);
    Tv->setMinimumWidth(150);
    Tv->setMaximumWidth(210);
    left->addWidget(Tv, 1);
    btnBbWaiter = new QPushButton(QStringLiteral("白板技师"), this);
    btnBbWaiter->setObjectName(QStringLiteral("btnBbWaiter"));
    left->addWidget(btnBbWaiter);
    top->addLayout(left);

    // The candidates.
    gbWaiters = new QGroupBox(this);
    gbWaiters->setObjectName(QStringLiteral("gbWaiters"));
    auto *gridBox = new QVBoxLayout(gbWaiters);
    GridWaiter = new QTableView(gbWaiters);
    GridWaiter->setObjectName(QStringLiteral("GridWaiter"));
    // The four column functions fill the grid, and the trailing function maps each candidate to
    // its WaiterCode.
    m_model = new RowTableModel<TechnicianCandidate>(
        {{QStringLiteral("工号"), [](const TechnicianCandidate &c) -> Cell { return c.WaiterCode; }},
         {QStringLiteral("性别"), [](const TechnicianCandidate &c) -> Cell { return c.Sex; }},
         {QStringLiteral("状态"), [](const TechnicianCandidate &c) -> Cell { return c.SvrShift; }},
         {QStringLiteral("备注"), [](const TechnicianCandidate &c) -> Cell { return c.WaiterMemo; }}},
        [](const TechnicianCandidate &c) { return c.WaiterCode; }, this);
    GridWaiter->setModel(m_model);
    GridWaiter->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridWaiter->setSelectionMode(QAbstractItemView::SingleSelection);
    GridWaiter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridWaiter->horizontalHeader()->setStretchLastSection(true);
    GridWaiter->horizontalHeader()->setFont(big);
    GridWaiter->verticalHeader()->setVisible(true); // the running row number
    GridWaiter->verticalHeader()->setDefaultSectionSize(34);
    GridWaiter->setFont(big);
    // The grid never takes focus, so typing stays in the number field while mouse clicks still
    // pick rows.
    GridWaiter->setFocusPolicy(Qt::NoFocus);
    gridBox->addWidget(GridWaiter);
    top->addWidget(gbWaiters, 1);

    // The kinds.
    gbShiftKind = new QGroupBox(QStringLiteral("上钟类型"), this);
    gbShiftKind->setObjectName(QStringLiteral("gbShiftKind"));
    auto *kindBox = new QVBoxLayout(gbShiftKind);
    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->setExclusive(true);
    for (int i = 0; i < TechnicianChoice::kinds().size(); ++i) {
        btnKinds << addKindButton(m_kindGroup, i, TechnicianChoice::kindCaption(i), 170, gbShiftKind);
        kindBox->addWidget(btnKinds.last());
    }
    kindBox->addStretch(1);
    top->addWidget(gbShiftKind);

    // The number, the supervisor and the two buttons.
    auto *bottom = new QGridLayout;
    lblInputCode = new QLabel(QStringLiteral("请输入工号"), this);
    lblInputCode->setObjectName(QStringLiteral("lblInputCode"));
    lblInputCode->setFont(big);
    lblInputCode->setCursor(Qt::PointingHandCursor);
    // The event filter turns a mouse release on this label into a click that opens the number pad.
    lblInputCode->installEventFilter(this);
    EdtWaiterCode = new QLineEdit(this);
    EdtWaiterCode->setObjectName(QStringLiteral("EdtWaiterCode"));
    EdtWaiterCode->setFont(big);
    EdtWaiterCode->setMinimumHeight(38);
    // With the input method off, key presses go straight to the field as plain characters.
    EdtWaiterCode->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The filter lets handleKey see F-keys, Home, End, Esc and '+' before the line edit does.
    EdtWaiterCode->installEventFilter(this);
    m_supervisorRow = makeSupervisorRow(QStringLiteral("跳牌/点钟/Call钟上钟审核"), this);
    btnChoiceAdminor = m_supervisorRow.button;
    EdtAdminName = m_supervisorRow.name;
    btnOk = new QPushButton(QStringLiteral(" + 确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    BtnExit = new QPushButton(QStringLiteral(" Esc 放弃"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    setCommandButtons({btnChoiceAdminor, btnOk, BtnExit, btnBbWaiter});
    bottom->addWidget(lblInputCode, 0, 0);
    bottom->addWidget(EdtWaiterCode, 0, 1);
    bottom->addWidget(btnChoiceAdminor, 0, 2);
    bottom->addWidget(btnOk, 0, 3);
    bottom->addWidget(m_supervisorRow.caption, 1, 0);
    bottom->addWidget(EdtAdminName, 1, 1);
    bottom->addWidget(BtnExit, 1, 3);
    bottom->setColumnStretch(1, 1);
    layout->addLayout(bottom);

    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_ChoiceJsHlp::btnOkClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmMz_ChoiceJsHlp::BtnExitClick);
    connect(btnChoiceAdminor, &QPushButton::clicked, this, &TFrmMz_ChoiceJsHlp::btnChoiceAdminorClick);
    connect(btnBbWaiter, &QPushButton::clicked, this, &TFrmMz_ChoiceJsHlp::btnBbWaiterClick);
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TvChange(node); });
    connect(m_kindGroup, &QButtonGroup::idClicked, this, &TFrmMz_ChoiceJsHlp::kindClick);
    connect(GridWaiter, &QTableView::clicked, this, [this](const QModelIndex &i) { GridWaiterClick(i.row()); });
    connect(GridWaiter, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { GridWaiterDblClick(i.row()); });
    // Enter in the number field confirms, just like '+'.
    connect(EdtWaiterCode, &QLineEdit::returnPressed, this, &TFrmMz_ChoiceJsHlp::btnOkClick);
    resize(920, 600);
}

TFrmMz_ChoiceJsHlp::~TFrmMz_ChoiceJsHlp() = default;

void TFrmMz_ChoiceJsHlp::setHost(TechnicianChoiceHost *host)
{
    m_host = host;
}

// The host is asked first. Without a host, a text prompt is shown.
QString TFrmMz_ChoiceJsHlp::changeReason(const QString &defaultReason)
{
    if (m_host)
        return m_host->changeReason(defaultReason);
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("请输入换技师原因"), QStringLiteral("请输入换技师原因"),
                                               QLineEdit::Normal, defaultReason, &ok);
    // Cancelling returns defaultReason. Confirming returns the typed text, even when it is empty.
    return ok ? text : defaultReason;
}

void TFrmMz_ChoiceJsHlp::printDispatchSlip(const orders::OrderLine &line)
{
    if (m_host) {
        m_host->printDispatchSlip(line);
        return;
    }
    SlipLine slip;
    // ShowOrder is the one numeric field; it becomes text for the slip.
    slip.ShowOrder = QString::number(line.ShowOrder);
    slip.WaiterCode = line.WaiterCode;
    slip.RoomDetailSN = line.RoomDetailSN;
    slip.NowShift = line.NowShift;
    slip.OldShift = line.OldShift;
    slip.DishName = line.DishName;
    runQuietly(QStringLiteral("TFrmMz_ChoiceJsHlp.printDispatchSlip"),
               [&] { PrintDispatchSlip(context(), context().curPosName, slip); });
}

void TFrmMz_ChoiceJsHlp::FormShow()
{
    if (!ItemSet)
        return;
    runScreenAction(prompter(), kFailure, [&] {
        // Only the exact lowercase "y" marks a past entry.
        m_choice->open(*ItemSet, isPastEntry == QLatin1String("y"));
    });
    BuziDate = m_choice->businessDate();
    // Signals are blocked so that clearing the tree and setting its current item do not call
    // TvChange and choose the queue again. showCandidates runs once afterwards instead.
    Tv->blockSignals(true);
    Tv->clear();
    QTreeWidgetItem *current = nullptr;
    for (const QueueEntry &q : m_choice->queues()) {
        auto *node = new QTreeWidgetItem(Tv, {q.WaiterGroupName});
        node->setData(0, Qt::UserRole, q.WaiterGroupID);
        // The queue whose ID matches the choice's group becomes current; if no ID matches, no
        // queue is selected.
        if (q.WaiterGroupID == m_choice->waiterGroupId())
            current = node;
    }
    Tv->expandAll();
    if (current)
        Tv->setCurrentItem(current);
    Tv->blockSignals(false);
    showCandidates();
    showKind();
    focusNumber();
}

void TFrmMz_ChoiceJsHlp::showCandidates()
{
    gbWaiters->setTitle(m_choice->waiterGroupName());
    m_model->setRows(m_choice->candidates());
    // A negative current row leaves the grid with no selection.
    if (m_choice->currentRow() >= 0)
        GridWaiter->selectRow(m_choice->currentRow());
}

void TFrmMz_ChoiceJsHlp::showKind()
{
    gbShiftKind->setVisible(m_choice->kindsOffered());
    // If the kind is not among kinds(), the checked button is left as it was.
    const int index = TechnicianChoice::kinds().indexOf(m_choice->shiftKind());
    if (index >= 0)
        btnKinds.at(index)->setChecked(true);
}

void TFrmMz_ChoiceJsHlp::focusNumber()
{
    EdtWaiterCode->setFocus();
    EdtWaiterCode->selectAll();
}

void TFrmMz_ChoiceJsHlp::kindClick(int index)
{
    if (index < 0 || index >= TechnicianChoice::kinds().size())
        return;
    m_choice->setShiftKind(TechnicianChoice::kinds().at(index));
    btnKinds.at(index)->setChecked(true);
}

void TFrmMz_ChoiceJsHlp::GridWaiterClick(int row)
{
    // The kind buttons are redrawn only when rowClicked returns true.
    if (m_choice->rowClicked(row))
        showKind();
}

void TFrmMz_ChoiceJsHlp::GridWaiterDblClick(int row)
{
    // The number field is cleared before confirming, so accept receives empty text along with the
    // double-clicked row.
    m_choice->setCurrentRow(row);
    EdtWaiterCode->clear();
    btnOkClick();
}

void TFrmMz_ChoiceJsHlp::btnOkClick()
{
    if (!ItemSet)
        return;
    // The grid's current index wins; without a valid index, the choice's own current row is used.
    const int row = GridWaiter->currentIndex().isValid() ? GridWaiter->currentIndex().row() : m_choice->currentRow();
    m_choice->setCurrentRow(row);
    bool accepted = false;
    runScreenAction(prompter(), kFailure, [&] { accepted = m_choice->accept(EdtWaiterCode->text()); });
    // ItemSet and ChoiceResult are written only after a successful accept.
    if (accepted) {
        *ItemSet = m_choice->line();
        ChoiceResult = m_choice->choiceResult();
        accept();
        return;
    }
    // On refusal, the choice's row is selected again and focus goes back to the number, so the
    // user can retry.
    if (m_choice->currentRow() >= 0)
        GridWaiter->selectRow(m_choice->currentRow());
    focusNumber();
}

void TFrmMz_ChoiceJsHlp::BtnExitClick()
{
    // The choice is cancelled before the dialog closes. done() is called directly because calling
    // reject() here would loop back through the override below.
    m_choice->cancel();
    ChoiceResult = QStringLiteral("n");
    done(QDialog::Rejected);
}

// Routing reject through BtnExitClick makes closing the window cancel the choice and set
// ChoiceResult to "n", just like Esc.
void TFrmMz_ChoiceJsHlp::reject()
{
    BtnExitClick();
}

void TFrmMz_ChoiceJsHlp::btnChoiceAdminorClick()
{
    askKindSupervisor(context(), this, m_supervisorRow,
                      [this](const QString &code, const QString &name) { m_choice->setSupervisor(code, name); });
    focusNumber();
}

void TFrmMz_ChoiceJsHlp::btnBbWaiterClick()
{
    bool shown = false;
    runScreenAction(prompter(), kFailure, [&] { shown = m_choice->showBlankBoard(); });
    // The candidates are redrawn only when showBlankBoard returns true. Focus returns to the
    // number field either way.
    if (shown)
        showCandidates();
    focusNumber();
}

void TFrmMz_ChoiceJsHlp::TvChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The queue ID comes from the UserRole data stored on each node in FormShow.
    m_choice->chooseQueue(node->data(0, Qt::UserRole).toString());
    showCandidates();
}

void TFrmMz_ChoiceJsHlp::lblInputCodeClick()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    // An empty result or "n" from the pad leaves the typed number as it was.
    if (!pad.InputText.isEmpty() && pad.InputText != QLatin1String("n"))
        EdtWaiterCode->setText(pad.InputText);
    focusNumber();
}

bool TFrmMz_ChoiceJsHlp::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse release on the label is consumed here and acts as a click.
    if (watched == lblInputCode && event->type() == QEvent::MouseButtonRelease) {
        lblInputCodeClick();
        return true;
    }
    // The window sees the keys before the number field does.
    if (watched == EdtWaiterCode && event->type() == QEvent::KeyPress
        && handleKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmMz_ChoiceJsHlp::keyPressEvent(QKeyEvent *e)
{
    if (!handleKey(e->key()))
        TFrmPub_UntLogoForm::keyPressEvent(e);
}

bool TFrmMz_ChoiceJsHlp::handleKey(int key)
{
    switch (key) {
    // F1 to F5 give indexes 0 to 4, e.g. F3 gives 2; kindClick ignores any index beyond the kinds.
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
        // An add-clock line keeps its kind.
        if (m_choice->kindsOffered())
            kindClick(key - Qt::Key_F1);
        // The key is consumed even when kinds are not offered, so it does nothing at all.
        return true;
    case Qt::Key_Home:
        btnChoiceAdminorClick();
        return true;
    case Qt::Key_End:
        focusNumber();
        return true;
    // Page keys are consumed so they have no effect in this dialog.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Escape:
        BtnExitClick();
        return true;
    // '+' confirms, as the button caption shows. Because the filter catches it first, '+' is never
    // typed into the number field.
    case Qt::Key_Plus:
        btnOkClick();
        return true;
    default:
        // Unhandled keys go on to the number field when they came from the filter, or to the base
        // class when they came from keyPressEvent.
        return false;
    }
}

} // namespace lumba::dispatch

#include "moc_UntMz_ChoiceJsHlp.cpp"
