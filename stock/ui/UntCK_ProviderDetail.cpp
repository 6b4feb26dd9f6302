/*
 * Edits one supplier in a modal window tied to the supplier list. firstShow fills the type combo,
 * then shows either a blank supplier from Partners or the list's current row. m_loaded holds the
 * row as shown and m_storedID the code it is stored under, which is empty for an unsaved supplier.
 * User edits set m_editing; m_loading stops the form's own filling from doing so. Save, delete and
 * prior/next all go through Partners and then report to the list, so both windows show the same
 * data.
 */
#include "stock/ui/UntCK_ProviderDetail.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/StockSettings.h"
#include "stock/ui/UntCK_Provider.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

QString moneyText(Money m)
{
    return m.toString(2);
}

} // namespace

TFrmCK_ProviderDetail::TFrmCK_ProviderDetail(AppContext &ctx, TFrmCK_Provider *list, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_list(list)
{
    setObjectName(QStringLiteral("TFrmCK_ProviderDetail"));
    setWindowTitle(QStringLiteral("供应商管理"));
    resize(860, 560);
    btnAdd = insertBarButton(Panel1, btnDel, "btnAdd", QStringLiteral("新增"));
    btnPrior = insertBarButton(Panel1, nullptr, "btnPrior", QStringLiteral("◀"));
    btnNext = insertBarButton(Panel1, nullptr, "btnNext", QStringLiteral("▶"));
    pgc->setTabText(0, QStringLiteral("供应商管理"));

    auto *outer = new QVBoxLayout(TabSheet1);
    auto *grid = new QGridLayout;
    int cell = 0;
    const auto add = [&](const QString &caption, const char *name) {
        auto *e = new QLineEdit(TabSheet1);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(32);
        // The fields are laid out as two label/editor pairs per grid row. Cell 0 goes to row 0,
        // columns 0–1; cell 1 to row 0, columns 2–3; cell 2 to row 1, columns 0–1.
        grid->addWidget(new QLabel(caption, TabSheet1), cell / 2, (cell % 2) * 2);
        grid->addWidget(e, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
        return e;
    };
    EdtProviderID = add(QStringLiteral("供应商ID"), "EdtProviderID");
    EdtProviderName = add(QStringLiteral("供应商名"), "EdtProviderName");
    cbProviderTypeName = new QComboBox(TabSheet1);
    cbProviderTypeName->setObjectName(QStringLiteral("cbProviderTypeName"));
    cbProviderTypeName->setMinimumHeight(32);
    // The combo takes cell 2 with the same arithmetic as add, so the fields after it keep the
    // two-per-row order.
    grid->addWidget(new QLabel(QStringLiteral("供应商类别"), TabSheet1), cell / 2, (cell % 2) * 2);
    grid->addWidget(cbProviderTypeName, cell / 2, (cell % 2) * 2 + 1);
    ++cell;
    EdtlinkMan = add(QStringLiteral("联系人"), "EdtlinkMan");
    EdtHandset = add(QStringLiteral("手机号码"), "EdtHandset");
    EdtFax = add(QStringLiteral("传真"), "EdtFax");
    EdtEmail = add(QStringLiteral("电子邮件"), "EdtEmail");
    Edthttp = add(QStringLiteral("网址"), "Edthttp");
    EdtAddress = add(QStringLiteral("地址"), "EdtAddress");
    EdtPostCode = add(QStringLiteral("邮编"), "EdtPostCode");
    EdtbankName = add(QStringLiteral("开户行"), "EdtbankName");
    EdtOpenUserName = add(QStringLiteral("开户名称"), "EdtOpenUserName");
    EdtbankAccount = add(QStringLiteral("银行帐号"), "EdtbankAccount");
    EdtcreateDate = add(QStringLiteral("建交日期"), "EdtcreateDate");
    Edtmemo = add(QStringLiteral("备注"), "Edtmemo");
    outer->addLayout(grid);
    auto *money = new QGroupBox(QStringLiteral("金额(元)"), TabSheet1);
    auto *moneyGrid = new QGridLayout(money);
    int m = 0;
    const auto amount = [&](const QString &caption, const char *name, const QString &unit) {
        auto *e = new QLineEdit(money);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(32);
        // Each amount takes three columns: caption, editor and unit. So m = 1 lands in row 0,
        // columns 3–5.
        moneyGrid->addWidget(new QLabel(caption, money), m / 2, (m % 2) * 3);
        moneyGrid->addWidget(e, m / 2, (m % 2) * 3 + 1);
        moneyGrid->addWidget(new QLabel(unit, money), m / 2, (m % 2) * 3 + 2);
        ++m;
        return e;
    };
    EdtNowMoney = amount(QStringLiteral("期初应付"), "EdtNowMoney", QStringLiteral("元"));
    EdtBuyMoney = amount(QStringLiteral("交易金额"), "EdtBuyMoney", QStringLiteral("元"));
    EdtCreditMoney = amount(QStringLiteral("信任额度"), "EdtCreditMoney", QStringLiteral("元"));
    EdtBuyTimes = amount(QStringLiteral("交易次数"), "EdtBuyTimes", QStringLiteral("次"));
    outer->addWidget(money);
    outer->addStretch();

    // findChildren searches recursively, so the amount editors inside the group box are included.
    // textEdited fires only on user typing, not on setText.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, &TFrmCK_ProviderDetail::markEdited);
    // currentIndexChanged also fires when the code changes the index, which is why markEdited
    // checks m_loading.
    connect(cbProviderTypeName, &QComboBox::currentIndexChanged, this, &TFrmCK_ProviderDetail::markEdited);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCK_ProviderDetail::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_ProviderDetail::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_ProviderDetail::btnDelClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmCK_ProviderDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmCK_ProviderDetail::btnNextClick);
}

void TFrmCK_ProviderDetail::firstShow()
{
    QList<ProviderTypeRow> types;
    runQuietly(QStringLiteral("supplier types"),
               [&] { types = StockSettings(db(), context().session, context().clock).providerTypes(); });
    {
        // m_loading is false here, so without the blocker, clearing and refilling the combo would
        // mark the form edited.
        const QSignalBlocker block(cbProviderTypeName);
        cbProviderTypeName->clear();
        for (const ProviderTypeRow &t : types)
            cbProviderTypeName->addItem(t.ProviderTypeName);
    }
    // A new blank supplier is shown in add mode, when there is no list, or when the list has no
    // current row.
    if (EditMode == QLatin1String("add") || !m_list || m_list->currentRow() < 0)
        newSupplier();
    else
        showSupplier(m_list->rows().row(m_list->currentRow()), true);
}

void TFrmCK_ProviderDetail::markEdited()
{
    if (!m_loading)
        m_editing = true;
}

// If Partners fails, the form keeps what it showed. Otherwise the blank counts as pending, so 新增
// is refused and prior/next try to save it first.
void TFrmCK_ProviderDetail::newSupplier()
{
    std::optional<SupplierRow> row;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { row = Partners(db(), context().session, context().clock).newSupplier(); }))
        return;
    showSupplier(*row, false);
    m_editing = true;
    EdtProviderName->setFocus();
}

void TFrmCK_ProviderDetail::showSupplier(const SupplierRow &s, bool stored)
{
    m_loading = true;
    m_loaded = s;
    // An unsaved supplier gets an empty key, so saving it makes the list append it and deleting it
    // is refused.
    m_storedID = stored ? s.ProviderID : QString();
    EdtProviderID->setText(s.ProviderID);
    EdtProviderName->setText(s.ProviderName);
    // A type missing from the loaded types is added so it can still be shown. An empty type leaves
    // no selection, and currentText then saves an empty type.
    if (!s.ProviderTypeName.isEmpty() && cbProviderTypeName->findText(s.ProviderTypeName) < 0)
        cbProviderTypeName->addItem(s.ProviderTypeName);
    cbProviderTypeName->setCurrentIndex(s.ProviderTypeName.isEmpty() ? -1 : cbProviderTypeName->findText(s.ProviderTypeName));
    EdtlinkMan->setText(s.linkMan);
    EdtHandset->setText(s.Handset);
    EdtFax->setText(s.Fax);
    EdtEmail->setText(s.Email);
    Edthttp->setText(s.http);
    EdtAddress->setText(s.Address);
    EdtPostCode->setText(s.PostCode);
    EdtbankName->setText(s.bankName);
    EdtOpenUserName->setText(s.OpenUserName);
    EdtbankAccount->setText(s.bankAccount);
    EdtcreateDate->setText(s.createDate);
    Edtmemo->setText(s.memo);
    EdtNowMoney->setText(moneyText(s.NowMoney));
    EdtBuyMoney->setText(moneyText(s.BuyMoney));
    EdtCreditMoney->setText(moneyText(s.CreditMoney));
    EdtBuyTimes->setText(QString::number(s.BuyTimes));
    // Cleared last, after the combo's index change has passed through markEdited.
    m_editing = false;
    m_loading = false;
}

bool TFrmCK_ProviderDetail::save(bool withMessage)
{
    // Starting from m_loaded carries over the fields this form has no editor for.
    SupplierRow row = m_loaded;
    row.ProviderID = EdtProviderID->text();
    row.ProviderName = EdtProviderName->text();
    row.ProviderTypeName = cbProviderTypeName->currentText();
    row.linkMan = EdtlinkMan->text();
    row.Handset = EdtHandset->text();
    row.Fax = EdtFax->text();
    row.Email = EdtEmail->text();
    row.http = Edthttp->text();
    row.Address = EdtAddress->text();
    row.PostCode = EdtPostCode->text();
    row.bankName = EdtbankName->text();
    row.OpenUserName = EdtOpenUserName->text();
    row.bankAccount = EdtbankAccount->text();
    row.createDate = EdtcreateDate->text();
    row.memo = Edtmemo->text();
    // The four amounts are passed as the raw editor texts; nothing here parses them.
    const SupplierBalancesEdit balances{EdtNowMoney->text(), EdtBuyMoney->text(), EdtCreditMoney->text(), EdtBuyTimes->text()};
    std::optional<MasterResult> result;
    // Taken before showSupplier overwrites m_storedID with the new code, so the list can still
    // find a row whose code was edited.
    const QString storedBefore = m_storedID;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
            result = Partners(db(), context().session, context().clock).saveSupplier(row, balances, m_loaded, m_storedID);
        }))
        return false;
    // On a refusal the form stays as typed, with m_editing unchanged, and the reason is shown.
    if (!result->done()) {
        prompter().information(result->refusal);
        EdtProviderName->setFocus();
        return false;
    }
    // Reloading from the saved row clears m_editing and makes the new code the stored key.
    showSupplier(row, true);
    if (m_list)
        m_list->rowSaved(storedBefore, row);
    if (withMessage)
        prompter().information(QStringLiteral("保存成功!"));
    return true;
}

void TFrmCK_ProviderDetail::BtnSaveClick()
{
    save(true);
}

void TFrmCK_ProviderDetail::btnAddClick()
{
    if (m_editing) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    newSupplier();
}

void TFrmCK_ProviderDetail::btnDelClick()
{
    // An empty key is an unsaved supplier, so there is nothing in the database to delete.
    if (m_storedID.isEmpty()) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Question))
        return;
    const QString id = m_storedID;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                         [&] { Partners(db(), context().session, context().clock).deleteSupplier(id); }))
        return;
    // After a delete the editor follows the list's new selection. Only when the list is missing or
    // empty does it fall back to a new blank supplier.
    if (m_list) {
        m_list->rowDeleted(id);
        if (m_list->currentRow() >= 0) {
            showSupplier(m_list->rows().row(m_list->currentRow()), true);
            return;
        }
    }
    newSupplier();
}

void TFrmCK_ProviderDetail::step(int delta)
{
    // A pending change is saved by the move, through the same checks.
    if (m_editing && !save(false))
        return;
    if (!m_list)
        return;
    // The shown supplier's position in the list is found by its stored code; if it is not found,
    // the list's selection is used. At row 2 with delta -1 the target is row 1. Stepping back from
    // row 0 targets -1, which isRow rejects, so nothing moves.
    const int at = m_list->rows().rowOfId(m_storedID);
    const int to = (at < 0 ? m_list->currentRow() : at) + delta;
    if (!m_list->rows().isRow(to))
        return;
    m_list->setCurrentRow(to);
    showSupplier(m_list->rows().row(to), true);
}

void TFrmCK_ProviderDetail::btnPriorClick()
{
    step(-1);
}

void TFrmCK_ProviderDetail::btnNextClick()
{
    step(1);
}

void TFrmCK_ProviderDetail::closeEvent(QCloseEvent *e)
{
    // Clears the pending flag before the base close handling; unsaved text is simply dropped,
    // never saved here.
    m_editing = false;
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::stock

#include "moc_UntCK_ProviderDetail.cpp"
