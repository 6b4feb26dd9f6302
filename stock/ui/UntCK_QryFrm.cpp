/*
 * A query window with three pages: supply analysis, department drawing and person drawing. Only
 * the page that matches QueryKind is visible and current. Each page's widgets sit in a Page of
 * m_pages; fields a page lacks stay null, and filters reads the current page and skips the nulls.
 * BtnSaveClick turns the filters into QuerySql plus the date range and accepts, and BtnExitClick
 * clears them. The goods type choice is shared by all pages, the department only by the department
 * page.
 */
#include "stock/ui/UntCK_QryFrm.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/Partners.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/UntCK_GoodsTypeChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Builds the rows of a page: a label and its box, two to a row.
class PageForm
{
public:
    // The grid is installed on the page itself. Slot m_next gives row m_next/2, label column
    // (m_next%2)*2 and box column one to the right; for example, the third field goes to row 1,
    // columns 0 and 1.
    explicit PageForm(QWidget *page) : m_page(page), m_grid(new QGridLayout(page)) {}

    template <typename W>
    W *add(const QString &label, W *box, const QString &name)
    {
        box->setObjectName(name);
        box->setMinimumHeight(32);
        auto *l = new QLabel(label, m_page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = m_next / 2;
        const int column = (m_next % 2) * 2;
        m_grid->addWidget(l, row, column);
        m_grid->addWidget(box, row, column + 1);
        ++m_next;
        return box;
    }
    QLineEdit *edit(const QString &label, const QString &name) { return add(label, new QLineEdit(m_page), name); }
    QDateEdit *date(const QString &label, const QString &name)
    {
        return add(label, dateBox(m_page, name), name);
    }
    // A read-only box with the picker's button beside it.
    QLineEdit *picked(const QString &label, const QString &name, QPushButton **button)
    {
        auto *holder = new QWidget(m_page);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        auto *e = new QLineEdit(holder);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setMinimumHeight(32);
        *button = new QPushButton(QStringLiteral("..."), holder);
        (*button)->setObjectName(QStringLiteral("btn") + name.mid(3));
        (*button)->setFixedSize(40, 32);
        row->addWidget(e, 1);
        row->addWidget(*button);
        add(label, holder, name + QStringLiteral("Box"));
        return e;
    }
    // The box columns 1 and 3 stretch. A row below the last used one takes the spare height, which
    // keeps the fields at the top; for example, 9 fields leave m_next 9, the last used row 4 and
    // the stretch on row 5.
    void finish()
    {
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnStretch(3, 1);
        m_grid->setRowStretch(m_next / 2 + 1, 1);
    }

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    int m_next = 0;
};

// Dates go out as yyyy-MM-dd text, both into the filters and into QueryStartDate/QueryEndDate.
QString dayText(const QDateEdit *d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Gives an empty string for a box the current page does not have.
QString textOfBox(const QLineEdit *e)
{
    return e ? e->text() : QString();
}

} // namespace

// The base's queryBox is hidden. The base's tbFirst becomes the supply page, and the two drawing
// pages are added after it.
TFrmCK_QryFrm::TFrmCK_QryFrm(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_QryFrm"));
    setWindowTitle(QStringLiteral("查询窗体"));
    setEnterMovesFocus(false);
    resize(620, 400);
    queryBox->hide();
    // The order of the calls decides each field's grid slot, so the pages place their fields
    // differently. Each page gets its own goods type box, but all pages share GoodsTypeID.
    const auto makePage = [this](PageIndex i, QWidget *sheet, const QString &caption) {
        Page &p = m_pages[i];
        p.page = sheet;
        auto *inner = new QWidget(sheet);
        sheet->layout()->addWidget(inner);
        PageForm f(inner);
        p.EdtStartDate = f.date(QStringLiteral("开始日期"), QStringLiteral("EdtStartDate"));
        p.EdtEndDate = f.date(QStringLiteral("结束日期"), QStringLiteral("EdtEndDate"));
        p.EdtGoodsType = f.picked(QStringLiteral("货品类别"), QStringLiteral("EdtGoodsType"), &p.btnGoodsType);
        connect(p.btnGoodsType, &QPushButton::clicked, this, &TFrmCK_QryFrm::btnGoodsTypeClick);
        if (i == SupplyPage) {
            p.cbxProvider = f.add(QStringLiteral("供应商"), new QComboBox(inner), QStringLiteral("cbxProvider"));
            p.cbxProvider->setEditable(true);
            p.EdtGoodsName = f.edit(QStringLiteral("货品名称"), QStringLiteral("EdtGoodsName"));
            p.EdtBzOperator = f.edit(QStringLiteral("业务员"), QStringLiteral("EdtBzOperator"));
        } else {
            p.EdtGoodsName = f.edit(QStringLiteral("品名规格"), QStringLiteral("EdtGoodsName"));
        }
        if (i == DepartmentPage) {
            p.EdtDepartment = f.picked(QStringLiteral("领料部门"), QStringLiteral("EdtDepartment"), &p.btnDepartment);
            connect(p.btnDepartment, &QPushButton::clicked, this, &TFrmCK_QryFrm::btnDepartmentClick);
        }
        if (i == PersonPage)
            p.EdtLinkOperator = f.edit(QStringLiteral("领料人"), QStringLiteral("EdtLinkOperator"));
        p.EdtOperator = f.edit(QStringLiteral("经手人"), QStringLiteral("EdtOperator"));
        p.EdtBillID = f.edit(QStringLiteral("单据流水单号"), QStringLiteral("EdtBillID"));
        p.EdtYsBillID = f.edit(QStringLiteral("原始单号"), QStringLiteral("EdtYsBillID"));
        if (i == SupplyPage) {
            p.cbxBillType = f.add(QStringLiteral("单据类型"), new QComboBox(inner), QStringLiteral("cbxBillType"));
            p.cbxBillType->setEditable(true);
            p.cbxBillType->addItems(purchaseKindTexts());
            // Index -1 leaves no bill type chosen, so kindText stays empty unless one is picked.
            p.cbxBillType->setCurrentIndex(-1);
        }
        f.finish();
        pgc->setTabText(pgc->indexOf(sheet), caption);
    };
    makePage(SupplyPage, tbFirst, QStringLiteral("供货分析"));
    for (PageIndex i : {DepartmentPage, PersonPage}) {
        auto *sheet = new QWidget(pgc);
        sheet->setObjectName(i == DepartmentPage ? QStringLiteral("tbDepartment") : QStringLiteral("tbPerson"));
        // makePage adds into sheet->layout(), so each added sheet needs a layout first.
        new QVBoxLayout(sheet);
        pgc->addTab(sheet, QString());
        makePage(i, sheet, i == DepartmentPage ? QStringLiteral("部门领料") : QStringLiteral("员工领料"));
    }
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_QryFrm::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCK_QryFrm::BtnExitClick);
}

TFrmCK_QryFrm::PageIndex TFrmCK_QryFrm::pageOf(StockQueryKind kind)
{
    // Every kind other than the two drawing kinds uses the supply page.
    switch (kind) {
    case StockQueryKind::DrawByDeptment:
        return DepartmentPage;
    case StockQueryKind::DrawByPerson:
        return PersonPage;
    default:
        return SupplyPage;
    }
}

void TFrmCK_QryFrm::firstShow()
{
    const QDate today = context().clock.today();
    for (Page &p : m_pages) {
        p.EdtStartDate->setDate(today);
        p.EdtEndDate->setDate(today);
    }
    // Tab index i is compared with a PageIndex, which relies on the pages being added in the
    // enum's order.
    for (int i = 0; i < 3; ++i)
        pgc->setTabVisible(i, i == pageOf(QueryKind));
    // Suppliers are loaded only for purchase kinds. Index -1 afterwards means no supplier filters
    // the query unless one is chosen or typed.
    if (isPurchaseKind(QueryKind)) {
        QComboBox *suppliers = m_pages[SupplyPage].cbxProvider;
        runQuietly(QStringLiteral("query window suppliers"), [&] {
            for (const SupplierRow &s : Partners(db(), context().session, context().clock).suppliers())
                suppliers->addItem(s.ProviderName);
        });
        suppliers->setCurrentIndex(-1);
    }
}

void TFrmCK_QryFrm::showEvent(QShowEvent *e)
{
    TFrmPub_UntQryWin::showEvent(e);
    // The base shows the first page; this window shows the page of its kind.
    pgc->setCurrentIndex(pageOf(QueryKind));
}

StockQueryFilters TFrmCK_QryFrm::filters() const
{
    const Page &p = currentPage();
    StockQueryFilters f;
    f.startDate = dayText(p.EdtStartDate);
    f.endDate = dayText(p.EdtEndDate);
    // The shared GoodsTypeID counts only while this page's box shows a name.
    f.goodsTypeID = p.EdtGoodsType->text().isEmpty() ? QString() : GoodsTypeID;
    f.goodsName = textOfBox(p.EdtGoodsName);
    f.operatorName = textOfBox(p.EdtOperator);
    f.billID = textOfBox(p.EdtBillID);
    f.ysBillID = textOfBox(p.EdtYsBillID);
    if (p.cbxProvider)
        f.providerName = p.cbxProvider->currentText();
    f.bzOperator = textOfBox(p.EdtBzOperator);
    if (p.cbxBillType)
        f.kindText = p.cbxBillType->currentText();
    // The department filter applies only when the box shows a chosen department.
    if (p.EdtDepartment && !p.EdtDepartment->text().isEmpty())
        f.departmentSN = DepartmentSN;
    f.linkOperator = textOfBox(p.EdtLinkOperator);
    return f;
}

void TFrmCK_QryFrm::BtnSaveClick()
{
    const StockQueryFilters f = filters();
    QuerySql = buildStockQuery(QueryKind, f);
    // The date range is kept beside QuerySql for the caller, as the same text the filters used.
    QueryStartDate = f.startDate;
    QueryEndDate = f.endDate;
    accept();
}

void TFrmCK_QryFrm::BtnExitClick()
{
    // Clearing the results leaves the caller an empty QuerySql and empty dates.
    QuerySql = {};
    QueryStartDate.clear();
    QueryEndDate.clear();
}

void TFrmCK_QryFrm::btnGoodsTypeClick()
{
    TFrmCK_GoodsTypeChoice choice(context(), this);
    choice.ChoiceMode = QStringLiteral("CK");
    // Leaving the picker without a choice empties the box: no type then.
    // What the tree last pointed at counts only when the choice was made.
    const bool chosen = choice.ShowModal() == QDialog::Accepted;
    GoodsTypeID = chosen ? choice.GoodsTypeID : QString();
    GoodsTypeName = chosen ? choice.GoodsTypeName : QString();
    // Every page's box shows the choice, because GoodsTypeID is shared.
    for (Page &p : m_pages)
        p.EdtGoodsType->setText(GoodsTypeName);
}

void TFrmCK_QryFrm::btnDepartmentClick()
{
    auto *picker = context().services().find<DepartmentPicker>();
    if (!picker)
        return;
    const DepartmentChoice chosen = picker->pickDepartment(context(), this);
    // Leaving the picker without a choice keeps the department.
    if (chosen.DepartmentSN.isEmpty())
        return;
    // Only the department page has a department box to fill.
    DepartmentSN = chosen.DepartmentSN;
    DepartmentName = chosen.DepartmentName;
    m_pages[DepartmentPage].EdtDepartment->setText(DepartmentName);
}

} // namespace lumba::stock

#include "moc_UntCK_QryFrm.cpp"
