/*
 * Base of the pop-up catalogue editors. It keeps a Browse/Edit/Insert state and a snapshot of the
 * controls, taken whenever a row is shown or stored. Unsaved input needs both a non-Browse state
 * and controls that differ from that snapshot. New and move refuse while editing, and a move
 * retakes the snapshot only when the row actually moved. Saving an item with its bound items runs
 * through saveWithBindings and then finishSave.
 */
#include "frontdesk/ui/CatalogueEditor.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/BindPage.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::frontdesk {

TFrmCatalogueEditor::TFrmCatalogueEditor(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    // The buttons come back in the order 新增, 前项, 后项.
    const QList<QPushButton *> nav = addNavigationButtons(Panel1);
    SpeedButton2 = nav.at(0);
    SpeedButton4 = nav.at(1);
    SpeedButton5 = nav.at(2);
    // These editors store and move; a row is not deleted from them.
    btnDel->hide();
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmCatalogueEditor::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmCatalogueEditor::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmCatalogueEditor::SpeedButton5Click);
}

void TFrmCatalogueEditor::firstShow()
{
    FormShow();
    // The snapshot comes after FormShow, so whatever FormShow filled in counts as unchanged.
    m_shownInput.take(this);
}

void TFrmCatalogueEditor::setState(State s)
{
    m_state = s;
    if (s == State::Browse)
        m_shownInput.take(this); // as stored
}

bool TFrmCatalogueEditor::hasUnsavedInput() const
{
    // An edit typed back to the shown values is not counted as unsaved.
    return isEditing() && m_shownInput.changed();
}

void TFrmCatalogueEditor::SpeedButton2Click()
{
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存，再新增项目!"));
        return;
    }
    NewItem();
    // Snapshot after NewItem, so a new row left untouched has no unsaved input.
    m_shownInput.take(this);
}

void TFrmCatalogueEditor::SpeedButton4Click()
{
    moveBy(-1);
}

void TFrmCatalogueEditor::SpeedButton5Click()
{
    moveBy(1);
}

void TFrmCatalogueEditor::moveBy(int step)
{
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存，再操作!"));
        return;
    }
    if (moveCurrent(step)) {
        showCurrent();
        m_shownInput.take(this);
    }
}

void TFrmCatalogueEditor::edited()
{
    // Insert stays Insert, so a new row is still stored as new.
    if (m_state == State::Browse)
        m_state = State::Edit;
}

void TFrmCatalogueEditor::chooseSubjectInto(QLineEdit *code, QLineEdit *name)
{
    const SubjectChoice subject = chooseSubject(context(), this);
    // A cancelled or incomplete choice leaves both boxes and the state as they were.
    if (subject.ChosenID.isEmpty() || subject.ChosenName.isEmpty())
        return;
    edited();
    code->setText(subject.ChosenID);
    name->setText(subject.ChosenName);
}

void TFrmCatalogueEditor::rememberOldNames(const QString &code, const QString &name)
{
    OldCode = code.trimmed();
    OldName = name.trimmed();
}

bool TFrmCatalogueEditor::saveWithBindings(BindPage &bind, const QString &title,
                                           const std::function<CatalogueSaveResult()> &save)
{
    const QString failure = QStringLiteral("保存失败,可能项目编码重复!");
    CatalogueSaveResult result;
    // When the action fails it has already reported, and the page's rows are left as they are.
    if (!runScreenAction(prompter(), failure, [&] { result = save(); }, Prompter::Icon::Information, title))
        return false;
    if (!result.saved) {
        // Only a refusal drops the refused bound row from the page before the message.
        bind.dropRefused(result.refusedBind);
        prompter().information(failure, title);
        return false;
    }
    return true;
}

void TFrmCatalogueEditor::finishSave(BindPage &bind, const QString &code, const QString &name, const QString &title)
{
    bind.refresh();
    rememberOldNames(code, name);
    prompter().information(QStringLiteral("保存成功!"), title);
}

QString storeSetting(AppContext &ctx, const char *column)
{
    // Empty until the Mz_Dm data module exists.
    return ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_system.text(QString::fromLatin1(column)) : QString();
}

void TFrmCatalogueEditor::closeEvent(QCloseEvent *e)
{
    // When leaving is not allowed, the close is ignored and the editor stays open.
    if (!mayLeave()) {
        e->ignore();
        return;
    }
    // Unsaved changes are dropped: the list keeps the rows as stored.
    m_state = State::Browse;
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_CatalogueEditor.cpp"
