/*
 * Lets the user pick a place by area, in the mode ChoiceMode names before the picker is shown. On
 * the first show, the given Hand* values are saved and the area tree is filled. Its first node is
 * then made current, and through currentItemChanged that fills the visible list for that area. In
 * ChangeHand mode the list holds free places, and confirming moves the given hand there with
 * changePlace. Otherwise the list holds open hands, and confirming only copies the chosen hand
 * into the Hand* fields. A typed code replaces the list with its matches before the pick is taken.
 */
#include "frontdesk/ui/UntMz_HandChoice.h"
#include "core/RecordValues.h"

#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

using values::kFailure;

QTableView *pickerGrid(QWidget *parent, const char *name)
{
    QTableView *g = makeRowGrid(parent, QLatin1String(name), 34);
    // The columns stretch to share the list's width equally.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

// The current row of a list, or its first row when none is current.
int chosenRow(const QTableView *grid, int rows)
{
    // Returns -1 only for an empty list; e.g. with 3 rows and none current it gives 0, and with
    // row 2 current it gives 2.
    if (rows == 0)
        return -1;
    const int r = grid->currentIndex().row();
    return r >= 0 && r < rows ? r : 0;
}

} // namespace

TFrmMz_HandChoice::TFrmMz_HandChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_HandChoice"));
    setWindowTitle(QStringLiteral("位置选择"));
    setEnterMovesFocus(false);
    resize(760, 520);

    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setRootIsDecorated(false);
    tv->setFixedWidth(180);
    tv->setStyleSheet(QStringLiteral("QTreeWidget::item { min-height: 34px; }"));

    RoomGrid = pickerGrid(this, "RoomGrid");
    m_places = new RowTableModel<PickerPlace>(
        {{QStringLiteral("位置号"), [](const PickerPlace &p) -> Cell { return p.RoomDetailSN; }},
         {QStringLiteral("位置名"), [](const PickerPlace &p) -> Cell { return p.RoomDetailName; }}},
        [](const PickerPlace &p) { return p.RoomDetailSN; }, this);
    RoomGrid->setModel(m_places);

    OpenRoomGrid = pickerGrid(this, "OpenRoomGrid");
    m_hands = new RowTableModel<PickerHand>(
        {{QStringLiteral("流水单号"), [](const PickerHand &h) -> Cell { return h.KTSN; }},
         {QStringLiteral("位置名"), [](const PickerHand &h) -> Cell { return h.RoomDetailName; }},
         {QStringLiteral("卡单号"), [](const PickerHand &h) -> Cell { return h.DishCardSn; }},
         {QStringLiteral("人数"), [](const PickerHand &h) -> Cell { return qint64(h.PersonNum); }},
         {QStringLiteral("开单时间"), [](const PickerHand &h) -> Cell { return h.OpenTime; }}},
        [](const PickerHand &h) { return h.YKSN; }, this);
    OpenRoomGrid->setModel(m_hands);

    lblRoomCode = new TTouchLabel(QStringLiteral("★位置号"), this);
    EdtRoomCode = new QLineEdit(this);
    EdtRoomCode->setObjectName(QStringLiteral("EdtRoomCode"));
    EdtRoomCode->setMinimumSize(140, 38);
    btnUpType = makeCommandButton(QStringLiteral("▲"), "btnUpType", this, 64, 44);
    btnDownType = makeCommandButton(QStringLiteral("▼"), "btnDownType", this, 64, 44);
    btnOk = makeCommandButton(QStringLiteral("Enter 确定"), "btnOk", this, 120, 44);
    btnClose = makeCommandButton(QStringLiteral("Esc 取消"), "btnClose", this, 120, 44);

    auto *lists = new QHBoxLayout;
    lists->addWidget(tv);
    lists->addWidget(RoomGrid, 1);
    lists->addWidget(OpenRoomGrid, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(lblRoomCode);
    bar->addWidget(EdtRoomCode);
    bar->addWidget(btnUpType);
    bar->addWidget(btnDownType);
    bar->addStretch(1);
    bar->addWidget(btnOk);
    bar->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bar);

    // Each change of area node lists that area again. The node's index in the tree indexes
    // m_areas, because the tree is filled from m_areas in the same order.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            listArea(tv->indexOfTopLevelItem(item));
    });
    // Double-clicking a row in either list confirms, just as the OK button does.
    for (QTableView *grid : {RoomGrid, OpenRoomGrid})
        connect(grid, &QTableView::doubleClicked, this, &TFrmMz_HandChoice::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_HandChoice::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmMz_HandChoice::btnCloseClick);
    connect(btnUpType, &QPushButton::clicked, this, &TFrmMz_HandChoice::btnUpTypeClick);
    connect(btnDownType, &QPushButton::clicked, this, &TFrmMz_HandChoice::btnDownTypeClick);
    connect(lblRoomCode, &TTouchLabel::clicked, this, &TFrmMz_HandChoice::RoomCodeLabelClick);
}

void TFrmMz_HandChoice::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // The setup runs only on the first show; later shows keep the lists and the outputs as they
    // are.
    if (m_shown)
        return;
    m_shown = true;
    // Without a business date the picker closes at once, before any field is read.
    if (!takeBusinessDate(*this)) {
        reject();
        return;
    }
    // The inputs are copied before listArea clears HandRoomDetailSN and HandRoomDetailName. This
    // way the given hand and place still reach freePlaces, openHandsOfArea and the change
    // question.
    m_ktsn = HandKTSN;
    m_yksn = HandYKSN;
    m_roomDetailSN = HandRoomDetailSN;
    m_roomDetailName = HandRoomDetailName;
    // Only the list of the current mode is visible; shownList returns that same list for the row
    // buttons and the arrow keys.
    RoomGrid->setVisible(changingHand());
    OpenRoomGrid->setVisible(!changingHand());
    shownList()->setFocus();
    // If the areas cannot be read, the tree stays empty and no list is filled.
    if (!runScreenAction(prompter(), kFailure, [&] { m_areas = pickerAreas(db()); }))
        return;
    tv->clear();
    for (const PickerArea &a : m_areas) {
        auto *node = new QTreeWidgetItem(tv, {a.DiningRoomName});
        node->setData(0, Qt::UserRole, a.DiningRoomSN);
    }
    if (tv->topLevelItemCount() > 0)
        tv->setCurrentItem(tv->topLevelItem(0)); // lists the first area
}

QTableView *TFrmMz_HandChoice::shownList() const
{
    return changingHand() ? RoomGrid : OpenRoomGrid;
}

void TFrmMz_HandChoice::listArea(int index)
{
    // Guards against -1 for a node not in the tree and against any index beyond m_areas.
    if (index < 0 || index >= m_areas.size())
        return;
    HandDiningRoomSN = m_areas.at(index).DiningRoomSN;
    // A new area clears the chosen place.
    if (changingHand()) {
        // The place chosen so far belonged to the previous area, so it is cleared.
        HandRoomDetailSN.clear();
        HandRoomDetailName.clear();
        runScreenAction(prompter(), kFailure,
                        [&] { m_places->setRows(freePlaces(db(), HandDiningRoomSN, m_roomDetailSN)); });
    } else {
        runScreenAction(prompter(), kFailure, [&] { m_hands->setRows(openHandsOfArea(db(), HandDiningRoomSN, m_yksn)); });
    }
    QTableView *grid = shownList();
    // The first row is made current, so Enter has a row to take without a click.
    if (grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

void TFrmMz_HandChoice::clearOutputs()
{
    // Every output except HandKTSN is reset, so a caller reading them after "n" finds no choice.
    HandYKSN.clear();
    HandDishCardSN.clear();
    HandDiningRoomSN.clear();
    HandRoomDetailSN.clear();
    HandRoomDetailName.clear();
    ChoiceResult = QStringLiteral("n");
}

void TFrmMz_HandChoice::btnOkClick()
{
    if (changingHand())
        chooseChangeHand();
    else
        chooseTransferItem();
}

void TFrmMz_HandChoice::chooseChangeHand()
{
    const QString code = EdtRoomCode->text().trimmed();
    // A typed code replaces the free-place list with the result of typedFreePlace; if that lookup
    // fails, nothing is chosen.
    if (!code.isEmpty()
        && !runScreenAction(prompter(), kFailure, [&] { m_places->setRows(typedFreePlace(db(), code, m_roomDetailSN)); }))
        return;
    const int row = chosenRow(RoomGrid, m_places->rowCount());
    if (row < 0) {
        prompter().information(QStringLiteral("没有供选择的记录!"));
        clearOutputs();
        return;
    }
    const PickerPlace to = m_places->row(row);
    // The outputs are filled before the question. So after a "no" or a failed move they still hold
    // the target place, while ChoiceResult is not set to "y".
    HandDiningRoomSN = to.DiningRoomSN;
    HandRoomDetailSN = to.RoomDetailSN;
    HandRoomDetailName = to.RoomDetailName;
    if (!prompter().question(changePlaceQuestion(m_roomDetailName, to.RoomDetailName), Prompter::Icon::Warning))
        return;
    // The move uses the hand given on entry, m_yksn, not anything typed since.
    const auto done = screenResult(prompter(), kFailure, [&] { return changePlace(db(), openingContextOf(*this), m_yksn, to); });
    // After a failure or HandGone, the window stays open with no result set.
    if (!done || *done == PlaceChange::HandGone)
        return;
    // PlaceTaken: the message is shown and the current area is listed again from the database.
    // With no current node, the list is left as it is.
    if (*done == PlaceChange::PlaceTaken) {
        prompter().information(placeTakenMessage());
        if (!tv->currentItem())
            return;
        listArea(tv->indexOfTopLevelItem(tv->currentItem()));
        return;
    }
    ChoiceResult = QStringLiteral("y");
    accept();
}

void TFrmMz_HandChoice::chooseTransferItem()
{
    const QString code = EdtRoomCode->text().trimmed();
    // In this mode the typed code lists the open hands at that place, and m_yksn is passed along
    // with it.
    if (!code.isEmpty()
        && !runScreenAction(prompter(), kFailure, [&] { m_hands->setRows(openHandsAtPlace(db(), code, m_yksn)); }))
        return;
    const int row = chosenRow(OpenRoomGrid, m_hands->rowCount());
    if (row < 0) {
        prompter().information(QStringLiteral("没有供选择的记录!"));
        clearOutputs();
        return;
    }
    // h refers to a row held by the model; its fields are copied out before the window closes.
    const PickerHand &h = m_hands->row(row);
    HandYKSN = h.YKSN;
    HandDishCardSN = h.DishCardSn;
    HandDiningRoomSN = h.DiningRoomSN;
    HandRoomDetailSN = h.RoomDetailSN;
    HandRoomDetailName = h.RoomDetailName;
    ChoiceResult = QStringLiteral("y");
    accept();
}

void TFrmMz_HandChoice::btnCloseClick()
{
    clearOutputs();
    reject();
}

void TFrmMz_HandChoice::btnDownTypeClick()
{
    QTableView *grid = shownList();
    const int row = grid->currentIndex().row();
    // With no current row (-1) in a filled list, this moves to row 0. At the last row it does
    // nothing.
    if (row + 1 < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(row + 1, 0));
}

void TFrmMz_HandChoice::btnUpTypeClick()
{
    QTableView *grid = shownList();
    const int row = grid->currentIndex().row();
    // At row 0, or with no current row, nothing moves.
    if (row > 0)
        grid->setCurrentIndex(grid->model()->index(row - 1, 0));
}

void TFrmMz_HandChoice::RoomCodeLabelClick()
{
    const QString text = askKeypadText(context(), this);
    // An empty answer or "n" leaves the typed code as it was.
    if (!text.isEmpty() && text != QLatin1String("n"))
        EdtRoomCode->setText(text);
}

bool TFrmMz_HandChoice::eventFilter(QObject *watched, QEvent *event)
{
    // Escape cancels from anywhere. Left and Right move between the tree and the list except in
    // the code box. Enter confirms only from either list or the code box.
    switch (ownKeyPress(*this, watched, event)) {
    case Qt::Key_Escape:
        btnCloseClick();
        return true;
    case Qt::Key_Left:
        if (watched == EdtRoomCode)
            break; // the caret moves in the typed code
        tv->setFocus();
        return true;
    case Qt::Key_Right:
        if (watched == EdtRoomCode)
            break;
        shownList()->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == RoomGrid || watched == OpenRoomGrid || watched == EdtRoomCode) {
            btnOkClick();
            return true;
        }
        break;
    default:
        break;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_HandChoice.cpp"
