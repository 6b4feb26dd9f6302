/*
 * Maintains the skin-care base data on four tabs: courses with their care texts and in-salon
 * steps, and three phrase pages, each listing types and the phrases of the current type. Grid and
 * field edits change only the row models at first. A course edit sets m_courseDirty, and step and
 * phrase edits add row indexes to pending sets; these are posted when the user leaves a row or
 * presses a save button. The skin-analysis page adds a course link and two rich texts to each
 * phrase. m_filling is set whenever the code itself refills models or fields, so the row-change
 * and text-change handlers do not mistake that for user edits and post or reload.
 */
#include "customer/ui/UntCs_SkinConfig.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/GridColumns.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/SkinWidgets.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

void makeEditable(QTableView *grid)
{
    // Editing opens on a double click, the platform edit key, any typed key, or a click on a cell
    // that is already selected.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

QPushButton *stepButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(72, 34);
    return b;
}

// Gives the grid's current row only while it lies inside the model, otherwise -1. For example, no
// current index gives row() -1, so -1, and row 2 of a three-row model gives 2.
int currentRowOf(const QTableView *grid, const RowModelBase *model)
{
    const int r = grid->currentIndex().row();
    return r >= 0 && r < model->rowCount() ? r : -1;
}

} // namespace

TFrmCs_SkinConfig::TFrmCs_SkinConfig(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_SkinConfig"));
    setWindowTitle(QStringLiteral("基础资料"));

    // 疗程设计: the courses, the current one's code, name and care texts,
    // and its in-salon steps.
    tbCourse = TabSheet1;
    pgc->setTabText(0, QStringLiteral("疗程设计"));
    // The single course column is editable in the grid and marks the course dirty. Rows are keyed
    // by LcID.
    m_courses = new RowTableModel<SkinCourse>(
        {textColumn<SkinCourse>(QStringLiteral("疗程名称"), [](const SkinCourse &c) { return c.LcName; },
                                [this](SkinCourse &c, const QString &v) {
                                    c.LcName = v;
                                    m_courseDirty = true;
                                })},
        [](const SkinCourse &c) { return c.LcID; }, this);
    // After an edit in the grid, the detail fields are refilled, so EdtLcName follows the grid's
    // name.
    m_courses->onEdited = [this](int) { showCourse(); };
    gridCourse = makeRowGrid(tbCourse, QStringLiteral("gridCourse"), 32);
    gridCourse->setModel(m_courses);
    makeEditable(gridCourse);
    gridCourse->setMaximumWidth(220);

    auto *right = new QWidget(tbCourse);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *codeRow = new QHBoxLayout;
    EdtLcID = new QLineEdit(right);
    EdtLcID->setObjectName(QStringLiteral("EdtLcID"));
    EdtLcName = new QLineEdit(right);
    EdtLcName->setObjectName(QStringLiteral("EdtLcName"));
    for (QLineEdit *e : {EdtLcID, EdtLcName})
        e->setMinimumHeight(32);
    codeRow->addWidget(new QLabel(QStringLiteral("疗程编码"), right));
    codeRow->addWidget(EdtLcID, 1);
    codeRow->addWidget(new QLabel(QStringLiteral("疗程名称"), right));
    codeRow->addWidget(EdtLcName, 2);
    rightLayout->addLayout(codeRow);
    auto *texts = new QHBoxLayout;
    EdtFuLiSheJi = makeSkinRichBox(right, QStringLiteral("EdtFuLiSheJi"), QStringLiteral("护理设计"));
    EdtFuLiGongXiao = makeSkinRichBox(right, QStringLiteral("EdtFuLiGongXiao"), QStringLiteral("护理功效"));
    EdtHomeFuLi = makeSkinRichBox(right, QStringLiteral("EdtHomeFuLi"), QStringLiteral("家庭护理"));
    texts->addWidget(skinGroup(right, QStringLiteral("护理设计"), EdtFuLiSheJi));
    texts->addWidget(skinGroup(right, QStringLiteral("护理功效"), EdtFuLiGongXiao));
    texts->addWidget(skinGroup(right, QStringLiteral("家庭护理"), EdtHomeFuLi));
    rightLayout->addLayout(texts, 2);

    auto *stepBox = new QWidget(right);
    auto *stepLayout = new QVBoxLayout(stepBox);
    stepLayout->setContentsMargins(0, 0, 0, 0);
    m_steps = new RowTableModel<SkinStep>(
        {wholeColumn<SkinStep>(QStringLiteral("序号"), [](const SkinStep &s) { return s.FlowID; },
                               [](SkinStep &s, int v) { s.FlowID = v; }),
         textColumn<SkinStep>(QStringLiteral("扶理流程"), [](const SkinStep &s) { return s.FuLiFlow; },
                              [](SkinStep &s, const QString &v) { s.FuLiFlow = v; }),
         wholeColumn<SkinStep>(QStringLiteral("时长/分钟"), [](const SkinStep &s) { return s.TimeMuch; },
                               [](SkinStep &s, int v) { s.TimeMuch = v; }),
         textColumn<SkinStep>(QStringLiteral("使用产品或仪器"), [](const SkinStep &s) { return s.ChanPinYiQi; },
                              [](SkinStep &s, const QString &v) { s.ChanPinYiQi = v; }),
         textColumn<SkinStep>(QStringLiteral("说明"), [](const SkinStep &s) { return s.FlowMemo; },
                              [](SkinStep &s, const QString &v) { s.FlowMemo = v; })},
        [](const SkinStep &s) { return QString::number(s.StepID); }, this);
    // A step edit is only recorded as a pending row index here; postSteps saves it later.
    m_steps->onEdited = [this](int row) { m_pendingSteps.insert(row); };
    gridStep = makeRowGrid(stepBox, QStringLiteral("gridStep"), 30);
    gridStep->setModel(m_steps);
    makeEditable(gridStep);
    gridStep->setColumnWidth(0, 50);
    gridStep->setColumnWidth(1, 180);
    gridStep->setColumnWidth(2, 80);
    gridStep->setColumnWidth(3, 160);
    auto *stepButtons = new QHBoxLayout;
    btnSaveLc = stepButton(stepBox, "btnSaveLc", QStringLiteral("保存"));
    btnDelLc = stepButton(stepBox, "btnDelLc", QStringLiteral("删除"));
    btnAddLc = stepButton(stepBox, "btnAddLc", QStringLiteral("新增"));
    btnInsertLc = stepButton(stepBox, "btnInsertLc", QStringLiteral("插入"));
    for (QPushButton *b : {btnSaveLc, btnDelLc, btnAddLc, btnInsertLc})
        stepButtons->addWidget(b);
    stepButtons->addStretch();
    stepLayout->addLayout(stepButtons);
    stepLayout->addWidget(gridStep, 1);
    rightLayout->addWidget(skinGroup(right, QStringLiteral("院内护理"), stepBox), 3);

    auto *courseLayout = new QHBoxLayout(tbCourse);
    courseLayout->addWidget(gridCourse);
    courseLayout->addWidget(right, 1);

    // The phrase pages.
    const struct
    {
        SkinPage page;
        const char *name;
        QString title;
        QString typeCaption;
    } pages[3] = {
        {SkinPage::ClientInfo, "tbClientInfo", QStringLiteral("客户资料"), QStringLiteral("信息类型")},
        {SkinPage::SkinTest, "tbSkinTest", QStringLiteral("皮肤测试"), QStringLiteral("皮肤测试类型")},
        {SkinPage::SkinAnalysis, "tbSkinAnalysis", QStringLiteral("皮肤分析"), QStringLiteral("皮肤分析类型")},
    };
    // Page i fills phrasePages[i], and the lambdas below capture i so that they find the same page
    // again.
    for (int i = 0; i < 3; ++i) {
        PhrasePage &p = phrasePages[i];
        p.page = pages[i].page;
        // Created without a parent; addTab hands it to the tab widget.
        p.tab = new QWidget;
        p.tab->setObjectName(QLatin1String(pages[i].name));
        pgc->addTab(p.tab, pages[i].title);
        p.types = new RowTableModel<SkinPhraseType>(
            {textColumn<SkinPhraseType>(pages[i].typeCaption, [](const SkinPhraseType &t) { return t.ItemTypeName; })},
            [](const SkinPhraseType &t) { return t.ItemTypeID; }, this);
        p.typeGrid = makeRowGrid(p.tab, QLatin1String(pages[i].name) + QStringLiteral("Types"), 30);
        p.typeGrid->setModel(p.types);
        p.typeGrid->setMaximumWidth(240);
        QList<RowColumn<SkinPhrase>> columns;
        // The client-info page shows its own captions for the code and name columns.
        const bool client = p.page == SkinPage::ClientInfo;
        columns << textColumn<SkinPhrase>(client ? QStringLiteral("信息编码") : QStringLiteral("编码"),
                                          [](const SkinPhrase &s) { return s.ItemCode; },
                                          [](SkinPhrase &s, const QString &v) { s.ItemCode = v; })
                << textColumn<SkinPhrase>(client ? QStringLiteral("信息名称") : QStringLiteral("数据"),
                                          [](const SkinPhrase &s) { return s.ItemName; },
                                          [](SkinPhrase &s, const QString &v) { s.ItemName = v.left(kItemNameWidth); });
        // Only the skin-test page has the memo column.
        if (p.page == SkinPage::SkinTest)
            columns << textColumn<SkinPhrase>(QStringLiteral("备注"), [](const SkinPhrase &s) { return s.ItemMemo; },
                                              [](SkinPhrase &s, const QString &v) { s.ItemMemo = v; });
        p.phrases = new RowTableModel<SkinPhrase>(columns, [](const SkinPhrase &s) { return s.ItemCode; }, this);
        // A phrase edit marks its row as pending for postPhrases.
        p.phrases->onEdited = [this, i](int row) { phrasePages[i].pending.insert(row); };
        p.phraseGrid = makeRowGrid(p.tab, QLatin1String(pages[i].name) + QStringLiteral("Phrases"), 30);
        p.phraseGrid->setModel(p.phrases);
        makeEditable(p.phraseGrid);
        p.phraseGrid->setColumnWidth(0, 140);
        p.phraseGrid->setColumnWidth(1, 200);
        auto *layout = new QHBoxLayout(p.tab);
        layout->addWidget(p.typeGrid);
        // Only the skin-analysis page builds cbxLcLink and the two analysis text boxes, so this
        // page must be in the table for the connects after the loop to have widgets to connect.
        if (p.page != SkinPage::SkinAnalysis) {
            layout->addWidget(p.phraseGrid, 1);
        } else {
            auto *answers = new QWidget(p.tab);
            auto *answerLayout = new QVBoxLayout(answers);
            answerLayout->setContentsMargins(0, 0, 0, 0);
            answerLayout->addWidget(p.phraseGrid, 2);
            cbxLcLink = new QComboBox(answers);
            cbxLcLink->setObjectName(QStringLiteral("cbxLcLink"));
            cbxLcLink->setMinimumHeight(32);
            auto *linkBox = new QWidget(answers);
            auto *linkForm = new QFormLayout(linkBox);
            linkForm->addRow(QStringLiteral("症状建议疗程"), cbxLcLink);
            answerLayout->addWidget(skinGroup(answers, QStringLiteral("建议疗程"), linkBox));
            auto *texts2 = new QHBoxLayout;
            EdtFenXiJieGuo = makeSkinRichBox(answers, QStringLiteral("EdtFenXiJieGuo"), QStringLiteral("分析结果"));
            EdtTiShiNeiRong = makeSkinRichBox(answers, QStringLiteral("EdtTiShiNeiRong"), QStringLiteral("提示内容"));
            texts2->addWidget(skinGroup(answers, QStringLiteral("分析结果"), EdtFenXiJieGuo));
            texts2->addWidget(skinGroup(answers, QStringLiteral("提示内容"), EdtTiShiNeiRong));
            answerLayout->addLayout(texts2, 2);
            layout->addWidget(answers, 1);
        }
        connect(p.typeGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, i] { typeChanged(phrasePages[i]); });
        // The previous row is passed on so that its pending edit can be posted when the user
        // leaves it.
        connect(p.phraseGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, i](const QModelIndex &, const QModelIndex &previous) { phraseChanged(phrasePages[i], previous.row()); });
    }

    connect(gridCourse->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) { courseChanged(previous.row()); });
    connect(gridStep->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_filling)
            postSteps();
    });
    // textEdited fires only on typing, while QTextEdit::textChanged also fires when the code sets
    // text; courseEdited and answerEdited therefore check m_filling.
    for (QLineEdit *e : {EdtLcID, EdtLcName})
        connect(e, &QLineEdit::textEdited, this, &TFrmCs_SkinConfig::courseEdited);
    for (QTextEdit *t : {EdtFuLiSheJi, EdtFuLiGongXiao, EdtHomeFuLi})
        connect(t, &QTextEdit::textChanged, this, &TFrmCs_SkinConfig::courseEdited);
    for (QTextEdit *t : {EdtFenXiJieGuo, EdtTiShiNeiRong})
        connect(t, &QTextEdit::textChanged, this, &TFrmCs_SkinConfig::answerEdited);
    // activated fires only when the user picks an entry, not when showAnswer sets the index.
    connect(cbxLcLink, &QComboBox::activated, this, &TFrmCs_SkinConfig::answerEdited);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_SkinConfig::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_SkinConfig::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_SkinConfig::BtnSaveClick);
    connect(btnAddLc, &QPushButton::clicked, this, &TFrmCs_SkinConfig::btnAddLcClick);
    connect(btnInsertLc, &QPushButton::clicked, this, &TFrmCs_SkinConfig::btnInsertLcClick);
    connect(btnDelLc, &QPushButton::clicked, this, &TFrmCs_SkinConfig::btnDelLcClick);
    connect(btnSaveLc, &QPushButton::clicked, this, &TFrmCs_SkinConfig::btnSaveLcClick);
    // Each time EdtLcID gains focus, its read-only state is checked again against the current
    // course.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == EdtLcID)
            EdtLcIDEnter();
    });
}

TFrmCs_SkinConfig::~TFrmCs_SkinConfig()
{
    // The course fields go with this window; focus leaving them must not
    // reach it while it is being torn down.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

SkinBaseData TFrmCs_SkinConfig::base() const
{
    // A new SkinBaseData is built for each call, over the window's database and clock.
    return SkinBaseData(db(), context().clock);
}

void TFrmCs_SkinConfig::firstShow()
{
    FormShow();
}

void TFrmCs_SkinConfig::FormShow()
{
    // The loads run with m_filling set, so that resetting the models does not start posts or
    // reloads.
    m_filling = true;
    QList<SkinCourse> courses;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { courses = base().courses(); });
    m_courses->setRows(courses);
    m_courseDirty = false;
    // -1 makes courseEdited ignore field changes until showCourse has picked a row.
    m_shownCourse = -1;
    for (PhrasePage &p : phrasePages) {
        QList<SkinPhraseType> types;
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { types = base().types(skinPageFlag(p.page)); });
        p.types->setRows(types);
        p.pending.clear();
    }
    // Filled after the courses are loaded, because it lists stored courses from m_courses.
    loadLinkCourses();
    m_filling = false;
    // With rows present, selecting row 0 already runs courseChanged. The explicit calls that
    // follow also cover an empty grid, where no row-change signal fires.
    if (!courses.isEmpty())
        gridCourse->selectRow(0);
    showCourse();
    loadSteps();
    // The same applies to each phrase page: typeChanged runs even when a page has no types.
    for (PhrasePage &p : phrasePages) {
        if (p.types->rowCount() > 0)
            p.typeGrid->selectRow(0);
        typeChanged(p);
    }
}

SkinPage TFrmCs_SkinConfig::currentPage() const
{
    // Any tab that is not a phrase page counts as the course page.
    for (const PhrasePage &p : phrasePages)
        if (pgc->currentWidget() == p.tab)
            return p.page;
    return SkinPage::Courses;
}

int TFrmCs_SkinConfig::currentCourse() const
{
    return currentRowOf(gridCourse, m_courses);
}

int TFrmCs_SkinConfig::currentStep() const
{
    return currentRowOf(gridStep, m_steps);
}

// ---- Courses ----

void TFrmCs_SkinConfig::courseChanged(int previous)
{
    if (m_filling)
        return;
    // The pending steps belong to the course being left, so they are posted before the step grid
    // is reloaded.
    postSteps();
    // Leaving a row posts its pending edit, as the grid does.
    if (m_courseDirty && m_courses->isRow(previous))
        postCourse(previous, false);
    showCourse();
    loadSteps();
}

void TFrmCs_SkinConfig::showCourse()
{
    // With no current row, an empty SkinCourse blanks the fields.
    const int r = currentCourse();
    m_shownCourse = r;
    const SkinCourse c = r >= 0 ? m_courses->row(r) : SkinCourse{};
    // The earlier flag is restored rather than cleared, so a call made during a fill leaves the
    // fill guarded.
    const bool wasFilling = m_filling;
    m_filling = true;
    EdtLcID->setText(c.LcID);
    EdtLcName->setText(c.LcName);
    setSkinRichText(EdtFuLiSheJi, c.FuLiSheJi);
    setSkinRichText(EdtFuLiGongXiao, c.FuLiGongXiao);
    setSkinRichText(EdtHomeFuLi, c.HomeFuLi);
    // The code is editable only for a current course that is not stored yet. With no row, or with
    // a stored course, it is read-only.
    EdtLcID->setReadOnly(!(r >= 0 && !c.stored));
    m_filling = wasFilling;
}

void TFrmCs_SkinConfig::courseEdited()
{
    // Only the row that showCourse last filled is written to, and only while that row still
    // exists.
    if (m_filling || m_shownCourse < 0 || !m_courses->isRow(m_shownCourse))
        return;
    SkinCourse c = m_courses->row(m_shownCourse);
    // A stored course keeps its code; only a new course takes the typed one.
    if (!c.stored)
        c.LcID = EdtLcID->text();
    c.LcName = EdtLcName->text();
    c.FuLiSheJi = skinRichText(EdtFuLiSheJi);
    c.FuLiGongXiao = skinRichText(EdtFuLiGongXiao);
    c.HomeFuLi = skinRichText(EdtHomeFuLi);
    m_courses->setRow(m_shownCourse, c);
    m_courseDirty = true;
}

void TFrmCs_SkinConfig::EdtLcIDEnter()
{
    // The code may be typed only while the course is new.
    const int r = currentCourse();
    EdtLcID->setReadOnly(!(r >= 0 && !m_courses->row(r).stored));
}

bool TFrmCs_SkinConfig::postCourse(int row, bool tell)
{
    // saveCourse works on the local copy, and the copy is written back to the model only on Saved,
    // so values set during the save reach the grid.
    SkinCourse c = m_courses->row(row);
    const SkinSave saved = base().saveCourse(c);
    if (saved == SkinSave::Saved) {
        m_courses->setRow(row, c);
        // One flag covers all courses, and it is cleared once the save succeeds.
        m_courseDirty = false;
        if (row == currentCourse())
            showCourse();
    }
    // With tell false, a message appears only on failure.
    if (tell || saved != SkinSave::Saved)
        prompter().information(skinSaveMessage(saved));
    return saved == SkinSave::Saved;
}

void TFrmCs_SkinConfig::loadSteps()
{
    m_filling = true;
    const int r = currentCourse();
    QList<SkinStep> rows;
    // Only stored courses can have saved steps. A new course, or no course, gives an empty step
    // grid.
    if (r >= 0 && m_courses->row(r).stored)
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = base().steps(m_courses->row(r).LcID); });
    m_steps->setRows(rows);
    // The pending indexes referred to the old rows, so they are cleared.
    m_pendingSteps.clear();
    m_filling = false;
}

bool TFrmCs_SkinConfig::postSteps()
{
    if (m_pendingSteps.isEmpty())
        return true;
    // Pending rows are saved in ascending order; for example, {3,1} saves row 1, then row 3.
    QList<int> rows(m_pendingSteps.cbegin(), m_pendingSteps.cend());
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        if (!m_steps->isRow(r))
            continue;
        SkinStep s = m_steps->row(r);
        // Stops at the first failure and returns false. That row and any later ones stay pending.
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { base().saveStep(s); }, Prompter::Icon::Error))
            return false;
        m_steps->setRow(r, s);
        m_pendingSteps.remove(r);
    }
    return true;
}

// Needs a current course; readyForStep checks for one before either caller gets here.
void TFrmCs_SkinConfig::addStep(int flowId, int at)
{
    const int r = currentCourse();
    SkinStep s = base().newStep(m_courses->row(r).LcID, flowId);
    QList<SkinStep> rows = m_steps->rows();
    rows.insert(at, s);
    QSet<int> pending;
    // Pending indexes at or after the insert point move down one; for example, pending {1,4} with
    // at 2 becomes {1,5}, and the new row 2 is added.
    for (int p : std::as_const(m_pendingSteps))
        pending.insert(p >= at ? p + 1 : p);
    pending.insert(at);
    // Guarded so the grid's row-change handler does not post while the rows are replaced.
    m_filling = true;
    m_steps->setRows(rows);
    m_filling = false;
    m_pendingSteps = pending;
    gridStep->selectRow(at);
}

bool TFrmCs_SkinConfig::readyForStep()
{
    const int r = currentCourse();
    if (r < 0) {
        prompter().information(QStringLiteral("请先增加疗程!"));
        return false;
    }
    // A new course is saved first, so that its steps have their course.
    if (!m_courses->row(r).stored && !postCourse(r, false))
        return false;
    // Pending steps are saved before a new row shifts their indexes.
    return postSteps();
}

void TFrmCs_SkinConfig::btnAddLcClick()
{
    if (!readyForStep())
        return;
    const int r = currentCourse();
    int saved = 0;
    // The flow number comes from the saved step count. Since readyForStep has just posted every
    // pending step, three saved steps give FlowID 4, appended after the last row.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { saved = base().savedStepCount(m_courses->row(r).LcID); },
                         Prompter::Icon::Error))
        return;
    addStep(saved + 1, int(m_steps->rowCount()));
}

void TFrmCs_SkinConfig::btnInsertLcClick()
{
    if (!readyForStep())
        return;
    // The step goes in at the current row, or at row 0 when there is none. Current row 2 gives
    // FlowID 3 at row 2.
    const int at = std::max(0, currentStep());
    addStep(at + 1, at);
}

void TFrmCs_SkinConfig::btnDelLcClick()
{
    const int r = currentStep();
    if (r < 0)
        return;
    const SkinStep s = m_steps->row(r);
    // StepID 0 marks a step never saved, which is only dropped from the grid. A saved step is
    // removed from the database first, and if that fails the row stays.
    if (s.StepID != 0
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { base().removeStep(s.StepID); }, Prompter::Icon::Error))
        return;
    QSet<int> pending;
    // The deleted row leaves the pending set and the rows after it move up one; for example,
    // pending {1,3,5} with r 3 becomes {1,4}.
    for (int p : std::as_const(m_pendingSteps))
        if (p != r)
            pending.insert(p > r ? p - 1 : p);
    m_filling = true;
    m_steps->removeRowAt(r);
    m_filling = false;
    m_pendingSteps = pending;
}

void TFrmCs_SkinConfig::btnSaveLcClick()
{
    // Failures show their own message, and success shows none.
    postSteps();
}

// ---- Phrases ----

TFrmCs_SkinConfig::PhrasePage *TFrmCs_SkinConfig::pageOf(SkinPage page)
{
    // Gives nullptr for the course page. Callers pass only a phrase page: either SkinAnalysis or a
    // current page that is not Courses.
    for (PhrasePage &p : phrasePages)
        if (p.page == page)
            return &p;
    return nullptr;
}

void TFrmCs_SkinConfig::typeChanged(PhrasePage &p)
{
    if (m_filling)
        return;
    // The phrases of the current type are read in; with no type the grid empties.
    const int t = currentRowOf(p.typeGrid, p.types);
    QList<SkinPhrase> rows;
    if (t >= 0)
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                        [&] { rows = base().phrases(p.types->row(t).ItemTypeID); });
    m_filling = true;
    p.phrases->setRows(rows);
    // Pending edits on the previous type's phrases are cleared here, not posted.
    p.pending.clear();
    m_filling = false;
    if (!rows.isEmpty())
        p.phraseGrid->selectRow(0);
    // The analysis fields are refilled directly, because with no phrases no row-change signal
    // would do it.
    if (p.page == SkinPage::SkinAnalysis)
        showAnswer();
}

void TFrmCs_SkinConfig::phraseChanged(PhrasePage &p, int previous)
{
    if (m_filling)
        return;
    // postPhrases saves every pending row of the page, not only the one just left.
    if (p.pending.contains(previous))
        postPhrases(p, false);
    if (p.page == SkinPage::SkinAnalysis)
        showAnswer();
}

void TFrmCs_SkinConfig::loadLinkCourses()
{
    cbxLcLink->clear();
    // The blank first entry carries empty data and stands for no link.
    cbxLcLink->addItem(QString(), QString());
    for (const SkinCourse &c : m_courses->rows())
        if (c.stored)
            cbxLcLink->addItem(c.LcName, c.LcID);
}

void TFrmCs_SkinConfig::showAnswer()
{
    PhrasePage &p = *pageOf(SkinPage::SkinAnalysis);
    const int r = currentRowOf(p.phraseGrid, p.phrases);
    m_shownAnswer = r;
    const SkinPhrase a = r >= 0 ? p.phrases->row(r) : SkinPhrase{};
    const bool wasFilling = m_filling;
    m_filling = true;
    // Reloaded each time, so courses saved since the last call appear in the list.
    loadLinkCourses();
    // An empty link selects the blank entry; otherwise the stored course code is looked up in the
    // item data.
    int at = a.ItemLinkID.isEmpty() ? 0 : cbxLcLink->findData(a.ItemLinkID);
    if (at < 0) {
        // A course deleted since: the link stays as stored.
        cbxLcLink->addItem(QString(), a.ItemLinkID);
        at = cbxLcLink->count() - 1;
    }
    cbxLcLink->setCurrentIndex(at);
    setSkinRichText(EdtFenXiJieGuo, a.FenXiJieGuo);
    setSkinRichText(EdtTiShiNeiRong, a.TiShiNeiRong);
    for (QWidget *w : {static_cast<QWidget *>(cbxLcLink), static_cast<QWidget *>(EdtFenXiJieGuo),
                       static_cast<QWidget *>(EdtTiShiNeiRong)})
        w->setEnabled(r >= 0);
    m_filling = wasFilling;
}

void TFrmCs_SkinConfig::answerEdited()
{
    PhrasePage &p = *pageOf(SkinPage::SkinAnalysis);
    // The guard matters because setSkinRichText inside showAnswer also raises textChanged.
    if (m_filling || !p.phrases->isRow(m_shownAnswer))
        return;
    SkinPhrase a = p.phrases->row(m_shownAnswer);
    // Taken from the item data, so a link kept for a deleted course is saved unchanged.
    a.ItemLinkID = cbxLcLink->currentData().toString();
    a.FenXiJieGuo = skinRichText(EdtFenXiJieGuo);
    a.TiShiNeiRong = skinRichText(EdtTiShiNeiRong);
    p.phrases->setRow(m_shownAnswer, a);
    p.pending.insert(m_shownAnswer);
}

bool TFrmCs_SkinConfig::postPhrases(PhrasePage &p, bool tell)
{
    // Saves run in ascending row order and stop at the first result other than Saved, leaving that
    // row and any later ones pending. With nothing pending, the result is Saved.
    QList<int> rows(p.pending.cbegin(), p.pending.cend());
    std::sort(rows.begin(), rows.end());
    SkinSave result = SkinSave::Saved;
    for (int r : rows) {
        if (!p.phrases->isRow(r))
            continue;
        SkinPhrase s = p.phrases->row(r);
        result = base().savePhrase(s);
        if (result != SkinSave::Saved)
            break;
        p.phrases->setRow(r, s);
        p.pending.remove(r);
    }
    // With tell false, a message appears only on failure.
    if (tell || result != SkinSave::Saved)
        prompter().information(skinSaveMessage(result));
    return result == SkinSave::Saved;
}

// ---- The bottom bar, on the page on show ----

void TFrmCs_SkinConfig::btnAddClick()
{
    if (currentPage() == SkinPage::Courses) {
        SkinCourse c;
        // The new course comes from base(), is appended and selected, and is shown with its code
        // open for typing.
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { c = base().newCourse(); }))
            return;
        const int r = m_courses->appendRow(c);
        gridCourse->selectRow(r);
        showCourse();
        EdtLcID->setReadOnly(false);
        EdtLcID->setFocus();
        return;
    }
    PhrasePage &p = *pageOf(currentPage());
    const int t = currentRowOf(p.typeGrid, p.types);
    // A phrase can only be added under a current type.
    if (t < 0) {
        prompter().information(skinEmptyTypesMessage(p.page));
        return;
    }
    SkinPhrase s;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { s = base().newPhrase(p.types->row(t).ItemTypeID); }))
        return;
    // A phrase added in the same second as the last one not saved yet
    // takes the next second's code.
    for (const SkinPhrase &other : p.phrases->rows())
        if (other.isNew() && other.ItemCode == s.ItemCode) {
            // The code is read as an HHmmss time and moved on one second; for example, "093015"
            // becomes "093016", and "235959" wraps to "000000".
            const QTime next = QTime::fromString(s.ItemCode, QStringLiteral("HHmmss")).addSecs(1);
            s.ItemCode = s.givenCode = next.toString(QStringLiteral("HHmmss"));
        }
    const int r = p.phrases->appendRow(s);
    // A new phrase is pending at once, so leaving its row or saving posts it.
    p.pending.insert(r);
    p.phraseGrid->selectRow(r);
}

void TFrmCs_SkinConfig::btnDelClick()
{
    if (currentPage() == SkinPage::Courses) {
        const int r = currentCourse();
        // Stops here when askDeleteRecord returns false. It also receives whether no row is
        // current.
        if (!frontdesk::askDeleteRecord(prompter(), r < 0))
            return;
        const SkinCourse c = m_courses->row(r);
        // A course that was never stored is only dropped from the grid. A stored course is removed
        // from the database first.
        if (c.stored
            && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { base().removeCourse(c.LcID); }))
            return;
        m_filling = true;
        m_courses->removeRowAt(r);
        m_filling = false;
        // The course that carried the unsaved edit is gone, so the flag is cleared. The next
        // current row is then shown with its steps.
        m_courseDirty = false;
        showCourse();
        loadSteps();
        return;
    }
    PhrasePage &p = *pageOf(currentPage());
    const int r = currentRowOf(p.phraseGrid, p.phrases);
    if (!frontdesk::askDeleteRecord(prompter(), r < 0))
        return;
    const SkinPhrase s = p.phrases->row(r);
    // A stored phrase is removed by storedCode, because the grid may have edited ItemCode since it
    // was loaded.
    if (!s.isNew()
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { base().removePhrase(s.ItemTypeID, s.storedCode); }))
        return;
    QSet<int> pending;
    // Pending indexes move the same way as for steps: the deleted row goes, and later rows move up
    // one.
    for (int q : std::as_const(p.pending))
        if (q != r)
            pending.insert(q > r ? q - 1 : q);
    m_filling = true;
    p.phrases->removeRowAt(r);
    m_filling = false;
    p.pending = pending;
    if (p.page == SkinPage::SkinAnalysis)
        showAnswer();
}

void TFrmCs_SkinConfig::BtnSaveClick()
{
    if (currentPage() == SkinPage::Courses) {
        const int r = currentCourse();
        // With no current row, or a stored course without edits, only the saved message appears.
        if (r < 0 || (!m_courseDirty && m_courses->row(r).stored)) {
            prompter().information(skinSaveMessage(SkinSave::Saved));
            return;
        }
        // A successful save refills the link list, which now holds this course.
        if (postCourse(r, true))
            loadLinkCourses();
        return;
    }
    // Posts the phrases of the page on show and always reports the outcome.
    postPhrases(*pageOf(currentPage()), true);
}

} // namespace lumba::customer

#include "moc_UntCs_SkinConfig.cpp"
