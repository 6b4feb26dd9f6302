/*
 * Builds the administration page: a scrolling column of four folding groups of entry buttons, a
 * pop-up menu for the clock screens, and a fixed "Esc 关闭" header under the scroll area. Each entry
 * button and menu action goes through openEntry. openEntry checks the window right first, then
 * either runs the window through runModal and deletes it, or docks it with OpenDockedForm. Buttons
 * are kept by "group/caption" keys, so code can reach them through entry(). The first show docks
 * the pending-documents hub once.
 */
#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "core/ui/WindowOpening.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/FoldingBar.h"
#include "core/ui/ScreenAction.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// The hub's window class; it is registered in offerWindows and docked on the first show.
const QString kHub = QStringLiteral("TFrmHC_BzNotAuitBill");


// Shared by the folding group headers and the closing header, so the closing group looks like the
// others.
const QString kHeaderStyle =
    QStringLiteral("font-weight: bold; color: white; padding: 6px; border: none; text-align: left;"
                   "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b8fc7, stop:1 #2f5d8f);");

// The closing group, drawn like the others, reacts to a press.
QLabel *closingHeader(const QString &title, QWidget *parent)
{
    auto *header = new QLabel(title, parent);
    header->setObjectName(QStringLiteral("group_") + title);
    header->setMinimumHeight(32);
    header->setStyleSheet(kHeaderStyle);
    return header;
}

class PressToClose : public QObject
{
public:
    using QObject::QObject;
    // Any mouse press on the watched header closes the filter's parent, which is the page.
    // Returning true swallows the press.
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

void TFrmQT_HrKqGzCnIndex::offerWindows(WindowRegistry &windows)
{
    // Each offer gives a window class, its caption and, in braces, the right numbers it needs. Two
    // windows here share right 785.
    windows.offer(QStringLiteral("TFrmCW_Gathering"), QStringLiteral("应 收 款"), {203});
    windows.offer(QStringLiteral("TFrmCW_Playment"), QStringLiteral("应 付 款"), {204});
    windows.offer(QStringLiteral("TfrmKQ_Config"), QStringLiteral("考勤制度"), {781});
    windows.offer(QStringLiteral("TFrmKQ_OverTime"), QStringLiteral("员工加班"), {782});
    windows.offer(QStringLiteral("TFrmKQ_HandWrite"), QStringLiteral("手工签卡"), {784});
    windows.offer(QStringLiteral("TFrmKQ_ZwjConfig"), QStringLiteral("指纹机设置"), {783});
    windows.offer(QStringLiteral("TFrmKQ_ReadZwjData"), QStringLiteral("指纹机数据采集"), {785});
    windows.offer(QStringLiteral("TFrmKQ_EmployeWriteCard"), QStringLiteral("考勤ID卡向考勤机写卡"), {785});
    // The hub is offered without a right number.
    windows.offer(kHub, QStringLiteral("待审核单据"));
}

TFrmQT_HrKqGzCnIndex::TFrmQT_HrKqGzCnIndex(AppContext &ctx, QWidget *parent) : TFrmPub_MdiMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmQT_HrKqGzCnIndex"));
    setWindowTitle(QStringLiteral("行政"));
    LeftPanel->setMinimumWidth(190);
    // Four groups of entries are taller than a 768-line screen: they fold
    // to fit it, and scroll only where even one open group does not.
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
    // The folding bar fits the groups into the scroll area's viewport; it needs m_menu's layout to
    // exist first.
    m_folding = new FoldingBar(m_menu, scroll->viewport(), this);
    auto *left = static_cast<QVBoxLayout *>(LeftPanel->layout());
    // Removes every item of the base's left layout, so the scroll area added next takes the full
    // height.
    while (left->count() > 0)
        delete left->takeAt(0); // the base's filler: the scroll area takes the height
    left->addWidget(scroll, 1);
    // By default, a QDialog runs with exec(). Any other widget returns 0 at once, and openEntry
    // then deletes it unseen.
    runModal = [](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        return dlg ? dlg->exec() : 0;
    };

    // Entries with only a class are docked, because modal defaults to false.
    addGroup(QStringLiteral("人事管理"), {{QStringLiteral("TFrmHR_Employe")},
                                          {QStringLiteral("TFrmHR_Leave")},
                                          {QStringLiteral("TFrmHR_AwardPunish")},
                                          {QStringLiteral("TFrmHR_DepartmentMove")},
                                          {QStringLiteral("TFrmHR_Dimission")},
                                          {QStringLiteral("TFrmHR_Other")}});
    addGroup(QStringLiteral("出纳管理"), {{QStringLiteral("TFrmCW_Account")},
                                          {QStringLiteral("TFrmCW_Gathering")},
                                          {QStringLiteral("TFrmCW_Playment")},
                                          {QStringLiteral("TFrmCW_EmpInOutRec")},
                                          {QStringLiteral("TFrmCW_InOutRec")},
                                          {QStringLiteral("TFrmCW_BookOfAccount")},
                                          {QStringLiteral("TFrmCW_Other")}});
    addGroup(QStringLiteral("工资管理"), {{QStringLiteral("TFrmGZ_BaseStandard")},
                                          {QStringLiteral("TFrmGZ_PutoutByMonth")},
                                          {QStringLiteral("TFrmGZ_BankPutoutByMonth")},
                                          {QStringLiteral("TFrmGZ_ItemExpression")}});
    // 考勤制度 opens modally. The "* 卡钟管理" entry opens no window; its caption is used as given, and a
    // click shows KqPopMenu.
    addGroup(QStringLiteral("考勤管理"), {{QStringLiteral("TfrmKQ_Config"), true},
                                          {QString(), false, QStringLiteral("* 卡钟管理")},
                                          {QStringLiteral("TFrmKQ_BanCi")},
                                          {QStringLiteral("TFrmKQ_PaiBan")},
                                          {QStringLiteral("TFrmKQ_OverTime")},
                                          {QStringLiteral("TFrmKQ_HandWrite")}});

    KqPopMenu = new QMenu(this);
    KqPopMenu->setObjectName(QStringLiteral("KqPopMenu"));
    // The first two clock screens are modal. The menu actions go through openEntry just as the
    // group buttons do, so the same right check applies.
    const QList<Entry> clockEntries = {{QStringLiteral("TFrmKQ_ZwjConfig"), true},
                                       {QStringLiteral("TFrmKQ_ReadZwjData"), true},
                                       {QStringLiteral("TFrmKQ_EmployeWriteCard")}};
    for (const Entry &e : clockEntries)
        connect(KqPopMenu->addAction(windowCaption(context().windows(), e.windowClass)), &QAction::triggered, this,
                [this, e] { openEntry(e); });
    // The key must match addGroup's: the group title, "/", then the caption as given, including
    // its "* ".
    connect(entry(QStringLiteral("考勤管理/* 卡钟管理")), &QPushButton::clicked, this,
            [this] { KqPopMenu->popup(QCursor::pos()); });

    // The last group closes the page when pressed; it has no entries and
    // stays in sight below the scrolling ones.
    QLabel *close = closingHeader(QStringLiteral("Esc 关闭"), LeftPanel);
    close->setObjectName(QStringLiteral("groupClose"));
    // The filter is parented to the page, and its parent is what a press closes.
    close->installEventFilter(new PressToClose(this));
    // Added to the left layout after the scroll area, so it stays visible while the groups scroll.
    left->addWidget(close);
}

void TFrmQT_HrKqGzCnIndex::addGroup(const QString &title, const QList<Entry> &entries)
{
    auto *menu = static_cast<QVBoxLayout *>(m_menu->layout());
    QToolButton *header = FoldingBar::makeHeader(title, m_menu);
    header->setMinimumHeight(32);
    header->setStyleSheet(kHeaderStyle);
    // Inserting at count() - 1 keeps the trailing stretch last, so the groups pack to the top.
    menu->insertWidget(menu->count() - 1, header);
    QList<QWidget *> buttons;
    for (const Entry &e : entries) {
        const QString caption =
            e.windowClass.isEmpty() ? e.caption : QStringLiteral("* ") + windowCaption(context().windows(), e.windowClass);
        auto *b = new QPushButton(caption, m_menu);
        b->setMinimumHeight(34);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
        menu->insertWidget(menu->count() - 1, b);
        // A repeated caption within a group would replace the earlier button under the same key.
        m_buttons.insert(title + QLatin1Char('/') + caption, b);
        // A caption-only entry gets no click handler here; any action is connected later through
        // entry().
        if (!e.windowClass.isEmpty())
            connect(b, &QPushButton::clicked, this, [this, e] { openEntry(e); });
        buttons << b;
    }
    m_folding->addGroup(header, buttons);
}

void TFrmQT_HrKqGzCnIndex::openEntry(const Entry &e)
{
    const WindowRegistry &windows = context().windows();
    const auto held = screenResult(prompter(), QStringLiteral("操作失败!"),
                                   [&] { return holdsWindowRight(context(), windows, e.windowClass); });
    // No value means the right could not be checked, and nothing opens. false means the right is
    // missing.
    if (!held)
        return;
    if (!*held) {
        prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
        return;
    }
    // A modal entry whose class is not registered falls through and is docked instead.
    if (e.modal && windows.contains(e.windowClass)) {
        QWidget *w = makeWindowOrPage(context(), windows, e.windowClass, this);
        // Delete-on-close is switched off so that closing the dialog cannot destroy it before the
        // explicit delete below, which would delete it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        runModal(w);
        delete w;
        return;
    }
    // The factory receives the dock's parent and builds the window there.
    OpenDockedForm([this, e](QWidget *parent) { return makeWindowOrPage(context(), context().windows(), e.windowClass, parent); });
}

void TFrmQT_HrKqGzCnIndex::showEvent(QShowEvent *e)
{
    TFrmPub_MdiMain::showEvent(e);
    // The hub is docked on the first show only; later shows leave the docked windows as they are.
    if (m_shown)
        return;
    m_shown = true;
    OpenDockedForm([this](QWidget *parent) { return makeWindowOrPage(context(), context().windows(), kHub, parent); });
}

} // namespace lumba::hr

#include "moc_UntQT_HrKqGzCnIndex.cpp"
