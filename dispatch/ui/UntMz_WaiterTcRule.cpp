/*
 * Edits sales commission rules. The rule list is on the left. On the right are the selected rule's
 * name, its mode (whole range or banded), its floor amount, and a grid of bands edited in place.
 * All rules and their bands are loaded into m_rules, each flagged stored or not, and the form
 * works on the entry at m_current. keepTypedRule copies the form back before switching, adding or
 * saving. Band edits of a stored rule are written at once through onEdited and bandsChanged, while
 * a new rule is written only by Save. m_filling silences these reactions while code refills the
 * form.
 */
#include "dispatch/ui/UntMz_WaiterTcRule.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {

// The column order is that of bandColumns: two amounts, then the rate.
enum BandColumn { StartColumn, EndColumn, RateColumn };

// Amounts with two decimals, the rate as a factor with four.
class BandDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The spin box has no arrows. The rate column takes 0 to 100 with four decimals; the amount
    // columns take 0 to 999999999 with two.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *spin = new QDoubleSpinBox(parent);
        spin->setDecimals(index.column() == RateColumn ? 4 : 2);
        spin->setRange(0, index.column() == RateColumn ? 100 : 999999999);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return spin;
    }
};

// The band grid: amounts and the rate edited in place; an edit of a
// stored rule's band is written at once (onEdited).
QList<RowTableModel<CommissionBand>::Column> bandColumns()
{
    QList<RowTableModel<CommissionBand>::Column> out;
    // Builds a column for one Money member, chosen by member pointer. The spin box gets the amount
    // as a double through editValue. A non-numeric or negative value is rejected by returning
    // false.
    const auto amount = [](const QString &caption, Money CommissionBand::*field) {
        RowTableModel<CommissionBand>::Column c{caption, [field](const CommissionBand &b) -> Cell { return b.*field; }};
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.edit = [field](CommissionBand &b, const QVariant &v, int) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok || d < 0)
                return false;
            b.*field = Money::fromDouble(d);
            return true;
        };
        c.editValue = [field](const CommissionBand &b) { return QVariant((b.*field).toDouble()); };
        return c;
    };
    out << amount(QStringLiteral("开始业绩"), &CommissionBand::StartGrade);
    out << amount(QStringLiteral("结束业绩"), &CommissionBand::EndGrade);
    RowTableModel<CommissionBand>::Column rate{QStringLiteral("提成百分比"),
                                               [](const CommissionBand &b) -> Cell { return QString::number(b.TcRate, 'f', 4); }};
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
    rate.edit = [](CommissionBand &b, const QVariant &v, int) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d < 0 || d > 100)
            return false;
        // The stored rate is rounded to four decimals so it matches the display: 12.345678 becomes
        // "12.3457", then 12.3457.
        b.TcRate = QString::number(d, 'f', 4).toDouble();
        return true;
    };
    rate.editValue = [](const CommissionBand &b) { return QVariant(b.TcRate); };
    out << rate;
    return out;
}

} // namespace

TFrmMz_WaiterTcRule::TFrmMz_WaiterTcRule(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterTcRule"));
    setWindowTitle(QStringLiteral("销售业绩提成"));
    pgc->setTabText(0, QStringLiteral("销售业绩提成"));
    auto *barCaption = new QLabel(QStringLiteral(">>技师按销售额提成 "), Panel1);
    barCaption->setObjectName(QStringLiteral("lblCaption"));
    barCaption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    static_cast<QHBoxLayout *>(Panel1->layout())->addWidget(barCaption);

    auto *lay = new QHBoxLayout(TabSheet1);
    auto *split = new QSplitter(Qt::Horizontal, TabSheet1);
    lay->addWidget(split);

    using R = EditedRule;
    // Rules are keyed by TcRuleID. The grid is read-only; names are edited in EdtTcRuleName.
    m_model = new RowTableModel<R>({{QStringLiteral("业绩提成类别ID"), [](const R &r) -> Cell { return r.rule.TcRuleID; }},
                                    {QStringLiteral("业绩提成类别名称"), [](const R &r) -> Cell { return r.rule.TcRuleName; }}},
                                   [](const R &r) { return r.rule.TcRuleID; }, this);
    gridRule = new QTableView(split);
    gridRule->setObjectName(QStringLiteral("gridRule"));
    gridRule->setModel(m_model);
    gridRule->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridRule->setSelectionMode(QAbstractItemView::SingleSelection);
    gridRule->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRule->verticalHeader()->hide();
    gridRule->horizontalHeader()->setStretchLastSection(true);
    gridRule->setColumnWidth(0, 120);
    gridRule->setMinimumWidth(260);

    auto *right = new QWidget(split);
    auto *rightLay = new QVBoxLayout(right);
    auto *form = new QFormLayout;
    EdtTcRuleName = new QLineEdit(right);
    EdtTcRuleName->setObjectName(QStringLiteral("EdtTcRuleName"));
    form->addRow(QStringLiteral("业绩提成类别名称"), EdtTcRuleName);
    rightLay->addLayout(form);

    auto *modeBox = new QGroupBox(QStringLiteral("业绩提成计算方式"), right);
    modeBox->setObjectName(QStringLiteral("rgMode"));
    auto *modeLay = new QVBoxLayout(modeBox);
    rbQD = new QRadioButton(QStringLiteral("全段计业绩提成：一个技师的销售业绩只采用一种提成比率"), modeBox);
    rbQD->setObjectName(QStringLiteral("rbQD"));
    rbFD = new QRadioButton(QStringLiteral("分段计业绩提成：一个技师的销售业绩按段的成比率计算，可能用多种提成比率"), modeBox);
    rbFD->setObjectName(QStringLiteral("rbFD"));
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *rb : {rbQD, rbFD}) {
        modes->addButton(rb);
        modeLay->addWidget(rb);
    }
    rightLay->addWidget(modeBox);

    auto *floorRow = new QHBoxLayout;
    floorRow->addWidget(new QLabel(QStringLiteral("业绩提成保底"), right));
    EdtBaoDi = new QDoubleSpinBox(right);
    EdtBaoDi->setObjectName(QStringLiteral("EdtBaoDi"));
    EdtBaoDi->setDecimals(2);
    EdtBaoDi->setRange(0, 999999999);
    EdtBaoDi->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EdtBaoDi->setMinimumWidth(120);
    floorRow->addWidget(EdtBaoDi);
    auto *floorNote = new QLabel(QStringLiteral("业绩提成保底不参与提成"), right);
    floorNote->setStyleSheet(QStringLiteral("color: #b00000;"));
    floorRow->addWidget(floorNote);
    floorRow->addStretch(1);
    rightLay->addLayout(floorRow);

    auto *bandBox = new QGroupBox(QStringLiteral("业绩提成（公式：开始业绩 <= X < 结束业绩）"), right);
    bandBox->setObjectName(QStringLiteral("gbBand"));
    auto *bandLay = new QVBoxLayout(bandBox);
    auto *note = new QLabel(
        QStringLiteral("开始业绩从保底开始，第2、3、4、5、。。。条记录的开始业绩是上一条记录的结束业绩"), bandBox);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    bandLay->addWidget(note);
    auto *bandButtons = new QHBoxLayout;
    btnAddBand = new QPushButton(QStringLiteral("新增"), bandBox);
    btnAddBand->setObjectName(QStringLiteral("btnAddBand"));
    btnDelBand = new QPushButton(QStringLiteral("删除"), bandBox);
    btnDelBand->setObjectName(QStringLiteral("btnDelBand"));
    for (QPushButton *b : {btnAddBand, btnDelBand}) {
        b->setMinimumSize(80, 32);
        bandButtons->addWidget(b);
    }
    bandButtons->addStretch(1);
    bandLay->addLayout(bandButtons);
    gridBand = new QTableView(bandBox);
    gridBand->setObjectName(QStringLiteral("gridBand"));
    m_bandModel = new RowTableModel<CommissionBand>(bandColumns(), {}, this);
    // User edits trigger bandsChanged. Rows set by code while m_filling is on are ignored.
    m_bandModel->onEdited = [this](int) {
        if (!m_filling)
            bandsChanged();
    };
    gridBand->setModel(m_bandModel);
    gridBand->setItemDelegate(new BandDelegate(gridBand));
    gridBand->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridBand->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBand->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridBand->verticalHeader()->hide();
    bandLay->addWidget(gridBand, 1);
    rightLay->addWidget(bandBox, 1);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    resize(1000, 640);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_WaiterTcRule::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_WaiterTcRule::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_WaiterTcRule::BtnSaveClick);
    connect(btnAddBand, &QPushButton::clicked, this, &TFrmMz_WaiterTcRule::btnAddBandClick);
    connect(btnDelBand, &QPushButton::clicked, this, &TFrmMz_WaiterTcRule::btnDelBandClick);
    // A selection change moves the form to another rule through selectRule, which first keeps what
    // was typed for the old one.
    connect(gridRule->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { selectRule(i.row()); });
}

TFrmMz_WaiterTcRule::~TFrmMz_WaiterTcRule() = default;

// Rules are loaded only on the first show.
void TFrmMz_WaiterTcRule::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    loadRules();
}

void TFrmMz_WaiterTcRule::closeEvent(QCloseEvent *e)
{
    // A band being edited is written before the window goes.
    commitBandEditor();
    // The name, mode and floor typed for a rule are not written here; only Save writes them.
    TFrmPub_UntRightMain::closeEvent(e);
}

void TFrmMz_WaiterTcRule::commitBandEditor()
{
    // An open cell editor lives in the grid's viewport; moving the current
    // cell away commits what it holds.
    QWidget *focus = QApplication::focusWidget();
    // The current index is reset only when the focus is inside the band grid. Otherwise the grid
    // is left as it is.
    if (focus && gridBand->viewport()->isAncestorOf(focus))
        gridBand->setCurrentIndex(QModelIndex());
}

// Every loaded rule is marked stored, so its band edits are written at once.
void TFrmMz_WaiterTcRule::loadRules()
{
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        CommissionRules rules(db(), context().clock);
        m_rules.clear();
        for (const CommissionRule &r : rules.rules())
            m_rules << EditedRule{r, rules.bands(r.TcRuleID), true};
    });
    m_current = -1;
    refreshGrid();
    // selectRow runs outside refreshGrid's blocker, so it reaches selectRule(0). With m_current at
    // -1, nothing is kept from the form first. An empty list leaves the form cleared and disabled.
    if (!m_rules.isEmpty())
        gridRule->selectRow(0);
    else
        showRule();
}

// Selection signals are blocked so that resetting the rows and reselecting m_current do not run
// selectRule. Callers therefore call showRule themselves.
void TFrmMz_WaiterTcRule::refreshGrid()
{
    const QSignalBlocker block(gridRule->selectionModel());
    m_model->setRows(m_rules);
    if (m_current >= 0)
        gridRule->selectRow(m_current);
}

// This copies only into memory. The mode is banded when rbFD is checked, and whole range
// otherwise.
void TFrmMz_WaiterTcRule::keepTypedRule()
{
    if (m_current < 0 || m_current >= m_rules.size())
        return;
    EditedRule &r = m_rules[m_current];
    r.rule.TcRuleName = EdtTcRuleName->text();
    r.rule.YeJiTiChengMode = rbFD->isChecked() ? CommissionMode::Banded : CommissionMode::WholeRange;
    r.rule.YeJiTiChengBaoDi = Money::fromDouble(EdtBaoDi->value());
    r.bands = bandsOnScreen();
}

// The open band editor is committed before keepTypedRule reads the grid, so the edit lands in the
// old rule. Row -1, a cleared selection, shows an empty, disabled form.
void TFrmMz_WaiterTcRule::selectRule(int row)
{
    if (m_filling || row == m_current)
        return;
    // An open band editor is committed first (its change is written for a stored rule).
    commitBandEditor();
    keepTypedRule();
    m_current = row;
    showRule();
}

// With no current rule, the fields are filled from a default-constructed rule. The form and band
// buttons are enabled only while a rule is current.
void TFrmMz_WaiterTcRule::showRule()
{
    m_filling = true;
    const bool has = m_current >= 0 && m_current < m_rules.size();
    const CommissionRule rule = has ? m_rules.at(m_current).rule : CommissionRule();
    EdtTcRuleName->setText(rule.TcRuleName);
    (rule.YeJiTiChengMode == CommissionMode::Banded ? rbFD : rbQD)->setChecked(true);
    EdtBaoDi->setValue(rule.YeJiTiChengBaoDi.toDouble());
    m_filling = false;
    showBands();
    for (QWidget *w : std::initializer_list<QWidget *>{EdtTcRuleName, rbQD, rbFD, EdtBaoDi, gridBand, btnAddBand, btnDelBand})
        w->setEnabled(has);
}

// Any onEdited raised while the rows are replaced is ignored, so showing a rule never writes its
// bands.
void TFrmMz_WaiterTcRule::showBands()
{
    m_filling = true;
    const QList<CommissionBand> bands =
        m_current >= 0 && m_current < m_rules.size() ? m_rules.at(m_current).bands : QList<CommissionBand>();
    m_bandModel->setRows(bands);
    m_filling = false;
}

QList<CommissionBand> TFrmMz_WaiterTcRule::bandsOnScreen() const
{
    return m_bandModel->rows();
}

// The whole band list is copied and, for a stored rule, written in one call. If that write fails,
// the new bands stay in memory and are written by the next band change or by Save.
void TFrmMz_WaiterTcRule::bandsChanged()
{
    if (m_current < 0 || m_current >= m_rules.size())
        return;
    EditedRule &r = m_rules[m_current];
    r.bands = bandsOnScreen();
    if (!r.stored)
        return;
    runScreenAction(prompter(), QStringLiteral("保存失败!"),
                    [&] { CommissionRules(db(), context().clock).saveBands(r.rule.TcRuleID, r.bands); });
}

// A new rule is obtained through CommissionRules::newRule; if that fails, nothing changes. The
// rule is appended unstored with no bands and becomes current, and its bands are kept only in
// memory until Save.
void TFrmMz_WaiterTcRule::btnAddClick()
{
    keepTypedRule();
    std::optional<CommissionRule> rule =
        screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return CommissionRules(db(), context().clock).newRule(); });
    if (!rule)
        return;
    m_rules << EditedRule{*rule, {}, false};
    m_current = int(m_rules.size()) - 1;
    refreshGrid();
    showRule();
    EdtTcRuleName->setFocus();
}

void TFrmMz_WaiterTcRule::btnDelClick()
{
    if (m_current < 0 || m_current >= m_rules.size()) {
        prompter().information(QStringLiteral("资料为空,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    // A stored rule is removed from the database first. A failure keeps it in the list. A rule
    // never saved is simply dropped.
    const EditedRule r = m_rules.at(m_current);
    if (r.stored) {
        bool removed = false;
        if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                             [&] { removed = CommissionRules(db(), context().clock).remove(r.rule.TcRuleID); }))
            return;
        Q_UNUSED(removed);
    }
    m_rules.removeAt(m_current);
    // The same index stays current, clamped to the end: deleting index 2 of 3 rules leaves index 1
    // current.
    m_current = m_rules.isEmpty() ? -1 : std::min(m_current, int(m_rules.size()) - 1);
    refreshGrid();
    showRule();
    prompter().information(QStringLiteral("删除成功!"));
}

// The band editor and the typed fields are taken in first, and a blank name is refused. Once the
// save succeeds, the rule counts as stored, so its later band edits are written at once. The list
// then shows the trimmed name.
void TFrmMz_WaiterTcRule::BtnSaveClick()
{
    if (m_current < 0 || m_current >= m_rules.size())
        return;
    commitBandEditor();
    keepTypedRule();
    EditedRule &r = m_rules[m_current];
    if (r.rule.TcRuleName.trimmed().isEmpty()) {
        prompter().information(QStringLiteral("输入业绩提成类别名称!"));
        EdtTcRuleName->setFocus();
        return;
    }
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { CommissionRules(db(), context().clock).save(r.rule, r.bands); }))
        return;
    r.rule.TcRuleName = r.rule.TcRuleName.trimmed();
    r.stored = true;
    refreshGrid();
    prompter().information(QStringLiteral("保存成功!"));
}

// Appends a band of zero amounts and zero rate and puts the cursor on its start cell. bandsChanged
// then writes the list for a stored rule.
void TFrmMz_WaiterTcRule::btnAddBandClick()
{
    if (m_current < 0)
        return;
    m_filling = true;
    const int row = m_bandModel->rowCount();
    m_bandModel->appendRow(CommissionBand{Money(), Money(), 0});
    m_filling = false;
    gridBand->setCurrentIndex(m_bandModel->index(row, StartColumn));
    bandsChanged();
}

// Needs a selected band row. The removal is written at once for a stored rule.
void TFrmMz_WaiterTcRule::btnDelBandClick()
{
    const int row = gridBand->currentIndex().row();
    if (m_current < 0 || row < 0)
        return;
    m_filling = true;
    m_bandModel->removeRowAt(row);
    m_filling = false;
    bandsChanged();
}

} // namespace lumba

#include "moc_UntMz_WaiterTcRule.cpp"
