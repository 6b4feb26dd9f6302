/*
 * Shows two skin checks of one customer and body part side by side. The customer code comes from
 * the picker or from pressing Enter in the code field, and the part comes from a phrase lookup.
 * btnFindClick loads the matching checks into m_found, which both halves' lookup lists read.
 * Because each half has its own TypedLookupList over that shared list, each half can point at a
 * different check. A row change in either list refreshes that half through showHalf, which also
 * reads its photos, and print() opens the report for a half's check.
 */
#include "customer/ui/UntCs_ShinCompare.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/LookupList.h"
#include "core/ui/ScreenAction.h"
#include "customer/SkinBaseData.h"
#include "customer/ui/SkinWidgets.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Makes a read-only line edit for fields that are only filled from a check.
QLineEdit *readOnlyField(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumHeight(30);
    return e;
}

} // namespace

TFrmCs_ShinCompare::TFrmCs_ShinCompare(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinCompare"));
    setWindowTitle(QStringLiteral("肤质比较"));
    pgc->setTabText(0, QStringLiteral("肤质比较"));
    btnAdd->hide();
    BtnSave->setText(QStringLiteral("印检测单一"));
    btnDel->setText(QStringLiteral("印检测单二"));
    // The second print button after the first.
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        bar->removeWidget(btnDel);
        bar->insertWidget(bar->indexOf(BtnSave) + 1, btnDel);
    }

    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);
    auto *find = new QHBoxLayout;
    EdtClientCode = new QLineEdit(TabSheet1);
    EdtClientCode->setObjectName(QStringLiteral("EdtClientCode"));
    EdtClientCode->setMinimumHeight(32);
    btnChoiceClient = new QPushButton(QStringLiteral("..."), TabSheet1);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumSize(40, 32);
    btnChoiceClient->setAutoDefault(false);
    EdtClientName = readOnlyField(TabSheet1, QStringLiteral("EdtClientName"));
    // m_parts is filled through the out-pointer and opened in FormShow.
    EdtBuWei = makeSkinPhraseLookup(this, TabSheet1, QStringLiteral("EdtBuWei"), SkinItemType::BodyPart,
                                    QStringLiteral("部位"), &m_parts);
    btnFind = new QPushButton(QStringLiteral("查找"), TabSheet1);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setMinimumSize(80, 32);
    btnFind->setAutoDefault(false);
    find->addWidget(new QLabel(QStringLiteral("客户编号"), TabSheet1));
    find->addWidget(EdtClientCode, 2);
    find->addWidget(btnChoiceClient);
    find->addWidget(EdtClientName, 2);
    find->addWidget(new QLabel(QStringLiteral("部位"), TabSheet1));
    find->addWidget(EdtBuWei, 2);
    find->addWidget(btnFind);
    page->addLayout(find);

    auto *sides = new QHBoxLayout;
    sides->setSpacing(4);
    for (int h = 0; h < 2; ++h) {
        Half &half = halves[h];
        const QString suffix = h == 0 ? QStringLiteral("One") : QStringLiteral("Two");
        half.panel = new QGroupBox(h == 0 ? QStringLiteral("检测单一") : QStringLiteral("检测单二"), TabSheet1);
        half.panel->setObjectName(QStringLiteral("pnl") + suffix);
        auto *l = new QVBoxLayout(half.panel);
        // The source lambda returns m_found each time the list opens, so open() after a search
        // re-reads it. The first field set names CheckLsh, the field that setReturnFieldName and
        // chooseCheck's locate refer to; the second set gives the 检测单号 and 检测时间 columns.
        half.checks = new TypedLookupList<SkinCheck>(
            [this] { return m_found; },
            {{QStringLiteral("CheckLsh"), [](const SkinCheck &c) { return c.CheckLsh; }},
             {QStringLiteral("CreateDate"), [](const SkinCheck &c) { return c.CreateDate; }}},
            {{QStringLiteral("检测单号"), [](const SkinCheck &c) -> Cell { return c.CheckLsh; }},
             {QStringLiteral("检测时间"), [](const SkinCheck &c) -> Cell { return c.CreateDate; }}},
            this);
        half.EdtCheckLsh = new TCodeEdMlt(half.panel);
        half.EdtCheckLsh->setObjectName(QStringLiteral("EdtCheckLsh") + suffix);
        half.EdtCheckLsh->setMinimumHeight(30);
        half.EdtCheckLsh->setCodeQuery(half.checks);
        half.EdtCheckLsh->setReturnFieldName(QStringLiteral("CheckLsh"));
        half.EdtCheckLsh->setGridWidth(300);
        half.EdtCheckLsh->setPrompter(&prompter());
        half.EdtBuWeiStatus = readOnlyField(half.panel, QStringLiteral("EdtBuWeiStatus") + suffix);
        half.EdtWaiterName = readOnlyField(half.panel, QStringLiteral("EdtWaiterName") + suffix);
        half.EdtCreateDate = readOnlyField(half.panel, QStringLiteral("EdtCreateDate") + suffix);
        half.EdtOperator = readOnlyField(half.panel, QStringLiteral("EdtOperator") + suffix);
        auto *form = new QGridLayout;
        form->addWidget(new QLabel(QStringLiteral("检测单号"), half.panel), 0, 0);
        form->addWidget(half.EdtCheckLsh, 0, 1);
        form->addWidget(new QLabel(QStringLiteral("部位状态"), half.panel), 0, 2);
        form->addWidget(half.EdtBuWeiStatus, 0, 3);
        form->addWidget(new QLabel(QStringLiteral("检测员"), half.panel), 1, 0);
        form->addWidget(half.EdtWaiterName, 1, 1);
        form->addWidget(new QLabel(QStringLiteral("检测时间"), half.panel), 1, 2);
        form->addWidget(half.EdtCreateDate, 1, 3);
        form->addWidget(new QLabel(QStringLiteral("登记员"), half.panel), 2, 0);
        form->addWidget(half.EdtOperator, 2, 1);
        form->setColumnStretch(1, 1);
        form->setColumnStretch(3, 1);
        l->addLayout(form);
        auto *photos = new QHBoxLayout;
        for (int slot = 0; slot < 2; ++slot) {
            // The names come out as imgOne1, imgOne2, imgTwo1 and imgTwo2.
            half.imgPhoto[slot] = makeSkinPhotoBox(half.panel, QStringLiteral("img%1%2").arg(suffix).arg(slot + 1));
            photos->addWidget(skinGroup(half.panel, slot == 0 ? QStringLiteral("部位照片一") : QStringLiteral("部位照片二"),
                                        half.imgPhoto[slot]));
        }
        l->addLayout(photos, 3);
        half.EdtNoticeLog = new QTextEdit(half.panel);
        half.EdtDoctorRxLog = new QTextEdit(half.panel);
        half.EdtNoticeLog->setObjectName(QStringLiteral("EdtNoticeLog") + suffix);
        half.EdtDoctorRxLog->setObjectName(QStringLiteral("EdtDoctorRxLog") + suffix);
        auto *texts = new QHBoxLayout;
        for (QTextEdit *t : {half.EdtNoticeLog, half.EdtDoctorRxLog})
            t->setReadOnly(true);
        texts->addWidget(skinGroup(half.panel, QStringLiteral("注意事项"), half.EdtNoticeLog));
        texts->addWidget(skinGroup(half.panel, QStringLiteral("处理方法"), half.EdtDoctorRxLog));
        l->addLayout(texts, 2);
        sides->addWidget(half.panel, 1);
        // h is captured by value, so each list refreshes only its own half.
        connect(half.checks, &LookupList::currentRowChanged, this, [this, h] { showHalf(h); });
    }
    page->addLayout(sides, 1);

    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_ShinCompare::btnChoiceClientClick);
    // Only Enter triggers the lookup; typing alone does not.
    connect(EdtClientCode, &QLineEdit::returnPressed, this, &TFrmCs_ShinCompare::EdtClientCodeKeyDown);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_ShinCompare::btnFindClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ShinCompare::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_ShinCompare::btnDelClick);
}

void TFrmCs_ShinCompare::firstShow()
{
    FormShow();
}

void TFrmCs_ShinCompare::FormShow()
{
    runQuietly(QStringLiteral("肤质比较"), [&] { m_parts->open(); });
    // Half one is pinned to half the window width and half two takes the rest. For example, a
    // width of 1200 gives 600. resizeEvent repeats this.
    halves[0].panel->setFixedWidth(width() / 2);
}

void TFrmCs_ShinCompare::resizeEvent(QResizeEvent *e)
{
    TFrmPub_UntRightMain::resizeEvent(e);
    halves[0].panel->setFixedWidth(width() / 2);
}

void TFrmCs_ShinCompare::btnChoiceClientClick()
{
    if (const auto c = pickSkinCustomer(context(), prompter(), this)) {
        EdtClientCode->setText(c->CardFaceID);
        EdtClientName->setText(c->ClientName);
    }
}

void TFrmCs_ShinCompare::EdtClientCodeKeyDown()
{
    // The lookup needs the head-office connection and stops if it cannot be opened.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    std::optional<SkinCustomer> client;
    runScreenAction(prompter(), QStringLiteral("查询失败!"),
                    [&] { client = skinNonMemberClient(context().PubDM.ZdAdoConn(), EdtClientCode->text()); });
    if (client) {
        // A found client replaces the typed code with its CardCode. The picker, by contrast, puts
        // CardFaceID into the same field.
        EdtClientCode->setText(client->CardCode);
        EdtClientName->setText(client->ClientName);
    }
}

void TFrmCs_ShinCompare::btnFindClick()
{
    EdtBuWei->commitText();
    const QString part = EdtBuWei->text().trimmed();
    // A part is required, and an empty part list gets the same message. The customer code is
    // passed to the search as it is, even when blank.
    if (part.isEmpty() || m_parts->isEmpty()) {
        prompter().information(QStringLiteral("请选择部位!"));
        return;
    }
    // Photos are blanked before the query, so after a failed search the old texts remain but the
    // photos are gone.
    for (Half &h : halves)
        for (QLabel *img : h.imgPhoto)
            showSkinPhoto(img, {});
    QList<SkinCheck> found;
    if (!runScreenAction(prompter(), QStringLiteral("查询失败!"),
                         [&] { found = SkinChecks(context().operatorDesk()).ofCustomerAndPart(EdtClientCode->text(), part); }))
        return;
    // m_found changes only after a successful search.
    m_found = found;
    for (int h = 0; h < 2; ++h) {
        // Reopening makes each list read the new m_found. Both halves start on row 0, showing the
        // same check until the user picks another, or on -1 when nothing was found. Calling
        // showHalf explicitly refreshes the half even when the row number does not change.
        halves[h].checks->open();
        halves[h].checks->setCurrentRow(m_found.isEmpty() ? -1 : 0);
        showHalf(h);
    }
}

bool TFrmCs_ShinCompare::chooseCheck(int half, const QString &checkLsh)
{
    // This returns whatever locate reports for the CheckLsh field.
    return halves[half].checks->locate(QStringLiteral("CheckLsh"), checkLsh);
}

const SkinCheck *TFrmCs_ShinCompare::shown(int half) const
{
    const TypedLookupList<SkinCheck> *list = halves[half].checks;
    // The result is null before the first search opens the list, and whenever the list has no
    // current row.
    return list->isOpen() && list->hasCurrent() ? &list->current() : nullptr;
}

void TFrmCs_ShinCompare::showHalf(int h)
{
    Half &half = halves[h];
    const SkinCheck *c = shown(h);
    // A default check blanks the half when nothing is current.
    const SkinCheck none;
    const SkinCheck &check = c ? *c : none;
    // Both the code and the visible text are set so the editor shows the check's CheckLsh.
    half.EdtCheckLsh->setCodeText(check.CheckLsh);
    half.EdtCheckLsh->setText(check.CheckLsh);
    half.EdtBuWeiStatus->setText(check.BuWeiStatus);
    half.EdtWaiterName->setText(check.WaiterName);
    half.EdtCreateDate->setText(check.CreateDate);
    half.EdtOperator->setText(check.Operator);
    setSkinRichText(half.EdtNoticeLog, check.NoticeLog);
    setSkinRichText(half.EdtDoctorRxLog, check.DoctorRxLog);
    SkinPhotos photos;
    // Photos are read only for a check on show; otherwise the empty SkinPhotos blanks both labels.
    if (c)
        runQuietly(QStringLiteral("肤质比较"), [&] { photos = SkinChecks(context().operatorDesk()).photos(c->CheckLsh); });
    showSkinPhoto(half.imgPhoto[0], photos.one);
    showSkinPhoto(half.imgPhoto[1], photos.two);
}

void TFrmCs_ShinCompare::print(int half)
{
    // A half with no check prints nothing.
    if (const SkinCheck *c = shown(half))
        showSkinReport(context(), this, QStringLiteral("SkinCheckDetail"), c->CheckLsh);
}

} // namespace lumba::customer

#include "moc_UntCs_ShinCompare.cpp"
