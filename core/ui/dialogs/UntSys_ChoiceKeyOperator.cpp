/*
 * Runs the pick-list authorisation dialog: a table of the accounts SupervisorAudit lists for
 * AuditCode, two arrow keys that move the selection, and OK and give-up keys. The list is loaded
 * once, on the first show. OK, Enter on the table or a double click all reach btnOkClick. It reads
 * the selected account again, hides the dialog, runs authorise through m_questions, logs a granted
 * outcome and accepts. reject puts "n", 0 and no name in the result fields.
 */
#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/AuditDialogQuestions.h"
#include "core/ui/dialogs/TouchKeys.h"
#include "core/ui/RowTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

namespace {

// The enum values index the column list, so their order is the table's left-to-right order.
enum class AuditorColumn { EmployeSN, EmployeName };

} // namespace

TFrmSys_ChoiceKeyOperator::TFrmSys_ChoiceKeyOperator(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmSys_ChoiceKeyOperator"));
    setWindowTitle(QStringLiteral("审核认证"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    resize(460, 420);

    auto *layout = new QHBoxLayout(this);
    GridAuditor = new QTableView(this);
    GridAuditor->setObjectName(QStringLiteral("GridAuditor"));
    // The list is sized to two entries first and then filled by index, giving staff number then
    // name.
    QList<RowTableModel<Auditor>::Column> columns(2);
    columns[int(AuditorColumn::EmployeSN)] = {QStringLiteral("工号"), [](const Auditor &a) -> Cell { return a.EmployeSN; }};
    columns[int(AuditorColumn::EmployeName)] = {QStringLiteral("姓名"), [](const Auditor &a) -> Cell { return a.EmployeName; }};
    // Rows are keyed by OpLsh, the value btnOkClick uses to read the account again.
    m_auditors = new RowTableModel<Auditor>(columns, [](const Auditor &a) { return a.OpLsh; }, this);
    GridAuditor->setModel(m_auditors);
    GridAuditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAuditor->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAuditor->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAuditor->horizontalHeader()->setStretchLastSection(true);
    GridAuditor->verticalHeader()->setVisible(false);
    GridAuditor->verticalHeader()->setDefaultSectionSize(36);
    QFont big = GridAuditor->font();
    big.setPointSize(big.pointSize() + 3);
    GridAuditor->setFont(big);
    // The filter catches Enter on the table, so it confirms the selection rather than going to the
    // view.
    GridAuditor->installEventFilter(this);
    layout->addWidget(GridAuditor, 1);

    auto *side = new QVBoxLayout;
    btnArrDown = makeTouchKey(QStringLiteral("▲"), QStringLiteral("btnArrDown"), this, 96, 56);
    btnArrUp = makeTouchKey(QStringLiteral("▼"), QStringLiteral("btnArrUp"), this, 96, 56);
    btnOk = makeTouchKey(QStringLiteral("[Enter] 确定"), QStringLiteral("btnOk"), this, 96, 48);
    btnClose = makeTouchKey(QStringLiteral("[Esc] 放弃"), QStringLiteral("btnClose"), this, 96, 48);
    side->addWidget(btnArrDown);
    side->addWidget(btnArrUp);
    side->addStretch(1);
    side->addWidget(btnOk);
    side->addWidget(btnClose);
    layout->addLayout(side);

    connect(btnOk, &QPushButton::clicked, this, &TFrmSys_ChoiceKeyOperator::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmSys_ChoiceKeyOperator::btnCloseClick);
    connect(btnArrDown, &QPushButton::clicked, this, &TFrmSys_ChoiceKeyOperator::btnArrDownClick);
    connect(btnArrUp, &QPushButton::clicked, this, &TFrmSys_ChoiceKeyOperator::btnArrUpClick);
    // A double click makes its row current first, so btnOkClick acts on the row that was clicked.
    connect(GridAuditor, &QTableView::doubleClicked, this, [this] { btnOkClick(); });

    m_ownQuestions = std::make_unique<AuditDialogQuestions>(ctx, this);
    m_questions = m_ownQuestions.get();
}

TFrmSys_ChoiceKeyOperator::~TFrmSys_ChoiceKeyOperator() = default;

void TFrmSys_ChoiceKeyOperator::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // The accounts are read only on the first show; a re-show keeps the old rows and selection.
    if (m_shown)
        return;
    m_shown = true;
    QList<Auditor> auditors;
    // Each account record is reduced to OpLsh, EmployeSN and EmployeName; its other fields are not
    // kept.
    for (const QSqlRecord &r : supervisorAudit(context(), AuditCode).accounts())
        auditors << Auditor{r.value(QStringLiteral("OpLsh")).toString(), r.value(QStringLiteral("EmployeSN")).toString(),
                            r.value(QStringLiteral("EmployeName")).toString()};
    m_auditors->setRows(auditors);
    // The first row starts selected, so an immediate Enter picks it; with an empty list nothing is
    // selected and OK does nothing.
    if (!auditors.isEmpty())
        GridAuditor->selectRow(0);
    // Focus goes to the table, so Enter goes through the filter and arrow keys move the rows.
    GridAuditor->setFocus();
}

bool TFrmSys_ChoiceKeyOperator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridAuditor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter confirm.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOkClick();
            return true;
        }
    }
    // Every other key, arrows included, goes on to the base filter and then the view.
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmSys_ChoiceKeyOperator::btnArrDownClick()
{
    const int row = GridAuditor->currentIndex().row();
    // Row 0 stays where it is; with no current row (-1) nothing moves.
    if (row > 0)
        GridAuditor->selectRow(row - 1);
}

void TFrmSys_ChoiceKeyOperator::btnArrUpClick()
{
    const int row = GridAuditor->currentIndex().row();
    // With no current row, -1 + 1 = 0, so the first row is selected if the list has one.
    if (row + 1 < m_auditors->rowCount())
        GridAuditor->selectRow(row + 1);
}

void TFrmSys_ChoiceKeyOperator::btnOkClick()
{
    const int row = GridAuditor->currentIndex().row();
    // Without a valid current row, OK does nothing and the dialog stays open.
    if (!m_auditors->isRow(row))
        return;
    SupervisorAudit audit = supervisorAudit(context(), AuditCode);
    // Read again: the account may have been stopped or lost its flag since the list was built.
    const auto account = audit.accountByOpLsh(m_auditors->row(row).OpLsh);
    // An account that is missing or has an empty name is ignored and the dialog stays open.
    if (!account || account->value(QStringLiteral("EmployeName")).toString().isEmpty())
        return;
    // The dialog is hidden before authorise asks any questions; from this point there is no return
    // to the list.
    hide();
    const AuditOutcome out = audit.authorise(*account, SupervisorAudit::Dialog::PickList, *m_questions, AuditAgioRate);
    AuditorName = out.AuditorName;
    AuditResult = out.AuditResult;
    AuditAgioRate = out.AuditAgioRate;
    // Only a granted outcome is logged.
    if (out.granted())
        audit.logPickListAuthorisation(out);
    // The dialog accepts even when authorisation was refused; callers read AuditResult.
    accept();
}

void TFrmSys_ChoiceKeyOperator::btnCloseClick()
{
    reject();
}

// Every rejection, the give-up key included, ends with AuditResult "n", rate 0 and no name.
void TFrmSys_ChoiceKeyOperator::reject()
{
    AuditResult = QStringLiteral("n");
    AuditAgioRate = 0;
    AuditorName.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba

#include "moc_UntSys_ChoiceKeyOperator.cpp"
