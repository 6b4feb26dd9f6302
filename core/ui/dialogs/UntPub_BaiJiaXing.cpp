/*
 * Picks a guest's surname and salutation and returns them joined in ChosenName. Salutations come
 * from a TypedLookupList that feeds the EdtChengHu field, and surnames become a grid of buttons
 * that BuildSurnameButtons rebuilds from the database after each surname change. Nothing is loaded
 * until the first show. A surname click accepts the dialog, and reject clears ChosenName. Add and
 * delete change the stored lists and reload the matching view, and runScreenAction shows any
 * failure as an error prompt.
 */
#include "core/ui/dialogs/UntPub_BaiJiaXing.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/CodeEdMlt.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "core/dialogs/SharedDialogData.h"
#include "core/ui/dialogs/TouchKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumba {

using namespace SharedDialogData;

TFrmPub_BaiJiaXing::TFrmPub_BaiJiaXing(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_BaiJiaXing"));
    setWindowTitle(QStringLiteral("选百家姓"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    resize(980, 520);

    auto *layout = new QVBoxLayout(this);
    QFont big = font();
    big.setPointSize(big.pointSize() + 3);

    auto *top = new QHBoxLayout;
    auto *l1 = new QLabel(QStringLiteral("称呼"), this);
    EdtChengHu = new TCodeEdMlt(this);
    EdtChengHu->setObjectName(QStringLiteral("EdtChengHu"));
    btnAddChengHu = makeTouchKey(QStringLiteral("增加"), QStringLiteral("btnAddChengHu"), this, 72, 36);
    btnDelChengHu = makeTouchKey(QStringLiteral("删除"), QStringLiteral("btnDelChengHu"), this, 72, 36);
    auto *l2 = new QLabel(QStringLiteral("百家姓"), this);
    EdtBaiJiaXing = new QLineEdit(this);
    EdtBaiJiaXing->setObjectName(QStringLiteral("EdtBaiJiaXing"));
    btnAddXing = makeTouchKey(QStringLiteral("增加"), QStringLiteral("btnAddXing"), this, 72, 36);
    btnDelXing = makeTouchKey(QStringLiteral("删除"), QStringLiteral("btnDelXing"), this, 72, 36);
    btnClose = makeTouchKey(QStringLiteral("放弃"), QStringLiteral("btnClose"), this, 90, 36);
    for (QWidget *w : std::initializer_list<QWidget *>{l1, EdtChengHu, l2, EdtBaiJiaXing})
        w->setFont(big);
    EdtChengHu->setMinimumSize(140, 34);
    EdtBaiJiaXing->setMinimumSize(140, 34);
    top->addWidget(l1);
    top->addWidget(EdtChengHu);
    top->addWidget(btnAddChengHu);
    top->addWidget(btnDelChengHu);
    top->addSpacing(24);
    top->addWidget(l2);
    top->addWidget(EdtBaiJiaXing);
    top->addWidget(btnAddXing);
    top->addWidget(btnDelXing);
    top->addStretch(1);
    top->addWidget(btnClose);
    layout->addLayout(top);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    SurnamePanel = new QWidget(scroll);
    SurnamePanel->setObjectName(QStringLiteral("SurnamePanel"));
    m_grid = new QGridLayout(SurnamePanel);
    m_grid->setSpacing(5);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(SurnamePanel);
    layout->addWidget(scroll, 1);

    using N = NameItem;
    // The loader captures the database by reference, so every open() reads the salutations again.
    // The column table exposes ItemCode and ItemName for lookups, and the display table shows the
    // single "称呼" column.
    qryChengHu = new TypedLookupList<N>([&db = ctx.db()] { return nameItemsByName(db, kSalutations); },
                                        {{QStringLiteral("ItemCode"), [](const N &n) { return n.ItemCode; }},
                                         {QStringLiteral("ItemName"), [](const N &n) { return n.ItemName; }}},
                                        {{QStringLiteral("称呼"), [](const N &n) -> Cell { return n.ItemName; }}}, this);
    EdtChengHu->setCodeQuery(qryChengHu);
    EdtChengHu->setReturnFieldName(QStringLiteral("ItemName"));

    connect(btnAddXing, &QPushButton::clicked, this, &TFrmPub_BaiJiaXing::btnAddXingClick);
    connect(btnDelXing, &QPushButton::clicked, this, &TFrmPub_BaiJiaXing::btnDelXingClick);
    connect(btnAddChengHu, &QPushButton::clicked, this, &TFrmPub_BaiJiaXing::btnAddChengHuClick);
    connect(btnDelChengHu, &QPushButton::clicked, this, &TFrmPub_BaiJiaXing::btnDelChengHuClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_BaiJiaXing::btnCloseClick);
}

void TFrmPub_BaiJiaXing::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Only the first show loads the lists, so hiding and showing the dialog again keeps the
    // operator's edits and the buttons.
    if (m_shown)
        return;
    m_shown = true;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // "先生" is the field's default text, not a pick: until the operator
        // picks one, the list stands on its first row, which "删除" deletes.
        qryChengHu->open();
        EdtChengHu->setCodeText(QStringLiteral("先生"));
        BuildSurnameButtons();
    }, Prompter::Icon::Error);
}

void TFrmPub_BaiJiaXing::BuildSurnameButtons()
{
    // The old buttons are deleted before new ones are made, so the grid always matches the stored
    // list, and it never holds buttons from an earlier build.
    const QList<NameItem> surnames = nameItems(db(), kSurnames);
    SurnamePanel->hide();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Button i goes to row i/12 and column i%12; for example, the 26th surname (i = 25) lands in
    // row 2, column 1.
    constexpr int perRow = 12;
    for (int i = 0; i < surnames.size(); ++i) {
        // Object names count from 1 ("btnXing1", ...), and the tooltip carries the item's code.
        QPushButton *b = makeTouchKey(surnames[i].ItemName, QStringLiteral("btnXing%1").arg(i + 1), SurnamePanel, 64, 48);
        b->setToolTip(surnames[i].ItemCode);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: #BBD9B3; border: 1px solid #7a9a72; "
                                        "border-radius: 4px; font-size: 17px; }"
                                        "QPushButton:pressed { background-color: #9fc495; }"));
        // The lambda captures the button, so a click hands that button's caption to surnameClick.
        // Deleting the button on the next rebuild also drops this connection.
        connect(b, &QPushButton::clicked, this, [this, b] { surnameClick(b); });
        m_grid->addWidget(b, i / perRow, i % perRow);
        m_buttons.append(b);
    }
    SurnamePanel->show();
    // The surname field is emptied after every rebuild, so the name just added or deleted no
    // longer shows there.
    EdtBaiJiaXing->clear();
}

void TFrmPub_BaiJiaXing::surnameClick(QPushButton *button)
{
    // The surname comes from the button caption and the salutation from the field's current text,
    // whether it was picked from the list or typed.
    ChosenName = chosenName(button->text(), EdtChengHu->text());
    accept();
}

void TFrmPub_BaiJiaXing::btnAddXingClick()
{
    const QString name = EdtBaiJiaXing->text().trimmed();
    if (name.isEmpty()) {
        prompter().information(QStringLiteral("请输入百家姓!"));
        return;
    }
    // After the store, the whole grid is rebuilt so that the new surname gets its own button.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        addNameItem(db(), kSurnames, name);
        BuildSurnameButtons();
    }, Prompter::Icon::Error);
}

void TFrmPub_BaiJiaXing::btnDelXingClick()
{
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // The grid is rebuilt only when deleteSurname reports success, so the typed name stays in
        // the field when nothing was removed.
        if (deleteSurname(db(), EdtBaiJiaXing->text().trimmed()))
            BuildSurnameButtons();
    }, Prompter::Icon::Error);
}

void TFrmPub_BaiJiaXing::btnAddChengHuClick()
{
    const QString name = EdtChengHu->text().trimmed();
    if (name.isEmpty()) {
        prompter().information(QStringLiteral("请输入称呼!"));
        return;
    }
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        addNameItem(db(), kSalutations, name);
        qryChengHu->open();
        // The field keeps its text, which now names a row of the list.
        qryChengHu->locate(QStringLiteral("ItemName"), name);
        EdtChengHu->setCodeText(EdtChengHu->text());
    }, Prompter::Icon::Error);
}

void TFrmPub_BaiJiaXing::btnDelChengHuClick()
{
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        if (!qryChengHu->isOpen())
            qryChengHu->open();
        if (qryChengHu->isEmpty())
            return;
        // With no current row the first row is taken. This is the row the default "先生" leaves the
        // list on, so a delete right after opening removes the first salutation.
        const int row = qryChengHu->currentRow() >= 0 ? qryChengHu->currentRow() : 0;
        // The name is read before the delete because the reopened list no longer has that row, yet
        // the comparison below still needs it.
        const QString deleted = qryChengHu->row(row).ItemName;
        deleteNameItem(db(), qryChengHu->row(row).ItemCode);
        qryChengHu->open();
        // The field no longer offers a salutation that is gone.
        if (EdtChengHu->text().trimmed().compare(deleted.trimmed(), Qt::CaseInsensitive) == 0)
            EdtChengHu->setCodeText(QString());
    }, Prompter::Icon::Error);
}

void TFrmPub_BaiJiaXing::btnCloseClick()
{
    reject();
}

void TFrmPub_BaiJiaXing::reject()
{
    // Every path that ends in reject leaves ChosenName empty, so only a surname click returns a
    // name.
    ChosenName.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba

#include "moc_UntPub_BaiJiaXing.cpp"
