/*
 * Picks one department, either by its help code or from the company and department tree. Choosing
 * a tree node only records its key. 确定, Enter in the code field, or a double-click passes the
 * typed code and that key to chooseDepartment, which returns a department or a refusal. On success
 * the out fields are set and the dialog accepts; 关闭 rejects without touching them.
 */
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "hr/PickRules.h"
#include "hr/ui/CorpTreeWidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmHR_DepartmentChoice::TFrmHR_DepartmentChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_DepartmentChoice"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("人事部门"));
    resize(460, 540);
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("★部门助记码"), this);
    EdtBmHlpCode = new QLineEdit(this);
    EdtBmHlpCode->setObjectName(QStringLiteral("EdtBmHlpCode"));
    EdtBmHlpCode->setMinimumHeight(36);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnOK, btnClose})
        b->setMinimumSize(80, 36);
    top->addWidget(label);
    top->addWidget(EdtBmHlpCode, 1);
    top->addWidget(btnOK);
    top->addWidget(btnClose);
    outer->addLayout(top);
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleCorpTree(Tv);
    outer->addWidget(Tv, 1);

    connect(btnOK, &QPushButton::clicked, this, &TFrmHR_DepartmentChoice::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmHR_DepartmentChoice::btnCloseClick);
    // Only the new current item is used; the previous item the signal also carries is ignored.
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { tvChange(item); });
    connect(Tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        tvChange(item);
        // A double-click makes the node the pending one and confirms it immediately.
        btnOKClick();
    });
}

void TFrmHR_DepartmentChoice::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    {
        // Signals are blocked while the tree is filled, so building it does not call tvChange or
        // set a pending key.
        const QSignalBlocker block(Tv);
        fillCorpTree(Tv, context(), true);
    }
    EdtBmHlpCode->setFocus();
}

void TFrmHR_DepartmentChoice::tvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setExpanded(true);
    // Only the node's key is remembered; nothing is chosen until 确定 confirms it.
    m_pendingKey = nodeKeyOf(item);
}

void TFrmHR_DepartmentChoice::btnOKClick()
{
    // chooseDepartment receives both the typed code and the pending key and decides between them.
    const auto pick = screenResult(prompter(), QStringLiteral("操作失败!"),
                                   [&] { return chooseDepartment(db(), EdtBmHlpCode->text(), m_pendingKey); });
    if (!pick)
        return;
    // On a refusal its text is shown and the code field is refocused with its text selected, ready
    // to be retyped.
    if (pick->outcome != DepartmentPick::Outcome::Chosen) {
        prompter().information(DepartmentPick::refusalText(pick->outcome));
        EdtBmHlpCode->setFocus();
        EdtBmHlpCode->selectAll();
        return;
    }
    HotelID = pick->department->HotelID;
    DepartmentSN = pick->department->DepartmentSN;
    DepartmentName = pick->department->DepartmentName;
    // The out fields are filled before accept, so the caller reads them after the modal dialog
    // returns.
    accept();
}

void TFrmHR_DepartmentChoice::btnCloseClick()
{
    reject();
}

bool TFrmHR_DepartmentChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == EdtBmHlpCode) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter confirm. The event is consumed, so it goes
        // no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::hr

#include "moc_UntHR_DepartmentChoice.cpp"
