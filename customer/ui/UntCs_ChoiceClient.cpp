/*
 * Shows a modal dialog that lets the user pick one customer from four registers read from the head
 * office, one tab each. Each tab has a grid over its own RowTableModel. A tab turn (PgcChange)
 * opens the head office and reloads only the tab now shown. Confirming (Enter, the button or a
 * double click) copies the active grid's current row into m_choice and the three string fields,
 * then accepts. Cancelling (Esc, the button or closing the window) empties them. The tab order set
 * in the constructor (0 member cards, 1 non-members, 2 on-account, 3 business cards) must match
 * the switches in PgcChange, activeGrid and btnClientClick.
 */
#include "customer/ui/UntCs_ChoiceClient.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

using MemberModel = RowTableModel<MemberCardEntry>;
using NonMemberModel = RowTableModel<NonMemberEntry>;
using OnAccountModel = RowTableModel<OnAccountEntry>;
using CallingCardModel = RowTableModel<CallingCardEntry>;

QList<MemberModel::Column> memberColumns()
{
    using R = MemberCardEntry;
    return {{QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("持卡人"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
            {QStringLiteral("出生日期"), [](const R &r) -> Cell { return r.Birthday; }},
            {QStringLiteral("卡中余额"), [](const R &r) -> Cell { return r.MoneyOrTimes; }},
            {QStringLiteral("积分"), [](const R &r) -> Cell { return r.NowJiFen; }},
            {QStringLiteral("折扣率"), [](const R &r) -> Cell { return r.AgioRate; }},
            {QStringLiteral("最近消费日期"), [](const R &r) -> Cell { return r.PrvRealDate; }}};
}

QList<NonMemberModel::Column> nonMemberColumns()
{
    using R = NonMemberEntry;
    return {{QStringLiteral("姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
            {QStringLiteral("生日"), [](const R &r) -> Cell { return r.Birthday; }},
            {QStringLiteral("客服类型"), [](const R &r) -> Cell { return r.ClientServiceType; }},
            {QStringLiteral("手机"), [](const R &r) -> Cell { return r.mobile; }},
            {QStringLiteral("办公电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("邮件地址"), [](const R &r) -> Cell { return r.Email; }}};
}

QList<OnAccountModel::Column> onAccountColumns()
{
    using R = OnAccountEntry;
    return {{QStringLiteral("挂帐单位或个人"), [](const R &r) -> Cell { return r.UnitName; }},
            {QStringLiteral("出生日期"), [](const R &r) -> Cell { return r.Birthday; }},
            {QStringLiteral("联系电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("挂帐上限"), [](const R &r) -> Cell { return r.LimitMoney; }},
            {QStringLiteral("挂帐金额"), [](const R &r) -> Cell { return r.GuaZhangMoney; }},
            {QStringLiteral("积分"), [](const R &r) -> Cell { return r.NowJiFen; }},
            {QStringLiteral("折扣率"), [](const R &r) -> Cell { return r.AgioRate; }}};
}

QList<CallingCardModel::Column> callingCardColumns()
{
    using R = CallingCardEntry;
    return {{QStringLiteral("姓名"), [](const R &r) -> Cell { return r.Name; }},
            {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
            {QStringLiteral("生日"), [](const R &r) -> Cell { return r.Birthday; }},
            {QStringLiteral("职务"), [](const R &r) -> Cell { return r.duty; }},
            {QStringLiteral("手机"), [](const R &r) -> Cell { return r.mobile; }},
            {QStringLiteral("办公电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("邮件地址"), [](const R &r) -> Cell { return r.Email; }}};
}

// A tab: its grid, and for the registers that have one a find box above it.
QTableView *pickerTab(QWidget *tab, const QString &gridName, RowModelBase *model, QLineEdit **find)
{
    // The find box, when asked for, sits in its own row above the grid; a null find pointer means
    // the tab gets no find box at all.
    auto *lay = new QVBoxLayout(tab);
    lay->setContentsMargins(4, 4, 4, 4);
    if (find) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("查找:"), tab));
        *find = new QLineEdit(tab);
        (*find)->setMinimumHeight(32);
        row->addWidget(*find, 1);
        lay->addLayout(row);
    }
    QTableView *grid = makeRowGrid(tab, gridName, 32);
    grid->setModel(model);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Every column starts 104 wide and can be resized, and the last one stretches to fill the
    // grid.
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnWidth(c, 104);
    lay->addWidget(grid, 1);
    return grid;
}

} // namespace

TFrmCs_ChoiceClient::TFrmCs_ChoiceClient(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ChoiceClient"));
    setWindowTitle(QStringLiteral("选择客户"));
    resize(900, 560);
    // Enter is not used to move focus here; eventFilter takes it as the confirm key instead.
    setEnterMovesFocus(false);
    auto *lay = new QVBoxLayout(this);
    Pgc = new QTabWidget(this);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    Pgc->setDocumentMode(true);
    Pgc->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 32px; min-width: 110px; }"));
    lay->addWidget(Pgc, 1);

    // The second argument picks each row's key, which is the code the confirm step reads for that
    // register.
    m_members = new MemberModel(memberColumns(), [](const MemberCardEntry &r) { return r.CardCode; }, this);
    m_nonMembers = new NonMemberModel(nonMemberColumns(), [](const NonMemberEntry &r) { return r.ClientServiceID; }, this);
    m_onAccount = new OnAccountModel(onAccountColumns(), [](const OnAccountEntry &r) { return r.WldwID; }, this);
    m_callingCards = new CallingCardModel(callingCardColumns(), [](const CallingCardEntry &r) { return r.CardCode; }, this);

    // Building the tabs from this table keeps their index order fixed; a null find entry gives no
    // find box, and the two non-null ones fill EdtFindClient and EdtFindCallCard through their
    // addresses.
    const struct
    {
        QWidget **tab;
        const char *name;
        QString caption;
        QTableView **grid;
        const char *gridName;
        RowModelBase *model;
        QLineEdit **find;
    } tabs[] = {
        {&tbMemberCard, "tbMemberCard", QStringLiteral("卡类会员"), &IDGrid, "IDGrid", m_members, nullptr},
        {&tbClientServer, "tbClientServer", QStringLiteral("非会员客户"), &ClientGrid, "ClientGrid", m_nonMembers, &EdtFindClient},
        {&tbGuaZhang, "tbGuaZhang", QStringLiteral("挂帐会员"), &GuaZhangGrid, "GuaZhangGrid", m_onAccount, nullptr},
        {&tbCallCard, "tbCallCard", QStringLiteral("名片客户"), &DBGridEh2, "DBGridEh2", m_callingCards, &EdtFindCallCard},
    };
    for (const auto &t : tabs) {
        *t.tab = new QWidget(Pgc);
        (*t.tab)->setObjectName(QString::fromLatin1(t.name));
        *t.grid = pickerTab(*t.tab, QString::fromLatin1(t.gridName), t.model, t.find);
        Pgc->addTab(*t.tab, t.caption);
        // A double click on any grid confirms, just as the Enter button does.
        connect(*t.grid, &QTableView::doubleClicked, this, &TFrmCs_ChoiceClient::btnClientClick);
    }
    // This can only run after the loop, because pickerTab is what creates the two find edits.
    EdtFindClient->setObjectName(QStringLiteral("EdtFindClient"));
    EdtFindCallCard->setObjectName(QStringLiteral("EdtFindCallCard"));
    // textEdited, unlike textChanged, fires only on user typing, so each keystroke searches again
    // from the current row.
    connect(EdtFindClient, &QLineEdit::textEdited, this, [this](const QString &t) { findInGrid(ClientGrid, t); });
    connect(EdtFindCallCard, &QLineEdit::textEdited, this, [this](const QString &t) { findInGrid(DBGridEh2, t); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClient = new QPushButton(QStringLiteral("[Enter] 确定"), this);
    btnClient->setObjectName(QStringLiteral("btnClient"));
    btnClientCancel = new QPushButton(QStringLiteral("[Esc] 放弃"), this);
    btnClientCancel->setObjectName(QStringLiteral("btnClientCancel"));
    for (QPushButton *b : {btnClient, btnClientCancel}) {
        b->setMinimumSize(120, 36);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(btnClient, &QPushButton::clicked, this, &TFrmCs_ChoiceClient::btnClientClick);
    connect(btnClientCancel, &QPushButton::clicked, this, &TFrmCs_ChoiceClient::btnClientCancelClick);
    connect(Pgc, &QTabWidget::currentChanged, this, &TFrmCs_ChoiceClient::PgcChange);
}

void TFrmCs_ChoiceClient::firstShow()
{
    FormShow();
}

void TFrmCs_ChoiceClient::FormShow()
{
    // A caller that takes member cards only (the locker hire) is offered
    // no other register.
    if (ChoiceMode == QLatin1String("MemberCard"))
        for (int tab = 1; tab < Pgc->count(); ++tab)
            Pgc->setTabVisible(tab, false);
    // Always the member cards first, whatever the caller's mode.
    if (Pgc->currentIndex() != 0)
        Pgc->setCurrentIndex(0); // loads it
    else
        PgcChange();
}

void TFrmCs_ChoiceClient::PgcChange()
{
    // Hidden tabs can still become current. Switching back to 0 emits currentChanged again, and
    // that nested call does the load, so this one returns.
    if (ChoiceMode == QLatin1String("MemberCard") && Pgc->currentIndex() != 0) {
        Pgc->setCurrentIndex(0); // loads it
        return;
    }
    // The grid is chosen before loading, so selection and focus go to the same tab that was read.
    QTableView *grid = activeGrid();
    // The registers are the head office's ("网络问题,不能连接总店数据库!").
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    ClientRegisters registers(context().PubDM.ZdAdoConn());
    // A register that cannot be read shows empty; the window stays open.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        switch (Pgc->currentIndex()) {
        case 0:
            m_members->setRows(registers.memberCards());
            break;
        case 1:
            m_nonMembers->setRows(registers.nonMembers());
            break;
        case 2:
            m_onAccount->setRows(registers.onAccountClients());
            break;
        default:
            m_callingCards->setRows(registers.callingCards());
            break;
        }
    });
    // The first row is selected so that an immediate Enter confirms a real row.
    if (grid->model()->rowCount() > 0)
        grid->selectRow(0);
    grid->setFocus();
}

QTableView *TFrmCs_ChoiceClient::activeGrid() const
{
    switch (Pgc->currentIndex()) {
    case 0:
        return IDGrid;
    case 1:
        return ClientGrid;
    case 2:
        return GuaZhangGrid;
    default:
        return DBGridEh2;
    }
}

int TFrmCs_ChoiceClient::rowsShown() const
{
    return activeGrid()->model()->rowCount();
}

void TFrmCs_ChoiceClient::btnClientClick()
{
    QTableView *grid = activeGrid();
    const int rows = grid->model()->rowCount();
    if (rows == 0) {
        prompter().information(QStringLiteral("客户为空!"));
        return;
    }
    // With no current index, row() is -1; that case, or any out-of-range row, falls back to the
    // first row.
    int r = grid->currentIndex().row();
    if (r < 0 || r >= rows)
        r = 0;
    ClientPick pick;
    switch (Pgc->currentIndex()) {
    case 0:
        pick = {CustomerKind::MemberCard, m_members->row(r).CardCode, m_members->row(r).ClientName};
        break;
    case 1:
        pick = {CustomerKind::NorClient, m_nonMembers->row(r).ClientServiceID, m_nonMembers->row(r).ClientName};
        break;
    case 2:
        pick = {CustomerKind::GuaZhang, m_onAccount->row(r).WldwID, m_onAccount->row(r).UnitName};
        break;
    default:
        pick = {CustomerKind::CallCard, m_callingCards->row(r).CardCode, m_callingCards->row(r).Name};
        break;
    }
    // The kind, the code and the name are packed into the joined ClientText as well as kept apart
    // in the typed choice.
    m_choice = {pick.kind, pick.code, pick.joinedText(), pick.name};
    ClientKind = m_choice.ClientKind;
    ClientCode = m_choice.ClientCode;
    ClientText = m_choice.ClientText;
    accept();
}

void TFrmCs_ChoiceClient::btnClientCancelClick()
{
    m_choice = {};
    ClientKind.clear();
    ClientCode.clear();
    ClientText.clear();
    // This calls the base QDialog::reject directly, because this class's own reject() calls back
    // into this method and would otherwise recurse.
    QDialog::reject();
}

// Closing the window and the dialog's own Esc both end here, so every way out without confirming
// empties the choice.
void TFrmCs_ChoiceClient::reject()
{
    btnClientCancelClick();
}

bool TFrmCs_ChoiceClient::findInGrid(QTableView *grid, const QString &text)
{
    const QString wanted = text.trimmed();
    const QAbstractItemModel *m = grid->model();
    const int rows = m->rowCount();
    if (wanted.isEmpty() || rows == 0)
        return false;
    // The search starts at the current row itself, so typing more letters keeps the same row while
    // it still matches; with no current row it starts at 0.
    const int from = qMax(0, grid->currentIndex().row());
    for (int i = 0; i < rows; ++i) {
        // The search wraps round: with 5 rows and the current row 3, rows 3, 4, 0, 1 and 2 are
        // tried in that order.
        const int r = (from + i) % rows;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->index(r, c).data().toString().contains(wanted, Qt::CaseInsensitive)) {
                grid->selectRow(r);
                grid->scrollTo(m->index(r, 0));
                return true;
            }
        }
    }
    return false;
}

bool TFrmCs_ChoiceClient::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on widgets inside this window are handled, and only while it is shown;
    // Enter confirms and Esc cancels even when typed in a find box.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnClientClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnClientCancelClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

ClientChoice CustomerClientPicker::pickClient(AppContext &ctx, QWidget *parent, const QString &mode)
{
    // The picker lives on the stack. ShowModal blocks until the dialog closes, and choice() is
    // read afterwards, so a cancel returns an empty choice.
    TFrmCs_ChoiceClient picker(ctx, parent);
    picker.ChoiceMode = mode;
    picker.ShowModal();
    return picker.choice();
}

} // namespace lumba::customer

#include "moc_UntCs_ChoiceClient.cpp"
