#include "dispatch/ui/UntMz_ChangeShiftType.h"

#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_ChangeShiftType::TFrmMz_ChangeShiftType(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_change(ctx)
{
    setObjectName(QStringLiteral("FrmMz_ChangeShiftType"));
    setWindowTitle(QStringLiteral("换上钟类型"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    QFont big = font();
    big.setPointSize(big.pointSize() + 3);
    auto *layout = new QVBoxLayout(this);
    auto *kinds = new QGridLayout;
    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->setExclusive(true);
    for (int i = 0; i < ShiftKindChange::kinds().size(); ++i) {
        auto *b = new QPushButton(ShiftKindChange::kindCaption(i), this);
        b->setObjectName(QStringLiteral("btnKind%1").arg(i + 1));
        b->setCheckable(true);
        b->setFont(big);
        b->setMinimumSize(230, 48);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        m_kindGroup->addButton(b, i);
        kinds->addWidget(b, i / 2, i % 2);
        btnKinds << b;
    }
    layout->addLayout(kinds);

    auto *admin = new QHBoxLayout;
    btnChoiceAdminor = new QPushButton(QStringLiteral("[Home]审核"), this);
    btnChoiceAdminor->setObjectName(QStringLiteral("btnChoiceAdminor"));
    auto *lblAdmin = new QLabel(QStringLiteral("跳钟/点钟/Call钟上钟审核"), this);
    EdtAdminName = new QLineEdit(this);
    EdtAdminName->setObjectName(QStringLiteral("EdtAdminName"));
    EdtAdminName->setReadOnly(true);
    EdtAdminName->setFocusPolicy(Qt::NoFocus);
    EdtAdminName->setMinimumHeight(34);
    admin->addWidget(btnChoiceAdminor);
    admin->addWidget(lblAdmin);
    admin->addWidget(EdtAdminName, 1);
    layout->addLayout(admin);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("PgDn 确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Esc 取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnChoiceAdminor, btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(120, 44);
        b->setFont(big);
    }
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(m_kindGroup, &QButtonGroup::idClicked, this, &TFrmMz_ChangeShiftType::kindClick);
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_ChangeShiftType::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnChoiceAdminor, &QPushButton::clicked, this, &TFrmMz_ChangeShiftType::btnChoiceAdminorClick);
}

void TFrmMz_ChangeShiftType::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmMz_ChangeShiftType::FormShow()
{
    if (!ItemSet)
        return;
    m_change.open(*ItemSet);
    const int button = ShiftKindChange::buttonOf(m_change.shiftKind());
    if (button >= 0)
        btnKinds.at(button)->setChecked(true);
}

void TFrmMz_ChangeShiftType::kindClick(int index)
{
    if (index < 0 || index >= ShiftKindChange::kinds().size())
        return;
    m_change.setShiftKind(ShiftKindChange::kinds().at(index));
    btnKinds.at(index)->setChecked(true);
}

void TFrmMz_ChangeShiftType::btnChoiceAdminorClick()
{
    const AuditOutcome outcome = RequestSupervisorAudit(context(), this, QStringLiteral("PaiZhong"));
    if (outcome.granted()) {
        m_change.setSupervisor(outcome.AuditResult, outcome.AuditorName);
        EdtAdminName->setText(outcome.AuditorName);
    }
}

void TFrmMz_ChangeShiftType::btnOKClick()
{
    if (!ItemSet)
        return;
    bool done = false;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { done = m_change.accept(); });
    if (done) {
        *ItemSet = m_change.line();
        accept();
    }
}

void TFrmMz_ChangeShiftType::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
        kindClick(e->key() - Qt::Key_F1);
        return;
    case Qt::Key_Home:
        btnChoiceAdminorClick();
        return;
    case Qt::Key_PageDown:
        btnOKClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        return; // other keys do nothing
    }
}

} // namespace lumba::dispatch
