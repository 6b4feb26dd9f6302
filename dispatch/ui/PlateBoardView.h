#pragma once

#include "dispatch/RotationBoard.h"

#include <QWidget>

namespace lumba {
class AppContext;
class TFrmPub_UntLogoForm;
} // namespace lumba

namespace lumba::dispatch {

// The board area: 56 plate buttons in eight rows of seven, painted in one
// pass from the board's button list (D1 top left, numbers running left to
// right, then down). Captions are drawn as large as the button allows, so
// the board reads from across the room; a change repaints once, double
// buffered, so the refresh never flickers. A click on a plate changes
// nothing; the plate's technician code shows as its tool tip.
class PlateBoardView : public QWidget
{
    Q_OBJECT
public:
    explicit PlateBoardView(QWidget *parent = nullptr);

    // Takes the buttons to show; repaints only when they changed.
    void setButtons(const std::array<PlateButton, kPlatesPerPage> &buttons);
    const std::array<PlateButton, kPlatesPerPage> &buttons() const { return m_buttons; }
    // The rectangle of button n (1 to 56) in this widget.
    QRect plateRect(int n) const;
    // The button under a point, 1 to 56; 0 for none.
    int plateAt(const QPoint &pos) const;

signals:
    // The frame was clicked outside the plates (the status view refreshes).
    void frameClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::array<PlateButton, kPlatesPerPage> m_buttons;
};

// QColor of a plate colour.
QColor plateColor(PlateRgb rgb);

} // namespace lumba::dispatch

namespace lumba::dispatch {

// The colour legend: the eleven legend buttons in three columns, each in
// its plate colour. A click on one changes nothing.
class PlateLegendView : public QWidget
{
    Q_OBJECT
public:
    explicit PlateLegendView(QWidget *parent = nullptr);
};

} // namespace lumba::dispatch

namespace lumba::dispatch {

// A window's board: the plate list of its queue and the view that paints
// its buttons. The board and the status view load and page alike.
class QueueBoard
{
public:
    explicit QueueBoard(PlateBoardView *view) : m_view(view) {}

    PlateBoard board;

    // Applies due reservations (a failure is only logged), then reads the
    // plates of the queue (DbError on failure).
    void load(AppContext &ctx, const QString &waiterGroupId, bool blankOnly = false, const QString &businessDate = {});
    void paint(int page);
    // The page shown, after a reload (page 1 on a board that painted none).
    void repaint();
    void pageDown();
    void pageUp();

private:
    void show();
    PlateBoardView *m_view;
};

// The business date of a window of the queues or service lines as it
// opens; false when there is none. A database that fails says "操作失败!"
// and closes this window only; a malformed start of the business day says
// so, closes the window and ends the program, for nothing of the queues
// can work without it.
bool boardBusinessDate(TFrmPub_UntLogoForm &form);

} // namespace lumba::dispatch
