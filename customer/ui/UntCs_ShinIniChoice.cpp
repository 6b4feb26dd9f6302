/*
 * A modal picker that lists the phrases of one type with a tick box each and hands back a single
 * text. The first show runs FormShow, which clears ChosenText, sets the title from PhraseType and
 * fills the list from SkinBaseData. The confirm button fills ChosenText and accepts, and the close
 * button fills it and rejects. Enter and Esc reach the same two handlers through keyPressEvent and
 * eventFilter. pickSkinPhrases creates the picker on the stack, sets its type and runs it modally,
 * which is the call order the picker relies on.
 */
#include "customer/ui/UntCs_ShinIniChoice.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "customer/SkinBaseData.h"
#include "customer/SkinChecks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_ShinIniChoice::TFrmCs_ShinIniChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinIniChoice"));
    // Enter is taken away from focus moving so that it reaches the confirm handling below.
    setEnterMovesFocus(false);
    resize(360, 480);
    auto *layout = new QVBoxLayout(this);
    lstPhrases = new QListWidget(this);
    lstPhrases->setObjectName(QStringLiteral("lstPhrases"));
    lstPhrases->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 34px; } "
                                             "QListWidget::indicator { width: 24px; height: 24px; }"));
    layout->addWidget(lstPhrases, 1);
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("[Enter]确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SpeedButton1 = new QPushButton(QStringLiteral("[Esc]关闭"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    for (QPushButton *b : {btnOK, SpeedButton1}) {
        b->setMinimumSize(120, 40);
        // Without auto-default, Enter never clicks whichever button has focus, so Enter always
        // means confirm, even when the close button is focused.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TFrmCs_ShinIniChoice::btnOKClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmCs_ShinIniChoice::SpeedButton1Click);
    // A click anywhere on a row flips its tick, not only a click on the box itself.
    connect(lstPhrases, &QListWidget::itemClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void TFrmCs_ShinIniChoice::firstShow()
{
    FormShow();
}

void TFrmCs_ShinIniChoice::FormShow()
{
    // Cleared first, so a picker closed without either button gives an empty text.
    ChosenText.clear();
    if (PhraseType == SkinItemType::PartState)
        setWindowTitle(QStringLiteral("请选择部位状态"));
    else if (PhraseType == SkinItemType::Method)
        setWindowTitle(QStringLiteral("请选择处理方法"));
    else if (PhraseType == SkinItemType::Notice)
        setWindowTitle(QStringLiteral("请选择注意事项"));
    QList<SkinPhrase> phrases;
    // If reading fails, the message is shown and the list stays empty.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { phrases = SkinBaseData(db(), context().clock).phrases(PhraseType); });
    lstPhrases->clear();
    for (const SkinPhrase &p : phrases) {
        auto *item = new QListWidgetItem(p.ItemName, lstPhrases);
        // Items are enabled and checkable but not selectable, so ticks are the only state a row
        // carries.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFrmCs_ShinIniChoice::btnOKClick()
{
    // Ticked texts are gathered in list order, which is the order they are joined in.
    QStringList ticked;
    for (int i = 0; i < lstPhrases->count(); ++i)
        if (lstPhrases->item(i)->checkState() == Qt::Checked)
            ticked << lstPhrases->item(i)->text();
    if (ticked.isEmpty()) {
        prompter().information(QStringLiteral("请选择对应信息!"));
        return;
    }
    ChosenText = joinPickedPhrases(ticked);
    accept();
}

void TFrmCs_ShinIniChoice::SpeedButton1Click()
{
    // "n" tells the caller that Esc was pressed, as distinct from the empty text of a window
    // closed any other way.
    ChosenText = QStringLiteral("n");
    reject();
}

void TFrmCs_ShinIniChoice::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        SpeedButton1Click();
        return;
    }
    TFrmPub_UntLogoForm::keyPressEvent(e);
}

bool TFrmCs_ShinIniChoice::eventFilter(QObject *watched, QEvent *event)
{
    // Enter confirms and Esc closes the picker, wherever the focus is.
    auto *w = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    // Only key presses aimed at this window or one of its children are handled here, and returning
    // true stops them going further.
    if (event->type() == QEvent::KeyPress && w && (w == this || isAncestorOf(w))) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            SpeedButton1Click();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

QString pickSkinPhrases(AppContext &ctx, QWidget *parent, const QString &phraseType)
{
    TFrmCs_ShinIniChoice picker(ctx, parent);
    // The picker lives on the stack and ChosenText is read after ShowModal returns, so it must not
    // delete itself when it closes.
    picker.setAttribute(Qt::WA_DeleteOnClose, false);
    picker.PhraseType = phraseType;
    picker.ShowModal();
    return picker.ChosenText;
}

} // namespace lumba::customer

#include "moc_UntCs_ShinIniChoice.cpp"
