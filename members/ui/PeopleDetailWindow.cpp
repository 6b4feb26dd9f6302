/*
 * Drives one record window over rows that a derived class keeps, with m_current as the shown row
 * (-1 while none). The buttons and their function keys move m_current and call the derived
 * showRecord, saveRecord, deleteRecord and dropRecord. Every showRecord call is wrapped in
 * m_showing so the widgets' own change signals do not set m_dirty. A row is pending while m_isNew
 * or m_dirty holds. Add, previous and next refuse while a row is pending, while save and delete
 * clear both flags. Loading waits for the first show and an open head office.
 */
#include "members/ui/PeopleDetailWindow.h"

#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::members {

PeopleDetailWindow::PeopleDetailWindow(AppContext &ctx, PeopleList list, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_ho(headOfficeOf(ctx)), m_list(list)
{
    setEnterMovesFocus(false);
    // The add button goes before the delete button, and previous then next go before the exit
    // button, so the bar reads add, delete, save, previous, next, exit.
    btnAdd = insertBarButton(Panel1, btnDel, QStringLiteral("btnAdd"), QStringLiteral("F5 新增"));
    btnDel->setText(QStringLiteral("F6 删除"));
    BtnSave->setText(QStringLiteral("F7 保存"));
    BtnExit->setText(QStringLiteral("Esc 退出"));
    btnPre = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPre"), QStringLiteral("上一条"));
    btnNext = insertBarButton(Panel1, BtnExit, QStringLiteral("btnNext"), QStringLiteral("下一条"));
    connect(btnAdd, &QPushButton::clicked, this, &PeopleDetailWindow::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &PeopleDetailWindow::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &PeopleDetailWindow::BtnSaveClick);
    connect(btnPre, &QPushButton::clicked, this, &PeopleDetailWindow::btnPreClick);
    connect(btnNext, &QPushButton::clicked, this, &PeopleDetailWindow::btnNextClick);
    cbxType = new QComboBox(this);
    cbxType->setObjectName(QStringLiteral("cbxType"));
    // activated fires only when the user picks an item, not when showType sets the index, so
    // showing a record's type never marks it edited.
    connect(cbxType, &QComboBox::activated, this, [this] { edited(); });
    // Installed on the whole application so that key presses aimed at any child widget pass
    // through eventFilter; the destructor removes it again.
    qApp->installEventFilter(this);
}

PeopleDetailWindow::~PeopleDetailWindow()
{
    qApp->removeEventFilter(this);
}

// Places a right-aligned caption at (row, col) and the edit box at col + 1, both owned by the
// grid's parent widget. textEdited fires only on typing, not on setText, so filling the box in
// showRecord leaves m_dirty alone.
QLineEdit *PeopleDetailWindow::field(QGridLayout *grid, int row, int col, const QString &caption, const char *name)
{
    auto *l = new QLabel(caption, grid->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, col);
    auto *e = new QLineEdit(grid->parentWidget());
    e->setObjectName(QLatin1String(name));
    grid->addWidget(e, row, col + 1);
    connect(e, &QLineEdit::textEdited, this, [this] { edited(); });
    return e;
}

bool PeopleDetailWindow::datesValid(const QList<QLineEdit *> &boxes)
{
    for (QLineEdit *date : boxes) {
        const QString text = date->text().trimmed();
        // A blank box passes; a box holding a day that does not exist, such as day 31 of a 30-day
        // month, fails because fromString then gives an invalid date.
        if (!text.isEmpty() && !QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) {
            prompter().information(QStringLiteral("日期格式不正确,请按 yyyy-MM-dd 输入!"));
            date->setFocus();
            date->selectAll();
            return false;
        }
    }
    return true;
}

// F5, F6, F7 and Esc do what their buttons do.
bool PeopleDetailWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses aimed at this window are taken; a handled key returns true so no widget also
    // receives it.
    if (event->type() == QEvent::KeyPress && keyTargetBelongsTo(this, watched)) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_F5: btnAddClick(); return true;
        case Qt::Key_F6: btnDelClick(); return true;
        case Qt::Key_F7: BtnSaveClick(); return true;
        case Qt::Key_Escape: close(); return true;
        default: break;
        }
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

void PeopleDetailWindow::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    // Loading runs once, so later shows keep the current row and flags as they are.
    if (m_shown)
        return;
    m_shown = true;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    loadTypes();
    // Any mode other than "add" shows m_current, but only if it was set to a row before the first
    // show.
    if (EditMode == QLatin1String("add"))
        NewRecord();
    else if (m_current >= 0) {
        m_showing = true;
        showRecord(m_current);
        m_showing = false;
    }
}

void PeopleDetailWindow::loadTypes()
{
    QList<NamedType> types;
    // A failed load leaves the list empty, so the box ends up cleared with no choices.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { types = loadPeopleTypes(m_ho, m_list); });
    cbxType->clear();
    for (const NamedType &t : typeTreeNodes(types))
        cbxType->addItem(t.Name, t.Code);
    cbxType->setCurrentIndex(-1);
}

QString PeopleDetailWindow::chosenType() const
{
    return cbxType->currentIndex() >= 0 ? cbxType->currentData().toString() : QString();
}

void PeopleDetailWindow::showType(const QString &code)
{
    // findData gives -1 for a code that is not in the list or is empty, and index -1 clears the
    // choice, so chosenType then returns an empty string.
    cbxType->setCurrentIndex(cbxType->findData(code));
}

void PeopleDetailWindow::NewRecord()
{
    // When appendNew throws, the failure message is shown and the row and flags stay as they were.
    if (!runScreenAction(prompter(), QStringLiteral("新增失败!"), [&] { appendNew(); }))
        return;
    // The new row is always last: with 3 rows before, count() becomes 4 and m_current 3.
    m_current = count() - 1;
    m_isNew = true;
    m_dirty = false;
    m_showing = true;
    showRecord(m_current);
    m_showing = false;
}

void PeopleDetailWindow::btnAddClick()
{
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    NewRecord();
}

void PeopleDetailWindow::BtnSaveClick()
{
    if (m_current < 0)
        return;
    // saveRecord reports its own refusals, and the flags are kept then so the row stays pending.
    if (!saveRecord(m_current, m_isNew))
        return;
    m_isNew = false;
    m_dirty = false;
    prompter().information(QStringLiteral("保存成功!"));
}

// The record goes at once, without a question; a new one is dropped.
void PeopleDetailWindow::btnDelClick()
{
    if (m_current < 0)
        return;
    // A row that was never stored has nothing in the table, so only dropRecord runs for it.
    if (!m_isNew && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { deleteRecord(m_current); }))
        return;
    dropRecord(m_current);
    m_isNew = false;
    m_dirty = false;
    // The index is kept, so it now holds the following row, or it steps back when the last row
    // went. With 3 rows and m_current 2, count() becomes 2 and m_current 1; deleting the only row
    // gives -1.
    m_current = qMin(m_current, count() - 1);
    m_showing = true;
    showRecord(m_current);
    m_showing = false;
}

void PeopleDetailWindow::btnPreClick()
{
    // Refused while a row is pending, so moving away never leaves an unsaved row behind.
    if (m_current <= 0 || isEditing())
        return;
    --m_current;
    m_showing = true;
    showRecord(m_current);
    m_showing = false;
}

void PeopleDetailWindow::btnNextClick()
{
    if (m_current < 0 || m_current >= count() - 1 || isEditing())
        return;
    ++m_current;
    m_showing = true;
    showRecord(m_current);
    m_showing = false;
}

void PeopleDetailWindow::closeEvent(QCloseEvent *e)
{
    // Unsaved changes go with the window.
    if (m_isNew && m_current >= 0)
        dropRecord(m_current);
    m_isNew = false;
    m_dirty = false;
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::members

#include "moc_PeopleDetailWindow.cpp"
