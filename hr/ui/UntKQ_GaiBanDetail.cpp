/*
 * Shows one employee's roster for one month as a grid of day entries and saves the days whose
 * shift was changed. The constructor builds the controls for all kRosterDays days. firstShow loads
 * the roster row and shift names for Yymm and EmployeSN, so both must be set before the dialog is
 * shown. dayButtonClick keeps m_codes as the dialog's current codes and m_changed as the days that
 * differ from the loaded row. BtnSaveClick sends m_changed, and once it sets m_saved, further
 * picks and saves do nothing.
 */
#include "hr/ui/UntKQ_GaiBanDetail.h"
#include "core/ui/ScreenAction.h"
#include "hr/RosterPlanning.h"
#include "hr/Shifts.h"
#include "hr/ui/UntKQ_BanCiSelect.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// Day d goes to grid row (d-1) % 8 and column (d-1) / 8: day 9 lands at row 0, column 1, and day
// 31 at row 6, column 3.
constexpr int kDayRows = 8; // days per column of entries

} // namespace

TFrmKQ_GaiBanDetail::TFrmKQ_GaiBanDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_GaiBanDetail"));
    setWindowTitle(QStringLiteral("考勤改班"));
    pgc->setTabText(0, QStringLiteral("考勤改班"));
    btnDel->hide();
    setEscapeCloses(true);

    auto *page = new QVBoxLayout(TabSheet1);
    auto *head = new QHBoxLayout;
    EdtYymm = new QLineEdit(TabSheet1);
    EdtYymm->setObjectName(QStringLiteral("EdtYymm"));
    EdtEmployeName = new QLineEdit(TabSheet1);
    EdtEmployeName->setObjectName(QStringLiteral("EdtEmployeName"));
    for (QLineEdit *e : {EdtYymm, EdtEmployeName}) {
        e->setReadOnly(true);
        e->setMinimumHeight(32);
    }
    head->addWidget(new QLabel(QStringLiteral("月份"), TabSheet1));
    head->addWidget(EdtYymm);
    head->addWidget(new QLabel(QStringLiteral("员工"), TabSheet1));
    head->addWidget(EdtEmployeName);
    head->addStretch(1);
    page->addLayout(head);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int d = 1; d <= kRosterDays; ++d) {
        DayControls &c = days[d - 1];
        const QString n = QString::number(d);
        c.box = new QWidget(TabSheet1);
        c.box->setObjectName(QStringLiteral("day") + n);
        auto *row = new QHBoxLayout(c.box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        c.day = new QLabel(n, c.box);
        c.day->setFixedWidth(20);
        c.day->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c.weekday = new QLabel(c.box);
        c.weekday->setFixedWidth(44);
        c.shift = new QLineEdit(c.box);
        c.shift->setObjectName(QStringLiteral("EdtDay") + n);
        c.shift->setReadOnly(true);
        c.shift->setMinimumHeight(32);
        c.button = new QPushButton(QStringLiteral("..."), c.box);
        c.button->setObjectName(QStringLiteral("btnDay") + n);
        c.button->setFixedSize(32, 32);
        row->addWidget(c.day);
        row->addWidget(c.weekday);
        row->addWidget(c.shift, 1);
        row->addWidget(c.button);
        grid->addWidget(c.box, (d - 1) % kDayRows, (d - 1) / kDayRows);
        // d is captured by value, so each button reports its own 1-based day number.
        connect(c.button, &QPushButton::clicked, this, [this, d] { dayButtonClick(d); });
    }
    page->addLayout(grid);
    page->addStretch(1);
    resize(960, 420);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmKQ_GaiBanDetail::BtnSaveClick);
}

void TFrmKQ_GaiBanDetail::firstShow()
{
    QHash<QString, QString> names;
    // If the lookup fails, m_row stays empty: the name is blank, every code is empty and every day
    // button is disabled.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        m_row = RosterBook(db()).find(Yymm, EmployeSN);
        names = ShiftBook(db()).names();
    });
    EdtYymm->setText(Yymm);
    EdtEmployeName->setText(m_row ? m_row->EmployeName : QString());
    const QDate first = monthStart(Yymm);
    const int length = monthLength(Yymm);
    for (int d = 1; d <= kRosterDays; ++d) {
        DayControls &c = days[d - 1];
        // Days past the month's length are hidden, for example days 29 to 31 in a 28-day month.
        c.box->setVisible(d <= length);
        if (first.isValid() && d <= length)
            c.weekday->setText(weekdayNames().at(first.addDays(d - 1).dayOfWeek() % 7));
        m_codes[d - 1] = m_row ? m_row->days[d - 1] : QString();
        // A blank code shows as an empty entry instead of going through the name lookup.
        c.shift->setText(m_codes[d - 1].trimmed().isEmpty() ? QString() : names.value(shiftNameKey(m_codes[d - 1])));
        c.button->setEnabled(m_row.has_value());
    }
}

void TFrmKQ_GaiBanDetail::dayButtonClick(int day)
{
    if (m_saved || !m_row)
        return;
    DayControls &c = days[day - 1];
    TFrmKQ_BanCiSelect picker(context(), this);
    // The picker starts from the day's current code and name, and whatever code and name it holds
    // after ShowModal become the day's.
    picker.BcNo = m_codes[day - 1];
    picker.BcName = c.shift->text();
    picker.ShowModal();
    m_codes[day - 1] = picker.BcNo;
    c.shift->setText(picker.BcName);
    // The comparison is with the loaded row, trimmed and case-insensitive. Picking " a1" for a day
    // loaded as "A1" drops the day from m_changed, so only days that differ from the stored roster
    // are saved.
    if (picker.BcNo.trimmed().compare(m_row->days[day - 1].trimmed(), Qt::CaseInsensitive) == 0)
        m_changed.remove(day);
    else
        m_changed.insert(day, picker.BcNo.trimmed());
}

void TFrmKQ_GaiBanDetail::BtnSaveClick()
{
    if (m_saved || !m_row)
        return;
    const QString yymm = m_row->yymm;
    const QString sn = m_row->EmployeSN;
    // The values are copied before the action, so the lambda works on fixed data.
    const QMap<int, QString> changes = m_changed;
    int changed = 0;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { changed = RosterPlanning(db()).changeDays(yymm, sn, changes); }))
        return;
    // The roster row was deleted on another workstation meanwhile: the
    // changes had nowhere to go. The dialog stays as it is.
    if (!changes.isEmpty() && changed == 0) {
        prompter().information(QStringLiteral("该员工本月的排班已被删除,改班未保存!"));
        return;
    }
    // m_saved is also set when nothing was changed, because a 0 from changeDays then passes the
    // check above.
    m_saved = true;
}

} // namespace lumba::hr

#include "moc_UntKQ_GaiBanDetail.cpp"
