/*
 * Edits each technician's rest-room details and life photo on one tab, and the list of rest rooms
 * on another. Two row models back the two grids. The fields under each grid mirror its current
 * row, tracked by m_waiterRow and m_roomRow. Moving to another row first posts the edits of the
 * previous one through postWaiter or postRoom, then fills the fields from the new row, and closing
 * the window posts both. A chosen photo is held in m_pictureFile and is written only by Save,
 * together with the fields.
 */
#include "dispatch/ui/UntMz_WaiterRoom.h"
#include "core/ui/FileDialogs.h"
#include "core/RecordValues.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ui/ServiceLineViews.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {
using values::kFailure;

// Every text field on both pages is made here: a line edit with the given object name and a
// minimum height of 34.
QLineEdit *field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(34);
    return e;
}
} // namespace

TFrmMz_WaiterRoom::TFrmMz_WaiterRoom(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterRoom"));
    setWindowTitle(QStringLiteral("休闲室生活照"));
    // The default chooser opens a file dialog over this window with no starting directory.
    chooseFile = [this](const QString &caption, const QString &filter) {
        return chooseOpenFile(this, caption, QString(), filter);
    };

    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pgc);

    // Page 1: the technicians.
    auto *p1 = new QWidget(pgc);
    pgc->addTab(p1, QStringLiteral("技师信息"));
    auto *gridBox = new QGroupBox(QStringLiteral("技师休息室/生活照片设置"), p1);
    // Rows are keyed by EmployeSN, which loadWaiters passes to rowOfId to reselect a technician
    // after a reload.
    waiters = new RowTableModel<RestRoomWaiter>(
        {{QStringLiteral("工号"), [](const RestRoomWaiter &w) -> Cell { return w.EmployeSN; }},
         {QStringLiteral("姓名"), [](const RestRoomWaiter &w) -> Cell { return w.EmployeName; }},
         {QStringLiteral("性别"), [](const RestRoomWaiter &w) -> Cell { return w.Sex; }},
         {QStringLiteral("籍贯"), [](const RestRoomWaiter &w) -> Cell { return w.JiGuan; }},
         {QStringLiteral("身高/三围"), [](const RestRoomWaiter &w) -> Cell { return w.Memo; }},
         {QStringLiteral("联系电话"), [](const RestRoomWaiter &w) -> Cell { return w.Phone; }},
         {QStringLiteral("技师休息室名"), [this](const RestRoomWaiter &w) -> Cell {
              // rooms is still null while this model is being built. A room ID with no row (empty,
              // or belonging to a deleted room) gives -1. Both cases show an empty room name.
              const int r = rooms ? rooms->rowOfId(w.WaiterRoomID) : -1;
              return r >= 0 ? rooms->row(r).WaiterRoomName : QString();
          }}},
        [](const RestRoomWaiter &w) { return w.EmployeSN; }, this);
    gridWaiter = newLineGrid(waiters, QStringLiteral("gridWaiter"), gridBox);
    auto *gl = new QVBoxLayout(gridBox);
    gl->addWidget(gridWaiter, 1);
    auto *form = new QFormLayout;
    cboSex = new QComboBox(gridBox);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->addItems({QStringLiteral("女"), QStringLiteral("男")});
    EdtJiGuan = field(gridBox, "EdtJiGuan");
    EdtMemo = field(gridBox, "EdtMemo");
    EdtPhone = field(gridBox, "EdtPhone");
    cboWaiterRoom = new QComboBox(gridBox);
    cboWaiterRoom->setObjectName(QStringLiteral("cboWaiterRoom"));
    form->addRow(QStringLiteral("性别"), cboSex);
    form->addRow(QStringLiteral("籍贯"), EdtJiGuan);
    form->addRow(QStringLiteral("身高/三围"), EdtMemo);
    form->addRow(QStringLiteral("联系电话"), EdtPhone);
    form->addRow(QStringLiteral("技师休息室名"), cboWaiterRoom);
    gl->addLayout(form);

    // waiterChanged sets the title of this group to the current technician's code.
    grpPicture = new QGroupBox(p1);
    grpPicture->setObjectName(QStringLiteral("grpPicture"));
    auto *pl = new QVBoxLayout(grpPicture);
    imgLifePicture = new QLabel(grpPicture);
    imgLifePicture->setObjectName(QStringLiteral("imgLifePicture"));
    imgLifePicture->setMinimumSize(220, 260);
    imgLifePicture->setAlignment(Qt::AlignCenter);
    imgLifePicture->setFrameShape(QFrame::StyledPanel);
    btnLoadPicture = newBarButton(QStringLiteral("装入技师生活照片"), "btnLoadPicture", grpPicture);
    pl->addWidget(imgLifePicture, 1);
    pl->addWidget(btnLoadPicture);
    pl->addWidget(new QLabel(QStringLiteral("生活剪彩文件"), grpPicture));
    auto *avi = new QHBoxLayout;
    EdtAviFile = field(grpPicture, "EdtAviFile");
    btnAviFile = newBarButton(QStringLiteral("..."), "btnAviFile", grpPicture, 44);
    avi->addWidget(EdtAviFile, 1);
    avi->addWidget(btnAviFile);
    pl->addLayout(avi);
    auto *buttons = new QHBoxLayout;
    btnSave = newBarButton(QStringLiteral("保存"), "btnSave", grpPicture);
    btnExit = newBarButton(QStringLiteral("退出"), "btnExit", grpPicture);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    pl->addLayout(buttons);
    auto *row1 = new QHBoxLayout(p1);
    row1->addWidget(gridBox, 3);
    row1->addWidget(grpPicture, 1);

    // Page 2: the rest rooms.
    auto *p2 = new QWidget(pgc);
    pgc->addTab(p2, QStringLiteral("休息室信息"));
    // Rooms are keyed by WaiterRoomID, which the technician grid's room column and loadRooms look
    // up through rowOfId.
    rooms = new RowTableModel<WaiterRoom>({{QStringLiteral("技师休息室"), [](const WaiterRoom &r) -> Cell { return r.WaiterRoomName; }}},
                                          [](const WaiterRoom &r) { return r.WaiterRoomID; }, this);
    gridRoom = newLineGrid(rooms, QStringLiteral("gridRoom"), p2);
    EdtWaiterRoomName = field(p2, "EdtWaiterRoomName");
    btnRoomAdd = newBarButton(QStringLiteral("新增"), "btnRoomAdd", p2);
    btnRoomDel = newBarButton(QStringLiteral(" 删除"), "btnRoomDel", p2);
    btnRoomSave = newBarButton(QStringLiteral(" 保存"), "btnRoomSave", p2);
    btnAllInOneRoom = newBarButton(QStringLiteral("所有技师在同一个休息室"), "btnAllInOneRoom", p2);
    auto *l2 = new QVBoxLayout(p2);
    auto *bar2 = new QHBoxLayout;
    for (QPushButton *b : {btnRoomAdd, btnRoomDel, btnRoomSave, btnAllInOneRoom})
        bar2->addWidget(b);
    bar2->addStretch(1);
    l2->addLayout(bar2);
    l2->addWidget(gridRoom, 1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("技师休息室"), p2));
    nameRow->addWidget(EdtWaiterRoomName, 1);
    l2->addLayout(nameRow);
    auto *note = new QLabel(QStringLiteral("注：每个休息室打印派工单的打印机在本机设置中设置。"), p2);
    note->setObjectName(QStringLiteral("lblPrinterNote"));
    note->setWordWrap(true);
    l2->addWidget(note);

    connect(btnLoadPicture, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnLoadPictureClick);
    connect(btnAviFile, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnAviFileClick);
    connect(btnSave, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnRoomAdd, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnRoomAddClick);
    connect(btnRoomDel, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnRoomDelClick);
    connect(btnRoomSave, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnRoomSaveClick);
    connect(btnAllInOneRoom, &QPushButton::clicked, this, &TFrmMz_WaiterRoom::btnAllInOneRoomClick);
    // A change of the current row posts the previous row's edits before the new row's values
    // replace them in the fields.
    connect(gridWaiter->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { waiterChanged(); });
    connect(gridRoom->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { roomChanged(); });
    resize(980, 620);
}

// The data loads only on the first show. Rooms load before technicians so that the combobox and
// the room-name column can resolve room IDs when the first technician is displayed.
void TFrmMz_WaiterRoom::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    runScreenAction(prompter(), kFailure, [&] {
        loadRooms();
        loadWaiters();
    });
    // Column widths are fitted after the load so they follow the loaded contents.
    fitLineColumns(gridWaiter);
}

// m_roomRow is reset first so that the roomChanged call below skips postRoom. Without that, a name
// still in the box would be written to whichever room now sits at the old index. Callers that must
// keep a typed name call postRoom before this.
void TFrmMz_WaiterRoom::loadRooms(const QString &current)
{
    m_roomRow = -1;
    rooms->setRows(readWaiterRooms(db()));
    cboWaiterRoom->clear();
    // The blank first entry has empty data. A technician with no room, or with an unknown room,
    // shows this entry.
    cboWaiterRoom->addItem(QString(), QString());
    for (const WaiterRoom &r : rooms->rows())
        cboWaiterRoom->addItem(r.WaiterRoomName, r.WaiterRoomID);
    // With no current ID the first row is chosen. An ID not found among the new rows leaves the
    // grid's current index as it is.
    const int row = current.isEmpty() ? 0 : rooms->rowOfId(current);
    if (rooms->isRow(row))
        gridRoom->setCurrentIndex(rooms->index(row, 0));
    // roomChanged is called directly so the name box is refilled even when setting the index emits
    // no row change, for example when row 0 was already current.
    roomChanged();
}

// Resetting m_waiterRow drops any fields not yet posted. btnAllInOneRoomClick calls postWaiter
// before reloading for this reason.
void TFrmMz_WaiterRoom::loadWaiters(const QString &current)
{
    m_waiterRow = -1;
    waiters->setRows(restRoomWaiters(db()));
    const int row = current.isEmpty() ? 0 : waiters->rowOfId(current);
    if (waiters->isRow(row))
        gridWaiter->setCurrentIndex(waiters->index(row, 0));
    waiterChanged();
}

// The row starts from the stored one, so fields not on the form (code, name, photo) carry over
// unchanged. Text is trimmed, and the blank room entry gives an empty room ID. Callers must check
// that m_waiterRow is a valid row.
RestRoomWaiter TFrmMz_WaiterRoom::edited() const
{
    RestRoomWaiter w = waiters->row(m_waiterRow);
    w.Sex = cboSex->currentText();
    w.JiGuan = EdtJiGuan->text().trimmed();
    w.Memo = EdtMemo->text().trimmed();
    w.Phone = EdtPhone->text().trimmed();
    w.WaiterRoomID = cboWaiterRoom->currentData().toString();
    w.AviFile = EdtAviFile->text().trimmed();
    return w;
}

// Writes only when one of the six edited fields differs from the model row, and never sends the
// photo. On failure the model keeps its old values, so the edit is lost once the fields are
// refilled.
void TFrmMz_WaiterRoom::postWaiter()
{
    if (!waiters->isRow(m_waiterRow))
        return;
    const RestRoomWaiter w = edited();
    const RestRoomWaiter &old = waiters->row(m_waiterRow);
    if (w.Sex == old.Sex && w.JiGuan == old.JiGuan && w.Memo == old.Memo && w.Phone == old.Phone
        && w.WaiterRoomID == old.WaiterRoomID && w.AviFile == old.AviFile)
        return;
    if (runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { saveRestRoomWaiter(db(), w); }))
        waiters->setRow(m_waiterRow, w);
}

// When m_waiterRow is -1, as after a reload, the fields are always refilled, even if the grid row
// stayed the same.
void TFrmMz_WaiterRoom::waiterChanged()
{
    const int row = gridWaiter->currentIndex().row();
    if (row == m_waiterRow && m_waiterRow >= 0)
        return;
    postWaiter();
    // A photo chosen for one technician is never saved onto another.
    m_pictureFile.clear();
    m_waiterRow = waiters->isRow(row) ? row : -1;
    const RestRoomWaiter w = m_waiterRow >= 0 ? waiters->row(m_waiterRow) : RestRoomWaiter{};
    // Any value other than "男", including an empty one, shows "女", the combobox's first item.
    cboSex->setCurrentText(w.Sex == QStringLiteral("男") ? QStringLiteral("男") : QStringLiteral("女"));
    EdtJiGuan->setText(w.JiGuan);
    EdtMemo->setText(w.Memo);
    EdtPhone->setText(w.Phone);
    // findData gives -1 for an empty or unknown room ID, and qMax turns that into the blank entry
    // 0.
    cboWaiterRoom->setCurrentIndex(qMax(0, cboWaiterRoom->findData(w.WaiterRoomID)));
    EdtAviFile->setText(w.AviFile);
    grpPicture->setTitle(w.EmployeSN.isEmpty() ? QString() : w.EmployeSN + QStringLiteral("的生活彩照"));
    QByteArray jpeg;
    if (m_waiterRow >= 0)
        runQuietly(QStringLiteral("life photo"), [&] { jpeg = waiterLifePicture(db(), w.EmployeSN); });
    // The box is cleared first because showPicture leaves it untouched when the bytes do not
    // decode. Without this, the previous technician's photo would stay on screen.
    imgLifePicture->clear();
    showPicture(jpeg);
}

// The picture is scaled to the label's current size, keeping its aspect ratio.
void TFrmMz_WaiterRoom::showPicture(const QByteArray &jpeg)
{
    if (jpeg.isEmpty()) {
        imgLifePicture->clear();
        return;
    }
    QImage image;
    if (!image.loadFromData(jpeg, "JPEG"))
        return; // a picture that does not decode leaves the box as it is
    imgLifePicture->setPixmap(QPixmap::fromImage(image).scaled(imgLifePicture->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
}

// The chosen file must open and decode as JPEG. Otherwise a message is shown and the earlier
// choice, if any, is kept. A good file is only previewed and remembered; btnSaveClick writes it.
void TFrmMz_WaiterRoom::btnLoadPictureClick()
{
    if (m_waiterRow < 0)
        return;
    const QString file = chooseFile(QStringLiteral("装入技师生活照片"), QStringLiteral("JPEG 图片 (*.jpg *.jpeg *.JPG *.JPEG)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    QImage image;
    if (!f.open(QIODevice::ReadOnly) || !image.loadFromData(f.readAll(), "JPEG")) {
        prompter().information(QStringLiteral("照片文件无法读取!"));
        return;
    }
    m_pictureFile = file;
    imgLifePicture->setPixmap(
        QPixmap::fromImage(image).scaled(imgLifePicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Only the path text changes here. postWaiter or btnSaveClick writes it with the other fields.
void TFrmMz_WaiterRoom::btnAviFileClick()
{
    const QString file = chooseFile(QStringLiteral("生活剪彩文件"), QStringLiteral("所有文件 (*)"));
    if (!file.isEmpty())
        EdtAviFile->setText(file);
}

// This writes the fields whether or not they changed. It adds the photo's bytes only when a photo
// was chosen; otherwise picture stays empty (nullopt). If the chosen file no longer opens, nothing
// is written and the failure message shows.
void TFrmMz_WaiterRoom::btnSaveClick()
{
    if (m_waiterRow < 0)
        return;
    const RestRoomWaiter w = edited();
    std::optional<QByteArray> picture;
    bool saved = true;
    if (!m_pictureFile.isEmpty()) {
        QFile f(m_pictureFile);
        saved = f.open(QIODevice::ReadOnly);
        picture = f.readAll();
    }
    if (saved)
        saved = runQuietly(QStringLiteral("technician save"), [&] { saveRestRoomWaiter(db(), w, picture); });
    if (!saved) {
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    // The model row is updated so that a later postWaiter finds no difference and does not write
    // again. Clearing the choice keeps a second Save from resending the photo.
    waiters->setRow(m_waiterRow, w);
    m_pictureFile.clear();
    prompter().information(QStringLiteral("保存成功!"));
}

// This follows the same pattern as waiterChanged: post the old row, then fill the name box from
// the new row, or leave it empty when there is none.
void TFrmMz_WaiterRoom::roomChanged()
{
    const int row = gridRoom->currentIndex().row();
    if (row == m_roomRow && m_roomRow >= 0)
        return;
    postRoom();
    m_roomRow = rooms->isRow(row) ? row : -1;
    EdtWaiterRoomName->setText(m_roomRow >= 0 ? rooms->row(m_roomRow).WaiterRoomName : QString());
}

// Returns true when there is nothing to write: no current row, or a trimmed name equal to the
// stored one. An empty name is written like any other. On failure neither the model nor the
// combobox changes.
bool TFrmMz_WaiterRoom::postRoom()
{
    if (!rooms->isRow(m_roomRow))
        return true;
    WaiterRoom r = rooms->row(m_roomRow);
    const QString name = EdtWaiterRoomName->text().trimmed();
    if (name == r.WaiterRoomName)
        return true;
    if (!runScreenAction(prompter(), kFailure, [&] { renameWaiterRoom(db(), r.WaiterRoomID, name); }))
        return false;
    r.WaiterRoomName = name;
    rooms->setRow(m_roomRow, r);
    // The technicians' combobox keeps the same room ID under its new name, so that tab never shows
    // a stale room name.
    const int i = cboWaiterRoom->findData(r.WaiterRoomID);
    if (i >= 0)
        cboWaiterRoom->setItemText(i, name);
    return true;
}

// Adds a room with an empty name and reloads, selecting the new room. The user then types its name
// into the focused box, and the next post writes it. A failed postRoom does not stop the add.
void TFrmMz_WaiterRoom::btnRoomAddClick()
{
    postRoom();
    runScreenAction(prompter(), kFailure, [&] { loadRooms(addWaiterRoom(db(), QString())); });
    EdtWaiterRoomName->setFocus();
}

// Deletes without asking for confirmation. m_roomRow is cleared first so that no later post writes
// the typed name to the removed room's ID, even if the delete fails. The technician rows are not
// reloaded, so their room column shows empty for the removed ID.
void TFrmMz_WaiterRoom::btnRoomDelClick()
{
    if (!rooms->isRow(m_roomRow))
        return;
    const QString id = rooms->row(m_roomRow).WaiterRoomID;
    m_roomRow = -1;
    runScreenAction(prompter(), kFailure, [&] {
        deleteWaiterRoom(db(), id);
        loadRooms();
    });
}

// No current room, or an unchanged name, also counts as success, so the message shows even when
// nothing was written.
void TFrmMz_WaiterRoom::btnRoomSaveClick()
{
    // A failure has said so already.
    if (postRoom())
        prompter().information(QStringLiteral("保存成功!"));
}

// Posts the room name, and requires a current room. Pending technician edits are posted before the
// bulk change, because loadWaiters drops unposted fields. The current technician's code is kept so
// the same row is selected again after the reload.
void TFrmMz_WaiterRoom::btnAllInOneRoomClick()
{
    postRoom();
    if (!rooms->isRow(m_roomRow)) {
        prompter().information(QStringLiteral("请先增加技师休息室!"));
        return;
    }
    const QString id = rooms->row(m_roomRow).WaiterRoomID;
    const QString current = waiters->isRow(m_waiterRow) ? waiters->row(m_waiterRow).EmployeSN : QString();
    postWaiter();
    if (runScreenAction(prompter(), kFailure, [&] {
            putEveryoneInRestRoom(db(), id);
            loadWaiters(current);
        }))
        prompter().information(QStringLiteral("所有技师都已设在") + rooms->row(m_roomRow).WaiterRoomName
                               + QStringLiteral("!"));
}

// Both posts run before the window closes. A failure is reported but does not keep the window
// open.
void TFrmMz_WaiterRoom::closeEvent(QCloseEvent *e)
{
    postWaiter();
    postRoom();
    TFrmPub_UntLogoForm::closeEvent(e);
}

} // namespace lumba

#include "moc_UntMz_WaiterRoom.cpp"
