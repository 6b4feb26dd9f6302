/*
 * Implements the shared frame of the customer-service record lists and their record windows. The
 * list builds the bar, the date and member search and the grid; subclasses supply the model
 * through setGridModel, the search, the audit check and the removal, and their openDetail makes a
 * record window that runDetail runs modally, after which the list selects the row the window last
 * showed. The record window tracks the list row it shows (m_row, -1 for a new record) and whether
 * that record is pending; moving, beginning another and deleting all check that state first.
 */
#include "customer/ui/RecordWindows.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "customer/CustomerRecords.h"
#include "customer/ui/CustomerFormParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_RecordList::TFrmCs_RecordList(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title,
                                     const QString &printTitle)
    : TFrmPub_UntRightMain(ctx, parent), m_printTitle(printTitle)
{
    setObjectName(objectName);
    setWindowTitle(title);
    btnAdd->setText(QStringLiteral("新增"));
    btnDel->setText(QStringLiteral("删除"));
    BtnSave->setText(QStringLiteral("编辑"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    pgc->setTabText(0, title);

    auto *lay = new QVBoxLayout(TabSheet1);
    GBoxFind = new QGroupBox(TabSheet1);
    GBoxFind->setObjectName(QStringLiteral("GBoxFind"));
    auto *find = new QHBoxLayout(GBoxFind);
    auto dateBox = [this](const char *name) {
        auto *d = new QDateEdit(GBoxFind);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumHeight(32);
        return d;
    };
    dtpStart = dateBox("dtpStart");
    dtpEnd = dateBox("dtpEnd");
    EdtMemberCode = new QLineEdit(GBoxFind);
    EdtMemberCode->setObjectName(QStringLiteral("EdtMemberCode"));
    EdtMemberCode->setMinimumHeight(32);
    EdtMemberCode->setMaximumWidth(160);
    btnSearch = new QPushButton(QStringLiteral("查询"), GBoxFind);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setMinimumSize(80, 32);
    btnSearch->setAutoDefault(false);
    find->addWidget(new QLabel(QStringLiteral("日期"), GBoxFind));
    find->addWidget(dtpStart);
    find->addWidget(new QLabel(QStringLiteral("至"), GBoxFind));
    find->addWidget(dtpEnd);
    find->addSpacing(12);
    find->addWidget(new QLabel(QStringLiteral("会员号"), GBoxFind));
    find->addWidget(EdtMemberCode);
    find->addWidget(btnSearch);
    find->addStretch(1);
    lay->addWidget(GBoxFind);

    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"), 32);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lay->addWidget(DataGrid, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_RecordList::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_RecordList::BtnSaveClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCs_RecordList::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_RecordList::btnDelClick);
    // The lambda calls btnSearchClick virtually, so each list's own search runs.
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCs_RecordList::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCs_RecordList::btnExportClick);
}

void TFrmCs_RecordList::setGridModel(QAbstractItemModel *model, const QList<int> &widths)
{
    DataGrid->setModel(model);
    // Widths apply in order to the first widths.size() columns; any further columns keep the width
    // the grid gave them.
    for (int c = 0; c < widths.size(); ++c)
        DataGrid->setColumnWidth(c, widths.at(c));
}

int TFrmCs_RecordList::currentRow() const
{
    const int r = DataGrid->currentIndex().row();
    // An invalid current index gives row -1, and a row outside the model's rows (or no model at
    // all) also yields -1, so callers test only for r < 0.
    return DataGrid->model() && r >= 0 && r < DataGrid->model()->rowCount() ? r : -1;
}

void TFrmCs_RecordList::selectRow(int row)
{
    // A window that ended on a new record that was never saved gives -1 here, which leaves the
    // selection as it was.
    if (row >= 0)
        DataGrid->selectRow(row);
}

RecordSearch TFrmCs_RecordList::search() const
{
    return RecordSearch{dtpStart->date(), dtpEnd->date(), EdtMemberCode->text()};
}

void TFrmCs_RecordList::datesToToday()
{
    const QDate today = context().clock.today();
    dtpStart->setDate(today);
    dtpEnd->setDate(today);
}

void TFrmCs_RecordList::runDetail(TFrmCs_RecordDetail &detail, const QString &mode)
{
    // The window must outlive runModal because shownRow is read from it afterwards, so it is not
    // deleted on close.
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.EditMode = mode;
    // With no current row this is -1, and firstShow then begins a new record even in edit mode.
    detail.ListRow = currentRow();
    runModal(&detail);
    // E.g. a record saved as new and appended as row 7 becomes the list's selected row.
    selectRow(detail.shownRow());
}

void TFrmCs_RecordList::btnAddClick()
{
    openDetail(QStringLiteral("add"));
}

void TFrmCs_RecordList::BtnSaveClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // What was audited is final.
    if (isAuditedRow(r)) {
        prompter().information(kAuditedNoEdit);
        return;
    }
    openDetail(QStringLiteral("edit"));
}

void TFrmCs_RecordList::btnDelClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    if (isAuditedRow(r)) {
        prompter().information(kAuditedNoDelete);
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除吗?")))
        return;
    bool removed = false;
    // When runScreenAction reports failure the method stops there; a removeRow that returns false,
    // because the row was gone already, gets 删除失败! below.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { removed = removeRow(r); }))
        return;
    if (!removed)
        prompter().information(QStringLiteral("删除失败!"));
}

QString TFrmCs_RecordList::btnPrintClick()
{
    // Without a model there is nothing to preview, and an empty path is returned.
    if (!DataGrid->model())
        return {};
    return previewGrid(context(), this, *DataGrid->model(), {m_printTitle, QString()});
}

void TFrmCs_RecordList::btnExportClick()
{
    ExportGridToFile(DataGrid->model());
}

// ---- The record window ----

TFrmCs_RecordDetail::TFrmCs_RecordDetail(AppContext &ctx, QWidget *parent, const QString &objectName,
                                         const QString &title)
    : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    btnDel->setText(QStringLiteral("删除"));
    BtnSave->setText(QStringLiteral("保存"));
    btnAdd = insertBarButton(Panel1, btnDel, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnPriov = insertBarButton(Panel1, nullptr, QStringLiteral("btnPriov"), QStringLiteral("前项"));
    btnNext = insertBarButton(Panel1, nullptr, QStringLiteral("btnNext"), QStringLiteral("后项"));
    pgc->setTabText(0, title);
    // Subclasses lay their fields into this grid through formGrid and addField.
    m_grid = new QGridLayout(TabSheet1);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_RecordDetail::btnAddClick);
    connect(btnPriov, &QPushButton::clicked, this, &TFrmCs_RecordDetail::btnPriovClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmCs_RecordDetail::btnNextClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_RecordDetail::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
}

QLineEdit *TFrmCs_RecordDetail::addField(QGridLayout *grid, QWidget *parent, int row, int column, const QString &caption,
                                         const char *objectName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMinimumHeight(32);
    // Field column n takes grid columns 2n for the right-aligned label and 2n+1 for the field;
    // e.g. column 1 puts the label in grid column 2 and the field in 3.
    grid->addWidget(new QLabel(caption, parent), row, column * 2, Qt::AlignRight);
    grid->addWidget(e, row, column * 2 + 1);
    return e;
}

void TFrmCs_RecordDetail::watch(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this, [this] { markPending(); });
    // Only line edits get the key filter, so only they route Enter to `enter`; text edits keep
    // Enter for new lines.
    field->installEventFilter(this);
}

void TFrmCs_RecordDetail::watch(QTextEdit *field)
{
    connect(field, &QTextEdit::textChanged, this, [this] { markPending(); });
}

bool TFrmCs_RecordDetail::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in a watched line edit are consumed and handed to `enter` only when `enter`
    // is set; otherwise, and for every other key, the base class handles the event.
    if (event->type() == QEvent::KeyPress && enter) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (auto *field = qobject_cast<QLineEdit *>(watched); field && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            enter(field);
            return true;
        }
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

void TFrmCs_RecordDetail::firstShow()
{
    // A new record is shown in add mode, and also in edit mode when ListRow is out of range, e.g.
    // -1 with no current row, or 5 in a list of 5 rows.
    if (EditMode == QLatin1String("add") || ListRow < 0 || ListRow >= rowCount())
        beginNew();
    else
        showAt(ListRow);
}

void TFrmCs_RecordDetail::showAt(int row)
{
    // m_loading keeps markPending from firing while showRow fills the fields, so loading a record
    // never counts as an edit.
    m_loading = true;
    showRow(row);
    m_loading = false;
    m_row = row;
    m_pending = false;
}

void TFrmCs_RecordDetail::beginNew()
{
    m_loading = true;
    showNewRecord();
    m_loading = false;
    m_row = -1;
    // A new record is pending from the start, so 新增, 前项 and 后项 are refused until it is saved or
    // deleted.
    m_pending = true;
}

void TFrmCs_RecordDetail::savedAs(int row)
{
    // After a save the window follows the stored row, so 前项 and 后项 move on from it.
    m_row = row;
    m_pending = false;
}

void TFrmCs_RecordDetail::tellSaved()
{
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCs_RecordDetail::btnAddClick()
{
    if (m_pending) {
        prompter().information(QStringLiteral("请先保存后再新增!"));
        return;
    }
    beginNew();
}

void TFrmCs_RecordDetail::btnPriovClick()
{
    if (m_pending) {
        prompter().information(QStringLiteral("请先保存后再操作!"));
        return;
    }
    // At row 0, or on a new record (-1), 前项 does nothing.
    if (m_row > 0)
        showAt(m_row - 1);
}

void TFrmCs_RecordDetail::btnNextClick()
{
    if (m_pending) {
        prompter().information(QStringLiteral("请先保存后再操作!"));
        return;
    }
    // 后项 stops at the last row and does nothing on a new record.
    if (m_row >= 0 && m_row + 1 < rowCount())
        showAt(m_row + 1);
}

void TFrmCs_RecordDetail::btnDelClick()
{
    // With no row shown and no pending new record there is nothing to delete, so no question is
    // asked.
    if (m_row < 0 && !m_pending)
        return;
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?")))
        return;
    // Only a stored row reaches the database; on any failure the record shown stays as it is.
    if (m_row >= 0) {
        bool removed = false;
        if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { removed = deleteRow(m_row); }))
            return;
        if (!removed) {
            prompter().information(QStringLiteral("删除失败!"));
            return;
        }
    }
    // A new record not yet saved is only dropped; the record after the
    // deleted one (or before it, at the end) is shown next.
    const int next = m_row < 0 ? 0 : qMin(m_row, rowCount() - 1);
    // Here rowCount already excludes a deleted row: deleting row 2 of 5 gives min(2, 3) = 2, the
    // former row 3; deleting row 4 of 5 gives min(4, 3) = 3; deleting the only row gives -1, and a
    // new record begins. A dropped new record shows row 0 when there is one.
    if (next >= 0 && next < rowCount())
        showAt(next);
    else
        beginNew();
}

std::optional<CardHolder> TFrmCs_RecordDetail::lookUpMember(QLineEdit *cardField)
{
    // The number is looked up over the head office's connection in PubDM.
    return lookUpOnHeadOffice(context(), prompter(), cardField, [this](const QString &number) {
        return lookUpCardHolder(context().PubDM.ZdAdoConn(), number);
    });
}

bool TFrmCs_RecordDetail::pickCustomer(const QString &mode, ClientChoice *choice)
{
    // The picker is a service found at run time; without it the operator is told the function is
    // not available, and nothing is chosen.
    ClientPicker *picker = context().services().find<ClientPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("客户选择"));
        return false;
    }
    *choice = picker->pickClient(context(), this, mode);
    // A choice with an empty kind or an empty code counts as nobody chosen.
    return !choice->ClientKind.isEmpty() && !choice->ClientCode.isEmpty();
}

bool TFrmCs_RecordDetail::pickCardInto(QLineEdit *cardField)
{
    ClientChoice c;
    if (!pickCustomer(QStringLiteral("JiFenProduct"), &c))
        return false;
    // Only the customer's code goes into the field; no lookup runs here.
    cardField->setText(c.ClientCode);
    return true;
}

QString richTextOf(const QTextEdit *field)
{
    // toHtml gives a whole HTML document even for an empty field, so text of nothing but blanks is
    // stored as an empty string.
    return field->toPlainText().trimmed().isEmpty() ? QString() : field->toHtml();
}

void setRichText(QTextEdit *field, const QString &stored)
{
    // Qt::mightBeRichText is a guess from the text's look: what looks like markup loads as HTML,
    // anything else loads literally as plain text.
    if (Qt::mightBeRichText(stored))
        field->setHtml(stored);
    else
        field->setPlainText(stored);
}

} // namespace lumba::customer

#include "moc_RecordWindows.cpp"
