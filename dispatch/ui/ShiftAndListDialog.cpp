/*
 * Lays out the two-half plate dialog that concrete dialogs derive from. The constructor builds the
 * two group boxes with their grid layouts, the shift and queue combo boxes and the three buttons,
 * and it wires the OK buttons to the pure virtual handlers. A derived constructor then adds its
 * own rows to shiftGrid and listGrid, calls addCodesRows for the numbers box and ends with
 * placeButtons. FormKeyDown maps Enter and PgDn to the same handlers that the two OK buttons call.
 */
#include "dispatch/ui/ShiftAndListDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

ShiftAndListDialog::ShiftAndListDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title,
                                       const QString &shiftHalf, const QString &listHalf)
    : PlateDialog(ctx, parent, objectName, title)
{
    auto *layout = new QVBoxLayout(this);
    auto *halves = new QHBoxLayout;
    layout->addLayout(halves);
    QGroupBox *shiftBox = group(shiftHalf);
    shiftGrid = new QGridLayout(shiftBox);
    QGroupBox *listBox = group(listHalf);
    listGrid = new QGridLayout(listBox);
    halves->addWidget(shiftBox);
    halves->addWidget(listBox);
    CbxBanCi = shiftList(QStringLiteral("CbxBanCi"));
    CbxShift = queueList(QStringLiteral("CbxShift"));
    shiftGrid->addWidget(label(QStringLiteral("班次")), 0, 0);
    shiftGrid->addWidget(CbxBanCi, 0, 1);
    shiftGrid->addWidget(label(QStringLiteral("队列")), 1, 0);
    shiftGrid->addWidget(CbxShift, 1, 1);
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("PgDn 确定"));
    btnPerOK = button(QStringLiteral("btnPerOK"), QStringLiteral("Enter 确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("Esc 关闭"));
    // Only the exit button goes in the bottom row. btnOK and btnPerOK wait for placeButtons, which
    // puts them inside their halves.
    addButtonRow(layout, {btnExit});
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnPerOK, &QPushButton::clicked, this, [this] { btnPerOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void ShiftAndListDialog::addCodesRows(int row)
{
    // EdtWaiterCode exists only after this runs, and firstShow gives it the focus, so a derived
    // dialog must call addCodesRows before it is shown.
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), true);
    listGrid->addWidget(label(QStringLiteral("工号")), row, 0);
    listGrid->addWidget(EdtWaiterCode, row, 1);
    listGrid->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")), row + 1, 0, 1, 2);
}

void ShiftAndListDialog::firstShow()
{
    fillLists();
    EdtWaiterCode->setFocus();
}

bool ShiftAndListDialog::takeBusinessDay()
{
    // When GetBusinessDate fails, the dialog is rejected and the application's event loop is told
    // to exit with code 1. The caller gets false and must stop building the window.
    if (GetBusinessDate())
        return true;
    reject();
    QCoreApplication::exit(1);
    return false;
}

void ShiftAndListDialog::placeButtons()
{
    // Both buttons stand on one line, at the foot of their halves.
    const int row = qMax(shiftGrid->rowCount(), listGrid->rowCount());
    shiftGrid->setRowStretch(row, 1);
    listGrid->setRowStretch(row, 1);
    shiftGrid->addWidget(btnOK, row + 1, 1, Qt::AlignRight);
    listGrid->addWidget(btnPerOK, row + 1, 1, Qt::AlignRight);
}

bool ShiftAndListDialog::FormKeyDown(QKeyEvent *key)
{
    // Enter goes to the listed-technicians handler and PgDn to the whole-shift handler. Returning
    // true marks the key as handled; any other key gives false.
    if (isEnter(key)) {
        btnPerOKClick();
        return true;
    }
    if (key->key() == Qt::Key_PageDown) {
        btnOKClick();
        return true;
    }
    return false;
}

} // namespace lumba::dispatch

#include "moc_ShiftAndListDialog.cpp"
