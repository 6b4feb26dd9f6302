#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/AuditDialogQuestions.h"
#include "core/ui/dialogs/TouchKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumba {

TFrmSys_ChoiceKeyOperator::TFrmSys_ChoiceKeyOperator(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmSys_ChoiceKeyOperator"));
    setWindowTitle(QStringLiteral("审核认证"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    resize(460, 420);

    auto *layout = new QHBoxLayout(this);
    GridAuditor = new QTableWidget(0, 2, this);
    GridAuditor->setObjectName(QStringLiteral("GridAuditor"));
    GridAuditor->setHorizontalHeaderLabels({QStringLiteral("工号"), QStringLiteral("姓名")});
    GridAuditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAuditor->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAuditor->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAuditor->horizontalHeader()->setStretchLastSection(true);
    GridAuditor->verticalHeader()->setVisible(false);
    GridAuditor->verticalHeader()->setDefaultSectionSize(36);
    QFont big = GridAuditor->font();
    big.setPointSize(big.pointSize() + 3);
    GridAuditor->setFont(big);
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
    connect(GridAuditor, &QTableWidget::cellDoubleClicked, this, [this] { btnOkClick(); });

    m_ownQuestions = std::make_unique<AuditDialogQuestions>(ctx, this);
    m_questions = m_ownQuestions.get();
}

TFrmSys_ChoiceKeyOperator::~TFrmSys_ChoiceKeyOperator() = default;

void TFrmSys_ChoiceKeyOperator::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    const QList<QSqlRecord> rows = supervisorAudit(context(), AuditCode).accounts();
    GridAuditor->setRowCount(rows.size());
    m_opLsh.clear();
    for (int i = 0; i < rows.size(); ++i) {
        GridAuditor->setItem(i, 0, new QTableWidgetItem(rows[i].value(QStringLiteral("EmployeSN")).toString()));
        GridAuditor->setItem(i, 1, new QTableWidgetItem(rows[i].value(QStringLiteral("EmployeName")).toString()));
        m_opLsh << rows[i].value(QStringLiteral("OpLsh")).toString();
    }
    if (!rows.isEmpty())
        GridAuditor->selectRow(0);
    GridAuditor->setFocus();
}

bool TFrmSys_ChoiceKeyOperator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridAuditor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOkClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmSys_ChoiceKeyOperator::btnArrDownClick()
{
    const int row = GridAuditor->currentRow();
    if (row > 0)
        GridAuditor->selectRow(row - 1);
}

void TFrmSys_ChoiceKeyOperator::btnArrUpClick()
{
    const int row = GridAuditor->currentRow();
    if (row + 1 < GridAuditor->rowCount())
        GridAuditor->selectRow(row + 1);
}

void TFrmSys_ChoiceKeyOperator::btnOkClick()
{
    const int row = GridAuditor->currentRow();
    if (GridAuditor->rowCount() == 0 || row < 0 || row >= m_opLsh.size())
        return;
    SupervisorAudit audit = supervisorAudit(context(), AuditCode);
    // Read again: the account may have been stopped or lost its flag since the list was built.
    const auto account = audit.accountByOpLsh(m_opLsh[row]);
    if (!account || account->value(QStringLiteral("EmployeName")).toString().isEmpty())
        return;
    hide();
    const AuditOutcome out = audit.authorise(*account, SupervisorAudit::Dialog::PickList, *m_questions, AuditAgioRate);
    AuditorName = out.AuditorName;
    AuditResult = out.AuditResult;
    AuditAgioRate = out.AuditAgioRate;
    if (out.granted())
        audit.logPickListAuthorisation(out);
    accept();
}

void TFrmSys_ChoiceKeyOperator::btnCloseClick()
{
    reject();
}

void TFrmSys_ChoiceKeyOperator::reject()
{
    AuditResult = QStringLiteral("n");
    AuditAgioRate = 0;
    AuditorName.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba
