/*
 * Builds the finance query dialog as two stacked pages inside queryBox, fills its lists and dates
 * on first show, and turns the operator's choices into a bound statement in ResultSQL before
 * accepting. The records page (index 0) feeds recordQuery and the journal page (index 1) feeds
 * journalQuery. firstShow picks the page from QueryPage and renames the first tab to match.
 * BtnSave runs whichever page is showing, so it gives the same result as that page's own query
 * button. askFinanceQuery wraps the whole round trip.
 */
#include "stock/ui/UntCW_QryInFrm.h"

#include "core/DataModules.h"
#include "core/Clock.h"
#include "core/ui/ScreenAction.h"
#include "stock/FinanceAccounts.h"
#include "stock/ui/FinanceWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Puts two date edits side by side with "至" between them. Margins are zeroed so the pair lines up
// with the other form fields, and adding the edits to the layout reparents them into the new
// widget.
QWidget *range(QWidget *parent, QDateEdit *from, QDateEdit *to)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(from);
    h->addWidget(new QLabel(QStringLiteral("至"), w));
    h->addWidget(to);
    return w;
}

} // namespace

TFrmCW_QryInFrm::TFrmCW_QryInFrm(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCW_QryInFrm"));
    setWindowTitle(QStringLiteral("查询"));
    resize(520, 360);
    auto *box = new QVBoxLayout(queryBox);
    pages = new QStackedWidget(queryBox);
    box->addWidget(pages);

    auto *rec = new QWidget(pages);
    auto *f = new QFormLayout(rec);
    cbInOutType = financeList(rec, "cbInOutType");
    dtpStart = financeDate(rec, "dtpStart");
    dtpEnd = financeDate(rec, "dtpEnd");
    cbCheckType = financeList(rec, "cbCheckType");
    cbAccount = financeList(rec, "cbAccount");
    EdtClient = new QLineEdit(rec);
    EdtClient->setObjectName(QStringLiteral("EdtClient"));
    btnQryRec = new QPushButton(QStringLiteral("查询"), rec);
    btnQryRec->setObjectName(QStringLiteral("btnQryRec"));
    btnQryRec->setMinimumSize(80, 32);
    f->addRow(QStringLiteral("收支单据类型"), cbInOutType);
    f->addRow(QStringLiteral("收支日期"), range(rec, dtpStart, dtpEnd));
    f->addRow(QStringLiteral("结算方式"), cbCheckType);
    f->addRow(QStringLiteral("帐户类型"), cbAccount);
    f->addRow(QStringLiteral("客户"), EdtClient);
    f->addRow(QString(), btnQryRec);
    pages->addWidget(rec);

    auto *rj = new QWidget(pages);
    auto *g = new QFormLayout(rj);
    cbRjAccount = financeList(rj, "cbRjAccount");
    dtpRjStart = financeDate(rj, "dtpRjStart");
    dtpRjEnd = financeDate(rj, "dtpRjEnd");
    btnQryRj = new QPushButton(QStringLiteral("查询"), rj);
    btnQryRj->setObjectName(QStringLiteral("btnQryRj"));
    btnQryRj->setMinimumSize(80, 32);
    g->addRow(QStringLiteral("帐户"), cbRjAccount);
    g->addRow(QStringLiteral("日期"), range(rj, dtpRjStart, dtpRjEnd));
    g->addRow(QString(), btnQryRj);
    pages->addWidget(rj);

    connect(btnQryRec, &QPushButton::clicked, this, &TFrmCW_QryInFrm::btnQryRecClick);
    connect(btnQryRj, &QPushButton::clicked, this, &TFrmCW_QryInFrm::btnQryRjClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCW_QryInFrm::BtnSaveClick);
}

void TFrmCW_QryInFrm::firstShow()
{
    // Every date box starts on the context clock's today, so an untouched query covers a single
    // day.
    const QDate today = context().clock.today();
    for (QDateEdit *d : {dtpStart, dtpEnd, dtpRjStart, dtpRjEnd})
        d->setDate(today);
    // Any QueryPage other than "RiJiZhang", an empty one included, shows the records page.
    const bool journal = QueryPage == QLatin1String("RiJiZhang");
    pages->setCurrentIndex(journal ? 1 : 0);
    pgc->setTabText(0, journal ? QStringLiteral("日记帐查询") : QStringLiteral("收支查询"));
    // Every list starts with an empty choice: no condition.
    for (QComboBox *c : {cbInOutType, cbCheckType, cbAccount, cbRjAccount})
        c->addItem(QString());
    // The empty choices are added before the read, so they stay first in each list whatever the
    // read returns.
    runQuietly(QStringLiteral("finance query lists"), [&] {
        FinanceAccounts accounts(db(), context().session, context().clock);
        for (const InOutTypeRow &t : accounts.allTypes())
            cbInOutType->addItem(t.InOutTypeName);
        for (const CheckTypeChoice &c : accounts.recordCheckTypes())
            cbCheckType->addItem(c.CheckTypeName);
        // Both account lists get the same names in the same order, so the records and journal
        // pages offer the same accounts.
        for (const AccountRow &a : accounts.allAccounts()) {
            cbAccount->addItem(a.AccountName);
            cbRjAccount->addItem(a.AccountName);
        }
    });
}

void TFrmCW_QryInFrm::btnQryRecClick()
{
    // Blank list texts and an empty trimmed client name are passed on unchanged; the blank first
    // entry of each list stands for no condition.
    RecordQueryInput in;
    in.from = dtpStart->date();
    in.to = dtpEnd->date();
    in.typeName = cbInOutType->currentText();
    in.accountName = cbAccount->currentText();
    in.checkTypeName = cbCheckType->currentText();
    in.clientName = EdtClient->text().trimmed();
    // ResultSQL is set before accept(), so askFinanceQuery finds it once ShowModal returns.
    ResultSQL = recordQuery(in);
    accept();
}

void TFrmCW_QryInFrm::btnQryRjClick()
{
    ResultSQL = journalQuery(dtpRjStart->date(), dtpRjEnd->date(), cbRjAccount->currentText());
    accept();
}

void TFrmCW_QryInFrm::BtnSaveClick()
{
    // Index 1 is the journal page; any other index runs the records query.
    if (pages->currentIndex() == 1)
        btnQryRjClick();
    else
        btnQryRecClick();
}

BoundQuery askFinanceQuery(AppContext &ctx, QWidget *parent, const QString &page)
{
    TFrmCW_QryInFrm dlg(ctx, parent);
    // The dialog lives on the stack, so delete-on-close is turned off and the object survives
    // closing long enough for ResultSQL to be read.
    dlg.setAttribute(Qt::WA_DeleteOnClose, false);
    dlg.QueryPage = page;
    dlg.ShowModal();
    // A dialog closed without running a query never assigns ResultSQL, so the default BoundQuery
    // comes back.
    return dlg.ResultSQL;
}

} // namespace lumba::stock

#include "moc_UntCW_QryInFrm.cpp"
