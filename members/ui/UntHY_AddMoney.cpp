/*
 * Lists the head office's recharge rows for one period in a grid, with a one-row totals footer
 * under it, and starts the recharge, transfer, query, reprint, export and print actions from the
 * button bar. Both grids get their columns from the same caption table, so they share column order
 * and count. load() reads rows through a bound statement, computes m_totals from them, fills both
 * models and then realigns the widths. firstShow runs FormShow, which fixes m_month from today's
 * date and opens it. A recharge or transfer dialog whose Saved passes isYes sends the list back to
 * m_month.
 */
#include "members/ui/UntHY_AddMoney.h"
#include "core/CodeText.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/reports/GridPrinter.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/MemberEntrance.h"
#include "members/ui/CardDialogDevices.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_CardAddMoney.h"
#include "members/ui/UntHY_CardZhuanZhang.h"
#include "members/ui/UntHy_QryInFrm.h"

#include <QConcatenateTablesProxyModel>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

using C = TFrmHY_AddMoney::Column;

// The one caption table, listed in the Column enum's order. modelColumns walks it for both the row
// model and the footer model, so a column added here appears in both grids at the same index.
const QList<QPair<C, QString>> &columnCaptions()
{
    static const QList<QPair<C, QString>> captions{
        {C::HotelID, "店号"},           {C::CardGroupName, "卡类型"},     {C::CardFaceID, "卡面编号"},
        {C::ClientName, "持卡客户"},     {C::OldCardValue, "原卡余额"},    {C::CardValue, "卡中增额"},
        {C::NowCardValue, "现卡金额/次数"}, {C::ZsCardValue, "充值卡优惠/次(时段)卡实收"}, {C::CheckTypeName, "结算方式"},
        {C::CreateDate, "充值日期"},     {C::Operator, "经手人"}};
    return captions;
}

// Only the balance-after and bonus/received columns are right-aligned and vertically centred;
// every other column gets an empty Qt::Alignment.
Qt::Alignment alignmentOf(C c)
{
    return c == C::NowCardValue || c == C::ZsCardValue ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment();
}

// Old balance and value added with two decimals; the balance after and
// the bonus or money received as the column holds them (a count shows as
// a count).
Cell rowCell(C c, const RechargeListRow &r)
{
    // Every enumerator has a case here, so the final return is reached only for a value outside
    // the enum, such as one cast from an int; it gives an empty cell.
    switch (c) {
    case C::HotelID: return r.HotelID;
    case C::CardGroupName: return r.CardGroupName;
    case C::CardFaceID: return r.CardFaceID;
    case C::ClientName: return r.ClientName;
    case C::OldCardValue: return r.OldCardValue;
    case C::CardValue: return r.CardValue;
    case C::NowCardValue: return plainNumber(r.NowCardValue);
    case C::ZsCardValue: return plainNumber(r.ZsCardValue);
    case C::CheckTypeName: return r.CheckTypeName;
    case C::CreateDate: return r.CreateDate;
    case C::Operator: return r.Operator;
    }
    return QString();
}

// Only three footer cells carry anything: the label under the card-type column, the totals'
// CardValue and their ZsCardValue. Every other cell is empty, so the footer's one row lines up
// under the data columns.
Cell footerCell(C c, const RechargeListTotals &t)
{
    switch (c) {
    case C::CardGroupName: return QStringLiteral("小计");
    case C::CardValue: return t.CardValue;
    case C::ZsCardValue: return plainNumber(t.ZsCardValue);
    default: return QString();
    }
}

// Builds one model column per caption entry. Each lambda keeps the cell function and its own copy
// of the enumerator; the init-capture is needed because C++17 lambdas cannot capture a structured
// binding by name.
template <typename Row>
QList<typename RowTableModel<Row>::Column> modelColumns(Cell (*cell)(C, const Row &))
{
    QList<typename RowTableModel<Row>::Column> out;
    for (const auto &[column, caption] : columnCaptions())
        out.append({caption, [cell, column = column](const Row &r) { return cell(column, r); }, {}, {}, {}, alignmentOf(column)});
    return out;
}

} // namespace

TFrmHY_AddMoney::TFrmHY_AddMoney(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_AddMoney"));
    setWindowTitle(QStringLiteral("卡类充值"));
    // By default the supervisor is asked through the audit dialog, with this window as parent and
    // the code given by startDialog. It is set here, before any button exists that could call it.
    askSupervisor = [this](const QString &code) { return RequestSupervisorAudit(context(), this, code, 0, true); };
    // The base class constructor has already run, so pgc, Panel1, BtnSave, btnAdd and btnDel exist
    // when buildForm uses them.
    buildForm();
}

TFrmHY_AddMoney::~TFrmHY_AddMoney() = default;

void TFrmHY_AddMoney::buildForm()
{
    pgc->setTabText(0, QStringLiteral("卡类充值"));
    btnAdd->hide();
    btnDel->hide();
    // The inherited save button is reused as the print button. Its click goes to BtnSaveClick,
    // which shows the print preview.
    BtnSave->setText(QStringLiteral("打印"));
    // Each new button is placed on Panel1 in relation to BtnSave, which serves as the anchor for
    // the whole bar.
    btnMemberAddMoney = insertBarButton(Panel1, BtnSave, QStringLiteral("btnMemberAddMoney"), QStringLiteral("充值卡充值"));
    btnJiCiCardAddMoney = insertBarButton(Panel1, BtnSave, QStringLiteral("btnJiCiCardAddMoney"), QStringLiteral("计次卡充值"));
    btnShiDuanCardAddMoney =
        insertBarButton(Panel1, BtnSave, QStringLiteral("btnShiDuanCardAddMoney"), QStringLiteral("时段卡充值"));
    btnZhuanZhang = insertBarButton(Panel1, BtnSave, QStringLiteral("btnZhuanZhang"), QStringLiteral("卡与卡转帐"));
    btnRePrint = insertBarButton(Panel1, BtnSave, QStringLiteral("btnRePrint"), QStringLiteral("补印充值单"));
    btnFind = insertBarButton(Panel1, BtnSave, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnExport = insertBarButton(Panel1, BtnSave, QStringLiteral("btnExport"), QStringLiteral("导出"));
    connect(btnMemberAddMoney, &QPushButton::clicked, this, &TFrmHY_AddMoney::btnMemberAddMoneyClick);
    connect(btnJiCiCardAddMoney, &QPushButton::clicked, this, &TFrmHY_AddMoney::btnJiCiCardAddMoneyClick);
    connect(btnShiDuanCardAddMoney, &QPushButton::clicked, this, &TFrmHY_AddMoney::btnShiDuanCardAddMoneyClick);
    connect(btnZhuanZhang, &QPushButton::clicked, this, &TFrmHY_AddMoney::btnZhuanZhangClick);
    // The lambda drops the file path that btnRePrintClick returns.
    connect(btnRePrint, &QPushButton::clicked, this, [this] { btnRePrintClick(); });
    connect(btnFind, &QPushButton::clicked, this, &TFrmHY_AddMoney::btnFindClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmHY_AddMoney::btnExportClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_AddMoney::BtnSaveClick);

    // The second argument maps each recharge row to its CardOpLsh; the footer model below gets an
    // empty one.
    m_rows = new RowTableModel<RechargeListRow>(modelColumns<RechargeListRow>(&rowCell),
                                                [](const RechargeListRow &r) { return r.CardOpLsh; }, this);
    m_footer = new RowTableModel<RechargeListTotals>(modelColumns<RechargeListTotals>(&footerCell), {}, this);
    // The footer starts with the default-constructed totals, so it has its single row before the
    // first load replaces it.
    m_footer->setRows({m_totals});

    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setSpacing(0);
    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"));
    DataGrid->setModel(m_rows);
    DataGrid->horizontalHeader()->setStretchLastSection(false);
    // Columns stay user-resizable; each drag reaches the footer through the sectionResized
    // connection below.
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DataGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    lay->addWidget(DataGrid, 1);

    // The footer: one row under the grid's columns, following their widths
    // and the grid's horizontal scrolling.
    FooterGrid = makeRowGrid(TabSheet1, QStringLiteral("FooterGrid"), 30, false);
    FooterGrid->setModel(m_footer);
    FooterGrid->horizontalHeader()->hide();
    FooterGrid->horizontalHeader()->setStretchLastSection(false);
    FooterGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FooterGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FooterGrid->setFocusPolicy(Qt::NoFocus);
    FooterGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // Fixed to exactly one row plus the frame on both sides. For example, a 30-pixel row and a
    // 1-pixel frame make it 32 high.
    FooterGrid->setFixedHeight(FooterGrid->verticalHeader()->defaultSectionSize() + 2 * FooterGrid->frameWidth());
    QFont bold = FooterGrid->font();
    bold.setBold(true);
    FooterGrid->setFont(bold);
    lay->addWidget(FooterGrid);
    // Only grid-to-footer resizes are forwarded; a width set on the footer never flows back, which
    // is why alignFooter sets both grids.
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        FooterGrid->setColumnWidth(section, size);
    });
    // The footer's scroll bar is hidden but still moved, so its cells stay under the grid's
    // columns when the grid scrolls sideways.
    connect(DataGrid->horizontalScrollBar(), &QScrollBar::valueChanged, FooterGrid->horizontalScrollBar(),
            &QScrollBar::setValue);
}

void TFrmHY_AddMoney::firstShow()
{
    FormShow();
}

void TFrmHY_AddMoney::FormShow()
{
    // The month is the calendar month of the opening, kept for the
    // window's life.
    m_month = rechargeMonthStatement(rechargeMonthPrefix(context().clock.today()));
    // m_month is set before the head office check, so it holds the month even when opening fails
    // and nothing is loaded.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    OpenMonth();
}

// Gives each column in both grids the wider of the two widths plus 6 pixels. For example, grid 80
// and footer 95 make both 101. load resizes the grid to its contents first, so repeated loads
// don't keep adding 6.
void TFrmHY_AddMoney::alignFooter()
{
    // The footer's texts may be wider than the column's rows; a little air
    // between the columns.
    FooterGrid->resizeColumnsToContents();
    // The footer's column count equals the grid's, since both come from the same caption table.
    for (int c = 0; c < m_footer->columnCount(); ++c) {
        const int width = std::max(DataGrid->columnWidth(c), FooterGrid->columnWidth(c)) + 6;
        DataGrid->setColumnWidth(c, width);
        FooterGrid->setColumnWidth(c, width);
    }
}

void TFrmHY_AddMoney::OpenMonth()
{
    load(m_month);
}

void TFrmHY_AddMoney::load(const BoundQuery &statement)
{
    QList<RechargeListRow> rows;
    // When the read reports failure, the method returns before touching any model, so the grid
    // keeps its previous rows and totals.
    if (!runScreenAction(prompter(), QStringLiteral("读取充值记录失败!"),
                         [&] { rows = readRechargeRows(headOfficeOf(context()), statement); }))
        return;
    // The totals are taken before the rows are moved into the model, because rows is empty after
    // the move.
    m_totals = rechargeListTotals(rows);
    m_rows->setRows(std::move(rows));
    m_footer->setRows({m_totals});
    // The columns take the width of what they now hold (a recharge or a
    // query brings longer names, numbers and dates than the month had).
    DataGrid->resizeColumnsToContents();
    alignFooter();
    // Making the first row current gives the reprint button a target. With no rows there is no
    // current row, and currentRow returns -1.
    if (m_rows->rowCount() > 0)
        DataGrid->setCurrentIndex(m_rows->index(0, 0));
}

int TFrmHY_AddMoney::currentRow() const
{
    const QModelIndex at = DataGrid->currentIndex();
    // Returns -1 both when nothing is current and when the index's row is not one of the model's
    // rows.
    return at.isValid() && m_rows->isRow(at.row()) ? at.row() : -1;
}

bool TFrmHY_AddMoney::rechargeNeedsAudit() const
{
    // An audit is needed only when the session's isCardTimesAuit is not yes and the
    // Member/isNeedZhuKaAudit ini value is yes.
    return !isYes(context().session.text(QStringLiteral("isCardTimesAuit")))
           && isYes(ReadIniValue(QStringLiteral("Member"), QStringLiteral("isNeedZhuKaAudit")));
}

template <typename Dialog>
void TFrmHY_AddMoney::startDialog(bool recharge)
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // Transfers pass recharge = false, so they never ask a supervisor.
    if (recharge && rechargeNeedsAudit()) {
        const AuditOutcome answer = askSupervisor(QStringLiteral("CardAudit"));
        // A blank result or exactly "n" cancels the start; any other answer lets the dialog open.
        if (answer.AuditResult.trimmed().isEmpty() || answer.AuditResult == QLatin1String("n"))
            return;
    }
    Dialog dialog(context(), this);
    // The dialog lives on the stack. Deleting it on close would free it twice and lose Saved
    // before it is read below.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    runModal(&dialog);
    // After a recharge or a transfer the month is shown, also when a
    // query had shown another period.
    if (isYes(dialog.Saved))
        OpenMonth();
}

void TFrmHY_AddMoney::btnMemberAddMoneyClick()
{
    startDialog<TFrmHY_MemberAddMoney>(true);
}

void TFrmHY_AddMoney::btnJiCiCardAddMoneyClick()
{
    startDialog<TFrmHY_JiCiCardAddMoney>(true);
}

void TFrmHY_AddMoney::btnShiDuanCardAddMoneyClick()
{
    startDialog<TFrmHY_ShiDuanCardAddMoney>(true);
}

void TFrmHY_AddMoney::btnZhuanZhangClick()
{
    // The transfer dialog goes through the same head office check, but without the supervisor
    // step.
    startDialog<TFrmHY_CardZhuanZhang>(false);
}

QString TFrmHY_AddMoney::btnRePrintClick()
{
    const int at = currentRow();
    // Without a current row, nothing is printed and an empty path is returned.
    if (at < 0)
        return {};
    const RechargeListRow row = m_rows->row(at);
    const QString printer = GetDefaultPrinter();
    if (!printTargetAvailable(context().ini())) {
        // Nothing could print the voucher: said, rather than a blank job.
        prompter().information(QStringLiteral("没有默认打印机,不能补印!"));
        return {};
    }
    // The slip is printed before any card work, so a later head office or card failure still
    // returns the printed file's path.
    const QString file = printSlipLines(context(), printer, QStringLiteral("充值交易凭证"),
                                        rechargeReprintLines(systemSetting(context(), QStringLiteral("HotelName")), row));
    if (!visualCardInUse(context()))
        return file;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return file;
    std::optional<MemberCard> card;
    // If the lookup fails or finds no card, card stays empty and only the slip has been produced.
    runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                    [&] { card = reprintCard(headOfficeOf(context()), row); });
    if (card)
        WriteVisualCard(context(), rechargeReprintFace(*card, row, cardFootSettings(context())));
    return file;
}

void TFrmHY_AddMoney::btnFindClick()
{
    TFrmHy_QryInFrm dialog(context(), this);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryMode = cardQueryModeName(CardQueryMode::AddMoney);
    runModal(&dialog);
    // A query result is loaded, but m_month is left as it was, so the next saved recharge returns
    // the list to the month.
    if (dialog.result() && context().PubDM.openHeadOffice(&prompter()))
        load(cardQueryStatement(*dialog.result()));
}

void TFrmHY_AddMoney::btnExportClick()
{
    ExportGridToFile(m_rows);
}

void TFrmHY_AddMoney::BtnSaveClick()
{
    // The footer prints under the rows, as the list shows it.
    QConcatenateTablesProxyModel printed;
    // The proxy lists the data rows first and then the footer's single row, under the shared
    // columns.
    printed.addSourceModel(m_rows);
    printed.addSourceModel(m_footer);
    previewGrid(context(), this, printed, {QStringLiteral("卡类充值消费明细表"), QString()});
}

} // namespace lumba::members

#include "moc_UntHY_AddMoney.cpp"
