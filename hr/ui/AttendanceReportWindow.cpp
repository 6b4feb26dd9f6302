/*
 * Builds the frame the attendance reports share. The constructor hides the base's add, delete and
 * save buttons, adds a 查询 bar button, and lays out a hidden query panel and a list area on the
 * left, with a fixed-width company tree on the right. 查询 and 关闭 show and hide the panel, and the
 * employee picker fills its two fields. Every tick change in the tree queues one deferred reopen
 * of the derived report, so a burst of item changes gives a single reading. Free helpers turn day
 * figures into grid columns and size a grid's columns to their captions.
 */
#include "hr/ui/AttendanceReportWindow.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/WindowFrame.h"
#include "hr/ui/CorpTreeWidget.h"
#include "hr/ui/HrPickers.h"
#include "hr/ui/RosterWidgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace lumba::hr {

AttendanceReportWindow::AttendanceReportWindow(AppContext &ctx, QWidget *parent, const QString &objectName,
                                               const QString &caption)
    : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    pgc->setTabText(0, caption);
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    SpeedButton1 = lumba::insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton1"), QStringLiteral("查询"));

    auto *row = new QHBoxLayout(TabSheet1);
    row->setContentsMargins(2, 2, 2, 2);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QFrame(TabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    panelGrid = new QGridLayout(Panel2);
    EdtEmployeSN = new QLineEdit(Panel2);
    EdtEmployeSN->setObjectName(QStringLiteral("EdtEmployeSN"));
    EdtEmployeName = new QLineEdit(Panel2);
    EdtEmployeName->setObjectName(QStringLiteral("EdtEmployeName"));
    btnChoiceEmp = new QPushButton(QStringLiteral("..."), Panel2);
    btnChoiceEmp->setObjectName(QStringLiteral("btnChoiceEmp"));
    btnChoiceEmp->setFixedWidth(40);
    btnClose = new QPushButton(QStringLiteral(" 关闭"), Panel2);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnFind = new QPushButton(QStringLiteral("确定"), Panel2);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    // All five controls get the same 32 px minimum height so the panel's rows line up.
    for (QWidget *w : {static_cast<QWidget *>(EdtEmployeSN), static_cast<QWidget *>(EdtEmployeName),
                       static_cast<QWidget *>(btnChoiceEmp), static_cast<QWidget *>(btnClose),
                       static_cast<QWidget *>(btnFind)})
        w->setMinimumHeight(32);
    btnClose->setMinimumWidth(80);
    btnFind->setMinimumWidth(80);
    panelGrid->addWidget(new QLabel(QStringLiteral("工号"), Panel2), 1, 0);
    panelGrid->addWidget(EdtEmployeSN, 1, 1);
    panelGrid->addWidget(new QLabel(QStringLiteral("姓名"), Panel2), 1, 2);
    auto *name = new QHBoxLayout;
    name->addWidget(EdtEmployeName, 1);
    name->addWidget(btnChoiceEmp);
    panelGrid->addLayout(name, 1, 3);
    // The panel's last row holds a stretch, then 关闭 and 确定; addPanelCheck relies on exactly these
    // three items being last.
    m_checks = new QHBoxLayout;
    m_checks->addStretch(1);
    m_checks->addWidget(btnClose);
    m_checks->addWidget(btnFind);
    // The buttons' row spans all four columns, and row 0 is left free for the report's own fields.
    panelGrid->addLayout(m_checks, 2, 0, 1, 4);
    panelGrid->setColumnStretch(1, 1);
    panelGrid->setColumnStretch(3, 1);
    // The panel stays hidden until 查询 is pressed.
    Panel2->hide();
    right->addWidget(Panel2);
    listArea = new QWidget(TabSheet1);
    listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    right->addWidget(listArea, 1);
    row->addLayout(right, 1);

    // The tree is added to the row after the list column, so it sits on the right at a fixed 190
    // px.
    Tv = new QTreeWidget(TabSheet1);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleCorpTree(Tv);
    Tv->setFixedWidth(190);
    row->addWidget(Tv);

    // Opened over the report menu, the window takes most of a 1024 x 768 screen.
    resize(1000, 680);

    connect(SpeedButton1, &QPushButton::clicked, this, &AttendanceReportWindow::SpeedButton1Click);
    connect(btnClose, &QPushButton::clicked, this, &AttendanceReportWindow::btnCloseClick);
    connect(btnChoiceEmp, &QPushButton::clicked, this, &AttendanceReportWindow::btnChoiceEmpClick);
    // itemChanged fires for every changed item, so one tick that also changes the items below it
    // emits many signals; TvStateChange folds them into one reopen.
    connect(Tv, &QTreeWidget::itemChanged, this, &AttendanceReportWindow::TvStateChange);
}

void AttendanceReportWindow::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Placement happens once, on the first show, and only when the window is top-level; an
    // embedded window is placed by its parent's layout.
    if (m_placed || !isWindow())
        return;
    m_placed = true;
    if (const QScreen *s = screen()) {
        const QRect free = s->availableGeometry();
        // The top-left corner that centres the window. Example: available area 1024 x 728 at (0,0)
        // has centre (511,363), and a 1000 x 680 window has rect centre (499,339), giving (12,24);
        // a window taller than the area gets a negative y, which max() clamps to the top.
        const QPoint centre = free.center() - rect().center();
        move(std::max(free.left(), centre.x()), std::max(free.top(), centre.y()));
    }
}

QCheckBox *AttendanceReportWindow::addPanelCheck(const char *objectName, const QString &caption)
{
    auto *box = new QCheckBox(caption, Panel2);
    box->setObjectName(QLatin1String(objectName));
    box->setMinimumHeight(32);
    // Inserts at count() - 3, just before the stretch. The first box goes in at index 0, the
    // second at index 1, so boxes appear left-aligned in call order.
    m_checks->insertWidget(m_checks->count() - 3, box);
    return box;
}

void AttendanceReportWindow::buildTree()
{
    // Blocks itemChanged while the tree is cleared, filled and given check boxes, so building it
    // queues no reopen; the blocker lifts at the end of the scope.
    const QSignalBlocker block(Tv);
    fillCorpTree(Tv, context(), true);
    makeCheckTree(Tv);
}

QStringList AttendanceReportWindow::GetCheckedDeptList() const
{
    return checkedNodeKeys(Tv);
}

void AttendanceReportWindow::SpeedButton1Click()
{
    Panel2->show();
}

void AttendanceReportWindow::btnCloseClick()
{
    Panel2->hide();
}

void AttendanceReportWindow::btnChoiceEmpClick()
{
    const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(context(), this);
    // When the choice's number is empty, both fields end up empty, whatever name the choice
    // carries.
    EdtEmployeSN->setText(chosen.EmployeSN);
    EdtEmployeName->setText(chosen.EmployeSN.isEmpty() ? QString() : chosen.EmployeName);
}

void AttendanceReportWindow::TvStateChange()
{
    // Ticking a company ticks everything below it: one reading for all.
    if (m_reopenPending)
        return;
    // The flag stays set until the zero-delay timer runs. That happens after the current signals
    // have been handled, so every change from one tick ends in a single reopen.
    m_reopenPending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before reopen, so a tick made after this point queues a new reading.
        m_reopenPending = false;
        reopen();
    });
}

QList<FigureColumn> figureColumnTable(const QString &ordinaryOverTime)
{
    using F = const DayFigures &;
    // Each lambda is captureless, so it converts to FigureColumn's plain function pointer. Day
    // counts go through toString(4), while times and counts go out as whole qint64 values.
    return {{QStringLiteral("工作天数"), [](F f) -> Cell { return f.WorkDay.toString(4); }},
            {QStringLiteral("工作时间"), [](F f) -> Cell { return qint64(f.WorkTime); }},
            {ordinaryOverTime, [](F f) -> Cell { return qint64(f.Jbtime1); }},
            {QStringLiteral("休息日加班"), [](F f) -> Cell { return qint64(f.Jbtime2); }},
            {QStringLiteral("节假日加班"), [](F f) -> Cell { return qint64(f.Jbtime3); }},
            {QStringLiteral("旷工天数"), [](F f) -> Cell { return f.KuanGongday.toString(4); }},
            {QStringLiteral("请假天数"), [](F f) -> Cell { return f.QinJiaday.toString(4); }},
            {QStringLiteral("请假时间"), [](F f) -> Cell { return qint64(f.QinJiaTime); }},
            {QStringLiteral("休假天数"), [](F f) -> Cell { return f.XiuJiaday.toString(4); }},
            {QStringLiteral("休假时间"), [](F f) -> Cell { return qint64(f.XiuJiaTime); }},
            {QStringLiteral("迟到时间"), [](F f) -> Cell { return qint64(f.ChiDaoMinute); }},
            {QStringLiteral("迟到次数"), [](F f) -> Cell { return qint64(f.ChiDaoTimes); }},
            {QStringLiteral("早退时间"), [](F f) -> Cell { return qint64(f.ZhaoTuiMinute); }},
            {QStringLiteral("早退次数"), [](F f) -> Cell { return qint64(f.ZhaoTuiTimes); }}};
}

QTableView *makeReportGrid(QWidget *parent, const QString &objectName, QAbstractItemModel *model)
{
    QTableView *grid = makeRowGrid(parent, objectName);
    grid->setModel(model);
    // The last column keeps its fitted width instead of filling the rest of the view.
    grid->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnWidth(c, std::max(64, grid->fontMetrics().horizontalAdvance(
                                                 model->headerData(c, Qt::Horizontal).toString())
                                                 + 24));
    return grid;
}

} // namespace lumba::hr

#include "moc_AttendanceReportWindow.cpp"
