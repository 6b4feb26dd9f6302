/*
 * Base for the give and cancel reason dialogs: a subclass supplies loadReasons. On the first show,
 * one touch button per reason is laid out in a grid. Clicking a button, or pressing Enter in the
 * edit, sets Reason to the trimmed text and accepts when it is not blank. Every reject sets Reason
 * to "n".
 */
#include "core/ui/dialogs/PubReasonDialog.h"
#include "core/ui/dialogs/TouchKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_ReasonDialog::TFrmPub_ReasonDialog(AppContext &ctx, const QString &title, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setWindowTitle(title);
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    resize(900, 420);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("输入原因"), this);
    EdtReason = new QLineEdit(this);
    EdtReason->setObjectName(QStringLiteral("EdtReason"));
    EdtReason->setMinimumHeight(40);
    QFont f = EdtReason->font();
    f.setPointSize(f.pointSize() + 4);
    EdtReason->setFont(f);
    label->setFont(f);
    btnClose = makeTouchKey(QStringLiteral("[Esc]放弃"), QStringLiteral("btnClose"), this, 110, 40);
    top->addWidget(label);
    top->addWidget(EdtReason, 1);
    top->addWidget(btnClose);
    layout->addLayout(top);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    ReasonPanel = new QWidget(scroll);
    ReasonPanel->setObjectName(QStringLiteral("ReasonPanel"));
    m_grid = new QGridLayout(ReasonPanel);
    m_grid->setSpacing(6);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(ReasonPanel);
    layout->addWidget(scroll, 1);

    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_ReasonDialog::btnCloseClick);
    connect(EdtReason, &QLineEdit::returnPressed, this, &TFrmPub_ReasonDialog::EdtReasonEnter);
}

void TFrmPub_ReasonDialog::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Buttons are built on the first show only, so showing the dialog again adds no duplicates.
    // loadReasons is called here rather than in the constructor because a virtual call in a base
    // constructor would not reach the subclass.
    if (m_shown)
        return;
    m_shown = true;
    ApplyOperatorIme(this);
    EdtReason->setFocus();
    buildButtons(loadReasons());
}

void TFrmPub_ReasonDialog::buildButtons(const QStringList &reasons)
{
    // Eight buttons per row, so the tenth reason (i = 9) lands in row 1, column 1.
    constexpr int perRow = 8;
    for (int i = 0; i < reasons.size(); ++i) {
        QPushButton *b = makeTouchKey(reasons[i], QStringLiteral("btnReason%1").arg(i + 1), ReasonPanel, 96, 56);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: #DAFEFB; border: 1px solid #8ab; "
                                        "border-radius: 4px; padding: 4px; }"
                                        "QPushButton:pressed { background-color: #b8e6e2; }"));
        // Each handler captures its own button and reads that button's caption when clicked.
        connect(b, &QPushButton::clicked, this, [this, b] { reasonButtonClick(b); });
        m_grid->addWidget(b, i / perRow, i % perRow);
        m_buttons.append(b);
    }
}

void TFrmPub_ReasonDialog::reasonButtonClick(QPushButton *button)
{
    Reason = button->text().trimmed();
    // A blank caption leaves the dialog open, with Reason holding an empty string.
    if (!Reason.isEmpty())
        accept();
}

void TFrmPub_ReasonDialog::EdtReasonEnter()
{
    Reason = EdtReason->text().trimmed();
    // A blank typed reason likewise keeps the dialog open.
    if (!Reason.isEmpty())
        accept();
}

void TFrmPub_ReasonDialog::btnCloseClick()
{
    reject();
}

void TFrmPub_ReasonDialog::reject()
{
    // Reached by the close button, Esc and closing the window alike, so the caller always sees "n"
    // for an abandoned dialog.
    Reason = QStringLiteral("n");
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba

#include "moc_PubReasonDialog.cpp"
