/*
 * Opens a group of bills together. One group bill number, GroupKTSN, is drawn when the window is
 * shown, and each chosen place gets a hand with its own "YS" number. Places of the chosen room
 * type are listed on the left. They are added to the draft by button, double-click or F7, or
 * through the quick row, which checks the typed place, the persons against its free beds, and a
 * card number where the configuration asks for one. The draft is edited in the right grid and
 * written by saveGroupOpening. PgUp just saves; PgDn saves, then opens the order window on the
 * group.
 */
#include "frontdesk/ui/UntMz_MulOpenHand.h"
#include "frontdesk/ui/FrontdeskContext.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/LookupList.h"
#include "frontdesk/PlaceChoice.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/QueueEngineCalls.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/ConsoleWindows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// The order matches the five columns groupHandsModel builds: place, bound item, deposit, card
// number, persons.
enum GroupHandsColumn { HandPlace, HandBindItem, HandDeposit, HandCardNumber, HandPersons };

// The chosen hands: place and bound item to read, deposit, bill card number
// and persons to edit in the grid. A deposit is money not below 0; persons
// a whole number above 0; anything else is not taken. A taken edit goes
// into the group's draft.
RowTableModel<Hand> *groupHandsModel(GroupDraft &draft, QObject *parent)
{
    using C = RowTableModel<Hand>::Column;
    // Copies an accepted edit into the draft at the same row, so the draft and the grid hold the
    // same hand. A row outside the draft rejects the edit.
    const auto keep = [&draft](const Hand &h, int at) {
        if (at < 0 || at >= draft.hands().size())
            return false;
        draft.at(at) = h;
        return true;
    };
    C deposit{QStringLiteral("押金"), [](const Hand &h) -> Cell { return h.DepositaMoney; },
              [keep](Hand &h, const QVariant &v, int at) {
                  Money m;
                  // Text that does not parse, or a negative amount, rejects the edit and leaves
                  // the hand unchanged.
                  if (!Money::parse(v.toString().trimmed(), &m) || m.isNegative())
                      return false;
                  h.DepositaMoney = m;
                  return keep(h, at);
              }};
    C card{QStringLiteral("卡单号"), [](const Hand &h) -> Cell { return h.DishCardSn; },
           [keep](Hand &h, const QVariant &v, int at) {
               h.DishCardSn = v.toString().trimmed();
               return keep(h, at);
           }};
    C persons{QStringLiteral("人数"), [](const Hand &h) -> Cell { return qint64(h.PersonNum); },
              [keep](Hand &h, const QVariant &v, int at) {
                  int n = 0;
                  // Persons reuse the opening check, with "-" passed as the place; any result
                  // other than Ok rejects the edit.
                  if (checkPlaceAndPersons(QStringLiteral("-"), v.toString().trimmed(), &n) != OpeningCheck::Ok)
                      return false;
                  h.PersonNum = n;
                  return keep(h, at);
              },
              [](const Hand &h) { return QVariant(h.PersonNum); }};
    return new RowTableModel<Hand>({{QStringLiteral("位置号"), [](const Hand &h) -> Cell { return h.RoomDetailSN; }},
                                    {QStringLiteral("绑定项目"), [](const Hand &h) -> Cell { return h.BindItemName; }},
                                    deposit, card, persons},
                                   [](const Hand &h) { return h.RoomDetailSN; }, parent);
}

} // namespace

namespace {

// Read-only boxes also take no focus and get a grey background, so neither Tab nor a click lands
// in them.
QLineEdit *box(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(34);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #f1f3f5; }"));
    }
    return e;
}

QTableView *gridOf(QAbstractItemModel *model, const char *name, QWidget *parent)
{
    QTableView *grid = makeRowGrid(parent, QLatin1String(name));
    grid->setModel(model);
    return grid;
}

} // namespace

TFrmMz_MulOpenHand::TFrmMz_MulOpenHand(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_MulOpenHand"));
    setWindowTitle(QStringLiteral("团体开单"));
    setEnterMovesFocus(false);
    setEscapeCloses(false);

    // Top: guest, memo, greeter.
    auto *top = new QHBoxLayout;
    EdtLinkman = box(this, "EdtLinkman");
    btnClientChoice = makeCommandButton(QStringLiteral("F1"), "btnClientChoice", this, 48, 34);
    EdtMemo = box(this, "EdtMemo");
    EdtDeliver = box(this, "EdtDeliver");
    btnZiKeChoice = makeCommandButton(QStringLiteral("F2"), "btnZiKeChoice", this, 48, 34);
    btnClientChoice->setMaximumWidth(64);
    btnZiKeChoice->setMaximumWidth(64);
    top->addWidget(new QLabel(QStringLiteral("客人"), this));
    top->addWidget(EdtLinkman, 3);
    top->addWidget(btnClientChoice);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("备注"), this));
    top->addWidget(EdtMemo, 3);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("咨客"), this));
    top->addWidget(EdtDeliver, 2);
    top->addWidget(btnZiKeChoice);

    // "待选择".
    auto *free = new QGroupBox(QStringLiteral("待选择"), this);
    auto *fv = new QVBoxLayout(free);
    auto *typeRow = new QHBoxLayout;
    EdtRoomType = new TCodeEdMlt(free);
    EdtRoomType->setObjectName(QStringLiteral("EdtRoomType"));
    EdtRoomType->setMinimumHeight(34);
    typeRow->addWidget(new QLabel(QStringLiteral("房床类别"), free));
    typeRow->addWidget(EdtRoomType, 1);
    fv->addLayout(typeRow);
    m_places = new RowTableModel<OpeningPlace>(
        {
            {QStringLiteral("位置号"), [](const OpeningPlace &p) -> Cell { return p.RoomDetailSN; }},
            {QStringLiteral("床位数"), [](const OpeningPlace &p) -> Cell { return qint64(p.BedNumber); }},
            {QStringLiteral("已用数"), [](const OpeningPlace &p) -> Cell { return qint64(p.UseBedNumber); }},
        },
        [](const OpeningPlace &p) { return p.RoomDetailSN; }, this);
    PlaceGrid = gridOf(m_places, "PlaceGrid", free);
    // The free-place list cannot be edited; places reach the draft only through the add commands.
    PlaceGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fv->addWidget(PlaceGrid, 1);

    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    btnChoiced = makeCommandButton(QStringLiteral("添加 ▶"), "btnChoiced", this, 90, 48);
    btnNotChoiced = makeCommandButton(QStringLiteral("◀ 移除"), "btnNotChoiced", this, 90, 48);
    moves->addWidget(btnChoiced);
    moves->addWidget(btnNotChoiced);
    moves->addStretch(1);

    // "已选择".
    auto *chosen = new QGroupBox(QStringLiteral("已选择"), this);
    auto *cv = new QVBoxLayout(chosen);
    m_hands = groupHandsModel(m_draft, this);
    ChoicedGrid = gridOf(m_hands, "ChoicedGrid", chosen);
    // Typing in a cell starts an edit, as do a double-click and the platform's edit key.
    ChoicedGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    // Narrow columns before the first hand sizes them, so that all five show.
    ChoicedGrid->horizontalHeader()->setDefaultSectionSize(80);
    cv->addWidget(ChoicedGrid, 1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(free, 4);
    middle->addLayout(moves);
    middle->addWidget(chosen, 6);

    // "快捷开单".
    auto *quick = new QGroupBox(QStringLiteral("快捷开单"), this);
    auto *q = new QHBoxLayout(quick);
    EdtRoomCode = box(quick, "EdtRoomCode");
    EdtFreeBeds = box(quick, "EdtFreeBeds", true);
    EdtPersonNum = box(quick, "EdtPersonNum");
    // The persons box takes at most four digits. An empty text passes the validator and is judged
    // later by checkGroupPersons.
    EdtPersonNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), EdtPersonNum));
    EdtDishCardSn = box(quick, "EdtDishCardSn");
    const QList<QPair<QString, QLineEdit *>> quickBoxes = {{QStringLiteral("☆ 位置号"), EdtRoomCode},
                                                           {QStringLiteral("☆ 空闲床位数"), EdtFreeBeds},
                                                           {QStringLiteral("☆ 人数"), EdtPersonNum},
                                                           {QStringLiteral("☆ 卡单号"), EdtDishCardSn}};
    for (const auto &[caption, edit] : quickBoxes) {
        q->addWidget(new QLabel(caption, quick));
        edit->setMinimumWidth(90);
        q->addWidget(edit, 1);
    }

    auto *commands = new QHBoxLayout;
    btnBindItem = makeCommandButton(QStringLiteral("改绑定项目"), "btnBindItem", this, 110, 46);
    btnOpenHand = makeCommandButton(QStringLiteral("PgUp 开单"), "btnOpenHand", this, 120, 46);
    btnOpenDesk = makeCommandButton(QStringLiteral("PgDn 下单"), "btnOpenDesk", this, 120, 46);
    btnCancel = makeCommandButton(QStringLiteral("Esc 放弃"), "btnCancel", this, 120, 46);
    commands->addWidget(btnBindItem);
    commands->addStretch(1);
    for (QPushButton *b : {btnOpenHand, btnOpenDesk, btnCancel})
        commands->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(quick);
    layout->addLayout(commands);
    resize(900, 600);

    // The room-type lookup reads the areas through pickerAreas. DiningRoomSN is the field the
    // editor returns as its code.
    m_roomTypes = new TypedLookupList<PickerArea>(
        [&db = ctx.db()] { return pickerAreas(db); },
        {{QStringLiteral("DiningRoomSN"), [](const PickerArea &a) { return a.DiningRoomSN; }},
         {QStringLiteral("DiningRoomName"), [](const PickerArea &a) { return a.DiningRoomName; }}},
        {{QStringLiteral("房床类别"), [](const PickerArea &a) -> Cell { return a.DiningRoomName; }}}, this);
    EdtRoomType->setCodeQuery(m_roomTypes);
    EdtRoomType->setReturnFieldName(QStringLiteral("DiningRoomSN"));
    // Shows the current area's name in place of its code, but only while the lookup is open and
    // has a current row.
    EdtRoomType->OnGetDisplayText = [this](TCodeEdMlt *, QString &text) {
        if (m_roomTypes->isOpen() && m_roomTypes->hasCurrent())
            text = m_roomTypes->current().DiningRoomName;
    };
    EdtRoomType->OnCodeChange = [this](TCodeEdMlt *) { EdtRoomTypeChange(); };

    connect(btnClientChoice, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnClientChoiceClick);
    connect(btnZiKeChoice, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnZiKeChoiceClick);
    connect(PlaceGrid, &QTableView::doubleClicked, this, &TFrmMz_MulOpenHand::AddCurrentPlace);
    connect(btnChoiced, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::AddCurrentPlace);
    connect(btnNotChoiced, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnNotChoicedClick);
    connect(btnBindItem, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnBindItemClick);
    connect(btnOpenHand, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnOpenHandClick);
    connect(btnOpenDesk, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnOpenDeskClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmMz_MulOpenHand::btnCancelClick);
}

TFrmMz_MulOpenHand::~TFrmMz_MulOpenHand() = default;

const QList<OpeningPlace> &TFrmMz_MulOpenHand::places() const
{
    return m_places->rows();
}

void TFrmMz_MulOpenHand::firstShow()
{
    prepareOrClose(*this, FormShow());
}

bool TFrmMz_MulOpenHand::FormShow()
{
    // Without a business date, false is returned and nothing below is set up.
    if (!takeBusinessDate(*this))
        return false;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [this] {
            m_roomTypes->open();
            // With areas present, the first becomes the current type; otherwise CurRoomTypeSN
            // keeps its old value.
            if (!m_roomTypes->isEmpty()) {
                m_roomTypes->setCurrentRow(0);
                CurRoomTypeSN = m_roomTypes->current().DiningRoomSN;
                EdtRoomType->setCodeText(CurRoomTypeSN);
            }
            // Drawn now: an abandoned group leaves a gap in the numbers.
            GroupKTSN = GetBillNoOfDate(QStringLiteral("KP"), BuziDate);
        }))
        return false;
    EdtLinkman->clear();
    // The greeter defaults to the employee of the session, and persons default to 1.
    EdtDeliver->setText(context().session.employeName());
    EdtPersonNum->setText(QStringLiteral("1"));
    EdtFreeBeds->setText(QStringLiteral("0"));
    EdtRoomCode->setFocus();
    // Runs after the setup, so the list shows the places of the type chosen above.
    loadPlaces();
    return true;
}

void TFrmMz_MulOpenHand::loadPlaces(int keepRow)
{
    QList<OpeningPlace> rows;
    // A failed read leaves rows empty, so the list is emptied rather than keeping stale places.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = readPlacesOfType(db(), CurRoomTypeSN); });
    m_places->setRows(rows);
    PlaceGrid->resizeColumnsToContents();
    if (m_places->rowCount() > 0)
        PlaceGrid->setCurrentIndex(m_places->index(qBound(0, keepRow, m_places->rowCount() - 1), 0));
}

OpeningContext TFrmMz_MulOpenHand::openingContext()
{
    return openingContextOf(*this);
}

void TFrmMz_MulOpenHand::EdtRoomTypeChange()
{
    // Any change of type lists that type's places again, from the first row.
    CurRoomTypeSN = EdtRoomType->CodeText();
    loadPlaces();
}

void TFrmMz_MulOpenHand::btnClientChoiceClick()
{
    const auto c = chooseClient(*this, QString());
    // A chooser answer that is missing, empty or "n" leaves the guest name unchanged.
    if (c && !c->ClientText.isEmpty() && c->ClientText != QLatin1String("n"))
        EdtLinkman->setText(c->ClientText);
}

void TFrmMz_MulOpenHand::btnZiKeChoiceClick()
{
    if (const auto name = chooseDelivererName(*this))
        EdtDeliver->setText(*name);
}

bool TFrmMz_MulOpenHand::addPlace(const OpeningPlace &place, int persons, const QString &dishCardSn)
{
    // A place may appear in the draft only once; a second add of the same RoomDetailSN is refused
    // with a message.
    if (m_draft.contains(place.RoomDetailSN)) {
        prompter().information(placeAlreadyAddedMessage());
        return false;
    }
    QString yksn;
    // Each added hand draws its own "YS" number at once; removing the hand later gives nothing
    // back here.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { yksn = GetBillNoOfDate(QStringLiteral("YS"), BuziDate); }))
        return false;
    Hand h = newGroupHand(place, openingContext(), GroupKTSN, yksn, persons, dishCardSn);
    // Guest, memo and greeter are copied as they read at add time; edits made later are passed
    // separately as texts when saving.
    h.Linkman = EdtLinkman->text().trimmed();
    h.Memo = EdtMemo->text().trimmed();
    h.Deliver = EdtDeliver->text().trimmed();
    m_draft.add(h);
    m_hands->setRows(m_draft.hands());
    ChoicedGrid->resizeColumnsToContents();
    // The hand just added is last in the draft and becomes the current row.
    ChoicedGrid->setCurrentIndex(m_hands->index(int(m_draft.hands().size()) - 1, 0));
    return true;
}

void TFrmMz_MulOpenHand::AddCurrentPlace()
{
    const int row = PlaceGrid->currentIndex().row();
    if (!m_places->isRow(row))
        return;
    // After a successful add, the place list is read again with the same row kept current.
    if (addPlace(m_places->row(row), 1, QString()))
        loadPlaces(row);
}

void TFrmMz_MulOpenHand::btnNotChoicedClick()
{
    const int row = ChoicedGrid->currentIndex().row();
    // With no current draft row, removal does nothing.
    if (row < 0 || row >= m_draft.hands().size())
        return;
    m_draft.removeAt(row);
    m_hands->setRows(m_draft.hands());
    // The same position stays current, or the new last row does; e.g. removing row 3 of rows 0 to
    // 3 leaves row 2 current.
    if (!m_draft.isEmpty())
        ChoicedGrid->setCurrentIndex(m_hands->index(qMin(row, int(m_draft.hands().size()) - 1), 0));
}

std::optional<OpeningPlace> TFrmMz_MulOpenHand::placeOfCode(const QString &code)
{
    std::optional<OpeningPlace> place;
    // If the read fails, the failure is reported and no place comes back; callers treat that like
    // an unknown code.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { place = readOpeningPlace(db(), code); });
    return place;
}

std::optional<OpeningPlace> TFrmMz_MulOpenHand::takeTypedPlace()
{
    const QString code = EdtRoomCode->text().trimmed();
    if (code.isEmpty()) {
        prompter().information(quickAddMessage(QuickAddCheck::NoPlaceCode));
        return std::nullopt;
    }
    const auto place = placeOfCode(code);
    if (!place) {
        prompter().information(quickAddMessage(QuickAddCheck::NoSuchPlace));
        EdtRoomCode->setFocus();
        return std::nullopt;
    }
    // The free beds are kept in m_freeBeds for checkGroupPersons and are also shown in the
    // read-only box.
    m_freeBeds = place->freeBeds();
    EdtFreeBeds->setText(QString::number(m_freeBeds));
    return place;
}

void TFrmMz_MulOpenHand::EdtRoomCodeEnter()
{
    if (!takeTypedPlace())
        return;
    EdtPersonNum->setFocus();
    EdtPersonNum->selectAll();
}

void TFrmMz_MulOpenHand::EdtPersonNumEnter()
{
    // Only checks the typed persons against the free beds of the last place read; a null pointer
    // means no count is taken back.
    const QuickAddCheck check = checkGroupPersons(EdtPersonNum->text(), m_freeBeds, nullptr);
    if (check != QuickAddCheck::Ok) {
        prompter().information(quickAddMessage(check));
        return;
    }
    EdtDishCardSn->setFocus();
}

void TFrmMz_MulOpenHand::QuickAdd()
{
    // The typed place is read again here, so a code changed after Enter is still checked and
    // m_freeBeds matches it.
    const auto place = takeTypedPlace();
    if (!place)
        return;
    int persons = 0;
    if (const QuickAddCheck check = checkGroupPersons(EdtPersonNum->text(), m_freeBeds, &persons);
        check != QuickAddCheck::Ok) {
        prompter().information(quickAddMessage(check));
        EdtPersonNum->setFocus();
        return;
    }
    const QString cardNumber = EdtDishCardSn->text();
    // A card number is required only when quickAddNeedsCardNumber says so for the "isInputCardHao"
    // setting.
    if (quickAddNeedsCardNumber(context().Mz_Dm->qrySys_config.text(QStringLiteral("isInputCardHao")))
        && cardNumber.trimmed().isEmpty()) {
        prompter().information(quickAddMessage(QuickAddCheck::NoCardNumber));
        return;
    }
    if (!addPlace(*place, persons, cardNumber))
        return;
    // After a quick add the places are listed again, and the quick row is reset to its start
    // values for the next place.
    loadPlaces(PlaceGrid->currentIndex().row());
    EdtDishCardSn->clear();
    EdtRoomCode->clear();
    EdtFreeBeds->setText(QStringLiteral("0"));
    m_freeBeds = 0;
    EdtPersonNum->setText(QStringLiteral("1"));
    EdtRoomCode->setFocus();
}

void TFrmMz_MulOpenHand::btnBindItemClick()
{
    const int row = ChoicedGrid->currentIndex().row();
    // Binding needs a current draft row; without one nothing happens.
    if (row < 0 || row >= m_draft.hands().size())
        return;
    const auto c = chooseHandBindItem(*this);
    if (!c)
        return;
    Hand &h = m_draft.at(row);
    // The chosen item is written into the draft, then the grid is rebuilt from it with the same
    // row kept current.
    h.isBindItem = QStringLiteral("y");
    h.BindItemID = c->ItemID;
    h.BindItemName = c->ItemName;
    h.BindItemTypeFlag = c->ItemKind;
    m_hands->setRows(m_draft.hands());
    ChoicedGrid->setCurrentIndex(m_hands->index(row, 0));
}

bool TFrmMz_MulOpenHand::SaveGroupOpening()
{
    // An empty draft saves nothing and returns false, without a message.
    if (m_draft.isEmpty())
        return false;
    // A cell being edited is taken first: moving off it commits it.
    const QModelIndex current = ChoicedGrid->currentIndex();
    ChoicedGrid->setCurrentIndex(QModelIndex());
    ChoicedGrid->setCurrentIndex(current);
    GroupTexts texts;
    texts.Linkman = EdtLinkman->text().trimmed();
    texts.Memo = EdtMemo->text().trimmed();
    texts.Deliver = EdtDeliver->text().trimmed();
    // The setting's answer is passed in as unique. When the save reports CardNumberInUse, inUse
    // holds the number to show in the message.
    const bool unique = billCardNumberRequired(context().Mz_Dm->qrySys_config.text(QStringLiteral("isInputCardHao")));
    QString inUse;
    const auto result = screenResult(prompter(), QStringLiteral("开单失败!"), [&] {
        return saveGroupOpening(db(), m_draft.hands(), texts, openingContext(), unique, bindItemAdder(context()), &inUse);
    });
    if (!result)
        return false;
    if (*result == GroupSaveResult::CardNumberInUse) {
        prompter().information(inUse + QStringLiteral(": ") + openingCheckMessage(OpeningCheck::CardNumberInUse));
        return false;
    }
    // Any result other than Ok counts as not saved.
    return *result == GroupSaveResult::Ok;
}

void TFrmMz_MulOpenHand::btnOpenHandClick()
{
    // A failed save keeps the window open and puts the focus back on the quick row.
    if (!SaveGroupOpening()) {
        EdtRoomCode->setFocus();
        return;
    }
    GroupResult = QStringLiteral("y");
    accept();
}

void TFrmMz_MulOpenHand::btnOpenDeskClick()
{
    // Without ordering rights the group is not saved at all.
    if (!mayOrder(*this, QStringLiteral("没有下单权限,请与系统管理员联系!")))
        return;
    if (!SaveGroupOpening())
        return;
    // The window is hidden before the order window opens on GroupKTSN, and it closes with "y" once
    // openOrderWindow returns.
    hide();
    openOrderWindow(*this, parentWidget(), GroupKTSN);
    GroupResult = QStringLiteral("y");
    accept();
}

void TFrmMz_MulOpenHand::btnCancelClick()
{
    GroupResult = QStringLiteral("n");
    reject();
}

bool TFrmMz_MulOpenHand::eventFilter(QObject *watched, QEvent *event)
{
    // The function and page keys work from any field. Enter walks the quick row, from code to
    // persons to card number, where it adds the place.
    switch (ownKeyPress(*this, watched, event)) {
    case Qt::Key_F1:
        btnClientChoiceClick();
        return true;
    case Qt::Key_F2:
        btnZiKeChoiceClick();
        return true;
    case Qt::Key_F7:
        AddCurrentPlace();
        return true;
    case Qt::Key_PageUp:
        btnOpenHandClick();
        return true;
    case Qt::Key_PageDown:
        btnOpenDeskClick();
        return true;
    case Qt::Key_Escape:
        btnCancelClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == EdtRoomCode) {
            EdtRoomCodeEnter();
            return true;
        }
        if (watched == EdtPersonNum) {
            EdtPersonNumEnter();
            return true;
        }
        if (watched == EdtDishCardSn) {
            QuickAdd();
            return true;
        }
        break;
    default:
        break;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_MulOpenHand.cpp"
