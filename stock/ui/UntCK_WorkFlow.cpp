/*
 * Builds the stock workflow window: a stack holding a diagram of picture buttons, one per entry
 * laid along four rows with arrows between them, and a dock panel. Modal entries open through
 * openStockWindowModal after a rights check. The other entries are checked here and then docked,
 * replacing any docked window, and the stack switches to the panel. When a docked window is
 * destroyed, the diagram shows again.
 */
#include "stock/ui/UntCK_WorkFlow.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/WindowOpening.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The same rights warning is used by both the modal path and the docked path.
const QString kNoRight = QStringLiteral("没有权限!请与系统管理员联系!");

// The 80 x 80 picture of an entry: a tile in the row's colour with the
// caption's first two characters.
QPixmap tile(const QString &caption, int row)
{
    static const QColor colours[] = {QColor(0x3a, 0x6e, 0xa5), QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x7a, 0x1a),
                                     QColor(0x8b, 0x3a, 0x62)};
    QPixmap p(80, 80);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour follows the diagram row; for example, row 3 takes colours[2].
    painter.setBrush(colours[(row - 1) % 4]);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 76, 76), 12, 12);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setPixelSize(24);
    f.setBold(true);
    painter.setFont(f);
    // Only the first two characters are drawn, so "供应商价格" shows as "供应".
    painter.drawText(QRectF(0, 0, 80, 80), Qt::AlignCenter, caption.left(2));
    return p;
}

// An arrow between two pictures; it shows the order of the work and does nothing.
QLabel *arrow(QWidget *parent)
{
    auto *a = new QLabel(QStringLiteral("→"), parent);
    a->setAlignment(Qt::AlignCenter);
    a->setStyleSheet(QStringLiteral("font-size: 22px; color: #7a8a9a;"));
    return a;
}

} // namespace

const QList<StockEntry> &TFrmCK_WorkFlow::entries()
{
    // The last field is the diagram row, from 1 to 4. The modal flag chooses between a modal
    // window and one docked in the panel.
    static const QList<StockEntry> list = {
        {"Provider", QStringLiteral("供应商"), 118, QStringLiteral("TFrmCK_Provider"), false, 1},
        {"ProviderPrice", QStringLiteral("供应商价格"), 118, QStringLiteral("TFrmCK_ProviderPrice"), false, 1},
        {"GoodsType", QStringLiteral("货品类别"), 118, QStringLiteral("TFrmCK_GoodsType"), false, 1},
        {"GoodsDefine", QStringLiteral("货品信息"), 118, QStringLiteral("TFrmCK_GoodsDefine"), false, 1},
        {"BillFind", QStringLiteral("单据查询"), 161, QStringLiteral("TFrmCK_BillFind"), true, 1},
        {"PriceAnalyse", QStringLiteral("价格查询"), 161, QStringLiteral("TFrmCK_GoodsPriceAnalyse"), true, 1},
        {"GoodsOrder", QStringLiteral("采购订单"), 103, QStringLiteral("TFrmCK_GoodsOrderDetail"), true, 2},
        {"GoodsCg", QStringLiteral("采购管理"), 103, QStringLiteral("TFrmCK_GoodsCgDetail"), true, 2},
        {"Playment", QStringLiteral("应付款"), 204, QStringLiteral("TFrmCW_Playment"), false, 2},
        {"GoodsTj", QStringLiteral("库存调价"), 113, QStringLiteral("TFrmCK_GoodsTjDetail"), true, 3},
        {"Stockpile", QStringLiteral("产品库存"), 116, QStringLiteral("TFrmCK_Stockpile"), false, 3},
        {"StockpileByWarehouse", QStringLiteral("分仓库存"), 116, QStringLiteral("TFrmCK_StockpileByWarehouse"), false, 3},
        {"GoodsCt", QStringLiteral("采购退货"), 103, QStringLiteral("TFrmCK_GoodsCtDetail"), true, 3},
        {"StockpileAlert", QStringLiteral("库存报警"), 160, QStringLiteral("TFrmCK_StockpileAlert"), false, 3},
        {"GoodsDb", QStringLiteral("仓库调拨"), 111, QStringLiteral("TFrmCK_GoodsDbDetail"), true, 4},
        {"GoodsNl", QStringLiteral("领料出库"), 105, QStringLiteral("TFrmCK_GoodsNlDetail"), true, 4},
        {"GoodsTl", QStringLiteral("退料入库"), 105, QStringLiteral("TFrmCK_GoodsTlDetail"), true, 4},
        {"GoodsBs", QStringLiteral("仓库报损"), 105, QStringLiteral("TFrmCK_GoodsBsDetail"), true, 4},
        {"GoodsPd", QStringLiteral("库存盘点"), 112, QStringLiteral("TFrmCK_GoodsPdDetail"), true, 4},
    };
    return list;
}

namespace {

// Whether the operator may open the entry's window, by the rights of its
// descriptor; says so when not.
bool mayOpen(TFrmPub_UntLogoForm &owner, const StockEntry &entry)
{
    if (holdsWindowRight(owner.context(), owner.context().windows(), entry.windowClass))
        return true;
    owner.prompter().warning(kNoRight);
    return false;
}

} // namespace

void openStockWindowModal(TFrmPub_UntLogoForm &owner, const StockEntry &entry)
{
    if (!mayOpen(owner, entry))
        return;
    // An entry with no registered factory gets the not-yet-available notice, with its caption
    // trimmed of spaces.
    const WindowRegistry::Factory factory = owner.context().windows().find(entry.windowClass);
    if (!factory) {
        tellNotYetAvailable(owner.prompter(), entry.caption.trimmed());
        return;
    }
    // The window is parented to the owner, shown modally when it is a TFrmPub_UntLogoForm, then
    // deleted. A widget of any other type is deleted without being shown.
    QWidget *w = factory(owner.context(), &owner);
    if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w))
        form->ShowModal();
    delete w;
}

TFrmCK_WorkFlow::TFrmCK_WorkFlow(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_WorkFlow"));
    setWindowTitle(QStringLiteral("库存管理"));
    m_stack = new QStackedLayout(this);
    m_diagram = new QWidget(this);
    m_diagram->setObjectName(QStringLiteral("diagram"));
    auto *grid = new QGridLayout(m_diagram);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(18);
    // columnOfRow holds the next free grid column of each diagram row.
    QHash<int, int> columnOfRow;
    for (const StockEntry &e : entries()) {
        // operator[] creates a missing row at column 0, so the first entry of a row needs no
        // arrow. Later entries first place an arrow, then take the next column. Row 1's six
        // entries land in columns 0, 2, 4, 6, 8 and 10, with arrows in 1, 3, 5, 7 and 9.
        int &col = columnOfRow[e.row];
        if (col > 0)
            grid->addWidget(arrow(m_diagram), e.row - 1, col++);
        auto *b = new QToolButton(m_diagram);
        b->setObjectName(QLatin1String(e.name));
        b->setText(e.caption);
        b->setIcon(QIcon(tile(e.caption, e.row)));
        b->setIconSize(QSize(80, 80));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumSize(96, 112);
        grid->addWidget(b, e.row - 1, col++);
        m_pictures.insert(QLatin1String(e.name), b);
        connect(b, &QToolButton::clicked, this, [this, e] { open(e); });
    }
    // Stretching the column after the last one used keeps the pictures packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    // Entries use grid rows 0–3, so the stretch on row 4 takes the spare height.
    grid->setRowStretch(4, 1);
    // The stack holds the diagram first and the dock panel second; setCurrentWidget switches
    // between them.
    m_stack->addWidget(m_diagram);
    m_dockPanel = new QWidget(this);
    m_dockPanel->setObjectName(QStringLiteral("dockPanel"));
    auto *dockLayout = new QVBoxLayout(m_dockPanel);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_dockPanel);
}

QToolButton *TFrmCK_WorkFlow::picture(const QString &name) const
{
    return m_pictures.value(name);
}

void TFrmCK_WorkFlow::open(const StockEntry &entry)
{
    // The modal path checks rights inside openStockWindowModal; docked entries are checked here.
    if (entry.modal) {
        openStockWindowModal(*this, entry);
        return;
    }
    if (!mayOpen(*this, entry))
        return;
    DockForm(entry.windowClass, entry.caption);
}

void TFrmCK_WorkFlow::DockForm(const QString &windowClass, const QString &caption)
{
    // m_docked is cleared before the old window goes, so its destroyed handler finds nothing
    // docked and switches back to the diagram. The new window then switches to the panel below.
    if (m_docked) {
        QPointer<QWidget> old = m_docked;
        m_docked = nullptr;
        old->close();
        delete old.data(); // a window that freed itself on close is already gone
    }
    const WindowRegistry::Factory factory = context().windows().find(windowClass);
    // With no factory, a placeholder page is docked in place of the window.
    QWidget *w = factory ? factory(context(), m_dockPanel) : notYetAvailablePage(caption, m_dockPanel);
    // If nothing was built, nothing is docked. Any old window is already gone, and its handler has
    // already shown the diagram.
    if (!w)
        return;
    // Reparenting with Qt::Widget embeds a form that was built as a top-level window inside the
    // panel.
    w->setParent(m_dockPanel, Qt::Widget);
    m_dockPanel->layout()->addWidget(w);
    m_docked = w;
    m_stack->setCurrentWidget(m_dockPanel);
    w->show();
    // When the docked window closes (it frees itself), the pictures show
    // again. The diagram is the connection's context: when the panel itself
    // goes, the diagram goes before the docked window and nothing is shown.
    connect(w, &QObject::destroyed, m_diagram, [this, w] {
        // The diagram shows again only if the destroyed window is the one docked, or if nothing is
        // docked. A late destruction of an older window does not hide a newer docked one.
        if (m_docked.isNull() || m_docked.data() == w)
            m_stack->setCurrentWidget(m_diagram);
    });
}

} // namespace lumba::stock

#include "moc_UntCK_WorkFlow.cpp"
