#include "customer/ui/UntCs_JiFenProductLog.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/StockBillServices.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/ui/UntCs_JiFenProductLogDetail.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

QList<RowTableModel<Redemption>::Column> redemptionColumns()
{
    using R = Redemption;
    return {{QStringLiteral("卡类"), [](const R &r) -> Cell { return redemptionKindText(r.CardGroupID); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("兑换类型"), [](const R &r) -> Cell { return r.OperateMode; }},
            {QStringLiteral("项目名称"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("项目数量"), [](const R &r) -> Cell { return generalNumber(r.Number); }},
            {QStringLiteral("金额"), [](const R &r) -> Cell { return r.GiveMoney; }},
            {QStringLiteral("原积分"), [](const R &r) -> Cell { return generalNumber(r.OldJiFen); }},
            {QStringLiteral("减积分"), [](const R &r) -> Cell { return generalNumber(r.JiFen); }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

} // namespace

TFrmCs_JiFenProductLog::TFrmCs_JiFenProductLog(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_JiFenProductLog"));
    setWindowTitle(QStringLiteral("积分兑换"));
    btnAdd->setText(QStringLiteral("新增"));
    BtnSave->setText(QStringLiteral("编辑"));
    btnDel->setText(QStringLiteral("删除"));
    BtnExit->setText(QStringLiteral("关闭"));
    SpeedButton1 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton1"), QStringLiteral("打印"));
    SpeedButton2 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral("积分兑换"));

    auto *lay = new QVBoxLayout(TabSheet1);
    auto *find = new QHBoxLayout;
    dtpStart = new QDateEdit(TabSheet1);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpEnd = new QDateEdit(TabSheet1);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    for (QDateEdit *d : {dtpStart, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumHeight(32);
    }
    EdtFind = new QLineEdit(TabSheet1);
    EdtFind->setObjectName(QStringLiteral("EdtFind"));
    EdtFind->setMinimumHeight(32);
    EdtFind->setMaximumWidth(160);
    btnSearch = new QPushButton(QStringLiteral("查询"), TabSheet1);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setMinimumSize(70, 32);
    btnSearch->setAutoDefault(false);
    find->addWidget(new QLabel(QStringLiteral("日期"), TabSheet1));
    find->addWidget(dtpStart);
    find->addWidget(new QLabel(QStringLiteral("至"), TabSheet1));
    find->addWidget(dtpEnd);
    find->addWidget(new QLabel(QStringLiteral("会员号"), TabSheet1));
    find->addWidget(EdtFind);
    find->addWidget(btnSearch);
    find->addStretch(1);
    lay->addLayout(find);

    m_rows = new RowTableModel<Redemption>(redemptionColumns(), [](const Redemption &r) { return r.OpLsh; }, this);
    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"), 32);
    DataGrid->setModel(m_rows);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[] = {70, 80, 80, 80, 100, 70, 70, 70, 70, 70, 90};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DataGrid->setColumnWidth(c, widths[c]);
    lay->addWidget(DataGrid, 1);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::btnSearchClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::BtnSaveClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCs_JiFenProductLog::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::btnDelClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::SpeedButton2Click);
}

void TFrmCs_JiFenProductLog::firstShow()
{
    FormShow();
}

void TFrmCs_JiFenProductLog::FormShow()
{
    const QDate today = context().clock.today();
    dtpStart->setDate(today);
    dtpEnd->setDate(today);
    // A store made before the redemptions moved to the head office hands
    // its rows over the first time the list opens.
    if (context().PubDM.openHeadOffice(nullptr))
        runQuietly(QStringLiteral("积分兑换"), [this] {
            moveStoreRedemptions(db(), members::headOfficeOf(context()), context().session.hotelId());
        });
    btnSearchClick();
}

void TFrmCs_JiFenProductLog::btnSearchClick()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const RedemptionSearch s{dtpStart->date(), dtpEnd->date(), EdtFind->text()};
    QList<Redemption> rows;
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            rows = PointsRedemptions(db(), members::headOfficeOf(context()), context().session, context().clock).search(s);
        }))
        return;
    m_rows->setRows(rows);
    if (!rows.isEmpty())
        DataGrid->selectRow(0);
}

int TFrmCs_JiFenProductLog::currentRow() const
{
    const int r = DataGrid->currentIndex().row();
    return m_rows->isRow(r) ? r : -1;
}

void TFrmCs_JiFenProductLog::OpenDetail(const QString &mode)
{
    const int at = currentRow();
    TFrmCs_JiFenProductLogDetail detail(context(), this);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.FormMode = mode;
    if (mode == QLatin1String("edit"))
        detail.Row = m_rows->row(at);
    runModal(&detail);
    if (!detail.Saved)
        return;
    if (mode == QLatin1String("edit") && m_rows->isRow(at) && m_rows->row(at).OpLsh == detail.Row.OpLsh) {
        m_rows->setRow(at, detail.Row);
    } else {
        const int r = m_rows->appendRow(detail.Row);
        DataGrid->selectRow(r);
    }
}

void TFrmCs_JiFenProductLog::btnAddClick()
{
    OpenDetail(QStringLiteral("add"));
}

void TFrmCs_JiFenProductLog::BtnSaveClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    if (m_rows->row(r).isAudited()) {
        prompter().information(QStringLiteral("已审核,不能编辑!"));
        return;
    }
    OpenDetail(QStringLiteral("edit"));
}

void TFrmCs_JiFenProductLog::btnDelClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const Redemption row = m_rows->row(r);
    if (row.isAudited()) {
        prompter().information(QStringLiteral("已审核,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    bool removed = false;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] {
            removed = PointsRedemptions(db(), members::headOfficeOf(context()), context().session, context().clock)
                          .remove(row.OpLsh);
        }))
        return;
    if (!removed) {
        // Saved on another workstation meanwhile (or deleted there).
        prompter().information(QStringLiteral("删除失败!"));
        return;
    }
    m_rows->removeRowAt(r);
}

QString TFrmCs_JiFenProductLog::SpeedButton1Click()
{
    return previewGrid(context(), this, *m_rows, {QStringLiteral("会员积分兑换明细表"), QString()});
}

void TFrmCs_JiFenProductLog::SpeedButton2Click()
{
    ExportGridToFile(m_rows);
}

} // namespace lumba::customer

#include "moc_UntCs_JiFenProductLog.cpp"
