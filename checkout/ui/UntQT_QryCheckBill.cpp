/*
 * Query dialog for the settled-bill lists. The constructor puts a date range, a shift, bill-number
 * and card-number ranges, a cashier, a workstation and a place into a four-column grid, with a
 * three-way sort order below. firstShow sets both dates to today and fills the shift list from
 * Sys_BanCi after a blank entry. OK (BtnSave) turns the fields into a SettledBillFilter, stores
 * the statement built from it in Statement and accepts. Exit rejects and leaves Statement as it
 * was.
 */
#include "checkout/ui/UntQT_QryCheckBill.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/ui/ScreenAction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRadioButton>
#include <QSqlRecord>

namespace lumba::checkout {

namespace {

// Gives each text field its object name and a 32 px minimum height, so all rows of the grid line
// up.
QLineEdit *textField(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(32);
    return e;
}

// Date boxes show "yyyy-MM-dd", the same form that filter() writes into the conditions, and open a
// calendar.
QDateEdit *dateField(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setMinimumHeight(32);
    return d;
}

} // namespace

TFrmQT_QryCheckBill::TFrmQT_QryCheckBill(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("FrmQT_QryCheckBill"));
    setWindowTitle(QStringLiteral("单据查询"));
    pgc->setTabText(0, QStringLiteral("单据查询"));
    auto *g = new QGridLayout(queryBox);
    EdtStartDate = dateField(queryBox, QStringLiteral("EdtStartDate"));
    EdtEndDate = dateField(queryBox, QStringLiteral("EdtEndDate"));
    CbxBanCi = new QComboBox(queryBox);
    CbxBanCi->setObjectName(QStringLiteral("CbxBanCi"));
    CbxBanCi->setMinimumHeight(32);
    EdtStartCksn = textField(queryBox, QStringLiteral("EdtStartCksn"));
    EdtEndCksn = textField(queryBox, QStringLiteral("EdtEndCksn"));
    EdtOperator = textField(queryBox, QStringLiteral("EdtOperator"));
    EdtCurPosName = textField(queryBox, QStringLiteral("EdtCurPosName"));
    EdtStartCard = textField(queryBox, QStringLiteral("EdtStartCard"));
    EdtEndCard = textField(queryBox, QStringLiteral("EdtEndCard"));
    EdtRoom = textField(queryBox, QStringLiteral("EdtRoom"));

    int row = 0;
    // Puts one label and field in columns 0–1 and, when b is non-null, a second pair in columns
    // 2–3, then moves down a row. After the seven calls below, row is 7, and the sort box goes
    // there across all four columns.
    const auto pair = [&](const QString &left, QWidget *a, const QString &right, QWidget *b) {
        g->addWidget(new QLabel(left, queryBox), row, 0);
        g->addWidget(a, row, 1);
        if (b) {
            g->addWidget(new QLabel(right, queryBox), row, 2);
            g->addWidget(b, row, 3);
        }
        ++row;
    };
    pair(QStringLiteral("开始日期"), EdtStartDate, QStringLiteral("结束日期"), EdtEndDate);
    pair(QStringLiteral("收银班次"), CbxBanCi, QString(), nullptr);
    pair(QStringLiteral("结帐单号"), EdtStartCksn, QStringLiteral("到"), EdtEndCksn);
    pair(QStringLiteral("收银员姓名"), EdtOperator, QString(), nullptr);
    pair(QStringLiteral("收银计算机名称"), EdtCurPosName, QString(), nullptr);
    pair(QStringLiteral("卡单号从"), EdtStartCard, QStringLiteral("到"), EdtEndCard);
    pair(QStringLiteral("位置号"), EdtRoom, QString(), nullptr);

    auto *orders = new QGroupBox(QStringLiteral("排序"), queryBox);
    auto *ol = new QHBoxLayout(orders);
    rgOrder = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("按结帐单号排序"), QStringLiteral("按卡单号排序"),
                               QStringLiteral("按房床号排序")};
    // Each button's id is its caption index (0 to 2), and filter() casts that id straight to
    // SettledBillFilter::Order. Reordering the captions changes which order each button asks for.
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], orders);
        r->setObjectName(QStringLiteral("rbOrder%1").arg(i));
        rgOrder->addButton(r, i);
        ol->addWidget(r);
    }
    // Checking the first button gives checkedId() a valid id from the start; filter() still turns
    // -1 into 0.
    rgOrder->button(0)->setChecked(true);
    g->addWidget(orders, row, 0, 1, 4);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmQT_QryCheckBill::btnBillClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmQT_QryCheckBill::firstShow()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    CbxBanCi->clear();
    // The blank first entry lets the user choose no shift; filter() then passes an empty shift.
    CbxBanCi->addItem(QString());
    // If the read fails, the prompt is shown and the list keeps only the blank entry.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT banciName FROM Sys_BanCi WHERE MokuanID = 'SN' "
                                                            "ORDER BY ShowOrder, banciName")))
            CbxBanCi->addItem(r.value(0).toString());
    });
}

SettledBillFilter TFrmQT_QryCheckBill::filter() const
{
    SettledBillFilter f;
    f.dateFrom = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.dateTo = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Every text condition is trimmed, so a field holding only spaces is passed as an empty
    // string.
    f.shift = CbxBanCi->currentText().trimmed();
    f.cksnFrom = EdtStartCksn->text().trimmed();
    f.cksnTo = EdtEndCksn->text().trimmed();
    f.operatorName = EdtOperator->text().trimmed();
    f.curPosName = EdtCurPosName->text().trimmed();
    f.cardFrom = EdtStartCard->text().trimmed();
    f.cardTo = EdtEndCard->text().trimmed();
    f.place = EdtRoom->text().trimmed();
    // qMax maps -1, meaning no button checked, to order 0.
    f.order = static_cast<SettledBillFilter::Order>(qMax(0, rgOrder->checkedId()));
    return f;
}

void TFrmQT_QryCheckBill::btnBillClick()
{
    // Statement is set only here; a rejected dialog leaves it as it was, empty on a new dialog.
    Statement = settledBillsFiltered(filter());
    accept();
}

} // namespace lumba::checkout

#include "moc_UntQT_QryCheckBill.cpp"
