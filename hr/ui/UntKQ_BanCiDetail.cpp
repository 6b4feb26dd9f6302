/*
 * Builds the shift editor: code, name and minutes fields, three period boxes with time edits and
 * punch boxes, and the night-shift box inside the third period. firstShow fills m_start either
 * from Original or from a fresh shift made by ShiftBook::startNew. showShift copies m_start into
 * the controls, and shownShift copies the controls back on top of m_start, so fields without a
 * control keep their values. BtnSaveClick checks the shift with shiftSaveRefusal, puts focus on
 * the refused field, stores through ShiftBook and records savedCode for the caller. An event
 * filter turns a double-click on the minutes field into the minutes proposal.
 */
#include "hr/ui/UntKQ_BanCiDetail.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(32);
    return e;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setMinimumHeight(32);
    return c;
}

} // namespace

TFrmKQ_BanCiDetail::TFrmKQ_BanCiDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_BanCiDetail"));
    setWindowTitle(QStringLiteral("班次设置"));
    pgc->setTabText(0, QStringLiteral("班次设置"));
    btnDel->hide();
    setEscapeCloses(true);

    auto *page = new QVBoxLayout(TabSheet1);
    lblNote = new QLabel(QStringLiteral("注:   时间格式必须是 HH:MM,采用24小时制 "), TabSheet1);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: #b00000;"));
    page->addWidget(lblNote);

    auto *head = new QFormLayout;
    EdtBc_no = lineEdit(TabSheet1, QStringLiteral("EdtBc_no"));
    EdtBc_nm = lineEdit(TabSheet1, QStringLiteral("EdtBc_nm"));
    EdtBc_times = lineEdit(TabSheet1, QStringLiteral("EdtBc_times"));
    // The validator refuses negative numbers and letters. An empty field still reads as 0 through
    // toInt in shownShift.
    EdtBc_times->setValidator(new QIntValidator(0, 100000, EdtBc_times));
    EdtBc_times->setToolTip(QStringLiteral("双击按班段计算分钟"));
    // Without this filter the double-click would reach the edit itself and never reach
    // eventFilter.
    EdtBc_times->installEventFilter(this);
    head->addRow(QStringLiteral("班次编号"), EdtBc_no);
    head->addRow(QStringLiteral("班次名称"), EdtBc_nm);
    head->addRow(QStringLiteral("班次分钟"), EdtBc_times);
    page->addLayout(head);

    const QStringList titles = {QStringLiteral("班段一"), QStringLiteral("班段二"), QStringLiteral("班段三")};
    // Object names are numbered from 1; for example, p = 1 gives "EdtItime2" and "chkLot2".
    for (int p = 0; p < 3; ++p) {
        const QString n = QString::number(p + 1);
        PeriodControls &c = periods[p];
        c.box = new QGroupBox(titles[p], TabSheet1);
        c.box->setObjectName(QStringLiteral("gbPeriod") + n);
        auto *grid = new QGridLayout(c.box);
        c.itime = lineEdit(c.box, QStringLiteral("EdtItime") + n);
        c.otime = lineEdit(c.box, QStringLiteral("EdtOtime") + n);
        c.lit = checkBox(c.box, QStringLiteral("chkLit") + n, QStringLiteral("上班是否打卡"));
        c.lot = checkBox(c.box, QStringLiteral("chkLot") + n, QStringLiteral("下班是否打卡"));
        grid->addWidget(new QLabel(QStringLiteral("上班时间"), c.box), 0, 0);
        grid->addWidget(c.itime, 0, 1);
        grid->addWidget(c.lit, 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("下班时间"), c.box), 1, 0);
        grid->addWidget(c.otime, 1, 1);
        grid->addWidget(c.lot, 1, 2);
        // The night-shift box goes only into the third period's grid, at row 2, column 2.
        if (p == 2) {
            chkIsPass = checkBox(c.box, QStringLiteral("chkIsPass"), QStringLiteral("是否跨夜"));
            grid->addWidget(chkIsPass, 2, 2);
        }
        page->addWidget(c.box);
    }
    page->addStretch(1);
    resize(460, 560);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmKQ_BanCiDetail::BtnSaveClick);
}

void TFrmKQ_BanCiDetail::firstShow()
{
    // Mode "mod" without an Original falls into the add branch, which also sets EditMode to "add",
    // so 保存 stores the shift as a new one.
    if (EditMode == QLatin1String("mod") && Original) {
        m_start = *Original;
    } else {
        EditMode = QStringLiteral("add");
        const auto fresh = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
            return ShiftBook(db()).startNew(context().clock, context().session.hotelId());
        });
        // When startNew fails, its message is shown and the form starts from a default Shift.
        m_start = fresh ? *fresh : Shift{};
        // The session's hotel is written over whatever startNew returned.
        m_start.HotelID = context().session.hotelId();
    }
    showShift(m_start);
    EdtBc_no->setFocus();
}

void TFrmKQ_BanCiDetail::showShift(const Shift &s)
{
    EdtBc_no->setText(s.Bc_no);
    EdtBc_nm->setText(s.Bc_nm);
    EdtBc_times->setText(QString::number(s.Bc_times));
    for (int p = 0; p < 3; ++p) {
        periods[p].itime->setText(s.periods[p].itime);
        periods[p].otime->setText(s.periods[p].otime);
        periods[p].lit->setChecked(s.periods[p].lit);
        periods[p].lot->setChecked(s.periods[p].lot);
    }
    chkIsPass->setChecked(s.ispass);
}

Shift TFrmKQ_BanCiDetail::shownShift() const
{
    // Starting from m_start keeps every Shift field that has no control.
    Shift s = m_start;
    s.Bc_no = EdtBc_no->text();
    s.Bc_nm = EdtBc_nm->text();
    // Empty or non-numeric text gives 0.
    s.Bc_times = EdtBc_times->text().toInt();
    for (int p = 0; p < 3; ++p) {
        s.periods[p].itime = periods[p].itime->text();
        s.periods[p].otime = periods[p].otime->text();
        s.periods[p].lit = periods[p].lit->isChecked();
        s.periods[p].lot = periods[p].lot->isChecked();
    }
    s.ispass = chkIsPass->isChecked();
    return s;
}

QLineEdit *TFrmKQ_BanCiDetail::timeEdit(int index) const
{
    // Indexes 0 to 5 map even numbers to a period's start edit and odd numbers to its end edit;
    // for example, 3 gives periods[1].otime.
    return index % 2 == 0 ? periods[index / 2].itime : periods[index / 2].otime;
}

void TFrmKQ_BanCiDetail::BtnSaveClick()
{
    const bool adding = EditMode != QLatin1String("mod");
    const Shift s = shownShift();
    // In mode "mod", an unchanged shift reports success and closes without writing. savedCode
    // stays empty, so the list does not reload.
    if (!adding && s == m_start) {
        prompter().information(QStringLiteral("保存成功!"));
        accept();
        return;
    }
    // An empty string means the shift is acceptable.
    const QString refusal = shiftSaveRefusal(s);
    if (!refusal.isEmpty()) {
        prompter().information(refusal);
        QLineEdit *field = EdtBc_no;
        // Focus goes to the empty code field, else to the empty name field, else to the first time
        // edit whose bracketed text opens the refusal. For example, a refusal starting "[25:00]"
        // picks the edit holding 25:00. When nothing matches, focus goes to the code field.
        if (s.Bc_no.trimmed().isEmpty())
            field = EdtBc_no;
        else if (s.Bc_nm.trimmed().isEmpty())
            field = EdtBc_nm;
        else
            for (int i = 0; i < 6; ++i)
                if (refusal.startsWith(QLatin1Char('[') + timeEdit(i)->text() + QLatin1Char(']'))) {
                    field = timeEdit(i);
                    break;
                }
        field->setFocus();
        field->selectAll();
        return;
    }
    const bool saved = runScreenAction(prompter(), QStringLiteral("保存失败!"),
                                       [&] { ShiftBook(db()).save(s, adding ? nullptr : &m_start); });
    // A failed save keeps the dialog open and savedCode unchanged.
    if (!saved)
        return;
    // The code is stored trimmed, and that is the value the list window looks up with rowOfId.
    m_savedCode = s.Bc_no.trimmed();
    prompter().information(QStringLiteral("保存成功!"));
    accept();
}

void TFrmKQ_BanCiDetail::EdtBc_timesDblClick()
{
    // When no proposal comes back, the typed minutes stay as they are.
    if (const std::optional<int> minutes = proposedShiftMinutes(shownShift().periods))
        EdtBc_times->setText(QString::number(*minutes));
}

bool TFrmKQ_BanCiDetail::eventFilter(QObject *watched, QEvent *event)
{
    // The proposal takes the double-click; the edit does not select a word.
    if (watched == EdtBc_times && event->type() == QEvent::MouseButtonDblClick) {
        EdtBc_timesDblClick();
        return true;
    }
    // Every other event goes on to the base window's filter.
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

} // namespace lumba::hr

#include "moc_UntKQ_BanCiDetail.cpp"
