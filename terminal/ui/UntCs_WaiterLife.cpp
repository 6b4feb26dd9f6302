/*
 * Shows technicians as a photo wall: a bar of queue-group buttons with up and down arrows, over a
 * seven-column grid of self-painted tiles. On the first show the technicians, the groups and the
 * first group's queue are read into PhotoWallPages, and ShowWaiterPage draws page 1. A group
 * button reloads the queue, the arrows page through it, and a tile with a known technician opens
 * that technician's profile dialog through openProfile. Photos are decoded and scaled per page,
 * and the placeholder artwork is cached for one tile size. The page is redrawn when a resize
 * changes that size.
 */
#include "terminal/ui/UntCs_WaiterLife.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "terminal/ui/KioskTouch.h"
#include "terminal/ui/ProfilePlayer.h"
#include "terminal/ui/UntCs_ShowLifePicture.h"
#include "terminal/ui/WallArtwork.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::terminal {

namespace {

constexpr int kColumns = 7;

// The TileKind value is used directly as the index into the artwork cache.
int artworkSlot(TileKind kind)
{
    return int(kind);
}

} // namespace

WallTileButton::WallTileButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(60, 60);
}

// The code is kept both as the hint, which the click handler reads back, and as the button text.
void WallTileButton::setTile(TileKind kind, const QString &code, const QPixmap &picture)
{
    m_kind = kind;
    m_hint = code;
    m_picture = picture;
    setText(code);
    update();
}

QSize WallTileButton::pictureSize() const
{
    // Example: a 120 by 150 tile with a 16-pixel font line leaves a 20-pixel code strip, so the
    // picture area is 112 by 122. Neither side drops below 8.
    const int codeHeight = QFontMetrics(font()).height() + 4;
    return QSize(qMax(8, width() - 8), qMax(8, height() - codeHeight - 8));
}

void WallTileButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A pressed tile gets a 3-pixel orange frame; otherwise it gets a 1-pixel grey one.
    p.setPen(QPen(isDown() ? QColor(0xf0, 0xa0, 0x30) : QColor(0xc8, 0xd2, 0xdc), isDown() ? 3 : 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 6, 6);
    const QSize area = pictureSize();
    if (!m_picture.isNull()) {
        QSize s = m_picture.size();
        s.scale(area, Qt::KeepAspectRatio);
        // The picture keeps its aspect and is centred in the area, 4 pixels in from the top-left.
        // A 300 by 400 photo in a 112 by 122 area becomes 91 by 122, drawn at x 14, y 4.
        const QRect target(QPoint(4 + (area.width() - s.width()) / 2, 4 + (area.height() - s.height()) / 2), s);
        p.drawPixmap(target, m_picture);
    }
    if (!m_hint.isEmpty()) {
        p.setPen(QColor(0x1f, 0x3b, 0x57));
        // The code is drawn centred in the strip below the picture area.
        p.drawText(QRect(0, area.height() + 4, width(), height() - area.height() - 6), Qt::AlignCenter, m_hint);
    }
}

TFrmCs_WaiterLife::TFrmCs_WaiterLife(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCs_WaiterLife"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kioskPageStyleSheet() + QStringLiteral("#FrmCs_WaiterLife { background: #e8eef4; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    btnDiskGroup = new QWidget(this);
    btnDiskGroup->setObjectName(QStringLiteral("btnDiskGroup"));
    m_groupLayout = new QHBoxLayout(btnDiskGroup);
    m_groupLayout->setContentsMargins(0, 0, 0, 0);
    m_groupLayout->setSpacing(6);
    bar->addWidget(btnDiskGroup, 1);
    btnArrowUp = new KioskButton(this);
    btnArrowUp->setObjectName(QStringLiteral("btnArrowUp"));
    btnArrowUp->setFace(KioskButton::Face::ArrowUp);
    btnArrowDown = new KioskButton(this);
    btnArrowDown->setObjectName(QStringLiteral("btnArrowDown"));
    btnArrowDown->setFace(KioskButton::Face::ArrowDown);
    // Each arrow's release is connected before its page handler, so the button is already drawn up
    // when the page turns.
    for (KioskButton *arrow : {btnArrowUp, btnArrowDown}) {
        arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        bar->addWidget(arrow);
        connect(arrow, &QPushButton::clicked, arrow, [arrow] { arrow->setDown(false); });
    }
    connect(btnArrowUp, &QPushButton::clicked, this, &TFrmCs_WaiterLife::btnArrowUpClick);
    connect(btnArrowDown, &QPushButton::clicked, this, &TFrmCs_WaiterLife::btnArrowDownClick);
    layout->addLayout(bar);

    GBox = new QGroupBox(this);
    GBox->setObjectName(QStringLiteral("GBox"));
    auto *grid = new QGridLayout(GBox);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);
    for (int k = 0; k < PhotoWallPages::kTiles; ++k) {
        auto *tile = new WallTileButton(GBox);
        tile->setObjectName(QStringLiteral("D%1").arg(k + 1));
        grid->addWidget(tile, k / kColumns, k % kColumns);
        D[k] = tile;
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { fcButtonGroup2Change(tile); });
    }
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    // There are kTiles / kColumns rows, all with equal stretch, so the tiles share the box evenly.
    for (int r = 0; r < PhotoWallPages::kTiles / kColumns; ++r)
        grid->setRowStretch(r, 1);
    layout->addWidget(GBox, 1);

    // Before any group is read the bar has its one button, without a group.
    LoadGroupTabs({});

    // The profile dialog is modal and deleted as soon as ShowModal returns. Delete-on-close is
    // switched off so the dialog still exists then; if it is destroyed some other way, the
    // QPointer turns null and the delete does nothing.
    openProfile = [this](const QString &code) {
        QPointer<TFrmCs_ShowLifePicture> profile = new TFrmCs_ShowLifePicture(m_ctx, this);
        profile->setAttribute(Qt::WA_DeleteOnClose, false);
        profile->ShowWaiterCode = code;
        profile->ShowModal();
        delete profile.data();
    };
}

TFrmCs_WaiterLife::~TFrmCs_WaiterLife() = default;

void TFrmCs_WaiterLife::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    scaleToPage();
    FormShow();
}

void TFrmCs_WaiterLife::FormShow()
{
    // The three reads run in one action, in this order, because the queue is opened for the first
    // group button that LoadGroupTabs has just built. If a read fails, the rest are skipped, but
    // page 1 is still drawn from whatever the pages hold.
    runScreenAction(m_ctx.prompter, QStringLiteral("读取技师资料失败!"), [this] {
        Db &db = m_ctx.db();
        m_pages.setTechnicians(LoadWallTechnicians(db));
        LoadGroupTabs(terminal::LoadGroupTabs(db));
        m_pages.setPlates(OpenGroupQueue(db, m_groupButtons.first()->hint()));
    });
    ShowWaiterPage(1);
    GBox->setTitle(m_groupButtons.first()->text() + QStringLiteral("->身份证照"));
}

void TFrmCs_WaiterLife::LoadGroupTabs(const QList<WallGroup> &groups)
{
    // Old group buttons are deleted at once, so any pointer to one of them is invalid after a
    // reload.
    for (KioskButton *b : m_groupButtons)
        delete b;
    m_groupButtons.clear();
    // With no queue the bar keeps one button without a group.
    const QList<WallGroup> shown = groups.isEmpty() ? QList<WallGroup>{WallGroup{}} : groups;
    for (const WallGroup &g : shown) {
        auto *b = new KioskButton(btnDiskGroup);
        b->setObjectName(QStringLiteral("btnGroup%1").arg(m_groupButtons.size() + 1));
        b->setHint(g.WaiterGroupID);
        b->setText(g.WaiterGroupName);
        m_groupLayout->addWidget(b, 1);
        m_groupButtons.append(b);
        connect(b, &QPushButton::clicked, this, [this, b] { btnDiskGroupChange(b); });
    }
    // Newly built buttons get the current font and bar height.
    scaleToPage();
}

void TFrmCs_WaiterLife::btnDiskGroupChange(KioskButton *button)
{
    button->setDown(false);
    // A failure is logged; the wall keeps what it shows.
    runQuietly(QStringLiteral("photo wall: choosing a group"), [this, button] {
        const QList<WallPlate> plates = OpenGroupQueue(m_ctx.db(), button->hint());
        m_pages.setPlates(plates);
        ShowWaiterPage(1);
        GBox->setTitle(button->text() + QStringLiteral("->身份证照"));
    });
}

void TFrmCs_WaiterLife::btnArrowUpClick()
{
    // hasPageBefore depends only on the page number; hasPageAfter depends on the loaded queue.
    if (PhotoWallPages::hasPageBefore(CurPage))
        ShowWaiterPage(CurPage - 1);
}

void TFrmCs_WaiterLife::btnArrowDownClick()
{
    if (m_pages.hasPageAfter(CurPage))
        ShowWaiterPage(CurPage + 1);
}

void TFrmCs_WaiterLife::ShowWaiterPage(int n)
{
    // Pages are numbered from 1; zero or below is ignored and CurPage stays as it was.
    if (n <= 0)
        return;
    CurPage = n;
    const QList<WallTile> tiles = m_pages.page(n);
    const QSize size = D[0]->pictureSize();
    // The size used for this page is recorded so resizeEvent can tell whether the tiles need new
    // pictures.
    m_pageTileSize = size;
    for (int k = 0; k < PhotoWallPages::kTiles; ++k) {
        // at() is called for each of the kTiles slots, so page(n) must return at least that many
        // tiles.
        const WallTile &t = tiles.at(k);
        TileKind kind = t.kind;
        QPixmap picture;
        if (kind == TileKind::Photo) {
            // Decoded and scaled once for this page; the tile keeps only
            // the scaled copy.
            const WallTechnician *tech = m_pages.technician(t.WaiterCode);
            const QImage photo = tech ? QImage::fromData(tech->CardImage) : QImage();
            // A photo tile whose technician is unknown, or whose card image cannot be decoded, is
            // drawn as NoPhoto with that kind's artwork.
            if (photo.isNull())
                kind = TileKind::NoPhoto;
            else
                picture = QPixmap::fromImage(photo.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        if (picture.isNull())
            picture = artwork(kind, size);
        D[k]->setTile(kind, t.WaiterCode, picture);
    }
}

const QPixmap &TFrmCs_WaiterLife::artwork(TileKind kind, const QSize &size)
{
    // The cache holds one artwork per TileKind for a single size. Any new size empties all of it,
    // so the returned reference is good until a call with another size.
    if (size != m_artworkSize) {
        m_artwork.fill(QPixmap());
        m_artworkSize = size;
    }
    QPixmap &pm = m_artwork[artworkSlot(kind)];
    if (pm.isNull())
        pm = wallArtwork(kind, size);
    return pm;
}

void TFrmCs_WaiterLife::fcButtonGroup2Change(WallTileButton *tile)
{
    tile->setDown(false);
    const QString code = tile->hint();
    // Empty tiles and codes not among the loaded technicians do nothing; an unset openProfile does
    // nothing either.
    if (code.isEmpty() || !m_pages.technician(code))
        return;
    if (openProfile)
        openProfile(code);
}

void TFrmCs_WaiterLife::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scaleToPage();
    // The pictures follow the tiles' new size, once the layout has set it.
    if (CurPage > 0 && !m_redrawPending) {
        // m_redrawPending folds a burst of resizes into one deferred check. The zero-delay timer
        // runs after the layout has resized the tiles, and the page is redrawn only if the picture
        // area actually changed.
        m_redrawPending = true;
        QTimer::singleShot(0, this, [this] {
            m_redrawPending = false;
            if (D[0]->pictureSize() != m_pageTileSize)
                ShowWaiterPage(CurPage);
        });
    }
}

void TFrmCs_WaiterLife::scaleToPage()
{
    QFont f = font();
    f.setPixelSize(kioskFontPixels(height()));
    const int barHeight = qMax(52, QFontMetrics(f).height() * 2 + 16);
    for (KioskButton *b : m_groupButtons) {
        b->setFont(f);
        b->setFixedHeight(barHeight);
    }
    // Arrows are one and a half bar heights wide and one bar height tall.
    btnArrowUp->setFixedSize(barHeight * 3 / 2, barHeight);
    btnArrowDown->setFixedSize(barHeight * 3 / 2, barHeight);
    QFont title = f;
    title.setBold(true);
    GBox->setFont(title);
    QFont code = f;
    code.setBold(true);
    // A 20-pixel font gives 16-pixel codes; at 15 pixels the 80% would be 12, so the 13-pixel
    // floor applies.
    code.setPixelSize(qMax(13, f.pixelSize() * 8 / 10));
    for (WallTileButton *tile : D)
        tile->setFont(code);
}

} // namespace lumba::terminal

#include "moc_UntCs_WaiterLife.cpp"
