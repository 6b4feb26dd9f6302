/*
 * Builds the HR query dialog. The constructor makes one tab per entry of queryPages() through
 * buildPage and stores each page's controls in m_pages under its key. On first show, every tab but
 * the one named by PageName is hidden, the dates are set to today and the combo lists are filled
 * from the HR base data. ChooseDepartment keeps the picked department's serial and name on the
 * dialog. BtnSaveClick reads the shown page through input(), turns it into an HrListQuery, passes
 * it to reopenList and closes with accept only when that call succeeds.
 */
#include "hr/ui/UntHR_QryInFrm.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/EmployeeRecords.h"
#include "hr/HrBaseData.h"
#include "hr/ui/UntHR_DepartmentChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// Every combo starts with an empty entry at index 0. yesNoOf reads that entry as "any", and textOf
// returns an empty string for it.
QComboBox *choice(QWidget *parent, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->addItem(QString());
    c->addItems(items);
    c->setMinimumHeight(32);
    return c;
}

// A null combo or the empty first entry gives Any. "是" gives Yes, and any other text gives No.
YesNoChoice yesNoOf(const QComboBox *c)
{
    if (!c || c->currentIndex() <= 0)
        return YesNoChoice::Any;
    return c->currentText() == QStringLiteral("是") ? YesNoChoice::Yes : YesNoChoice::No;
}

// A null combo, meaning a control the page lacks, gives an empty string, so input() can read every
// field of every page the same way.
QString textOf(const QComboBox *c)
{
    return c ? c->currentText() : QString();
}

} // namespace

TFrmHR_QryInFrm::TFrmHR_QryInFrm(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_QryInFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("人事查询窗体"));
    setEscapeCloses(true);
    setMinimumWidth(480);

    auto *outer = new QVBoxLayout(this);
    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    pgc->setDocumentMode(true);
    outer->addWidget(pgc, 1);
    // Each key from queryPages becomes the hash key of its Page, and buildPage adds the tabs in
    // the order the pairs come.
    for (const auto &[key, caption] : queryPages())
        m_pages.insert(key, buildPage(key, caption));

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BtnSave = new QPushButton(QStringLiteral("确定"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("退出"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    for (QPushButton *b : {BtnSave, BtnExit}) {
        b->setMinimumSize(90, 36);
        bar->addWidget(b);
    }
    outer->addLayout(bar);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_QryInFrm::BtnSaveClick);
    // Exit rejects the dialog, so reopenList is not called and the list keeps its current query.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Every page gets start and end dates, an employee field and a read-only department field with a
// picker button. Only the Employe, Leave and AwardPunish keys add extra combos; on other pages
// those pointers stay null.
TFrmHR_QryInFrm::Page TFrmHR_QryInFrm::buildPage(const QString &key, const QString &caption)
{
    Page p;
    p.sheet = new QWidget(pgc);
    p.sheet->setObjectName(QStringLiteral("ts") + key);
    pgc->addTab(p.sheet, caption);
    auto *form = new QFormLayout(p.sheet);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *note = new QLabel(QStringLiteral("注：一定要选择开始日期和结束日期"), p.sheet);
    note->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(note);
    auto date = [&](const QString &label) {
        auto *d = new QDateEdit(p.sheet);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumHeight(32);
        form->addRow(label, d);
        return d;
    };
    p.start = date(QStringLiteral("开始日期"));
    p.end = date(QStringLiteral("结束日期"));
    p.employee = new QLineEdit(p.sheet);
    p.employee->setMinimumHeight(32);
    form->addRow(QStringLiteral("工号姓名"), p.employee);

    auto departmentRow = [&] {
        auto *row = new QHBoxLayout;
        p.department = new QLineEdit(p.sheet);
        p.department->setReadOnly(true);
        p.department->setMinimumHeight(32);
        p.btnDepartment = new QPushButton(QStringLiteral("..."), p.sheet);
        p.btnDepartment->setMinimumSize(40, 32);
        row->addWidget(p.department, 1);
        row->addWidget(p.btnDepartment);
        form->addRow(QStringLiteral("部门"), row);
        // Every page's button opens the same picker, which writes to the dialog-wide DepartmentSN
        // and to the shown page's field.
        connect(p.btnDepartment, &QPushButton::clicked, this, &TFrmHR_QryInFrm::ChooseDepartment);
    };
    departmentRow();

    // The position, employee-type and leave-type combos start with only the empty entry; fillLists
    // appends their items on first show.
    if (key == QueryPage::Employe) {
        p.position = choice(p.sheet, {});
        form->addRow(QStringLiteral("职位"), p.position);
        p.title = new QLineEdit(p.sheet);
        p.title->setMinimumHeight(32);
        form->addRow(QStringLiteral("技术职称"), p.title);
        p.education = choice(p.sheet, EmployeeRecords::educationLevels());
        form->addRow(QStringLiteral("文化程度"), p.education);
        p.employeType = choice(p.sheet, {});
        form->addRow(QStringLiteral("员工类别"), p.employeType);
        p.politics = choice(p.sheet, EmployeeRecords::politicalStatuses());
        form->addRow(QStringLiteral("政治面貌"), p.politics);
        p.saler = choice(p.sheet, {QStringLiteral("是"), QStringLiteral("否")});
        form->addRow(QStringLiteral("是否业务员"), p.saler);
        p.online = choice(p.sheet, {QStringLiteral("是"), QStringLiteral("否")});
        form->addRow(QStringLiteral("是否在职"), p.online);
    } else if (key == QueryPage::Leave) {
        p.leaveType = choice(p.sheet, {});
        form->addRow(QStringLiteral("请假类型"), p.leaveType);
    } else if (key == QueryPage::AwardPunish) {
        p.awardType = choice(p.sheet, {QStringLiteral("奖励"), QStringLiteral("惩罚")});
        form->addRow(QStringLiteral("奖惩类型"), p.awardType);
    }
    return p;
}

void TFrmHR_QryInFrm::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // The setup below runs on the first show only. Later shows keep the user's dates and choices,
    // and fillLists does not append its items a second time.
    if (m_shown)
        return;
    m_shown = true;
    const QDate today = context().clock.today();
    for (const Page &p : std::as_const(m_pages)) {
        p.start->setDate(today);
        p.end->setDate(today);
    }
    for (int i = 0; i < pgc->count(); ++i)
        pgc->setTabVisible(i, pgc->widget(i) == m_pages.value(PageName).sheet);
    // findText returns -1 when AwardType is not in the list, and qMax turns that into 0, the empty
    // entry. For example, "惩罚" selects index 2, after the empty entry and "奖励".
    if (const Page &award = m_pages[QueryPage::AwardPunish]; award.awardType)
        award.awardType->setCurrentIndex(qMax(0, award.awardType->findText(AwardType)));
    fillLists();
    if (const QWidget *sheet = m_pages.value(PageName).sheet)
        pgc->setCurrentWidget(const_cast<QWidget *>(sheet));
}

// Leave types are listed as id followed by the name in brackets, for example id "03" and name "病假"
// give "03(病假)". textOf then passes that combined text on as leaveType.
void TFrmHR_QryInFrm::fillLists()
{
    runQuietly(QStringLiteral("HR query panel lists"), [&] {
        HrBaseData data(db(), context().clock);
        const Page &emp = m_pages[QueryPage::Employe];
        for (const CodeItem &t : data.items(CodeList::EmployeType))
            emp.employeType->addItem(t.name);
        for (const CodeItem &z : data.items(CodeList::Position))
            emp.position->addItem(z.name);
        for (const CodeItem &l : data.items(CodeList::LeaveType))
            m_pages[QueryPage::Leave].leaveType->addItem(l.id + QLatin1Char('(') + l.name + QLatin1Char(')'));
    });
}

HrQueryInput TFrmHR_QryInFrm::input() const
{
    // This works on a copy of the shown page. When PageName has no page, only in.page is set.
    const Page p = m_pages.value(PageName);
    HrQueryInput in;
    in.page = PageName;
    if (!p.sheet)
        return in;
    in.start = p.start->date();
    in.end = p.end->date();
    in.employee = p.employee->text();
    // The filter uses the stored serial rather than the shown name, and only when the field has
    // text. Since the field is read-only, only ChooseDepartment fills it.
    in.department = p.department->text().isEmpty() ? QString() : DepartmentSN;
    in.position = textOf(p.position);
    in.title = p.title ? p.title->text() : QString();
    in.education = textOf(p.education);
    in.employeType = textOf(p.employeType);
    in.politics = textOf(p.politics);
    in.saler = yesNoOf(p.saler);
    in.online = yesNoOf(p.online);
    in.leaveType = textOf(p.leaveType);
    in.awardType = textOf(p.awardType);
    return in;
}

void TFrmHR_QryInFrm::ChooseDepartment()
{
    TFrmHR_DepartmentChoice picker(context(), this);
    picker.ShowModal();
    // An empty serial from the picker leaves the earlier choice and the field unchanged.
    if (picker.DepartmentSN.isEmpty())
        return;
    DepartmentSN = picker.DepartmentSN;
    DepartmentName = picker.DepartmentName;
    if (const Page p = m_pages.value(PageName); p.department)
        p.department->setText(DepartmentName);
}

void TFrmHR_QryInFrm::BtnSaveClick()
{
    // Nothing happens when PageName has no page or reopenList is unset; the dialog stays open.
    if (!m_pages.contains(PageName) || !reopenList)
        return;
    const HrListQuery query = buildHrQuery(input());
    // The dialog closes only when runScreenAction reports success. Otherwise it stays open with
    // the same inputs.
    if (runScreenAction(prompter(), QStringLiteral("查询失败!"), [&] { reopenList(query); }))
        accept();
}

} // namespace lumba::hr

#include "moc_UntHR_QryInFrm.cpp"
