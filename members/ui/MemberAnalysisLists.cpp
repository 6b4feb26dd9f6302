/*
 * Runs the birthday and the expiry member lists from one class, where MemberAnalysisKind picks the
 * window's texts from a static table, the grid's columns and which loader fills the rows. The
 * constructor builds the page around a RowTableModel seen through a sort proxy. Printing, export,
 * shownText and shownCount all read through that proxy, so they follow the current title sort.
 * Rows arrive only through OpenList: on first show for the expiry kind, and afterwards each time
 * the query dialog returns a filter.
 */
#include "members/ui/MemberAnalysisLists.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TitleSortCycle.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/ui/AnalysisListPage.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_QryWinHlp.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

using Row = MemberAnalysisRow;
using Column = RowTableModel<Row>::Column;

// Per-kind texts: the object name the window takes, its title, the first tab's text, the group box
// heading and the print title.
struct ListText
{
    const char *windowClass;
    const char *caption;
    const char *panel;
    const char *group;
    const char *printTitle;
};

const ListText &listText(MemberAnalysisKind kind)
{
    static const ListText birthday{"TFrmHY_BirthDayAnalyse", "会员生日查询", ">>会员生日分析  ", "会员生日分析",
                                   "会员生日分析表"};
    static const ListText expiry{"TFrmHY_EndDateAnalyse", "卡有效期分析", ">>有效期到期分析  ", "到期分析",
                                 "会员卡到期分析表"};
    // Any kind other than EndDate gets the birthday texts.
    return kind == MemberAnalysisKind::EndDate ? expiry : birthday;
}

QList<Column> columns(MemberAnalysisKind kind)
{
    QList<Column> out{textColumn<Row>("类别", &Row::CardTypeName),   textColumn<Row>("分组", &Row::CardGroupID),
                      textColumn<Row>("卡号", &Row::CardFaceID),     textColumn<Row>("持卡人", &Row::ClientName),
                      textColumn<Row>("性别", &Row::Sex),            textColumn<Row>("出生日期", &Row::BirthDay),
                      textColumn<Row>("联系电话", &Row::Phone)};
    // The expiry kind adds 余额 before 积分 and 有效日期 before 发卡日期. That gives the birthday grid 7 + 2 +
    // 1 = 10 columns and the expiry grid 7 + 1 + 2 + 1 + 1 = 12.
    if (kind == MemberAnalysisKind::EndDate)
        out << figureColumn<Row>("余额", &Row::MoneyOrTimes);
    out << figureColumn<Row>("积分", &Row::NowJiFen) << figureColumn<Row>("消费金额", &Row::XFMoneyOrTimes);
    if (kind == MemberAnalysisKind::EndDate)
        out << textColumn<Row>("有效日期", &Row::EndDate);
    out << textColumn<Row>("发卡日期", &Row::CreateDate);
    return out;
}

} // namespace

MemberAnalysisListWindow::MemberAnalysisListWindow(AppContext &ctx, MemberAnalysisKind kind, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_kind(kind), m_ho(headOfficeOf(ctx))
{
    const ListText &t = listText(kind);
    setObjectName(QString::fromLatin1(t.windowClass));
    setWindowTitle(QString::fromUtf8(t.caption));
    pgc->setTabText(0, QString::fromUtf8(t.panel));
    connect(btnDel, &QPushButton::clicked, this, &MemberAnalysisListWindow::btnDelClick);
    connect(btnAdd, &QPushButton::clicked, this, &MemberAnalysisListWindow::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &MemberAnalysisListWindow::BtnSaveClick);
    m_model = new RowTableModel<Row>(columns(kind), {}, this);
    const AnalysisListPage page = buildAnalysisListPage(*this, QString::fromUtf8(t.group), m_model);
    GroupBox = page.group;
    MemberDBGrid = page.grid;
    m_proxy = page.proxy;
    m_sort = page.sort;
    // The dialog's return value is not read; btnDelClick only looks at the dialog's result()
    // afterwards.
    runQuery = [](TFrmHY_QryWinHlp *d) { return d->ShowModal(); };
}

MemberAnalysisListWindow::~MemberAnalysisListWindow() = default;

void MemberAnalysisListWindow::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Qt sends showEvent on every show; the flag limits FormShow to the first one.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void MemberAnalysisListWindow::FormShow()
{
    // Nothing is listed when the head office connection does not open.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // The birthday list opens empty; the expiry list with the cards ending
    // from the first of this month to today.
    if (m_kind == MemberAnalysisKind::EndDate)
        OpenList(expiryOpeningFilter(context().clock.today()));
}

void MemberAnalysisListWindow::OpenList(const MemberAnalysisFilter &filter)
{
    QList<Row> rows;
    // The model is replaced only when runScreenAction reports success, so a failed read leaves the
    // previous rows in the grid.
    if (runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            rows = m_kind == MemberAnalysisKind::EndDate ? loadExpiryList(m_ho, filter) : loadBirthdayList(m_ho, filter);
        })) {
        m_model->setRows(std::move(rows));
        MemberDBGrid->resizeColumnsToContents();
    }
}

void MemberAnalysisListWindow::btnDelClick()
{
    TFrmHY_QryWinHlp dialog(context(), this);
    // The dialog lives on the stack, so it must not delete itself when it closes.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryKind = memberAnalysisKindName(m_kind);
    runQuery(&dialog);
    // Cancel leaves the rows as they are.
    if (dialog.result() && context().PubDM.openHeadOffice(&prompter()))
        OpenList(*dialog.result());
}

void MemberAnalysisListWindow::btnAddClick()
{
    // Exports through the proxy, so the file follows the grid's current sort order.
    ExportGridToFile(m_proxy);
}

void MemberAnalysisListWindow::BtnSaveClick()
{
    previewGrid(context(), this, *m_proxy, {QString::fromUtf8(listText(m_kind).printTitle)});
}

// Each title click is passed to the sort cycle built with the page, which sorts the proxy.
void MemberAnalysisListWindow::MemberDBGridTitleClick(int column)
{
    m_sort->click(column);
}

int MemberAnalysisListWindow::shownCount() const
{
    return m_proxy->rowCount();
}

QString MemberAnalysisListWindow::shownText(int row, int column) const
{
    return m_proxy->index(row, column).data().toString();
}

} // namespace lumba::members

#include "moc_MemberAnalysisLists.cpp"
