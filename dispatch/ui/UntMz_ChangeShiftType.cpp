/*
 * Modal dialog that changes the service kind of an order line through a ShiftKindChange. FormShow
 * runs on first show: it opens the change for ItemSet and checks the button of the line's current
 * kind. The kind buttons, F1 to F5 and the supervisor row all update the change. PgDn or OK calls
 * accept, and only on success copies the changed line back into ItemSet and closes. ItemSet must
 * be set before the dialog is shown; while it is null, FormShow and btnOKClick do nothing.
 */
#include "dispatch/ui/UntMz_ChangeShiftType.h"
#include "core/DataModules.h"

#include "core/ui/ScreenAction.h"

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
    : TFrmPub_UntLogoForm(ctx, parent), m_change(ctx.operatorDesk(), ctx.prompter)
{
    setObjectName(QStringLiteral("FrmMz_ChangeShiftType"));
    setWindowTitle(QStringLiteral("换上钟类型"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *layout = new QVBoxLayout(this);
    auto *kinds = new QGridLayout;
    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->setExclusive(true);
    // Button i has id i in the group, which matches its index in kinds(); kindClick relies on
    // this. Buttons sit two to a row, e.g. index 3 goes to row 1, column 1.
    for (int i = 0; i < ShiftKindChange::kinds().size(); ++i) {
        btnKinds << addKindButton(m_kindGroup, i, ShiftKindChange::kindCaption(i), 230, this);
        kinds->addWidget(btnKinds.last(), i / 2, i % 2);
    }
    layout->addLayout(kinds);

    auto *admin = new QHBoxLayout;
    m_supervisorRow = makeSupervisorRow(QStringLiteral("跳钟/点钟/Call钟上钟审核"), this);
    btnChoiceAdminor = m_supervisorRow.button;
    EdtAdminName = m_supervisorRow.name;
    admin->addWidget(btnChoiceAdminor);
    admin->addWidget(m_supervisorRow.caption);
    admin->addWidget(EdtAdminName, 1);
    layout->addLayout(admin);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("PgDn 确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Esc 取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    setCommandButtons({btnChoiceAdminor, btnOK, btnCancel});
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(m_kindGroup, &QButtonGroup::idClicked, this, &TFrmMz_ChangeShiftType::kindClick);
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_ChangeShiftType::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnChoiceAdminor, &QPushButton::clicked, this, &TFrmMz_ChangeShiftType::btnChoiceAdminorClick);
}

void TFrmMz_ChangeShiftType::FormShow()
{
    if (!ItemSet)
        return;
    m_change.open(*ItemSet);
    // A negative result means the current kind has no button, so no button is checked.
    const int button = ShiftKindChange::buttonOf(m_change.shiftKind());
    if (button >= 0)
        btnKinds.at(button)->setChecked(true);
}

void TFrmMz_ChangeShiftType::kindClick(int index)
{
    // F1 to F5 always give indexes 0 to 4, whatever the number of kinds, so an index out of range
    // is ignored.
    if (index < 0 || index >= ShiftKindChange::kinds().size())
        return;
    m_change.setShiftKind(ShiftKindChange::kinds().at(index));
    // The button is checked here as well because the keyboard path never clicks it.
    btnKinds.at(index)->setChecked(true);
}

void TFrmMz_ChangeShiftType::btnChoiceAdminorClick()
{
    askKindSupervisor(context(), this, m_supervisorRow,
                      [this](const QString &code, const QString &name) { m_change.setSupervisor(code, name); });
}

void TFrmMz_ChangeShiftType::btnOKClick()
{
    if (!ItemSet)
        return;
    bool done = false;
    // done is set only after accept returns. If the action fails first, done stays false and the
    // dialog stays open.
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
        // These keys are swallowed, not passed to the base class, so Enter and any other unlisted
        // key have no effect on this dialog.
        return; // other keys do nothing
    }
}

} // namespace lumba::dispatch

#include "moc_UntMz_ChangeShiftType.cpp"
