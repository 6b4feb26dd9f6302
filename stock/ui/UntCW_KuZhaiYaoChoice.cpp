/*
 * Runs a modal chooser over either the finance subject tree or the summary tree, picked by
 * ChoiceMode, and the FinanceSubjectPicker that opens it for other areas. Each selection writes
 * ChoiceID and ChoiceName at once; for subjects it also reads the subject row to keep whether it
 * is a posting subject, which the OK button and reject() both check. pickSubject reads the two
 * fields after the dialog closes and returns them only when both are non-empty.
 */
#include "stock/ui/UntCW_KuZhaiYaoChoice.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "stock/FinanceSettings.h"
#include "stock/ui/StockTrees.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCW_KuZhaiYaoChoice::TFrmCW_KuZhaiYaoChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_KuZhaiYaoChoice"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("请选择"));
    resize(440, 560);
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    auto *outer = new QVBoxLayout(this);
    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    // Page 0 is subjects and page 1 summaries; firstShow relies on this order for setTabVisible
    // and setCurrentIndex.
    tbKeMu = makePage(QStringLiteral(">> 科目选择"), TvKeMu, btnKmOK, btnKmExit, "TvKeMu", "btnKmOK", "btnKmExit");
    tbZhaiYao = makePage(QStringLiteral(">> 摘要选择"), TvZhaiYao, btnZyOK, btnZyExit, "TvZhaiYao", "btnZyOK", "btnZyExit");
    outer->addWidget(pgc);

    connect(TvKeMu, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvKeMuChange(item); });
    // A double-click selects and then runs OK, so a subject that is not a posting subject still
    // gets the warning and the dialog stays open.
    connect(TvKeMu, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        TvKeMuChange(item);
        btnKmOKClick();
    });
    connect(TvZhaiYao, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvZhaiYaoChange(item); });
    connect(TvZhaiYao, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        TvZhaiYaoChange(item);
        btnZyOKClick();
    });
    connect(btnKmOK, &QPushButton::clicked, this, &TFrmCW_KuZhaiYaoChoice::btnKmOKClick);
    connect(btnZyOK, &QPushButton::clicked, this, &TFrmCW_KuZhaiYaoChoice::btnZyOKClick);
    connect(btnKmExit, &QPushButton::clicked, this, &TFrmCW_KuZhaiYaoChoice::btnExitClick);
    connect(btnZyExit, &QPushButton::clicked, this, &TFrmCW_KuZhaiYaoChoice::btnExitClick);
}

// The tree and the buttons are handed back through the reference parameters, which is how the
// member pointers get set.
QWidget *TFrmCW_KuZhaiYaoChoice::makePage(const QString &caption, QTreeWidget *&tree, QPushButton *&ok, QPushButton *&exit,
                                          const char *treeName, const char *okName, const char *exitName)
{
    auto *page = new QWidget(pgc);
    auto *layout = new QVBoxLayout(page);
    tree = new QTreeWidget(page);
    tree->setObjectName(QString::fromLatin1(treeName));
    styleStockTree(tree);
    layout->addWidget(tree, 1);
    auto *bottom = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral(">> 双击选中的图标，关闭窗体"), page);
    bottom->addWidget(hint, 1);
    ok = new QPushButton(QStringLiteral("确定"), page);
    ok->setObjectName(QString::fromLatin1(okName));
    exit = new QPushButton(QStringLiteral("退 出"), page);
    exit->setObjectName(QString::fromLatin1(exitName));
    for (QPushButton *b : {ok, exit}) {
        b->setMinimumSize(80, 36);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    pgc->addTab(page, caption);
    return page;
}

void TFrmCW_KuZhaiYaoChoice::firstShow()
{
    const bool subjects = ChoiceMode == QLatin1String("km");
    const bool summaries = ChoiceMode == QLatin1String("zy");
    // Only the page of the mode shows; another mode shows none.
    pgc->setTabVisible(0, subjects);
    pgc->setTabVisible(1, summaries);
    // With a mode other than "km" or "zy" the whole tab widget is hidden and no tree is read.
    pgc->setVisible(subjects || summaries);
    if (!subjects && !summaries)
        return;
    QTreeWidget *tree = subjects ? TvKeMu : TvZhaiYao;
    pgc->setCurrentIndex(subjects ? 0 : 1);
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("finance chooser tree"), [&] {
        // Only the tree of the chosen mode is read.
        nodes = FinanceSettings(db(), context().clock).tree(subjects ? FinanceTree::Subjects : FinanceTree::Summaries, false);
    });
    const QSignalBlocker block(tree);
    fillStockTree(tree, nodes);
    // No item is current after filling, so nothing is chosen until the user selects one; the
    // blocker keeps the fill itself from running the change handlers.
    tree->setCurrentItem(nullptr);
    tree->setFocus();
}

void TFrmCW_KuZhaiYaoChoice::TvKeMuChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setExpanded(true);
    ChoiceID = stockNodeKey(item);
    ChoiceName = item->text(0);
    std::optional<SubjectRow> row;
    // The choice is taken from the item first; if no subject row comes back for its key, the
    // choice and the posting flag are emptied, so OK refuses.
    runQuietly(QStringLiteral("finance chooser subject"), [&] { row = FinanceSettings(db(), context().clock).subject(ChoiceID); });
    if (!row) {
        ChoiceID.clear();
        ChoiceName.clear();
        m_isLastNode.clear();
        return;
    }
    // "y" only for a posting subject; e.g. selecting a parent subject sets "n", and OK then warns
    // "<name>不是计帐明细!" and keeps the dialog open.
    m_isLastNode = row->isLastNode ? QStringLiteral("y") : QStringLiteral("n");
}

void TFrmCW_KuZhaiYaoChoice::TvZhaiYaoChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Summaries have no posting check: any selected item can be confirmed.
    item->setExpanded(true);
    ChoiceID = stockNodeKey(item);
    ChoiceName = item->text(0);
}

void TFrmCW_KuZhaiYaoChoice::btnKmOKClick()
{
    if (m_isLastNode != QLatin1String("y")) {
        prompter().warning(ChoiceName + QStringLiteral("不是计帐明细!"));
        return;
    }
    accept();
}

void TFrmCW_KuZhaiYaoChoice::btnZyOKClick()
{
    accept();
}

void TFrmCW_KuZhaiYaoChoice::btnExitClick()
{
    // Emptying both before rejecting makes pickSubject return no choice.
    ChoiceID.clear();
    ChoiceName.clear();
    reject();
}

void TFrmCW_KuZhaiYaoChoice::reject()
{
    // For subjects, a choice is kept on close only when the flag is "y"; an empty flag (nothing
    // selected) also clears. Summary choices are always kept.
    if (ChoiceMode == QLatin1String("km") && m_isLastNode != QLatin1String("y")) {
        ChoiceID.clear();
        ChoiceName.clear();
    }
    TFrmPub_UntLogoForm::reject();
}

SubjectChoice FinanceSubjectPicker::pickSubject(AppContext &ctx, QWidget *parent, const QString &choiceMode)
{
    TFrmCW_KuZhaiYaoChoice dlg(ctx, parent);
    dlg.ChoiceMode = choiceMode;
    dlg.ShowModal();
    // Either field empty gives an empty SubjectChoice.
    if (dlg.ChoiceID.isEmpty() || dlg.ChoiceName.isEmpty())
        return {};
    return {dlg.ChoiceID, dlg.ChoiceName};
}

} // namespace lumba::stock

#include "moc_UntCW_KuZhaiYaoChoice.cpp"
