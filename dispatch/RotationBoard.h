#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

// What the rotation board and the technician status view show of a queue:
// one coloured plate per hung technician, in queue order, 56 to a page,
// and what the status view tells of one technician. Widget-free, so that
// the desk's board, the status view and the kiosk paint the same plates.
namespace lumba::dispatch {

struct WaiterPlate;

// Colours are 0xRRGGBB.
using PlateRgb = quint32;

// One button of the colour legend: the caption it shows, its colour and
// the status keys (the part of a plate's key before "#") that take it.
struct PlateLegendEntry
{
    QString name; // the legend button's name (btnNull, btnJiaZhong, ...)
    QString caption;
    PlateRgb colour = 0;
    QStringList keys;
};

// The eleven legend buttons in the order the legend shows them.
const QList<PlateLegendEntry> &plateLegend();
// The colour of a status key; a key that no legend button takes gets the
// colour of "other" plates.
PlateRgb plateColourOfKey(const QString &key);
inline constexpr PlateRgb kFreePlateColour = 0xE1E1D7;  // "空闲": also the colour of an empty button
inline constexpr PlateRgb kOtherPlateColour = 0xD8FEF7; // a status outside the legend

// The five kinds of an added clock; a plate serving one shows "加钟".
bool isAddClockShift(const QString &svrShift);

// A plate as the board paints it.
struct BoardPlate
{
    // "AddTime#<code>" for an added clock, else "<SvrStatus>#<code>".
    QString StatusKey;
    // Lines separated by a carriage return (character 13).
    QString PlateCaption;

    QString colourKey() const { return StatusKey.section(QLatin1Char('#'), 0, 0); }
    QString hint() const { return StatusKey.section(QLatin1Char('#'), 1); }
    PlateRgb colour() const { return plateColourOfKey(colourKey()); }
};

QString plateStatusKey(const WaiterPlate &plate);
// The caption of the plate at 1-based position n of the loaded list; only
// free and reserved plates show the position.
QString plateCaption(const WaiterPlate &plate, int n);
BoardPlate boardPlate(const WaiterPlate &plate, int n);

// The plates of a queue in queue order, in one query. With blankOnly only
// the blank-board plates: those without a counting service on the
// business date (SvrDate before it, empty or null), numbered in that list.
QList<BoardPlate> loadBoardPlates(Db &db, const QString &waiterGroupId, bool blankOnly = false,
                                  const QString &businessDate = {});

inline constexpr int kPlatesPerPage = 56;
inline constexpr int kBoardPages = 3;
inline constexpr int kPlateColumns = 7;

// One plate button as painted.
struct PlateButton
{
    PlateRgb colour = kFreePlateColour;
    QString hint;
    QString caption;
    bool operator==(const PlateButton &) const = default;
};

// The board's plate list and its 56 buttons: which page shows, and what
// every button carries.
class PlateBoard
{
public:
    PlateBoard() { clearButtons(); }

    QList<BoardPlate> Plates;
    int PlateCount() const { return int(Plates.size()); }
    // 1 to 3 once a page painted a plate; 0 before.
    int PageNo = 0;
    std::array<PlateButton, kPlatesPerPage> buttons;

    // Takes a new plate list; the buttons are not repainted.
    void setPlates(QList<BoardPlate> plates) { Plates = std::move(plates); }

    // Page 0 or less does nothing. Otherwise every button is cleared and
    // the page's plates painted (page 1: plates 1-56, 2: 57-112, 3:
    // 113-168; any other page none). PageNo takes the page only when it
    // painted a plate. True when a plate was painted.
    bool PaintBoardPage(int page);
    // Button n (1 to 56): the colour of the key, its hint and the caption.
    void SetPlateButton(int n, const QString &key, const QString &caption);

    // The arrows: the next page when this page is within the list and the
    // list fills at least one page; the previous page when this page is
    // within the list. True when a page was painted.
    bool pageDown();
    bool pageUp();

    // Repaints the page shown after a reload. A board that has not yet
    // painted a plate paints page 1, so that plates hung since it opened on
    // an empty queue appear.
    void repaint();

private:
    void clearButtons();
    bool pageWithinList() const { return (PageNo - 1) * kPlatesPerPage + 1 <= PlateCount(); }
};

// The automatic refresh of the status view from this computer's
// WaiterStatusShuaXinRate (seconds): below 0 gives 30 seconds, 0 none;
// milliseconds, 0 meaning no timer.
int statusRefreshIntervalMs(int shuaXinRate);

// ShowWaiterInfo: where a technician stands and what he is doing, as the
// memo's lines (shown with a blank line between them).
struct WaiterInfo
{
    QStringList lines;
    // A serving technician without a running line: the queues were
    // repaired and the memo stays empty.
    bool repaired = false;
    QString memoText() const { return lines.join(QStringLiteral("\n\n")); }
};

// The information of a technician code (trimmed). DbError passes on,
// except from the queue repair, which is only logged.
WaiterInfo showWaiterInfo(Db &db, const Clock &clock, const QString &waiterCode, const QString &businessDate);

} // namespace lumba::dispatch
