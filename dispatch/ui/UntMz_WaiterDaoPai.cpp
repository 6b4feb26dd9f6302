/*
 * Runs the booking screen (预约), which has four tabs. The first three each show open bookings of
 * one kind (technician, place, coach) in a grid; the fourth shows a booking scheduler. On a grid
 * tab, reload or a tab's search box reads the rows and showRows keeps them, and applyFilter then
 * shows only those whose code starts with the bar's number field. On the scheduler tab, four
 * buttons choose its content and the same field filters the events by resource. Adding, editing
 * and cancelling all pass checkRight first. Each of them then reloads the current tab's list from
 * the database.
 */
#include "dispatch/ui/UntMz_WaiterDaoPai.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/WindowOpening.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/ui/BookingScheduler.h"
#include "dispatch/ui/GridPrint.h"
#include "dispatch/ui/UntMz_WaiterDaoPaiDetail.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace lumba::dispatch {

namespace {

// The single right that checkRight asks of the operator before any add, edit or cancel on this
// screen.
constexpr int kRightBookings = 133;

using Col = RowTableModel<Reservation>::Column;

// Adapts a reader that gives a string into the Cell column form that RowTableModel expects.
Col column(const char *caption, std::function<QString(const Reservation &)> read)
{
    return {QString::fromUtf8(caption), [read](const Reservation &r) -> Cell { return read(r); }};
}

// The columns of a tab: status, code and name under the tab's captions,
// then the arrival and the booking's particulars.
QList<Col> gridColumns(int tab)
{
    const char *code[] = {"工号", "位置编号", "教练工号"};
    const char *name[] = {"姓名", "位置名称", "教练姓名"};
    QList<Col> c{column("状态", [](const Reservation &r) { return bookingStatusText(r.Status); }),
                 column(code[tab], [](const Reservation &r) { return r.WaiterAreaCode; }),
                 column(name[tab], [](const Reservation &r) { return r.WaiterAreaName; }),
                 column(tab == 0 ? "抵店时间" : "预抵时间", [](const Reservation &r) { return bookingArrivalText(r); }),
                 column("卡面编号", [](const Reservation &r) { return r.CardFaceID; }),
                 column("客户姓名", [](const Reservation &r) { return r.ClientName; }),
                 column("电话", [](const Reservation &r) { return r.Phone; })};
    if (tab == 0)
        c << column("类型", [](const Reservation &r) { return bookingShiftText(r.ShiftTypeID); });
    c << column("责任人", [](const Reservation &r) { return r.DutyName; })
      << column("操作员", [](const Reservation &r) { return r.Operator; })
      << column("登记日期", [](const Reservation &r) { return r.CreateDate; })
      << column("备注", [](const Reservation &r) { return r.Memo; });
    return c;
}

// Indexed by Tab, so the order must stay technician, place, coach, matching the tab pages built in
// the constructor.
const QString kKinds[] = {BookingKind::Technician, BookingKind::Place, BookingKind::Coach};

// The new bar buttons copy the minimum size and size policy of an existing button so that the
// whole bar looks alike.
QPushButton *barButton(const QString &caption, const char *name, QWidget *bar, QPushButton *like)
{
    auto *b = new QPushButton(caption, bar);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(like->minimumSize());
    b->setSizePolicy(like->sizePolicy());
    return b;
}

// autoDefault is off so that the button does not become the default button that Enter presses
// while a search field has focus.
QPushButton *boxButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(36);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The base form's add, save and delete buttons are reused under new captions (预约技师, 编辑, 取消); the
// other bar buttons are new.
TFrmMz_WaiterDaoPai::TFrmMz_WaiterDaoPai(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterDaoPai"));
    setWindowTitle(QStringLiteral("预约"));
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("预约技师"));
    BtnSave->setText(QStringLiteral("编辑"));
    btnDel->setText(QStringLiteral("取消"));
    btnAddArea = barButton(QStringLiteral("预约位置"), "btnAddArea", Panel1, btnAdd);
    btnAddTeacher = barButton(QStringLiteral("预约教练"), "btnAddTeacher", Panel1, btnAdd);
    btnFind = barButton(QStringLiteral("查询"), "btnFind", Panel1, btnAdd);
    btnExport = barButton(QStringLiteral("导出"), "btnExport", Panel1, btnAdd);
    btnPrint = barButton(QStringLiteral("打印"), "btnPrint", Panel1, btnAdd);
    lblWaiterCode = new QPushButton(QStringLiteral("工号:"), Panel1);
    lblWaiterCode->setObjectName(QStringLiteral("lblWaiterCode"));
    lblWaiterCode->setFlat(true);
    lblWaiterCode->setMinimumHeight(36);
    lblWaiterCode->setFocusPolicy(Qt::NoFocus);
    lblWaiterCode->setCursor(Qt::PointingHandCursor);
    EdtWaiterCode = new QLineEdit(Panel1);
    EdtWaiterCode->setObjectName(QStringLiteral("EdtWaiterCode"));
    EdtWaiterCode->setMinimumHeight(36);
    EdtWaiterCode->setMaximumWidth(110);
    // The buttons are only placed when the bar's layout is a box layout; otherwise they are
    // created but never laid out.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        // 预约技师 预约位置 预约教练 编辑 取消 查询 导出 打印 工号: [..] 退出
        bar->insertWidget(bar->indexOf(btnAdd) + 1, btnAddTeacher);
        bar->insertWidget(bar->indexOf(btnAdd) + 1, btnAddArea);
        bar->insertWidget(bar->indexOf(btnDel), BtnSave);
        // Every insert uses the same fixed index, which pushes the earlier ones right. Inserting
        // in reverse, field to find, therefore leaves find, export, print, the label and the field
        // in that order just before exit.
        const int exitAt = bar->indexOf(BtnExit);
        bar->insertWidget(exitAt, EdtWaiterCode);
        bar->insertWidget(exitAt, lblWaiterCode);
        bar->insertWidget(exitAt, btnPrint);
        bar->insertWidget(exitAt, btnExport);
        bar->insertWidget(exitAt, btnFind);
    }

    // Tab 0 is the base form's existing sheet; tabs 1 to 3 are added here, so the page indices
    // equal the Tab values that currentTab casts to.
    pgc->setTabText(0, QStringLiteral("技师预约"));
    JsBox = buildSearchBox(TabSheet1, QStringLiteral("技师工号"));
    DbJsGrid = buildGrid(TabSheet1, "DbJsGrid", JsTab, JsBox);
    auto *cdPage = new QWidget(pgc);
    pgc->addTab(cdPage, QStringLiteral("位置预约"));
    CdBox = buildSearchBox(cdPage, QStringLiteral("场地编号"));
    DbCdGrid = buildGrid(cdPage, "DbCdGrid", CdTab, CdBox);
    auto *jlPage = new QWidget(pgc);
    pgc->addTab(jlPage, QStringLiteral("教练预约"));
    JlBox = buildSearchBox(jlPage, QStringLiteral("教练工号"));
    DbJlGrid = buildGrid(jlPage, "DbJlGrid", JlTab, JlBox);

    auto *bookPage = new QWidget(pgc);
    pgc->addTab(bookPage, QStringLiteral("预约BOOK"));
    auto *bookLayout = new QVBoxLayout(bookPage);
    BookBox = new QGroupBox(QStringLiteral("预约查询"), bookPage);
    BookBox->setObjectName(QStringLiteral("BookBox"));
    auto *b = new QGridLayout(BookBox);
    EdtBookCode = new QLineEdit(BookBox);
    EdtBookCode->setObjectName(QStringLiteral("EdtBookCode"));
    EdtBookCode->setMinimumHeight(36);
    rbKindJs = new QRadioButton(QStringLiteral("技师"), BookBox);
    rbKindCd = new QRadioButton(QStringLiteral("位置"), BookBox);
    rbKindJl = new QRadioButton(QStringLiteral("教练"), BookBox);
    // The technician kind is checked by default, which is also what bookKind returns when no radio
    // button is checked.
    rbKindJs->setChecked(true);
    btnBookByKind = boxButton(QStringLiteral("分类全部预约"), "btnBookByKind", BookBox);
    btnBookWeek = boxButton(QStringLiteral("周预约"), "btnBookWeek", BookBox);
    btnBookSingle = boxButton(QStringLiteral("个体全部预约"), "btnBookSingle", BookBox);
    btnBookAll = boxButton(QStringLiteral("不分类全部预约"), "btnBookAll", BookBox);
    btnBookClose = boxButton(QStringLiteral("关闭"), "btnBookClose", BookBox);
    b->addWidget(new QLabel(QStringLiteral("技师工号 / 位置教练"), BookBox), 0, 0);
    b->addWidget(EdtBookCode, 0, 1);
    auto *kinds = new QHBoxLayout;
    for (QRadioButton *r : {rbKindJs, rbKindCd, rbKindJl})
        kinds->addWidget(r);
    b->addLayout(kinds, 0, 2);
    auto *note = new QLabel(QStringLiteral("* 此处只显示未取消和未生效的预约"), BookBox);
    note->setStyleSheet(QStringLiteral("QLabel { color: #b02a37; }"));
    b->addWidget(note, 0, 3, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *btn : {btnBookByKind, btnBookWeek, btnBookSingle, btnBookAll, btnBookClose})
        buttons->addWidget(btn);
    buttons->addStretch(1);
    b->addLayout(buttons, 1, 0, 1, 5);
    b->setColumnStretch(1, 1);
    EdtBookCode->setMaximumWidth(240);
    bookLayout->addWidget(BookBox);
    Scheduler = new BookingScheduler(bookPage);
    bookLayout->addWidget(Scheduler, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnAddClick);
    connect(btnAddArea, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnAddAreaClick);
    connect(btnAddTeacher, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnAddTeacherClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnDelClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnFindClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnExportClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::btnPrintClick);
    connect(lblWaiterCode, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPai::lblWaiterCodeClick);
    // The grid or scheduler is filtered on every keystroke in the number field, not only on Enter.
    connect(EdtWaiterCode, &QLineEdit::textChanged, this, &TFrmMz_WaiterDaoPai::applyFilter);
    connect(btnBookByKind, &QPushButton::clicked, this, [this] { schedulerClick(SchedulerSelection::ByKind); });
    connect(btnBookWeek, &QPushButton::clicked, this, [this] { schedulerClick(SchedulerSelection::Week); });
    connect(btnBookSingle, &QPushButton::clicked, this, [this] { schedulerClick(SchedulerSelection::Single); });
    connect(btnBookAll, &QPushButton::clicked, this, [this] { schedulerClick(SchedulerSelection::AllKinds); });
    connect(btnBookClose, &QPushButton::clicked, BookBox, &QWidget::hide);
}

// The five text fields go three to a row: row i / 3, column (i % 3) * 2. So duty (i = 3) lands at
// row 1, column 0, client name (i = 4) at row 1, column 2, and the status combo fills row 1,
// columns 4 and 5.
BookingSearchBox TFrmMz_WaiterDaoPai::buildSearchBox(QWidget *page, const QString &codeCaption)
{
    BookingSearchBox s;
    s.box = new QGroupBox(QStringLiteral("预约查询"), page);
    auto *g = new QGridLayout(s.box);
    auto edit = [&](QLineEdit *&e) {
        e = new QLineEdit(s.box);
        e->setMinimumHeight(34);
        return e;
    };
    const QList<QPair<QString, QLineEdit **>> fields{{codeCaption, &s.EdtCode},
                                                     {QStringLiteral("卡面编号"), &s.EdtCard},
                                                     {QStringLiteral("联系电话"), &s.EdtPhone},
                                                     {QStringLiteral("责任人"), &s.EdtDuty},
                                                     {QStringLiteral("客户姓名"), &s.EdtClientName}};
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(new QLabel(fields[i].first, s.box), i / 3, (i % 3) * 2);
        g->addWidget(edit(*fields[i].second), i / 3, (i % 3) * 2 + 1);
    }
    s.cbStatus = new QComboBox(s.box);
    s.cbStatus->addItems(bookingStatusChoices());
    s.cbStatus->setMinimumHeight(34);
    g->addWidget(new QLabel(QStringLiteral("状态"), s.box), 1, 4);
    g->addWidget(s.cbStatus, 1, 5);
    // The dates only count in a search when their box is ticked; searchClick reads a picker only
    // under its tick.
    auto date = [&](QCheckBox *&tick, QDateEdit *&picker, const QString &caption) {
        tick = new QCheckBox(caption, s.box);
        picker = new QDateEdit(s.box);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        picker->setMinimumHeight(34);
    };
    date(s.chkFrom, s.EdtFrom, QStringLiteral("抵店日期"));
    date(s.chkTo, s.EdtTo, QStringLiteral("至"));
    g->addWidget(s.chkFrom, 2, 0);
    g->addWidget(s.EdtFrom, 2, 1);
    g->addWidget(s.chkTo, 2, 2);
    g->addWidget(s.EdtTo, 2, 3);
    s.btnOk = boxButton(QStringLiteral("确定"), "btnSearchOk", s.box);
    s.btnClose = boxButton(QStringLiteral("关闭"), "btnSearchClose", s.box);
    g->addWidget(s.btnOk, 2, 4);
    g->addWidget(s.btnClose, 2, 5);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    connect(s.btnClose, &QPushButton::clicked, s.box, &QWidget::hide);
    return s;
}

// Creates the page's layout, so the page must not have one already. The model is stored in
// m_models by tab and keys rows by OpLsh. A double-click edits the row as the edit button does,
// and the box's OK button searches this grid's kind.
QTableView *TFrmMz_WaiterDaoPai::buildGrid(QWidget *page, const char *name, Tab tab, const BookingSearchBox &box)
{
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box.box);
    QTableView *grid = makeRowGrid(page, QLatin1String(name), 32);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_models[tab] = new RowTableModel<Reservation>(gridColumns(tab),
                                                   [](const Reservation &r) { return QString::number(r.OpLsh); }, this);
    grid->setModel(m_models[tab]);
    layout->addWidget(grid, 1);
    connect(grid, &QTableView::doubleClicked, this, &TFrmMz_WaiterDaoPai::BtnSaveClick);
    connect(box.btnOk, &QPushButton::clicked, this, [this, tab] { searchClick(tab); });
    return grid;
}

// The first show sets the screen up; every later show switches back to the scheduler tab.
void TFrmMz_WaiterDaoPai::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown) {
        pgc->setCurrentIndex(BookTab);
        return;
    }
    m_shown = true;
    FormShow();
}

// The tab signal is connected only here, after the boxes are reset. When the scheduler tab is
// already current, setCurrentIndex would not emit currentChanged, so pgcChange is called directly
// to load it.
void TFrmMz_WaiterDaoPai::FormShow()
{
    const QDate today = context().clock.today();
    for (BookingSearchBox *s : {&JsBox, &CdBox, &JlBox}) {
        s->box->hide();
        for (QDateEdit *d : {s->EdtFrom, s->EdtTo})
            d->setDate(today);
        s->chkFrom->setChecked(false);
        s->chkTo->setChecked(false);
    }
    BookBox->hide();
    connect(pgc, &QTabWidget::currentChanged, this, &TFrmMz_WaiterDaoPai::pgcChange);
    if (pgc->currentIndex() == BookTab)
        pgcChange();
    else
        pgc->setCurrentIndex(BookTab);
}

TFrmMz_WaiterDaoPai::Tab TFrmMz_WaiterDaoPai::currentTab() const
{
    // The index is clamped to 0 .. BookTab, so no current tab (-1) reads as the technician tab.
    return Tab(qBound(0, pgc->currentIndex(), int(BookTab)));
}

QString TFrmMz_WaiterDaoPai::bookKind() const
{
    if (rbKindCd->isChecked())
        return BookingKind::Place;
    if (rbKindJl->isChecked())
        return BookingKind::Coach;
    return BookingKind::Technician;
}

// Edit, cancel, print and export work on grid rows only, so they are disabled on the scheduler
// tab. That tab loads the by-kind scheduler content instead of a kind's rows.
void TFrmMz_WaiterDaoPai::pgcChange()
{
    const Tab tab = currentTab();
    const bool grid = tab != BookTab;
    for (QPushButton *b : {btnDel, BtnSave, btnPrint, btnExport})
        b->setEnabled(grid);
    if (grid) {
        reload(kKinds[tab]);
        EdtWaiterCode->setFocus();
    } else {
        schedulerClick(SchedulerSelection::ByKind);
    }
}

// A failed read leaves rows empty, so the grid is cleared rather than left showing old rows.
void TFrmMz_WaiterDaoPai::reload(const QString &kind)
{
    QList<Reservation> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = openBookings(db(), kind); });
    showRows(rows);
}

// On the scheduler tab the rows become events, laid out per resource when the current content is
// DayByResource. Otherwise they replace m_loaded, which holds the rows of whichever grid tab is
// current.
void TFrmMz_WaiterDaoPai::showRows(QList<Reservation> rows)
{
    if (currentTab() == BookTab) {
        // The scheduler keeps its view and shows the bookings read last.
        m_bookEvents = schedulerEvents(rows, m_bookContent.layout == SchedulerLayout::DayByResource);
    } else {
        m_loaded = std::move(rows);
    }
    applyFilter();
}

// On the scheduler tab the filter rebuilds the content from the stored events, keeping those whose
// resource starts with the prefix regardless of case ("a1" keeps "A12"). It stays on the day the
// scheduler shows, or today when none is valid.
void TFrmMz_WaiterDaoPai::applyFilter()
{
    const QString prefix = EdtWaiterCode->text().trimmed();
    const Tab tab = currentTab();
    if (tab != BookTab) {
        m_models[tab]->setRows(withCodePrefix(m_loaded, prefix));
        return;
    }
    SchedulerContent c = m_bookContent;
    c.events.clear();
    for (const SchedulerEvent &e : std::as_const(m_bookEvents)) {
        if (e.resource.startsWith(prefix, Qt::CaseInsensitive))
            c.events << e;
    }
    const QDate day = Scheduler->shownDay();
    Scheduler->setContent(c, day.isValid() ? day : context().clock.today());
}

const QList<Reservation> &TFrmMz_WaiterDaoPai::shownRows(Tab tab) const
{
    // The scheduler tab has no model of its own, so BookTab is clamped to JlTab and reads the
    // coach grid's rows.
    return m_models[qMin(int(tab), int(JlTab))]->rows();
}

// Returns a pointer into the model's rows. It is valid only until that model's rows are set again,
// and it is null on the scheduler tab or when no row is current.
const Reservation *TFrmMz_WaiterDaoPai::currentBooking() const
{
    const Tab tab = currentTab();
    if (tab == BookTab)
        return nullptr;
    const QTableView *grids[] = {DbJsGrid, DbCdGrid, DbJlGrid};
    const int r = grids[tab]->currentIndex().row();
    return m_models[tab]->isRow(r) ? &m_models[tab]->row(r) : nullptr;
}

// The right is read inside runScreenAction; a failed read leaves allowed false, so it is treated
// as no right and the no-right message shows.
bool TFrmMz_WaiterDaoPai::checkRight()
{
    bool allowed = false;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { allowed = HasRight(kRightBookings); });
    if (!allowed)
        ShowNoRight(prompter());
    return allowed;
}

// The technician booking dialog is built here. The place and coach forms are looked up by window
// class and may be absent; then the operator is told and nothing is reloaded.
void TFrmMz_WaiterDaoPai::openDialog(const QString &mode, qint64 key, Tab tab)
{
    if (tab == JsTab) {
        TFrmMz_WaiterDaoPaiDetail dialog(context(), this);
        dialog.OrderMode = mode;
        dialog.OrderKey = key;
        dialog.ShowModal();
    } else {
        // The place and coach forms of customer service read the mode and
        // the key as the properties OrderMode and OrderKey.
        const QString windowClass = tab == CdTab ? QStringLiteral("TFrmCs_RoomOrderDetail")
                                                 : QStringLiteral("TFrmCs_TeacherOrderDetail");
        const auto factory = context().windows().find(windowClass);
        if (!factory) {
            tellNotYetAvailable(prompter(), windowCaption(context().windows(), windowClass));
            return;
        }
        // The unique_ptr alone frees the form, which is why delete-on-close is turned off. A form
        // that is not a QDialog is never shown, but the list is still reloaded below.
        std::unique_ptr<QWidget> form(factory(context(), this));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->setProperty("OrderMode", mode);
        form->setProperty("OrderKey", key);
        if (auto *dialog = qobject_cast<QDialog *>(form.get()))
            dialog->exec();
    }
    // Whatever the dialog did, the list is read again.
    reload(currentTab() == BookTab ? QString() : kKinds[currentTab()]);
}

// The add buttons open their kind's dialog in "add" mode with key 0, whichever tab is current.
void TFrmMz_WaiterDaoPai::btnAddClick()
{
    if (checkRight())
        openDialog(QStringLiteral("add"), 0, JsTab);
}

void TFrmMz_WaiterDaoPai::btnAddAreaClick()
{
    if (checkRight())
        openDialog(QStringLiteral("add"), 0, CdTab);
}

void TFrmMz_WaiterDaoPai::btnAddTeacherClick()
{
    if (checkRight())
        openDialog(QStringLiteral("add"), 0, JlTab);
}

void TFrmMz_WaiterDaoPai::BtnSaveClick()
{
    if (!checkRight())
        return;
    const Reservation *r = currentBooking();
    if (!r)
        return;
    // editRefusal judges the booking by its status. Any refusal text is shown as a warning and no
    // dialog opens.
    const QString refusal = editRefusal(r->Status);
    if (!refusal.isEmpty()) {
        prompter().warning(refusal);
        return;
    }
    openDialog(QStringLiteral("mod"), r->OpLsh, currentTab());
}

void TFrmMz_WaiterDaoPai::btnDelClick()
{
    if (!checkRight())
        return;
    const Reservation *current = currentBooking();
    if (!current)
        return;
    // The booking is copied so that the later steps keep using its values rather than a pointer
    // into the model.
    const Reservation r = *current;
    QString refusal = cancelRefusal(r.Status);
    if (!refusal.isEmpty()) {
        prompter().warning(refusal);
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要取消该预约吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    TFrmPub_CancelReason reasonDialog(context(), this);
    reasonDialog.ShowModal();
    const QString reason = reasonDialog.Reason.trimmed();
    // A reason dialog that gives "n" or only blanks abandons the cancel before anything is
    // written.
    if (reason.isEmpty() || reason == QLatin1String("n"))
        return;
    std::optional<CancelResult> done = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return cancelBooking(db(), r.OpLsh, reason, context().session.employeName(), context().curPosName,
                             context().clock.now());
    });
    // A refused cancel shows its refusal text. The current kind is reloaded whatever happened,
    // including after a failed write.
    if (done && done->outcome == CancelOutcome::Refused)
        prompter().warning(done->refusal);
    reload(kKinds[currentTab()]);
}

void TFrmMz_WaiterDaoPai::btnFindClick()
{
    const Tab tab = currentTab();
    // Indexed by Tab, so the scheduler tab opens the scheduler's query box and each grid tab its
    // own search box.
    QGroupBox *boxes[] = {JsBox.box, CdBox.box, JlBox.box, BookBox};
    boxes[tab]->show();
}

// An empty field still goes into the query as an empty string. If the search fails, the box stays
// open and the grid keeps its rows.
void TFrmMz_WaiterDaoPai::searchClick(Tab tab)
{
    const BookingSearchBox &s = tab == JsTab ? JsBox : tab == CdTab ? CdBox : JlBox;
    BookingSearch q;
    q.kind = kKinds[tab];
    q.statusChoice = s.cbStatus->currentText();
    q.code = s.EdtCode->text();
    q.card = s.EdtCard->text();
    q.phone = s.EdtPhone->text();
    q.duty = s.EdtDuty->text();
    q.clientName = s.EdtClientName->text();
    if (s.chkFrom->isChecked())
        q.from = s.EdtFrom->date();
    if (s.chkTo->isChecked())
        q.to = s.EdtTo->date();
    QList<Reservation> rows;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = searchBookings(db(), q); }))
        return;
    showRows(rows);
    s.box->hide();
}

void TFrmMz_WaiterDaoPai::schedulerClick(SchedulerSelection selection)
{
    // An empty content means the chosen selection needs a code that the code field did not give,
    // so the operator is asked for one.
    std::optional<SchedulerContent> content;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { content = schedulerContent(db(), selection, bookKind(), EdtBookCode->text()); }))
        return;
    if (!content) {
        prompter().information(QStringLiteral("请输入工号或位置号!"));
        return;
    }
    // The events are kept apart from the content so that applyFilter can rebuild the shown events
    // from them. After the scheduler is set to today, applyFilter applies the number field's
    // prefix.
    m_bookContent = *content;
    m_bookEvents = content->events;
    Scheduler->setToday(context().clock.today());
    Scheduler->setContent(m_bookContent, context().clock.today());
    applyFilter();
}

// Export and print act on the current grid only and do nothing on the scheduler tab.
void TFrmMz_WaiterDaoPai::btnExportClick()
{
    if (currentTab() != BookTab)
        ExportGridToFile(m_models[currentTab()]);
}

void TFrmMz_WaiterDaoPai::btnPrintClick()
{
    if (currentTab() != BookTab)
        printGrid(context(), this, *m_models[currentTab()], QStringLiteral("技师位置教练预约明细表"));
}

void TFrmMz_WaiterDaoPai::lblWaiterCodeClick()
{
    // An empty or "n" answer from the keypad leaves the field as it was; any other text replaces
    // it and refilters the list through textChanged.
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    if (!pad.InputText.isEmpty() && pad.InputText != QLatin1String("n"))
        EdtWaiterCode->setText(pad.InputText);
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaiterDaoPai.cpp"
