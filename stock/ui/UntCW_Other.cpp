/*
 * Maintains four sets of finance master data on one tabbed window: the subject tree, the summary
 * tree, the income and expense record types and the settlement types. firstShow loads all four.
 * Tree selections load a SubjectRow or SummaryRow into m_subject or m_summary and the form beside
 * the tree; the type grid's current row fills its side form; the settlement grid is edited in
 * place, each edit tracked by key in m_changedCheckTypes and each added row in m_newCheckTypes.
 * The shared add, delete and save buttons switch on the current page to the matching
 * FinanceSettings call: subjects, summaries and types are saved one at a time, while settlement
 * types are posted together in one transaction on save and again when the window closes.
 */
#include "stock/ui/UntCW_Other.h"

#include "core/TypedAmount.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("是") : QStringLiteral("否");
}

// A settlement type's system flag as the cashier reads it: 是 or 否 (the
// ticket and coupon types are kept in their own windows).
QString systemFlagText(const QString &flag)
{
    // The flag is trimmed and compared with "y" ignoring case: " Y " shows 是, while "n" or an
    // empty flag shows 否.
    return yesNo(flag.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0);
}

// A wrapped label in red, used for the rule notes under each form.
QLabel *note(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #b00000;"));
    return l;
}

QList<RowColumn<InOutTypeRow>> typeColumns()
{
    using T = InOutTypeRow;
    // ShowOrder is widened to qint64 for the cell.
    return {{QStringLiteral("序号"), [](const T &t) -> Cell { return qint64(t.ShowOrder); }},
            {QStringLiteral("类别代码"), [](const T &t) -> Cell { return t.InOutTypeID; }},
            {QStringLiteral("收支类别"), [](const T &t) -> Cell { return t.InOutTypeName; }},
            {QStringLiteral("系统定义?"), [](const T &t) -> Cell { return yesNo(t.isSystem); }},
            {QStringLiteral("停用?"), [](const T &t) -> Cell { return yesNo(t.isStop); }}};
}

QList<RowColumn<CheckTypeRow>> checkTypeColumns()
{
    using C = CheckTypeRow;
    using Col = RowColumn<C>;
    // Builds a check-box column: it shows no text, the last lambda reads the flag, and the setter
    // stores v.toBool() through the member pointer and accepts every value. The caption is left
    // blank and set by each caller below.
    const auto tick = [](bool C::*flag) {
        return Col{QString(), [](const C &) -> Cell { return QString(); },
                   [flag](C &c, const QVariant &v, int) {
                       c.*flag = v.toBool();
                       return true;
                   },
                   {}, [flag](const C &c) { return c.*flag; }};
    };
    Col waiBi = tick(&C::isWaiBi);
    waiBi.caption = QStringLiteral("外币?");
    Col bank = tick(&C::isBankCard);
    bank.caption = QStringLiteral("信用卡?");
    Col stop = tick(&C::isStop);
    stop.caption = QStringLiteral("停用?");
    return {Col{QStringLiteral("序号"), [](const C &c) -> Cell { return qint64(c.ShowOrder); },
                [](C &c, const QVariant &v, int) {
                    bool ok = false;
                    const int n = v.toString().trimmed().toInt(&ok);
                    if (ok)
                        c.ShowOrder = n;
                    return ok;
                }},
            Col{QStringLiteral("结帐代码"), [](const C &c) -> Cell { return c.CheckTypeID; }},
            Col{QStringLiteral("结帐中文名"), [](const C &c) -> Cell { return c.CheckTypeName; },
                [](C &c, const QVariant &v, int) {
                    // System settlement types refuse a name edit; other names are stored trimmed.
                    if (c.system())
                        return false;
                    c.CheckTypeName = v.toString().trimmed();
                    return true;
                }},
            waiBi,
            Col{QStringLiteral("对RMB汇率"), [](const C &c) -> Cell { return c.ToRmbRate.toString(4); },
                [](C &c, const QVariant &v, int) {
                    const auto rate = typedAmount(v.toString());
                    if (rate)
                        c.ToRmbRate = *rate;
                    return rate.has_value();
                }},
            bank,
            Col{QStringLiteral("系统定义?"), [](const C &c) -> Cell { return systemFlagText(c.IsSystem); }},
            stop,
            Col{QStringLiteral("备注"), [](const C &c) -> Cell { return c.Memo; },
                [](C &c, const QVariant &v, int) {
                    // The memo is stored as typed, without trimming.
                    c.Memo = v.toString();
                    return true;
                }}};
}

} // namespace

TFrmCW_Other::TFrmCW_Other(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_Other"));
    setWindowTitle(QStringLiteral("基础资料"));
    resize(1000, 640);
    // The add button's caption changes with the page; pageChanged sets it from then on.
    btnAdd->setText(QStringLiteral("新增子类"));
    btnAddParent = new QPushButton(QStringLiteral("新增父类"), Panel1);
    btnAddParent->setObjectName(QStringLiteral("btnAddParent"));
    btnAddParent->setMinimumSize(80, 32);
    // The add-parent button goes right after btnAdd in Panel1's layout.
    static_cast<QBoxLayout *>(Panel1->layout())->insertWidget(Panel1->layout()->indexOf(btnAdd) + 1, btnAddParent);

    // 记帐科目
    pgc->setTabText(KeMuPage, QStringLiteral("记帐科目"));
    {
        auto *h = new QHBoxLayout(TabSheet1);
        auto *left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("记帐科目树型结构"), TabSheet1));
        TvKeMu = new QTreeWidget(TabSheet1);
        TvKeMu->setObjectName(QStringLiteral("TvKeMu"));
        styleStockTree(TvKeMu);
        left->addWidget(TvKeMu);
        h->addLayout(left, 1);
        auto *f = new QFormLayout;
        EdtKeMuName = financeLine(TabSheet1, "EdtKeMuName");
        EdtKeMuID = financeLine(TabSheet1, "EdtKeMuID");
        // Item data "in" marks a credit (income) subject and "out" a debit (expense) one;
        // showSubject selects by it and saveSubject stores it in YeFxFlag.
        cbYeFxFlag = financeList(TabSheet1, "cbYeFxFlag");
        cbYeFxFlag->addItem(QStringLiteral("贷方科目(收入)"), QStringLiteral("in"));
        cbYeFxFlag->addItem(QStringLiteral("借方科目(支出)"), QStringLiteral("out"));
        chkLastNode = new QCheckBox(QStringLiteral("是否是记帐明细"), TabSheet1);
        chkLastNode->setObjectName(QStringLiteral("chkLastNode"));
        chkKeMuStop = new QCheckBox(QStringLiteral("是否停用"), TabSheet1);
        chkKeMuStop->setObjectName(QStringLiteral("chkKeMuStop"));
        f->addRow(QStringLiteral("记帐科目名称"), EdtKeMuName);
        f->addRow(QStringLiteral("记帐科目代码"), EdtKeMuID);
        f->addRow(QString(), chkLastNode);
        lblYeFxFlag = new QLabel(QStringLiteral("借贷方向"), TabSheet1);
        f->addRow(lblYeFxFlag, cbYeFxFlag);
        f->addRow(QString(), chkKeMuStop);
        f->addRow(note(QStringLiteral("* 科目代码不能重复,科目级数不能超过四级"), TabSheet1));
        h->addLayout(f, 1);
    }
    // 摘要记录
    {
        auto *page = new QWidget(pgc);
        auto *h = new QHBoxLayout(page);
        auto *left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("摘要分类"), page));
        TvZhaiYao = new QTreeWidget(page);
        TvZhaiYao->setObjectName(QStringLiteral("TvZhaiYao"));
        styleStockTree(TvZhaiYao);
        left->addWidget(TvZhaiYao);
        h->addLayout(left, 1);
        auto *f = new QFormLayout;
        EdtZhaiYaoName = financeLine(page, "EdtZhaiYaoName");
        EdtZhaiYaoID = financeLine(page, "EdtZhaiYaoID");
        // The summary code cannot be typed: it comes from FindMaxzhaiyaoID.
        EdtZhaiYaoID->setEnabled(false);
        f->addRow(QStringLiteral("摘要信息"), EdtZhaiYaoName);
        f->addRow(QStringLiteral("摘要信息代码"), EdtZhaiYaoID);
        f->addRow(note(QStringLiteral("* 摘要信息代码不能重复,摘要级数不能超过四级"), page));
        h->addLayout(f, 1);
        pgc->addTab(page, QStringLiteral("摘要记录"));
    }
    // 收支单据类别
    {
        auto *page = new QWidget(pgc);
        auto *h = new QHBoxLayout(page);
        gridType = makeRowGrid(page, QStringLiteral("gridType"));
        // The model is keyed by InOutTypeID, which loadTypes uses through rowOfId to reselect a
        // row.
        m_types = new RowTableModel<InOutTypeRow>(typeColumns(), [](const InOutTypeRow &t) { return t.InOutTypeID; }, this);
        gridType->setModel(m_types);
        h->addWidget(gridType, 3);
        auto *f = new QFormLayout;
        EdtTypeName = financeLine(page, "EdtTypeName");
        EdtTypeID = financeLine(page, "EdtTypeID");
        // The type code cannot be typed here.
        EdtTypeID->setEnabled(false);
        EdtTypeMemo = financeLine(page, "EdtTypeMemo");
        spnTypeOrder = new QSpinBox(page);
        spnTypeOrder->setObjectName(QStringLiteral("spnTypeOrder"));
        // The display order runs from 0 to 9999.
        spnTypeOrder->setRange(0, 9999);
        spnTypeOrder->setMinimumHeight(32);
        chkTypeStop = new QCheckBox(QStringLiteral("是否停用"), page);
        chkTypeStop->setObjectName(QStringLiteral("chkTypeStop"));
        f->addRow(QStringLiteral("收支单据类别"), EdtTypeName);
        f->addRow(QStringLiteral("收支单据类别代码"), EdtTypeID);
        f->addRow(QStringLiteral("备注"), EdtTypeMemo);
        f->addRow(QStringLiteral("序号"), spnTypeOrder);
        f->addRow(QString(), chkTypeStop);
        f->addRow(note(QStringLiteral("* 系统定义的收支单据类别不能修改"), page));
        h->addLayout(f, 2);
        pgc->addTab(page, QStringLiteral("收支单据类别"));
    }
    // 结算方式
    {
        auto *page = new QWidget(pgc);
        auto *v = new QVBoxLayout(page);
        gridCheckType = new QTableView(page);
        gridCheckType->setObjectName(QStringLiteral("gridCheckType"));
        gridCheckType->verticalHeader()->setDefaultSectionSize(32);
        gridCheckType->verticalHeader()->hide();
        gridCheckType->setSelectionBehavior(QAbstractItemView::SelectRows);
        gridCheckType->setSelectionMode(QAbstractItemView::SingleSelection);
        m_checkTypes = new RowTableModel<CheckTypeRow>(checkTypeColumns(), [](const CheckTypeRow &c) { return c.CheckTypeID; }, this);
        // Each edited row's key is remembered; postCheckTypes saves only rows whose key is in this
        // set or in m_newCheckTypes.
        m_checkTypes->onEdited = [this](int r) { m_changedCheckTypes.insert(m_checkTypes->row(r).CheckTypeID); };
        gridCheckType->setModel(m_checkTypes);
        gridCheckType->horizontalHeader()->setStretchLastSection(true);
        v->addWidget(gridCheckType, 1);
        v->addWidget(note(QStringLiteral("* 系统定义的结算方式不能修改;结帐代码不能重复,必须以字母开头;已使用的结帐代码不能修改"), page));
        pgc->addTab(page, QStringLiteral("结算方式"));
    }

    connect(pgc, &QTabWidget::currentChanged, this, &TFrmCW_Other::pageChanged);
    connect(TvKeMu, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvKeMuChange(item); });
    connect(TvZhaiYao, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvZhaiYaoChange(item); });
    // Each change of the current type row copies that row into the side form.
    connect(gridType->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { typeRowChanged(); });
    // Ticking or unticking the posting box shows or hides the direction list.
    connect(chkLastNode, &QCheckBox::toggled, this, [this] { showDirection(); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCW_Other::btnAddClick);
    connect(btnAddParent, &QPushButton::clicked, this, &TFrmCW_Other::btnAddParentClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCW_Other::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCW_Other::BtnSaveClick);
}

FinanceSettings TFrmCW_Other::settings()
{
    return FinanceSettings(db(), context().clock);
}

void TFrmCW_Other::firstShow()
{
    loadKeMuTree();
    loadZhaiYaoTree();
    loadTypes();
    loadCheckTypes();
    // The subject form starts empty and m_subject is emptied, so saving on this page does nothing
    // until a subject is selected or added.
    showSubject({});
    m_subject.reset();
    // Sets the add buttons for whichever page is current when the window first shows.
    pageChanged(pgc->currentIndex());
}

void TFrmCW_Other::pageChanged(int page)
{
    // Only the two tree pages have child and parent adds; on the grid pages the add-parent button
    // is disabled.
    const bool tree = page == KeMuPage || page == ZhaiYaoPage;
    btnAdd->setText(tree ? QStringLiteral("新增子类") : QStringLiteral("新增"));
    btnAddParent->setEnabled(tree);
}

void TFrmCW_Other::loadKeMuTree(const QString &select)
{
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("subject tree"), [&] { nodes = settings().tree(FinanceTree::Subjects, true); });
    const QSignalBlocker block(TvKeMu);
    fillStockTree(TvKeMu, nodes);
    TvKeMu->expandAll();
    // The saved key is selected again when given and found. The blocker is still in force, so
    // TvKeMuChange does not run for this selection and m_subject keeps what the caller set.
    if (QTreeWidgetItem *item = select.isEmpty() ? nullptr : stockTreeItem(TvKeMu, select))
        TvKeMu->setCurrentItem(item);
}

void TFrmCW_Other::loadZhaiYaoTree(const QString &select)
{
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("summary tree"), [&] { nodes = settings().tree(FinanceTree::Summaries, false); });
    const QSignalBlocker block(TvZhaiYao);
    fillStockTree(TvZhaiYao, nodes);
    TvZhaiYao->expandAll();
    if (QTreeWidgetItem *item = select.isEmpty() ? nullptr : stockTreeItem(TvZhaiYao, select))
        TvZhaiYao->setCurrentItem(item);
}

void TFrmCW_Other::loadTypes(const QString &select)
{
    QList<InOutTypeRow> rows;
    runQuietly(QStringLiteral("finance types"),
               [&] { rows = FinanceAccounts(db(), context().session, context().clock).allTypes(); });
    m_types->setRows(rows);
    // Reloading drops a new type that was never saved, so inserting ends here.
    m_typeInserting = false;
    // With no key the first row is selected; a key not found (a negative row) becomes 0 through
    // qMax; an empty model selects -1. E.g. after a delete the list reloads with no key and row 0
    // becomes current.
    const int at = select.isEmpty() ? 0 : m_types->rowOfId(select);
    selectGridRow(gridType, m_types->rowCount() > 0 ? qMax(at, 0) : -1);
    // With no row selected typeRowChanged returns early, so the form keeps its previous values.
    typeRowChanged();
}

void TFrmCW_Other::loadCheckTypes()
{
    QList<CheckTypeRow> rows;
    runQuietly(QStringLiteral("settlement types"), [&] { rows = settings().checkTypes(); });
    m_checkTypes->setRows(rows);
    // Reloading drops all edit tracking; the rows just read count as unchanged.
    m_changedCheckTypes.clear();
    m_newCheckTypes.clear();
}

std::optional<QString> TFrmCW_Other::FindMaxkuID(const QString &parent)
{
    QString refusal;
    std::optional<QString> code;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { code = settings().nextCode(FinanceTree::Subjects, parent, &refusal); }))
        return std::nullopt;
    // No code comes back with a refusal, which is shown as a warning, and the add stops.
    if (!code) {
        prompter().warning(refusal);
        return std::nullopt;
    }
    // The new code becomes the current subject key, so a second 新增子类 before another item is
    // selected asks for a child of this new, unsaved code.
    CurrentKeMuTreeID = *code;
    return code;
}

std::optional<QString> TFrmCW_Other::FindMaxzhaiyaoID(const QString &parent)
{
    QString refusal;
    std::optional<QString> code;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { code = settings().nextCode(FinanceTree::Summaries, parent, &refusal); }))
        return std::nullopt;
    if (!code) {
        prompter().warning(refusal);
        return std::nullopt;
    }
    // As for subjects, the new code becomes the current summary key.
    CurrentZhaiYaoID = *code;
    return code;
}

void TFrmCW_Other::showSubject(const SubjectRow &s)
{
    EdtKeMuName->setText(s.KeMuName);
    EdtKeMuID->setText(s.KeMuID);
    selectListKey(cbYeFxFlag, s.YeFxFlag);
    {
        // The posting box is set with its signal blocked; showDirection runs once at the end
        // instead.
        const QSignalBlocker block(chkLastNode);
        chkLastNode->setChecked(s.isLastNode);
    }
    chkKeMuStop->setChecked(s.isStop);
    // A system subject's name and code are locked.
    EdtKeMuName->setEnabled(!s.IsSystem);
    EdtKeMuID->setEnabled(!s.IsSystem);
    showDirection();
}

void TFrmCW_Other::showDirection()
{
    // The direction matters only for a posting subject.
    cbYeFxFlag->setVisible(chkLastNode->isChecked());
    lblYeFxFlag->setVisible(chkLastNode->isChecked());
}

void TFrmCW_Other::TvKeMuChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    CurrentKeMuTreeID = stockNodeKey(item);
    runQuietly(QStringLiteral("subject"), [&] { m_subject = settings().subject(CurrentKeMuTreeID); });
    // When no row comes back, m_subject is empty and the form keeps the earlier values, so saving
    // does nothing until another subject is selected.
    if (m_subject)
        showSubject(*m_subject);
}

void TFrmCW_Other::TvZhaiYaoChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    CurrentZhaiYaoID = stockNodeKey(item);
    runQuietly(QStringLiteral("summary"), [&] { m_summary = settings().summary(CurrentZhaiYaoID); });
    if (m_summary) {
        EdtZhaiYaoName->setText(m_summary->ZhaiYaoName);
        EdtZhaiYaoID->setText(m_summary->ZhaiYaoID);
    }
}

void TFrmCW_Other::typeRowChanged()
{
    const int r = gridRow(gridType);
    // Guards against no current row, or a row past the end of the model.
    if (r < 0 || r >= m_types->rowCount())
        return;
    const InOutTypeRow &t = m_types->row(r);
    EdtTypeName->setText(t.InOutTypeName);
    EdtTypeID->setText(t.InOutTypeID);
    EdtTypeMemo->setText(t.Memo);
    spnTypeOrder->setValue(t.ShowOrder);
    chkTypeStop->setChecked(t.isStop);
    // A system type's name is locked; saveType also leaves it unchanged.
    EdtTypeName->setEnabled(!t.isSystem);
}

void TFrmCW_Other::btnAddClick()
{
    switch (pgc->currentIndex()) {
    case KeMuPage: {
        // The new subject is a child of the current one; after btnAddParentClick has emptied the
        // key, the code asked for is a top-level one.
        const auto code = FindMaxkuID(CurrentKeMuTreeID);
        if (!code)
            return;
        // The new subject carries only its tree key; its code and name come from the form, and
        // saving refuses an empty code.
        SubjectRow s;
        s.KeMuTreeID = *code;
        m_subject = s;
        showSubject(s);
        EdtKeMuName->setFocus();
        return;
    }
    case ZhaiYaoPage: {
        const auto code = FindMaxzhaiyaoID(CurrentZhaiYaoID);
        if (!code)
            return;
        // The new summary holds its code and an empty name until saved.
        m_summary = SummaryRow{*code, {}};
        EdtZhaiYaoID->setText(*code);
        EdtZhaiYaoName->clear();
        EdtZhaiYaoName->setFocus();
        return;
    }
    case TypePage: {
        // Only one unsaved new type at a time: further clicks are ignored until a save or reload.
        if (m_typeInserting)
            return;
        // The new type exists only in the model until saveType inserts it, m_typeInserting telling
        // it to insert and not update.
        const InOutTypeRow t = settings().newType();
        selectGridRow(gridType, m_types->appendRow(t));
        m_typeInserting = true;
        typeRowChanged();
        EdtTypeName->setFocus();
        return;
    }
    case CheckTypePage: {
        const CheckTypeRow c = settings().newCheckType();
        if (m_checkTypes->rowOfId(c.CheckTypeID) >= 0)
            return; // one new type per second: its key is the time
        // The row is marked new, and editing starts in column 2, the name.
        const int r = m_checkTypes->appendRow(c);
        m_newCheckTypes.insert(c.CheckTypeID);
        selectGridRow(gridCheckType, r);
        gridCheckType->edit(m_checkTypes->index(r, 2));
        return;
    }
    }
}

void TFrmCW_Other::btnAddParentClick()
{
    // Emptying both current keys makes the add a top-level one on either tree page; on the grid
    // pages it changes nothing but these keys.
    CurrentKeMuTreeID.clear();
    CurrentZhaiYaoID.clear();
    btnAddClick();
}

void TFrmCW_Other::btnDelClick()
{
    const int page = pgc->currentIndex();
    // Each page has its own test for having nothing to delete: no loaded item or current tree item
    // on the tree pages, no current row on the grid pages.
    const bool empty = (page == KeMuPage && (!m_subject || TvKeMu->currentItem() == nullptr))
                       || (page == ZhaiYaoPage && (!m_summary || TvZhaiYao->currentItem() == nullptr))
                       || (page == TypePage && gridRow(gridType) < 0)
                       || (page == CheckTypePage && gridRow(gridCheckType) < 0);
    if (empty) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (page == TypePage && m_types->row(gridRow(gridType)).isSystem) {
        prompter().warning(QStringLiteral("系统定义方式,不能删除!"));
        return;
    }
    if (page == CheckTypePage && m_checkTypes->row(gridRow(gridCheckType)).system()) {
        prompter().warning(QStringLiteral("系统定义方式,不能删除!"));
        return;
    }
    // Only the user's confirmation lets the delete run.
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Question))
        return;
    // result is assigned only for types and settlement types; subject and summary deletes leave it
    // default-constructed.
    MasterResult result;
    const bool ran = runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] {
        switch (page) {
        case KeMuPage:
            settings().deleteSubject(m_subject->KeMuTreeID);
            break;
        case ZhaiYaoPage:
            settings().deleteSummary(m_summary->ZhaiYaoID);
            break;
        case TypePage:
            result = settings().deleteType(m_types->row(gridRow(gridType)).InOutTypeID);
            break;
        case CheckTypePage:
            result = settings().deleteCheckType(m_checkTypes->row(gridRow(gridCheckType)).CheckTypeID);
            break;
        }
    });
    if (!ran)
        return;
    if (!result.done()) {
        prompter().warning(result.refusal);
        return;
    }
    // After a delete each page refreshes its own way; a settlement type leaves both tracking sets
    // first, so postCheckTypes will not try to save it.
    switch (page) {
    case KeMuPage:
        m_subject.reset();
        showSubject({});
        loadKeMuTree();
        break;
    case ZhaiYaoPage:
        m_summary.reset();
        EdtZhaiYaoName->clear();
        EdtZhaiYaoID->clear();
        loadZhaiYaoTree();
        break;
    case TypePage:
        loadTypes();
        break;
    case CheckTypePage: {
        const int r = gridRow(gridCheckType);
        m_changedCheckTypes.remove(m_checkTypes->row(r).CheckTypeID);
        m_newCheckTypes.remove(m_checkTypes->row(r).CheckTypeID);
        m_checkTypes->removeRowAt(r);
        break;
    }
    }
}

void TFrmCW_Other::saveSubject()
{
    if (!m_subject)
        return;
    // The form is read into a copy; m_subject takes the copy only after a successful save.
    SubjectRow s = *m_subject;
    s.KeMuName = EdtKeMuName->text().trimmed();
    s.KeMuID = EdtKeMuID->text().trimmed();
    s.isLastNode = chkLastNode->isChecked();
    s.YeFxFlag = cbYeFxFlag->currentData().toString();
    s.isStop = chkKeMuStop->isChecked();
    // A subject code is required.
    if (s.KeMuID.isEmpty()) {
        prompter().warning(QStringLiteral("请输入科目代码,科目代码不能重复!"));
        EdtKeMuID->setFocus();
        return;
    }
    MasterResult result;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { result = settings().saveSubject(s); }))
        return;
    // A refused save keeps the form as typed and returns focus to the code with it selected.
    if (!result.done()) {
        prompter().warning(result.refusal);
        EdtKeMuID->setFocus();
        EdtKeMuID->selectAll();
        return;
    }
    m_subject = s;
    // The tree reloads and reselects the saved subject; its signals are blocked there, so
    // m_subject stays as just set.
    loadKeMuTree(s.KeMuTreeID);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCW_Other::saveSummary()
{
    if (!m_summary)
        return;
    SummaryRow z = *m_summary;
    z.ZhaiYaoName = EdtZhaiYaoName->text().trimmed();
    // Saving a summary has no refusal result: only a failed call stops it.
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { settings().saveSummary(z); }))
        return;
    m_summary = z;
    loadZhaiYaoTree(z.ZhaiYaoID);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCW_Other::saveType()
{
    const int r = gridRow(gridType);
    if (r < 0)
        return;
    InOutTypeRow t = m_types->row(r);
    // The name is taken from the form only for a type that is not a system type.
    if (!t.isSystem)
        t.InOutTypeName = EdtTypeName->text().trimmed();
    t.Memo = EdtTypeMemo->text();
    t.ShowOrder = spnTypeOrder->value();
    t.isStop = chkTypeStop->isChecked();
    bool saved = false;
    // m_typeInserting decides whether the type is inserted or updated.
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { saved = settings().saveType(t, m_typeInserting); }))
        return;
    if (!saved) {
        // Deleted on another workstation: the list as it is now.
        prompter().information(QStringLiteral("保存失败!"));
        m_typeInserting = false;
        loadTypes(QString());
        return;
    }
    // The reload ends inserting and reselects the saved type.
    loadTypes(t.InOutTypeID);
    prompter().information(QStringLiteral("保存成功!"));
}

bool TFrmCW_Other::postCheckTypes(bool tell)
{
    QList<int> pending;
    // Rows are collected in grid order when their key was edited or added.
    for (int r = 0; r < m_checkTypes->rowCount(); ++r) {
        const QString key = m_checkTypes->row(r).CheckTypeID;
        if (m_changedCheckTypes.contains(key) || m_newCheckTypes.contains(key))
            pending << r;
    }
    if (pending.isEmpty())
        return true;
    QString gone;
    // tell chooses between the window's prompter and the context's; both callers here pass true.
    const bool ok = runScreenAction(tell ? prompter() : context().prompter, QStringLiteral("保存失败!"), [&] {
        Db::Transaction tx(db());
        for (int r : std::as_const(pending)) {
            CheckTypeRow c = m_checkTypes->row(r);
            // A false return means the type is gone on the server; the loop stops before commit.
            if (!settings().saveCheckType(c, m_newCheckTypes.contains(c.CheckTypeID))) {
                gone = c.CheckTypeID;
                return; // rolled back: nothing of this save is kept
            }
        }
        // Only when every pending row saved does the transaction commit.
        tx.commit();
    });
    if (!gone.isEmpty()) {
        // A type edited here was deleted on another workstation: it leaves
        // the page, the other edits stay to be saved again.
        m_changedCheckTypes.remove(gone);
        // The vanished row leaves the grid; the other keys stay tracked, so a later save posts
        // them again.
        const int at = m_checkTypes->rowOfId(gone);
        if (at >= 0)
            m_checkTypes->removeRowAt(at);
        (tell ? prompter() : context().prompter).information(QStringLiteral("保存失败!"));
        return false;
    }
    if (ok)
        loadCheckTypes();
    return ok;
}

void TFrmCW_Other::BtnSaveClick()
{
    switch (pgc->currentIndex()) {
    case KeMuPage:
        saveSubject();
        return;
    case ZhaiYaoPage:
        saveSummary();
        return;
    case TypePage:
        saveType();
        return;
    case CheckTypePage:
        // The success message also shows when nothing was pending, since postCheckTypes then
        // returns true.
        if (postCheckTypes(true))
            prompter().information(QStringLiteral("保存成功!"));
        return;
    }
}

void TFrmCW_Other::reject()
{
    // Closing posts what was edited in the settlement types' grid.
    postCheckTypes(true);
    // The window closes even when posting failed.
    TFrmPub_UntRightMain::reject();
}

} // namespace lumba::stock

#include "moc_UntCW_Other.cpp"
