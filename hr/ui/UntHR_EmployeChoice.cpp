/*
 * Runs a modal employee picker. The tree of companies and departments on the left filters the list
 * on the right, and the operator confirms either a typed employee number or the listed row. On
 * first show it fills the tree with its signals blocked and lists the employees whose HotelID
 * starts with the operator's hotel id. btnOKClick passes the typed text and the current (or first)
 * row to chooseEmployee, copies the chosen employee into the public out fields and accepts.
 * btnExitClick clears those fields and rejects. An event filter adds the number-pad label, '+' to
 * confirm, Escape to leave, and Enter in the number field.
 */
#include "hr/ui/UntHR_EmployeChoice.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "hr/EmployeeRecords.h"
#include "hr/PickRules.h"
#include "hr/ui/CorpTreeWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

enum PickColumn { PickEmployeSN, PickEmployeName, PickDepartmentName, PickSex };

QList<RowTableModel<Employee>::Column> pickColumns()
{
    return {{QStringLiteral("工号"), [](const Employee &e) -> Cell { return e.EmployeSN; }},
            {QStringLiteral("姓名"), [](const Employee &e) -> Cell { return e.EmployeName; }},
            {QStringLiteral("部门"), [](const Employee &e) -> Cell { return e.DepartmentName; }},
            {QStringLiteral("性别"), [](const Employee &e) -> Cell { return e.Sex; }}};
}

} // namespace

TFrmHR_EmployeChoice::TFrmHR_EmployeChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_EmployeChoice"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(780, 540);
    // Enter is not used to move focus, because eventFilter handles Enter in the number field by
    // confirming the pick.
    setEnterMovesFocus(false);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    lblNumberPad = new QLabel(QStringLiteral("★输工号"), this);
    lblNumberPad->setObjectName(QStringLiteral("lblNumberPad"));
    lblNumberPad->setCursor(Qt::PointingHandCursor);
    lblNumberPad->setMinimumHeight(36);
    lblNumberPad->setStyleSheet(QStringLiteral("color: #1f4e99; text-decoration: underline;"));
    // A QLabel has no click signal, so the mouse release on it is caught in eventFilter.
    lblNumberPad->installEventFilter(this);
    EdtEmployeSN = new QLineEdit(this);
    EdtEmployeSN->setObjectName(QStringLiteral("EdtEmployeSN"));
    EdtEmployeSN->setMinimumHeight(36);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退 出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnOK, btnExit})
        b->setMinimumSize(90, 36);
    top->addWidget(lblNumberPad);
    top->addWidget(EdtEmployeSN, 1);
    top->addWidget(btnOK);
    top->addWidget(btnExit);
    outer->addLayout(top);

    auto *body = new QHBoxLayout;
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleCorpTree(Tv);
    Tv->setFixedWidth(220);
    m_model = new RowTableModel<Employee>(pickColumns(), [](const Employee &e) { return e.EmployeSN; }, this);
    grid = makeRowGrid(this, QStringLiteral("grid"));
    grid->setModel(m_model);
    grid->setColumnWidth(PickEmployeSN, 100);
    grid->setColumnWidth(PickEmployeName, 120);
    grid->setColumnWidth(PickDepartmentName, 160);
    body->addWidget(Tv);
    body->addWidget(grid, 1);
    outer->addLayout(body, 1);

    connect(btnOK, &QPushButton::clicked, this, &TFrmHR_EmployeChoice::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmHR_EmployeChoice::btnExitClick);
    connect(grid, &QTableView::doubleClicked, this, &TFrmHR_EmployeChoice::btnOKClick);
    // currentItemChanged also passes the previous item; only the new one goes to tvChange.
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { tvChange(item); });
}

void TFrmHR_EmployeChoice::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    setWindowTitle(TitleText.isEmpty() ? QStringLiteral("请选择员工") : TitleText);
    {
        // The blocker keeps filling the tree from firing tvChange, which would list a node before
        // the own-company list below is loaded.
        const QSignalBlocker block(Tv);
        fillCorpTree(Tv, context(), true);
    }
    SqlFilter own;
    // likePrefix makes the pattern from the hotel id, with '!' as the escape character the clause
    // names, so the list covers every HotelID starting with the operator's.
    own.andAlso(QStringLiteral("HotelID LIKE ? ESCAPE '!'"), {likePrefix(context().session.hotelId())});
    listEmployees(own);
    EdtEmployeSN->setFocus();
}

void TFrmHR_EmployeChoice::listEmployees(const SqlFilter &filter)
{
    runQuietly(QStringLiteral("employee picker list"), [&] { m_model->setRows(EmployeeRecords(db()).list(filter)); });
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

void TFrmHR_EmployeChoice::tvChange(QTreeWidgetItem *item)
{
    // A null item, for example when the tree is cleared, changes nothing.
    if (!item)
        return;
    item->setExpanded(true);
    const NodeKey key = parseNodeKey(nodeKeyOf(item));
    // The node key's code part and the node's text become the department out fields. A confirmed
    // pick later overwrites both with the chosen employee's department.
    DepartmentSN = key.code;
    DepartmentName = item->text(0);
    listEmployees(nodeFilter(nodeKeyOf(item)));
}

void TFrmHR_EmployeChoice::btnOKClick()
{
    // Without a current index, row is -1 and the first listed row takes its place. listed is null
    // only when the list is empty. chooseEmployee gets both the typed number and this row.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    const Employee *listed = m_model->isRow(row) ? &m_model->row(row) : (m_model->rowCount() > 0 ? &m_model->row(0) : nullptr);
    const auto pick = screenResult(prompter(), QStringLiteral("操作失败!"),
                                   [&] { return chooseEmployee(db(), EdtEmployeSN->text(), listed); });
    // With no result from the call, the dialog stays open.
    if (!pick)
        return;
    // A refusal shows its text, and the number field is selected so the number can be typed again.
    if (pick->outcome != EmployeePick::Outcome::Chosen) {
        prompter().information(EmployeePick::refusalText(pick->outcome));
        EdtEmployeSN->setFocus();
        EdtEmployeSN->selectAll();
        return;
    }
    const Employee &e = *pick->employee;
    HotelID = e.HotelID;
    EmployeSN = e.EmployeSN;
    EmployeName = e.EmployeName;
    ShiftCardCode = e.ShiftCardCode;
    DepartmentSN = e.DepartmentSN;
    DepartmentName = e.DepartmentName;
    // The out fields are set before accept, so the caller reads them after the modal call returns.
    accept();
}

void TFrmHR_EmployeChoice::btnExitClick()
{
    // Clearing EmployeSN is what tells the caller that nothing was chosen.
    HotelID.clear();
    EmployeSN.clear();
    EmployeName.clear();
    DepartmentSN.clear();
    DepartmentName.clear();
    reject();
}

void TFrmHR_EmployeChoice::lblNumberPadClick()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    // An InputText of "n" leaves the field unchanged; any other text replaces what was typed.
    if (pad.InputText != QLatin1String("n"))
        EdtEmployeSN->setText(pad.InputText);
    EdtEmployeSN->setFocus();
}

bool TFrmHR_EmployeChoice::eventFilter(QObject *watched, QEvent *event)
{
    // The pad opens on release, not press. Returning true keeps the label from handling the event
    // further.
    if (watched == lblNumberPad && event->type() == QEvent::MouseButtonRelease) {
        lblNumberPadClick();
        return true;
    }
    // Keys from any widget in this window are taken, so '+' and Escape work wherever the focus is.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Matching the key's text rather than its code catches '+' from either the main keys or
        // the keypad.
        if (key->text() == QLatin1String("+")) {
            btnOKClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            btnExitClick();
            return true;
        }
        // Enter in the number field moves focus on and then confirms, the same as OK.
        if (watched == EdtEmployeSN && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            btnOKClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::hr

#include "moc_UntHR_EmployeChoice.cpp"
