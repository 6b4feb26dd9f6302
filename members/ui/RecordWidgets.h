/*
 * Builds the widgets that the client and card record windows share: plain edit boxes, amount spin
 * boxes, drop-down lists whose item data equal their text, a picture tab with its buttons, and the
 * 相关信息 tab. addPersonalPage creates each field of that tab and binds it through a FieldBinder to a
 * member of the row type, so that type must have every member it names. The picture helpers only
 * choose a file name and show bytes; they store nothing themselves.
 */
#pragma once

#include "frontdesk/ui/FieldBinder.h"
#include "members/ProfileChoices.h"

#include <QByteArray>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The pieces the record windows of clients and cards are built from.
namespace lumba::members::record {

inline QLineEdit *line(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// The default range runs from 0 to 999999999.0, and QDoubleSpinBox clamps any value set outside
// the range.
inline QDoubleSpinBox *amount(QWidget *parent, const char *name, int decimals, double low = 0, double high = 999999999.0)
{
    auto *b = new QDoubleSpinBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setDecimals(decimals);
    b->setRange(low, high);
    return b;
}

// A drop-down list whose items are their own codes.
inline QComboBox *choice(QWidget *parent, const char *name, const QStringList &items)
{
    auto *b = new QComboBox(parent);
    b->setObjectName(QLatin1String(name));
    // Each text is also its item's data, so an empty string among the items gives a blank choice
    // whose data is empty.
    for (const QString &i : items)
        b->addItem(i, i);
    return b;
}

// A picture shown in its box; false (the box as it was) when the bytes
// are no picture.
inline bool showJpeg(QLabel *box, const QByteArray &bytes)
{
    QPixmap p;
    // loadFromData detects the format from the bytes, so any image Qt can read is shown, not only
    // JPEG; empty bytes fail and leave the box as it was.
    if (!p.loadFromData(bytes))
        return false;
    // Scaled to the box's current size, keeping its proportions: a 720×300 picture in a 360×300
    // box becomes 360×150.
    box->setPixmap(p.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

// The open dialog of the picture pages: JPEG files only.
inline QString chooseJpeg(QWidget *parent)
{
    // Uses Qt's own dialog, not the platform's, and the filter lists both extensions in both
    // letter cases; a cancelled dialog returns an empty string.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开"), QString(),
                                        QStringLiteral("JPEG Image File (*.jpg *.jpeg *.JPG *.JPEG)"), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

// A picture page: the framed box with its load, camera and clear buttons
// beside it.
struct PicturePage
{
    QWidget *page = nullptr;
    QLabel *box = nullptr;
    QPushButton *open = nullptr;
    QPushButton *capture = nullptr;
    QPushButton *clear = nullptr;
};
// The buttons are named btnOpen, btnCap and btnClear plus buttonSuffix, so two picture pages on
// one window need different suffixes to keep their names apart.
inline PicturePage addPicturePage(QTabWidget *pages, const QString &caption, const QString &boxName, const QString &buttonSuffix,
                                  const QString &captureCaption)
{
    PicturePage p;
    p.page = new QWidget(pages);
    pages->addTab(p.page, caption);
    auto *lay = new QHBoxLayout(p.page);
    p.box = new QLabel(p.page);
    p.box->setObjectName(boxName);
    // A fixed size, so showJpeg always scales pictures to 360×300.
    p.box->setFixedSize(360, 300);
    p.box->setFrameShape(QFrame::Box);
    p.box->setAlignment(Qt::AlignCenter);
    lay->addWidget(p.box);
    auto *buttons = new QVBoxLayout;
    p.open = new QPushButton(QStringLiteral("装入"), p.page);
    p.open->setObjectName(QStringLiteral("btnOpen") + buttonSuffix);
    p.capture = new QPushButton(captureCaption, p.page);
    p.capture->setObjectName(QStringLiteral("btnCap") + buttonSuffix);
    p.clear = new QPushButton(QStringLiteral("清除"), p.page);
    p.clear->setObjectName(QStringLiteral("btnClear") + buttonSuffix);
    for (QPushButton *b : {p.open, p.capture, p.clear}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    lay->addLayout(buttons);
    lay->addStretch(1);
    return p;
}

// The holder's further data ("相关信息") of a client or card row: sign,
// animal, blood group, identity paper and the free texts, two pairs a row.
struct PersonalColumns
{
    const char *paperChoiceName; // the paper-kind list's object name
    const char *paperNumberName;
    QString lifeCaption;  // LifeXiGuan's caption
    QString hobbyCaption; // XingQHH's caption
};
template <class Row>
void addPersonalPage(QTabWidget *pages, frontdesk::FieldBinder<Row> &fields, QString Row::*paperKind,
                     QString Row::*paperNumber, const PersonalColumns &names)
{
    auto *page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("相关信息"));
    auto *form = new QGridLayout(page);
    // row and col step two grid columns per field and wrap after two fields. The 4 choices fill
    // rows 0 and 1 and the 16 text boxes fill rows 2 to 9.
    int row = 0;
    int col = 0;
    auto put = [&](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(l, row, col);
        form->addWidget(w, row, col + 1);
        col += 2;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    };
    // Each list starts with the empty choice.
    auto *xingZuo = choice(page, "EdtXingZuo", QStringList{QString()} + starSigns());
    put(QStringLiteral("星座"), xingZuo);
    fields.choice(xingZuo, &Row::XingZuo);
    auto *shuXiang = choice(page, "EdtShuXiang", QStringList{QString()} + yearAnimals());
    put(QStringLiteral("属相"), shuXiang);
    fields.choice(shuXiang, &Row::ShuXiang);
    auto *xuXing = choice(page, "EdtXuXing", QStringList{QString()} + bloodTypes());
    put(QStringLiteral("血型"), xuXing);
    fields.choice(xuXing, &Row::XuXing);
    // Paper kinds have no separate codes, so the value stored is the text itself, and the first
    // entry is blank.
    auto *paper = choice(page, names.paperChoiceName,
                         {QString(), QStringLiteral("身份证"), QStringLiteral("教师证"), QStringLiteral("军官证"),
                          QStringLiteral("通行证"), QStringLiteral("渔民证"), QStringLiteral("护照")});
    put(QStringLiteral("证件类型"), paper);
    fields.choice(paper, paperKind);
    // Each entry pairs an object name with its caption and row member. The paper number and the
    // last two captions come from names, which is where clients and cards differ.
    const QList<QPair<const char *, QPair<QString, QString Row::*>>> texts{
        {names.paperNumberName, {QStringLiteral("证件号码"), paperNumber}},
        {"EdtHeightBMI", {QStringLiteral("身高/体重/身体"), &Row::HeightBMI}},
        {"EdtSanWeiDu", {QStringLiteral("三围"), &Row::SanWeiDu}},
        {"EdtXuYa", {QStringLiteral("血压"), &Row::XuYa}},
        {"EdtMaiBo", {QStringLiteral("脉搏"), &Row::MaiBo}},
        {"EdtQQCode", {QStringLiteral("QQ号码"), &Row::QQCode}},
        {"EdtMSNCode", {QStringLiteral("MSN号码"), &Row::MSNCode}},
        {"EdtZhiYe", {QStringLiteral("职业"), &Row::ZhiYe}},
        {"EdtHomePhone", {QStringLiteral("座机电话"), &Row::HomePhone}},
        {"EdtJiGuan", {QStringLiteral("籍贯"), &Row::JiGuan}},
        {"EdtCarCode", {QStringLiteral("车牌号码"), &Row::CarCode}},
        {"EdtChengHu", {QStringLiteral("喜欢称呼"), &Row::ChengHu}},
        {"EdtXinYang", {QStringLiteral("信仰"), &Row::XinYang}},
        {"EdtJinJi", {QStringLiteral("禁忌"), &Row::JinJi}},
        {"EdtLifeXiGuan", {names.lifeCaption, &Row::LifeXiGuan}},
        {"EdtXingQHH", {names.hobbyCaption, &Row::XingQHH}},
    };
    for (const auto &t : texts) {
        QLineEdit *e = line(page, t.first);
        put(t.second.first, e);
        fields.text(e, t.second.second);
    }
    // The stretching row below the fields takes the spare height, so the fields stay packed at the
    // top.
    form->setRowStretch(row + 1, 1);
}

} // namespace lumba::members::record
