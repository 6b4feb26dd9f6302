#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/ScreenAction.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

const QString kHub = QStringLiteral("TFrmHC_BzNotAuitBill");


// A group header drawn with a gradient; the closing group reacts to a press.
QLabel *groupHeader(const QString &title, QWidget *parent)
{
    auto *header = new QLabel(title, parent);
    header->setObjectName(QStringLiteral("group_") + title);
    header->setMinimumHeight(32);
    header->setStyleSheet(QStringLiteral("font-weight: bold; color: white; padding: 6px;"
                                         "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b8fc7, stop:1 #2f5d8f);"));
    return header;
}

class PressToClose : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            if (auto *w = qobject_cast<QWidget *>(parent()))
                w->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TFrmQT_HrKqGzCnIndex::TFrmQT_HrKqGzCnIndex(AppContext &ctx, QWidget *parent) : TFrmPub_MdiMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmQT_HrKqGzCnIndex"));
    setWindowTitle(QStringLiteral("行政"));
    LeftPanel->setMinimumWidth(190);
    // Four groups of entries are taller than a 768-line screen: they scroll.
    auto *scroll = new QScrollArea(LeftPanel);
    scroll->setObjectName(QStringLiteral("menuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_menu = new QWidget(scroll);
    auto *entries = new QVBoxLayout(m_menu);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(2);
    entries->addStretch(1);
    scroll->setWidget(m_menu);
    auto *left = static_cast<QVBoxLayout *>(LeftPanel->layout());
    while (left->count() > 0)
        delete left->takeAt(0); // the base's filler: the scroll area takes the height
    left->addWidget(scroll, 1);
    runModal = [](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        return dlg ? dlg->exec() : 0;
    };

    addGroup(QStringLiteral("人事管理"), {{QStringLiteral("* 员工档案"), QStringLiteral("TFrmHR_Employe"), 401},
                                          {QStringLiteral("* 员工请假"), QStringLiteral("TFrmHR_Leave"), 787},
                                          {QStringLiteral("* 员工奖惩"), QStringLiteral("TFrmHR_AwardPunish"), 402},
                                          {QStringLiteral("* 员工变动"), QStringLiteral("TFrmHR_DepartmentMove"), 403},
                                          {QStringLiteral("* 员工离职"), QStringLiteral("TFrmHR_Dimission"), 404},
                                          {QStringLiteral("* 基础资料"), QStringLiteral("TFrmHR_Other"), 406}});
    addGroup(QStringLiteral("出纳管理"), {{QStringLiteral("* 出纳帐户"), QStringLiteral("TFrmCW_Account"), 201},
                                          {QStringLiteral("* 应 收 款"), QStringLiteral("TFrmCW_Gathering"), 203},
                                          {QStringLiteral("* 应 付 款"), QStringLiteral("TFrmCW_Playment"), 204},
                                          {QStringLiteral("* 员工借款"), QStringLiteral("TFrmCW_EmpInOutRec"), 202},
                                          {QStringLiteral("* 收支管理"), QStringLiteral("TFrmCW_InOutRec"), 202},
                                          {QStringLiteral("* 日记帐薄"), QStringLiteral("TFrmCW_BookOfAccount"), 205},
                                          {QStringLiteral("* 基础资料"), QStringLiteral("TFrmCW_Other"), 206}});
    addGroup(QStringLiteral("工资管理"), {{QStringLiteral("* 基本工资"), QStringLiteral("TFrmGZ_BaseStandard"), 682},
                                          {QStringLiteral("* 工资发放"), QStringLiteral("TFrmGZ_PutoutByMonth"), 683},
                                          {QStringLiteral("* 银行代发"), QStringLiteral("TFrmGZ_BankPutoutByMonth"), 684},
                                          {QStringLiteral("* 基础资料"), QStringLiteral("TFrmGZ_ItemExpression"), 681}});
    addGroup(QStringLiteral("考勤管理"), {{QStringLiteral("* 考勤制度"), QStringLiteral("TfrmKQ_Config"), 781, true},
                                          {QStringLiteral("* 卡钟管理"), QString(), 0},
                                          {QStringLiteral("* 班制类型"), QStringLiteral("TFrmKQ_BanCi"), 786},
                                          {QStringLiteral("* 排班管理"), QStringLiteral("TFrmKQ_PaiBan"), 0},
                                          {QStringLiteral("* 员工加班"), QStringLiteral("TFrmKQ_OverTime"), 782},
                                          {QStringLiteral("* 手工签卡"), QStringLiteral("TFrmKQ_HandWrite"), 784}});

    KqPopMenu = new QMenu(this);
    KqPopMenu->setObjectName(QStringLiteral("KqPopMenu"));
    const QList<Entry> clockEntries = {{QStringLiteral("指纹机设置"), QStringLiteral("TFrmKQ_ZwjConfig"), 783, true},
                                       {QStringLiteral("指纹机数据采集"), QStringLiteral("TFrmKQ_ReadZwjData"), 785, true},
                                       {QStringLiteral("考勤ID卡向考勤机写卡"), QStringLiteral("TFrmKQ_EmployeWriteCard"), 785}};
    for (const Entry &e : clockEntries)
        connect(KqPopMenu->addAction(e.caption), &QAction::triggered, this, [this, e] { openEntry(e); });
    connect(entry(QStringLiteral("考勤管理/* 卡钟管理")), &QPushButton::clicked, this,
            [this] { KqPopMenu->popup(QCursor::pos()); });

    // The last group closes the page when pressed; it has no entries and
    // stays in sight below the scrolling ones.
    QLabel *close = groupHeader(QStringLiteral("Esc 关闭"), LeftPanel);
    close->setObjectName(QStringLiteral("groupClose"));
    close->installEventFilter(new PressToClose(this));
    left->addWidget(close);
}

void TFrmQT_HrKqGzCnIndex::addGroup(const QString &title, const QList<Entry> &entries)
{
    auto *menu = static_cast<QVBoxLayout *>(m_menu->layout());
    menu->insertWidget(menu->count() - 1, groupHeader(title, m_menu));
    for (const Entry &e : entries) {
        auto *b = new QPushButton(e.caption, m_menu);
        b->setMinimumHeight(34);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
        menu->insertWidget(menu->count() - 1, b);
        m_buttons.insert(title + QLatin1Char('/') + e.caption, b);
        if (!e.windowClass.isEmpty())
            connect(b, &QPushButton::clicked, this, [this, e] { openEntry(e); });
    }
}

QWidget *TFrmQT_HrKqGzCnIndex::createWindow(const QString &windowClass, const QString &caption, QWidget *parent)
{
    if (const auto factory = context().windows().find(windowClass))
        return factory(context(), parent);
    return notYetAvailablePage(caption, parent);
}

void TFrmQT_HrKqGzCnIndex::openEntry(const Entry &e)
{
    if (e.right != 0) {
        const auto held = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return HasRight(e.right); });
        if (!held)
            return;
        if (!*held) {
            prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
            return;
        }
    }
    if (e.modal && context().windows().contains(e.windowClass)) {
        QWidget *w = createWindow(e.windowClass, e.caption, this);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        runModal(w);
        delete w;
        return;
    }
    OpenDockedForm([this, e](QWidget *parent) { return createWindow(e.windowClass, e.caption, parent); });
}

void TFrmQT_HrKqGzCnIndex::showEvent(QShowEvent *e)
{
    TFrmPub_MdiMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    OpenDockedForm([this](QWidget *parent) { return createWindow(kHub, QStringLiteral("待审核单据"), parent); });
}

} // namespace lumba::hr
