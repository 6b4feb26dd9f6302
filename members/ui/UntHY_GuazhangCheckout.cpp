/*
 * The settlement dialog for one on-account client's open charges. The constructor builds the form
 * and a charge grid backed by a row model of GuazhangChargeLine, keyed by CardOpLsh. On first
 * show, FormShow loads the payment types, prepares the collection entry and its bill number, reads
 * the open charges (all ticked) and the prepayment, and then calls LoadOpenBills. LoadOpenBills
 * reads the charges again, carries the ticks over by key and recomputes the totals; both "合计应收"
 * and "收款" call it. BtnSaveClick validates the input, builds a CollectionRequest from the ticked
 * lines and posts it in a CrossDbTransaction, which it commits only on Done.
 */
#include "members/ui/UntHY_GuazhangCheckout.h"

#include "core/HeldRow.h"
#include "core/AccountLedger.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/ui/CardDialogDevices.h"
#include "core/ui/FinancePicks.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// Read-only boxes also lose focus, so Tab skips them. No box has a context menu.
QLineEdit *box(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setContextMenuPolicy(Qt::NoContextMenu);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QString shown(Money m)
{
    // Amounts are shown with two decimals.
    return m.toString(2);
}

using Line = GuazhangChargeLine;

QList<RowColumn<Line>> chargeColumns()
{
    // The tick column shows no text. Its setter stores the edited value as the line's chosen flag
    // and accepts the edit, and its last member reads the flag back.
    RowColumn<Line> choice{QStringLiteral("选单"), [](const Line &) -> Cell { return QString(); },
                           [](Line &l, const QVariant &v, int) {
                               l.chosen = v.toBool();
                               return true;
                           },
                           {}, [](const Line &l) { return l.chosen; }};
    const auto text = [](const QString &caption, QString OpenCharge::*field) {
        return RowColumn<Line>{caption, [field](const Line &l) -> Cell { return l.charge.*field; }};
    };
    const auto amount = [](const QString &caption, Money (*get)(const OpenCharge &)) {
        return RowColumn<Line>{caption, [get](const Line &l) -> Cell { return get(l.charge); }};
    };
    // This order must match the ChargeColumn enum, because the constructor sets column widths with
    // int(ChargeColumn::...).
    return {choice,
            text(QStringLiteral("挂帐单号"), &OpenCharge::CKSN),
            amount(QStringLiteral("挂帐总额"), [](const OpenCharge &c) { return c.CardValue; }),
            amount(QStringLiteral("已交金额"), [](const OpenCharge &c) { return -c.GzCheckMoney; }),
            amount(QStringLiteral("还欠金额"), [](const OpenCharge &c) { return c.open(); }),
            text(QStringLiteral("挂帐日期"), &OpenCharge::CheckoutDate),
            text(QStringLiteral("挂帐批准人"), &OpenCharge::Operator)};
}

} // namespace

TFrmHY_GuazhangCheckout::TFrmHY_GuazhangCheckout(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_GuazhangCheckout"));
    setWindowTitle(QStringLiteral("挂帐客户结算"));
    // Enter does not move focus between boxes, and Escape closes the dialog.
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    // The dialog has nothing to delete, and the save button becomes the collect button.
    btnDel->hide();
    BtnSave->setText(QStringLiteral("收款"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("印单"));
    btnHeJi = insertBarButton(Panel1, BtnExit, QStringLiteral("btnHeJi"), QStringLiteral("合计应收"));
    pgc->setTabText(0, QStringLiteral("挂帐客户结算"));

    QWidget *page = TabSheet1;
    auto *outer = new QVBoxLayout(page);
    lblCaption = new QLabel(page);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblCaption->setFont(bold);
    outer->addWidget(lblCaption);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const auto label = [&](const QString &text, int r, int c) {
        auto *l = new QLabel(text, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, c);
    };
    EdtDanShou = box(page, "EdtDanShou", true);
    EdtYuShou = box(page, "EdtYuShou", true);
    EdtYingShou = box(page, "EdtYingShou", true);
    EdtShiShou = box(page, "EdtShiShou", false);
    label(QStringLiteral("单收金额"), 0, 0);
    grid->addWidget(EdtDanShou, 0, 1);
    label(QStringLiteral("预收款"), 0, 2);
    grid->addWidget(EdtYuShou, 0, 3);
    label(QStringLiteral("应收金额"), 1, 0);
    grid->addWidget(EdtYingShou, 1, 1);
    label(QStringLiteral("今实收金额"), 1, 2);
    grid->addWidget(EdtShiShou, 1, 3);

    dbCheckoutType = new QComboBox(page);
    dbCheckoutType->setObjectName(QStringLiteral("dbCheckoutType"));
    dbCheckoutType->setContextMenuPolicy(Qt::NoContextMenu);
    dbcwBillID = box(page, "dbcwBillID", false);
    label(QStringLiteral("收款方式"), 2, 0);
    grid->addWidget(dbCheckoutType, 2, 1);
    label(QStringLiteral("结帐单号"), 2, 2);
    grid->addWidget(dbcwBillID, 2, 3);

    dbkuID = box(page, "dbkuID", true);
    btnKeMu = new QPushButton(QStringLiteral("..."), page);
    btnKeMu->setObjectName(QStringLiteral("btnKeMu"));
    dbzhaiyaoID = box(page, "dbzhaiyaoID", true);
    btnZhaiYao = new QPushButton(QStringLiteral("..."), page);
    btnZhaiYao->setObjectName(QStringLiteral("btnZhaiYao"));
    // The pickers' buttons stay narrow, so the subject's name shows whole.
    for (QPushButton *b : {btnKeMu, btnZhaiYao}) {
        b->setFixedWidth(36);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *keMu = new QHBoxLayout;
    keMu->addWidget(dbkuID);
    keMu->addWidget(btnKeMu);
    auto *zhaiYao = new QHBoxLayout;
    zhaiYao->addWidget(dbzhaiyaoID);
    zhaiYao->addWidget(btnZhaiYao);
    label(QStringLiteral("记帐科目"), 3, 0);
    grid->addLayout(keMu, 3, 1);
    label(QStringLiteral("摘要"), 3, 2);
    grid->addLayout(zhaiYao, 3, 3);

    dbcwDate = box(page, "dbcwDate", false);
    label(QStringLiteral("日期"), 4, 0);
    grid->addWidget(dbcwDate, 4, 1);
    // The cashier sees which account of the cash book takes the money.
    EdtAccount = box(page, "EdtAccount", true);
    // This box only shows the account name; nothing reads it back.
    EdtAccount->setText(kCollectionAccountName);
    label(QStringLiteral("收款帐户"), 4, 2);
    grid->addWidget(EdtAccount, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);

    // Rows and ticks a finger hits.
    dbgGuaZhang = makeRowGrid(page, QStringLiteral("dbgGuaZhang"), 38);
    dbgGuaZhang->setStyleSheet(QStringLiteral("QTableView::indicator { width: 32px; height: 32px; }"));
    dbgGuaZhang->setContextMenuPolicy(Qt::NoContextMenu);
    // CardOpLsh is the key that LoadOpenBills uses to carry the ticks over to freshly read
    // charges.
    m_charges = new RowTableModel<Line>(chargeColumns(), [](const Line &l) { return l.charge.CardOpLsh; }, this);
    dbgGuaZhang->setModel(m_charges);
    dbgGuaZhang->horizontalHeader()->setStretchLastSection(true);
    // The widths are set by the ChargeColumn index; the last column stretches.
    dbgGuaZhang->setColumnWidth(int(ChargeColumn::Choice), 60);
    dbgGuaZhang->setColumnWidth(int(ChargeColumn::CKSN), 170);
    outer->addWidget(dbgGuaZhang, 1);

    lblNote = new QLabel(QStringLiteral("  *:根据该客户的挂帐单,系统自动计算出挂帐金额；挂帐结帐今收金额可以大于挂帐金额,多于部分作为客户的预付款"),
                         page);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    outer->addWidget(lblNote);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_GuazhangCheckout::BtnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmHY_GuazhangCheckout::btnPrintClick);
    // "合计应收" reloads the charges and the totals; its success flag is ignored here.
    connect(btnHeJi, &QPushButton::clicked, this, [this] { LoadOpenBills(); });
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmHY_GuazhangCheckout::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &TFrmHY_GuazhangCheckout::btnZhaiYaoClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmHY_GuazhangCheckout::BtnExitClick);
    resize(900, 620);
}

void TFrmHY_GuazhangCheckout::firstShow()
{
    FormShow();
}

void TFrmHY_GuazhangCheckout::FormShow()
{
    // WldwID and UnitName must be set by the opener before the first show; the caption and every
    // read below use them.
    lblCaption->setText(QStringLiteral(">> ") + UnitName + QStringLiteral("(") + WldwID + QStringLiteral(") "));
    // If this read fails the list stays as it was, empty on the first show. The combo then has no
    // selection, which the save check refuses.
    runScreenAction(prompter(), QStringLiteral("打开收款方式失败!"), [&] { m_paymentTypes = rechargePaymentTypes(db()); });
    dbCheckoutType->clear();
    for (const RechargePaymentType &t : std::as_const(m_paymentTypes))
        dbCheckoutType->addItem(t.CheckTypeName, t.CheckTypeID);
    // Cash is preselected by its id. If no type has that id, findData returns -1 and the combo
    // shows no selection.
    dbCheckoutType->setCurrentIndex(dbCheckoutType->findData(QStringLiteral("XianJin")));

    // The collection's row, with its key and its bill number.
    const QDateTime now = context().clock.now();
    const QString hotel = context().session.hotelId();
    QString bill;
    // A failed read leaves the bill number empty, and save then asks for one.
    runScreenAction(prompter(), QStringLiteral("取结帐单号失败!"), [&] { bill = GetBillNo(hotel); });
    // The entry is prepared once per show. The same moment gives its key, through cardOpLshFor,
    // and its date.
    m_entry = preparedCollectionEntry(context().session, now, cardOpLshFor(hotel, now), bill);
    dbkuID->setText(m_entry.KeMuName);
    dbzhaiyaoID->clear();
    dbcwDate->setText(m_entry.row.CreateDate);
    dbcwBillID->setText(bill);

    // Every open charge starts chosen; the ticks stay in this dialog.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
        const HeadOfficeDb ho = headOfficeOf(context());
        QList<Line> lines;
        for (const OpenCharge &c : loadOpenCharges(ho, WldwID))
            lines << Line{c, true};
        m_charges->setRows(lines);
        m_prepayment = loadPrepayment(ho, WldwID);
    });
    EdtYuShou->setText(shown(m_prepayment));
    // The lines were just set with every tick on, so this first reload keeps all charges chosen
    // and shows their totals.
    LoadOpenBills();
    EdtShiShou->setFocus();
}

bool TFrmHY_GuazhangCheckout::LoadOpenBills()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return false;
    QList<OpenCharge> fresh;
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                         [&] { fresh = loadOpenCharges(headOfficeOf(context()), WldwID); }))
        return false;
    // The ticks of the charges still open stay; a charge that came since
    // is not chosen until the cashier ticks it.
    QSet<QString> chosen;
    // The chosen keys are gathered before the rows are replaced. A charge that is no longer open
    // drops out together with its tick.
    for (const Line &l : m_charges->rows())
        if (l.chosen)
            chosen.insert(l.charge.CardOpLsh);
    QList<Line> lines;
    for (const OpenCharge &c : std::as_const(fresh))
        lines << Line{c, chosen.contains(c.CardOpLsh)};
    m_charges->setRows(lines);
    // The totals use the amounts just read, not those the grid showed before.
    m_totals = collectionTotals(fresh, chosen, m_prepayment);
    showTotals();
    return true;
}

void TFrmHY_GuazhangCheckout::showTotals()
{
    EdtDanShou->setText(shown(m_totals.chosen));
    EdtYingShou->setText(shown(m_totals.receivable));
}

void TFrmHY_GuazhangCheckout::BtnSaveClick()
{
    // A disabled button means this dialog has already collected. The reload comes first so that
    // every check and the request use current amounts; if it fails, nothing is posted.
    if (!BtnSave->isEnabled() || !LoadOpenBills())
        return;
    const CollectionRefusal refusal =
        collectionRefusal(m_totals.receivable, EdtShiShou->text(), dbCheckoutType->currentIndex() >= 0, dbkuID->text());
    if (refusal != CollectionRefusal::None) {
        const QString text = collectionRefusalText(refusal);
        // A missing payment type or subject is a warning. Any other refusal is information, and
        // focus goes to the amount box, except for a negative receivable, where the amount typed
        // is not the cause.
        if (refusal == CollectionRefusal::NoPaymentType || refusal == CollectionRefusal::NoSubject) {
            prompter().warning(text);
        } else {
            prompter().information(text);
            if (refusal != CollectionRefusal::NegativeReceivable) {
                EdtShiShou->setFocus();
                EdtShiShou->selectAll();
            }
        }
        return;
    }
    // The date must parse as yyyy-MM-dd after trimming; MM and dd need two digits each, so a month
    // without its leading zero fails.
    const QDate created = QDate::fromString(dbcwDate->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!created.isValid()) {
        prompter().information(QStringLiteral("请输入有效日期!"));
        dbcwDate->setFocus();
        dbcwDate->selectAll();
        return;
    }
    if (dbcwBillID->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入结帐单号!"));
        dbcwBillID->setFocus();
        return;
    }
    // Posting needs the ledger service; without it the finance area is reported as not available
    // and nothing is posted.
    const AccountLedger *ledger = context().services().find<AccountLedger>();
    if (!ledger) {
        tellAreaNotYetAvailable(prompter(), QStringLiteral("财务"));
        return;
    }

    CollectionRequest r;
    r.WldwID = WldwID;
    r.UnitName = UnitName;
    // Only ticked lines go into the request, taken from the rows the reload above just set.
    for (const Line &l : m_charges->rows())
        if (l.chosen)
            r.chosen << l.charge;
    r.prepayment = m_prepayment;
    r.received = *collectionAmount(EdtShiShou->text());
    r.entry = m_entry;
    // openedDate keeps the prepared date, while the entry's CreateDate takes the date typed below.
    r.openedDate = m_entry.row.CreateDate;
    // The combo items were added in m_paymentTypes order, so its index selects the matching type.
    const RechargePaymentType &payment = m_paymentTypes.at(dbCheckoutType->currentIndex());
    r.entry.CheckTypeID = payment.CheckTypeID;
    r.entry.CheckTypeName = payment.CheckTypeName;
    r.entry.row.CreateDate = created.toString(QStringLiteral("yyyy-MM-dd"));
    r.entry.row.CKSN = dbcwBillID->text().trimmed();

    // Both databases commit together or not at all.
    const bool ok = runScreenAction(prompter(), QStringLiteral("收款失败!"), [&] {
        // A row held by an unfinished commit of this store's own is freed
        // by the store's recovery, and the work tried once more.
        retryAfterOwnRecovery(context().PubDM, [&] {
            // Each try builds a new transaction. For any status but Done, the work is left
            // uncommitted.
            CrossDbTransaction work(context().PubDM);
            // m_posted is set inside the try, so the switch below reads the result of the last
            // try.
            m_posted = postCollection(work, *ledger, r, context().session, context().clock);
            if (m_posted.status == CollectionStatus::Done)
                work.commit();
        });
    });
    if (!ok)
        return;
    switch (m_posted.status) {
    case CollectionStatus::ClientMissing:
        prompter().information(QStringLiteral("无此挂帐客户,收款失败!"));
        return;
    case CollectionStatus::ChangedMeanwhile:
        // Another workstation was first: the cashier sees the client as it
        // stands now and decides again.
        prompter().information(QStringLiteral("该客户的挂帐已被其他操作员改动,请重新合计应收!"));
        // The prepayment is read again before the charges, because the other change may have moved
        // it too.
        runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                        [&] { m_prepayment = loadPrepayment(headOfficeOf(context()), WldwID); });
        EdtYuShou->setText(shown(m_prepayment));
        LoadOpenBills();
        return;
    case CollectionStatus::Done:
        break;
    }
    prompter().information(QStringLiteral("收款成功!"));
    // The button is disabled before closing, so the guard at the top refuses a second post.
    BtnSave->setEnabled(false);
    accept();
}

void TFrmHY_GuazhangCheckout::btnPrintClick()
{
    // The printer check reads the ini settings; without a default printer nothing is printed.
    if (!printTargetAvailable(context().ini())) {
        prompter().information(QStringLiteral("没有默认打印机,不能印单!"));
        return;
    }
    PrintCollectionSlip();
}

QString TFrmHY_GuazhangCheckout::PrintCollectionSlip()
{
    // The slip takes the texts shown in the boxes, not m_totals, so it prints exactly what the
    // screen shows.
    CollectionSlip s;
    s.storeName = systemSetting(context(), QStringLiteral("HotelName"));
    s.billNo = dbcwBillID->text();
    s.unitName = UnitName;
    s.chosen = EdtDanShou->text();
    s.prepayment = EdtYuShou->text();
    s.receivable = EdtYingShou->text();
    s.received = EdtShiShou->text();
    s.operatorName = context().session.employeName();
    s.date = dbcwDate->text();
    return printTextSlip(context(), GetDefaultPrinter(), QStringLiteral("挂帐收款凭证"), collectionSlipLines(s));
}

void TFrmHY_GuazhangCheckout::btnKeMuClick()
{
    // The picker writes the chosen subject's id and name into the entry and shows the name in
    // dbkuID.
    pickSubjectInto(context(), this, prompter(), m_entry.KeMuID, m_entry.KeMuName, dbkuID);
}

void TFrmHY_GuazhangCheckout::btnZhaiYaoClick()
{
    pickSummaryInto(context(), this, prompter(), m_entry.ZhaiYaoID, m_entry.ZhaiYaoName, dbzhaiyaoID);
}

void TFrmHY_GuazhangCheckout::BtnExitClick()
{
    // Closing this way posts nothing.
    reject();
}

} // namespace lumba::members

#include "moc_UntHY_GuazhangCheckout.cpp"
