/*
 * Shows the points redemptions read from the head office in a list window built on
 * EntryListWindow, with TFrmCs_JiFenProductLogDetail as its entry dialog. On first show the date
 * range is set to today. Store rows are moved to the head office when it can be opened, and a
 * search then fills the list. Later searches run from btnSearch with the dates and the number
 * typed. The base class calls storeReachable and removeStored, and isFinal marks audited rows as
 * final. Printing and export go through the base's printRows and exportRows.
 */
#include "customer/ui/UntCs_JiFenProductLog.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/StockBillServices.h"
#include "core/ui/WindowFrame.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::customer {

namespace {

// Each column pairs a caption with a function that turns a Redemption into a Cell. Counts and
// points pass through generalNumber, and the card kind through redemptionKindText.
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

TFrmCs_JiFenProductLog::TFrmCs_JiFenProductLog(AppContext &ctx, QWidget *parent)
    : EntryListWindow(ctx, parent, QStringLiteral("已审核"), redemptionColumns(),
                      {70, 80, 80, 80, 100, 70, 70, 70, 70, 70, 90})
{
    setObjectName(QStringLiteral("TFrmCs_JiFenProductLog"));
    setWindowTitle(QStringLiteral("积分兑换"));
    // insertBarButton places both extra bar buttons in Panel1, relative to BtnExit.
    SpeedButton1 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton1"), QStringLiteral("打印"));
    SpeedButton2 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral("积分兑换"));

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
    // Index 0 puts the search bar above the list in the base's layout.
    listLayout()->insertLayout(0, find);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::btnSearchClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmCs_JiFenProductLog::SpeedButton2Click);
}

void TFrmCs_JiFenProductLog::firstShow()
{
    FormShow();
}

void TFrmCs_JiFenProductLog::FormShow()
{
    // Both ends are set to today, so the first list holds today's redemptions.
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
    // When the head office cannot be opened, the list keeps its earlier rows.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const RedemptionSearch s{dtpStart->date(), dtpEnd->date(), EdtFind->text()};
    QList<Redemption> found;
    // showRows runs only when the read succeeded, so a failed read also leaves the earlier rows.
    if (runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            found = PointsRedemptions(db(), members::headOfficeOf(context()), context().session, context().clock).search(s);
        }))
        showRows(found);
}

bool TFrmCs_JiFenProductLog::storeReachable()
{
    // Reports whether the head office opens, with the prompter given.
    return context().PubDM.openHeadOffice(&prompter());
}

bool TFrmCs_JiFenProductLog::removeStored(const QString &opLsh)
{
    // Deletes by the operation serial through PointsRedemptions and returns its result.
    return PointsRedemptions(db(), members::headOfficeOf(context()), context().session, context().clock).remove(opLsh);
}

QString TFrmCs_JiFenProductLog::SpeedButton1Click()
{
    // Returns what printRows returns for this report title.
    return printRows(QStringLiteral("会员积分兑换明细表"));
}

void TFrmCs_JiFenProductLog::SpeedButton2Click()
{
    exportRows();
}

} // namespace lumba::customer

#include "moc_UntCs_JiFenProductLog.cpp"
