/*
 * Builds the global settings window: fieldPages describes four pages of fields, each bound to one
 * of the settings rows picked by Row, and the constructor turns them into tabs through a
 * Settings::Binder, placing a hand-built picture page in as the fourth tab. The picture page keeps
 * two PictureChoice values, m_logo and m_cover, filled from the stored JPEG columns on first show
 * or from files the operator picks. BtnSaveClick validates the system row, applies the gifts rule
 * to the config row, refreshes the editors, and then passes the rows and both picture choices to
 * GlobalSettings::saveGlobal.
 */
#include "core/ui/admin/UntSys_System.h"
#include "core/DataModules.h"
#include "core/Prompter.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

using Settings::Field;
using Settings::Group;
using Settings::Page;
using Settings::Row;
using Settings::opts;
using Settings::yesNoField;
using K = Field::Kind;

namespace {

const QString kTitle = QStringLiteral("全局系统变量设置，对局域网内安装了该软件的计算机有效  ");
// Two filter entries, .jpg and .jpeg, each with a lower-case and a capitalised extension, matching
// the JPEG decode used for stored pictures.
const QString kPictureFilter = QStringLiteral("JPEG Image File (*.jpg *.Jpg);;JPEG Image File (*.jpeg *.Jpeg)");


} // namespace

// Each Field gives its kind, the Row that picks the dataset, the column, the label, then optional
// choices and a unit suffix; yesNoField is the shorthand for a yes/no choice. The list holds pages
// one, two, three and five, while page four is added by the constructor.
QList<Page> TFrmSys_System::fieldPages()
{
    // Shared choice lists: inTakings serves both fields of page one's last group, beforeAfter
    // serves isCalGiftsMoney and isCalServiceMoney. Each option pairs a label with the code stored
    // in the column, e.g. picking 折扣前 writes "y".
    const auto inTakings = opts({{"计入营业额", "YW"}, {"不计入营业额", "NW"}});
    const auto beforeAfter = opts({{"折扣前", "y"}, {"折扣后", "n"}});
    // Page one mixes rows: the bill print and business-day groups sit on Row::Sys, the front-desk
    // group switches between Row::SN and Row::Sys field by field, and the last group is Row::SN
    // only.
    Page one{QStringLiteral("设置一"),
             {{QStringLiteral("结帐印单信息"),
               {{K::Text, Row::Sys, QStringLiteral("HotelName"), QStringLiteral("打印在帐单上的公司名称")},
                {K::Text, Row::Sys, QStringLiteral("FootnoteOne"), QStringLiteral("打印脚注一")},
                {K::Text, Row::Sys, QStringLiteral("FootnoteTwo"), QStringLiteral("打印脚注二")},
                yesNoField(Row::Sys, QStringLiteral("isPrintByGroup"), QStringLiteral("帐单格式中,打印结帐单时,消费项目是否按类别分组")),
                yesNoField(Row::Sys, QStringLiteral("isPrintZSC"), QStringLiteral("帐单上是否打印赠送项目"))}},
              {QStringLiteral("营业日设置"),
               {{K::Time, Row::Sys, QStringLiteral("DayStartTime"), QStringLiteral("财务营业日开始时间从")},
                {K::Time, Row::Sys, QStringLiteral("DayEndTime"), QStringLiteral("到")},
                {K::Note, Row::Sys, QString(),
                 QStringLiteral("时间为24小时制，格式 HH:mm（例如 06:00）。在这段时间内结帐的单据算作同一个营业日，"
                                "由营业日的班次和时间确定项目的销售时间；时间以数据库服务器的时间为准。")}}},
              {QStringLiteral("前台参数"),
               {{K::Radio, Row::SN, QStringLiteral("TeJiaFlag"), QStringLiteral("项目特价时间衡量标准"),
                 opts({{"以下单时间为准", "y"}, {"以开单时间为准", "n"}})},
                yesNoField(Row::SN, QStringLiteral("isOpenHandXd"), QStringLiteral("快速派工的房床未开房，是否同时开房下单")),
                yesNoField(Row::SN, QStringLiteral("isJzCanAgio"), QStringLiteral("加钟下单项目在结帐时是否允许打折")),
                {K::Radio, Row::SN, QStringLiteral("isInputCardHao"), QStringLiteral("开单时是否须输入卡单号"),
                 opts({{"不输卡单号", "n"}, {"必输卡单号", "s"}})},
                yesNoField(Row::Sys, QStringLiteral("IsAvgPriceWriteToChengBen"),
                           QStringLiteral("货品库存的移动加权价是否作为对应货品的成本价(采购价)")),
                {K::Radio, Row::Sys, QStringLiteral("PinyinmaMode"), QStringLiteral("消费项目和物品拼音码设置"),
                 opts({{"全拼(例:jiroudanfan)", "0"}, {"声母(例:jrdf)", "1"}})},
                {K::Int, Row::Sys, QStringLiteral("GCancelItemMinute"), QStringLiteral("计时项目下单，多少分钟后无权限的不能取消"),
                 {}, QStringLiteral("分钟")},
                {K::Int, Row::Sys, QStringLiteral("GNumberMinute"), QStringLiteral("项目下单，多少分钟后无权限的不能改数量"), {},
                 QStringLiteral("分钟")}}},
              {QStringLiteral("技师小费/跑单/签单/经理餐与营业额的关系"),
               {{K::Radio, Row::SN, QStringLiteral("isQdPDJlcInCw"),
                 QStringLiteral("签单+赠送充值卡+跑单+经理餐结算方式与营业额关系"), inTakings},
                {K::Radio, Row::SN, QStringLiteral("isWatierFeeInCw"), QStringLiteral("技师小费与营业额关系"), inTakings}}}}};

    // Page two is on Row::SN throughout; IsDefaultLtAgio stores one of the codes "0" to "7", and
    // the "<=1" after WaiterTcRate is its unit text.
    Page two{QStringLiteral("设置二"),
             {{QStringLiteral("退单/赠送原因是否必填"),
               {yesNoField(Row::SN, QStringLiteral("isItemCancelAudit"), QStringLiteral("单项取消是否选择取消原因")),
                yesNoField(Row::SN, QStringLiteral("isAllCancelAudit"), QStringLiteral("整单取消是否选择取消原因")),
                yesNoField(Row::SN, QStringLiteral("isGiveReason"), QStringLiteral("赠送是否选择赠送原因"))}},
              {QStringLiteral("结帐时缺省的零头折扣"),
               {{K::Radio, Row::SN, QStringLiteral("IsDefaultLtAgio"), QString(),
                 opts({{"不抹零", "0"},
                       {"抹去小于10元的零头", "1"},
                       {"抹去小于5元的零头", "2"},
                       {"抹去小于1元的零头", "3"},
                       {"四舍五入到元", "4"},
                       {"向后取整到元", "5"},
                       {"四舍五入到角", "6"},
                       {"向后取整到角", "7"}})},
                yesNoField(Row::SN, QStringLiteral("isAppendMoneyAgio"), QStringLiteral("附加费是否参与总金额折扣率折扣")),
                yesNoField(Row::SN, QStringLiteral("isServerMoneyAgio"), QStringLiteral("服务费费是否参与总金额折扣率折扣")),
                {K::Radio, Row::SN, QStringLiteral("isCalGiftsMoney"), QStringLiteral("参与赠劵折扣计算的项目费用标准"), beforeAfter},
                {K::Radio, Row::SN, QStringLiteral("isCalServiceMoney"), QStringLiteral("参与服务费率计算的项目费用标准"),
                 beforeAfter}}},
              {QStringLiteral("签单/赠送等下列操作是否需要审核"),
               {yesNoField(Row::SN, QStringLiteral("isItemCancel"), QStringLiteral("单项取消操作")),
                yesNoField(Row::SN, QStringLiteral("isAllCancel"), QStringLiteral("整单取消操作")),
                yesNoField(Row::SN, QStringLiteral("isGuazhangAudit"), QStringLiteral("挂帐结帐操作")),
                yesNoField(Row::SN, QStringLiteral("isGiveAudit"), QStringLiteral("项目赠送操作")),
                yesNoField(Row::SN, QStringLiteral("isQianDanAudit"), QStringLiteral("签单结帐操作")),
                yesNoField(Row::SN, QStringLiteral("isPaoDanAudit"), QStringLiteral("跑单结帐操作")),
                yesNoField(Row::SN, QStringLiteral("isAgioAudit"),
                           QStringLiteral("结帐时卡类折扣率小于收银员的允许折扣率,是否需审核"))}},
              {QStringLiteral("技师销售额提成：业绩与折扣赠送的关系"),
               {{K::Radio, Row::SN, QStringLiteral("isJsYjZsXs"), QString(),
                 opts({{"1、业绩 = 项目销售数量 * 单价", "0"},
                       {"2、业绩 = (项目销售数量 - 项目赠送数量) * 单价 * 折扣率", "1"}})}}},
              {QStringLiteral("技师项目提成：提成与(项目折扣率*总金额折扣率)的折扣关系"),
               {{K::Radio, Row::SN, QStringLiteral("isJsTcZJEAgio"), QString(),
                 opts({{"1、技师提成不参与折扣率折扣", "0"},
                       {"2、技师提成参与折扣率折扣，但技师提成不变", "1"},
                       {"3、技师提成参与折扣率折扣，但技师提成也以相同折扣率折扣", "2"}})},
                {K::Float, Row::SN, QStringLiteral("WaiterTcRate"), QStringLiteral("如果选择3，那么对技师提成折扣的折扣率不能低于"),
                 {}, QStringLiteral("<=1")}}}}};

    // Page three is on Row::SN throughout; the customer kinds are K::Check boxes, so several can
    // be ticked together.
    Page three{QStringLiteral("设置三"),
               {{QStringLiteral("赠送赠劵参数"),
                 {yesNoField(Row::SN, QStringLiteral("isSwitchGiveGifts"), QStringLiteral("有总金额折扣率折扣或现金折扣时是否还送赠券")),
                  yesNoField(Row::SN, QStringLiteral("isGifts"), QStringLiteral("结帐时是否根据消费金额计算现金赠劵")),
                  {K::Check, Row::SN, QStringLiteral("isMemberClient"), QStringLiteral("充值卡客户")},
                  {K::Check, Row::SN, QStringLiteral("isJiFenCardClient"), QStringLiteral("积分卡客户")},
                  {K::Check, Row::SN, QStringLiteral("isGuaZhangClient"), QStringLiteral("挂帐客户")},
                  {K::Check, Row::SN, QStringLiteral("isJiCiCardClient"), QStringLiteral("计次卡客户")},
                  {K::Check, Row::SN, QStringLiteral("isYHKClient"), QStringLiteral("优惠卡客户")},
                  {K::Check, Row::SN, QStringLiteral("isNorClient"), QStringLiteral("普通客户")},
                  yesNoField(Row::SN, QStringLiteral("isGiveGifts"), QStringLiteral("结帐时有现金赠劵参与结帐，是否还赠送赠劵"))}},
                {QStringLiteral("余额提醒"),
                 {yesNoField(Row::SN, QStringLiteral("isCardMoneyLimitHint"), QStringLiteral("是否启用余额提醒功能")),
                  {K::Money, Row::SN, QStringLiteral("CardMoneyLimitHintCash"), QStringLiteral("卡内余额小于多少的提醒功能"), {},
                   QStringLiteral("元")}}},
                {QStringLiteral("流失预警"),
                 {yesNoField(Row::SN, QStringLiteral("isCardLastHint"), QStringLiteral("是否启用流失预警提醒功能")),
                  {K::Int, Row::SN, QStringLiteral("CardLastDays"), QStringLiteral("多少天没消费的提醒功能"), {}, QStringLiteral("天")}}},
                {QStringLiteral("会员卡到期"),
                 {yesNoField(Row::SN, QStringLiteral("isCardEndDateHint"), QStringLiteral("是否启用会员卡到期提醒功能")),
                  {K::Int, Row::SN, QStringLiteral("CardEndDateDays"), QStringLiteral("多少天内快到期客户提醒"), {}, QStringLiteral("天")}}},
                {QStringLiteral("积分超限"),
                 {yesNoField(Row::SN, QStringLiteral("isCardJiFenHint"), QStringLiteral("是否启用积分超限提醒功能")),
                  {K::Int, Row::SN, QStringLiteral("CardJiFenNumber"), QStringLiteral("积分超出多少提醒")}}}}};

    // The visual-card group is on Row::CY, which the binder maps to CY_Dm's qrySys_config rather
    // than Mz_Dm's.
    QList<Field> visual = {
        yesNoField(Row::CY, QStringLiteral("isVisualCard"), QStringLiteral("会员卡是否采用可视卡")),
        {K::Combo, Row::CY, QStringLiteral("VisualCardCom"), QStringLiteral("可视卡接电脑的COM端口"),
         opts({{"com1", "com1"}, {"com2", "com2"}, {"com3", "com3"}, {"com4", "com4"}})}};
    // Labels one to five, used by both loops below.
    const QStringList numbers = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                                 QStringLiteral("五")};
    // Columns CardFoot1 to CardFoot5 are the header notes: i = 0 gives column CardFoot1 labelled
    // with 一, i = 4 gives CardFoot5 with 五.
    for (int i = 0; i < 5; ++i)
        visual.append({K::Text, Row::CY, QStringLiteral("CardFoot%1").arg(i + 1), QStringLiteral("可视卡头注%1:").arg(numbers[i])});
    // Columns CardFoot6 to CardFoot10 are the footers and reuse the same labels: i = 0 gives
    // CardFoot6 with 一.
    for (int i = 0; i < 5; ++i)
        visual.append({K::Text, Row::CY, QStringLiteral("CardFoot%1").arg(i + 6), QStringLiteral("可视卡脚注%1:").arg(numbers[i])});
    // Page five joins the visual-card group with a member-card group that mixes Row::Sys and
    // Row::SN fields.
    Page five{QStringLiteral("设置五"),
              {{QStringLiteral("可视卡"), visual},
               {QStringLiteral("会员卡参数"),
                {{K::Radio, Row::Sys, QStringLiteral("IcCardType"), QStringLiteral("IC会员读卡器"),
                  opts({{"不采用IC卡", "0"}, {"明华接触式RD系列读卡器", "1"}, {"明华感应式RF系列读卡器", "2"}})},
                 {K::Radio, Row::Sys, QStringLiteral("isLsMemberInFd"), QStringLiteral("是否启用指纹会员卡"),
                  opts({{"不启用", "n"}, {"指纹会员卡", "k"}, {"指纹密码", "m"}})},
                 yesNoField(Row::Sys, QStringLiteral("isPrintImg"), QStringLiteral("会员卡充值时,印充值单")),
                 yesNoField(Row::SN, QStringLiteral("isCardUseLimit"),
                            QStringLiteral("一个营业日内一张卡消费是否有次数限制((充值卡、充值副卡、计次卡、积分卡))")),
                 {K::Int, Row::SN, QStringLiteral("isCardUseLimitTimes"), QStringLiteral("一个营业日内一张卡被消费的最高次数"), {},
                  QStringLiteral("次")},
                 {K::Note, Row::SN, QString(), QStringLiteral("* 当超过次数时，需要审核才能凭卡消费结帐")},
                 {K::Radio, Row::SN, QStringLiteral("isKouJiCiardOnEnter"), QStringLiteral("健身：计次卡/时段卡刷卡入场时"),
                  opts({{"自动扣减1次，产生已结帐的入场单据", "y"},
                        {"自动扣减1次，产生未结帐的入场单据", "c"},
                        {"不自动扣减", "n"}})}}}}};
    // This order sets the tab order, and the constructor's i == 2 check depends on page three
    // being at index 2.
    return {one, two, three, five};
}

TFrmSys_System::TFrmSys_System(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    // The settings window has a fixed set of fields, so the base window's add and delete buttons
    // are hidden.
    setObjectName(QStringLiteral("FrmSys_System"));
    setWindowTitle(QStringLiteral("全局参数"));
    btnAdd->hide();
    btnDel->hide();
    auto *title = new QLabel(kTitle, Panel1);
    title->setObjectName(QStringLiteral("lblTitle"));
    // The cast relies on the base window giving Panel1 a QHBoxLayout.
    static_cast<QHBoxLayout *>(Panel1->layout())->addWidget(title);

    // The lambda keeps ctx by reference, so the AppContext must outlive the binder. Row::Local,
    // and any value not listed, reach the final return and use qrySys_LocalConfig.
    m_binder = new Settings::Binder(
        [&ctx](Row r) -> RowDataset & {
            switch (r) {
            case Row::Sys:
                return ctx.Mz_Dm->qrySys_system;
            case Row::SN:
                return ctx.Mz_Dm->qrySys_config;
            case Row::CY:
                return ctx.CY_Dm->qrySys_config;
            case Row::Local:
                break;
            }
            return ctx.Mz_Dm->qrySys_LocalConfig;
        },
        this);

    const QList<Page> pages = fieldPages();
    // The base window's placeholder tab is removed and its widget deleted; TabSheet1 is then
    // pointed at the first built page so the base class still holds a live page.
    pgc->removeTab(0);
    delete TabSheet1;
    TabSheet1 = nullptr;
    for (int i = 0; i < pages.size(); ++i) {
        QWidget *page = m_binder->buildPage(pages[i], pgc);
        if (i == 0)
            TabSheet1 = page;
        pgc->addTab(page, pages[i].title);
        // Inserting after the third page gives the tab order 设置一, 设置二, 设置三, 设置四 (pictures), 设置五.
        if (i == 2) {
            tsPicture = buildPicturePage();
            pgc->addTab(tsPicture, QStringLiteral("设置四"));
        }
    }
    connect(BtnSave, &QPushButton::clicked, this, &TFrmSys_System::BtnSaveClick);
}

QWidget *TFrmSys_System::buildPicturePage()
{
    auto *page = new QWidget(pgc);
    auto *lay = new QHBoxLayout(page);
    // Returns the group box and hands back its image label through the out-pointer, so imgLogo and
    // imgCover are set before the lines after each call use them.
    auto makeBox = [page](const QString &title, const QString &sizeNote, QSize shown, QLabel **image) {
        auto *box = new QGroupBox(title, page);
        auto *v = new QVBoxLayout(box);
        auto *note = new QLabel(sizeNote, box);
        v->addWidget(note);
        *image = new QLabel(box);
        (*image)->setFixedSize(shown);
        (*image)->setFrameShape(QFrame::Box);
        (*image)->setScaledContents(true);
        (*image)->setAlignment(Qt::AlignCenter);
        v->addWidget(*image, 0, Qt::AlignHCenter);
        return box;
    };
    // The logo frame is 220x104, twice the 110x52 size given in the note; with scaled contents any
    // loaded picture is stretched to fill the frame.
    QGroupBox *logoBox = makeBox(QStringLiteral("公司标志"), QStringLiteral("(公司标志大小：110*52象素)"), QSize(220, 104), &imgLogo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    btnLogoImg = new QPushButton(QStringLiteral("载入公司标志"), logoBox);
    btnLogoImg->setObjectName(QStringLiteral("btnLogoImg"));
    logoBox->layout()->addWidget(btnLogoImg);
    // The stretch keeps the button right under the image when the box is taller than its contents.
    static_cast<QVBoxLayout *>(logoBox->layout())->addStretch(1);

    // The cover frame is 400x300, the same 4:3 shape as the 1024x768 size in the note.
    QGroupBox *coverBox =
        makeBox(QStringLiteral("软件封面"), QStringLiteral("(软件封面图片大小：1024*768象素)"), QSize(400, 300), &imgCover);
    imgCover->setObjectName(QStringLiteral("imgCover"));
    btnCoverImg = new QPushButton(QStringLiteral("载入软件封面图片"), coverBox);
    btnCoverImg->setObjectName(QStringLiteral("btnCoverImg"));
    btnClearFmImg = new QPushButton(QStringLiteral("清除软件封面图片"), coverBox);
    btnClearFmImg->setObjectName(QStringLiteral("btnClearFmImg"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCoverImg);
    buttons->addWidget(btnClearFmImg);
    static_cast<QVBoxLayout *>(coverBox->layout())->addLayout(buttons);
    static_cast<QVBoxLayout *>(coverBox->layout())->addStretch(1);

    // Stretch factors 1 and 2 give the cover box about twice the spare width of the logo box.
    lay->addWidget(logoBox, 1, Qt::AlignTop);
    lay->addWidget(coverBox, 2, Qt::AlignTop);
    connect(btnLogoImg, &QPushButton::clicked, this, &TFrmSys_System::btnLogoImgClick);
    connect(btnCoverImg, &QPushButton::clicked, this, &TFrmSys_System::btnCoverImgClick);
    connect(btnClearFmImg, &QPushButton::clicked, this, &TFrmSys_System::btnClearFmImgClick);
    return page;
}

// Work after the base handling runs once only, on the first show; later shows leave the tab and
// pictures as they are.
void TFrmSys_System::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // Only "y" or "Y" hides the picture tab; any other value keeps it visible.
    const QString hide = ReadIniValue(QStringLiteral("Report"), QStringLiteral("NotChangeCorpLogo"));
    pgc->setTabVisible(pgc->indexOf(tsPicture), !(hide == QLatin1String("y") || hide == QLatin1String("Y")));
    // Both pictures are read from CY_Dm's qrySys_config, not through the binder.
    showStoredPicture(imgLogo, QStringLiteral("SoftLogoImg"), m_logo);
    showStoredPicture(imgCover, QStringLiteral("SoftCoverImg"), m_cover);
}

// Resets the label and the choice's shown flag before reading, so a missing or undecodable column
// leaves an empty frame with shown false; chosenFile is left untouched.
void TFrmSys_System::showStoredPicture(QLabel *image, const QString &column, GlobalSettings::PictureChoice &choice)
{
    image->clear();
    choice.shown = false;
    const QVariant stored = context().CY_Dm->qrySys_config.value(column);
    if (stored.isNull())
        return;
    QImage picture;
    // Only JPEG data is decoded; data in another format leaves the frame empty.
    if (picture.loadFromData(stored.toByteArray(), "JPEG")) {
        image->setPixmap(QPixmap::fromImage(picture));
        choice.shown = true;
    }
}

// chosenFile is recorded before loading, so it keeps the path even when the file fails to load. On
// failure the frame is cleared, shown is false and false is returned.
bool TFrmSys_System::loadPictureFile(QLabel *image, const QString &file, GlobalSettings::PictureChoice &choice)
{
    QImage picture;
    choice.chosenFile = file;
    if (!picture.load(file)) {
        image->clear();
        choice.shown = false;
        return false;
    }
    image->setPixmap(QPixmap::fromImage(picture));
    choice.shown = true;
    return true;
}

void TFrmSys_System::loadLogoFile(const QString &file)
{
    loadPictureFile(imgLogo, file, m_logo);
}

void TFrmSys_System::loadCoverFile(const QString &file)
{
    loadPictureFile(imgCover, file, m_cover);
}

void TFrmSys_System::btnLogoImgClick()
{
    // Uses Qt's own dialog rather than the platform one; a cancelled dialog returns an empty
    // string.
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), kPictureFilter, nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // On cancel nothing changes and the current picture stays.
    if (!file.isEmpty())
        loadLogoFile(file);
}

void TFrmSys_System::btnCoverImgClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), kPictureFilter, nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        loadCoverFile(file);
}

void TFrmSys_System::btnClearFmImgClick()
{
    // Writes a null value typed as QByteArray, so the column becomes null while keeping its
    // byte-array type.
    context().CY_Dm->qrySys_config.setValue(QStringLiteral("SoftCoverImg"), QVariant(QMetaType(QMetaType::QByteArray)));
    imgCover->clear();
    m_cover.shown = false;
}

void TFrmSys_System::BtnSaveClick()
{
    AppContext &ctx = context();
    // Only qrySys_system is validated; a non-empty message is shown and the save stops before the
    // gifts rule or any saving runs.
    const QString problem = GlobalSettings::validate(ctx.Mz_Dm->qrySys_system);
    if (!problem.isEmpty()) {
        prompter().warning(problem);
        return;
    }
    // applyGiftsRule works on qrySys_config, and the binder reload makes the editors show that row
    // as it now stands before it is saved.
    GlobalSettings::applyGiftsRule(ctx.Mz_Dm->qrySys_config);
    m_binder->reload();
    // After success both chosenFile paths are cleared so the next save starts with no file
    // pending, while the shown flags stay. After failure the paths are kept.
    if (GlobalSettings::saveGlobal(ctx.db(), ctx.settingsRows(), m_logo, m_cover)) {
        m_logo.chosenFile.clear();
        m_cover.chosenFile.clear();
        prompter().information(QStringLiteral("保存成功!"), QStringLiteral("保存"));
    } else {
        prompter().information(QStringLiteral("保存失败!"), QStringLiteral("保存"));
    }
}

} // namespace lumba

#include "moc_UntSys_System.cpp"
