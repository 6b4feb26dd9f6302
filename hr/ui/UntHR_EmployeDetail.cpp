/*
 * Edits employees in place on the list's RowTableModel. m_row indexes the row shown, or is -1 for
 * a new record, and 前项 and 后项 step through the same rows. The constructor moves the designer
 * form's tabs into the pop window and connects every input to markEditing; m_filling silences that
 * while code fills the widgets, so m_editing reflects operator changes only. showRecord fills the
 * widgets from an Employee, editedEmployee reads them back over the stored row, and BtnSaveClick
 * checks the record, saves it with the photo changes and the number it was shown under, then
 * replaces or appends the model row. Each photo page holds a pending file or a cleared flag until
 * the save.
 */
#include "hr/ui/UntHR_EmployeDetail.h"
#include "core/ui/FileDialogs.h"
#include "ui_UntHR_EmployeDetail.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "hr/HrBaseData.h"
#include "core/ui/dialogs/RichTextDialog.h"
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace lumba::hr {

namespace {

// The birthday editor's minimum. With the special value text it displays blank and stands for "no
// birthday"; it is converted to and from an invalid QDate.
const QDate kNoBirthday(1900, 1, 1);

void setChoice(QComboBox *box, const QString &text)
{
    // Text that is not in the list gives index -1 and no selection.
    box->setCurrentIndex(box->findText(text));
}

void setKeyed(QComboBox *box, const QString &key)
{
    box->setCurrentIndex(box->findData(key));
}

QString keyOf(const QComboBox *box)
{
    // No selection reads as an empty key.
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

bool showPicture(QLabel *frame, const QByteArray &bytes)
{
    // Bytes that do not decode as an image clear the frame and return false, which setPhotoFile
    // uses to reject a bad file.
    const QImage img = QImage::fromData(bytes);
    if (img.isNull()) {
        frame->clear();
        return false;
    }
    // The image is scaled to the label's size at this moment, keeping its aspect ratio.
    frame->setPixmap(QPixmap::fromImage(img).scaled(frame->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

} // namespace

TFrmHR_EmployeDetail::TFrmHR_EmployeDetail(AppContext &ctx, RowTableModel<Employee> &rows, int currentRow, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_ui(std::make_unique<Ui::UntHR_EmployeDetail>()), m_rows(rows), m_row(currentRow)
{
    setObjectName(QStringLiteral("TFrmHR_EmployeDetail"));
    setWindowTitle(QStringLiteral("员工管理"));
    resize(940, 640);

    btnDel->hide();
    // The three buttons go into Panel1 before BtnSave.
    btnAdd = insertBarButton(Panel1, "btnAdd", QStringLiteral("新增"), BtnSave);
    btnPrior = insertBarButton(Panel1, "btnPrior", QStringLiteral("前项"), BtnSave);
    btnNext = insertBarButton(Panel1, "btnNext", QStringLiteral("后项"), BtnSave);

    // The form's pages become the window's pages.
    auto *holder = new QWidget(this);
    m_ui->setupUi(holder);
    // The placeholder first tab is removed and deleted. Each form page is then taken from index 0
    // until the form's tab widget is empty, so the pages keep their order. TabSheet1 is pointed at
    // the first moved page, so code that uses it still finds a live page.
    pgc->removeTab(0);
    delete TabSheet1;
    while (m_ui->tabs->count() > 0) {
        QWidget *page = m_ui->tabs->widget(0);
        const QString title = m_ui->tabs->tabText(0);
        m_ui->tabs->removeTab(0);
        pgc->addTab(page, title);
    }
    TabSheet1 = pgc->widget(0);
    // The hidden holder keeps the form's now-empty top widgets.
    holder->hide();

    m_card.frame = m_ui->imgCardImage;
    m_life.frame = m_ui->imgLifePicture;
    m_ui->EdtBirthday->setMinimumDate(kNoBirthday);
    m_ui->EdtBirthday->setSpecialValueText(QStringLiteral(" "));
    m_ui->lblSNNote->setStyleSheet(QStringLiteral("color: red"));

    connect(btnAdd, &QPushButton::clicked, this, &TFrmHR_EmployeDetail::btnAddClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmHR_EmployeDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmHR_EmployeDetail::btnNextClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_EmployeDetail::BtnSaveClick);
    connect(m_ui->btnDepartment, &QPushButton::clicked, this, &TFrmHR_EmployeDetail::btnDepartmentClick);
    connect(m_ui->btnLoadCardImage, &QPushButton::clicked, this, [this] { loadPhoto(true); });
    connect(m_ui->btnLoadLifePicture, &QPushButton::clicked, this, [this] { loadPhoto(false); });
    connect(m_ui->btnCameraCardImage, &QPushButton::clicked, this, [this] { cameraPhoto(true); });
    connect(m_ui->btnCameraLifePicture, &QPushButton::clicked, this, [this] { cameraPhoto(false); });
    connect(m_ui->btnClearCardImage, &QPushButton::clicked, this, [this] { clearPhoto(true); });
    connect(m_ui->btnClearLifePicture, &QPushButton::clicked, this, [this] { clearPhoto(false); });

    // Any change the operator makes puts the record into edit.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, &TFrmHR_EmployeDetail::markEditing);
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmHR_EmployeDetail::markEditing);
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, &TFrmHR_EmployeDetail::markEditing);
    connect(m_ui->EdtBirthday, &QDateEdit::dateChanged, this, &TFrmHR_EmployeDetail::markEditing);
    connect(m_ui->EdtShowOrder, &QSpinBox::valueChanged, this, &TFrmHR_EmployeDetail::markEditing);
    connect(m_ui->EdtJianLi, &QTextEdit::textChanged, this, &TFrmHR_EmployeDetail::markEditing);
    // Double-clicks on the resume's viewport reach eventFilter, which opens the rich-text editor.
    m_ui->EdtJianLi->viewport()->installEventFilter(this);
}

TFrmHR_EmployeDetail::~TFrmHR_EmployeDetail() = default;

void TFrmHR_EmployeDetail::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    fillLookups();
    // Add mode, or a row index out of range, starts on a new record.
    if (EditMode == QLatin1String("add") || !m_rows.isRow(m_row)) {
        NewEmployee();
        return;
    }
    showRecord(m_rows.row(m_row));
    ShowPhotos();
}

void TFrmHR_EmployeDetail::fillLookups()
{
    // Adding items changes each combo's index and would call markEditing; the flag keeps that from
    // counting.
    m_filling = true;
    runQuietly(QStringLiteral("employee editor lookups"), [&] {
        HrBaseData data(db(), context().clock);
        for (const CodeItem &t : data.items(CodeList::EmployeType))
            m_ui->cbxEmployeType->addItem(t.name, t.id);
        for (const CodeItem &z : data.items(CodeList::Position))
            m_ui->cbxZhiWei->addItem(z.name, z.name);
        for (const CodeItem &l : data.technicianLevels())
            m_ui->cbxWaiterLevel->addItem(l.name, l.id);
        for (const CodeItem &r : data.commissionRules())
            m_ui->cbxWaiterGzRule->addItem(r.name, r.id);
    });
    m_filling = false;
}

void TFrmHR_EmployeDetail::markEditing()
{
    if (!m_filling)
        m_editing = true;
}

void TFrmHR_EmployeDetail::showRecord(const Employee &e)
{
    m_filling = true;
    Ui::UntHR_EmployeDetail &u = *m_ui;
    // m_shownSN is the number the record had when shown, later handed to the save as the old
    // number. It is empty for a new record (m_row -1).
    m_shownSN = m_row < 0 ? QString() : e.EmployeSN;
    u.EdtEmployeSN->setText(e.EmployeSN);
    u.EdtEmployeName->setText(e.EmployeName);
    // A record made without asking (the first administrator) has no sex:
    // neither choice shows until one is made.
    const bool noSex = e.Sex.trimmed().isEmpty();
    // Auto-exclusivity is off while setting, because Qt ignores unchecking the checked button of
    // an exclusive group. Without this, a record without a sex shown after a male one would keep 男
    // ticked.
    for (QRadioButton *rb : {u.rbMale, u.rbFemale})
        rb->setAutoExclusive(!noSex);
    u.rbMale->setChecked(e.Sex == QStringLiteral("男"));
    u.rbFemale->setChecked(!noSex && e.Sex != QStringLiteral("男"));
    for (QRadioButton *rb : {u.rbMale, u.rbFemale})
        rb->setAutoExclusive(true);
    setChoice(u.cbxNation, e.Nation);
    u.EdtCardCode->setText(e.CardCode);
    u.EdtPhone->setText(e.Phone);
    setKeyed(u.cbxEmployeType, e.EmployeTypeID);
    u.EdtBirthday->setDate(e.Birthday.isValid() ? e.Birthday : kNoBirthday);
    u.EdtWorkDate->setText(e.WorkDate);
    setChoice(u.cbxKulturLevel, e.KulturLevel);
    u.EdtDepartmentName->setText(e.DepartmentName);
    // The department code travels as a property on the name field; editedEmployee reads it back
    // and btnDepartmentClick sets it.
    u.EdtDepartmentName->setProperty("DepartmentSN", e.DepartmentSN);
    u.EdtBankAccount->setText(e.BankAccount);
    u.EdtIntroducer->setText(e.introducer);
    u.rbFrockYes->setChecked(e.isFrock);
    u.rbFrockNo->setChecked(!e.isFrock);
    u.EdtDepositaMoney->setValue(e.DepositaMoney);
    u.chkSaler->setChecked(e.isSaler);
    u.chkOnline->setChecked(e.isOnline);
    u.rbMarried->setChecked(e.Marriage == QStringLiteral("已婚"));
    u.rbUnmarried->setChecked(e.Marriage != QStringLiteral("已婚"));
    u.EdtJiGuan->setText(e.JiGuan);
    u.EdtNeedWaiter->setChecked(e.isWaiter);
    setKeyed(u.cbxWaiterLevel, e.WaiterLevelID);
    u.EdtShiftCardCode->setText(e.ShiftCardCode);
    // The password is never shown. The field starts empty, the placeholder tells whether one is
    // set, and whatever is typed goes into the save as it is.
    u.EdtShiftCardPwd->clear();
    u.EdtShiftCardPwd->setPlaceholderText(e.hasShiftCardPwd ? QStringLiteral("已设置,不改请留空") : QString());
    setKeyed(u.cbxWaiterGzRule, e.WaiterGzRuleID);
    u.EdtSchool->setText(e.School);
    u.EdtZhuanYe->setText(e.ZhuanYe);
    u.EdtAddress->setText(e.Address);
    u.EdtEmail->setText(e.Email);
    u.EdtPostcode->setText(e.Postcode);
    u.EdtTelPhone->setText(e.TelPhone);
    u.EdtHandSet->setText(e.HandSet);
    u.EdtShowOrder->setValue(e.ShowOrder);
    u.EdtMemo->setText(e.Memo);
    setChoice(u.cbxZzmm, e.Zzmm);
    setKeyed(u.cbxZhiWei, e.ZhiWei);
    u.EdtJianLi->setHtml(e.JianLi);
    m_filling = false;
    // Showing a record ends any edit state.
    m_editing = false;
    // Pending photo files and cleared flags are reset. The frames keep their pixmaps until
    // ShowPhotos or NewEmployee redraws or clears them.
    m_card = {m_card.frame, {}, false};
    m_life = {m_life.frame, {}, false};
    // Records the input as shown, which hasUnsavedInput compares against.
    m_shownInput.take(this);
}

bool TFrmHR_EmployeDetail::hasUnsavedInput() const
{
    const auto photoChanged = [](const PhotoPage &p) { return !p.file.isEmpty() || p.cleared; };
    // Both must hold: an operator edit, and either input that differs from what was shown or a
    // pending photo change.
    return m_editing && (m_shownInput.changed() || photoChanged(m_card) || photoChanged(m_life));
}

Employee TFrmHR_EmployeDetail::editedEmployee() const
{
    const Ui::UntHR_EmployeDetail &u = *m_ui;
    // Starting from the stored row keeps fields the form has no widget for. A new record starts
    // from newEmployee with a null date.
    Employee e = m_rows.isRow(m_row) ? m_rows.row(m_row) : EmployeeRecords::newEmployee(context().session.hotelId(), {});
    e.EmployeSN = u.EdtEmployeSN->text().trimmed();
    e.EmployeName = u.EdtEmployeName->text().trimmed();
    e.Sex = u.rbMale->isChecked()     ? QStringLiteral("男")
            : u.rbFemale->isChecked() ? QStringLiteral("女")
                                      : QString(); // never chosen
    e.Nation = u.cbxNation->currentText();
    e.CardCode = u.EdtCardCode->text().trimmed();
    e.Phone = u.EdtPhone->text().trimmed();
    e.EmployeTypeID = keyOf(u.cbxEmployeType);
    e.EmployeTypeName = u.cbxEmployeType->currentText();
    // The blank birthday maps back to an invalid date.
    e.Birthday = u.EdtBirthday->date() == kNoBirthday ? QDate() : u.EdtBirthday->date();
    e.WorkDate = u.EdtWorkDate->text().trimmed();
    e.KulturLevel = u.cbxKulturLevel->currentText();
    e.DepartmentSN = u.EdtDepartmentName->property("DepartmentSN").toString();
    e.DepartmentName = u.EdtDepartmentName->text();
    e.BankAccount = u.EdtBankAccount->text().trimmed();
    e.introducer = u.EdtIntroducer->text().trimmed();
    e.isFrock = u.rbFrockYes->isChecked();
    Money deposit;
    // Input that does not parse as money is saved as Money().
    e.DepositaMoney = u.EdtDepositaMoney->value(&deposit) ? deposit : Money();
    e.isSaler = u.chkSaler->isChecked();
    e.isOnline = u.chkOnline->isChecked();
    e.Marriage = u.rbMarried->isChecked() ? QStringLiteral("已婚") : QStringLiteral("未婚");
    e.JiGuan = u.EdtJiGuan->text().trimmed();
    e.isWaiter = u.EdtNeedWaiter->isChecked();
    e.WaiterLevelID = keyOf(u.cbxWaiterLevel);
    e.ShiftCardCode = u.EdtShiftCardCode->text().trimmed();
    e.WaiterGzRuleID = keyOf(u.cbxWaiterGzRule);
    e.School = u.EdtSchool->text().trimmed();
    e.ZhuanYe = u.EdtZhuanYe->text().trimmed();
    e.Address = u.EdtAddress->text().trimmed();
    e.Email = u.EdtEmail->text().trimmed();
    e.Postcode = u.EdtPostcode->text().trimmed();
    e.TelPhone = u.EdtTelPhone->text().trimmed();
    e.HandSet = u.EdtHandSet->text().trimmed();
    e.ShowOrder = u.EdtShowOrder->value();
    e.Memo = u.EdtMemo->text().trimmed();
    e.Zzmm = u.cbxZzmm->currentText();
    e.ZhiWei = keyOf(u.cbxZhiWei);
    // A resume of only whitespace is stored empty rather than as an HTML shell.
    e.JianLi = u.EdtJianLi->toPlainText().trimmed().isEmpty() ? QString() : u.EdtJianLi->toHtml();
    return e;
}

void TFrmHR_EmployeDetail::NewEmployee()
{
    pgc->setCurrentIndex(0);
    // m_row -1 marks a new record for showRecord, editedEmployee and the save.
    m_row = -1;
    showRecord(EmployeeRecords::newEmployee(context().session.hotelId(), context().clock.today()));
    m_editing = true; // a new row counts as being inserted
    // showRecord leaves the frames alone, so the previous record's photos are cleared here.
    m_card.frame->clear();
    m_life.frame->clear();
    m_ui->EdtEmployeSN->setFocus();
}

void TFrmHR_EmployeDetail::ShowPhotos()
{
    if (!m_rows.isRow(m_row))
        return;
    const auto photos = screenResult(prompter(), QStringLiteral("操作失败!"),
                                     [&] { return EmployeeRecords(db()).photos(m_rows.row(m_row).EmployeSN); });
    // If loading fails, both frames are cleared.
    showPicture(m_card.frame, photos ? photos->CardImage : QByteArray());
    showPicture(m_life.frame, photos ? photos->LifePicture : QByteArray());
}

void TFrmHR_EmployeDetail::btnAddClick()
{
    // m_editing stays set until showRecord runs again, for example after a save, and NewEmployee
    // sets it. Pressing 新增 twice without saving therefore gives the message the second time.
    if (m_editing) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    NewEmployee();
}

void TFrmHR_EmployeDetail::moveTo(int row)
{
    if (m_editing) {
        prompter().information(QStringLiteral("请先保存，再操作!"));
        return;
    }
    // Steps before row 0 or past the last row do nothing.
    if (!m_rows.isRow(row))
        return;
    m_row = row;
    showRecord(m_rows.row(row));
    ShowPhotos();
}

void TFrmHR_EmployeDetail::btnPriorClick()
{
    // From a new record, m_row -1 would give -2, but m_editing is set for a new record, so the
    // prompt appears first.
    moveTo(m_row - 1);
}

void TFrmHR_EmployeDetail::btnNextClick()
{
    moveTo(m_row + 1);
}

void TFrmHR_EmployeDetail::btnDepartmentClick()
{
    TFrmHR_DepartmentChoice picker(context(), this);
    picker.ShowModal();
    // An empty DepartmentSN means the picker was cancelled.
    if (picker.DepartmentSN.isEmpty())
        return;
    m_ui->EdtDepartmentName->setText(picker.DepartmentName);
    m_ui->EdtDepartmentName->setProperty("DepartmentSN", picker.DepartmentSN);
    // Set by hand because setText does not emit textEdited.
    m_editing = true;
}

void TFrmHR_EmployeDetail::setPhotoFile(PhotoPage &page, const QString &file)
{
    QFile f(file);
    // A file that cannot be opened or is not an image leaves the page as it was.
    if (!f.open(QIODevice::ReadOnly) || !showPicture(page.frame, f.readAll()))
        return;
    page.file = file;
    page.cleared = false;
    m_editing = true;
}

void TFrmHR_EmployeDetail::loadPhoto(bool cardImage, const QString &file)
{
    QString path = file;
    // An empty argument opens the chooser. A cancelled chooser returns empty, and nothing changes.
    if (path.isEmpty())
        path = chooseOpenFile(this, QStringLiteral("打开"), QString(),
                              QStringLiteral("JPEG Image File (*.jpg *.Jpg *.JPG);;JPEG Image File (*.jpeg *.Jpeg *.JPEG)"));
    if (!path.isEmpty())
        setPhotoFile(photoPage(cardImage), path);
}

void TFrmHR_EmployeDetail::cameraPhoto(bool cardImage)
{
    const QString path = TakeVideoPhoto(context());
    // A result of "n" is ignored; any other result is taken as a file path.
    if (path != QLatin1String("n"))
        setPhotoFile(photoPage(cardImage), path);
}

void TFrmHR_EmployeDetail::clearPhoto(bool cardImage)
{
    PhotoPage &page = photoPage(cardImage);
    page.frame->clear();
    page.file.clear();
    page.cleared = true;
    m_editing = true;
}

std::optional<PhotoChange> TFrmHR_EmployeDetail::photoChange(const PhotoPage &page) const
{
    // A pending file is read again at save time. If it can no longer be opened, the result is
    // nullopt and BtnSaveClick stops. Without a file, a clear beats nothing, and with neither the
    // stored photo is kept.
    if (!page.file.isEmpty()) {
        QFile f(page.file);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return PhotoChange::set(f.readAll());
    }
    return page.cleared ? PhotoChange::clear() : PhotoChange::keep();
}

void TFrmHR_EmployeDetail::editResume()
{
    RichTextDialog dlg(QStringLiteral("简历经验"), m_ui->EdtJianLi->toHtml(), this);
    // The edited HTML replaces the resume only when the dialog is accepted. The textChanged
    // connection then marks the record as edited.
    if (dlg.exec() == QDialog::Accepted)
        m_ui->EdtJianLi->setHtml(dlg.html());
}

bool TFrmHR_EmployeDetail::eventFilter(QObject *watched, QEvent *event)
{
    // The base window filters the whole application, so this runs before the form is built.
    if (event->type() == QEvent::MouseButtonDblClick && m_ui->EdtJianLi && watched == m_ui->EdtJianLi->viewport()) {
        editResume();
        return true;
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

void TFrmHR_EmployeDetail::BtnSaveClick()
{
    const Employee edited = editedEmployee();
    // Validation runs before any file or database work.
    const EmployeeRecords::Check check = EmployeeRecords::check(edited);
    if (check != EmployeeRecords::Check::Ok) {
        prompter().information(EmployeeRecords::checkText(check));
        return;
    }
    const std::optional<PhotoChange> card = photoChange(m_card);
    const std::optional<PhotoChange> life = photoChange(m_life);
    if (!card || !life) {
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    // The save gets the edited record, the number it was shown under, both photo changes and the
    // typed password.
    const EmployeeSave save{edited, m_shownSN, *card, *life, m_ui->EdtShiftCardPwd->text()};
    std::optional<Employee> stored;
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        EmployeeRecords records(db());
        const EmployeeRecords::SaveResult r = records.save(save);
        // The stored row is read back inside the same call, so the model receives what the
        // database now holds.
        if (r == EmployeeRecords::SaveResult::Saved)
            stored = records.find(edited.EmployeSN);
        return r;
    });
    if (!result)
        return;
    // A duplicate number keeps the screen as it is, so the number can be corrected and saved
    // again.
    if (*result == EmployeeRecords::SaveResult::DuplicateNumber) {
        prompter().information(QStringLiteral("工号重复,保存失败!"));
        return;
    }
    // Saved but not found again: the model and the screen are left alone.
    if (!stored)
        return;
    // A new record is appended and m_row becomes its index, so the next save updates that row.
    if (m_rows.isRow(m_row))
        m_rows.setRow(m_row, *stored);
    else
        m_row = m_rows.appendRow(*stored);
    // Showing the stored record resets m_editing and the photo state, and sets m_shownSN to the
    // saved number.
    showRecord(*stored);
    prompter().information(QStringLiteral("保存成功!"));
}

} // namespace lumba::hr

#include "moc_UntHR_EmployeDetail.cpp"
