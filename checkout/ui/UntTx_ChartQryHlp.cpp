/*
 * Filter dialog for the item charts. The constructor builds a date range and a radio pair choosing
 * between an accounting subject and an item category. The subject is a read-only name filled by a
 * chooser; the category is a code editor backed by a lookup list. firstShow shows the only page
 * just for QueryMode "CheckTypeXS", sets both dates to today and opens the category list.
 * BtnFindClick turns the fields into an ItemCheckFilter in Query and sets FilterCode and
 * FilterName. OK does the same and accepts; exit rejects.
 */
#include "checkout/ui/UntTx_ChartQryHlp.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/LookupList.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace lumba {

TFrmTx_ChartQryHlp::TFrmTx_ChartQryHlp(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("FrmTx_ChartQryHlp"));
    setWindowTitle(QStringLiteral("项目统计分析"));
    // The base window's first page becomes tbCheckTypeXS, so firstShow can hide it when the mode
    // does not match.
    tbCheckTypeXS = tbFirst;
    pgc->setTabText(0, QStringLiteral("项目记帐分析"));
    auto *g = new QGridLayout(queryBox);
    const auto date = [this](const char *name) {
        auto *d = new QDateEdit(queryBox);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setMinimumHeight(32);
        return d;
    };
    EdtStartDate = date("EdtStartDate");
    EdtEndDate = date("EdtEndDate");
    g->addWidget(new QLabel(QStringLiteral("开始日期"), queryBox), 0, 0);
    g->addWidget(EdtStartDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("结束日期"), queryBox), 0, 2);
    g->addWidget(EdtEndDate, 0, 3);

    rgMode = new QButtonGroup(this);
    rbKeMu = new QRadioButton(QStringLiteral("按记帐科目"), queryBox);
    rbKeMu->setObjectName(QStringLiteral("rbKeMu"));
    rbDishType = new QRadioButton(QStringLiteral("按项目类别"), queryBox);
    rbDishType->setObjectName(QStringLiteral("rbDishType"));
    // The buttons get no explicit ids; the code asks each button for isChecked instead of reading
    // rgMode.
    for (QRadioButton *r : {rbKeMu, rbDishType}) {
        r->setMinimumHeight(32);
        rgMode->addButton(r);
    }
    rbKeMu->setChecked(true);

    EdtKMName = new QLineEdit(queryBox);
    EdtKMName->setObjectName(QStringLiteral("EdtKMName"));
    // The box is read-only, so only btnKMChoiceClick fills it, and it then always matches
    // m_subjectCode and m_subjectName.
    EdtKMName->setReadOnly(true);
    EdtKMName->setMinimumHeight(32);
    btnKMChoice = new QPushButton(QStringLiteral("..."), queryBox);
    btnKMChoice->setObjectName(QStringLiteral("btnKMChoice"));
    btnKMChoice->setFixedSize(40, 32);
    auto *subject = new QHBoxLayout;
    subject->addWidget(EdtKMName, 1);
    subject->addWidget(btnKMChoice);
    g->addWidget(rbKeMu, 1, 0);
    g->addLayout(subject, 1, 1, 1, 3);

    edtDishType = new TCodeEdMlt(queryBox);
    edtDishType->setObjectName(QStringLiteral("edtDishType"));
    edtDishType->setMinimumHeight(32);
    // The list takes its rows from readChartCategories on the database captured by reference, so
    // that database must outlive the dialog. Its named fields DishTypeSN and DishTypeName are the
    // ones BtnFindClick later asks for through locate and text. The list is parented to the
    // dialog.
    m_categories = new TypedLookupList<checkout::ChartCategory>(
        [&db = ctx.db()] { return checkout::readChartCategories(db); },
        {{QStringLiteral("DishTypeSN"), [](const checkout::ChartCategory &c) { return c.DishTypeSN; }},
         {QStringLiteral("DishTypeName"), [](const checkout::ChartCategory &c) { return c.DishTypeName; }}},
        {{QStringLiteral("类别编号"), [](const checkout::ChartCategory &c) -> Cell { return c.DishTypeSN; }},
         {QStringLiteral("项目类别"), [](const checkout::ChartCategory &c) -> Cell { return c.DishTypeName; }}},
        this);
    edtDishType->setCodeQuery(m_categories);
    // The editor returns the category name, so BtnFindClick matches it against DishTypeName to
    // find the code.
    edtDishType->setReturnFieldName(QStringLiteral("DishTypeName"));
    g->addWidget(rbDishType, 2, 0);
    g->addWidget(edtDishType, 2, 1, 1, 3);

    BtnFind = new QPushButton(QStringLiteral("查找"), queryBox);
    BtnFind->setObjectName(QStringLiteral("BtnFind"));
    BtnFind->setMinimumSize(80, 36);
    g->addWidget(BtnFind, 3, 3, Qt::AlignRight);
    // The two field columns share the extra width, and row 4 takes the extra height, which keeps
    // the rows at the top.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);
    resize(520, 300);

    connect(btnKMChoice, &QPushButton::clicked, this, &TFrmTx_ChartQryHlp::btnKMChoiceClick);
    connect(BtnFind, &QPushButton::clicked, this, &TFrmTx_ChartQryHlp::BtnFindClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmTx_ChartQryHlp::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmTx_ChartQryHlp::~TFrmTx_ChartQryHlp() = default;

void TFrmTx_ChartQryHlp::firstShow()
{
    // The dialog has the one page; another mode shows none of it.
    tbCheckTypeXS->setVisible(QueryMode == QLatin1String("CheckTypeXS"));
    // With any other QueryMode the page and its tab are hidden. The dates are still set.
    pgc->setTabVisible(0, QueryMode == QLatin1String("CheckTypeXS"));
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    m_categories->open();
}

void TFrmTx_ChartQryHlp::btnKMChoiceClick()
{
    const SubjectChoice c = frontdesk::chooseSubject(context(), this);
    // A cancelled or blank choice, checked after trimming, keeps the subject chosen before.
    if (c.ChosenID.trimmed().isEmpty())
        return;
    m_subjectCode = c.ChosenID.trimmed();
    m_subjectName = c.ChosenName;
    EdtKMName->setText(c.ChosenName);
}

void TFrmTx_ChartQryHlp::BtnFindClick()
{
    checkout::ItemCheckFilter f;
    f.start = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.end = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The code and name belong to the condition in force; without one the
    // titles name nothing rather than a choice that filters nothing.
    FilterCode.clear();
    FilterName.clear();
    // Subject mode needs both a shown name and a stored code. If neither branch applies, f keeps
    // only the dates, and FilterCode and FilterName stay empty.
    if (rbKeMu->isChecked() && !EdtKMName->text().isEmpty() && !m_subjectCode.isEmpty()) {
        f.by = checkout::ItemCheckFilter::By::Subject;
        f.subjectCode = m_subjectCode;
        FilterCode = m_subjectCode;
        FilterName = m_subjectName;
    } else if (rbDishType->isChecked() && !edtDishType->text().trimmed().isEmpty()) {
        // A name the list does not hold is taken as typed: it matches no line.
        edtDishType->commitText();
        const QString name = edtDishType->CodeText().isEmpty() ? edtDishType->text().trimmed() : edtDishType->CodeText();
        f.by = checkout::ItemCheckFilter::By::Category;
        f.categoryName = name;
        FilterName = name;
        if (m_categories->locate(QStringLiteral("DishTypeName"), name))
            FilterCode = m_categories->text(QStringLiteral("DishTypeSN"));
    }
    // Query is set on every find, even with no condition, so exit after a find still hands back a
    // filter.
    Query = f;
}

void TFrmTx_ChartQryHlp::BtnSaveClick()
{
    // OK takes the same path as "查找" and then closes.
    BtnFindClick();
    accept();
}

} // namespace lumba

#include "moc_UntTx_ChartQryHlp.cpp"
