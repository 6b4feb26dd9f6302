/*
 * Runs one modal dialog for all the card services. The caller sets ServiceCode before showing it,
 * and only that service's page is shown. One page is built per cardServices() entry, in list
 * order, so a service's index in that list is also its index in pages. A card number typed with
 * Enter, or read from a reader, is looked up at the head office, and the card's holder and end
 * date are filled in. The save gathers the page's boxes into a CardServiceRequest, checks it, and
 * then performs it in a cross-database transaction committed only on success. It then sets Saved
 * to "y" and accepts.
 */
#include "members/ui/UntHY_CardAssistantDetail.h"

#include "core/HeldRow.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TouchStyle.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "members/ui/CardDialogDevices.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// The context menu is turned off, so typed numbers cannot be pasted in through it.
QLineEdit *box(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
}

QDateEdit *detailDatePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace

TFrmHY_CardAssistantDetail::TFrmHY_CardAssistantDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_CardAssistantDetail"));
    setWindowTitle(QStringLiteral("卡类会籍管理"));
    // Enter looks a card up in the number boxes and moves nowhere else.
    setEnterMovesFocus(false);
    // Escape closes the dialog like Exit, leaving Saved as "n".
    setEscapeCloses(true);
    buildForm();
}

TFrmHY_CardAssistantDetail::~TFrmHY_CardAssistantDetail() = default;

QString TFrmHY_CardAssistantDetail::systemSetting(const QString &column) const
{
    // Delegates to the shared members helper, so reads of sys_system go through one place.
    return members::systemSetting(context(), column);
}

void TFrmHY_CardAssistantDetail::buildForm()
{
    // The delete button of the base popup has no use here.
    btnDel->hide();
    BtnSave->setText(QStringLiteral("确定"));
    BtnExit->setText(QStringLiteral("退出"));
    // If Panel1 has no layout, bar is null and the reader buttons and banner are created but not
    // placed.
    auto *bar = static_cast<QBoxLayout *>(Panel1->layout());
    btnCtk = new QPushButton(QStringLiteral(">> 读磁条卡"), Panel1);
    btnCtk->setObjectName(QStringLiteral("btnCtk"));
    btnIcK = new QPushButton(QStringLiteral(">> 读IC卡"), Panel1);
    btnIcK->setObjectName(QStringLiteral("btnIcK"));
    btnKsK = new QPushButton(QStringLiteral(">> 读可视卡"), Panel1);
    btnKsK->setObjectName(QStringLiteral("btnKsK"));
    lblBanner = new QLabel(QStringLiteral("  >>输入不包含|字符 "), Panel1);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    if (bar) {
        bar->addWidget(btnCtk);
        bar->addWidget(btnIcK);
        bar->addWidget(btnKsK);
        bar->addWidget(lblBanner);
    }
    // The reader buttons never take focus, so the number box keeps it after a read.
    for (QPushButton *b : {btnCtk, btnIcK, btnKsK}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(kTouchTarget);
    }
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CardAssistantDetail::BtnSaveClick);
    // Exit rejects without touching Saved, which FormShow set to "n".
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCtk, &QPushButton::clicked, this, &TFrmHY_CardAssistantDetail::btnCtkClick);
    connect(btnIcK, &QPushButton::clicked, this, &TFrmHY_CardAssistantDetail::btnIcKClick);
    connect(btnKsK, &QPushButton::clicked, this, &TFrmHY_CardAssistantDetail::btnKsKClick);

    // The seven pages; the page control shows only the service's own.
    auto *sheetLayout = TabSheet1->layout() ? TabSheet1->layout() : new QVBoxLayout(TabSheet1);
    m_stack = new QStackedWidget(TabSheet1);
    m_stack->setObjectName(QStringLiteral("ServicePages"));
    sheetLayout->addWidget(m_stack);
    // The pages are appended in cardServices() order, and page() relies on that. Building happens
    // before any ServiceCode is known, so every service's page exists.
    for (const CardServiceInfo &info : cardServices())
        pages << buildPage(info);
    resize(640, 470);
}

TFrmHY_CardAssistantDetail::Page TFrmHY_CardAssistantDetail::buildPage(const CardServiceInfo &info)
{
    Page p;
    // pages grows only after this call returns, so n is one more than the number of pages already
    // built. For example, the third service gets the suffix _3.
    const int n = int(pages.size()) + 1;
    p.sheet = new QWidget(m_stack);
    p.sheet->setObjectName(QStringLiteral("TabSheet_") + info.code);
    auto *form = new QFormLayout(p.sheet);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.EdtCardCode = box(p.sheet, QStringLiteral("EdtCardCode_%1").arg(n));
    // The filter lets Enter in this box trigger a lookup (see eventFilter).
    p.EdtCardCode->installEventFilter(this);
    // Renumbering services identify the card being replaced, so the label says "original card".
    form->addRow(info.renumbers ? QStringLiteral("原卡的卡面编号/卡芯编号") : QStringLiteral("卡面编号/卡芯编号"), p.EdtCardCode);
    p.EdtClientName = readOnlyBox(p.sheet, QStringLiteral("EdtClientName_%1").arg(n));
    form->addRow(QStringLiteral("持卡人"), p.EdtClientName);
    p.EdtEndDate = readOnlyBox(p.sheet, QStringLiteral("EdtEndDate_%1").arg(n));
    form->addRow(QStringLiteral("卡有效期"), p.EdtEndDate);
    if (info.renumbers) {
        auto *chipRow = new QWidget(p.sheet);
        auto *chipLayout = new QHBoxLayout(chipRow);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        p.EdtNewCardCode = box(chipRow, QStringLiteral("EdtNewCardCode_%1").arg(n));
        chipLayout->addWidget(p.EdtNewCardCode, 1);
        // Only the replacement-card service gets the writer buttons. Other renumbering services
        // take the new numbers typed.
        if (info.code == CardServiceCode::BuKa) {
            p.btnBuKaHlp = new QPushButton(QStringLiteral("补卡写IC卡"), chipRow);
            p.btnBuKaHlp->setObjectName(QStringLiteral("btnBuKaHlp"));
            p.btnBuKaXctk = new QPushButton(QStringLiteral("补卡写磁条卡"), chipRow);
            p.btnBuKaXctk->setObjectName(QStringLiteral("btnBuKaXctk"));
            p.btnBuKaHlp->setMinimumHeight(kTouchTarget);
            p.btnBuKaXctk->setMinimumHeight(kTouchTarget);
            chipLayout->addWidget(p.btnBuKaHlp);
            chipLayout->addWidget(p.btnBuKaXctk);
            connect(p.btnBuKaHlp, &QPushButton::clicked, this, &TFrmHY_CardAssistantDetail::btnBuKaHlpClick);
            connect(p.btnBuKaXctk, &QPushButton::clicked, this, &TFrmHY_CardAssistantDetail::btnBuKaXctkClick);
        }
        form->addRow(QStringLiteral("新卡的卡芯编号"), chipRow);
        p.EdtNewFaceID = box(p.sheet, QStringLiteral("EdtNewFaceID_%1").arg(n));
        form->addRow(QStringLiteral("新卡的卡面编号"), p.EdtNewFaceID);
    }
    if (info.code == CardServiceCode::CardUpdate) {
        p.EdtCardType = new QComboBox(p.sheet);
        p.EdtCardType->setObjectName(QStringLiteral("EdtCardType"));
        form->addRow(QStringLiteral("卡类型"), p.EdtCardType);
        p.EdtNewEndDate = detailDatePicker(p.sheet, QStringLiteral("EdtNewEndDate_%1").arg(n));
        form->addRow(QStringLiteral("换卡后的有效期"), p.EdtNewEndDate);
    }
    // The end-date page shows the old and new end dates in place of a service date. Its save uses
    // today as the service date.
    if (info.code == CardServiceCode::EndDate) {
        p.EdtOldEndDate = readOnlyBox(p.sheet, QStringLiteral("EdtOldEndDate"));
        form->addRow(QStringLiteral("原有效期"), p.EdtOldEndDate);
        p.EdtNewEndDate = detailDatePicker(p.sheet, QStringLiteral("EdtNewEndDate_%1").arg(n));
        form->addRow(QStringLiteral("现有效期"), p.EdtNewEndDate);
    } else {
        p.EdtCreateDate = detailDatePicker(p.sheet, QStringLiteral("EdtCreateDate_%1").arg(n));
        form->addRow(QStringLiteral("日期"), p.EdtCreateDate);
    }
    p.EdtOperator = readOnlyBox(p.sheet, QStringLiteral("EdtOperator_%1").arg(n));
    form->addRow(QStringLiteral("操作员"), p.EdtOperator);
    p.EdtMemo = box(p.sheet, QStringLiteral("EdtMemo_%1").arg(n));
    // The memo box is always created, so the save can read it on every page, but it is shown only
    // on pages that neither renumber nor change the end date.
    if (!info.renumbers && info.code != CardServiceCode::EndDate)
        form->addRow(QStringLiteral("备注"), p.EdtMemo);
    else
        p.EdtMemo->hide();
    m_stack->addWidget(p.sheet);
    return p;
}

TFrmHY_CardAssistantDetail::Page &TFrmHY_CardAssistantDetail::page()
{
    // Matches ServiceCode against the list order. An unknown or empty code falls back to the first
    // page.
    for (int i = 0; i < cardServices().size(); ++i)
        if (cardServices().at(i).code == ServiceCode)
            return pages[i];
    return pages[0];
}

void TFrmHY_CardAssistantDetail::firstShow()
{
    FormShow();
}

void TFrmHY_CardAssistantDetail::FormShow()
{
    // The card types of the conversion page.
    runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
        // The types come from the head office. If it cannot be opened or the query fails,
        // m_cardTypes keeps what it had, and the combo may be empty.
        if (context().PubDM.openHeadOffice(nullptr))
            m_cardTypes = CardStore::cardTypes(context().PubDM.ZdAdoConn());
    });
    // The combo is filled on the last page in the list.
    Page &conversion = pages[cardServices().size() - 1];
    conversion.EdtCardType->clear();
    for (const CardType &t : std::as_const(m_cardTypes))
        conversion.EdtCardType->addItem(t.CardTypeName, t.CardTypeID);
    // No type is chosen to start with. The save sends a new type only after the operator picks
    // one.
    conversion.EdtCardType->setCurrentIndex(-1);

    // Only the page of the service.
    const CardServiceInfo *info = cardServiceInfo(ServiceCode);
    Page &p = page();
    m_stack->setCurrentWidget(p.sheet);
    // For a code with no service info, the pages are hidden and the tab is left untitled, and the
    // save does nothing.
    m_stack->setVisible(info != nullptr);
    pgc->setTabText(0, info ? info->caption : QString());
    const QDate today = context().clock.today();
    if (p.EdtCreateDate)
        p.EdtCreateDate->setDate(today);
    // On the conversion page this date starts at today, and a card lookup replaces it with the
    // card's own end date.
    if (p.EdtNewEndDate)
        p.EdtNewEndDate->setDate(today);
    p.EdtOperator->setText(context().session.employeName());
    Saved = QStringLiteral("n");
    p.EdtCardCode->setFocus();
}

bool TFrmHY_CardAssistantDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        for (const Page &p : std::as_const(pages)) {
            // Enter or Return in any page's number box is consumed after the lookup, so the
            // dialog's own Enter handling never sees it.
            if (watched == p.EdtCardCode && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                ShowCardOfNumber(p.EdtCardCode->text());
                return true;
            }
        }
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

void TFrmHY_CardAssistantDetail::ShowCardOfNumber(const QString &number)
{
    const QString n = number.trimmed();
    // A blank box is ignored without any message.
    if (n.isEmpty())
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    std::optional<MemberCard> card;
    // The lookup runs against the head office. A failed query is reported by runScreenAction and
    // leaves the page unchanged.
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                         [&] { card = CardStore(context().PubDM.ZdAdoConn()).first(n); }))
        return;
    if (!card) {
        prompter().information(QStringLiteral("不存在该卡!"));
        return;
    }
    // The results go on the current service's page, which is the only one shown.
    Page &p = page();
    p.EdtClientName->setText(card->ClientName);
    p.EdtEndDate->setText(card->EndDate);
    if (p.EdtOldEndDate)
        p.EdtOldEndDate->setText(card->EndDate);
    if (ServiceCode == CardServiceCode::CardUpdate) {
        // The new end date starts at the card's current one only when it parses as yyyy-MM-dd.
        // Otherwise it stays at today.
        const QDate end = QDate::fromString(card->EndDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (end.isValid())
            p.EdtNewEndDate->setDate(end);
    }
}

// ---- Readers and writers ----

std::unique_ptr<CardReaders> TFrmHY_CardAssistantDetail::cardReaders(Prompter &messages)
{
    // Builds a fresh set of readers from the ini settings and the program folder each time, with
    // this dialog as the source for swipe input.
    return std::make_unique<CardReaders>(context().ini(), messages,
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

void TFrmHY_CardAssistantDetail::takeNumber(const QString &number)
{
    const QString n = number.trimmed();
    // An empty read, such as a cancelled or failed read, leaves the box as it was.
    if (n.isEmpty())
        return;
    page().EdtCardCode->setText(n);
    ShowCardOfNumber(n);
}

void TFrmHY_CardAssistantDetail::btnCtkClick()
{
    takeNumber(dialogReadMagStripe(context(), this, prompter()));
}

void TFrmHY_CardAssistantDetail::btnIcKClick()
{
    takeNumber(dialogReadIcCard(context(), this, prompter(), IcWording::Plain));
}

void TFrmHY_CardAssistantDetail::btnKsKClick()
{
    takeNumber(dialogReadVisualCard(context()));
}

void TFrmHY_CardAssistantDetail::btnBuKaXctkClick()
{
    Page &p = page();
    // A write is attempted only with a new chip number typed.
    const QString chip = p.EdtNewCardCode->text().trimmed();
    if (chip.isEmpty()) {
        prompter().warning(QStringLiteral("请输入新卡的卡芯编号!"));
        p.EdtNewCardCode->setFocus();
        return;
    }
    try {
        auto readers = cardReaders(prompter());
        readers->JinCardInit();
        readers->JinCardWrite(chip); // a refused write is reported by the writer
        readers->JinCardClose();
    } catch (const std::exception &e) {
        // The exception text goes to the error log, and the operator gets only a message asking to
        // write again.
        logError(QStringLiteral("补卡写磁条卡"), QString::fromUtf8(e.what()));
        prompter().warning(QStringLiteral("写卡失败,请重写!"));
    }
}

void TFrmHY_CardAssistantDetail::btnBuKaHlpClick()
{
    Page &p = page();
    // The IC card type setting chooses how the new card is handled. Values other than "1" and "2"
    // do nothing.
    const QString type = systemSetting(QStringLiteral("IcCardType")).trimmed();
    try {
        auto readers = cardReaders(prompter());
        if (type == QLatin1String("1")) {
            // Only type "1" needs a typed chip number, because only that type is written to.
            const QString chip = p.EdtNewCardCode->text().trimmed();
            if (chip.isEmpty()) {
                prompter().warning(QStringLiteral("请输入新卡的卡芯编号!"));
                p.EdtNewCardCode->setFocus();
                return;
            }
            if (readers->OpenIcReader(type)) {
                // Any failed step, whether the reader state, the card check or the field write,
                // gives the same "insert the card" prompt.
                if (!readers->IcReaderStatus() || !readers->IcCheckCard() || !readers->IcWriteField(QStringLiteral("CardCode"), chip))
                    prompter().information(QStringLiteral("请插入SLE4442接触式IC卡!"));
            }
            // The reader is closed whether or not it opened.
            readers->CloseIcReader(type);
        } else if (type == QLatin1String("2")) {
            // An RF card is not written: its serial becomes the new number.
            const CardNumberResult r = readers->ReadIcCardNumber(type);
            if (r.ok)
                p.EdtNewCardCode->setText(r.cardNumber.trimmed());
        }
    } catch (const std::exception &e) {
        // Failures are logged only. The operator sees no message from this button.
        logError(QStringLiteral("补卡写IC卡"), QString::fromUtf8(e.what()));
    }
}

// ---- Save ----

void TFrmHY_CardAssistantDetail::BtnSaveClick()
{
    // A code with no service info saves nothing and shows nothing.
    if (!cardServiceInfo(ServiceCode))
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    Page &p = page();
    CardServiceRequest r;
    r.code = ServiceCode;
    r.number = p.EdtCardCode->text();
    // Only renumbering pages have the new number boxes, so other services send these two fields
    // empty.
    if (p.EdtNewCardCode) {
        r.newCardCode = p.EdtNewCardCode->text();
        r.newFaceId = p.EdtNewFaceID->text();
    }
    // A type is sent only when one is really chosen with a non-blank name. The type ID is taken
    // from the item data that FormShow stored.
    if (p.EdtCardType && p.EdtCardType->currentIndex() >= 0 && p.EdtCardType->count() > 0
        && !p.EdtCardType->currentText().trimmed().isEmpty()) {
        r.newTypeId = p.EdtCardType->currentData().toString();
        r.newTypeName = p.EdtCardType->currentText();
    }
    if (p.EdtNewEndDate)
        r.newEndDate = p.EdtNewEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The end-date page has no service date picker, so today's date stands in for it.
    r.createDate = p.EdtCreateDate ? p.EdtCreateDate->date().toString(QStringLiteral("yyyy-MM-dd"))
                                   : context().clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    r.memo = p.EdtMemo->text();

    // Checks the input before any database work. A rejection with an empty message returns
    // silently.
    m_result = checkCardServiceInput(r);
    if (m_result.status != CardServiceStatus::Saved) {
        if (!m_result.message.isEmpty())
            prompter().information(m_result.message);
        return;
    }
    // The carry-over list is an optional service. When it is absent, an empty list is passed.
    const CardCarryOverList *carry = context().services().find<CardCarryOverList>();
    const bool ran = runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
        // A row held by an unfinished commit of this store's own is freed
        // by the store's recovery, and the work tried once more.
        retryAfterOwnRecovery(context().PubDM, [&] {
            CrossDbTransaction work(context().PubDM);
            // The work is committed only when the service reports Saved. Any other status leaves
            // it uncommitted and is shown below.
            m_result = performCardService(work, r, carry ? carry->entries() : QList<CardCarryEntry>{}, context().session,
                                          context().clock);
            if (m_result.status == CardServiceStatus::Saved)
                work.commit();
        });
    });
    // A failure inside the action has already been reported with "保存失败!".
    if (!ran)
        return;
    if (m_result.status != CardServiceStatus::Saved) {
        prompter().information(m_result.message);
        return;
    }
    prompter().information(QStringLiteral("保存成功!"));
    // The service is saved, but the listed tables were not moved to the new card number. They are
    // shown after the success message.
    if (!m_result.failedTables.isEmpty())
        prompter().warning(QStringLiteral("以下资料未能转到新卡号,请与系统管理员联系:\n") + m_result.failedTables.join(QLatin1Char('\n')));
    // Saved is set before accept, so the caller reads "y" once the modal returns.
    Saved = QStringLiteral("y");
    accept();
}

} // namespace lumba::members

#include "moc_UntHY_CardAssistantDetail.cpp"
