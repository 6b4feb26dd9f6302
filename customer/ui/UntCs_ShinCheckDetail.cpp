/*
 * Edits one skin check held in m_check, an optional copy that becomes empty after a delete or a
 * close. FormShow fills the part combo from phrase data and calls loadCheck. loadCheck reads the
 * check named by OpenCheckLsh with its photos, or starts a new one through begin(), then showCheck
 * pushes it into the widgets. Typed edits flow back through edited(), which m_filling blocks while
 * the code itself fills widgets. Pickers write into m_check and refill the view. Photo choices
 * wait in m_photoFile and m_cleared until BtnSaveClick turns them into PhotoSlotChange values for
 * save().
 */
#include "customer/ui/UntCs_ShinCheckDetail.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "customer/SkinBaseData.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "customer/ui/SkinWidgets.h"
#include "customer/ui/UntCs_ShinIniChoice.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Makes a line edit with the given object name and a 32-pixel minimum height.
QLineEdit *checkField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(32);
    return e;
}

QPushButton *smallButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(40, 32);
    // With auto-default off, pressing Enter in a field does not click one of these buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmCs_ShinCheckDetail::TFrmCs_ShinCheckDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinCheckDetail"));
    setWindowTitle(QStringLiteral("肤质检测"));
    // Enter does not move the focus here.
    setEnterMovesFocus(false);
    resize(960, 700);
    btnAdd = new QPushButton(QStringLiteral("[+]新增"), Panel1);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // btnAdd takes btnDel's size and goes just before it, but only when the bar is a QHBoxLayout;
    // otherwise it is parented to Panel1 without a layout.
    btnAdd->setMinimumSize(btnDel->minimumSize());
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout()))
        bar->insertWidget(bar->indexOf(btnDel), btnAdd);

    // >> 基本信息
    tbBase = TabSheet1;
    pgc->setTabText(0, QStringLiteral(">> 基本信息"));
    auto *base = new QGridLayout(tbBase);
    EdtCardCode = checkField(tbBase, "EdtCardCode");
    btnChoiceClient = smallButton(tbBase, "btnChoiceClient", QStringLiteral("..."));
    cardButtons = new MemberCardReadButtons(ctx, prompter(), tbBase);
    // A number read by the card buttons goes through takeCard, just as a picked customer does.
    cardButtons->lookUp = [this](const QString &number) { takeCard(number); };
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(EdtCardCode, 1);
    cardRow->addWidget(btnChoiceClient);
    cardRow->addWidget(cardButtons);
    EdtClientName = checkField(tbBase, "EdtClientName");
    cbxBuWei = new QComboBox(tbBase);
    cbxBuWei->setObjectName(QStringLiteral("cbxBuWei"));
    cbxBuWei->setMinimumHeight(32);
    EdtBuWeiStatus = checkField(tbBase, "EdtBuWeiStatus");
    btnBuWeiStatus = smallButton(tbBase, "btnBuWeiStatus", QStringLiteral("..."));
    EdtWaiterName = checkField(tbBase, "EdtWaiterName");
    // The name field is disabled because only btnChoiceWaiterClick sets it, together with
    // WaiterCode; edited() never reads it.
    EdtWaiterName->setEnabled(false);
    btnChoiceWaiter = smallButton(tbBase, "btnChoiceWaiter", QStringLiteral("..."));
    EdtCreateDate = checkField(tbBase, "EdtCreateDate");
    EdtOperator = checkField(tbBase, "EdtOperator");
    auto withButton = [this](QWidget *w, QPushButton *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(w, 1);
        row->addWidget(b);
        return row;
    };
    auto label = [this](const QString &t) { return new QLabel(t, tbBase); };
    base->addWidget(label(QStringLiteral("客户编号")), 0, 0);
    base->addLayout(cardRow, 0, 1, 1, 3);
    base->addWidget(label(QStringLiteral("客户姓名")), 1, 0);
    base->addWidget(EdtClientName, 1, 1);
    base->addWidget(label(QStringLiteral("检测部位")), 1, 2);
    base->addWidget(cbxBuWei, 1, 3);
    base->addWidget(label(QStringLiteral("部位状态")), 2, 0);
    base->addLayout(withButton(EdtBuWeiStatus, btnBuWeiStatus), 2, 1, 1, 3);
    base->addWidget(label(QStringLiteral("检测员")), 3, 0);
    base->addLayout(withButton(EdtWaiterName, btnChoiceWaiter), 3, 1);
    base->addWidget(label(QStringLiteral("检测时间")), 3, 2);
    base->addWidget(EdtCreateDate, 3, 3);
    base->addWidget(label(QStringLiteral("登记员")), 4, 0);
    base->addWidget(EdtOperator, 4, 1);
    EdtNoticeLog = makeSkinRichBox(tbBase, QStringLiteral("EdtNoticeLog"), QStringLiteral("注意事项"));
    EdtDoctorRxLog = makeSkinRichBox(tbBase, QStringLiteral("EdtDoctorRxLog"), QStringLiteral("处理方法"));
    btnChoiceNotice = smallButton(tbBase, "btnChoiceNotice", QStringLiteral("选择注意事项"));
    btnChoiceMethod = smallButton(tbBase, "btnChoiceMethod", QStringLiteral("选择处理方法"));
    auto textGroup = [this](const QString &title, QTextEdit *text, QPushButton *pick) {
        auto *box = new QWidget(tbBase);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(pick, 0, Qt::AlignLeft);
        l->addWidget(text, 1);
        return skinGroup(tbBase, title, box);
    };
    auto *texts = new QHBoxLayout;
    texts->addWidget(textGroup(QStringLiteral("注意事项"), EdtNoticeLog, btnChoiceNotice));
    texts->addWidget(textGroup(QStringLiteral("处理方法"), EdtDoctorRxLog, btnChoiceMethod));
    base->addLayout(texts, 5, 0, 1, 4);
    base->setRowStretch(5, 1);
    base->setColumnStretch(1, 1);
    base->setColumnStretch(3, 1);

    // >> 部位照片
    tbPhoto = new QWidget;
    tbPhoto->setObjectName(QStringLiteral("tbPhoto"));
    pgc->addTab(tbPhoto, QStringLiteral(">> 部位照片"));
    auto *photos = new QHBoxLayout(tbPhoto);
    // For each slot, the table holds the photo label's name followed by the names of the capture,
    // load and clear buttons.
    const char *names[2][4] = {{"imgOne", "btnCapOneImg", "btnAddOneImg", "btnDelOneImg"},
                               {"imgTwo", "btnCapTwoImg", "btnAddTwoImg", "btnDelTwoImg"}};
    for (int slot = 0; slot < 2; ++slot) {
        auto *box = new QWidget(tbPhoto);
        auto *l = new QVBoxLayout(box);
        imgPhoto[slot] = makeSkinPhotoBox(box, QLatin1String(names[slot][0]));
        l->addWidget(imgPhoto[slot], 1);
        auto *buttons = new QHBoxLayout;
        btnCapImg[slot] = smallButton(box, names[slot][1], QStringLiteral("摄像头拍像"));
        btnAddImg[slot] = smallButton(box, names[slot][2], QStringLiteral("装入照片"));
        btnDelImg[slot] = smallButton(box, names[slot][3], QStringLiteral("清除照片"));
        for (QPushButton *b : {btnCapImg[slot], btnAddImg[slot], btnDelImg[slot]})
            buttons->addWidget(b);
        l->addLayout(buttons);
        photos->addWidget(skinGroup(tbPhoto, slot == 0 ? QStringLiteral("部位照片一") : QStringLiteral("部位照片二"), box));
        // slot is captured by value, so each button acts on its own photo.
        connect(btnCapImg[slot], &QPushButton::clicked, this, [this, slot] { capture(slot); });
        connect(btnAddImg[slot], &QPushButton::clicked, this, [this, slot] { loadFile(slot); });
        connect(btnDelImg[slot], &QPushButton::clicked, this, [this, slot] { clearPhoto(slot); });
    }

    // The default ignores the slot. An empty result means the dialog was cancelled, and loadFile
    // then does nothing.
    chooseJpegFile = [this](int) {
        return chooseOpenFile(this, QStringLiteral("装入照片"), QString(),
                              QStringLiteral("JPEG Image File (*.jpg *.Jpg);;JPEG Image File (*.jpeg *.Jpeg)"));
    };
    pickPhrases = [this](const QString &type) { return pickSkinPhrases(context(), this, type); };

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::BtnSaveClick);
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnChoiceClientClick);
    connect(btnChoiceWaiter, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnChoiceWaiterClick);
    connect(btnBuWeiStatus, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnBuWeiStatusClick);
    connect(btnChoiceNotice, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnChoiceNoticeClick);
    connect(btnChoiceMethod, &QPushButton::clicked, this, &TFrmCs_ShinCheckDetail::btnChoiceMethodClick);
    // textEdited fires only on typing, but the combo's currentIndexChanged and QTextEdit's
    // textChanged also fire when the code changes them. That is why edited() returns early while
    // m_filling is set.
    for (QLineEdit *e : {EdtCardCode, EdtClientName, EdtBuWeiStatus, EdtCreateDate, EdtOperator})
        connect(e, &QLineEdit::textEdited, this, &TFrmCs_ShinCheckDetail::edited);
    connect(cbxBuWei, &QComboBox::currentIndexChanged, this, &TFrmCs_ShinCheckDetail::edited);
    for (QTextEdit *t : {EdtNoticeLog, EdtDoctorRxLog})
        connect(t, &QTextEdit::textChanged, this, &TFrmCs_ShinCheckDetail::edited);
}

SkinChecks TFrmCs_ShinCheckDetail::checks() const
{
    return SkinChecks(context().operatorDesk());
}

void TFrmCs_ShinCheckDetail::firstShow()
{
    FormShow();
}

void TFrmCs_ShinCheckDetail::FormShow()
{
    QList<SkinPhrase> parts;
    // If reading fails, parts stays empty and the combo holds only the blank item.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { parts = SkinBaseData(db(), context().clock).phrases(SkinItemType::BodyPart); });
    // m_filling stops the index changes from clear and addItem from copying a half-built combo
    // into m_check.
    m_filling = true;
    cbxBuWei->clear();
    // The blank first item is what findText matches for a check with no part, so such a check
    // selects index 0.
    cbxBuWei->addItem(QString());
    for (const SkinPhrase &p : parts)
        cbxBuWei->addItem(p.ItemName);
    m_filling = false;
    loadCheck();
}

bool TFrmCs_ShinCheckDetail::pending() const
{
    // A new check counts as pending even when untouched: right after begin(), stored is false, so
    // "[+]新增" refuses until the check is saved or deleted.
    return m_check && (!m_check->stored || m_changed);
}

void TFrmCs_ShinCheckDetail::loadCheck()
{
    pgc->setCurrentWidget(tbBase);
    std::optional<SkinCheck> found;
    SkinPhotos photos;
    // An OpenCheckLsh that is empty, or that check() cannot find, leads to a fresh check from
    // begin(). If the whole action fails, found stays empty and showCheck disables both tabs.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        if (!OpenCheckLsh.isEmpty())
            found = checks().check(OpenCheckLsh);
        if (found)
            photos = checks().photos(found->CheckLsh);
        else
            found = checks().begin();
    });
    m_check = found;
    m_cleared = {false, false};
    m_changed = false;
    showCheck();
    showSkinPhoto(imgPhoto[0], photos.one);
    showSkinPhoto(imgPhoto[1], photos.two);
}

void TFrmCs_ShinCheckDetail::showCheck()
{
    // With no check, the default SkinCheck blanks every widget.
    const SkinCheck c = m_check.value_or(SkinCheck{});
    m_filling = true;
    EdtCardCode->setText(c.CardCode);
    EdtClientName->setText(c.ClientName);
    int part = cbxBuWei->findText(c.BuWeiName);
    if (part < 0) {
        // A part renamed or deleted since: shown as stored.
        cbxBuWei->addItem(c.BuWeiName);
        part = cbxBuWei->count() - 1;
    }
    cbxBuWei->setCurrentIndex(part);
    EdtBuWeiStatus->setText(c.BuWeiStatus);
    EdtWaiterName->setText(c.WaiterName);
    EdtCreateDate->setText(c.CreateDate);
    EdtOperator->setText(c.Operator);
    setSkinRichText(EdtNoticeLog, c.NoticeLog);
    setSkinRichText(EdtDoctorRxLog, c.DoctorRxLog);
    m_filling = false;
    // Without a check (after "删除") nothing can be entered until "[+]新增".
    for (QWidget *w : {static_cast<QWidget *>(tbBase), static_cast<QWidget *>(tbPhoto)})
        w->setEnabled(m_check.has_value());
    // Photos are blanked only when there is no check; loadCheck shows a loaded check's photos
    // itself after this call.
    if (!m_check) {
        showSkinPhoto(imgPhoto[0], {});
        showSkinPhoto(imgPhoto[1], {});
    }
}

void TFrmCs_ShinCheckDetail::edited()
{
    if (m_filling || !m_check)
        return;
    // Every editable widget is copied back into m_check, with only the card code trimmed.
    // BtnSaveClick and the pickers also call this directly.
    m_check->CardCode = EdtCardCode->text().trimmed();
    m_check->ClientName = EdtClientName->text();
    m_check->BuWeiName = cbxBuWei->currentText();
    m_check->BuWeiStatus = EdtBuWeiStatus->text();
    m_check->CreateDate = EdtCreateDate->text();
    m_check->Operator = EdtOperator->text();
    m_check->NoticeLog = skinRichText(EdtNoticeLog);
    m_check->DoctorRxLog = skinRichText(EdtDoctorRxLog);
    m_changed = true;
}

void TFrmCs_ShinCheckDetail::btnAddClick()
{
    if (pending()) {
        prompter().information(QStringLiteral("请先保存,再新增!"));
        return;
    }
    // Clearing OpenCheckLsh makes loadCheck start a new check through begin().
    OpenCheckLsh.clear();
    loadCheck();
}

void TFrmCs_ShinCheckDetail::btnDelClick()
{
    if (!m_check) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::None))
        return;
    // Only a stored check is removed from the store; a check never saved is simply dropped. If the
    // removal fails, m_check is kept.
    if (m_check->stored) {
        const QString lsh = m_check->CheckLsh;
        if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { checks().remove(lsh); }))
            return;
    }
    m_check.reset();
    m_changed = false;
    showCheck();
}

void TFrmCs_ShinCheckDetail::BtnSaveClick()
{
    if (!m_check)
        return;
    // This catches any widget text not yet copied into m_check.
    edited();
    std::array<PhotoSlotChange, 2> photos;
    for (int slot = 0; slot < 2; ++slot) {
        // A loaded file takes precedence over a clear: after clearing a slot and then loading a
        // new file into it, the slot sends FromFile, provided its label still shows the photo. A
        // slot with neither a file nor a clear keeps the default PhotoSlotChange.
        if (skinPhotoShown(imgPhoto[slot]) && !m_photoFile[slot].isEmpty())
            photos[slot] = {PhotoSlotChange::Kind::FromFile, m_photoFile[slot]};
        else if (m_cleared[slot])
            photos[slot] = {PhotoSlotChange::Kind::Clear, {}};
    }
    // The copy replaces m_check only when the result reports saved, so a refused save leaves the
    // window's check and its stored flag as they were.
    SkinCheck saving = *m_check;
    std::optional<SkinCheckSaved> saved =
        screenResult(prompter(), QStringLiteral("保存失败,客户编号重复!"), [&] { return checks().save(saving, photos); });
    if (!saved)
        return;
    if (saved->saved) {
        m_check = saving;
        m_changed = false;
        m_cleared = {false, false};
        m_filling = true;
        // Only the state text is written back from the saved copy, and m_filling keeps that write
        // from counting as an edit.
        EdtBuWeiStatus->setText(m_check->BuWeiStatus);
        m_filling = false;
    }
    // The store's message is shown whether or not the check was saved.
    prompter().information(saved->message);
}

void TFrmCs_ShinCheckDetail::btnChoiceClientClick()
{
    if (!m_check)
        return;
    // The picked customer's card code, face ID, group ID and name replace those in m_check, and
    // showCheck refreshes the widgets. A cancelled pick changes nothing.
    if (const auto c = pickSkinCustomer(context(), prompter(), this)) {
        m_check->CardCode = c->CardCode;
        m_check->CardFaceID = c->CardFaceID;
        m_check->CardGroupID = c->CardGroupID;
        m_check->ClientName = c->ClientName;
        m_changed = true;
        showCheck();
    }
}

void TFrmCs_ShinCheckDetail::takeCard(const QString &number)
{
    if (!m_check)
        return;
    // The number read from the card goes through fillSkinMember and is applied just like a picked
    // customer.
    if (const auto c = fillSkinMember(context(), prompter(), number)) {
        m_check->CardCode = c->CardCode;
        m_check->CardFaceID = c->CardFaceID;
        m_check->CardGroupID = c->CardGroupID;
        m_check->ClientName = c->ClientName;
        m_changed = true;
        showCheck();
    }
}

void TFrmCs_ShinCheckDetail::btnChoiceWaiterClick()
{
    if (!m_check)
        return;
    // The employee picker is an optional service; when it is absent, the user is told the feature
    // is not yet available.
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("员工选择"));
        return;
    }
    const EmployeeChoice e = picker->pickEmployee(context(), this);
    // If either the code or the name is empty, nothing changes.
    if (e.EmployeSN.isEmpty() || e.EmployeName.isEmpty())
        return;
    m_check->WaiterCode = e.EmployeSN;
    m_check->WaiterName = e.EmployeName;
    m_changed = true;
    showCheck();
}

void TFrmCs_ShinCheckDetail::btnBuWeiStatusClick()
{
    if (!m_check)
        return;
    const QString picked = pickPhrases(SkinItemType::PartState);
    // addPickedStates merges the pick into the current text. An unchanged result means there is
    // nothing to record.
    const QString state = addPickedStates(EdtBuWeiStatus->text(), picked);
    if (state == EdtBuWeiStatus->text())
        return;
    EdtBuWeiStatus->setText(state);
    // setText does not emit textEdited, so the change has to be copied into m_check explicitly.
    edited();
}

void TFrmCs_ShinCheckDetail::btnChoiceNoticeClick()
{
    if (!m_check)
        return;
    const QString picked = pickPhrases(SkinItemType::Notice);
    // An empty result or "n" means nothing was picked.
    if (picked.isEmpty() || picked == QLatin1String("n"))
        return;
    setSkinRichText(EdtNoticeLog, addPickedLine(skinRichText(EdtNoticeLog), picked));
    edited();
}

void TFrmCs_ShinCheckDetail::btnChoiceMethodClick()
{
    if (!m_check)
        return;
    const QString picked = pickPhrases(SkinItemType::Method);
    if (picked.isEmpty() || picked == QLatin1String("n"))
        return;
    setSkinRichText(EdtDoctorRxLog, addPickedLine(skinRichText(EdtDoctorRxLog), picked));
    edited();
}

void TFrmCs_ShinCheckDetail::takePhotoFile(int slot, const QString &file)
{
    // The file is remembered for BtnSaveClick. m_changed is set directly because no widget signal
    // reports a new photo.
    m_photoFile[slot] = file;
    showSkinPhotoFile(imgPhoto[slot], file);
    m_changed = true;
}

void TFrmCs_ShinCheckDetail::capture(int slot)
{
    if (!m_check)
        return;
    const QString path = TakeVideoPhoto(context());
    // "n" means no photo was taken.
    if (path != QLatin1String("n"))
        takePhotoFile(slot, path);
}

void TFrmCs_ShinCheckDetail::loadFile(int slot)
{
    if (!m_check)
        return;
    const QString file = chooseJpegFile(slot);
    if (!file.isEmpty())
        takePhotoFile(slot, file);
}

void TFrmCs_ShinCheckDetail::clearPhoto(int slot)
{
    if (!m_check)
        return;
    // The slot is marked so that save sends a Clear, unless a file is loaded into it again before
    // saving.
    m_cleared[slot] = true;
    showSkinPhoto(imgPhoto[slot], {});
    m_changed = true;
}

void TFrmCs_ShinCheckDetail::closeEvent(QCloseEvent *e)
{
    // A new check never saved was never written: nothing to drop but the
    // window's copy; an unsaved change to a stored check is not saved.
    m_check.reset();
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::customer

#include "moc_UntCs_ShinCheckDetail.cpp"
