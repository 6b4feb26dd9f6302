/*
 * Administers operator accounts and their rights on two tabs. On the first tab a grid of accounts
 * from OperatorAdmin sits beside an editor whose flag radio groups are found by column name in
 * flagGroups. Choosing a row copies that account into the editor, and saving reads it back through
 * editedAccount. The second tab lists operators in a tree and shows one checkbox per RightBox,
 * stored at the same index as in rightBoxes(), so rights are loaded and saved as sets of box
 * indices. The shared add, delete and save buttons change meaning with the tab: on the rights tab
 * they tick the shown page, untick it and save rights.
 */
#include "core/ui/NotYetAvailable.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/admin/RightBoxes.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/admin/UntSys_Popedom.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba {

namespace {

// The columns of the accounts grid, in the order of accountColumns().
enum AccountColumn { ColEmployeSN, ColEmployeName, ColAuditKaHao, ColIsStop };

// The stop column shows "是" when isStop is "y" in either case, and "否" for anything else,
// including an empty value.
QList<RowTableModel<Account>::Column> accountColumns()
{
    return {{QStringLiteral("工号"), [](const Account &a) -> Cell { return a.EmployeSN; }},
            {QStringLiteral("姓名"), [](const Account &a) -> Cell { return a.EmployeName; }},
            {QStringLiteral("卡号"), [](const Account &a) -> Cell { return a.AuditKaHao; }},
            {QStringLiteral("停用"), [](const Account &a) -> Cell {
                 return a.isStop.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("是")
                                                                                        : QStringLiteral("否");
             }}};
}

// Pairs an account column name with the caption of its radio row.
struct AuditFlagField
{
    const char *column;
    const char *caption;
};

// The supervisor flags of the group "普通审核权限", after isNorAudit.
const AuditFlagField kAuditFlags[] = {
    {"isKeyAudit", "挂帐、签单、跑单审核权限"},
    {"XdhChangeItemNumber", "前台修改项目数量权限"},
    {"isChangeTime", "前台计时项目改起落钟权限"},
    {"isZhongFang", "跳牌、留牌、Call钟、加钟管理权限"},
    {"isGiveItemAudit", "赠送项目权限"},
    {"isChangBanCiAudit", "结帐界面改班次权限"},
    {"ReCheckout", "收银重结帐"},
    {"isCardTimesAuit", "会员卡一个营业日内超过次数\n和手工输入会员卡号的审核权限"},
};


// Each button keeps its stored value in the "storedValue" property and is named column_value, for
// example isStop_y. The returned group is parented to the row's holder widget.
QButtonGroup *radioRow(QWidget *parent, QFormLayout *form, const QString &caption, const QString &column,
                       const QList<QPair<QString, QString>> &options)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(column);
    // Three choices stand one under the other, so that the editor fits a 1024 x 768 screen.
    QBoxLayout *lay = options.size() > 2 ? static_cast<QBoxLayout *>(new QVBoxLayout(holder)) : new QHBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(holder);
    for (const auto &o : options) {
        auto *b = new QRadioButton(o.first, holder);
        b->setObjectName(column + QLatin1Char('_') + o.second);
        b->setProperty("storedValue", o.second);
        group->addButton(b);
        lay->addWidget(b);
    }
    lay->addStretch(1);
    form->addRow(caption, holder);
    return group;
}

// A missing group, or a group with no checked button, reads as "n", so an unset flag saves as the
// negative choice.
QString checkedValue(const QButtonGroup *group)
{
    const QAbstractButton *b = group ? group->checkedButton() : nullptr;
    return b ? b->property("storedValue").toString() : QStringLiteral("n");
}

// Exclusivity is switched off while setting because an exclusive group cannot uncheck its last
// checked button; a value that matches no option, such as an empty one, then leaves every button
// unchecked. The comparison trims the value and ignores case, so " Y" ticks the "y" button.
void setChecked(QButtonGroup *group, const QString &value)
{
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(b->property("storedValue").toString().compare(value.trimmed(), Qt::CaseInsensitive) == 0);
    group->setExclusive(true);
}

} // namespace

// The grid model keys its rows by OpLsh; reloadAccounts uses that key to find a saved account
// again.
TFrmSys_Popedom::TFrmSys_Popedom(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent), m_admin(ctx.operatorDesk())
{
    setObjectName(QStringLiteral("FrmSys_Popedom"));
    setWindowTitle(QStringLiteral("权限设置"));
    pgc->setTabText(0, QStringLiteral("操作员"));

    auto *split = new QHBoxLayout(TabSheet1);
    m_accounts = new RowTableModel<Account>(accountColumns(), [](const Account &a) { return a.OpLsh; }, this);
    gridAccount = makeRowGrid(TabSheet1, QStringLiteral("gridAccount"));
    gridAccount->setModel(m_accounts);
    gridAccount->setMinimumWidth(260);
    split->addWidget(gridAccount, 2);
    split->addWidget(buildAccountEditor(TabSheet1), 3);

    tsPopedom = buildRightsPage(pgc);
    pgc->addTab(tsPopedom, QStringLiteral("操作员权限"));

    // Moving the grid's current row loads that account into the editor. reloadAccounts and
    // btnAddClick block this signal while they change the selection themselves.
    connect(gridAccount->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectAccount(current.row()); });
    connect(pgc, &QTabWidget::currentChanged, this, [this] { pgcChange(); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmSys_Popedom::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmSys_Popedom::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmSys_Popedom::BtnSaveClick);
}

QWidget *TFrmSys_Popedom::buildAccountEditor(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *w = new QWidget(scroll);
    auto *lay = new QVBoxLayout(w);

    auto *basic = new QGroupBox(QStringLiteral("操作员资料"), w);
    auto *form = new QFormLayout(basic);
    auto *snRow = new QWidget(basic);
    auto *snLay = new QHBoxLayout(snRow);
    snLay->setContentsMargins(0, 0, 0, 0);
    // The employee number edit stays disabled; only the employee picker fills it.
    EdtEmployeSN = new QLineEdit(snRow);
    EdtEmployeSN->setObjectName(QStringLiteral("EdtEmployeSN"));
    EdtEmployeSN->setEnabled(false);
    btnChoiceEmp = new QPushButton(QStringLiteral("选择员工"), snRow);
    btnChoiceEmp->setObjectName(QStringLiteral("btnChoiceEmp"));
    snLay->addWidget(EdtEmployeSN, 1);
    snLay->addWidget(btnChoiceEmp);
    form->addRow(QStringLiteral("工号"), snRow);
    DbEmployeName = new QLineEdit(basic);
    DbEmployeName->setObjectName(QStringLiteral("DbEmployeName"));
    form->addRow(QStringLiteral("姓名"), DbEmployeName);
    EdtAuditKaHao = new QLineEdit(basic);
    EdtAuditKaHao->setObjectName(QStringLiteral("EdtAuditKaHao"));
    form->addRow(QStringLiteral("卡号"), EdtAuditKaHao);
    EdtPassword = new QLineEdit(basic);
    EdtPassword->setObjectName(QStringLiteral("EdtPassword"));
    EdtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("密码"), EdtPassword);
    // Every flag group goes into flagGroups under its column name, which is the key that
    // showAccount and editedAccount look up through OperatorAdmin::flags().
    flagGroups.insert(QStringLiteral("isStop"), radioRow(basic, form, QStringLiteral("停用"), QStringLiteral("isStop"),
                                                         {{QStringLiteral("是"), QStringLiteral("y")},
                                                          {QStringLiteral("否"), QStringLiteral("n")}}));
    lay->addWidget(basic);

    const QList<QPair<QString, QString>> yesNo = {{QStringLiteral("是"), QStringLiteral("y")}, {QStringLiteral("否"), QStringLiteral("n")}};
    auto *audit = new QGroupBox(QStringLiteral("普通审核权限"), w);
    auto *auditForm = new QFormLayout(audit);
    flagGroups.insert(QStringLiteral("isNorAudit"),
                      radioRow(audit, auditForm, QStringLiteral("下单取消权限"), QStringLiteral("isNorAudit"),
                               {{QStringLiteral("没有权限"), QStringLiteral("n")},
                                {QStringLiteral("单项取消"), QStringLiteral("s")},
                                {QStringLiteral("单项/单牌/整单取消"), QStringLiteral("y")}}));
    for (const AuditFlagField &f : kAuditFlags) {
        const QString column = QString::fromLatin1(f.column);
        flagGroups.insert(column, radioRow(audit, auditForm, QString::fromUtf8(f.caption), column, yesNo));
    }
    lay->addWidget(audit);

    auto *agio = new QGroupBox(QStringLiteral("打折权限开关"), w);
    auto *agioForm = new QFormLayout(agio);
    flagGroups.insert(QStringLiteral("isAgioAudit"),
                      radioRow(agio, agioForm, QStringLiteral("具有打折权限"), QStringLiteral("isAgioAudit"), yesNo));
    auto *rateRow = new QWidget(agio);
    auto *rateLay = new QHBoxLayout(rateRow);
    rateLay->setContentsMargins(0, 0, 0, 0);
    EdtAgioRate = new QDoubleSpinBox(rateRow);
    EdtAgioRate->setObjectName(QStringLiteral("EdtAgioRate"));
    // The discount rate is a fraction from 0 to 1 with two decimals, for example 0.85.
    EdtAgioRate->setRange(0, 1);
    EdtAgioRate->setDecimals(2);
    EdtAgioRate->setSingleStep(0.05);
    rateLay->addWidget(EdtAgioRate);
    rateLay->addWidget(new QLabel(QStringLiteral("<=1"), rateRow));
    rateLay->addStretch(1);
    agioForm->addRow(QStringLiteral("最低折扣率限制"), rateRow);
    EdtQxkDayXfTimes = new QDoubleSpinBox(agio);
    EdtQxkDayXfTimes->setObjectName(QStringLiteral("EdtQxkDayXfTimes"));
    EdtQxkDayXfTimes->setRange(0, 99999999);
    EdtQxkDayXfTimes->setDecimals(2);
    EdtQxkDayXfTimes->setMaximumWidth(160);
    agioForm->addRow(QStringLiteral("金额折扣+零头折扣的上限"), EdtQxkDayXfTimes);
    auto *note = new QLabel(QStringLiteral("打折权限包括：会员卡折扣、总金额折扣率折扣、现金折扣和抹零。"
                                           "整单的折扣率 = 应收金额 / 消费总金额，审核人的最低折扣率不能低于整单的折扣率。"),
                            agio);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    agioForm->addRow(note);
    lay->addWidget(agio);
    lay->addStretch(1);
    scroll->setWidget(w);

    connect(btnChoiceEmp, &QPushButton::clicked, this, &TFrmSys_Popedom::btnChoiceEmpClick);
    return scroll;
}

QWidget *TFrmSys_Popedom::buildRightsPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *lay = new QHBoxLayout(page);
    tv = new QTreeWidget(page);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setFixedWidth(170);
    lay->addWidget(tv);
    PgcDetail = new QTabWidget(page);
    PgcDetail->setObjectName(QStringLiteral("PgcDetail"));
    lay->addWidget(PgcDetail, 1);

    const auto &all = rightBoxes();
    // boxes is sized to rightBoxes() and each checkbox is stored at its box's index, so boxes[i]
    // belongs to rightBoxes()[i].
    boxes.resize(all.size());
    for (int p = 0; p < rightPages().size(); ++p) {
        auto *scroll = new QScrollArea(PgcDetail);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *inner = new QWidget(scroll);
        auto *row = new QHBoxLayout(inner);
        // Groups stack in independent columns, each new group going to the shortest.
        const int columnCount = p == 1 ? 3 : 2;
        QList<QVBoxLayout *> columns;
        QList<int> weight;
        for (int c = 0; c < columnCount; ++c) {
            columns << new QVBoxLayout;
            weight << 0;
            row->addLayout(columns.last(), 1);
        }
        QHash<QString, QVBoxLayout *> groups;
        QVBoxLayout *loose = nullptr;
        // A widget goes to the column with the lowest weight, the leftmost one on ties. With
        // weights {5, 3} it goes to column 1, which then weighs 3 plus the widget's size.
        auto place = [&](QWidget *w, int size) {
            int column = 0;
            for (int c = 1; c < columnCount; ++c)
                if (weight[c] < weight[column])
                    column = c;
            columns[column]->addWidget(w);
            weight[column] += size;
        };
        // Count the boxes per group first, so that the groups spread evenly.
        QHash<QString, int> sizes;
        // A box weighs 1, or 3 when it carries a note. A titled group adds 2 and the untitled
        // group adds 1, so a group of two plain boxes and one noted box weighs 1+1+3+2 = 7.
        for (const RightBox &b : all)
            if (b.page == p)
                sizes[b.group] += b.note.isEmpty() ? 1 : 3;
        for (int i = 0; i < all.size(); ++i) {
            const RightBox &b = all[i];
            if (b.page != p)
                continue;
            QVBoxLayout *target = nullptr;
            QWidget *owner = nullptr;
            // All ungrouped boxes of a page share one untitled group box, created the first time
            // one is needed.
            if (b.group.isEmpty()) {
                if (!loose) {
                    auto *box = new QGroupBox(inner);
                    loose = new QVBoxLayout(box);
                    place(box, sizes.value(QString()) + 1);
                }
                target = loose;
                owner = target->parentWidget();
            } else {
                target = groups.value(b.group);
                if (!target) {
                    auto *box = new QGroupBox(b.group, inner);
                    target = new QVBoxLayout(box);
                    groups.insert(b.group, target);
                    place(box, sizes.value(b.group) + 2);
                }
                owner = target->parentWidget();
            }
            QStringList numbers;
            for (int n : b.numbers)
                numbers << QString::number(n);
            auto *check = new QCheckBox(b.caption, owner);
            // For numbers {12, 13} the checkbox is named chk12_13 and its tooltip lists "12, 13".
            check->setObjectName(QStringLiteral("chk") + numbers.join(QLatin1Char('_')));
            check->setToolTip(QStringLiteral("权限号: ") + numbers.join(QStringLiteral(", ")));
            boxes[i] = check;
            if (!b.label.isEmpty()) {
                auto *row = new QHBoxLayout;
                row->addWidget(new QLabel(b.label, owner));
                row->addWidget(check);
                row->addStretch(1);
                target->addLayout(row);
            } else {
                target->addWidget(check);
            }
            if (!b.note.isEmpty()) {
                auto *note = new QLabel(b.note, owner);
                note->setWordWrap(true);
                note->setIndent(20);
                note->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
                target->addWidget(note);
            }
        }
        for (QVBoxLayout *c : columns)
            c->addStretch(1);
        scroll->setWidget(inner);
        PgcDetail->addTab(scroll, rightPages()[p]);
    }

    // Each tree item holds the operator's OpLsh in Qt::UserRole.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            selectOperator(item->data(0, Qt::UserRole).toString());
    });
    return page;
}

void TFrmSys_Popedom::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Accounts load only on the first show; later shows keep the editor as the user left it.
    if (m_shown)
        return;
    m_shown = true;
    PgcDetail->setCurrentIndex(0);
    reloadAccounts();
}

void TFrmSys_Popedom::reloadAccounts(const QString &select)
{
    // Signals are blocked so that selectAccount runs exactly once, explicitly, and also runs when
    // the list is empty. The given OpLsh is chosen if it is still listed; otherwise the first row
    // is chosen, or no row (-1) when the list is empty.
    const QSignalBlocker block(gridAccount->selectionModel());
    m_accounts->setRows(m_admin.accounts());
    int selected = m_accounts->rowCount() > 0 ? 0 : -1;
    if (!select.isEmpty() && m_accounts->rowOfId(select) >= 0)
        selected = m_accounts->rowOfId(select);
    if (selected >= 0)
        gridAccount->setCurrentIndex(m_accounts->index(selected, ColEmployeSN));
    selectAccount(selected);
}

void TFrmSys_Popedom::selectAccount(int row)
{
    // Any selection ends a pending new account. An invalid row clears the key and blanks the
    // editor.
    m_newAccount = false;
    if (!m_accounts->isRow(row)) {
        m_accountKey.clear();
        showAccount(Account(), false);
        return;
    }
    m_accountKey = m_accounts->row(row).OpLsh;
    showAccount(m_accounts->row(row), true);
}

void TFrmSys_Popedom::showAccount(const Account &a, bool stored)
{
    EdtEmployeSN->setText(a.EmployeSN);
    EdtEmployeSN->setEnabled(false);
    DbEmployeName->setText(a.EmployeName);
    EdtAuditKaHao->setText(a.AuditKaHao);
    // The password is never shown. For a stored account the placeholder says that an empty field
    // keeps the current password.
    EdtPassword->clear();
    EdtPassword->setPlaceholderText(stored ? QStringLiteral("不修改密码时留空") : QString());
    // Each flag is copied through the Account member pointer that OperatorAdmin::flags() pairs
    // with its column.
    for (const AccountFlag &f : OperatorAdmin::flags())
        if (QButtonGroup *group = flagGroups.value(f.column))
            setChecked(group, a.*f.member);
    EdtAgioRate->setValue(a.AgioRate);
    EdtQxkDayXfTimes->setValue(a.QxkDayXfTimes);
}

OperatorAdmin::AccountEdit TFrmSys_Popedom::editedAccount() const
{
    OperatorAdmin::AccountEdit e;
    Account &a = e.account;
    // A new account is sent with an empty OpLsh. HotelID comes from the picked employee, or from
    // the session when none was picked.
    a.OpLsh = m_newAccount ? QString() : m_accountKey;
    a.HotelID = m_newHotelId.isEmpty() ? context().session.hotelId() : m_newHotelId;
    e.newPassword = EdtPassword->text();
    a.EmployeSN = EdtEmployeSN->text();
    a.EmployeName = DbEmployeName->text();
    // Only the card number is trimmed; the employee number and name are sent as shown.
    a.AuditKaHao = EdtAuditKaHao->text().trimmed();
    for (const AccountFlag &f : OperatorAdmin::flags())
        a.*f.member = checkedValue(flagGroups.value(f.column));
    a.AgioRate = EdtAgioRate->value();
    a.QxkDayXfTimes = EdtQxkDayXfTimes->value();
    return e;
}

bool TFrmSys_Popedom::onRightsPage() const
{
    return pgc->currentWidget() == tsPopedom;
}

void TFrmSys_Popedom::pgcChange()
{
    if (onRightsPage()) {
        btnAdd->setText(QStringLiteral("全选"));
        btnDel->setText(QStringLiteral("反选"));
        // The tree is rebuilt every time the rights tab is shown, reloading accounts from
        // OperatorAdmin so that edits made on the first tab appear.
        buildTree();
    } else {
        btnAdd->setText(QStringLiteral("新增"));
        btnDel->setText(QStringLiteral("删除"));
    }
}

void TFrmSys_Popedom::btnAddClick()
{
    if (onRightsPage()) {
        tickShownPage(true);
        return;
    }
    // A new operator row: the employee picker, the edits and the save fill it.
    const QSignalBlocker block(gridAccount->selectionModel());
    gridAccount->clearSelection();
    gridAccount->setCurrentIndex({});
    m_accountKey.clear();
    m_newHotelId.clear();
    m_newAccount = true;
    showAccount(Account(), false);
    setChecked(flagGroups.value(QStringLiteral("isStop")), QStringLiteral("n"));
    EdtAgioRate->setValue(1.0);
    btnChoiceEmp->setFocus();
}

void TFrmSys_Popedom::btnDelClick()
{
    if (onRightsPage())
        tickShownPage(false);
    else
        deleteAccount();
}

void TFrmSys_Popedom::BtnSaveClick()
{
    if (onRightsPage())
        saveRights();
    else
        saveAccount();
}

void TFrmSys_Popedom::btnChoiceEmpClick()
{
    // The picker service may be absent; the user is then told that the employee area is not
    // available.
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellAreaNotYetAvailable(prompter(), QStringLiteral("员工档案"));
        return;
    }
    const EmployeeChoice chosen = picker->pickEmployee(context(), this);
    // A choice with a blank employee number counts as cancelled and changes nothing.
    if (chosen.EmployeSN.trimmed().isEmpty())
        return;
    if (!m_newAccount && m_accountKey.isEmpty())
        btnAddClick(); // no account row yet: the choice starts one
    // The picked HotelID is kept only for a new account; an existing account keeps its own.
    if (m_newAccount)
        m_newHotelId = chosen.HotelID;
    EdtEmployeSN->setText(chosen.EmployeSN);
    EdtAuditKaHao->setText(chosen.ShiftCardCode);
    DbEmployeName->setText(chosen.EmployeName);
}

void TFrmSys_Popedom::saveAccount()
{
    using R = OperatorAdmin::SaveResult;
    Prompter &p = prompter();
    // key receives the saved account's OpLsh, and reloadAccounts uses it to select the saved row
    // again. screenResult gives an empty result when the call fails, and the method then returns
    // early.
    QString key;
    const auto result = screenResult(p, QStringLiteral("工号重复,保存失败!"),
                                     [&] { return m_admin.saveAccount(editedAccount(), &key); });
    if (!result)
        return;
    switch (*result) {
    case R::NoEmployeSN:
        p.information(QStringLiteral("请输入工号!"), QStringLiteral("警告"));
        return;
    case R::NoName:
        p.information(QStringLiteral("请输入姓名!"), QStringLiteral("警告"));
        return;
    case R::NoPassword:
        p.information(QStringLiteral("请输入密码!"), QStringLiteral("警告"));
        return;
    case R::Duplicate:
        p.information(QStringLiteral("工号重复,保存失败!"));
        return;
    case R::LastAdministrator:
        p.warning(OperatorAdmin::lastAdministratorText());
        return;
    case R::Saved:
        break;
    }
    m_newAccount = false;
    reloadAccounts(key);
    p.information(QStringLiteral("保存成功!"));
}

void TFrmSys_Popedom::deleteAccount()
{
    // Deleting an unsaved new account just discards it by reloading.
    if (m_newAccount) {
        reloadAccounts();
        return;
    }
    if (m_accountKey.isEmpty())
        return;
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    const auto result =
        screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return m_admin.deleteAccount(m_accountKey); });
    if (!result)
        return;
    if (*result == OperatorAdmin::DeleteResult::LastAdministrator) {
        prompter().warning(OperatorAdmin::lastAdministratorText());
        return;
    }
    reloadAccounts();
}

void TFrmSys_Popedom::buildTree()
{
    const QSignalBlocker block(tv);
    tv->clear();
    // This also refills the grid model. Operators with blank names get no tree entry, and tree
    // signals are blocked so that the first operator is selected exactly once, explicitly.
    m_accounts->setRows(m_admin.accounts());
    QTreeWidgetItem *first = nullptr;
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (const Account &a : m_accounts->rows()) {
        const QString name = a.EmployeName;
        if (name.trimmed().isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(tv, {name});
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, a.OpLsh);
        if (!first)
            first = item;
    }
    if (first) {
        tv->setCurrentItem(first);
        selectOperator(first->data(0, Qt::UserRole).toString());
    } else {
        selectOperator(QString());
    }
}

void TFrmSys_Popedom::selectOperator(const QString &opLsh)
{
    m_opLsh = opLsh;
    loadRights();
}

void TFrmSys_Popedom::loadRights()
{
    QSet<int> ticked;
    if (!m_opLsh.isEmpty()) {
        // On a failure the boxes stay cleared; the next choice loads again.
        runQuietly(QStringLiteral("rights of an operator"), [&] { ticked = boxesTickedBy(m_admin.rightsOf(m_opLsh)); });
    }
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(ticked.contains(i));
}

void TFrmSys_Popedom::tickShownPage(bool on)
{
    // Only the boxes on the detail tab that is currently shown change.
    const int page = PgcDetail->currentIndex();
    const auto &all = rightBoxes();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].page == page)
            boxes[i]->setChecked(on);
}

void TFrmSys_Popedom::saveRights()
{
    if (m_opLsh.isEmpty()) {
        prompter().information(QStringLiteral("请先选择操作员!"));
        return;
    }
    QSet<int> ticked;
    // The indices of the ticked boxes are what OperatorAdmin::saveRights receives for the operator
    // chosen in the tree.
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            ticked.insert(i);
    const auto result =
        screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return m_admin.saveRights(m_opLsh, ticked); });
    if (!result)
        return;
    if (*result == OperatorAdmin::RightsResult::LastAdministrator) {
        prompter().warning(OperatorAdmin::lastAdministratorText());
        return;
    }
    if (*result == OperatorAdmin::RightsResult::NotFound) { // deleted at another workstation
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    prompter().information(QStringLiteral("保存成功!"));
}

} // namespace lumba

#include "moc_UntSys_Popedom.cpp"
