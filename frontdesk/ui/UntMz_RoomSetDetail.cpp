/*
 * The editor for one place record, opened by the place list in "add" or "mod" mode. FormShow fills
 * the type combo and then shows either a fresh row or the current row of the shared list
 * m_data.qrySN_Room. A FieldBinder maps each widget to a RoomRow field. m_row keeps the last row
 * shown, and shownPlace lays the widget values over it. Saving checks the row, writes it through
 * RoomSetup with the number it was loaded under, and stores it back into the shared list so the
 * list window can refresh. moveCurrent and showCurrent step through that same list.
 */
#include "frontdesk/ui/UntMz_RoomSetDetail.h"
#include "ui_UntMz_RoomSetDetail.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/Prompter.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/ui/BindPage.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::frontdesk {

TFrmMz_RoomSetDetail::TFrmMz_RoomSetDetail(AppContext &ctx, QWidget *parent)
    : TFrmCatalogueEditor(ctx, parent),
      m_ui(std::make_unique<Ui::RoomSetPage>()),
      m_data(frontdeskData(ctx)),
      m_rooms(ctx.db()),
      m_fields([this] { edited(); })
{
    setObjectName(QStringLiteral("FrmMz_RoomSetDetail"));
    setWindowTitle(QStringLiteral("房床/卡座/场地/手牌设置"));
    auto *page = new QWidget(this);
    m_ui->setupUi(page);
    adoptPages(pgc, TabSheet1, {{page, QStringLiteral("房床/卡座/场地/手牌")}});
    // The default picker opens chooseItem; being a std::function, it can be replaced before
    // btnChoiceItemClick runs.
    pickItem = [this](const QString &mode) { return chooseItem(context(), this, mode); };
    bindFields();
    resize(780, 600);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_RoomSetDetail::BtnSaveClick);
    connect(m_ui->btnChoiceItem, &QPushButton::clicked, this, &TFrmMz_RoomSetDetail::btnChoiceItemClick);
    connect(m_ui->dbIsBindItem, &QCheckBox::clicked, this, &TFrmMz_RoomSetDetail::dbIsBindItemClick);
}

TFrmMz_RoomSetDetail::~TFrmMz_RoomSetDetail() = default;

void TFrmMz_RoomSetDetail::bindFields()
{
    using R = RoomRow;
    auto &f = m_fields;
    auto *u = m_ui.get();
    f.text(u->EdtRoomDetailSN, &R::RoomDetailSN);
    f.text(u->EdtRoomDetailName, &R::RoomDetailName);
    f.choice(u->CbxDiningRoom, &R::DiningRoomSN);
    f.number(u->EdtBedNumber, &R::BedNumber);
    f.text(u->EdtCardSN, &R::CardSN);
    f.flag(u->ChkIsStop, &R::isStop);
    f.flag(u->ChkIsSNRoomBed, &R::isSNRoomBed);
    f.flag(u->dbIsBindItem, &R::isBindItem);
    f.text(u->EdtBindItemID, &R::BindItemID);
    f.text(u->EdtBindItemName, &R::BindItemName);
    f.flag(u->ChkIsPhone, &R::isPhone);
    f.text(u->EdtPhone, &R::Phone);
    f.flag(u->ChkIsDkxControl, &R::isDkxControl);
    f.number(u->EdtDkxLightNo, &R::DkxLightNo);
}

void TFrmMz_RoomSetDetail::FormShow()
{
    QList<DiningRoomRow> types;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        types = CatalogueBaseData(db(), context().clock, context().session.hotelId()).diningRooms();
    });
    m_ui->CbxDiningRoom->clear();
    for (const DiningRoomRow &t : types)
        m_ui->CbxDiningRoom->addItem(t.DiningRoomName, t.DiningRoomSN);
    // Any mode other than "add" edits the list's current row; with no current row it falls back to
    // a blank place row.
    if (OpenMode == QLatin1String("add")) {
        NewItem();
    } else {
        const WorkingList<RoomRow> &list = m_data.qrySN_Room;
        showPlace(list.hasCurrent() ? list.rows.at(list.current) : RoomSetup::newPlaceRow());
    }
}

void TFrmMz_RoomSetDetail::showPlace(const RoomRow &row)
{
    m_row = row;
    // The number as loaded is kept apart from the edited row and passed to save, so renumbering a
    // place still names the stored record.
    m_oldNumber = row.RoomDetailSN;
    m_fields.show(row);
    m_ui->btnChoiceItem->setVisible(row.isBindItem);
}

void TFrmMz_RoomSetDetail::NewItem()
{
    showPlace(RoomSetup::newPlaceRow());
    // Cleared after showPlace, which would otherwise copy the blank row's number; an insert has no
    // old number.
    m_oldNumber.clear();
    setState(State::Insert);
    m_ui->EdtRoomDetailSN->setFocus();
}

RoomRow TFrmMz_RoomSetDetail::shownPlace() const
{
    // Starting from m_row keeps fields that have no widget, such as BindItemTypeFlag, with the
    // value last set on m_row.
    return m_fields.shown(m_row);
}

bool TFrmMz_RoomSetDetail::moveCurrent(int step)
{
    return stepList(m_data.qrySN_Room, step);
}

void TFrmMz_RoomSetDetail::showCurrent()
{
    showPlace(m_data.qrySN_Room.rows.at(m_data.qrySN_Room.current));
}

void TFrmMz_RoomSetDetail::btnChoiceItemClick()
{
    const ItemChoice pick = pickItem(QStringLiteral("BindItem"));
    // An empty id or kind, as when the picker is left without a choice, leaves the form untouched.
    if (pick.ItemID.isEmpty() || pick.ItemKind.isEmpty())
        return;
    edited();
    // Reads the widgets first so that unsaved edits on other fields survive the refresh below.
    RoomRow r = shownPlace();
    r.isBindItem = true;
    r.BindItemID = pick.ItemID;
    r.BindItemName = pick.ItemName;
    r.BindItemTypeFlag = pick.ItemKind;
    // Stored in m_row because BindItemTypeFlag has no widget; only m_row carries it into the next
    // shownPlace and save.
    m_row = r;
    m_fields.show(r);
}

void TFrmMz_RoomSetDetail::dbIsBindItemClick()
{
    const bool on = m_ui->dbIsBindItem->isChecked();
    // The code stays; without the tick the place binds nothing.
    if (!on)
        m_ui->EdtBindItemName->clear();
    // The choose button is available only while the box is ticked.
    m_ui->btnChoiceItem->setVisible(on);
}

void TFrmMz_RoomSetDetail::BtnSaveClick()
{
    RoomRow row = shownPlace();
    // check returns a non-empty Refusal when the row must not be saved; its text and title are
    // shown and nothing is written.
    const Refusal refusal = RoomSetup::check(row);
    if (!refusal.isEmpty()) {
        prompter().information(refusal.text, refusal.title);
        return;
    }
    // Taken before setState switches to Browse, which would change isInserting.
    const bool inserting = isInserting();
    const QString title = QStringLiteral("保存");
    // On failure the prompter shows the duplicate-number message, and the list and state stay as
    // they were so the user can correct the number.
    if (!runScreenAction(prompter(), QStringLiteral("保存失败,房间号重复!"),
                         [&] { m_rooms.save(row, inserting, m_oldNumber); }, Prompter::Icon::Information, title))
        return;
    // Appends on insert or replaces the current row on edit in the shared list, which the list
    // window reloads after this editor closes.
    storeInList(m_data.qrySN_Room, row, inserting);
    setState(State::Browse);
    showPlace(row);
    prompter().information(QStringLiteral("保存成功!"), title);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_RoomSetDetail.cpp"
