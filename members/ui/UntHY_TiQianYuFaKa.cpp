/*
 * Pre-issues member cards one at a time from a single window. FormShow loads the head office's
 * card types into the type box behind a blank first entry and resets the medium to ID.
 * EdtKaJieZhiClick then decides, from the medium and the IcCardType setting, whether the number is
 * typed, proposed from the clock or read from an RF card. btnOKClick checks the type and the
 * number, runs the device step in writeMedium, checks the number against existing cards and
 * inserts the pre-issued row. m_types is shared by the load and the issue, so the box and the list
 * must be filled together.
 */
#include "members/ui/UntHY_TiQianYuFaKa.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "members/CardMedia.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

using values::kHint;

// Builds a titled row of radio buttons; each button joins the group with its index in captions as
// its id, so checkedId() gives back the caption's position, or -1 while none is checked.
QGroupBox *radioBox(QWidget *parent, const QString &title, QButtonGroup *group, const QStringList &captions)
{
    auto *box = new QGroupBox(title, parent);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *lay = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), box);
        b->setMinimumHeight(32);
        group->addButton(b, i);
        lay->addWidget(b);
    }
    return box;
}

} // namespace

TFrmHY_TiQianYuFaKa::TFrmHY_TiQianYuFaKa(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_TiQianYuFaKa"));
    setWindowTitle(QStringLiteral("会员预发卡"));
    resize(560, 360);
    // Enter does nothing here; Esc closes.
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    auto *lay = new QVBoxLayout(this);
    // medium() casts the checked id straight to CardMedium and FormShow checks
    // button(int(CardMedium::Id)), so these captions must stay in that enum's order.
    EdtKaJieZhi = new QButtonGroup(this);
    EdtKaJieZhi->setObjectName(QStringLiteral("EdtKaJieZhi"));
    lay->addWidget(radioBox(this, QStringLiteral("卡介质"), EdtKaJieZhi,
                            {QStringLiteral("IC卡"), QStringLiteral("ID卡"), QStringLiteral("磁条卡")}));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("卡类型"), this), 0, 0);
    EdtCardType = new QComboBox(this);
    EdtCardType->setObjectName(QStringLiteral("EdtCardType"));
    EdtCardType->setMinimumHeight(32);
    grid->addWidget(EdtCardType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("卡芯编号"), this), 1, 0);
    EdtCardCode = new QLineEdit(this);
    EdtCardCode->setObjectName(QStringLiteral("EdtCardCode"));
    EdtCardCode->setMinimumHeight(32);
    grid->addWidget(EdtCardCode, 1, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);

    // The kinds in the order of preIssueKinds().
    EdtCardYT = new QButtonGroup(this);
    EdtCardYT->setObjectName(QStringLiteral("EdtCardYT"));
    lay->addWidget(radioBox(this, QStringLiteral("卡用途"), EdtCardYT,
                            {QStringLiteral("计次卡"), QStringLiteral("时段卡"), QStringLiteral("积分卡"), QStringLiteral("充值卡")}));
    EdtCardYT->button(1)->setChecked(true);

    lay->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("PgDn 预发卡"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("Esc 关闭"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Auto-default is off on both buttons, so neither acts as a default button for Enter; issuing
    // goes through a click or PgDn.
    for (QPushButton *b : {btnOK, btnExit}) {
        b->setMinimumSize(120, 40);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);

    // Both groups re-run EdtKaJieZhiClick, so changing only the kind also replaces a proposed
    // number with a fresh one.
    connect(EdtKaJieZhi, &QButtonGroup::idClicked, this, [this] { EdtKaJieZhiClick(); });
    connect(EdtCardYT, &QButtonGroup::idClicked, this, [this] { EdtKaJieZhiClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TFrmHY_TiQianYuFaKa::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

// A PgDn whose target lies in this window issues the card and is consumed; every other event goes
// on to the base filter.
bool TFrmHY_TiQianYuFaKa::eventFilter(QObject *watched, QEvent *event)
{
    // PgDn issues from any box of the window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown
        && keyTargetBelongsTo(this, watched)) {
        btnOKClick();
        return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

TFrmHY_TiQianYuFaKa::~TFrmHY_TiQianYuFaKa() = default;

void TFrmHY_TiQianYuFaKa::firstShow()
{
    FormShow();
}

void TFrmHY_TiQianYuFaKa::FormShow()
{
    EdtKaJieZhi->button(int(CardMedium::Id))->setChecked(true);
    EdtCardCode->setFocus();
    // The list is emptied first, so a head office that cannot be opened leaves no stale types, and
    // btnOKClick then refuses any issue.
    m_types.clear();
    if (context().PubDM.openHeadOffice(nullptr))
        runScreenAction(prompter(), QStringLiteral("打开卡类型失败!"), [&] { m_types = headOfficeCardTypes(m_ho); });
    EdtCardType->clear();
    // The blank first entry shifts every type by one: combo index i holds m_types[i - 1].
    EdtCardType->addItem(QString(), QString());
    for (const CardType &t : std::as_const(m_types))
        EdtCardType->addItem(t.CardTypeName, t.CardTypeID);
    EdtKaJieZhiClick();
}

CardMedium TFrmHY_TiQianYuFaKa::medium() const
{
    // With no button checked, checkedId() is -1, which qMax turns into id 0.
    return CardMedium(qMax(0, EdtKaJieZhi->checkedId()));
}

QString TFrmHY_TiQianYuFaKa::chosenKind() const
{
    // With no kind checked, the first kind is used; QList::value returns an empty string for an
    // index past the list.
    return preIssueKinds().value(qMax(0, EdtCardYT->checkedId()));
}

QString TFrmHY_TiQianYuFaKa::icCardType() const
{
    // writeMedium reads "1" as a contact IC reader and "2" as an RF reader; spaces around the
    // setting are ignored.
    return systemSetting(context(), QStringLiteral("IcCardType")).trimmed();
}

void TFrmHY_TiQianYuFaKa::EdtKaJieZhiClick()
{
    // An RF source greys out and disables the number box but leaves its text; any other source
    // enables it, and only a Proposed source overwrites the text with a number made from the
    // current time.
    const NumberSource source = numberSource(medium(), icCardType());
    QPalette pal = EdtCardCode->palette();
    if (source == NumberSource::RfSerial) {
        // The RF card's serial becomes the number: nothing to type.
        EdtCardCode->setEnabled(false);
        pal.setColor(QPalette::Base, QColor(0xEB, 0xEB, 0xEB));
        EdtCardCode->setPalette(pal);
        return;
    }
    EdtCardCode->setEnabled(true);
    EdtCardCode->setPalette(QPalette());
    EdtCardCode->setFocus();
    if (source == NumberSource::Proposed)
        EdtCardCode->setText(proposedCardNumber(context().clock.now()));
}

std::unique_ptr<CardReaders> TFrmHY_TiQianYuFaKa::cardReaders()
{
    // Each call builds a fresh set of card devices from the ini settings and the program
    // directory; the caller owns it through the unique_ptr.
    return std::make_unique<CardReaders>(context().ini(), prompter(),
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

void TFrmHY_TiQianYuFaKa::refuseNumber()
{
    // The number stays in the box and is selected, so the operator can type or swipe over it at
    // once.
    prompter().information(QStringLiteral("当前卡已发卡,请核查!"), kHint);
    EdtCardCode->setFocus();
    EdtCardCode->selectAll();
}

namespace {

// Closes a card reader when the step that opened it ends, however it ends;
// an error while closing is only logged.
class ReaderClose
{
public:
    explicit ReaderClose(std::function<void()> close) : m_close(std::move(close)) {}
    // Runs the close action on destruction; a std::exception from it is logged and swallowed,
    // because an exception leaving a destructor would end the program.
    ~ReaderClose()
    {
        try {
            m_close();
        } catch (const std::exception &e) {
            logError(QStringLiteral("预发卡关闭读卡器"), QString::fromUtf8(e.what()));
        }
    }
    ReaderClose(const ReaderClose &) = delete;
    ReaderClose &operator=(const ReaderClose &) = delete;

private:
    std::function<void()> m_close;
};

} // namespace

bool TFrmHY_TiQianYuFaKa::writeMedium(QString &number)
{
    const CardMedium m = medium();
    const QString icType = icCardType();
    // Only an IC medium with setting "1" counts as a contact card; the flag also picks the
    // insert-card message in the catch below.
    const bool contact = m == CardMedium::Ic && icType == QLatin1String("1");
    try {
        if (m == CardMedium::Stripe) {
            auto readers = cardReaders();
            const ReaderClose close([&] { readers->JinCardClose(); });
            // The write runs only if init succeeded; close shuts the stripe reader on every way
            // out of this block.
            return readers->JinCardInit() && readers->JinCardWrite(number);
        }
        if (contact) {
            auto readers = cardReaders();
            const ReaderClose close([&] { readers->CloseIcReader(icType); });
            if (!readers->OpenIcReader(icType))
                return false;
            // Status, card check and write run in order and stop at the first failure; any failure
            // gives the same insert-card message.
            const bool ok = readers->IcReaderStatus() && readers->IcCheckCard()
                            && readers->IcWriteField(QStringLiteral("CardCode"), number);
            if (!ok)
                prompter().information(QStringLiteral("请插入SLE4442接触式IC卡!"), kHint);
            return ok;
        }
        if (m == CardMedium::Ic && icType == QLatin1String("2")) {
            auto readers = cardReaders();
            // n lives outside the inner block, so the reader is closed before the read result is
            // examined.
            RfCardNumber n;
            {
                const ReaderClose close([&] { readers->CloseIcReader(icType); });
                if (!readers->OpenIcReader(icType))
                    return false;
                n = rfCardNumber(readers->RfReadCardSerial());
            }
            if (!n.ok) {
                prompter().information(n.message, kHint);
                return false;
            }
            // An RF card is not written: its serial becomes the number, handed back to the caller
            // and shown in the box.
            number = n.number;
            EdtCardCode->setText(number);
            return true;
        }
    } catch (const std::exception &e) {
        // The reader has been closed; the card is not issued, and the
        // operator is told so.
        logError(QStringLiteral("预发卡写卡"), QString::fromUtf8(e.what()));
        prompter().information(contact ? QStringLiteral("请插入SLE4442接触式IC卡!") : QStringLiteral("预发卡失败!"), kHint);
        return false;
    }
    // An ID card, or an IC card without a reader set: the number as typed.
    return true;
}

void TFrmHY_TiQianYuFaKa::btnOKClick()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // The blank first entry is index 0, so typeAt is -1 there and refused; choosing index 3 gives
    // typeAt 2, the third loaded type.
    const int typeAt = EdtCardType->currentIndex() - 1;
    if (EdtCardType->currentText().trimmed().isEmpty() || m_types.isEmpty() || typeAt < 0 || typeAt >= m_types.size()) {
        prompter().information(QStringLiteral("请选择卡类型!"), kHint);
        return;
    }
    // For an RF medium the number does not exist until the serial is read, so the empty check and
    // the first taken-check are skipped and the taken-check runs after writeMedium instead.
    const bool rf = numberSource(medium(), icCardType()) == NumberSource::RfSerial;
    QString number = EdtCardCode->text().trimmed();
    if (!rf) {
        if (number.isEmpty()) {
            prompter().information(QStringLiteral("请先在卡芯编号输入框中刷卡!"), kHint);
            EdtCardCode->setFocus();
            return;
        }
        // A number any card has is refused before the card is written.
        const auto taken = screenResult(prompter(), QStringLiteral("预发卡失败!"), [&] { return cardNumberTaken(m_ho, number); });
        // An empty result means the lookup failed; the issue stops before any card is touched.
        if (!taken)
            return;
        if (*taken) {
            refuseNumber();
            return;
        }
    }
    if (!writeMedium(number))
        return;
    if (rf) {
        const auto taken = screenResult(prompter(), QStringLiteral("预发卡失败!"), [&] { return cardNumberTaken(m_ho, number); });
        if (!taken)
            return;
        if (*taken) {
            refuseNumber();
            return;
        }
    }
    const PreIssueOperator op{context().session.hotelId(), context().session.hotelName(), context().session.employeName()};
    // The row is built from the number, the chosen kind, the selected type, the session's store
    // and employee, and today's date.
    const MemberCard card = preIssuedCard(number, chosenKind(), m_types.at(typeAt), op, context().clock.today());
    const auto status = screenResult(prompter(), QStringLiteral("预发卡失败!"), [&] { return insertPreIssuedCard(m_ho, card); });
    // An empty status means the insert failed; any status other than Issued is answered as a taken
    // number.
    if (status) {
        if (*status == PreIssueStatus::Issued)
            prompter().information(QStringLiteral("预发卡成功!"), kHint);
        else
            refuseNumber();
    }
    // A fresh proposed number for the next stripe or IC card.
    EdtKaJieZhiClick();
}

} // namespace lumba::members

#include "moc_UntHY_TiQianYuFaKa.cpp"
