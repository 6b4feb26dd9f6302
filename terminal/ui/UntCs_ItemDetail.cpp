/*
 * Builds the kiosk's read-only price list page: a grid of category buttons fed by a CategoryPager,
 * over a table of the chosen category's items. On the first show the categories are read from the
 * database, the pager's first page is drawn onto the buttons and the first button's category is
 * opened. After that, each touch either turns the pager or loads that category's rows into the
 * model. Fonts, button heights and column widths are worked out again from the page height and
 * grid width on every resize.
 */
#include "terminal/ui/UntCs_ItemDetail.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "terminal/ui/KioskTouch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::terminal {

namespace {

// The Part's column widths, as shares of the grid's width.
constexpr int kColumnShares[] = {78, 155, 68, 63, 62, 95, 112};

// Every cell of the price list stands in the middle of its column.
class PriceListModel : public RowTableModel<PriceListItem>
{
public:
    using RowTableModel<PriceListItem>::RowTableModel;
    // Only the alignment role of valid cells is answered here; every other role is left to the
    // base model and its column lambdas.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && index.isValid())
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return RowTableModel<PriceListItem>::data(index, role);
    }
};

QString failureText()
{
    return QStringLiteral("读取营业项目失败!");
}

} // namespace

TFrmCs_ItemDetail::TFrmCs_ItemDetail(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCs_ItemDetail"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kioskPageStyleSheet() + QStringLiteral("#FrmCs_ItemDetail { background: #e8eef4; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    fcButGroup = new QWidget(this);
    fcButGroup->setObjectName(QStringLiteral("fcButGroup"));
    auto *buttons = new QGridLayout(fcButGroup);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    // Buttons are laid out eight to a row (i / 8, i % 8). Each one passes its 1-based number to
    // TClick and then retitles the group box from its own text, in that order, so the title is
    // read after the touch has been handled.
    for (int i = 0; i < CategoryPager::kButtons; ++i) {
        auto *b = new KioskButton(fcButGroup);
        b->setObjectName(QStringLiteral("T%1").arg(i + 1));
        buttons->addWidget(b, i / 8, i % 8);
        T[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i, b] {
            TClick(i + 1);
            fcButGroupChange(b);
        });
    }
    for (int c = 0; c < 8; ++c)
        buttons->setColumnStretch(c, 1);
    layout->addWidget(fcButGroup);

    GBox = new QGroupBox(this);
    GBox->setObjectName(QStringLiteral("GBox"));
    auto *frame = new QVBoxLayout(GBox);
    frame->setContentsMargins(6, 6, 6, 6);
    DBGridEh1 = makeRowGrid(GBox, QStringLiteral("DBGridEh1"));
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);
    DBGridEh1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    DBGridEh1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGridEh1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    DBGridEh1->setWordWrap(true);
    // A list to read: nothing is picked in it.
    DBGridEh1->setSelectionMode(QAbstractItemView::NoSelection);
    DBGridEh1->setFocusPolicy(Qt::NoFocus);
    frame->addWidget(DBGridEh1);
    layout->addWidget(GBox, 1);

    using Model = RowTableModel<PriceListItem>;
    // Columns follow the Column enum's order, which scaleToPage relies on when it sizes columns 0
    // to ColumnCount - 1. The timed column shows 是 only for timed items, and the minutes appear
    // only when TimeMuch holds a value; otherwise both are blank. The second lambda maps each row
    // to its ItemID.
    m_items = new PriceListModel(
        QList<Model::Column>{
            {QStringLiteral("项目编码"), [](const PriceListItem &r) -> Cell { return r.ItemID; }},
            {QStringLiteral("项目名称"), [](const PriceListItem &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("单价"), [](const PriceListItem &r) -> Cell { return r.Price; }},
            {QStringLiteral("单位"), [](const PriceListItem &r) -> Cell { return r.UnitID; }},
            {QStringLiteral("是否计时"),
             [](const PriceListItem &r) -> Cell { return r.timed ? QStringLiteral("是") : QString(); }},
            {QStringLiteral("计时时长(分钟)"),
             [](const PriceListItem &r) -> Cell { return r.TimeMuch ? QString::number(*r.TimeMuch) : QString(); }},
            {QStringLiteral("项目类别"), [](const PriceListItem &r) -> Cell { return r.ItemTypeName; }},
        },
        [](const PriceListItem &r) { return r.ItemID; }, this);
    DBGridEh1->setModel(m_items);
}

TFrmCs_ItemDetail::~TFrmCs_ItemDetail() = default;

void TFrmCs_ItemDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loading runs on the first show only; later shows keep the category and rows already on
    // screen.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmCs_ItemDetail::FormShow()
{
    // Order matters: ShowTypePage fills the buttons' hints from the pager, so T[0]->hint() holds
    // the first category's key only after it has run.
    LoadItemTypes();
    ShowTypePage(1);
    OpenTypeItems(T[0]->hint());
    GBox->setTitle(T[0]->text());
    scaleToPage();
}

void TFrmCs_ItemDetail::LoadItemTypes()
{
    // An empty result, as on a failed read, skips setCategories, so the pager keeps the categories
    // it had.
    if (const auto list = screenResult(m_ctx.prompter, failureText(), [this] { return terminal::LoadItemTypes(m_ctx.db()); }))
        m_pager.setCategories(*list);
}

void TFrmCs_ItemDetail::ShowTypePage(int page)
{
    m_pager.ShowTypePage(page);
    showButtons();
}

void TFrmCs_ItemDetail::showButtons()
{
    // Button numbers run from 1, as the pager counts them, while T is indexed from 0. Each button
    // takes its face, key and caption from the pager's slot n.
    for (int n = 1; n <= CategoryPager::kButtons; ++n) {
        KioskButton *b = T[n - 1];
        switch (m_pager.face(n)) {
        case CategoryPager::Face::Category:
            b->setFace(KioskButton::Face::Caption);
            break;
        case CategoryPager::Face::ArrowLeft:
            b->setFace(KioskButton::Face::ArrowLeft);
            break;
        case CategoryPager::Face::ArrowRight:
            b->setFace(KioskButton::Face::ArrowRight);
            break;
        }
        b->setHint(m_pager.button(n).key);
        b->setText(m_pager.button(n).name);
    }
}

void TFrmCs_ItemDetail::OpenTypeItems(const QString &key)
{
    const auto items = screenResult(m_ctx.prompter, failureText(),
                                    [&] { return terminal::OpenTypeItems(m_ctx.db(), key); });
    // No category, or a failure: the grid keeps what it shows.
    if (!items || !*items)
        return;
    // Rows are replaced as a whole and the view goes back to the top, so a short category never
    // opens scrolled partway down.
    m_items->setRows(**items);
    DBGridEh1->scrollToTop();
}

void TFrmCs_ItemDetail::TClick(int n)
{
    // An arrow turns the pager's page; the buttons then show it.
    if (const std::optional<QString> key = m_pager.touch(n))
        OpenTypeItems(*key);
    else
        showButtons();
}

void TFrmCs_ItemDetail::fcButGroupChange(KioskButton *button)
{
    // The button is released by hand so it is not left drawn pressed after the touch.
    button->setDown(false);
    GBox->setTitle(button->text());
}

void TFrmCs_ItemDetail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scaleToPage();
}

void TFrmCs_ItemDetail::scaleToPage()
{
    // Example: on a 480-pixel page with a 20-pixel-high font, h / 8 is 60 and two lines plus
    // padding are 56, so buttons are 56 high. At 320 pixels h / 8 is 40, and the 52-pixel floor
    // wins.
    const int h = height();
    QFont f = font();
    f.setPixelSize(kioskFontPixels(h));
    for (KioskButton *b : T)
        b->setFont(f);
    // Two rows of buttons take at most a quarter of the page.
    const int buttonHeight = qMax(52, qMin(h / 8, QFontMetrics(f).height() * 2 + 16));
    for (KioskButton *b : T)
        b->setFixedHeight(buttonHeight);
    QFont title = f;
    title.setBold(true);
    GBox->setFont(title);
    QFont grid = f;
    grid.setBold(false);
    DBGridEh1->setFont(grid);
    DBGridEh1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { font-size: %1px; font-weight: bold; padding: 2px; }")
            .arg(title.pixelSize()));
    // Rows are one grid line plus 14 pixels high, at least 36. Header height allows two wrapped
    // lines of the bold title font, matching the header's word-wrap alignment.
    DBGridEh1->verticalHeader()->setDefaultSectionSize(qMax(36, QFontMetrics(grid).height() + 14));
    DBGridEh1->horizontalHeader()->setFixedHeight(qMax(36, QFontMetrics(title).height() * 2 + 10));
    // The columns share the grid's width in the proportions of their design
    // widths, which add up to 633 pixels.
    // The vertical scroll bar's room is kept, so that a long list does not
    // push the last column out of sight.
    const int width = DBGridEh1->contentsRect().width() - DBGridEh1->verticalScrollBar()->sizeHint().width();
    int total = 0;
    for (int s : kColumnShares)
        total += s;
    int used = 0;
    // Each column but the last gets width * share / total, rounded down, and the last takes what
    // remains, so the columns fill the width exactly. At 1000 pixels the first six get 123, 244,
    // 107, 99, 97 and 150, and the last gets 180 rather than 176.
    for (int c = 0; c < ColumnCount; ++c) {
        const int w = c == ColumnCount - 1 ? width - used : width * kColumnShares[c] / total;
        DBGridEh1->setColumnWidth(c, w);
        used += w;
    }
}

} // namespace lumba::terminal

#include "moc_UntCs_ItemDetail.cpp"
