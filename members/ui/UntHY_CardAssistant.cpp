/*
 * Runs the card services window: a bar of service and points buttons above two tab pages whose
 * grids list the head office's card-service log and this store's points changes. Each service
 * button checks its right when clicked, then opens the service dialog as a modal. A log page is
 * re-queried when its dialog reports a save, and the points page is re-queried after every points
 * dialog. Both queries need the head office connection and fill a row model only when the query
 * succeeds. Print and export act on whichever page is current.
 */
#include "members/ui/UntHY_CardAssistant.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TouchStyle.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_AddReduceJiFen.h"
#include "members/ui/UntHY_CardAssistantDetail.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// The one warning shown by every right check that fails on this window.
const QString kNoRight = QStringLiteral("没有权限,请与系统管理员联系!");

// The kinds and the services as the log page names them; other codes show
// as stored.
QString kindText(const QString &kind)
{
    // Codes missing from this table fall through to the code itself. For example, an unknown
    // "XCard" shows as "XCard".
    static const QHash<QString, QString> names{{QStringLiteral("IdCard"), QStringLiteral("充值卡")},
                                               {QStringLiteral("JiFenCard"), QStringLiteral("积分卡")},
                                               {QStringLiteral("FuCard"), QStringLiteral("副卡")},
                                               {QStringLiteral("JiCiCard"), QStringLiteral("计次卡")}};
    return names.value(kind, kind);
}

// The conversion and end-date codes are not in this table, so their log rows show the stored code.
QString serviceText(const QString &code)
{
    static const QHash<QString, QString> names{{QStringLiteral("GuaShi"), QStringLiteral("卡挂失")},
                                               {QStringLiteral("JiHuo"), QStringLiteral("卡挂失激活")},
                                               {QStringLiteral("BuKa"), QStringLiteral("补卡")},
                                               {QStringLiteral("JinYong"), QStringLiteral("卡禁用")},
                                               {QStringLiteral("JieJing"), QStringLiteral("卡解禁")}};
    return names.value(code, code);
}

// The calendar popup lets the date be picked by touch. The fixed format matches the yyyy-MM-dd
// strings that the queries send.
QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace

TFrmHY_CardAssistant::TFrmHY_CardAssistant(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_CardAssistant"));
    setWindowTitle(QStringLiteral("挂失积分"));
    buildForm();
}

TFrmHY_CardAssistant::~TFrmHY_CardAssistant() = default;

void TFrmHY_CardAssistant::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    // The margins are kept small so the grids get as much of the docked page as possible.
    outer->setContentsMargins(4, 4, 4, 4);
    // Two rows, so that the bar fits a docked page of a 1024 x 768 screen:
    // the card services, then the points, print, export and exit.
    auto *services = new QHBoxLayout;
    auto *points = new QHBoxLayout;
    // The button lambda captures bar by reference. Pointing bar at the second row later sends
    // every following button there, with no second lambda.
    QHBoxLayout *bar = services;
    const auto button = [&](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // NoFocus keeps a click from taking focus out of the filter boxes.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(kTouchTarget);
        bar->addWidget(b);
    };
    button(btnGuaShi, "btnGuaShi", QStringLiteral("卡挂失"));
    button(btnJiHuo, "btnJiHuo", QStringLiteral("挂失激活"));
    button(btnBuKa, "btnBuKa", QStringLiteral("补卡"));
    button(btnKaStop, "btnKaStop", QStringLiteral("卡禁用"));
    button(btnKaOK, "btnKaOK", QStringLiteral("卡解禁"));
    button(btnAdd, "btnAdd", QStringLiteral("改有效期"));
    button(btnCardUpdate, "btnCardUpdate", QStringLiteral("卡转换"));
    services->addStretch(1);
    bar = points;
    button(btnAddJF, "btnAddJF", QStringLiteral("加减积分"));
    button(btnJiFenTo0, "btnJiFenTo0", QStringLiteral("积分归零"));
    button(btnPrintJF, "btnPrintJF", QStringLiteral("打印"));
    button(btnExpJF, "btnExpJF", QStringLiteral("导出"));
    button(btnExitJF, "btnExitJF", QStringLiteral("退出"));
    points->addStretch(1);
    outer->addLayout(services);
    outer->addLayout(points);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain, 1);
    // Builds one filter row (number, from, to, find) over a grid and adds it as a tab. The date
    // pickers are created unnamed and named by the caller afterwards.
    const auto page = [&](QWidget *&sheet, const char *name, const QString &caption, QLineEdit *&filter, QDateEdit *&from,
                          QDateEdit *&to, QPushButton *&find, const char *findName, QTableView *&grid, const char *gridName) {
        sheet = new QWidget(pgcMain);
        sheet->setObjectName(QString::fromLatin1(name));
        auto *v = new QVBoxLayout(sheet);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("卡号"), sheet));
        filter = new QLineEdit(sheet);
        row->addWidget(filter);
        row->addWidget(new QLabel(QStringLiteral("日期"), sheet));
        from = datePicker(sheet, QString());
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("至"), sheet));
        to = datePicker(sheet, QString());
        row->addWidget(to);
        find = new QPushButton(QStringLiteral("查询"), sheet);
        find->setObjectName(QString::fromLatin1(findName));
        find->setMinimumHeight(kTouchTarget);
        row->addWidget(find);
        row->addStretch(1);
        v->addLayout(row);
        grid = makeRowGrid(sheet, QString::fromLatin1(gridName));
        v->addWidget(grid, 1);
        pgcMain->addTab(sheet, caption);
    };
    // The log page is added first, so it is tab 0 and is the default for print and export titles.
    page(tsLog, "tsLog", QStringLiteral("卡挂失补卡"), EdtLogCardCode, EdtLogStartDate, EdtLogEndDate, btnFindLog, "btnFindLog",
         DataGridLog, "DataGridLog");
    EdtLogCardCode->setObjectName(QStringLiteral("EdtLogCardCode"));
    EdtLogStartDate->setObjectName(QStringLiteral("EdtLogStartDate"));
    EdtLogEndDate->setObjectName(QStringLiteral("EdtLogEndDate"));
    page(tsJF, "tsJF", QStringLiteral("卡加减积分"), EdtCardCode, EdtJFStartDate, EdtJFEndDate, btnFindJF, "btnFindJF", DBGridJF,
         "DBGridJF");
    EdtCardCode->setObjectName(QStringLiteral("EdtCardCode"));
    EdtJFStartDate->setObjectName(QStringLiteral("EdtJFStartDate"));
    EdtJFEndDate->setObjectName(QStringLiteral("EdtJFEndDate"));

    using L = CardServiceLogRow;
    // The column order here must match LogColumn, because columns are hidden by that enum's index.
    // Rows are keyed by their OpLsh number.
    m_log = new RowTableModel<L>({{QStringLiteral("店号"), [](const L &r) -> Cell { return r.HotelID; }},
                                  {QStringLiteral("卡类型"), [](const L &r) -> Cell { return kindText(r.CardTypeID); }},
                                  {QStringLiteral("卡面编号"), [](const L &r) -> Cell { return r.CardName; }},
                                  {QStringLiteral("卡号(卡芯编号)"), [](const L &r) -> Cell { return r.CardCode; }},
                                  {QStringLiteral("操作"), [](const L &r) -> Cell { return serviceText(r.OpFlag); }},
                                  {QStringLiteral("日期"), [](const L &r) -> Cell { return r.CreateDate; }},
                                  {QStringLiteral("操作员"), [](const L &r) -> Cell { return r.Operator; }},
                                  {QStringLiteral("说明"), [](const L &r) -> Cell { return r.Memo; }}},
                                 [](const L &r) { return QString::number(r.OpLsh); }, this);
    DataGridLog->setModel(m_log);
    // int(LogColumn::CardCode) is 3, the fourth column, "卡号(卡芯编号)". It is hidden from view but
    // stays in the model, so print and export still see it.
    DataGridLog->setColumnHidden(int(LogColumn::CardCode), true);
    using P = PointsLogRow;
    // The column order must match PointsColumn. Rows are keyed by CardOpLsh as stored.
    m_points = new RowTableModel<P>({{QStringLiteral("店号"), [](const P &r) -> Cell { return r.HotelID; }},
                                     {QStringLiteral("卡面编号"), [](const P &r) -> Cell { return r.CardFaceID; }},
                                     {QStringLiteral("持卡人"), [](const P &r) -> Cell { return r.ClientName; }},
                                     {QStringLiteral("原先积分"), [](const P &r) -> Cell { return r.OldJiFenValue; }},
                                     {QStringLiteral("加减积分"), [](const P &r) -> Cell { return r.JiFenValue; }},
                                     {QStringLiteral("现在积分"), [](const P &r) -> Cell { return r.NowJiFenValue; }},
                                     {QStringLiteral("日期"), [](const P &r) -> Cell { return r.CreateDate; }},
                                     {QStringLiteral("操作员"), [](const P &r) -> Cell { return r.Operator; }},
                                     {QStringLiteral("说明"), [](const P &r) -> Cell { return r.Memo; }}},
                                    [](const P &r) { return r.CardOpLsh; }, this);
    DBGridJF->setModel(m_points);

    // Each service button carries the right number and the service code, which are handed to
    // serviceButton unchanged.
    serviceButton(btnGuaShi, 806, CardServiceCode::GuaShi);
    serviceButton(btnJiHuo, 806, CardServiceCode::JiHuo);
    serviceButton(btnBuKa, 39, CardServiceCode::BuKa);
    serviceButton(btnKaStop, 806, CardServiceCode::JinYong);
    serviceButton(btnKaOK, 806, CardServiceCode::JieJing);
    serviceButton(btnAdd, 41, CardServiceCode::EndDate);
    serviceButton(btnCardUpdate, 806, CardServiceCode::CardUpdate);
    connect(btnAddJF, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnAddJFClick);
    connect(btnJiFenTo0, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnJiFenTo0Click);
    connect(btnPrintJF, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnPrintJFClick);
    connect(btnExpJF, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnExpJFClick);
    connect(btnExitJF, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnExitJFClick);
    connect(btnFindLog, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnFindLogClick);
    connect(btnFindJF, &QPushButton::clicked, this, &TFrmHY_CardAssistant::btnFindJFClick);
}

void TFrmHY_CardAssistant::serviceButton(QPushButton *button, int right, const QString &code)
{
    // The lambda copies right and code, and the right is checked at each click. A right granted or
    // removed during the session is therefore honoured without rebuilding the bar.
    connect(button, &QPushButton::clicked, this, [this, right, code] {
        if (!HasRight(right)) {
            prompter().warning(kNoRight);
            return;
        }
        OpenCardService(code);
    });
}

void TFrmHY_CardAssistant::firstShow()
{
    // Runs the first load only once the window is shown, not at construction.
    FormShow();
}

void TFrmHY_CardAssistant::FormShow()
{
    // Both pages open filtered to today.
    const QDate today = context().clock.today();
    for (QDateEdit *d : {EdtLogStartDate, EdtLogEndDate, EdtJFStartDate, EdtJFEndDate})
        d->setDate(today);
    // The points page is queried first and the log page last. Each find switches to its own page,
    // so the window ends on the log page, unless the head office could not be opened.
    btnFindJFClick();
    btnFindLogClick();
}

// The handlers of the bar under their own names; each checks its right.
void TFrmHY_CardAssistant::btnGuaShiClick() { btnGuaShi->click(); }
// Clicking the bar button goes through the same right check as a mouse click.
void TFrmHY_CardAssistant::BtnSaveClick() { btnJiHuo->click(); }
void TFrmHY_CardAssistant::btnDelClick() { btnBuKa->click(); }
void TFrmHY_CardAssistant::SpeedButton1Click() { btnKaStop->click(); }
void TFrmHY_CardAssistant::SpeedButton2Click() { btnKaOK->click(); }
void TFrmHY_CardAssistant::btnAddClick() { btnAdd->click(); }
void TFrmHY_CardAssistant::btnCardUpdateClick() { btnCardUpdate->click(); }

void TFrmHY_CardAssistant::OpenCardService(const QString &code)
{
    QString saved;
    {
        // The dialog lives in its own scope, so it is destroyed before the log is re-queried.
        // Saved is copied out before that happens.
        TFrmHY_CardAssistantDetail detail(context(), this);
        detail.ServiceCode = code;
        runModal(&detail);
        saved = detail.Saved;
    }
    // The new service row shows on the log page.
    if (saved == QLatin1String("y"))
        btnFindLogClick();
}

void TFrmHY_CardAssistant::btnAddJFClick()
{
    // The same right guards both the add/reduce dialog and the reset.
    if (!HasRight(40)) {
        prompter().warning(kNoRight);
        return;
    }
    {
        TFrmHY_AddReduceJiFen dialog(context(), this);
        runModal(&dialog);
    }
    // The points page is refreshed whether or not the dialog saved anything.
    btnFindJFClick();
}

void TFrmHY_CardAssistant::btnJiFenTo0Click()
{
    if (!HasRight(40)) {
        prompter().warning(kNoRight);
        return;
    }
    // Each reset kind is asked about on its own. Declining either question for one kind skips only
    // that kind and moves to the next.
    for (const PointsResetKind &k : pointsResetKinds()) {
        // Asked twice: "是" takes every holder's points of the kind.
        if (prompter().destructiveQuestion(k.question, Prompter::Icon::Question)
            && prompter().destructiveQuestion(k.question, Prompter::Icon::Question))
            ResetPointsOfKind(k.kind);
    }
}

void TFrmHY_CardAssistant::ResetPointsOfKind(const QString &kind)
{
    // Without the head office nothing is reset. The failure message comes from openHeadOffice. The
    // points page is not refreshed here.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // The reset runs against the head office. A failure inside it is reported with this message
    // instead of escaping.
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { resetPointsOfKind(headOfficeOf(context()), kind, context().session, context().clock); });
}

void TFrmHY_CardAssistant::btnFindLogClick()
{
    // The head office is opened first. On failure the grid and the current page stay as they were.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    QList<CardServiceLogRow> rows;
    // The rows are replaced only when the query succeeds. A failed query leaves the previous rows
    // on screen, and the page is still brought forward.
    if (runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
            // The dates go as yyyy-MM-dd strings. The card filter goes as typed, untrimmed, and
            // may be empty.
            rows = cardServiceLog(headOfficeOf(context()), EdtLogStartDate->date().toString(QStringLiteral("yyyy-MM-dd")),
                                  EdtLogEndDate->date().toString(QStringLiteral("yyyy-MM-dd")), EdtLogCardCode->text());
        }))
        m_log->setRows(rows);
    pgcMain->setCurrentWidget(tsLog);
}

void TFrmHY_CardAssistant::btnFindJFClick()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    QList<PointsLogRow> rows;
    if (runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
            // Unlike the log, this query is limited to the session's store through hotelId.
            rows = pointsLog(headOfficeOf(context()), context().session.hotelId(),
                             EdtJFStartDate->date().toString(QStringLiteral("yyyy-MM-dd")),
                             EdtJFEndDate->date().toString(QStringLiteral("yyyy-MM-dd")), EdtCardCode->text());
        }))
        m_points->setRows(rows);
    pgcMain->setCurrentWidget(tsJF);
}

QStringList TFrmHY_CardAssistant::printTitle() const
{
    // Any page other than the points page gets the log title. The second entry is an empty
    // subtitle line.
    return {pgcMain->currentWidget() == tsJF ? QStringLiteral("卡积分加减明细表") : QStringLiteral("卡挂失补失明细表"), QString()};
}

QString TFrmHY_CardAssistant::btnPrintJFClick()
{
    // Chooses the model shown on the current page, so the print always matches what the operator
    // sees.
    const QAbstractItemModel &model = pgcMain->currentWidget() == tsJF ? static_cast<QAbstractItemModel &>(*m_points)
                                                                       : static_cast<QAbstractItemModel &>(*m_log);
    // The return value is whatever previewGrid gives back, passed straight to the caller.
    return previewGrid(context(), this, model, printTitle());
}

void TFrmHY_CardAssistant::btnExpJFClick()
{
    // Exports the same model that a print would use.
    ExportGridToFile(pgcMain->currentWidget() == tsJF ? static_cast<const QAbstractItemModel *>(m_points)
                                                      : static_cast<const QAbstractItemModel *>(m_log));
}

void TFrmHY_CardAssistant::btnExitJFClick()
{
    close();
}

} // namespace lumba::members

#include "moc_UntHY_CardAssistant.cpp"
