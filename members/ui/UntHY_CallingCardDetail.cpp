/*
 * Edits business cards one at a time on PeopleDetailWindow. setRecords passes in a list and a
 * clamped current index. showRecord fills the boxes from a row and, for a stored card, loads its
 * picture from the head office. Picture edits are tracked apart from the text: m_pictureFile holds
 * a newly loaded file and m_pictureCleared records a clearing. saveRecord turns them into a
 * PictureChange, writes the card with saveCallingCard and, only on success, puts the edited card
 * back into the list.
 */
#include "members/ui/UntHY_CallingCardDetail.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::members {

TFrmHY_CallingCardDetail::TFrmHY_CallingCardDetail(AppContext &ctx, QWidget *parent)
    : PeopleDetailWindow(ctx, PeopleList::CallingCards, parent)
{
    setObjectName(QStringLiteral("FrmHY_CallingCardDetail"));
    setWindowTitle(QStringLiteral("名片夹管理"));
    pgc->setTabText(0, QStringLiteral("名片资料"));
    auto *outer = new QHBoxLayout(TabSheet1);
    auto *left = new QWidget(TabSheet1);
    auto *grid = new QGridLayout(left);
    outer->addWidget(left, 1);
    EdtName = field(grid, 0, 0, QStringLiteral("姓名"), "EdtName");
    auto *sexLabel = new QLabel(QStringLiteral("性别"), left);
    sexLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(sexLabel, 0, 2);
    cbxSex = new QComboBox(left);
    cbxSex->setObjectName(QStringLiteral("cbxSex"));
    cbxSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    grid->addWidget(cbxSex, 0, 3);
    auto *typeLabel = new QLabel(QStringLiteral("关系"), left);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(typeLabel, 1, 0);
    // The base class's type combo is moved into this page's grid.
    cbxType->setParent(left);
    cbxType->setObjectName(QStringLiteral("cbxCallingCardType"));
    grid->addWidget(cbxType, 1, 1);
    EdtCorpName = field(grid, 1, 2, QStringLiteral("公司名称"), "EdtCorpName");
    EdtDuty = field(grid, 2, 0, QStringLiteral("职位"), "EdtDuty");
    EdtMobile = field(grid, 2, 2, QStringLiteral("手机"), "EdtMobile");
    EdtPhone = field(grid, 3, 0, QStringLiteral("电话"), "EdtPhone");
    EdtFax = field(grid, 3, 2, QStringLiteral("传真"), "EdtFax");
    EdtEmail = field(grid, 4, 0, QStringLiteral("邮件地址"), "EdtEmail");
    EdtHttp = field(grid, 4, 2, QStringLiteral("网址"), "EdtHttp");
    EdtAddress = field(grid, 5, 0, QStringLiteral("地址"), "EdtAddress");
    EdtPostcode = field(grid, 5, 2, QStringLiteral("邮编"), "EdtPostcode");
    EdtBirthday = field(grid, 6, 0, QStringLiteral("生日"), "EdtBirthday");
    EdtMemo = field(grid, 7, 0, QStringLiteral("备注"), "EdtMemo");
    grid->setRowStretch(8, 1);

    auto *right = new QVBoxLayout;
    imgCard = new QLabel(TabSheet1);
    imgCard->setObjectName(QStringLiteral("imgCard"));
    imgCard->setFixedSize(300, 190);
    imgCard->setFrameShape(QFrame::Box);
    imgCard->setAlignment(Qt::AlignCenter);
    right->addWidget(imgCard);
    auto *buttons = new QHBoxLayout;
    btnLoadImg = new QPushButton(QStringLiteral("装入"), TabSheet1);
    btnLoadImg->setObjectName(QStringLiteral("btnLoadImg"));
    btnDelImg = new QPushButton(QStringLiteral("清除"), TabSheet1);
    btnDelImg->setObjectName(QStringLiteral("btnDelImg"));
    for (QPushButton *b : {btnLoadImg, btnDelImg}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    right->addStretch(1);
    outer->addLayout(right);
    connect(btnLoadImg, &QPushButton::clicked, this, [this] { btnLoadImgClick(); });
    connect(btnDelImg, &QPushButton::clicked, this, &TFrmHY_CallingCardDetail::btnDelImgClick);
    connect(cbxSex, &QComboBox::currentTextChanged, this, [this] { edited(); });
}

void TFrmHY_CallingCardDetail::setRecords(QList<CallingCard> rows, int current)
{
    m_rows = std::move(rows);
    // Clamps the index into the list. For example, current 7 with 5 rows gives 4, a negative value
    // gives 0, and an empty list gives -1.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, current, int(m_rows.size()) - 1);
}

void TFrmHY_CallingCardDetail::appendNew()
{
    m_rows.append(newCallingCard(m_ho, context().clock, context().session.hotelId()));
}

void TFrmHY_CallingCardDetail::showRecord(int row)
{
    // A row of -1 shows an empty card.
    const CallingCard c = row >= 0 ? m_rows.at(row) : CallingCard();
    EdtName->setText(c.Name);
    cbxSex->setCurrentText(c.Sex);
    showType(c.CallingCardTypeID);
    EdtCorpName->setText(c.CorpName);
    EdtDuty->setText(c.Duty);
    EdtMobile->setText(c.Mobile);
    EdtPhone->setText(c.Phone);
    EdtFax->setText(c.Fax);
    EdtEmail->setText(c.Email);
    EdtHttp->setText(c.Http);
    EdtAddress->setText(c.Address);
    EdtPostcode->setText(c.Postcode);
    EdtBirthday->setText(c.Birthday);
    EdtMemo->setText(c.Memo);
    // Picture state is reset for each shown record, so a pending load or clear never carries over
    // to another card.
    m_pictureFile.clear();
    m_pictureCleared = false;
    imgCard->clear();
    // New records, and the empty row, have no stored picture to fetch.
    if (row >= 0 && !m_isNew) {
        QByteArray bytes;
        // Failures are not reported; bytes then stays empty and no picture is shown.
        runQuietly(QStringLiteral("business card picture"), [&] { bytes = loadCallingCardPicture(m_ho, c.CardCode); });
        QPixmap p;
        // A stored value that is no picture is ignored.
        if (p.loadFromData(bytes))
            imgCard->setPixmap(p.scaled(imgCard->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    EdtName->setFocus();
}

void TFrmHY_CallingCardDetail::btnLoadImgClick(const QString &file)
{
    // A non-empty file argument skips the file dialog.
    const QString path = file.isEmpty() ? QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(),
                                                                       QStringLiteral("JPEG (*.jpg *.jpeg *.JPG *.JPEG)"), nullptr,
                                                                       QFileDialog::DontUseNativeDialog)
                                        : file;
    QFile f(path);
    QPixmap p;
    // A cancelled choice, an unreadable file or data that is no picture leaves the current picture
    // and its pending state as they were.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || !p.loadFromData(f.readAll()))
        return;
    imgCard->setPixmap(p.scaled(imgCard->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_pictureFile = path;
    m_pictureCleared = false;
    edited();
}

void TFrmHY_CallingCardDetail::btnDelImgClick()
{
    imgCard->clear();
    m_pictureFile.clear();
    // Marks the clearing so that saveRecord sends PictureChange::clear.
    m_pictureCleared = true;
    edited();
}

bool TFrmHY_CallingCardDetail::saveRecord(int row, bool isNew)
{
    // The card is edited as a copy; m_rows is updated only after a successful save, so a failed
    // check leaves the list unchanged.
    CallingCard c = m_rows.at(row);
    c.Name = EdtName->text();
    if (c.Name.trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入姓名!"));
        EdtName->setFocus();
        return false;
    }
    c.CallingCardTypeID = chosenType();
    if (c.CallingCardTypeID.isEmpty()) {
        prompter().information(QStringLiteral("请选择关系!"));
        cbxType->setFocus();
        return false;
    }
    if (!datesValid({EdtBirthday}))
        return false;
    c.Sex = cbxSex->currentText();
    c.CorpName = EdtCorpName->text();
    c.Duty = EdtDuty->text();
    c.Mobile = EdtMobile->text();
    c.Phone = EdtPhone->text();
    c.Fax = EdtFax->text();
    c.Email = EdtEmail->text();
    c.Http = EdtHttp->text();
    c.Address = EdtAddress->text();
    c.Postcode = EdtPostcode->text();
    c.Birthday = EdtBirthday->text().trimmed();
    c.Memo = EdtMemo->text();
    // A loaded file takes priority over a clearing. If that file cannot be reopened, the change
    // falls back to clear or keep.
    PictureChange picture = m_pictureCleared ? PictureChange::clear() : PictureChange::keep();
    if (!m_pictureFile.isEmpty()) {
        QFile f(m_pictureFile);
        if (f.open(QIODevice::ReadOnly))
            picture = PictureChange::set(f.readAll());
    }
    const auto stored =
        screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return saveCallingCard(m_ho, c, isNew, picture); });
    // An empty result means the call failed and screenResult has already reported it; a false
    // result is a refused save.
    if (!stored)
        return false;
    if (!*stored) {
        prompter().information(QStringLiteral("保存失败!"));
        return false;
    }
    m_rows[row] = c;
    // After a successful save, the written picture is no longer pending.
    m_pictureFile.clear();
    m_pictureCleared = false;
    return true;
}

void TFrmHY_CallingCardDetail::deleteRecord(int row)
{
    // Deletion errors are not shown to the user.
    runQuietly(QStringLiteral("business card delete"), [&] { deleteCallingCard(m_ho, m_rows.at(row).CardCode); });
}

} // namespace lumba::members

#include "moc_UntHY_CallingCardDetail.cpp"
