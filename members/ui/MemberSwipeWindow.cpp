/*
 * Builds the shared frame of the member swipe windows: a card-number box fed by typing or by the
 * magnetic, IC and visual card readers, a list of entrance bills with a find box, print and
 * export, and a result panel stacked over the list. Every number, typed or read, ends in the
 * subclass's ProcessSwipe; the reader buttons go through takeNumber, which first writes the number
 * into the box. The list reloads on first show, on 刷新 and from the half-hour ShuXinTimer, but only
 * while busy is "y". Each such reload returns focus to the card box and hides the panel. Dialogs
 * go through a replaceable SwipeDialogs object and sounds through a replaceable player function,
 * both set up in the constructor.
 */
#include "members/ui/MemberSwipeWindow.h"

#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/ui/dialogs/UntPub_Keyboard.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "members/ui/UntQT_ReduceJiCiCardTimes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSoundEffect>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace lumba::members {

// ---- The real dialogs ----

QString SwipeDialogs::keyboard(AppContext &ctx, QWidget *parent, const QString &title)
{
    // Each real dialog is built on the stack and shown modally, and its field is read after
    // ShowModal returns.
    TFrmPub_Keyboard dlg(ctx, parent);
    dlg.TitleText = title;
    dlg.ShowModal();
    return dlg.InputText;
}

AuditOutcome SwipeDialogs::authorise(AppContext &ctx, QWidget *parent, const QString &code)
{
    return RequestSupervisorAudit(ctx, parent, code);
}

QString SwipeDialogs::cancelReason(AppContext &ctx, QWidget *parent)
{
    TFrmPub_CancelReason dlg(ctx, parent);
    dlg.ShowModal();
    return dlg.Reason;
}

void SwipeDialogs::deduction(AppContext &ctx, QWidget *parent)
{
    TFrmQT_ReduceJiCiCardTimes dlg(ctx, parent);
    dlg.ShowModal();
}

namespace {

// The card kinds the find box offers, as their captions.
const QList<QPair<QString, QString>> &findKinds()
{
    static const QList<QPair<QString, QString>> kinds = {{QStringLiteral("充值卡"), CardKind::IdCard},
                                                         {QStringLiteral("积分卡"), CardKind::JiFenCard},
                                                         {QStringLiteral("计次卡"), CardKind::JiCiCard},
                                                         {QStringLiteral("包时卡"), CardKind::ShiDuanCard}};
    return kinds;
}

QPushButton *barButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setMinimumHeight(36);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

MemberSwipeWindow::MemberSwipeWindow(AppContext &ctx, EntranceListKind list, const QString &title, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_list(list), m_dialogs(std::make_unique<SwipeDialogs>())
{
    // Enter does not move focus, so in the card box it reaches returnPressed and starts
    // ProcessSwipe.
    setEnterMovesFocus(false);
    // "Esc 退出": Esc reaches the window's own keys, wherever the focus is.
    setEscapeCloses(true);
    m_player = [this](const QString &path) {
        // Played while the window goes on; a missing file plays nothing.
        if (!QFile::exists(path))
            return;
        // Each sound gets its own QSoundEffect parented to the window, so swipes in quick
        // succession can each play. The effect deletes itself once playingChanged reports that it
        // stopped.
        auto *effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
        connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying())
                effect->deleteLater();
        });
        effect->play();
    };
    buildFrame(title);
}

MemberSwipeWindow::~MemberSwipeWindow() = default;

void MemberSwipeWindow::setDialogs(std::unique_ptr<SwipeDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void MemberSwipeWindow::buildFrame(const QString &title)
{
    setWindowTitle(title);
    resize(1000, 700);
    auto *outer = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("会员卡号:"), this));
    EdtMemberCode = new QLineEdit(this);
    EdtMemberCode->setObjectName(QStringLiteral("EdtMemberCode"));
    EdtMemberCode->setContextMenuPolicy(Qt::NoContextMenu);
    EdtMemberCode->setMinimumHeight(36);
    EdtMemberCode->setMinimumWidth(160);
    QFont big = EdtMemberCode->font();
    big.setPointSize(big.pointSize() + 4);
    EdtMemberCode->setFont(big);
    bar->addWidget(EdtMemberCode, 1);
    btnCtk = barButton(QStringLiteral("F3 读磁条卡"), this);
    btnIcK = barButton(QStringLiteral("F4 读IC卡"), this);
    btnKsK = barButton(QStringLiteral("F5 读可视卡"), this);
    for (QPushButton *b : {btnCtk, btnIcK, btnKsK})
        bar->addWidget(b);
    outer->addLayout(bar);

    auto *commands = new QHBoxLayout;
    commandRow = commands;
    btnRefresh = barButton(QStringLiteral("刷新"), this);
    btnFind = barButton(QStringLiteral("查询"), this);
    BtnSave = barButton(QStringLiteral("打印"), this);
    btnDel = barButton(QStringLiteral("导出"), this);
    btnReduceCiCard = barButton(QStringLiteral("次卡扣减"), this);
    BtnExit = barButton(QStringLiteral("Esc 退出"), this);
    for (QPushButton *b : {btnRefresh, btnFind, BtnSave, btnDel, btnReduceCiCard})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(BtnExit);
    outer->addLayout(commands);

    // The find box, hidden until "查询".
    GFindOpenBillBox = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *find = new QGridLayout(GFindOpenBillBox);
    EdtHandType = new QComboBox(GFindOpenBillBox);
    EdtCardGroup = new QComboBox(GFindOpenBillBox);
    // The blank first item carries no data, so currentData().toString() gives an empty
    // CardGroupID, meaning no card-kind filter.
    EdtCardGroup->addItem(QString());
    for (const auto &[caption, code] : findKinds())
        EdtCardGroup->addItem(caption, code);
    EdtCardType = new QComboBox(GFindOpenBillBox);
    EdtCabinetCode = new QLineEdit(GFindOpenBillBox);
    EdtRoomDetailSN = new QLineEdit(GFindOpenBillBox);
    EdtCardFaceID = new QLineEdit(GFindOpenBillBox);
    const QList<QPair<QString, QWidget *>> fields = {
        {QStringLiteral("手牌类别"), EdtHandType}, {QStringLiteral("卡种类"), EdtCardGroup},
        {QStringLiteral("卡类型"), EdtCardType},   {QStringLiteral("储物柜号"), EdtCabinetCode},
        {QStringLiteral("手牌号"), EdtRoomDetailSN}, {QStringLiteral("卡面编号"), EdtCardFaceID}};
    // The six fields form two rows of three label/editor pairs: field i goes to row i/3, its label
    // to column (i%3)*2 and its editor one column further right. For example, i = 4 (手牌号) lands in
    // row 1, columns 2 and 3. Column 6 is left for the two buttons.
    for (int i = 0; i < fields.size(); ++i) {
        find->addWidget(new QLabel(fields.at(i).first, GFindOpenBillBox), i / 3, (i % 3) * 2);
        find->addWidget(fields.at(i).second, i / 3, (i % 3) * 2 + 1);
    }
    btnFindOpenBill = barButton(QStringLiteral("确定"), GFindOpenBillBox);
    btnCancel = barButton(QStringLiteral("关闭"), GFindOpenBillBox);
    find->addWidget(btnFindOpenBill, 0, 6);
    find->addWidget(btnCancel, 1, 6);
    outer->addWidget(GFindOpenBillBox);

    // The list, and the result panel that covers it while shown.
    m_stack = new QStackedWidget(this);
    auto *listPage = new QWidget(m_stack);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    DataGrid = makeRowGrid(listPage, QStringLiteral("DataGrid"));
    // The inside list heads the name column 客人姓名; any other list uses 姓名.
    const QString linkman = m_list == EntranceListKind::Inside ? QStringLiteral("客人姓名") : QStringLiteral("姓名");
    using R = EntranceBill;
    // Thirteen columns, each reading one EntranceBill field; card value and points go through
    // plainNumber. The function after the columns gives the model each row's YKSN.
    m_model = new RowTableModel<EntranceBill>(
        {{QStringLiteral("流水号"), [](const R &b) -> Cell { return b.KTSN; }},
         {QStringLiteral("手牌号"), [](const R &b) -> Cell { return b.RoomDetailSN; }},
         {QStringLiteral("卡面编号"), [](const R &b) -> Cell { return b.CardFaceID; }},
         {QStringLiteral("卡类型"), [](const R &b) -> Cell { return b.CardTypeName; }},
         {linkman, [](const R &b) -> Cell { return b.Linkman; }},
         {QStringLiteral("储物柜号"), [](const R &b) -> Cell { return b.CabinetCode; }},
         {QStringLiteral("卡值"), [](const R &b) -> Cell { return plainNumber(b.CardValue); }},
         {QStringLiteral("卡积分"), [](const R &b) -> Cell { return plainNumber(b.CardJiFen); }},
         {QStringLiteral("启蒙教练"), [](const R &b) -> Cell { return b.AdviserName; }},
         {QStringLiteral("办卡时间"), [](const R &b) -> Cell { return b.CardCreateDate; }},
         {QStringLiteral("卡有效期"), [](const R &b) -> Cell { return b.CardLimitDate; }},
         {QStringLiteral("上次抵店"), [](const R &b) -> Cell { return b.PrvRealDate; }},
         {QStringLiteral("进场时间"), [](const R &b) -> Cell { return b.OpenTime; }}},
        [](const R &b) { return b.YKSN; }, this);
    DataGrid->setModel(m_model);
    listLayout->addWidget(DataGrid, 1);
    lblFooter = new QLabel(listPage);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    listLayout->addWidget(lblFooter);
    m_stack->addWidget(listPage);
    ErrorPanel = new QWidget(m_stack);
    ErrorPanel->setObjectName(QStringLiteral("ErrorPanel"));
    panelPage = ErrorPanel;
    m_stack->addWidget(ErrorPanel);
    outer->addWidget(m_stack, 1);

    ShuXinTimer = new QTimer(this);
    // 1,800,000 ms is 30 minutes. The timer is only started in firstShow.
    ShuXinTimer->setInterval(1800000);

    // A typed number goes straight to ProcessSwipe on Enter, without takeNumber.
    connect(EdtMemberCode, &QLineEdit::returnPressed, this, [this] { ProcessSwipe(EdtMemberCode->text()); });
    connect(btnCtk, &QPushButton::clicked, this, &MemberSwipeWindow::btnCtkClick);
    connect(btnIcK, &QPushButton::clicked, this, &MemberSwipeWindow::btnIcKClick);
    connect(btnKsK, &QPushButton::clicked, this, &MemberSwipeWindow::btnKsKClick);
    // 刷新 shares the timer's slot, so it also does nothing while busy is not "y".
    connect(btnRefresh, &QPushButton::clicked, this, &MemberSwipeWindow::ShuXinTimerTimer);
    connect(btnFind, &QPushButton::clicked, this, &MemberSwipeWindow::btnFindClick);
    connect(BtnSave, &QPushButton::clicked, this, &MemberSwipeWindow::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &MemberSwipeWindow::btnDelClick);
    connect(btnReduceCiCard, &QPushButton::clicked, this, &MemberSwipeWindow::btnReduceCiCardClick);
    connect(BtnExit, &QPushButton::clicked, this, &MemberSwipeWindow::BtnExitClick);
    connect(btnFindOpenBill, &QPushButton::clicked, this, &MemberSwipeWindow::btnFindOpenBillClick);
    connect(btnCancel, &QPushButton::clicked, this, &MemberSwipeWindow::btnCancelClick);
    connect(ShuXinTimer, &QTimer::timeout, this, &MemberSwipeWindow::ShuXinTimerTimer);
}

void MemberSwipeWindow::firstShow()
{
    // busy is set to "y" before the first reload, because ShuXinTimerTimer skips the reload
    // otherwise.
    busy = QStringLiteral("y");
    if (!GetBusinessDate()) {
        // The day start is malformed (the operator has been told): no
        // entrance can be dated.
        reject();
        return;
    }
    // Either list stays empty when its source is missing or the head office does not open.
    // btnFindOpenBillClick then leaves that filter unset.
    runQuietly(QStringLiteral("会员刷卡: 查询列表"), [&] {
        if (EntranceHands *h = hands())
            m_tagClasses = h->handTagClasses(db());
        if (context().PubDM.openHeadOffice(nullptr))
            m_cardTypes = CardStore::cardTypes(context().PubDM.ZdAdoConn());
    });
    // Each combo starts with a blank item with empty data, meaning no filter.
    EdtHandType->addItem(QString());
    for (const HandTagClass &c : m_tagClasses)
        EdtHandType->addItem(c.DiningRoomName, c.DiningRoomSN);
    EdtCardType->addItem(QString());
    for (const CardType &t : m_cardTypes)
        EdtCardType->addItem(t.CardTypeName, t.CardTypeID);
    // The combos are filled before the find box can be opened. The subclass hook formShown runs
    // before the timer starts, and the direct call fills the list at once instead of after 30
    // minutes.
    GFindOpenBillBox->hide();
    showPanel(false);
    formShown();
    ShuXinTimer->start();
    ShuXinTimerTimer();
    focusCardBox();
}

void MemberSwipeWindow::keyPressEvent(QKeyEvent *e)
{
    // F3–F5 click the reader buttons rather than calling the slots, so a disabled button also
    // silences its key. Esc goes straight to BtnExitClick, and other keys go to the base form.
    switch (e->key()) {
    case Qt::Key_F3:
        btnCtk->click();
        return;
    case Qt::Key_F4:
        btnIcK->click();
        return;
    case Qt::Key_F5:
        btnKsK->click();
        return;
    case Qt::Key_Escape:
        BtnExitClick();
        return;
    default:
        TFrmPub_UntLogoForm::keyPressEvent(e);
    }
}

// ---- The list ----

EntranceHands *MemberSwipeWindow::hands() const
{
    // Null when no EntranceHands service is registered; list reloads and the hand-tag read are
    // then skipped.
    return context().services().find<EntranceHands>();
}

void MemberSwipeWindow::reloadList(const EntranceFind &find)
{
    EntranceHands *h = hands();
    if (!h)
        return;
    // The footer count is rewritten even when the reload fails; it then counts the rows still in
    // the model.
    runScreenAction(prompter(), QStringLiteral("刷新列表失败!"), [&] { m_model->setRows(h->list(db(), m_list, find)); });
    lblFooter->setText(QStringLiteral("人数: %1").arg(m_model->rowCount()));
}

void MemberSwipeWindow::appendBill(const EntranceBill &bill)
{
    // Adds one bill without a reload and keeps the footer count in step.
    m_model->appendRow(bill);
    lblFooter->setText(QStringLiteral("人数: %1").arg(m_model->rowCount()));
}

int MemberSwipeWindow::currentRow() const
{
    const QModelIndex i = DataGrid->currentIndex();
    // With no current cell the first row counts as current, and -1 comes only from an empty list.
    // For example, 5 rows with nothing selected gives 0.
    return i.isValid() ? i.row() : (m_model->rowCount() > 0 ? 0 : -1);
}

void MemberSwipeWindow::ShuXinTimerTimer()
{
    // While a swipe or cancel runs (busy "n"), neither the timer nor 刷新 can replace the list or
    // hide the panel.
    if (busy != QLatin1String("y"))
        return;
    reloadList({});
    focusCardBox();
    showPanel(false);
}

void MemberSwipeWindow::btnFindClick()
{
    GFindOpenBillBox->setVisible(true);
}

void MemberSwipeWindow::btnFindOpenBillClick()
{
    EntranceFind find;
    // A pick counts only when its list has rows.
    if (!m_tagClasses.isEmpty())
        find.DiningRoomSN = EdtHandType->currentData().toString();
    // The card-kind combo always holds its four fixed kinds, so it is read without a check; the
    // blank item gives an empty CardGroupID.
    find.CardGroupID = EdtCardGroup->currentData().toString();
    if (!m_cardTypes.isEmpty())
        find.CardTypeID = EdtCardType->currentData().toString();
    find.CabinetCode = EdtCabinetCode->text();
    find.RoomDetailSN = EdtRoomDetailSN->text();
    find.CardFaceID = EdtCardFaceID->text();
    // The find box is hidden only after the filtered reload.
    reloadList(find);
    GFindOpenBillBox->hide();
}

void MemberSwipeWindow::btnCancelClick()
{
    GFindOpenBillBox->hide();
}

void MemberSwipeWindow::BtnSaveClick()
{
    // Print and export use the model directly, so they take the rows in the model's order.
    previewGrid(context(), this, *m_model, {printTitle()});
}

void MemberSwipeWindow::btnDelClick()
{
    ExportGridToFile(m_model);
}

void MemberSwipeWindow::btnReduceCiCardClick()
{
    // Whether or not the right is held, focus returns to the card box for the next swipe.
    if (HasRight(44))
        m_dialogs->deduction(context(), this);
    else
        prompter().warning(QStringLiteral("没有权限,请与系统管理员联系!"));
    focusCardBox();
}

void MemberSwipeWindow::BtnExitClick()
{
    close();
}

// ---- Panel, sounds, settings ----

void MemberSwipeWindow::showPanel(bool shown)
{
    // Index 0 is the list page and index 1 the ErrorPanel, as buildFrame adds them.
    m_stack->setCurrentIndex(shown ? 1 : 0);
}

bool MemberSwipeWindow::panelShown() const
{
    return m_stack->currentIndex() == 1;
}

void MemberSwipeWindow::focusCardBox()
{
    EdtMemberCode->setFocus();
}

void MemberSwipeWindow::PlaySwipeSound(const QString &kind)
{
    const bool ok = kind == QLatin1String("OK");
    // A sound plays only when the local setting for its kind trims to "y", and any kind other than
    // "OK" counts as failure. For example, "Faile" reads isSkFaileVoice and plays 无效卡.wav from
    // 刷卡提示 under the program directory.
    if (localSetting(ok ? QStringLiteral("isSkSuccessVoice") : QStringLiteral("isSkFaileVoice")).trimmed()
        != QLatin1String("y"))
        return;
    const QString file = ok ? QStringLiteral("有效卡.wav") : QStringLiteral("无效卡.wav");
    // With no player set, nothing plays.
    if (m_player)
        m_player(QDir(programDir()).filePath(QStringLiteral("刷卡提示/") + file));
}

EntranceSettings MemberSwipeWindow::settings() const
{
    EntranceSettings s;
    // Front settings are trimmed. The use-limit flag is true only for "y", and a non-numeric limit
    // count becomes 0 through QString::toInt.
    s.isKouJiCiardOnEnter = frontSetting(QStringLiteral("isKouJiCiardOnEnter")).trimmed();
    s.isCardUseLimit = frontSetting(QStringLiteral("isCardUseLimit")).trimmed() == QLatin1String("y");
    s.isCardUseLimitTimes = frontSetting(QStringLiteral("isCardUseLimitTimes")).trimmed().toInt();
    // Unlike the front settings, this value is passed on untrimmed.
    s.isAutoCabinetClear = localSetting(QStringLiteral("isAutoCabinetClear"));
    return s;
}

QString MemberSwipeWindow::frontSetting(const QString &column) const
{
    return context().Mz_Dm ? context().Mz_Dm->qrySys_config.text(column) : QString();
}

QString MemberSwipeWindow::localSetting(const QString &column) const
{
    // The column is checked first, so a column missing from this computer's local row reads as
    // empty.
    return context().Mz_Dm && context().Mz_Dm->qrySys_LocalConfig.hasColumn(column)
               ? context().Mz_Dm->qrySys_LocalConfig.text(column)
               : QString();
}

QString MemberSwipeWindow::systemSetting(const QString &column) const
{
    return context().Mz_Dm ? context().Mz_Dm->qrySys_system.text(column) : QString();
}

// ---- Readers ----

std::unique_ptr<CardReaders> MemberSwipeWindow::cardReaders(Prompter &messages)
{
    // A new CardReaders is built from the ini and program directory for every reader button press,
    // and it is released when the read returns.
    return std::make_unique<CardReaders>(context().ini(), messages,
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

void MemberSwipeWindow::takeNumber(const QString &number)
{
    // The box shows the number before ProcessSwipe handles it, the same as a typed entry.
    EdtMemberCode->setText(number);
    ProcessSwipe(number);
}

void MemberSwipeWindow::btnCtkClick()
{
    QString number;
    try {
        // A read that reports not ok returns without a swipe; an exception is logged under 读磁条卡
        // and also ends the press.
        const CardNumberResult r = cardReaders(prompter())->ReadMagCardNumber();
        if (!r.ok)
            return;
        number = r.cardNumber.trimmed();
    } catch (const std::exception &e) {
        logError(QStringLiteral("读磁条卡"), QString::fromUtf8(e.what()));
        return;
    }
    takeNumber(number);
}

void MemberSwipeWindow::btnIcKClick()
{
    QString number;
    try {
        // An exception is logged and leaves the number empty, so both failure paths end with focus
        // back in the card box and no swipe.
        number = readOpeningIcCard(*cardReaders(prompter()), prompter(), systemSetting(QStringLiteral("IcCardType"))).trimmed();
    } catch (const std::exception &e) {
        logError(QStringLiteral("读IC卡"), QString::fromUtf8(e.what()));
    }
    if (number.isEmpty()) {
        focusCardBox();
        return;
    }
    takeNumber(number);
}

void MemberSwipeWindow::btnKsKClick()
{
    QString number;
    try {
        const auto card = createVisualCard(context().ini(), programDir());
        // The port setting comes from the catalogue config (CY_Dm) and is empty when that module
        // is not open. The callback keeps events flowing while the reader waits.
        number = readVisualCardNumber(*card, visualCardPort(context().CY_Dm ? context().CY_Dm->qrySys_config.text(QStringLiteral("VisualCardCom")) : QString()),
                                      [] { QCoreApplication::processEvents(); })
                     .trimmed();
    } catch (const VisualCardError &e) {
        logError(QStringLiteral("读可视卡"), QString::fromUtf8(e.what()));
        focusCardBox();
        return;
    }
    takeNumber(number);
}

} // namespace lumba::members

#include "moc_MemberSwipeWindow.cpp"
