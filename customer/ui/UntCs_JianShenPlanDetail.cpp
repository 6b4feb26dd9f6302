/*
 * Edits one fitness plan in a two-page dialog: a form page with the customer, the training item
 * and the plan figures, and a rich-text training log page. fill copies a FitnessPlan into the
 * widgets and keeps it as m_record. record() starts from m_record and overwrites it from the
 * widgets, so any field without a widget keeps its loaded value. The rows are the list window's
 * model, held by reference, so showRow, deleteRow and saves act on the grid the list shows. The
 * training item combo is filled once, in firstShow, and fill matches a plan's item code against
 * its data.
 */
#include "customer/ui/UntCs_JianShenPlanDetail.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/RichTextDialog.h"
#include "customer/FitnessItems.h"
#include "customer/ui/MemberCardReadButtons.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_JianShenPlanDetail::TFrmCs_JianShenPlanDetail(AppContext &ctx, RowTableModel<FitnessPlan> &rows, QWidget *parent)
    : TFrmCs_RecordDetail(ctx, parent, QStringLiteral("TFrmCs_JianShenPlanDetail"), QStringLiteral("健身计划管理")),
      m_rows(rows)
{
    resize(860, 560);
    pgc->setTabText(0, QStringLiteral(">> 健身计划"));
    QGridLayout *g = formGrid();
    EdtCardCode = addField(g, TabSheet1, 0, 0, QStringLiteral("客户编号"), "EdtCardCode");
    btnChoiceClient = new QPushButton(QStringLiteral("选择客户"), TabSheet1);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumHeight(32);
    btnChoiceClient->setAutoDefault(false);
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    g->addWidget(btnChoiceClient, 0, 2);
    cardButtons = new MemberCardReadButtons(ctx, prompter(), TabSheet1);
    g->addWidget(cardButtons, 0, 3, 1, 3);
    EdtClientName = addField(g, TabSheet1, 1, 0, QStringLiteral("客户姓名"), "EdtClientName");
    EdtCreateDate = addField(g, TabSheet1, 1, 1, QStringLiteral("制定日期"), "EdtCreateDate");
    CmbJsItem = new QComboBox(TabSheet1);
    CmbJsItem->setObjectName(QStringLiteral("CmbJsItem"));
    CmbJsItem->setMinimumHeight(32);
    g->addWidget(new QLabel(QStringLiteral("训练项目"), TabSheet1), 2, 0, Qt::AlignRight);
    g->addWidget(CmbJsItem, 2, 1);
    EdtStartDate = addField(g, TabSheet1, 3, 0, QStringLiteral("计划开始"), "EdtStartDate");
    EdtEndDate = addField(g, TabSheet1, 3, 1, QStringLiteral("计划结束"), "EdtEndDate");
    EdtNanDu = addField(g, TabSheet1, 4, 0, QStringLiteral("训练难度"), "EdtNanDu");
    EdtCiShu = addField(g, TabSheet1, 4, 1, QStringLiteral("次数"), "EdtCiShu");
    EdtSuDu = addField(g, TabSheet1, 5, 0, QStringLiteral("速度"), "EdtSuDu");
    EdtJuLi = addField(g, TabSheet1, 5, 1, QStringLiteral("距离"), "EdtJuLi");
    EdtZhongLiang = addField(g, TabSheet1, 6, 0, QStringLiteral("重量"), "EdtZhongLiang");
    EdtHaoMa = addField(g, TabSheet1, 6, 1, QStringLiteral("适应号码"), "EdtHaoMa");
    EdtZhuShu = addField(g, TabSheet1, 7, 0, QStringLiteral("组数"), "EdtZhuShu");
    EdtOperator = addField(g, TabSheet1, 7, 1, QStringLiteral("制定人"), "EdtOperator");
    EdtMemo = addField(g, TabSheet1, 8, 0, QStringLiteral("备注"), "EdtMemo");
    g->addWidget(EdtMemo, 8, 1, 1, 5);
    // Row 9 is left empty and takes the spare height, which keeps the fields at the top of the
    // page.
    g->setRowStretch(9, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto *log = new QWidget(pgc);
    log->setObjectName(QStringLiteral("TabSheet2"));
    auto *logLayout = new QVBoxLayout(log);
    EdtOperateLog = new QTextEdit(log);
    EdtOperateLog->setObjectName(QStringLiteral("EdtOperateLog"));
    EdtOperateLog->setToolTip(QStringLiteral("双击打开编辑器"));
    logLayout->addWidget(EdtOperateLog, 1);
    pgc->addTab(log, QStringLiteral(">> 健身日志"));

    // Each of these line edits is passed to the base class's watch. The combo is not among them,
    // so its changes are marked pending by the connection just below.
    for (QLineEdit *e : {EdtCardCode, EdtClientName, EdtCreateDate, EdtStartDate, EdtEndDate, EdtNanDu, EdtCiShu, EdtSuDu,
                         EdtJuLi, EdtZhongLiang, EdtHaoMa, EdtZhuShu, EdtOperator, EdtMemo})
        watch(e);
    watch(EdtOperateLog);
    connect(CmbJsItem, &QComboBox::currentIndexChanged, this, [this] { markPending(); });
    // Enter in the customer number runs the card lookup; Enter in any other watched line edit
    // moves focus on.
    enter = [this](QLineEdit *field) {
        if (field == EdtCardCode)
            EdtCardCodeKeyDown();
        else
            focusNextChild();
    };
    // Mouse double clicks go to the text edit's viewport, not to the edit itself, so the filter is
    // installed there; eventFilter compares against the viewport.
    EdtOperateLog->viewport()->installEventFilter(this);
    // The card buttons write into the number field and then call lookUp. The code they pass is
    // ignored, because FindMemberCard reads the field.
    cardButtons->cardField = EdtCardCode;
    cardButtons->lookUp = [this](const QString &) { FindMemberCard(); };
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_JianShenPlanDetail::btnChoiceClientClick);
}

void TFrmCs_JianShenPlanDetail::firstShow()
{
    // Every training item, stopped ones too, after an empty entry: none.
    QList<FitnessItem> items;
    // The result is ignored, so if the read fails the combo holds only the empty entry.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { items = FitnessItems(context().db(), context().clock).items(); });
    // Index 0 is the empty "none" entry. Every item follows it, with its code stored as the data
    // that fill searches and record() reads back.
    CmbJsItem->addItem(QString(), QString());
    for (const FitnessItem &i : items)
        CmbJsItem->addItem(i.JsItemName, i.JsItemCode);
    TFrmCs_RecordDetail::firstShow();
}

FitnessPlans TFrmCs_JianShenPlanDetail::plans()
{
    return FitnessPlans(context().operatorDesk());
}

bool TFrmCs_JianShenPlanDetail::eventFilter(QObject *watched, QEvent *event)
{
    // The base window filters the whole application, so this can run
    // before the log field is made.
    if (event->type() == QEvent::MouseButtonDblClick && EdtOperateLog && watched == EdtOperateLog->viewport()) {
        EdtOperateLogDblClick();
        // Returning true consumes the double click, so the text edit does not also handle it.
        return true;
    }
    return TFrmCs_RecordDetail::eventFilter(watched, event);
}

void TFrmCs_JianShenPlanDetail::EdtOperateLogDblClick()
{
    // The dialog edits a copy of the HTML, and the field is replaced only when the dialog is
    // accepted; cancelling leaves the log unchanged.
    RichTextDialog dlg(QStringLiteral("健身日志"), EdtOperateLog->toHtml(), this);
    if (dlg.exec() == QDialog::Accepted)
        EdtOperateLog->setHtml(dlg.html());
}

void TFrmCs_JianShenPlanDetail::fill(const FitnessPlan &p)
{
    m_record = p;
    EdtCardCode->setText(p.CardFaceID);
    EdtClientName->setText(p.ClientName);
    EdtCreateDate->setText(p.CreateDate);
    // A code the combo does not hold is appended as a new entry, labelled with the plan's item
    // name or, if that is empty, with the code. Saving the plan unchanged then keeps that code.
    int item = CmbJsItem->findData(p.JsItemCode);
    if (item < 0) {
        CmbJsItem->addItem(p.JsItemName.isEmpty() ? p.JsItemCode : p.JsItemName, p.JsItemCode);
        item = CmbJsItem->count() - 1;
    }
    CmbJsItem->setCurrentIndex(item);
    EdtStartDate->setText(p.StartDate);
    EdtEndDate->setText(p.EndDate);
    EdtNanDu->setText(p.NanDu);
    EdtCiShu->setText(p.CiShu);
    EdtSuDu->setText(p.SuDu);
    EdtJuLi->setText(p.JuLi);
    EdtZhongLiang->setText(p.ZhongLiang);
    EdtHaoMa->setText(p.HaoMa);
    EdtZhuShu->setText(p.ZhuShu);
    EdtOperator->setText(p.Operator);
    EdtMemo->setText(p.Memo);
    setRichText(EdtOperateLog, p.OperateLog);
    // Every record shown starts on the form page, whichever page was open before.
    pgc->setCurrentIndex(0);
    EdtCardCode->setFocus();
}

void TFrmCs_JianShenPlanDetail::showRow(int row)
{
    fill(m_rows.row(row));
}

void TFrmCs_JianShenPlanDetail::showNewRecord()
{
    fill(plans().newPlan());
}

bool TFrmCs_JianShenPlanDetail::deleteRow(int row)
{
    // The store's remove runs, keyed by JsOpLsh, before dropRow is called; dropRow receives its
    // outcome together with the row.
    return dropRow(m_rows, row, plans().remove(m_rows.row(row).JsOpLsh));
}

FitnessPlan TFrmCs_JianShenPlanDetail::record() const
{
    // The copy carries over everything the form does not show, such as JsOpLsh and JsItemName,
    // which no widget writes.
    FitnessPlan p = m_record;
    // The number and the dates are trimmed; the names, figures and memo are kept exactly as typed.
    p.CardFaceID = EdtCardCode->text().trimmed();
    p.ClientName = EdtClientName->text();
    p.CreateDate = EdtCreateDate->text().trimmed();
    p.JsItemCode = CmbJsItem->currentData().toString();
    p.StartDate = EdtStartDate->text().trimmed();
    p.EndDate = EdtEndDate->text().trimmed();
    p.NanDu = EdtNanDu->text();
    p.CiShu = EdtCiShu->text();
    p.SuDu = EdtSuDu->text();
    p.JuLi = EdtJuLi->text();
    p.ZhongLiang = EdtZhongLiang->text();
    p.HaoMa = EdtHaoMa->text();
    p.ZhuShu = EdtZhuShu->text();
    p.Operator = EdtOperator->text();
    p.Memo = EdtMemo->text();
    p.OperateLog = richTextOf(EdtOperateLog);
    return p;
}

void TFrmCs_JianShenPlanDetail::EdtCardCodeKeyDown()
{
    FindMemberCard();
}

void TFrmCs_JianShenPlanDetail::FindMemberCard()
{
    // takeMember is given m_record as well as both fields, so the looked-up holder reaches the
    // record that record() and the save start from.
    takeMember(m_record, EdtCardCode, EdtClientName);
}

void TFrmCs_JianShenPlanDetail::btnChoiceClientClick()
{
    // The lookup runs only when the picker reports that it put a card number into the field.
    if (pickCardInto(EdtCardCode))
        FindMemberCard();
}

void TFrmCs_JianShenPlanDetail::BtnSaveClick()
{
    const FitnessPlan edited = record();
    // The edited plan is built once, so the check and the save see the same values. saveChecked
    // also gets the plan as it was loaded, and a save that goes through a fresh FitnessPlans.
    saveChecked(m_rows, m_record, edited, FitnessPlans::check(edited), [this](FitnessPlan &p) { return plans().save(p); });
}

} // namespace lumba::customer

#include "moc_UntCs_JianShenPlanDetail.cpp"
