/*
 * A picker for a supplier or a customer, each on its own page of a stacked widget with a search
 * box over a grid. firstShow picks the page from PartnerMode and loads both full lists once into
 * m_allProviders and m_allClients. Typing filters those in-memory lists into the grid models.
 * Choosing a row copies its ID, name, phone and address into the public fields and accepts;
 * closing clears all four and rejects. eventFilter moves focus from box to grid on Enter, chooses
 * on Enter in a grid, and closes on Esc.
 */
#include "stock/ui/UntCK_ChoiceProviderClient.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/StockTrees.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// One page: the search box, the grid and the two buttons.
QWidget *partnerPage(QWidget *parent, const QString &search, QLineEdit **edit, QTableView **grid, const QString &gridName,
                     QPushButton **ok, QPushButton **close)
{
    // Every widget is parented to the page, and the out-parameters hand the box, grid and buttons
    // back so the caller can name and connect them.
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(search, page));
    *edit = new QLineEdit(page);
    (*edit)->setMinimumHeight(34);
    top->addWidget(*edit, 1);
    layout->addLayout(top);
    *grid = makeRowGrid(page, gridName);
    layout->addWidget(*grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    *ok = new QPushButton(QStringLiteral("Enter 确定"), page);
    *close = new QPushButton(QStringLiteral("Esc 关闭"), page);
    for (QPushButton *b : {*ok, *close}) {
        b->setMinimumSize(110, 36);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    return page;
}

// The row argument is unused. Empty text keeps every row with a non-empty code. Otherwise a row is
// kept when its code or name holds the text, ignoring case: "ab" keeps a row coded "AB01" and one
// named "Cab".
template <typename Row>
bool contains(const Row &, const QString &code, const QString &name, const QString &text)
{
    return text.isEmpty() ? !code.isEmpty()
                          : code.contains(text, Qt::CaseInsensitive) || name.contains(text, Qt::CaseInsensitive);
}

} // namespace

TFrmCK_ChoiceProviderClient::TFrmCK_ChoiceProviderClient(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_ChoiceProviderClient"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("选择往来单位"));
    resize(640, 480);
    // Enter is left to the filter, which moves from box to grid or chooses.
    setEnterMovesFocus(false);

    auto *outer = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Page 0 is the supplier page and page 1 the customer page; firstShow relies on this order.
    pages->addWidget(partnerPage(pages, QStringLiteral("★供应商定位"), &EdtProvider, &gridProvider,
                                 QStringLiteral("gridProvider"), &btnProviderOK, &btnProviderClose));
    pages->addWidget(partnerPage(pages, QStringLiteral("★客户定位"), &EdtClient, &gridClient, QStringLiteral("gridClient"),
                                 &btnClientOK, &btnClientClose));
    // partnerPage names only the grid, so the search boxes are named here.
    EdtProvider->setObjectName(QStringLiteral("EdtProvider"));
    EdtClient->setObjectName(QStringLiteral("EdtClient"));
    outer->addWidget(pages);

    // Each model is keyed by the partner's code.
    m_providers = new RowTableModel<SupplierRow>(
        {{QStringLiteral("供应商类型"), [](const SupplierRow &s) -> Cell { return s.ProviderTypeName; }},
         {QStringLiteral("供应商代码"), [](const SupplierRow &s) -> Cell { return s.ProviderID; }},
         {QStringLiteral("供应商名称"), [](const SupplierRow &s) -> Cell { return s.ProviderName; }}},
        [](const SupplierRow &s) { return s.ProviderID; }, this);
    gridProvider->setModel(m_providers);
    gridProvider->horizontalHeader()->resizeSection(1, 150);
    m_clients = new RowTableModel<ClientRow>(
        {{QStringLiteral("客户代码"), [](const ClientRow &c) -> Cell { return c.ClientID; }},
         {QStringLiteral("客户名称"), [](const ClientRow &c) -> Cell { return c.ClientName; }}},
        [](const ClientRow &c) { return c.ClientID; }, this);
    gridClient->setModel(m_clients);
    gridClient->horizontalHeader()->resizeSection(0, 150);

    // Enter and Esc in either box or grid go through eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtProvider, EdtClient, gridProvider, gridClient})
        w->installEventFilter(this);
    // Each edit refilters from the full list.
    connect(EdtProvider, &QLineEdit::textChanged, this, &TFrmCK_ChoiceProviderClient::searchProvider);
    connect(EdtClient, &QLineEdit::textChanged, this, &TFrmCK_ChoiceProviderClient::searchClient);
    connect(btnProviderOK, &QPushButton::clicked, this, &TFrmCK_ChoiceProviderClient::chooseProvider);
    connect(btnClientOK, &QPushButton::clicked, this, &TFrmCK_ChoiceProviderClient::chooseClient);
    connect(gridProvider, &QTableView::doubleClicked, this, &TFrmCK_ChoiceProviderClient::chooseProvider);
    connect(gridClient, &QTableView::doubleClicked, this, &TFrmCK_ChoiceProviderClient::chooseClient);
    // Both pages' close buttons share one handler.
    connect(btnProviderClose, &QPushButton::clicked, this, &TFrmCK_ChoiceProviderClient::btnCloseClick);
    connect(btnClientClose, &QPushButton::clicked, this, &TFrmCK_ChoiceProviderClient::btnCloseClick);
}

void TFrmCK_ChoiceProviderClient::firstShow()
{
    // Only "CKYSK" shows the customer page; any other mode, empty included, shows the supplier
    // page.
    const bool clients = PartnerMode == QLatin1String("CKYSK");
    pages->setCurrentIndex(clients ? 1 : 0);
    // Both lists are loaded whatever the mode, so the fields stay empty unless the lambda
    // completes.
    runQuietly(QStringLiteral("partner lists"), [&] {
        Partners p(db(), context().session, context().clock);
        m_allProviders = p.suppliers();
        m_allClients = p.clients();
    });
    m_providers->setRows(m_allProviders);
    m_clients->setRows(m_allClients);
    // The first row is selected in each grid that has rows.
    for (QTableView *g : {gridProvider, gridClient}) {
        if (g->model()->rowCount() > 0)
            selectGridRow(g, 0);
    }
    // Focus is placed only for "CKYSK" and "CGYFK"; any other mode leaves focus where it was.
    if (clients)
        EdtClient->setFocus();
    else if (PartnerMode == QLatin1String("CGYFK"))
        EdtProvider->setFocus();
}

// The filter always starts from m_allProviders, so deleting text brings rows back.
void TFrmCK_ChoiceProviderClient::searchProvider(const QString &text)
{
    QList<SupplierRow> rows;
    for (const SupplierRow &s : std::as_const(m_allProviders)) {
        if (contains(s, s.ProviderID, s.ProviderName, text))
            rows << s;
    }
    m_providers->setRows(rows);
    // Selecting the first match keeps a current row for Enter after each keystroke.
    if (!rows.isEmpty())
        selectGridRow(gridProvider, 0);
}

void TFrmCK_ChoiceProviderClient::searchClient(const QString &text)
{
    QList<ClientRow> rows;
    for (const ClientRow &c : std::as_const(m_allClients)) {
        if (contains(c, c.ClientID, c.ClientName, text))
            rows << c;
    }
    m_clients->setRows(rows);
    if (!rows.isEmpty())
        selectGridRow(gridClient, 0);
}

// Without a valid row it returns without accepting, so the dialog stays open and the fields keep
// their earlier values.
void TFrmCK_ChoiceProviderClient::chooseProvider()
{
    const int r = gridRow(gridProvider);
    if (!m_providers->isRow(r))
        return;
    const SupplierRow &s = m_providers->row(r);
    PartnerID = s.ProviderID;
    PartnerName = s.ProviderName;
    // Suppliers keep their phone number as the mobile number.
    PartnerPhone = s.Handset;
    PartnerAddress = s.Address;
    accept();
}

void TFrmCK_ChoiceProviderClient::chooseClient()
{
    const int r = gridRow(gridClient);
    if (!m_clients->isRow(r))
        return;
    const ClientRow &c = m_clients->row(r);
    PartnerID = c.ClientID;
    PartnerName = c.ClientName;
    PartnerPhone = c.Phone;
    PartnerAddress = c.Address;
    accept();
}

// All four fields are cleared so the caller's check on ID and name fails after a close.
void TFrmCK_ChoiceProviderClient::btnCloseClick()
{
    PartnerID.clear();
    PartnerName.clear();
    PartnerPhone.clear();
    PartnerAddress.clear();
    reject();
}

bool TFrmCK_ChoiceProviderClient::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in a search box only moves focus to its grid; Enter in a grid chooses.
        if (enter && watched == EdtProvider) {
            gridProvider->setFocus();
            return true;
        }
        if (enter && watched == EdtClient) {
            gridClient->setFocus();
            return true;
        }
        if (enter && watched == gridProvider) {
            chooseProvider();
            return true;
        }
        if (enter && watched == gridClient) {
            chooseClient();
            return true;
        }
        // Esc closes only when keyTargetBelongsTo accepts the watched object for this dialog.
        if (key == Qt::Key_Escape && keyTargetBelongsTo(this, watched)) {
            btnCloseClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_UntCK_ChoiceProviderClient.cpp"
