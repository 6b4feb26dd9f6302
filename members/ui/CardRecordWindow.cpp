/*
 * Record form for member cards of one form kind (stored value, sub-card, points, count or
 * time-period), whose pages, captions and allowed actions come from the form's CardFormInfo. It
 * works on a list of cards, given through setCards before showing or loaded at the first show,
 * with m_current naming the card on screen. Bound boxes go through m_fields, and any edit through
 * them marks the card dirty. Saving gathers the shown values, the pictures and their changed
 * flags, the media-written flag and any pending item edit into one CardRecordSave. Extra controls
 * cover pictures, employees, card readers and writers, fingerprints, the sub-card's main card and
 * the card's bound items. FormShow runs once per showing, and closing resets the form so the next
 * showing starts afresh.
 */
#include "members/ui/CardRecordWindow.h"
#include "core/RecordValues.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/Fingerprint.h"
#include "core/devices/VisualCard.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "members/CardMedia.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "members/MemberEntrance.h"
#include "members/ui/CardPrint.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/RecordWidgets.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

using namespace record;

namespace {

using values::kHint;
// The one date format for both the check below and the message that names it.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Blank or whitespace-only text passes, so an optional date may stay empty; text that is not a
// real date fails, e.g. "2023-02-30".
bool isDateOrEmpty(const QString &text)
{
    return text.trimmed().isEmpty() || QDate::fromString(text.trimmed(), kDate).isValid();
}


// The picture slots of a card: photo, signature, fingers one to three.
enum PictureSlot { Photo = 0, Signature = 1, FingerOne = 2 };

} // namespace

// Every edit that m_fields sees calls edited(), which is how bound boxes mark the card dirty. m_ho
// is the head-office connection that the loads, saves and checks below use.
CardRecordWindow::CardRecordWindow(AppContext &ctx, CardForm form, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_info(cardFormInfo(form)), m_ho(headOfficeOf(ctx)), m_fields([this] { edited(); })
{
    // mid(4) drops the first four characters of the class name: a name of the form "TFrmHY_Member"
    // gives the object name "FrmHY_Member".
    setObjectName(QStringLiteral("Frm") + m_info.className.mid(4));
    setWindowTitle(m_info.caption);
    // The time-period form gives Enter no meaning of its own.
    setEnterMovesFocus(form != CardForm::TimePeriod);
    // The exit button's caption names the Esc key because Escape closes the form.
    setEscapeCloses(true);
    BtnExit->setText(QStringLiteral("Esc 退出"));
    // New goes before delete, and the browse arrows go before exit, on the shared button bar.
    btnAdd = insertBarButton(Panel1, btnDel, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnPre = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPre"), QStringLiteral("◀"));
    btnNext = insertBarButton(Panel1, BtnExit, QStringLiteral("btnNext"), QStringLiteral("▶"));
    btnPre->setToolTip(QStringLiteral("上一张"));
    btnNext->setToolTip(QStringLiteral("下一张"));
    // The button stays hidden for forms that cannot delete, and btnDelClick checks the same flag
    // again.
    btnDel->setVisible(m_info.canDelete);

    // The basic page must be built first: it is tab 0, which focusField, NewCard and the save's
    // date checks switch back to.
    buildBasicPage();
    buildPicturePages();
    addPersonalPage(pgc, m_fields, &MemberCard::PaperTypeID, &MemberCard::PaperTypeName,
                    PersonalColumns{"EdtPaperTypeID", "EdtPaperTypeName", QStringLiteral("备注一"), QStringLiteral("备注二")});
    // Without fingerprint support the finger boxes stay null, which every finger-related method
    // checks.
    if (m_info.hasFingerprints)
        buildFingerPage();

    connect(btnAdd, &QPushButton::clicked, this, &CardRecordWindow::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &CardRecordWindow::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &CardRecordWindow::BtnSaveClick);
    connect(btnPre, &QPushButton::clicked, this, &CardRecordWindow::btnPreClick);
    connect(btnNext, &QPushButton::clicked, this, &CardRecordWindow::btnNextClick);
    // Opens at the size its pages ask for, as far as the screen allows with
    // the title bar and borders the window manager adds (a window left to
    // itself would open at two thirds of the screen).
    if (QScreen *s = screen())
        resize(sizeHint().boundedTo(s->availableSize() - QSize(16, 48)));
}

CardRecordWindow::~CardRecordWindow()
{
    // Clears the engine's callback and shuts it down so that no enroll result reaches a destroyed
    // window.
    endFingerprint();
}

QString CardRecordWindow::setting(const QString &column) const
{
    return catalogueSetting(context(), column);
}

QString CardRecordWindow::systemSetting(const QString &column) const
{
    return members::systemSetting(context(), column);
}

bool CardRecordWindow::iniYes(const QString &key) const
{
    // True only for "y" or "Y" after trimming in the [Member] section; an empty or missing key
    // counts as no.
    return ReadIniValue(QStringLiteral("Member"), key).trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}

// ---- Building ----

void CardRecordWindow::buildBasicPage()
{
    using M = MemberCard;
    const CardForm f = m_info.form;
    const bool sub = f == CardForm::SubCard;
    const bool points = f == CardForm::Points;
    // Count and time-period cards count uses, so only they get the uses total, the days given and
    // the swipe limit.
    const bool uses = f == CardForm::Count || f == CardForm::TimePeriod;
    QWidget *page = TabSheet1;
    pgc->setTabText(0, QStringLiteral("基本信息"));
    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // However narrow the window, every box shows a whole date.
    const int boxWidth = page->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-14")) + 24;
    // The grid has six columns, three caption/box pairs; only the box columns 1, 3 and 5 get the
    // minimum width.
    for (int c : {1, 3, 5})
        grid->setColumnMinimumWidth(c, boxWidth);
    outer->addLayout(grid);
    int row = 0;
    int col = 0;
    // Places a caption in column col and its widget across the next 2*span-1 columns, wrapping
    // first when the pair would pass column 6. With col 4 and span 2, 4+4 exceeds 6, so the pair
    // starts a new row: caption at 0, widget across 1..3, and col ends at 4. With col 4 and span
    // 1, the widget takes column 5 and col reaches 6, so the next pair starts a new row.
    auto put = [&](const QString &caption, QWidget *w, int span = 1) {
        if (col + 2 * span > 6) {
            col = 0;
            ++row;
        }
        auto *l = new QLabel(caption, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1, 1, 2 * span - 1);
        col += 2 * span;
        if (col >= 6) {
            col = 0;
            ++row;
        }
    };
    // The button pointer is taken by reference, so the member named by the caller is set here; the
    // returned container is what goes into the grid.
    auto withButton = [&](QLineEdit *edit, QPushButton *&button, const char *name) {
        auto *box = new QWidget(page);
        auto *lay = new QHBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(2);
        button = new QPushButton(QStringLiteral("..."), box);
        button->setObjectName(QLatin1String(name));
        button->setFixedWidth(32);
        lay->addWidget(edit);
        lay->addWidget(button);
        return box;
    };

    EdtCardCode = line(page, "EdtCardCode");
    // Focusing the number box re-evaluates whether it may be typed into (see eventFilter).
    EdtCardCode->installEventFilter(this);
    put(m_info.numberCaption, EdtCardCode);
    m_fields.text(EdtCardCode, &M::CardCode);
    if (sub) {
        EdtSupCardCode = line(page, "EdtSupCardCode");
        EdtSupCardCode->installEventFilter(this);
        put(QStringLiteral("正卡卡号"), EdtSupCardCode);
        m_fields.text(EdtSupCardCode, &M::SupCardCode);
        auto *readers = new QWidget(page);
        auto *lay = new QHBoxLayout(readers);
        lay->setContentsMargins(0, 0, 0, 0);
        btnCheckSuperCard = new QPushButton(QStringLiteral("验证正卡"), readers);
        btnCheckSuperCard->setObjectName(QStringLiteral("btnCheckSuperCard"));
        btnReadCiTiaoKa = new QPushButton(QStringLiteral("读磁条卡"), readers);
        btnReadCiTiaoKa->setObjectName(QStringLiteral("btnReadCiTiaoKa"));
        btnReadVisCard = new QPushButton(QStringLiteral("读可视卡"), readers);
        btnReadVisCard->setObjectName(QStringLiteral("btnReadVisCard"));
        btnReadIC = new QPushButton(QStringLiteral("读IC卡"), readers);
        btnReadIC->setObjectName(QStringLiteral("btnReadIC"));
        for (QPushButton *b : {btnCheckSuperCard, btnReadCiTiaoKa, btnReadVisCard, btnReadIC})
            lay->addWidget(b);
        // The reader buttons fill the rest of the current row, and the next field starts on a
        // fresh row.
        grid->addWidget(readers, row, col, 1, 6 - col);
        col = 0;
        ++row;
        connect(btnCheckSuperCard, &QPushButton::clicked, this, [this] { btnCheckSuperCardClick(); });
        connect(btnReadCiTiaoKa, &QPushButton::clicked, this, &CardRecordWindow::btnReadCiTiaoKaClick);
        connect(btnReadVisCard, &QPushButton::clicked, this, &CardRecordWindow::btnReadVisCardClick);
        connect(btnReadIC, &QPushButton::clicked, this, &CardRecordWindow::btnReadICClick);
    }
    EdtCardFaceID = line(page, "EdtCardFaceID");
    put(sub ? QStringLiteral("卡面编号") : QStringLiteral("卡面编号(唯一)"), EdtCardFaceID);
    m_fields.text(EdtCardFaceID, &M::CardFaceID);
    EdtCardType = new QComboBox(page);
    EdtCardType->setObjectName(QStringLiteral("EdtCardType"));
    put(QStringLiteral("卡类型"), EdtCardType);
    m_fields.choice(EdtCardType, &M::CardTypeID);
    // activated fires only on a pick by the operator, so filling the combo or showing a card never
    // rewrites the end date.
    connect(EdtCardType, &QComboBox::activated, this, &CardRecordWindow::cardTypePicked);

    EdtClientName = line(page, "EdtClientName");
    put(QStringLiteral("客户姓名"), EdtClientName);
    m_fields.text(EdtClientName, &M::ClientName);
    EdtSex = choice(page, "EdtSex", {QStringLiteral("男"), QStringLiteral("女")});
    put(QStringLiteral("性别"), EdtSex);
    m_fields.choice(EdtSex, &M::Sex);
    EdtBirthday = line(page, "EdtBirthday");
    put(QStringLiteral("出生日期"), EdtBirthday);
    m_fields.text(EdtBirthday, &M::Birthday);

    // A sub-card has no money, points or totals of its own.
    if (!sub) {
        if (!points) {
            // Not bound to m_fields: showCurrent fills it from the row, and the saved card keeps
            // the row's value for it.
            EdtMoneyOrTimes = line(page, "EdtMoneyOrTimes", true);
            put(f == CardForm::Count         ? QStringLiteral("剩余次数")
                    : f == CardForm::TimePeriod ? QStringLiteral("赠送次卡剩余次数")
                                                : QStringLiteral("卡中金额"),
                EdtMoneyOrTimes);
        }
        // The box accepts up to 99; the limit of 1 is enforced at save, and then only for a rate
        // that was changed.
        EdtAgioRate = amount(page, "EdtAgioRate", 4, 0, 99);
        put(QStringLiteral("折扣率(<=1)"), EdtAgioRate);
        m_fields.money(EdtAgioRate, &M::AgioRate);
        EdtNowJiFen = amount(page, "EdtNowJiFen", 4, -999999999.0, 999999999.0);
        put(QStringLiteral("当前积分"), EdtNowJiFen);
        m_fields.money(EdtNowJiFen, &M::NowJiFen);
        // Only the points form lets its totals be edited, as bound money boxes; the other forms
        // show the same totals in unbound boxes that showCurrent fills.
        if (points) {
            EdtSumJiFenPoints = amount(page, "EdtSumJiFen", 4, -999999999.0, 999999999.0);
            put(QStringLiteral("累计积分"), EdtSumJiFenPoints);
            m_fields.money(EdtSumJiFenPoints, &M::SumJiFen);
            EdtCzSumMoneyPoints = amount(page, "EdtCzSumMoney", 4, -999999999.0, 999999999.0);
            put(QStringLiteral("累计消费"), EdtCzSumMoneyPoints);
            m_fields.money(EdtCzSumMoneyPoints, &M::CzSumMoney);
        } else {
            EdtSumJiFen = line(page, "EdtSumJiFen", true);
            put(QStringLiteral("累计积分"), EdtSumJiFen);
            EdtCzSumMoney = line(page, "EdtCzSumMoney", true);
            put(QStringLiteral("累计充值"), EdtCzSumMoney);
        }
        if (uses) {
            EdtCzSumTimes = line(page, "EdtCzSumTimes", true);
            put(f == CardForm::Count ? QStringLiteral("累计次数") : QStringLiteral("抵店次数"), EdtCzSumTimes);
        }
    }
    // The password is not bound to m_fields: typing marks the card dirty, and the save derives the
    // stored password from what was typed through passwordAfterEdit.
    if (m_info.hasPassword) {
        EdtPassword = line(page, "EdtPassword");
        EdtPassword->setEchoMode(QLineEdit::Password);
        EdtPassword->setPlaceholderText(QStringLiteral("不改请留空"));
        connect(EdtPassword, &QLineEdit::textEdited, this, [this] { edited(); });
        put(QStringLiteral("卡密码"), EdtPassword);
    }
    EdtCreateDate = line(page, "EdtCreateDate");
    put(QStringLiteral("办卡日期"), EdtCreateDate);
    m_fields.text(EdtCreateDate, &M::CreateDate);
    EdtEndDate = line(page, "EdtEndDate", f == CardForm::TimePeriod);
    put(QStringLiteral("有效日期"), EdtEndDate);
    m_fields.text(EdtEndDate, &M::EndDate);
    EdtIsBlankOut = new QComboBox(page);
    EdtIsBlankOut->setObjectName(QStringLiteral("EdtIsBlankOut"));
    // Lists only the statuses this form allows, with the status code as item data for the binding.
    for (const QString &code : m_info.statuses)
        EdtIsBlankOut->addItem(CardStatus::caption(code), code);
    // Disabled, so the operator cannot pick a status; FormShow's activation is the only place in
    // this form that changes it.
    EdtIsBlankOut->setEnabled(false);
    put(QStringLiteral("卡状态"), EdtIsBlankOut);
    m_fields.choice(EdtIsBlankOut, &M::isBlankOut);
    if (f == CardForm::StoredValue || points) {
        EdtIsQianZhang = choice(page, "EdtIsQianZhang", {QStringLiteral("是"), QStringLiteral("否")});
        put(QStringLiteral("允许欠帐消费"), EdtIsQianZhang);
        m_fields.choice(EdtIsQianZhang, &M::isQianZhangXiaoFei);
    }
    if (uses) {
        EdtGiveDays = amount(page, "EdtGiveDays", 0, 0, 36500);
        put(QStringLiteral("有效期赠送天数"), EdtGiveDays);
        m_fields.money(EdtGiveDays, &M::GiveDays);
    }

    EdtPhone = line(page, "EdtPhone");
    put(QStringLiteral("手机号码"), EdtPhone);
    m_fields.text(EdtPhone, &M::Phone);
    EdtPostCode = line(page, "EdtPostCode");
    put(QStringLiteral("邮编"), EdtPostCode);
    m_fields.text(EdtPostCode, &M::PostCode);
    EdtEmailCode = line(page, "EdtEmailCode");
    put(QStringLiteral("Email"), EdtEmailCode);
    m_fields.text(EdtEmailCode, &M::EmailCode);
    EdtAddress = line(page, "EdtAddress");
    put(QStringLiteral("地址"), EdtAddress, 2);
    m_fields.text(EdtAddress, &M::Address);
    EdtGdCardNo = line(page, "EdtGdCardNo");
    put(QStringLiteral("介绍人卡号码"), EdtGdCardNo);
    m_fields.text(EdtGdCardNo, &M::GdCardNo);

    // The people: typed names, or picked with their numbers.
    if (!sub) {
        EdtSalerName = line(page, "EdtSalerName");
        put(QStringLiteral("推销员"), withButton(EdtSalerName, btnChoiceSaler, "btnChoiceSaler"));
        m_fields.text(EdtSalerName, &M::SalerName);
        connect(btnChoiceSaler, &QPushButton::clicked, this, &CardRecordWindow::btnChoiceSalerClick);
    }
    EdtAdviserName = line(page, "EdtAdviserName");
    put(f == CardForm::StoredValue ? QStringLiteral("会籍顾问") : QStringLiteral("启蒙教练"),
        withButton(EdtAdviserName, btnChoiceAdviser, "btnChoiceAdviser"));
    m_fields.text(EdtAdviserName, &M::AdviserName);
    connect(btnChoiceAdviser, &QPushButton::clicked, this, &CardRecordWindow::btnChoiceAdviserClick);
    EdtKeFuName = line(page, "EdtKeFuName");
    put(QStringLiteral("客服代表"), withButton(EdtKeFuName, btnChoiceKeFu, "btnChoiceKeFu"));
    m_fields.text(EdtKeFuName, &M::KeFuName);
    connect(btnChoiceKeFu, &QPushButton::clicked, this, &CardRecordWindow::btnChoiceKeFuClick);
    EdtPrvRealDate = line(page, "EdtPrvRealDate", true);
    put(QStringLiteral("最近消费"), EdtPrvRealDate);
    EdtOperator = line(page, "EdtOperator", true);
    put(QStringLiteral("操作员"), EdtOperator);
    EdtMemo = line(page, "EdtMemo");
    put(QStringLiteral("备注"), EdtMemo, 2);
    m_fields.text(EdtMemo, &M::Memo);

    // The points mode row always starts on a fresh row below the fields and spans the rest of the
    // grid.
    if (!sub) {
        auto *modes = new QWidget(page);
        auto *modesLay = new QHBoxLayout(modes);
        modesLay->setContentsMargins(0, 0, 0, 0);
        dbIsCalJiFenAndAgio = new QButtonGroup(this);
        QList<QPair<QAbstractButton *, QString>> modeButtons;
        // Each radio is paired with its mode code, and m_fields.radios maps the checked radio to
        // isCalJiFenAndAgio and back.
        for (const QString &code : {CardPointsMode::NoPoints, CardPointsMode::EarnPoints, CardPointsMode::PointsDiscount}) {
            auto *b = new QRadioButton(CardPointsMode::caption(code), modes);
            b->setObjectName(QStringLiteral("dbIsCalJiFenAndAgio") + code);
            dbIsCalJiFenAndAgio->addButton(b);
            modesLay->addWidget(b);
            modeButtons << qMakePair(static_cast<QAbstractButton *>(b), code);
        }
        modesLay->addStretch(1);
        col = 0;
        ++row;
        auto *l = new QLabel(QStringLiteral("是否参与积分或积分折扣"), page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
        grid->addWidget(modes, row, 1, 1, 5);
        ++row;
        m_fields.radios(dbIsCalJiFenAndAgio, modeButtons, &M::isCalJiFenAndAgio);
    }
    // Swipe limit per day or per week; the caption says a count of 0 or less means no limit.
    if (uses) {
        auto *limit = new QWidget(page);
        limit->setObjectName(QStringLiteral("pnlTimesLimit"));
        auto *lay = new QHBoxLayout(limit);
        lay->setContentsMargins(0, 0, 0, 0);
        EdtTimesLimitMode = choice(limit, "EdtTimesLimitMode", {QStringLiteral("天"), QStringLiteral("周")});
        EdtTimesLimit = amount(limit, "EdtTimesLimit", 0, -99999, 99999);
        lay->addWidget(new QLabel(QStringLiteral("刷卡限制：以"), limit));
        lay->addWidget(EdtTimesLimitMode);
        lay->addWidget(new QLabel(QStringLiteral("为单位"), limit));
        lay->addWidget(EdtTimesLimit);
        lay->addWidget(new QLabel(QStringLiteral("次,<=0不限次"), limit));
        lay->addStretch(1);
        col = 0;
        ++row;
        grid->addWidget(limit, row++, 1, 1, 5);
        m_fields.choice(EdtTimesLimitMode, &M::TimesLimitMode);
        m_fields.money(EdtTimesLimit, &M::TimesLimit);
    }

    // The card media and the card printer.
    auto *media = new QHBoxLayout;
    btnWriteToCard = new QPushButton(QStringLiteral("写磁条卡(SJE金牌磁条读写器)"), page);
    btnWriteToCard->setObjectName(QStringLiteral("btnWriteToCard"));
    const QString ic = points ? QStringLiteral("写IC卡(明华RD/RF IC 读卡器)")
                       : f == CardForm::TimePeriod ? QStringLiteral("写IC卡(明华RD/RF的IC读卡器)")
                                                   : QStringLiteral("写IC卡(明华RD/RF IC读卡器)");
    // The IC button's caption varies slightly by form.
    btnIcWrite = new QPushButton(ic, page);
    btnIcWrite->setObjectName(QStringLiteral("btnIcWrite"));
    btnVisualCard = new QPushButton(sub ? QStringLiteral("写可视卡(TCP300)") : QStringLiteral("写可视卡(Star TCP300)"), page);
    btnVisualCard->setObjectName(QStringLiteral("btnVisualCard"));
    btnWriteCp = new QPushButton(QStringLiteral("DataCard CP40 "), page);
    btnWriteCp->setObjectName(QStringLiteral("btnWriteCp"));
    for (QPushButton *b : {btnWriteToCard, btnIcWrite, btnVisualCard, btnWriteCp})
        media->addWidget(b);
    media->addStretch(1);
    outer->addLayout(media);
    connect(btnWriteToCard, &QPushButton::clicked, this, &CardRecordWindow::btnWriteToCardClick);
    connect(btnIcWrite, &QPushButton::clicked, this, &CardRecordWindow::btnIcWriteClick);
    connect(btnVisualCard, &QPushButton::clicked, this, &CardRecordWindow::btnVisualCardClick);
    connect(btnWriteCp, &QPushButton::clicked, this, &CardRecordWindow::btnWriteCpClick);

    // The bound items of count and time-period cards.
    m_itemModel = new RowTableModel<CardItemRow>(
        {{QStringLiteral("项目编码"), [](const CardItemRow &r) -> Cell { return r.ItemCode; }},
         {QStringLiteral("项目名称"), [](const CardItemRow &r) -> Cell { return r.ItemName; }},
         {QStringLiteral("折算次数"), [](const CardItemRow &r) -> Cell { return plainNumber(r.CalTimes); }}},
        [](const CardItemRow &r) { return r.CardCode + QLatin1Char('\t') + r.ItemCode; }, this);
    // Forms without items stop here and gridItems stays null, which pendingItemEdit and
    // btnDelItemClick check.
    if (!m_info.hasItems) {
        outer->addStretch(1);
        return;
    }
    grpItems = new QGroupBox(f == CardForm::Count ? QStringLiteral("本卡项目") : QStringLiteral("时段卡赠送次卡项目"), page);
    grpItems->setObjectName(QStringLiteral("grpItems"));
    auto *items = new QHBoxLayout(grpItems);
    gridItems = new QTableView(grpItems);
    gridItems->setObjectName(QStringLiteral("gridItems"));
    gridItems->setModel(m_itemModel);
    gridItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridItems->setSelectionMode(QAbstractItemView::SingleSelection);
    gridItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridItems->horizontalHeader()->setStretchLastSection(true);
    gridItems->verticalHeader()->hide();
    items->addWidget(gridItems, 1);
    auto *buttons = new QVBoxLayout;
    btnAddItem = new QPushButton(QStringLiteral("增加"), grpItems);
    btnAddItem->setObjectName(QStringLiteral("btnAddItem"));
    btnDelItem = new QPushButton(QStringLiteral("删除"), grpItems);
    btnDelItem->setObjectName(QStringLiteral("btnDelItem"));
    buttons->addWidget(btnAddItem);
    buttons->addWidget(btnDelItem);
    // The uses one unit takes, edited for the chosen row and posted by
    // "保存" or by the card's save.
    auto *calLabel = new QLabel(QStringLiteral("折算次数"), grpItems);
    EdtItemCalTimes = line(grpItems, "EdtItemCalTimes");
    EdtItemCalTimes->setMaximumWidth(90);
    buttons->addWidget(calLabel);
    buttons->addWidget(EdtItemCalTimes);
    btnSaveItem = new QPushButton(QStringLiteral("保存"), grpItems);
    btnSaveItem->setObjectName(QStringLiteral("btnSaveItem"));
    buttons->addWidget(btnSaveItem);
    // The given items of a time-period card are added and deleted only.
    if (f == CardForm::TimePeriod)
        for (QWidget *w : std::initializer_list<QWidget *>{calLabel, EdtItemCalTimes, btnSaveItem})
            w->hide();
    buttons->addStretch(1);
    items->addLayout(buttons);
    outer->addWidget(grpItems, 1);
    connect(btnAddItem, &QPushButton::clicked, this, &CardRecordWindow::btnAddItemClick);
    connect(btnDelItem, &QPushButton::clicked, this, &CardRecordWindow::btnDelItemClick);
    connect(btnSaveItem, &QPushButton::clicked, this, &CardRecordWindow::btnSaveItemClick);
    // Moving to a row fills the count box with that row's value; pendingItemEdit treats any later
    // difference from this text as an unsaved edit.
    connect(gridItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now) {
        EdtItemCalTimes->setText(m_itemModel->isRow(now.row()) ? plainNumber(m_itemModel->row(now.row()).CalTimes) : QString());
    });
}

void CardRecordWindow::buildPicturePages()
{
    // Only the caption of the capture button differs for the points form.
    const QString capture = m_info.form == CardForm::Points ? QStringLiteral("拍像") : QStringLiteral("摄像");
    const PicturePage photo = addPicturePage(pgc, QStringLiteral("客户照片"), QStringLiteral("imgClient"), QStringLiteral("ClientImg"), capture);
    const PicturePage sign = addPicturePage(pgc, QStringLiteral("客户签名"), QStringLiteral("imgSign"), QStringLiteral("ClientSign"), capture);
    imgClient = photo.box;
    imgSign = sign.box;
    // Lambdas, because these slots take a file argument; an empty one means the operator chooses a
    // file.
    connect(photo.open, &QPushButton::clicked, this, [this] { btnAddClientImgClick(); });
    connect(photo.capture, &QPushButton::clicked, this, &CardRecordWindow::btnCapClientImgClick);
    connect(photo.clear, &QPushButton::clicked, this, &CardRecordWindow::btnDelClientImgClick);
    connect(sign.open, &QPushButton::clicked, this, [this] { btnAddClientSignClick(); });
    connect(sign.capture, &QPushButton::clicked, this, &CardRecordWindow::btnCapQmImgClick);
    connect(sign.clear, &QPushButton::clicked, this, &CardRecordWindow::btnDelClientSignClick);
}

// The radios use ids 0..2 and select which finger the next enrolment fills; only that finger's box
// is visible at a time.
void CardRecordWindow::buildFingerPage()
{
    auto *page = new QWidget(pgc);
    pgc->addTab(page, QStringLiteral("会员指纹"));
    auto *lay = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    EdtZhiWenType = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("指纹一"), QStringLiteral("指纹二"), QStringLiteral("指纹三")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(captions.at(i), page);
        b->setObjectName(QStringLiteral("EdtZhiWenType%1").arg(i));
        EdtZhiWenType->addButton(b, i);
        left->addWidget(b);
    }
    EdtZhiWenType->button(0)->setChecked(true);
    btnRecond = new QPushButton(QStringLiteral("登记(同一手指按两次指纹)"), page);
    btnRecond->setObjectName(QStringLiteral("btnRecond"));
    left->addWidget(btnRecond);
    left->addStretch(1);
    lay->addLayout(left);
    const std::array<const char *, 3> names{"imgZhiWenOne", "imgZhiWenTwo", "imgZhiWenThree"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QLabel(page);
        box->setObjectName(QLatin1String(names[size_t(i)]));
        box->setFixedSize(260, 300);
        box->setFrameShape(QFrame::Box);
        box->setAlignment(Qt::AlignCenter);
        box->setVisible(i == 0);
        lay->addWidget(box);
        imgFingers[size_t(i)] = box;
    }
    lay->addStretch(1);
    connect(EdtZhiWenType, &QButtonGroup::idClicked, this, &CardRecordWindow::EdtZhiWenTypeClick);
    connect(btnRecond, &QPushButton::clicked, this, &CardRecordWindow::btnRecondClick);
}

// ---- Opening and loading ----

void CardRecordWindow::setCards(QList<MemberCard> rows, int current)
{
    m_rows = std::move(rows);
    // The given index is clamped into the list: with 5 rows, 9 becomes 4 and -3 becomes 0; an
    // empty list gives -1, meaning no current card.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, current, int(m_rows.size()) - 1);
    // Stops FormShow from loading the form's own list over these rows.
    m_rowsGiven = true;
}

void CardRecordWindow::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    // Showing again without closing does not reload; closeEvent clears m_shown so the next showing
    // runs FormShow again.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void CardRecordWindow::loadTypes()
{
    m_types.clear();
    // On failure the message is shown and the list stays empty or partial; the combo is still
    // rebuilt from what was read.
    runScreenAction(prompter(), QStringLiteral("打开卡类型失败!"), [&] {
        for (const QSqlRecord &r : m_ho.db.rows(QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder FROM %1 ORDER BY CardTypeID")
                                                     .arg(m_ho.table(QStringLiteral("HY_CardType")))))
            m_types << CardType{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt()};
    });
    EdtCardType->clear();
    // A blank first item with empty data, so a card without a type shows blank and chosenTypeId
    // returns empty.
    EdtCardType->addItem(QString(), QString());
    for (const CardType &t : std::as_const(m_types))
        EdtCardType->addItem(t.CardTypeName, t.CardTypeID);
}

void CardRecordWindow::FormShow()
{
    // Without the head office nothing is loaded and no card is shown.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    loadTypes();
    pgc->setCurrentIndex(0);

    // The ini settings, read at every opening.
    const bool show = iniYes(QStringLiteral("isCardCodeShow"));
    // The setting is read at each opening, so changing it takes effect the next time the form
    // opens.
    EdtCardCode->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    // Hidden, the provisional number of a new card (date and time, twelve
    // digits) shows as a row of dots: say what they are and how to show them.
    EdtCardCode->setToolTip(show ? QString()
                                 : QStringLiteral("卡号以*号隐藏显示(新卡预填当前日期时间作卡号,刷卡或输入即替换);"
                                                  "在Quilbet.ini的[Member]节设 isCardCodeShow=y 可显示卡号"));
    if (EdtSupCardCode)
        EdtSupCardCode->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    // The face number is typed only when isCardFaceCodeHide is not set to yes.
    EdtCardFaceID->setEnabled(!iniYes(QStringLiteral("isCardFaceCodeHide")));
    if (EdtNowJiFen) {
        // The points form always lets the points be typed.
        const bool readOnly = m_info.form != CardForm::Points
            && ReadIniValue(QStringLiteral("Member"), QStringLiteral("isJiFenReadOnly")).trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0
            && !ReadIniValue(QStringLiteral("Member"), QStringLiteral("isJiFenReadOnly")).trimmed().isEmpty();
        EdtNowJiFen->setReadOnly(readOnly);
    }

    if (m_info.hasFingerprints) {
        // Fingerprints are on only when the system setting is "m" or "k", ignoring case and
        // surrounding blanks.
        const QString mode = systemSetting(QStringLiteral("isLsMemberInFd")).trimmed().toLower();
        m_fingerprints = mode == QLatin1String("m") || mode == QLatin1String("k");
        if (m_fingerprints) {
            EdtZhiWenTypeClick(0);
            m_finger = createFingerprintEngine(context().ini(), programDir());
            if (m_finger)
                m_fingerCache = m_finger->createTemplateCache();
            // The message covers both an engine that could not be created and one that failed to
            // initialise; a created engine is kept either way.
            if (!m_finger || !m_finger->initEngine())
                prompter().information(QStringLiteral("指纹仪初始化失败!"), kHint);
            if (m_finger)
                m_finger->onEnrolled = [this](bool ok, const QString &t) { ZKFpEngEnroll(ok, t); };
        }
    }

    if (!m_rowsGiven) {
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_rows = loadCardsOfKind(m_ho, m_info.cardKind); });
        m_current = m_rows.isEmpty() ? -1 : 0;
    }
    // When opened to add, a new card is appended after the loaded rows and shown.
    if (OpenMode == QLatin1String("add")) {
        NewCard();
    } else {
        showCurrent();
        LoadCardImages();
    }
    // Activation applies only to an existing card being shown. Its status is set in the row and
    // shown, and the card is marked dirty so it needs saving. The input snapshot is retaken after
    // this, so the status change is already part of what is compared against.
    if (ActivateMode == QLatin1String("y") && m_current >= 0 && !m_isNew) {
        // Sold now: in use once saved; closing without saving leaves the
        // card pre-issued.
        m_rows[m_current].isBlankOut = CardStatus::InUse;
        m_fields.show(m_rows.at(m_current));
        m_dirty = true;
        m_shownInput.take(this);
        // A form that sets a new date on activation needs a business date; without one the form
        // closes.
        if (m_info.redatesOnActivation && !GetBusinessDate())
            close();
    }
}

void CardRecordWindow::NewCard()
{
    pgc->setCurrentIndex(0);
    // The new card's defaults depend on the form, the session and the current time.
    m_rows.append(newCardFor(m_info.form, context().session, context().clock.now()));
    m_current = int(m_rows.size()) - 1;
    // m_dirty stays false, so an untouched new card has no edits of its own.
    m_isNew = true;
    m_dirty = false;
    showCurrent();
    LoadCardImages();
    EdtCardCode->setFocus();
    // Selecting the whole number lets a swipe or a typed number replace the provisional one.
    EdtCardCode->selectAll();
}

void CardRecordWindow::showCurrent()
{
    // With no current card the boxes show an empty card.
    const MemberCard c = m_current >= 0 ? m_rows.at(m_current) : MemberCard();
    // m_asRead is the baseline for this card: the save's rate check compares against it, and the
    // save receives it as the values read.
    m_asRead = c;
    m_fields.show(c);
    if (EdtMoneyOrTimes)
        EdtMoneyOrTimes->setText(plainNumber(c.MoneyOrTimes));
    if (EdtSumJiFen)
        EdtSumJiFen->setText(plainNumber(c.SumJiFen));
    if (EdtCzSumMoney)
        EdtCzSumMoney->setText(plainNumber(c.CzSumMoney));
    if (EdtCzSumTimes)
        EdtCzSumTimes->setText(plainNumber(c.CzSumTimes));
    EdtPrvRealDate->setText(c.PrvRealDate);
    EdtOperator->setText(c.Operator);
    // The stored password is never shown: typing sets a new one.
    if (EdtPassword)
        EdtPassword->clear();
    EdtCardCodeEnter();
    if (EdtSupCardCode)
        EdtSupCardCode->setReadOnly(!m_isNew);
    // m_written holds the media-written flag saved as isAttach: always "n" for a new card,
    // otherwise the stored flag, with blank meaning "n".
    m_written = m_isNew ? QStringLiteral("n") : (c.isAttach.trimmed().isEmpty() ? QStringLiteral("n") : c.isAttach.trimmed());
    // The input snapshot is retaken after every box is filled, so only later typing counts as
    // unsaved input.
    m_shownInput.take(this);
}

bool CardRecordWindow::hasUnsavedInput() const
{
    // Any picture changed since the last load or save counts, as well as changed inputs, but only
    // while isEditing() holds.
    const bool pictures = std::find(m_pictureChanged.begin(), m_pictureChanged.end(), true) != m_pictureChanged.end();
    return isEditing() && (m_shownInput.changed() || pictures);
}

void CardRecordWindow::EdtCardCodeEnter()
{
    // A new card's number may always be typed. A saved one may be only when the form does not fix
    // the number once saved and isCardCodeChange is yes.
    bool writable = m_isNew;
    if (!m_isNew && !m_info.numberFixedOnceSaved)
        writable = iniYes(QStringLiteral("isCardCodeChange"));
    EdtCardCode->setReadOnly(!writable);
}

void CardRecordWindow::LoadCardImages()
{
    // Pictures and their changed flags are reset first, so a failed load leaves empty boxes and
    // nothing pending.
    m_pictures = CardPictures();
    m_pictureChanged.fill(false);
    imgClient->clear();
    imgSign->clear();
    for (QLabel *box : imgFingers)
        if (box)
            box->clear();
    m_pictureCode.clear();
    if (m_current < 0)
        return;
    // The number is taken from the box, and m_pictureCode records it; the save passes this as the
    // number the pictures are stored under.
    const QString code = EdtCardCode->text().trimmed();
    m_pictureCode = code;
    runScreenAction(prompter(), QStringLiteral("读取照片失败!"),
                    [&] { m_pictures = loadCardPictures(m_ho, code, m_info.pictureKind); });
    // A stored value that is no picture leaves its box empty.
    showJpeg(imgClient, m_pictures.PhotoImg);
    showJpeg(imgSign, m_pictures.UnderWriteImg);
    for (int i = 0; i < 3; ++i)
        if (imgFingers[size_t(i)])
            showJpeg(imgFingers[size_t(i)], m_pictures.fingers[size_t(i)]);
    loadItems();
}

// Items are read for the stored card number, not for what the box holds now; an empty number loads
// no items.
void CardRecordWindow::loadItems()
{
    if (!m_info.hasItems)
        return;
    const QString code = m_current >= 0 ? m_rows.at(m_current).CardCode.trimmed() : QString();
    m_itemsCodes = code.isEmpty() ? QStringList() : QStringList{code};
    QList<CardItemRow> rows;
    runScreenAction(prompter(), QStringLiteral("读取本卡项目失败!"), [&] {
        for (const QString &c : std::as_const(m_itemsCodes))
            rows += loadCardItems(db(), c);
    });
    m_itemModel->setRows(rows);
    // The count box is cleared so no pending item edit survives a reload.
    EdtItemCalTimes->clear();
}

void CardRecordWindow::edited()
{
    // Without a current card there is nothing to mark.
    if (m_current >= 0)
        m_dirty = true;
}

MemberCard CardRecordWindow::shownCard() const
{
    // Starts from the stored row, so members without a bound box keep the row's values.
    MemberCard c = m_fields.shown(m_rows.at(m_current));
    // A value the box rounds for showing keeps its stored digits unless
    // the operator changed it.
    const auto keep = [&](QDoubleSpinBox *box, Money MemberCard::*member) {
        if (!box)
            return;
        const Money stored = m_rows.at(m_current).*member;
        Money shown;
        if (Money::parse(stored.toString(box->decimals()), &shown) && shown == c.*member)
            c.*member = stored;
    };
    keep(EdtAgioRate, &MemberCard::AgioRate);
    keep(EdtNowJiFen, &MemberCard::NowJiFen);
    keep(EdtSumJiFenPoints, &MemberCard::SumJiFen);
    keep(EdtCzSumMoneyPoints, &MemberCard::CzSumMoney);
    keep(EdtGiveDays, &MemberCard::GiveDays);
    keep(EdtTimesLimit, &MemberCard::TimesLimit);
    return c;
}

QString CardRecordWindow::chosenTypeId() const
{
    // The blank first item carries empty data, so "no type" and "no selection" both give an empty
    // id.
    return EdtCardType->currentIndex() >= 0 ? EdtCardType->currentData().toString() : QString();
}

QString CardRecordWindow::chosenTypeName() const
{
    // The blank item's text is never returned as a type name.
    return chosenTypeId().isEmpty() ? QString() : EdtCardType->currentText();
}

// A pick sets the end date from today and the picked type's ShowOrder, and marks the card dirty. A
// pick of the blank item matches no type and changes nothing.
void CardRecordWindow::cardTypePicked(int index)
{
    const QString id = EdtCardType->itemData(index).toString();
    for (const CardType &t : std::as_const(m_types))
        if (t.CardTypeID == id) {
            EdtEndDate->setText(endDateForType(context().clock.today(), t.ShowOrder));
            edited();
        }
}

// ---- New, browse, close ----

void CardRecordWindow::btnAddClick()
{
    // A new card is refused while the current one is being edited, with the form's own message.
    if (isEditing()) {
        prompter().information(m_info.addWhileEditing, kHint);
        return;
    }
    NewCard();
}

void CardRecordWindow::moveTo(int row)
{
    // An index out of range, or the card already shown, changes nothing, so the arrows stop
    // quietly at either end.
    if (row < 0 || row >= m_rows.size() || row == m_current)
        return;
    // A pending change is neither written nor lost by browsing.
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存当前卡!"), kHint);
        return;
    }
    m_current = row;
    showCurrent();
    LoadCardImages();
}

void CardRecordWindow::btnPreClick()
{
    moveTo(m_current - 1);
}

void CardRecordWindow::btnNextClick()
{
    moveTo(m_current + 1);
}

void CardRecordWindow::closeEvent(QCloseEvent *e)
{
    // When mayLeave refuses, the close is ignored and the form keeps its state.
    if (!mayLeave()) {
        e->ignore();
        return;
    }
    endFingerprint();
    // A new card never saved goes with the window; an edited card keeps
    // what is stored.
    if (m_isNew && m_current >= 0) {
        m_rows.removeAt(m_current);
        // With 3 rows and the new card at index 2, removing it leaves 2 rows and the current index
        // becomes min(2, 1) = 1.
        m_current = qMin(m_current, int(m_rows.size()) - 1);
    }
    m_isNew = false;
    m_dirty = false;
    // Shown again, the form opens afresh (a new card again when opened for
    // one) rather than showing what the closed one held.
    m_shown = false;
    TFrmPub_UntPopWin::closeEvent(e);
}

bool CardRecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Each focus-in re-applies the number's read-only rule, which may have changed since the card
    // was shown.
    if (watched == EdtCardCode && event->type() == QEvent::FocusIn)
        EdtCardCodeEnter();
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

void CardRecordWindow::focusField(CardField field)
{
    // MainCard gives null on forms without a main-card box, so nothing is focused there.
    QWidget *w = nullptr;
    switch (field) {
    case CardField::Number: w = EdtCardCode; break;
    case CardField::Name: w = EdtClientName; break;
    case CardField::MainCard: w = EdtSupCardCode; break;
    case CardField::Type: w = EdtCardType; break;
    case CardField::EndDate: w = EdtEndDate; break;
    case CardField::Face: w = EdtCardFaceID; break;
    case CardField::None: break;
    }
    if (w) {
        // The fields all sit on the basic page, which must be current before one of them can take
        // focus.
        pgc->setCurrentIndex(0);
        w->setFocus();
    }
}

// ---- Save ----

void CardRecordWindow::BtnSaveClick()
{
    // The checks run in order, and each refusal returns before anything is written: no card, no
    // head office, a bad pending item count, the form's own rules, the dates, the rate, and a
    // missing business date for time-period activation.
    if (m_current < 0)
        return;
    if (!context().PubDM.openHeadOffice(nullptr)) {
        prompter().information(QStringLiteral("网络问题,不能连接总店数据库!"), kHint);
        return;
    }
    CardItemRow pendingItem;
    // A pending item count is validated before anything else, so a bad value stops the whole save
    // rather than only the item.
    if (m_info.hasItems && pendingItemEdit(&pendingItem) && !parseCalTimes(EdtItemCalTimes->text())) {
        prompter().information(QStringLiteral("折算次数必须是大于0的数字!"), kHint);
        EdtItemCalTimes->setFocus();
        return;
    }
    MemberCard c = shownCard();
    if (const auto refusal = firstSaveRefusal(m_info.form, c, chosenTypeId())) {
        prompter().information(refusal->message, refusal->title);
        focusField(refusal->field);
        return;
    }
    // Only birthday and creation date are checked here; an empty one passes.
    for (QLineEdit *date : {EdtBirthday, EdtCreateDate}) {
        if (!isDateOrEmpty(date->text())) {
            prompter().information(QStringLiteral("日期格式不正确,请按 yyyy-MM-dd 输入!"), kHint);
            pgc->setCurrentIndex(0);
            date->setFocus();
            return;
        }
    }
    // A rate above 1 is refused when it is typed; one stored before stays.
    if (EdtAgioRate && c.AgioRate != m_asRead.AgioRate && c.AgioRate > Money::fromYuan(1)) {
        prompter().information(QStringLiteral("折扣率不能大于1!"), kHint);
        pgc->setCurrentIndex(0);
        EdtAgioRate->setFocus();
        return;
    }
    // Activation counts for the save only in activate mode and only for forms that set a new date
    // on activation.
    const bool activate = ActivateMode == QLatin1String("y") && m_info.redatesOnActivation;
    if (activate && m_info.form == CardForm::TimePeriod && !GetBusinessDate())
        return;

    CardRecordSave s;
    s.form = m_info.form;
    s.isNew = m_isNew;
    s.asRead = m_asRead;
    // The media-written flag of this session is saved as the card's isAttach.
    c.isAttach = m_written;
    c.Password = passwordAfterEdit(m_info.form, m_isNew, m_asRead.Password, EdtPassword ? EdtPassword->text() : QString());
    s.edited = c;
    s.typeName = chosenTypeName();
    s.pictureCode = m_pictureCode;
    // The grid's rows, also those bound meanwhile under a number typed since.
    s.gridItems = m_itemModel->rows();
    s.pictures = m_pictures;
    s.pictureChanged = m_pictureChanged;
    // A changed item count still in the box is saved with the card, already parsed and validated
    // above.
    if (m_info.hasItems && pendingItemEdit(&pendingItem)) {
        pendingItem.CalTimes = *parseCalTimes(EdtItemCalTimes->text());
        s.itemEdits << pendingItem;
    }
    s.activate = activate;
    s.banCiName = BanCiName;
    s.businessDate = BuziDate;
    s.operatorName = context().session.employeName();
    s.now = context().clock.now();

    // An empty result means the save threw and the message was shown; the card stays dirty.
    const auto status = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return saveCardRecord(db(), m_ho, s); });
    if (!status)
        return;
    // Any refusal other than Saved is reported, and the two that name a field focus it.
    if (*status != CardRecordStatus::Saved) {
        prompter().information(cardRecordMessage(m_info.form, *status), kHint);
        if (*status == CardRecordStatus::DuplicateFace)
            focusField(CardField::Face);
        else if (*status == CardRecordStatus::MainCardMissing)
            focusField(CardField::MainCard);
        return;
    }
    // The row as stored now.
    std::optional<MemberCard> stored;
    // The stored row is reread quietly; if that fails, the values just saved stand in for it.
    runQuietly(QStringLiteral("card after save"), [&] { stored = CardStore(m_ho.db).card(c.CardCode); });
    m_rows[m_current] = stored ? *stored : c;
    m_isNew = false;
    m_dirty = false;
    // Activation is done once saved, so a later save of the same card does not activate it again.
    if (ActivateMode == QLatin1String("y"))
        ActivateMode = QStringLiteral("n");
    showCurrent();
    // The pictures now live under the saved number, and nothing is pending for them.
    m_pictureCode = c.CardCode.trimmed();
    m_pictureChanged.fill(false);
    loadItems();
    prompter().information(QStringLiteral("保存成功!"), kHint);
}

// ---- Delete ----

void CardRecordWindow::btnDelClick()
{
    // Does nothing on forms that cannot delete, or without a current card.
    if (!m_info.canDelete || m_current < 0)
        return;
    const MemberCard c = m_rows.at(m_current);
    // For example, a card with 3 uses left is refused here from the values read; deleteCardRecord
    // checks again against what is stored.
    if (m_info.deleteNeedsNoUses && !c.MoneyOrTimes.isZero()) {
        prompter().information(QStringLiteral("该卡的消费次数不等于0,不能删除!"), kHint);
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    // A new card is never stored, so it is only dropped from the list.
    if (!m_isNew) {
        const OperationLogEntry log{context().session.employeName(), context().curPosName, context().clock.now()};
        const auto status = screenResult(prompter(), QStringLiteral("删除失败!"),
                                         [&] { return deleteCardRecord(db(), m_ho, m_info.form, c.CardCode, log); });
        if (!status)
            return;
        if (*status == CardDeleteStatus::UsesLeft) {
            prompter().information(QStringLiteral("该卡的消费次数不等于0,不能删除!"), kHint);
            return;
        }
        // Deleted by another workstation first: said, and the form closes as after a delete.
        if (*status == CardDeleteStatus::Gone)
            prompter().information(kCardChangedElsewhere, kHint);
    }
    m_rows.removeAt(m_current);
    m_current = qMin(m_current, int(m_rows.size()) - 1);
    // m_isNew is cleared before close(), so closeEvent does not remove a second row.
    m_isNew = false;
    m_dirty = false;
    close();
}

// ---- Pictures ----

void CardRecordWindow::takePicture(int slot, const QByteArray &bytes)
{
    // Finger slots map to imgFingers by their offset from FingerOne: slot 3 uses finger box 1 and
    // picture fingers[1].
    QLabel *box = slot == Photo ? imgClient : slot == Signature ? imgSign : imgFingers[size_t(slot - FingerOne)];
    // Empty bytes, a missing box, or bytes the box cannot show change nothing, so a cancelled
    // choice or a failed capture leaves the stored picture as it was.
    if (bytes.isEmpty() || !box || !showJpeg(box, bytes))
        return;
    if (slot == Photo)
        m_pictures.PhotoImg = bytes;
    else if (slot == Signature)
        m_pictures.UnderWriteImg = bytes;
    else
        m_pictures.fingers[size_t(slot - FingerOne)] = bytes;
    // The changed flag tells the save to write this slot, even when the picture is only shown and
    // not yet stored.
    m_pictureChanged[size_t(slot)] = true;
    edited();
}

void CardRecordWindow::clearPicture(int slot)
{
    // Only photo and signature can be cleared; any slot other than Photo clears the signature.
    QLabel *box = slot == Photo ? imgClient : imgSign;
    box->clear();
    (slot == Photo ? m_pictures.PhotoImg : m_pictures.UnderWriteImg).clear();
    m_pictureChanged[size_t(slot)] = true;
    edited();
}

static QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    // An empty name, or a file that cannot be opened, gives empty bytes, which takePicture
    // ignores.
    return !file.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void CardRecordWindow::btnAddClientImgClick(const QString &file)
{
    takePicture(Photo, fileBytes(file.isEmpty() ? chooseJpeg(this) : file));
}

void CardRecordWindow::btnCapClientImgClick()
{
    const QString path = TakeVideoPhoto(context());
    // An empty path or "n" from the capture means no picture was taken.
    if (!path.isEmpty() && path != QLatin1String("n"))
        takePicture(Photo, fileBytes(path));
}

void CardRecordWindow::btnDelClientImgClick()
{
    clearPicture(Photo);
}

void CardRecordWindow::btnAddClientSignClick(const QString &file)
{
    takePicture(Signature, fileBytes(file.isEmpty() ? chooseJpeg(this) : file));
}

void CardRecordWindow::btnCapQmImgClick()
{
    const QString path = TakeVideoPhoto(context());
    if (!path.isEmpty() && path != QLatin1String("n"))
        takePicture(Signature, fileBytes(path));
}

void CardRecordWindow::btnDelClientSignClick()
{
    clearPicture(Signature);
}

// ---- People ----

void CardRecordWindow::pickEmployee(QString MemberCard::*code, QString MemberCard::*name)
{
    // Without a picker service the operator is told the feature is not available, and nothing
    // changes.
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("员工选择"));
        return;
    }
    const EmployeeChoice e = picker->pickEmployee(context(), this);
    // A choice with an empty number or name counts as cancelled.
    if (e.EmployeSN.isEmpty() || e.EmployeName.isEmpty() || m_current < 0)
        return;
    // The shown values are taken before the row changes, so other unsaved typing survives the
    // re-show below. The number goes into the row, since no box holds it, and the name goes into
    // both the box and the row.
    MemberCard shown = m_fields.shown(m_rows.at(m_current));
    m_rows[m_current].*code = e.EmployeSN;
    shown.*code = e.EmployeSN;
    shown.*name = e.EmployeName;
    m_fields.show(shown);
    m_rows[m_current].*name = e.EmployeName;
    edited();
}

void CardRecordWindow::btnChoiceSalerClick()
{
    pickEmployee(&MemberCard::SalerCode, &MemberCard::SalerName);
}

void CardRecordWindow::btnChoiceAdviserClick()
{
    pickEmployee(&MemberCard::AdviserCode, &MemberCard::AdviserName);
}

void CardRecordWindow::btnChoiceKeFuClick()
{
    pickEmployee(&MemberCard::KeFuCode, &MemberCard::KeFuName);
}

// ---- Card media ----

std::unique_ptr<CardReaders> CardRecordWindow::cardReaders()
{
    // A fresh reader set is made for each use, with swiping routed through this window's swipe
    // dialog.
    return std::make_unique<CardReaders>(context().ini(), prompter(),
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

void CardRecordWindow::btnWriteToCardClick()
{
    try {
        writeStripeCard(*cardReaders(), prompter(), m_written, EdtCardCode->text());
    } catch (const std::exception &e) {
        // A failed write leaves the card marked as not written, and the error is only logged.
        m_written = QStringLiteral("n");
        logError(QStringLiteral("写磁条卡"), QString::fromUtf8(e.what()));
    }
    // A successful write marks the card dirty, so the save stores the written flag.
    if (m_written == QLatin1String("y"))
        edited();
}

void CardRecordWindow::btnIcWriteClick()
{
    // Name, face number and type must be filled, each with its own message; they are passed to the
    // writer together with the number.
    const QList<RequiredField> required{{EdtClientName->text().trimmed(), QStringLiteral("请输入客户姓名!")},
                                        {EdtCardFaceID->text().trimmed(), QStringLiteral("请输入卡面编号!")},
                                        {chosenTypeId(), QStringLiteral("请选择卡类型!")}};
    QString number = EdtCardCode->text();
    try {
        writeIcCard(*cardReaders(), prompter(), m_written, number, systemSetting(QStringLiteral("IcCardType")).trimmed(), required);
    } catch (const std::exception &e) {
        m_written = QStringLiteral("n");
        logError(QStringLiteral("写IC卡"), QString::fromUtf8(e.what()));
    }
    // Writing an RF card may replace the number, which is then shown and marks the card dirty.
    if (number != EdtCardCode->text()) {
        // An RF card's serial is the card's number.
        EdtCardCode->setText(number);
        edited();
    }
    if (m_written == QLatin1String("y"))
        edited();
}

void CardRecordWindow::btnVisualCardClick()
{
    // A card written in this session, or stored as written, is not issued again.
    if (m_written == QLatin1String("y")) {
        prompter().information(QStringLiteral("已发卡,不能重发!"), kHint);
        return;
    }
    // A sub-card may be issued without a number typed; the other forms need one.
    if (m_info.form != CardForm::SubCard && EdtCardCode->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请先输入卡号!"), kHint);
        return;
    }
    if (EdtClientName->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入客户姓名!"), kHint);
        return;
    }
    if (EdtCardFaceID->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入卡面编号!"), kHint);
        return;
    }
    if (chosenTypeId().isEmpty()) {
        prompter().information(QStringLiteral("请选择卡类型!"), kHint);
        return;
    }
    const VisualCardSettings settings = visualCardSettings(setting(QStringLiteral("isVisualCard")), setting(QStringLiteral("VisualCardCom")));
    // When the settings say no visual card is used, nothing is issued and nothing is said.
    if (!settings.used)
        return;
    CardFootLines foot;
    // Ten footer lines, from settings CardFoot1 to CardFoot10.
    for (int i = 0; i < 10; ++i)
        foot[size_t(i)] = setting(QStringLiteral("CardFoot%1").arg(i + 1));
    NewCardFace face;
    // A sub-card's face shows the type name stored in its row; the other forms use the type chosen
    // in the combo.
    face.cardTypeName = m_info.form == CardForm::SubCard ? m_rows.at(m_current).CardTypeName : chosenTypeName();
    // Forms without a points or balance box print "0".
    face.points = EdtNowJiFen ? plainNumber(Money::fromDouble(EdtNowJiFen->value())) : QStringLiteral("0");
    face.balance = EdtMoneyOrTimes ? EdtMoneyOrTimes->text() : QStringLiteral("0");
    face.endDate = EdtEndDate->text();
    face.issuedAt = context().clock.now();
    QString faceNumber = EdtCardFaceID->text();
    try {
        const auto card = createVisualCard(context().ini(), programDir());
        VisualCardWait wait;
        // Events are processed while waiting on the printer, so the window stays responsive.
        wait.wait = [] { QCoreApplication::processEvents(); };
        issueVisualCardFor(*card, settings, m_written, faceNumber, EdtCardCode->text(),
                           [&](const QString &number) {
                               NewCardFace f = face;
                               f.faceNumber = number;
                               return cardFormFaceText(m_info.form, f, foot);
                           },
                           wait);
    } catch (const std::exception &e) {
        m_written = QStringLiteral("n");
        logError(QStringLiteral("写可视卡"), QString::fromUtf8(e.what()));
    }
    // Issuing may change the face number, which is then shown and marks the card dirty.
    if (faceNumber != EdtCardFaceID->text()) {
        // On a visual card the face number is the card number.
        EdtCardFaceID->setText(faceNumber);
        edited();
    }
}

void CardRecordWindow::btnWriteCpClick()
{
    if (m_current < 0)
        return;
    // Prints the values on screen, unsaved edits included, without saving them.
    printCardFace(*this, shownCard(), chosenTypeName());
}

// ---- Fingerprints ----

void CardRecordWindow::EdtZhiWenTypeClick(int finger)
{
    // The finger index is clamped to 0..2, e.g. 5 gives finger 2; the radio and the visible box
    // follow it.
    m_fingerChoice = qBound(0, finger, 2);
    if (EdtZhiWenType && EdtZhiWenType->button(m_fingerChoice))
        EdtZhiWenType->button(m_fingerChoice)->setChecked(true);
    for (int i = 0; i < 3; ++i)
        if (imgFingers[size_t(i)])
            imgFingers[size_t(i)]->setVisible(i == m_fingerChoice);
}

void CardRecordWindow::btnRecondClick()
{
    // Registering needs fingerprints turned on in the system settings; without a working engine it
    // does nothing.
    if (!m_fingerprints) {
        prompter().information(QStringLiteral("请在系统设置内设置支持指纹会员卡!"), kHint);
        return;
    }
    if (!m_finger)
        return;
    // A running enrolment is cancelled, and a new one starts that takes two presses of the same
    // finger.
    if (m_finger->isEnrolling())
        m_finger->cancelEnroll();
    m_finger->setEnrollCount(2);
    m_finger->beginEnroll();
}

void CardRecordWindow::ZKFpEngEnroll(bool ok, const QString &templateText)
{
    // Failed enrolments are ignored, as are results arriving with no current card or after the
    // engine is gone.
    if (!ok || m_current < 0 || !m_finger)
        return;
    const std::array<QString MemberCard::*, 3> templates{&MemberCard::ZkZhiWenOne, &MemberCard::ZkZhiWenTwo, &MemberCard::ZkZhiWenThree};
    // The template goes into the row member of the chosen finger, and the save then takes it from
    // the row.
    m_rows[m_current].*templates[size_t(m_fingerChoice)] = templateText;
    // The finger's image goes through the picture path as slot FingerOne plus the finger, so its
    // changed flag is set too.
    takePicture(FingerOne + m_fingerChoice, m_finger->lastFingerJpeg());
    edited();
}

void CardRecordWindow::endFingerprint()
{
    if (!m_finger)
        return;
    // The callback is cleared before shutdown so that no late enrol result reaches the window.
    m_finger->onEnrolled = nullptr;
    // Shutdown errors are swallowed, since this also runs from the destructor.
    try {
        m_finger->endEngine();
        if (m_fingerCache)
            m_finger->freeTemplateCache(m_fingerCache);
    } catch (...) {
    }
    // Called from both closeEvent and the destructor; once the engine is reset, a second call
    // returns at once.
    m_finger.reset();
    m_fingerCache = 0;
}

// ---- The sub-card's main card ----

bool CardRecordWindow::btnCheckSuperCardClick()
{
    // False when there is no main-card box, no current card, or no number typed, when the head
    // office cannot be reached, or when the number is unknown.
    if (!EdtSupCardCode || m_current < 0 || EdtSupCardCode->text().isEmpty())
        return false;
    std::optional<QString> face;
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                         [&] { face = mainCardFace(m_ho, EdtSupCardCode->text()); }))
        return false;
    if (!face) {
        prompter().information(QStringLiteral("该正卡卡号不存在!"), kHint);
        return false;
    }
    // The main card's face number goes into the row, as no box shows it.
    m_rows[m_current].SupCardFaceID = *face;
    edited();
    return true;
}

void CardRecordWindow::readMainCard(const QString &number)
{
    // Ignored for a blank read and once the main-card box is read-only, which is for every saved
    // card.
    if (number.trimmed().isEmpty() || !EdtSupCardCode || EdtSupCardCode->isReadOnly())
        return;
    EdtSupCardCode->setText(number.trimmed());
    edited();
    // A read number is checked against the head office at once.
    btnCheckSuperCardClick();
}

void CardRecordWindow::btnReadCiTiaoKaClick()
{
    try {
        if (const auto n = readStripeCard(*cardReaders()))
            readMainCard(*n);
    } catch (const std::exception &e) {
        logError(QStringLiteral("读磁条卡"), QString::fromUtf8(e.what()));
    }
}

void CardRecordWindow::btnReadVisCardClick()
{
    try {
        const auto card = createVisualCard(context().ini(), programDir());
        readMainCard(readVisualCardNumber(*card, visualCardPort(setting(QStringLiteral("VisualCardCom"))),
                                          [] { QCoreApplication::processEvents(); }));
    } catch (const std::exception &e) {
        logError(QStringLiteral("读可视卡"), QString::fromUtf8(e.what()));
    }
}

void CardRecordWindow::btnReadICClick()
{
    try {
        if (const auto n = readIcCard(*cardReaders(), prompter(), systemSetting(QStringLiteral("IcCardType")).trimmed()))
            readMainCard(*n);
    } catch (const std::exception &e) {
        logError(QStringLiteral("读IC卡"), QString::fromUtf8(e.what()));
        // A failed IC read is also reported to the operator; failed stripe and visual reads are
        // only logged.
        prompter().information(QStringLiteral("读卡失败!"), kHint);
    }
}

// ---- Bound items ----

bool CardRecordWindow::pendingItemEdit(CardItemRow *row) const
{
    // Forms without items have no grid, so nothing is ever pending there.
    if (!gridItems)
        return false;
    const int r = gridItems->currentIndex().row();
    // A row is pending only when the box's trimmed text differs from the row's count as formatted:
    // with a row of 1, "1" is not pending and "2" is.
    if (!m_itemModel->isRow(r) || EdtItemCalTimes->text().trimmed() == plainNumber(m_itemModel->row(r).CalTimes))
        return false;
    *row = m_itemModel->row(r);
    return true;
}

void CardRecordWindow::btnAddItemClick()
{
    // Items are bound under the number in the box, which may be a new or changed number not yet
    // saved.
    const QString code = EdtCardCode->text().trimmed();
    if (code.isEmpty()) {
        prompter().information(m_info.itemsNumberMissing, kHint);
        return;
    }
    ItemPicker *picker = context().services().find<ItemPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("项目选择"));
        return;
    }
    const ItemChoice item = picker->pickItem(context(), this, QStringLiteral("JiCiCard"));
    if (!item.chosen())
        return;
    // A new item is bound with a conversion count of 1 and the session's hotel id.
    const CardItemRow row{code, item.ItemID, item.ItemName, item.ItemKind, context().session.hotelId(), Money::fromYuan(1)};
    const auto bound = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return bindCardItem(db(), row); });
    if (!bound)
        return;
    // A false result means the card already has this item, so the grid is left as it was.
    if (!*bound) {
        prompter().information(QStringLiteral("该卡已绑定了本消费项目!"), kHint);
        return;
    }
    // Bound at once, under the number typed now.
    QList<CardItemRow> rows = m_itemModel->rows();
    rows << row;
    m_itemModel->setRows(rows);
    // Selecting the added row fills the count box with its count of 1.
    gridItems->setCurrentIndex(m_itemModel->index(int(rows.size()) - 1, 0));
}

void CardRecordWindow::btnDelItemClick()
{
    const int r = gridItems ? gridItems->currentIndex().row() : -1;
    if (!m_itemModel->isRow(r))
        return;
    const CardItemRow row = m_itemModel->row(r);
    // The item is deleted in the database first; the grid changes only when that succeeds.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { deleteCardItem(db(), row.CardCode, row.ItemCode); }))
        return;
    QList<CardItemRow> rows = m_itemModel->rows();
    rows.removeAt(r);
    m_itemModel->setRows(rows);
    // The count box is cleared so it is not taken as a pending edit for the row that now sits at
    // that index.
    EdtItemCalTimes->clear();
}

void CardRecordWindow::btnSaveItemClick()
{
    CardItemRow row;
    if (!pendingItemEdit(&row))
        return;
    const auto times = parseCalTimes(EdtItemCalTimes->text());
    if (!times) {
        prompter().information(QStringLiteral("折算次数必须是大于0的数字!"), kHint);
        EdtItemCalTimes->setFocus();
        return;
    }
    row.CalTimes = *times;
    // An empty result means the update threw; a false result means it was refused as a duplicate.
    const auto done = screenResult(prompter(), QStringLiteral("保存失败,本卡项目重复!"), [&] { return updateCardItem(db(), row); });
    if (!done)
        return;
    if (!*done) {
        prompter().information(QStringLiteral("保存失败,本卡项目重复!"), kHint);
        return;
    }
    const int r = gridItems->currentIndex().row();
    m_itemModel->setRow(r, row);
    // Re-selecting the row refills the box from the saved count, so it is no longer pending.
    gridItems->setCurrentIndex(m_itemModel->index(r, 0));
    prompter().information(QStringLiteral("保存成功!"), kHint);
}

} // namespace lumba::members

#include "moc_CardRecordWindow.cpp"
