/*
 * Builds the team-join window: a tree of areas on the left, and on the right a room or bed search
 * above a grid of candidate bills. On first show FormShow fills the area tree and lists the bills
 * of the opener's DiningRoomSN. Picking an area, the number pad and Enter in the room edit all
 * list again through listBills, which remembers the last area and room filter. Saving joins the
 * selected row's bill into KTSN through joinBill. Only a Joined result sets BillResult to "y" and
 * accepts; Esc, the exit button and reject all end in BtnExitClick with "n".
 */
#include "checkout/ui/UntMz_NoCheckOutBill.h"
#include "core/RecordValues.h"

#include "checkout/ui/BillDialogParts.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::checkout {

namespace {

using values::kFailure;

// Columns of the candidate grid in display order; each reads one QString member of JoinCandidate
// through a pointer to member.
QList<RowTableModel<JoinCandidate>::Column> candidateColumns()
{
    // Pairs a caption with a pointer to member, giving a column whose cell getter returns that
    // member of the row.
    auto text = [](const QString &caption, QString JoinCandidate::*field) {
        return RowTableModel<JoinCandidate>::Column{caption,
                                                    [field](const JoinCandidate &c) -> Cell { return c.*field; }};
    };
    return {text(QStringLiteral("系统单号"), &JoinCandidate::KTSN),
            text(QStringLiteral("位置"), &JoinCandidate::RoomDetailName),
            text(QStringLiteral("卡单号"), &JoinCandidate::DishCardSn),
            text(QStringLiteral("客户姓名"), &JoinCandidate::Linkman),
            text(QStringLiteral("班次"), &JoinCandidate::RiceMarketName),
            text(QStringLiteral("操作员"), &JoinCandidate::Operator),
            text(QStringLiteral("时间"), &JoinCandidate::OpenTime)};
}

} // namespace

// The model's second argument keys each candidate row by its YKSN.
TFrmMz_NoCheckOutBill::TFrmMz_NoCheckOutBill(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent),
      m_model(std::make_unique<RowTableModel<JoinCandidate>>(candidateColumns(),
                                                              [](const JoinCandidate &c) { return c.YKSN; }))
{
    setObjectName(QStringLiteral("FrmMz_NoCheckOutBill"));
    setWindowTitle(QStringLiteral("团队并单"));
    // Enter joins here; it does not move to the next field.
    setEnterMovesFocus(false);
    // The base window's delete button has no use in a join, so only save and exit are offered.
    btnDel->hide();
    BtnSave->setText(QStringLiteral("+ 确定"));
    BtnExit->setText(QStringLiteral("Esc 退出"));
    pgc->setTabText(0, QStringLiteral("团队并单"));

    // Left side: the area tree. Each node keeps its area code under Qt::UserRole, which tvChange
    // reads back.
    auto *areas = new QGroupBox(QStringLiteral("类型选择"), TabSheet1);
    auto *areaLayout = new QVBoxLayout(areas);
    tv = new QTreeWidget(areas);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setRootIsDecorated(false);
    // With no focus the tree never takes the keys that the event filter handles on the edit and
    // the grid.
    tv->setFocusPolicy(Qt::NoFocus);
    tv->setMinimumWidth(160);
    areaLayout->addWidget(tv);

    auto *right = new QVBoxLayout;
    auto *search = new QHBoxLayout;
    // A flat button that opens the number pad for a room or bed number; it also serves as the
    // edit's caption.
    LabelHandCode = billButton(QStringLiteral("房床号"), QStringLiteral("LabelHandCode"), TabSheet1, 80);
    LabelHandCode->setFlat(true);
    EdtDeskCardNo = new QLineEdit(TabSheet1);
    EdtDeskCardNo->setObjectName(QStringLiteral("EdtDeskCardNo"));
    EdtDeskCardNo->setMinimumHeight(38);
    EdtDeskCardNo->setMaximumWidth(220);
    search->addWidget(LabelHandCode);
    search->addWidget(EdtDeskCardNo);
    search->addStretch(1);
    // The grid shows m_model; its current row is the bill that BtnSaveClick joins.
    billGrid = makeRowGrid(TabSheet1, QStringLiteral("billGrid"));
    billGrid->setModel(m_model.get());
    billGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    billGrid->horizontalHeader()->setStretchLastSection(true);
    right->addLayout(search);
    right->addWidget(billGrid, 1);

    auto *layout = new QHBoxLayout(TabSheet1);
    layout->addWidget(areas);
    layout->addLayout(right, 1);
    resize(900, 520);

    // Choosing an area lists its bills; FormShow blocks this signal while it rebuilds the tree.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvChange(); });
    connect(LabelHandCode, &QPushButton::clicked, this, &TFrmMz_NoCheckOutBill::LabelHandCodeClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_NoCheckOutBill::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmMz_NoCheckOutBill::BtnExitClick);
    // A double click joins the grid's current row, as the save button does.
    connect(billGrid, &QTableView::doubleClicked, this, [this] { BtnSaveClick(); });
    // Filtering the dialog, the edit and the grid lets eventFilter handle arrows, Enter and Esc
    // wherever the focus is.
    installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(EdtDeskCardNo), static_cast<QWidget *>(billGrid)})
        w->installEventFilter(this);
}

TFrmMz_NoCheckOutBill::~TFrmMz_NoCheckOutBill() = default;

void TFrmMz_NoCheckOutBill::firstShow()
{
    FormShow();
}

void TFrmMz_NoCheckOutBill::FormShow()
{
    // Reset, so a window shown again starts out as not joined.
    BillResult = QStringLiteral("n");
    EdtDeskCardNo->setFocus();
    QList<JoinArea> areas;
    // If the read fails, runScreenAction reports it with kFailure and areas stays empty, so the
    // tree is cleared.
    runScreenAction(prompter(), kFailure, [&] { areas = readJoinAreas(db()); });
    // Without the blocker, clearing and refilling the tree would fire currentItemChanged and list
    // bills partway through the fill.
    const QSignalBlocker quiet(tv);
    tv->clear();
    for (const JoinArea &a : areas) {
        auto *node = new QTreeWidgetItem(tv, {a.DiningRoomName});
        node->setData(0, Qt::UserRole, a.DiningRoomSN);
    }
    // Opens on the opener's area with no room filter.
    listBills(DiningRoomSN, QString());
}

// The filter is stored first so BtnSaveClick can list the same view again after a refused join.
// Each caller passes at most one of the two codes.
void TFrmMz_NoCheckOutBill::listBills(const QString &areaCode, const QString &roomCode)
{
    m_areaCode = areaCode;
    m_roomCode = roomCode;
    QList<JoinCandidate> rows;
    // On a failed read rows stays empty and the grid is cleared.
    runScreenAction(prompter(), kFailure, [&] { rows = readJoinCandidates(db(), KTSN, areaCode, roomCode); });
    m_model->setRows(rows);
    // Selecting row 0 gives save and Enter a bill to act on without a click.
    if (!rows.isEmpty())
        billGrid->selectRow(0);
}

void TFrmMz_NoCheckOutBill::tvChange()
{
    // Null when the tree is empty or has no current item; the list is then kept.
    const QTreeWidgetItem *node = tv->currentItem();
    if (node)
        listBills(node->data(0, Qt::UserRole).toString(), QString());
}

void TFrmMz_NoCheckOutBill::LabelHandCodeClick()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    // An empty answer or "n" from the pad means nothing was entered, so the list stays as it is.
    if (pad.InputText.isEmpty() || pad.InputText == QLatin1String("n"))
        return;
    EdtDeskCardNo->setText(pad.InputText);
    // Listing by room passes no area code, so the typed room replaces the area filter.
    listBills(QString(), pad.InputText);
}

void TFrmMz_NoCheckOutBill::EdtDeskCardNoKeyDown()
{
    // Blank or whitespace-only input is ignored and the current list stays.
    const QString room = EdtDeskCardNo->text().trimmed();
    if (!room.isEmpty())
        listBills(QString(), room);
}

void TFrmMz_NoCheckOutBill::BtnSaveClick()
{
    // Nothing to join: a warning and the window stays open.
    if (m_model->rowCount() == 0) {
        prompter().warning(QStringLiteral("开房单据为空"));
        return;
    }
    const QModelIndex current = billGrid->currentIndex();
    // With no current index row 0 is used; the check above guarantees that it exists.
    const int row = current.isValid() ? current.row() : 0;
    const QString other = m_model->row(row).KTSN;
    // An empty result means the call failed; the window stays open and the list is not read again.
    const auto result = screenResult(prompter(), kFailure, [&] { return joinBill(db(), KTSN, other); });
    if (!result)
        return;
    // Any result but Joined is explained through joinMessage, and the candidates are read again
    // with the remembered filter so the grid shows their present state.
    if (*result != JoinResult::Joined) {
        prompter().information(joinMessage(*result));
        listBills(m_areaCode, m_roomCode);
        return;
    }
    BillResult = QStringLiteral("y");
    accept();
}

void TFrmMz_NoCheckOutBill::BtnExitClick()
{
    BillResult = QStringLiteral("n");
    // Calls QDialog::reject directly; this class's reject calls back here and would loop.
    QDialog::reject();
}

void TFrmMz_NoCheckOutBill::reject()
{
    // Routes every reject of the dialog through the exit path, so BillResult ends as "n".
    BtnExitClick();
}

bool TFrmMz_NoCheckOutBill::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // From the edit or the dialog, Up and Down move focus to the grid and select row 0 if
            // nothing is current; inside the grid they move the row as usual.
            if (watched != billGrid) {
                billGrid->setFocus();
                if (!billGrid->currentIndex().isValid() && m_model->rowCount() > 0)
                    billGrid->selectRow(0);
                // Consumed, so the key does not also act on the widget that had focus.
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In the room edit Enter lists that room's bills; anywhere else
            // it joins the bill of the selected row.
            if (watched == EdtDeskCardNo)
                EdtDeskCardNoKeyDown();
            else
                BtnSaveClick();
            // Enter is consumed in both cases, so it never reaches the base window's handling.
            return true;
        case Qt::Key_Escape:
            // Esc closes through the exit path with BillResult "n".
            BtnExitClick();
            return true;
        default:
            break;
        }
    }
    // Every other event goes on to the base window's filter.
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

} // namespace lumba::checkout

#include "moc_UntMz_NoCheckOutBill.cpp"
