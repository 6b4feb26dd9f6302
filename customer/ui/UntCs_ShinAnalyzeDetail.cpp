/*
 * Drives a two-page skin analysis questionnaire in a pop window whose own buttons, panel and tab
 * bar are hidden, so only showPage switches pages. FormShow loads each question's answer phrases,
 * takes the analysis from the list's row or from SkinAnalyses::begin, and showAnalysis fills the
 * widgets under m_filling so that edited and answerChanged ignore those programmatic changes. User
 * edits flow back into m_analysis and set m_changed; btnMakeClick builds the result text and
 * course proposals and moves to the report page, where each tick is stored at once and
 * btnArrDownClick turns the proposals into a care design. Reports save first, and closeEvent
 * closes the analysis in storage once and mirrors the outcome into the list's model.
 */
#include "customer/ui/UntCs_ShinAnalyzeDetail.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/GridColumns.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "customer/ui/SkinWidgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// The data of an answer box's entry for the opened answer whose phrase is gone.
constexpr int kOpenedAnswer = -2;

// Turning autoDefault off keeps Enter in a field from pressing a page button.
QPushButton *pageButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(100, 36);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(32);
    return e;
}

} // namespace

TFrmCs_ShinAnalyzeDetail::TFrmCs_ShinAnalyzeDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinAnalyzeDetail"));
    setWindowTitle(QStringLiteral("皮肤分析"));
    resize(1000, 720);
    // The questionnaire has its own buttons on each page.
    for (QPushButton *b : {btnDel, BtnSave, BtnExit})
        b->hide();
    // With the tab bar hidden, the user moves between pages only through btnMake and btnReturn.
    Panel1->hide();
    pgc->tabBar()->hide();

    // >> 皮肤分析
    tbAnalyze = TabSheet1;
    pgc->setTabText(0, QStringLiteral(">> 皮肤分析"));
    auto *analyze = new QVBoxLayout(tbAnalyze);
    auto *customer = new QGridLayout;
    EdtCardCode = field(tbAnalyze, "EdtCardCode");
    btnChoiceClient = new QPushButton(QStringLiteral("..."), tbAnalyze);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumSize(40, 32);
    btnChoiceClient->setAutoDefault(false);
    cardButtons = new MemberCardReadButtons(ctx, prompter(), tbAnalyze);
    // A number read from a card goes through takeCard, which looks up the member.
    cardButtons->lookUp = [this](const QString &number) { takeCard(number); };
    EdtClientName = field(tbAnalyze, "EdtClientName");
    EdtWaiterName = field(tbAnalyze, "EdtWaiterName");
    // edited never reads this box, so it only shows the stored waiter name.
    EdtWaiterName->setEnabled(false);
    EdtCreateDate = field(tbAnalyze, "EdtCreateDate");
    EdtOperator = field(tbAnalyze, "EdtOperator");
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(EdtCardCode, 1);
    cardRow->addWidget(btnChoiceClient);
    cardRow->addWidget(cardButtons);
    customer->addWidget(new QLabel(QStringLiteral("客户编号"), tbAnalyze), 0, 0);
    customer->addLayout(cardRow, 0, 1, 1, 3);
    customer->addWidget(new QLabel(QStringLiteral("客户姓名"), tbAnalyze), 1, 0);
    customer->addWidget(EdtClientName, 1, 1);
    customer->addWidget(new QLabel(QStringLiteral("检测员"), tbAnalyze), 1, 2);
    customer->addWidget(EdtWaiterName, 1, 3);
    customer->addWidget(new QLabel(QStringLiteral("检测时间"), tbAnalyze), 2, 0);
    customer->addWidget(EdtCreateDate, 2, 1);
    customer->addWidget(new QLabel(QStringLiteral("登记员"), tbAnalyze), 2, 2);
    customer->addWidget(EdtOperator, 2, 3);
    analyze->addLayout(customer);
    EdtHint = makeSkinRichBox(tbAnalyze, QStringLiteral("EdtHint"), QStringLiteral("提示内容"));
    EdtHint->setReadOnly(true);
    EdtHint->setMaximumHeight(110);
    analyze->addWidget(skinGroup(tbAnalyze, QStringLiteral("提示内容"), EdtHint));
    auto *questions = new QWidget(tbAnalyze);
    auto *grid = new QGridLayout(questions);
    // Index-matched to the questions: qry006AfterScroll handles question 0, qry013AfterScroll
    // question 7.
    void (TFrmCs_ShinAnalyzeDetail::*const answerScrolls[kSkinQuestions])() = {
        &TFrmCs_ShinAnalyzeDetail::qry006AfterScroll, &TFrmCs_ShinAnalyzeDetail::qry007AfterScroll,
        &TFrmCs_ShinAnalyzeDetail::qry008AfterScroll, &TFrmCs_ShinAnalyzeDetail::qry009AfterScroll,
        &TFrmCs_ShinAnalyzeDetail::qry010AfterScroll, &TFrmCs_ShinAnalyzeDetail::qry011AfterScroll,
        &TFrmCs_ShinAnalyzeDetail::qry012AfterScroll, &TFrmCs_ShinAnalyzeDetail::qry013AfterScroll};
    for (int i = 0; i < kSkinQuestions; ++i) {
        const SkinQuestion &q = skinQuestions()[i];
        auto *label = new QLabel(q.label, questions);
        label->setWordWrap(true);
        auto *box = new QComboBox(questions);
        box->setObjectName(QStringLiteral("cbx") + q.typeId);
        box->setMinimumHeight(32);
        box->setMinimumWidth(150);
        cbxAnswers[i] = box;
        // Two questions per grid row: question 5 goes to row 2, label in column 2 and box in
        // column 3.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(box, i / 2, (i % 2) * 2 + 1);
        // This signal also fires while showAnalysis clears and refills the boxes; answerChanged
        // returns early then because m_filling is set.
        connect(box, &QComboBox::currentIndexChanged, this, answerScrolls[i]);
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    analyze->addWidget(skinGroup(tbAnalyze, QStringLiteral("皮肤分析"), questions), 1);
    auto *analyzeButtons = new QHBoxLayout;
    analyzeButtons->addStretch();
    btnMake = pageButton(tbAnalyze, "btnMake", QStringLiteral("生成报告"));
    btnExitAnalyze = pageButton(tbAnalyze, "btnExitAnalyze", QStringLiteral("退出"));
    analyzeButtons->addWidget(btnMake);
    analyzeButtons->addWidget(btnExitAnalyze);
    analyze->addLayout(analyzeButtons);

    // >> 护理报告
    tbReport = new QWidget;
    tbReport->setObjectName(QStringLiteral("tbReport"));
    pgc->addTab(tbReport, QStringLiteral(">> 护理报告"));
    auto *reportLayout = new QVBoxLayout(tbReport);
    EdtFieldFxLog = makeSkinRichBox(tbReport, QStringLiteral("EdtFieldFxLog"), QStringLiteral("分析结果"));
    reportLayout->addWidget(skinGroup(tbReport, QStringLiteral("分析结果"), EdtFieldFxLog), 3);
    auto *middle = new QHBoxLayout;
    m_proposals = new RowTableModel<SkinProposal>(
        {flagColumn<SkinProposal>(QStringLiteral("选择"), [](const SkinProposal &p) { return p.isChoiced; },
                                  [](SkinProposal &p, bool v) { p.isChoiced = v; }),
         textColumn<SkinProposal>(QStringLiteral("护理疗程"), [](const SkinProposal &p) { return p.LcName; })},
        [](const SkinProposal &p) { return p.LcID; }, this);
    // A ticked or unticked course is stored at once through tick, with failures shown with the
    // error icon.
    m_proposals->onEdited = [this](int row) {
        const SkinProposal p = m_proposals->row(row);
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { analyses().tick(p); }, Prompter::Icon::Error);
    };
    gridLc = makeRowGrid(tbReport, QStringLiteral("gridLc"), 30);
    gridLc->setModel(m_proposals);
    gridLc->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridLc->setColumnWidth(0, 60);
    middle->addWidget(skinGroup(tbReport, QStringLiteral("推荐疗程"), gridLc), 1);
    btnArrDown = new QPushButton(QStringLiteral("↓ 护理设计"), tbReport);
    btnArrDown->setObjectName(QStringLiteral("btnArrDown"));
    btnArrDown->setMinimumSize(110, 40);
    btnArrDown->setAutoDefault(false);
    middle->addWidget(btnArrDown, 0, Qt::AlignBottom);
    reportLayout->addLayout(middle, 2);
    EdtHuLiSheJiLog = makeSkinRichBox(tbReport, QStringLiteral("EdtHuLiSheJiLog"), QStringLiteral("护理设计"));
    reportLayout->addWidget(skinGroup(tbReport, QStringLiteral("护理设计"), EdtHuLiSheJiLog), 3);
    auto *reportButtons = new QHBoxLayout;
    reportButtons->addStretch();
    btnReturn = pageButton(tbReport, "btnReturn", QStringLiteral("返回"));
    btnOutReport = pageButton(tbReport, "btnOutReport", QStringLiteral("院内护理报告"));
    btnHomeReport = pageButton(tbReport, "btnHomeReport", QStringLiteral("家庭护理报告"));
    btnExitReport = pageButton(tbReport, "btnExitReport", QStringLiteral("退出"));
    for (QPushButton *b : {btnReturn, btnOutReport, btnHomeReport, btnExitReport})
        reportButtons->addWidget(b);
    reportLayout->addLayout(reportButtons);

    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_ShinAnalyzeDetail::btnChoiceClientClick);
    connect(btnMake, &QPushButton::clicked, this, &TFrmCs_ShinAnalyzeDetail::btnMakeClick);
    connect(btnArrDown, &QPushButton::clicked, this, &TFrmCs_ShinAnalyzeDetail::btnArrDownClick);
    connect(btnOutReport, &QPushButton::clicked, this, &TFrmCs_ShinAnalyzeDetail::btnOutReportClick);
    connect(btnHomeReport, &QPushButton::clicked, this, &TFrmCs_ShinAnalyzeDetail::btnHomeReportClick);
    connect(btnReturn, &QPushButton::clicked, this, &TFrmCs_ShinAnalyzeDetail::btnReturnClick);
    for (QPushButton *b : {btnExitAnalyze, btnExitReport})
        connect(b, &QPushButton::clicked, this, &QWidget::close);
    // textEdited fires only on typing, not on setText, so these fields update m_analysis only on
    // user input.
    for (QLineEdit *e : {EdtCardCode, EdtClientName, EdtCreateDate, EdtOperator})
        connect(e, &QLineEdit::textEdited, this, &TFrmCs_ShinAnalyzeDetail::edited);
    // textChanged also fires on programmatic changes, which is why each setSkinRichText below is
    // wrapped in m_filling.
    for (QTextEdit *t : {EdtFieldFxLog, EdtHuLiSheJiLog})
        connect(t, &QTextEdit::textChanged, this, &TFrmCs_ShinAnalyzeDetail::edited);
}

SkinAnalyses TFrmCs_ShinAnalyzeDetail::analyses() const
{
    return SkinAnalyses(context().operatorDesk());
}

void TFrmCs_ShinAnalyzeDetail::firstShow()
{
    FormShow();
}

void TFrmCs_ShinAnalyzeDetail::FormShow()
{
    showPage(false);
    // The phrases must be loaded before showAnalysis builds the boxes from them; if reading fails
    // the lists stay empty and each box offers only its blank entry and any opened answer.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        SkinBaseData base(db(), context().clock);
        for (int i = 0; i < kSkinQuestions; ++i)
            m_answers[i] = base.phrases(skinQuestions()[i].typeId);
    });
    // "mod" is honoured only with a valid list row; otherwise EditMode is rewritten to "add" so
    // later code sees the real mode.
    if (EditMode == QLatin1String("mod") && ListQuery && ListQuery->isRow(ListRow)) {
        m_analysis = ListQuery->row(ListRow);
    } else {
        EditMode = QStringLiteral("add");
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_analysis = analyses().begin(); });
    }
    // The proposals start empty; "生成报告" fills them.
    m_proposals->setRows({});
    showAnalysis();
    // Cleared after filling, so an analysis just opened counts as unchanged.
    m_changed = false;
}

// Each box gets a blank entry with data -1, then phrase a at index a + 1 with data a; a stored
// code equal to phrase 2's ItemCode selects index 3. A stored code matching no phrase is appended
// with kOpenedAnswer data and selected.
void TFrmCs_ShinAnalyzeDetail::showAnalysis()
{
    m_filling = true;
    EdtCardCode->setText(m_analysis.CardCode);
    EdtClientName->setText(m_analysis.ClientName);
    EdtWaiterName->setText(m_analysis.WaiterName);
    EdtCreateDate->setText(m_analysis.CreateDate);
    EdtOperator->setText(m_analysis.Operator);
    for (int i = 0; i < kSkinQuestions; ++i) {
        QComboBox *box = cbxAnswers[i];
        box->clear();
        box->addItem(QString(), -1);
        int chosen = 0;
        for (int a = 0; a < m_answers[i].size(); ++a) {
            box->addItem(m_answers[i][a].ItemName, a);
            if (!m_analysis.answers[i].isEmpty() && m_answers[i][a].ItemCode == m_analysis.answers[i])
                chosen = a + 1;
        }
        m_openedAnswers[i] = m_analysis.answers[i];
        if (chosen == 0 && !m_analysis.answers[i].isEmpty()) {
            box->addItem(m_analysis.answers[i], kOpenedAnswer);
            chosen = box->count() - 1;
        }
        box->setCurrentIndex(chosen);
    }
    setSkinRichText(EdtFieldFxLog, m_analysis.FieldFxLog);
    setSkinRichText(EdtHuLiSheJiLog, m_analysis.HuLiSheJiLog);
    m_filling = false;
    // Run once filling is over, so the first question's hint shows.
    answerChanged(0);
}

void TFrmCs_ShinAnalyzeDetail::edited()
{
    if (m_filling)
        return;
    // Only the customer number is trimmed; the other fields are taken as typed.
    m_analysis.CardCode = EdtCardCode->text().trimmed();
    m_analysis.ClientName = EdtClientName->text();
    m_analysis.CreateDate = EdtCreateDate->text();
    m_analysis.Operator = EdtOperator->text();
    m_analysis.FieldFxLog = skinRichText(EdtFieldFxLog);
    m_analysis.HuLiSheJiLog = skinRichText(EdtHuLiSheJiLog);
    m_changed = true;
}

bool TFrmCs_ShinAnalyzeDetail::onReportPage() const
{
    return pgc->currentWidget() == tbReport;
}

void TFrmCs_ShinAnalyzeDetail::showPage(bool report)
{
    pgc->setCurrentWidget(report ? tbReport : tbAnalyze);
}

const SkinPhrase *TFrmCs_ShinAnalyzeDetail::currentAnswer(int question) const
{
    const QList<SkinPhrase> &list = m_answers[question];
    if (list.isEmpty())
        return nullptr;
    const int chosen = cbxAnswers[question]->currentData().toInt();
    if (chosen == kOpenedAnswer)
        return nullptr;
    // The blank entry's data is -1, which falls back to phrase 0, so choosing the blank still
    // shows the first phrase's hint.
    return &list.at(chosen >= 0 && chosen < list.size() ? chosen : 0);
}

void TFrmCs_ShinAnalyzeDetail::answerChanged(int question)
{
    if (m_filling)
        return;
    const SkinPhrase *answer = currentAnswer(question);
    setSkinRichText(EdtHint, answer ? answer->TiShiNeiRong : QString());
    const int chosen = cbxAnswers[question]->currentData().toInt();
    // The blank entry (-1) gives an empty code and an opened answer gives the code it was opened
    // with; only a code that differs from the analysis's marks it changed.
    const QString code = chosen == kOpenedAnswer ? m_openedAnswers[question]
        : chosen >= 0 && chosen < m_answers[question].size() ? m_answers[question][chosen].ItemCode
                                                             : QString();
    if (code != m_analysis.answers[question]) {
        m_analysis.answers[question] = code;
        m_changed = true;
    }
}

void TFrmCs_ShinAnalyzeDetail::takeCustomer(const SkinCustomer &c)
{
    // The analysis takes the customer first; the boxes are then filled under m_filling so edited
    // does not read them back half-updated.
    SkinAnalyses::takeCustomer(m_analysis, c);
    m_filling = true;
    EdtCardCode->setText(c.CardCode);
    EdtClientName->setText(c.ClientName);
    m_filling = false;
    m_changed = true;
}

void TFrmCs_ShinAnalyzeDetail::btnChoiceClientClick()
{
    if (const auto c = pickSkinCustomer(context(), prompter(), this))
        takeCustomer(*c);
}

void TFrmCs_ShinAnalyzeDetail::takeCard(const QString &number)
{
    if (const auto c = fillSkinMember(context(), prompter(), number))
        takeCustomer(*c);
}

void TFrmCs_ShinAnalyzeDetail::btnMakeClick()
{
    // make receives each box's visible text as well as its current phrase.
    SkinAnswersShown shown;
    for (int i = 0; i < kSkinQuestions; ++i) {
        shown[i].text = cbxAnswers[i]->currentText();
        if (const SkinPhrase *a = currentAnswer(i))
            shown[i].current = *a;
    }
    // Typed fields are copied into m_analysis first so make works on what the screen shows.
    edited();
    // make works on a copy; m_analysis takes it only when make returns without a refusal.
    SkinAnalysis made = m_analysis;
    std::optional<SkinMakeResult> result =
        screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return analyses().make(made, shown); }, Prompter::Icon::Error);
    if (!result)
        return;
    // A refusal is shown as information and the questionnaire stays on the analysis page.
    if (!result->refusal.isEmpty()) {
        prompter().information(result->refusal);
        return;
    }
    m_analysis = made;
    m_changed = true;
    showPage(true);
    // m_filling keeps edited from running for this programmatic change of the result box.
    m_filling = true;
    setSkinRichText(EdtFieldFxLog, m_analysis.FieldFxLog);
    m_filling = false;
    m_proposals->setRows(result->proposals);
}

void TFrmCs_ShinAnalyzeDetail::btnArrDownClick()
{
    std::optional<QString> design = screenResult(prompter(), QStringLiteral("操作失败!"),
                                                 [&] { return analyses().careDesign(m_proposals->rows()); });
    if (!design)
        return;
    setSkinRichText(EdtHuLiSheJiLog, *design);
    // Copies the new design into m_analysis and marks the analysis changed.
    edited();
}

void TFrmCs_ShinAnalyzeDetail::report(const QString &kind)
{
    edited();
    // The save works on a copy: on failure m_analysis stays as it was and no report is printed.
    SkinAnalysis saved = m_analysis;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { analyses().save(saved); }, Prompter::Icon::Error))
        return;
    m_analysis = saved;
    m_changed = false;
    // The report is found by FxLsh, which the save just stored in m_analysis.
    showSkinReport(context(), this, kind, m_analysis.FxLsh);
}

void TFrmCs_ShinAnalyzeDetail::btnOutReportClick()
{
    report(QStringLiteral("CorpHuLi"));
}

void TFrmCs_ShinAnalyzeDetail::btnHomeReportClick()
{
    report(QStringLiteral("HomeHuLi"));
}

void TFrmCs_ShinAnalyzeDetail::btnReturnClick()
{
    showPage(false);
}

void TFrmCs_ShinAnalyzeDetail::closeEvent(QCloseEvent *e)
{
    // Runs once, so a second close, such as openDetail closing a still-visible window, does not
    // save again.
    if (!m_closed) {
        m_closed = true;
        edited();
        // An analysis never stored counts as changed.
        m_changed = m_changed || !m_analysis.stored;
        SkinAnalysis closing = m_analysis;
        // Whether the analysis is kept depends only on a non-blank customer number, checked before
        // close runs.
        const bool keep = !closing.CardCode.trimmed().isEmpty();
        if (runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { analyses().close(closing, m_changed); },
                            Prompter::Icon::Error)
            && ListQuery) {
            // The list shows the result without a new search.
            const bool listed = ListQuery->isRow(ListRow) && ListQuery->row(ListRow).FxLsh == m_analysis.FxLsh;
            // Kept and listed replaces the row, kept and unlisted appends it and points ListRow at
            // it, and unkept but listed removes it.
            if (keep && listed)
                ListQuery->setRow(ListRow, closing);
            else if (keep)
                ListRow = ListQuery->appendRow(closing);
            else if (listed)
                ListQuery->removeRowAt(ListRow);
        }
        // m_analysis takes closing as close left it, whether or not close succeeded.
        m_analysis = closing;
    }
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::customer

#include "moc_UntCs_ShinAnalyzeDetail.cpp"
