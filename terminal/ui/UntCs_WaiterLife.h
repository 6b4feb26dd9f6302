#pragma once

#include "terminal/PhotoWall.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QHBoxLayout;

namespace lumba {
class AppContext;
}

namespace lumba::terminal {

class KioskButton;

// One tile of the photo wall: a picture with the technician's code below
// it. The hint holds the code; an empty tile has neither.
class WallTileButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WallTileButton(QWidget *parent = nullptr);
    void setTile(TileKind kind, const QString &code, const QPixmap &picture);
    TileKind kind() const { return m_kind; }
    const QString &hint() const { return m_hint; }
    const QPixmap &picture() const { return m_picture; }
    // The picture's room in the tile, above the code.
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TileKind m_kind = TileKind::Empty;
    QString m_hint;
    QPixmap m_picture;
};

// The kiosk's photo wall, docked by "技师剪彩": the technicians of one
// rotation queue as 35 tiles, 7 by 5, in queue order; a free technician
// shows his ID photo, any other one the picture of his plate's state. A
// touch on a tile opens his profile.
class TFrmCs_WaiterLife : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmCs_WaiterLife(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCs_WaiterLife() override;

    QWidget *btnDiskGroup = nullptr;
    KioskButton *btnArrowUp = nullptr;
    KioskButton *btnArrowDown = nullptr;
    QGroupBox *GBox = nullptr;
    std::array<WallTileButton *, PhotoWallPages::kTiles> D{}; // D1 is D[0]
    int CurPage = 0;

    QList<KioskButton *> groupButtons() const { return m_groupButtons; }
    const PhotoWallPages &pages() const { return m_pages; }

    // Opens the profile of a technician; by default the profile window,
    // modally. Tests put a recorder here.
    std::function<void(const QString &code)> openProfile;

    void ShowWaiterPage(int n);
    void btnArrowUpClick();
    void btnArrowDownClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void LoadGroupTabs(const QList<WallGroup> &groups);
    void btnDiskGroupChange(KioskButton *button);
    void fcButtonGroup2Change(WallTileButton *tile);
    void scaleToPage();
    const QPixmap &artwork(TileKind kind, const QSize &size);

    AppContext &m_ctx;
    PhotoWallPages m_pages;
    QHBoxLayout *m_groupLayout = nullptr;
    QList<KioskButton *> m_groupButtons;
    // The five pictures at the tiles' present size; drawn again only when
    // the size changes.
    QSize m_artworkSize;
    std::array<QPixmap, 6> m_artwork;
    bool m_shown = false;
    bool m_redrawPending = false;
    QSize m_pageTileSize;
};

} // namespace lumba::terminal
