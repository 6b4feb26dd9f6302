/*
 * Searches settled-bill payments and shows the items of one bill at a time. btnFindClick turns the
 * bar's card number, date range and card kind into a ConsumptionFilter and loads the rows into
 * m_payments, which the upper grid shows through a sort proxy. Each change of the current upper
 * row maps that shown row back through the proxy and loads the bill's items by its KTSN into the
 * lower grid. Closing the window empties both models.
 */
#include "members/ui/UntHY_XiaoFeiAnalyse.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TitleSortCycle.h"
#include "members/ui/AnalysisListPage.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

QList<RowTableModel<ConsumptionRow>::Column> paymentColumns()
{
    using R = ConsumptionRow;
    return {textColumn<R>("结帐单号", &R::CKSN),       textColumn<R>("结算方式", &R::CheckTypeName),
            figureColumn<R>("金额", &R::RealMoney),    figureColumn<R>("积分", &R::BillJiFen),
            textColumn<R>("审核员", &R::KeyOperator),  textColumn<R>("卡面编号", &R::CardFaceID),
            textColumn<R>("姓名", &R::ClientName),     textColumn<R>("营业日期", &R::CheckDate),
            textColumn<R>("结账时间", &R::CheckoutTime), textColumn<R>("Pos机", &R::CurPosName)};
}

QList<RowTableModel<ConsumptionItem>::Column> itemColumns()
{
    using I = ConsumptionItem;
    // Quantities are shown as counted, without trailing zeros.
    RowTableModel<I>::Column number{QStringLiteral("数量"), [](const I &i) -> Cell {
                                        // Trailing zeros are trimmed only after a decimal point:
                                        // "2.500" becomes "2.5", "3.000" becomes "3", and "10" is
                                        // left whole.
                                        QString t = i.Number.toString();
                                        if (t.contains(QLatin1Char('.'))) {
                                            while (t.endsWith(QLatin1Char('0')))
                                                t.chop(1);
                                            if (t.endsWith(QLatin1Char('.')))
                                                t.chop(1);
                                        }
                                        return t;
                                    }};
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {textColumn<I>("赠送", &I::isGive),           textColumn<I>("项目编码", &I::DishSN),
            textColumn<I>("项目名称", &I::DishName),       textColumn<I>("单位", &I::UnitID),
            number,                                        figureColumn<I>("单价", &I::Price),
            textColumn<I>("位置", &I::RoomDetailName),     textColumn<I>("技师", &I::WaiterName),
            textColumn<I>("起钟", &I::SvrStartTime),       textColumn<I>("落钟", &I::SvrEndTime),
            textColumn<I>("推销员", &I::SalerName),        textColumn<I>("日期", &I::BuyDishDate),
            textColumn<I>("时间", &I::BuyDishTime),        textColumn<I>("下单员", &I::Operator)};
}

QTableView *readOnlyGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    // Rows are chosen one at a time and never edited; the last column stretches to the grid's
    // width.
    QTableView *grid = makeRowGrid(parent, name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TFrmHY_XiaoFeiAnalyse::TFrmHY_XiaoFeiAnalyse(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_XiaoFeiAnalyse"));
    setWindowTitle(QStringLiteral("消费帐单分析"));
    pgc->setTabText(0, QStringLiteral("消费帐单分析"));
    // Searching is all this window does besides leaving.
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    BarInserter bar(Panel1, BtnExit);
    bar.label(QStringLiteral("卡面编号"));
    EdtCardFaceID = bar.edit("EdtCardFaceID", 120);
    bar.label(QStringLiteral("开始日期"));
    EdtStartDate = bar.date("EdtStartDate", ctx.clock.today());
    bar.label(QStringLiteral("结束日期"));
    EdtEndDate = bar.date("EdtEndDate", ctx.clock.today());
    CmbCardKind = new QComboBox(Panel1);
    CmbCardKind->setObjectName(QStringLiteral("CmbCardKind"));
    CmbCardKind->addItems(consumptionCardsCaptions());
    CmbCardKind->setMinimumHeight(32);
    bar.add(CmbCardKind);
    btnFind = bar.button("btnFind", QStringLiteral("查询"), 72);
    connect(btnFind, &QPushButton::clicked, this, &TFrmHY_XiaoFeiAnalyse::btnFindClick);
    connect(EdtCardFaceID, &QLineEdit::returnPressed, this, &TFrmHY_XiaoFeiAnalyse::btnFindClick);

    // Payments are keyed on CKSN; items get no key function.
    m_payments = new RowTableModel<ConsumptionRow>(paymentColumns(), [](const ConsumptionRow &r) { return r.CKSN; }, this);
    m_items = new RowTableModel<ConsumptionItem>(itemColumns(), {}, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_payments);
    // Sorting compares the model's Qt::EditRole values, not the shown text.
    m_proxy->setSortRole(Qt::EditRole);

    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *split = new QSplitter(Qt::Vertical, TabSheet1);
    DBGridEh1 = readOnlyGrid(split, QStringLiteral("DBGridEh1"), m_proxy);
    DBGridEh2 = readOnlyGrid(split, QStringLiteral("DBGridEh2"), m_items);
    split->addWidget(DBGridEh1);
    split->addWidget(DBGridEh2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    m_sort = new TitleSortCycle(DBGridEh1, m_proxy);
    // The signal gives a row of the proxy, not of m_payments; an invalid index becomes -1, which
    // empties the items.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { qryCheckInfoAfterScroll(current.isValid() ? current.row() : -1); });
    // A sort keeps the row chosen, so its items stay.
}

TFrmHY_XiaoFeiAnalyse::~TFrmHY_XiaoFeiAnalyse() = default;

void TFrmHY_XiaoFeiAnalyse::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // FormShow runs on the first show only, so later shows keep the dates and results.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_XiaoFeiAnalyse::closeEvent(QCloseEvent *e)
{
    // Closing drops both result sets; a later search reloads them.
    m_payments->setRows({});
    m_items->setRows({});
    TFrmPub_UntRightMain::closeEvent(e);
}

void TFrmHY_XiaoFeiAnalyse::FormShow()
{
    // Both dates today; nothing is searched yet.
    EdtStartDate->setDate(context().clock.today());
    EdtEndDate->setDate(context().clock.today());
    // Columns are fitted while the grids are still empty, so only the headers count.
    DBGridEh1->resizeColumnsToContents();
    DBGridEh2->resizeColumnsToContents();
}

void TFrmHY_XiaoFeiAnalyse::btnFindClick()
{
    // The cards and clients are the head office's.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    ConsumptionFilter f;
    f.card = EdtCardFaceID->text().trimmed();
    f.from = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.to = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The kind box's index is clamped into 0..3, so -1 from an empty box becomes 0.
    f.cards = ConsumptionCards(qBound(0, CmbCardKind->currentIndex(), 3));
    QList<ConsumptionRow> rows;
    // A failed load returns before setRows, so the previous results stay in both grids.
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = loadConsumption(db(), m_ho, f); }))
        return;
    m_payments->setRows(std::move(rows));
    DBGridEh1->resizeColumnsToContents();
    // Making shown row 0 current fires currentRowChanged, which loads its items; with no rows the
    // items are cleared by an explicit call.
    if (m_proxy->rowCount() > 0)
        DBGridEh1->setCurrentIndex(m_proxy->index(0, 0));
    else
        qryCheckInfoAfterScroll(-1);
}

void TFrmHY_XiaoFeiAnalyse::qryCheckInfoAfterScroll(int shownRow)
{
    QList<ConsumptionItem> items;
    // index(-1, 0) is invalid, so the mapped source is invalid too and the items stay empty; a
    // failed item load also ends with an empty grid.
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(shownRow, 0));
    if (shownRow >= 0 && source.isValid()) {
        // The shown row is mapped to m_payments' own row, since after a sort the two orders
        // differ.
        const QString ktsn = m_payments->rows().at(source.row()).KTSN;
        if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                             [&] { items = loadConsumptionItems(db(), ktsn); }))
            items.clear();
    }
    m_items->setRows(std::move(items));
    DBGridEh2->resizeColumnsToContents();
}

void TFrmHY_XiaoFeiAnalyse::DBGridEh1TitleClick(int column)
{
    // Hands the title click to m_sort, which was given the proxy in the constructor.
    m_sort->click(column);
}

// Counts and texts are read from the proxy, so they follow the shown sort order.
int TFrmHY_XiaoFeiAnalyse::shownCount() const
{
    return m_proxy->rowCount();
}

QString TFrmHY_XiaoFeiAnalyse::shownText(int row, int column) const
{
    return m_proxy->index(row, column).data().toString();
}

} // namespace lumba::members

#include "moc_UntHY_XiaoFeiAnalyse.cpp"
