#include "members/ui/UntHY_GuazhangDetail.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

const QString kHint = QStringLiteral("提示");

QLineEdit *line(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QDoubleSpinBox *amount(QWidget *parent, const char *name, int decimals)
{
    auto *b = new QDoubleSpinBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setDecimals(decimals);
    b->setRange(0, 999999999.0);
    return b;
}

QComboBox *choice(QWidget *parent, const char *name, const QStringList &items)
{
    auto *b = new QComboBox(parent);
    b->setObjectName(QLatin1String(name));
    for (const QString &i : items)
        b->addItem(i, i);
    return b;
}

bool isDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid();
}

// A picture shown in its box; false when the bytes are no picture.
bool showJpeg(QLabel *box, const QByteArray &bytes)
{
    QPixmap p;
    if (!p.loadFromData(bytes))
        return false;
    box->setPixmap(p.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

} // namespace

TFrmHY_GuazhangDetail::TFrmHY_GuazhangDetail(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_ho(headOfficeOf(ctx)), m_fields([this] { edited(); })
{
    setObjectName(QStringLiteral("FrmHY_GuazhangDetail"));
    setWindowTitle(QStringLiteral("签约挂帐管理"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    btnAdd = insertBarButton(Panel1, btnDel, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnPre = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPre"), QStringLiteral("上一条"));
    btnNext = insertBarButton(Panel1, BtnExit, QStringLiteral("btnNext"), QStringLiteral("下一条"));
    auto *banner = new QLabel(QStringLiteral("    >> 所有的输入不能包含 | 字符 "), Panel1);
    banner->setObjectName(QStringLiteral("lblBanner"));
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout()))
        bar->insertWidget(0, banner);

    buildBasicPage();
    m_photo.box = nullptr;
    buildPicturePage(QStringLiteral("客户照片"), m_photo, imgClient, btnOpenClientImg, btnClearClientImg, btnCapClientImg,
                     "ClientImg");
    buildPicturePage(QStringLiteral("客户签名"), m_signature, imgQm, btnOpenQmImg, btnClearQmImg, btnCapQmImg, "QmImg");
    buildRelatedPage();

    connect(btnAdd, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::BtnSaveClick);
    connect(btnPre, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnPreClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnNextClick);
    connect(btnAdviserName, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnAdviserNameClick);
    connect(btnOpenClientImg, &QPushButton::clicked, this, [this] { btnOpenClientImgClick(); });
    connect(btnClearClientImg, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnClearClientImgClick);
    connect(btnCapClientImg, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnCapClientImgClick);
    connect(btnOpenQmImg, &QPushButton::clicked, this, [this] { btnOpenQmImgClick(); });
    connect(btnClearQmImg, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnClearQmImgClick);
    connect(btnCapQmImg, &QPushButton::clicked, this, &TFrmHY_GuazhangDetail::btnCapQmImgClick);
}

TFrmHY_GuazhangDetail::~TFrmHY_GuazhangDetail() = default;

void TFrmHY_GuazhangDetail::buildBasicPage()
{
    using C = OnAccountClientRecord;
    pgc->setTabText(0, QStringLiteral("基本信息"));
    auto *grid = new QGridLayout(TabSheet1);
    int row = 0;
    int col = 0;
    auto put = [&](const QString &caption, QWidget *w, int span = 1) {
        auto *l = new QLabel(caption, TabSheet1);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1, 1, span);
        col += 2 * span;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    };
    EdtCardCode = line(TabSheet1, "EdtCardCode");
    // The number is typed by hand only: no paste from a context menu.
    EdtCardCode->setContextMenuPolicy(Qt::NoContextMenu);
    put(QStringLiteral("单位/个人卡号"), EdtCardCode);
    put(QStringLiteral(""), new QLabel(QStringLiteral("*卡号要唯一,编号为字母和数字"), TabSheet1));
    EdtUnitName = line(TabSheet1, "EdtUnitName");
    put(QStringLiteral("单位/个人姓名"), EdtUnitName, 2);
    EdtGuaZhangMoney = line(TabSheet1, "EdtGuaZhangMoney", true);
    put(QStringLiteral("挂帐金额"), EdtGuaZhangMoney);
    EdtLimitMoney = amount(TabSheet1, "EdtLimitMoney", 2);
    put(QStringLiteral("挂帐上限"), EdtLimitMoney);
    auto *hint = new QLabel(QStringLiteral("★挂帐金额为负，表示客户已经预交了消费的预付款★"), TabSheet1);
    hint->setStyleSheet(QStringLiteral("color: #b00000;"));
    grid->addWidget(hint, row++, 0, 1, 4);
    EdtCzSumMoney = line(TabSheet1, "EdtCzSumMoney", true);
    put(QStringLiteral("累计消费"), EdtCzSumMoney);
    EdtNowJiFen = line(TabSheet1, "EdtNowJiFen", true);
    put(QStringLiteral("积分"), EdtNowJiFen);
    EdtAgioRate = amount(TabSheet1, "EdtAgioRate", 4);
    put(QStringLiteral("折扣率"), EdtAgioRate);
    put(QStringLiteral(""), new QLabel(QStringLiteral("<=1"), TabSheet1));
    auto *modes = new QWidget(TabSheet1);
    auto *modesLay = new QHBoxLayout(modes);
    modesLay->setContentsMargins(0, 0, 0, 0);
    dbIsCalJiFenAndAgio = new QButtonGroup(this);
    QList<QPair<QAbstractButton *, QString>> modeButtons;
    const QStringList modeCaptions{QStringLiteral("不积分或积分折扣"), QStringLiteral("参与积分"), QStringLiteral("参与积分折扣")};
    for (int i = 0; i < modeCaptions.size(); ++i) {
        auto *b = new QRadioButton(modeCaptions.at(i), modes);
        b->setObjectName(QStringLiteral("dbIsCalJiFenAndAgio%1").arg(i));
        dbIsCalJiFenAndAgio->addButton(b, i);
        modesLay->addWidget(b);
        modeButtons << qMakePair(static_cast<QAbstractButton *>(b), QString::number(i));
    }
    grid->addWidget(modes, row++, 1, 1, 3);
    col = 0;
    EdtCreateDate = line(TabSheet1, "EdtCreateDate");
    put(QStringLiteral("签约日期"), EdtCreateDate);
    EdtBirthday = line(TabSheet1, "EdtBirthday");
    put(QStringLiteral("挂帐个人生日"), EdtBirthday);
    EdtLinkman = line(TabSheet1, "EdtLinkman");
    put(QStringLiteral("联系人"), EdtLinkman);
    EdtPhone = line(TabSheet1, "EdtPhone");
    put(QStringLiteral("手机号码"), EdtPhone);
    EdtFax = line(TabSheet1, "EdtFax");
    put(QStringLiteral("传真"), EdtFax);
    EdtPostCode = line(TabSheet1, "EdtPostCode");
    put(QStringLiteral("邮编"), EdtPostCode);
    EdtAddress = line(TabSheet1, "EdtAddress");
    put(QStringLiteral("地址"), EdtAddress, 2);
    EdtEmail = line(TabSheet1, "EdtEmail");
    put(QStringLiteral("电子邮件"), EdtEmail);
    EdtMoneyType = line(TabSheet1, "EdtMoneyType");
    put(QStringLiteral("币种"), EdtMoneyType);
    EdtBankName = line(TabSheet1, "EdtBankName");
    put(QStringLiteral("开户银行"), EdtBankName);
    EdtBankAccount = line(TabSheet1, "EdtBankAccount");
    put(QStringLiteral("银行帐号"), EdtBankAccount);
    EdtMoneyInOut = line(TabSheet1, "EdtMoneyInOut");
    put(QStringLiteral("开户银行地址"), EdtMoneyInOut);
    EdtShuihao = line(TabSheet1, "EdtShuihao");
    put(QStringLiteral("税号"), EdtShuihao);
    EdtGdCardNo = line(TabSheet1, "EdtGdCardNo");
    put(QStringLiteral("担保人"), EdtGdCardNo);
    auto *adviser = new QWidget(TabSheet1);
    auto *adviserLay = new QHBoxLayout(adviser);
    adviserLay->setContentsMargins(0, 0, 0, 0);
    EdtAdviserName = line(adviser, "EdtAdviserName", true);
    btnAdviserName = new QPushButton(QStringLiteral("..."), adviser);
    btnAdviserName->setObjectName(QStringLiteral("btnAdviserName"));
    btnAdviserName->setMinimumSize(40, 32);
    adviserLay->addWidget(EdtAdviserName);
    adviserLay->addWidget(btnAdviserName);
    put(QStringLiteral("会籍顾问"), adviser);
    EdtPrvRealDate = line(TabSheet1, "EdtPrvRealDate", true);
    put(QStringLiteral("最近消费日期"), EdtPrvRealDate);
    EdtOperator = line(TabSheet1, "EdtOperator", true);
    put(QStringLiteral("操作员"), EdtOperator);
    EdtMemo = line(TabSheet1, "EdtMemo");
    put(QStringLiteral("备注"), EdtMemo, 2);
    grid->setRowStretch(row + 1, 1);

    m_fields.text(EdtCardCode, &C::WldwID);
    m_fields.text(EdtUnitName, &C::UnitName);
    m_fields.money(EdtLimitMoney, &C::LimitMoney);
    m_fields.money(EdtAgioRate, &C::AgioRate);
    m_fields.radios(dbIsCalJiFenAndAgio, modeButtons, &C::isCalJiFenAndAgio);
    m_fields.text(EdtCreateDate, &C::CreateDate);
    m_fields.text(EdtBirthday, &C::Birthday);
    m_fields.text(EdtLinkman, &C::Linkman);
    m_fields.text(EdtPhone, &C::Phone);
    m_fields.text(EdtFax, &C::Fax);
    m_fields.text(EdtAddress, &C::Address);
    m_fields.text(EdtPostCode, &C::PostCode);
    m_fields.text(EdtEmail, &C::Email);
    m_fields.text(EdtBankName, &C::BankName);
    m_fields.text(EdtBankAccount, &C::BankAccount);
    m_fields.text(EdtMoneyInOut, &C::MoneyInOut);
    m_fields.text(EdtShuihao, &C::Shuihao);
    m_fields.text(EdtMoneyType, &C::MoneyType);
    m_fields.text(EdtGdCardNo, &C::GdCardNo);
    m_fields.text(EdtMemo, &C::Memo);
    m_fields.text(EdtAdviserName, &C::AdviserName);
}

void TFrmHY_GuazhangDetail::buildPicturePage(const QString &caption, Picture &picture, QLabel *&box, QPushButton *&open,
                                             QPushButton *&clear, QPushButton *&capture, const char *prefix)
{
    auto *page = new QWidget(pgc);
    pgc->addTab(page, caption);
    auto *lay = new QHBoxLayout(page);
    box = new QLabel(page);
    box->setObjectName(QStringLiteral("img") + QLatin1String(prefix).left(QLatin1String(prefix).size() - 3));
    box->setFixedSize(360, 300);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    lay->addWidget(box);
    auto *buttons = new QVBoxLayout;
    open = new QPushButton(QStringLiteral("装入"), page);
    open->setObjectName(QStringLiteral("btnOpen") + QLatin1String(prefix));
    capture = new QPushButton(QStringLiteral("拍像"), page);
    capture->setObjectName(QStringLiteral("btnCap") + QLatin1String(prefix));
    clear = new QPushButton(QStringLiteral("清除"), page);
    clear->setObjectName(QStringLiteral("btnClear") + QLatin1String(prefix));
    for (QPushButton *b : {open, capture, clear}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    lay->addLayout(buttons);
    lay->addStretch(1);
    picture.box = box;
}

void TFrmHY_GuazhangDetail::buildRelatedPage()
{
    using C = OnAccountClientRecord;
    auto *page = new QWidget(pgc);
    pgc->addTab(page, QStringLiteral("相关信息"));
    auto *form = new QGridLayout(page);
    int row = 0;
    int col = 0;
    auto put = [&](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(l, row, col);
        form->addWidget(w, row, col + 1);
        col += 2;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    };
    auto *xingZuo = choice(page, "EdtXingZuo",
                           {QString(), QStringLiteral("白羊座(3.21-4.19)"), QStringLiteral("金牛座(4.20-5.20)"),
                            QStringLiteral("双子座(5.21-6.21)"), QStringLiteral("巨蟹座(6.22-7.22)"),
                            QStringLiteral("狮子座(7.23-8.22)"), QStringLiteral("处女座(8.23-9.22)"),
                            QStringLiteral("天秤座(9.23-10.23)"), QStringLiteral("天蝎座(10.24-11.22)"),
                            QStringLiteral("射手座(11.23-12.21)"), QStringLiteral("摩羯座(12.22-1.19)"),
                            QStringLiteral("水瓶座(1.20-2.18)"), QStringLiteral("双鱼座(2.19-3.20)")});
    put(QStringLiteral("星座"), xingZuo);
    m_fields.choice(xingZuo, &C::XingZuo);
    auto *shuXiang = choice(page, "EdtShuXiang",
                            {QString(), QStringLiteral("鼠"), QStringLiteral("牛"), QStringLiteral("虎"), QStringLiteral("兔"),
                             QStringLiteral("龙"), QStringLiteral("蛇"), QStringLiteral("马"), QStringLiteral("羊"),
                             QStringLiteral("猴"), QStringLiteral("鸡"), QStringLiteral("狗"), QStringLiteral("猪")});
    put(QStringLiteral("属相"), shuXiang);
    m_fields.choice(shuXiang, &C::ShuXiang);
    auto *xuXing = choice(page, "EdtXuXing", {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")});
    put(QStringLiteral("血型"), xuXing);
    m_fields.choice(xuXing, &C::XuXing);
    auto *paper = choice(page, "EdtPaperTypeName",
                         {QString(), QStringLiteral("身份证"), QStringLiteral("教师证"), QStringLiteral("军官证"),
                          QStringLiteral("通行证"), QStringLiteral("渔民证"), QStringLiteral("护照")});
    put(QStringLiteral("证件类型"), paper);
    m_fields.choice(paper, &C::PaperTypeName);
    const QList<QPair<const char *, QPair<QString, QString C::*>>> texts{
        {"EdtPaperTypeID", {QStringLiteral("证件号码"), &C::PaperTypeID}},
        {"EdtHeightBMI", {QStringLiteral("身高/体重/身体"), &C::HeightBMI}},
        {"EdtSanWeiDu", {QStringLiteral("三围"), &C::SanWeiDu}},
        {"EdtXuYa", {QStringLiteral("血压"), &C::XuYa}},
        {"EdtMaiBo", {QStringLiteral("脉搏"), &C::MaiBo}},
        {"EdtQQCode", {QStringLiteral("QQ号码"), &C::QQCode}},
        {"EdtMSNCode", {QStringLiteral("MSN号码"), &C::MSNCode}},
        {"EdtZhiYe", {QStringLiteral("职业"), &C::ZhiYe}},
        {"EdtHomePhone", {QStringLiteral("座机电话"), &C::HomePhone}},
        {"EdtJiGuan", {QStringLiteral("籍贯"), &C::JiGuan}},
        {"EdtCarCode", {QStringLiteral("车牌号码"), &C::CarCode}},
        {"EdtChengHu", {QStringLiteral("喜欢称呼"), &C::ChengHu}},
        {"EdtXinYang", {QStringLiteral("信仰"), &C::XinYang}},
        {"EdtJinJi", {QStringLiteral("禁忌"), &C::JinJi}},
        {"EdtLifeXiGuan", {QStringLiteral("生活习惯"), &C::LifeXiGuan}},
        {"EdtXingQHH", {QStringLiteral("兴趣爱好"), &C::XingQHH}},
    };
    for (const auto &t : texts) {
        QLineEdit *e = line(page, t.first);
        put(t.second.first, e);
        m_fields.text(e, t.second.second);
    }
    form->setRowStretch(row + 1, 1);
}

void TFrmHY_GuazhangDetail::setClients(QList<OnAccountClientRecord> rows, int current)
{
    m_rows = std::move(rows);
    m_current = m_rows.isEmpty() ? -1 : qBound(0, current, int(m_rows.size()) - 1);
    m_rowsGiven = true;
}

void TFrmHY_GuazhangDetail::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_GuazhangDetail::FormShow()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    if (!m_rowsGiven) {
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_rows = loadOnAccountClients(m_ho); });
        m_current = m_rows.isEmpty() ? -1 : 0;
    }
    pgc->setCurrentIndex(0);
    if (EditMode == QLatin1String("add"))
        NewClient();
    else {
        showCurrent();
        LoadClientImages();
    }
}

void TFrmHY_GuazhangDetail::NewClient()
{
    pgc->setCurrentIndex(0);
    m_rows.append(newOnAccountClient(context().clock.now(), context().session.employeName(), context().session.hotelId()));
    m_current = int(m_rows.size()) - 1;
    m_isNew = true;
    m_dirty = false;
    showCurrent();
    LoadClientImages();
    EdtCardCode->setFocus();
    EdtCardCode->selectAll();
}

void TFrmHY_GuazhangDetail::showCurrent()
{
    const OnAccountClientRecord c = m_current >= 0 ? m_rows.at(m_current) : OnAccountClientRecord();
    m_fields.show(c);
    EdtGuaZhangMoney->setText(c.GuaZhangMoney.toString(2));
    EdtCzSumMoney->setText(c.CzSumMoney.toString(2));
    EdtNowJiFen->setText(c.NowJiFen.toString(2));
    EdtPrvRealDate->setText(c.PrvRealDate);
    EdtOperator->setText(c.Operator);
    // The account number is the key: typed only while the client is new.
    EdtCardCode->setReadOnly(!m_isNew);
}

void TFrmHY_GuazhangDetail::LoadClientImages()
{
    m_photo = Picture{imgClient, {}, false};
    m_signature = Picture{imgQm, {}, false};
    imgClient->clear();
    imgQm->clear();
    if (m_current < 0 || m_isNew)
        return;
    ClientPictures pictures;
    if (!runQuietly(QStringLiteral("client pictures"), [&] { pictures = loadClientPictures(m_ho, m_rows.at(m_current).WldwID); }))
        return;
    // A stored value that is no picture leaves the box as it is.
    showJpeg(imgClient, pictures.PhotoImg);
    showJpeg(imgQm, pictures.UnderWriteImg);
}

void TFrmHY_GuazhangDetail::edited()
{
    if (m_current >= 0)
        m_dirty = true;
}

PictureChange TFrmHY_GuazhangDetail::pictureChange(const Picture &picture) const
{
    if (!picture.file.isEmpty()) {
        QFile f(picture.file);
        if (f.open(QIODevice::ReadOnly))
            return PictureChange::set(f.readAll());
    }
    return picture.cleared ? PictureChange::clear() : PictureChange::keep();
}

void TFrmHY_GuazhangDetail::BtnSaveClick()
{
    if (m_current < 0)
        return;
    OnAccountClientRecord c = m_fields.shown(m_rows.at(m_current));
    c.WldwID = c.WldwID.trimmed();
    if (c.UnitName.trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入单位/个人名称!"), QStringLiteral("保存"));
        EdtUnitName->setFocus();
        return;
    }
    if (!isValidAccountNumber(c.WldwID)) {
        prompter().information(QStringLiteral("卡号只能由字母和数字组成!"));
        EdtCardCode->setFocus();
        EdtCardCode->selectAll();
        return;
    }
    for (QLineEdit *date : {EdtCreateDate, EdtBirthday}) {
        if (!date->text().trimmed().isEmpty() && !isDate(date->text())) {
            prompter().information(QStringLiteral("日期格式不正确,请按 yyyy-MM-dd 输入!"));
            date->setFocus();
            date->selectAll();
            return;
        }
    }
    const PictureChange photo = pictureChange(m_photo);
    const PictureChange signature = pictureChange(m_signature);
    const auto status = screenResult(prompter(), QStringLiteral("保存失败!"),
                                     [&] { return saveOnAccountClient(m_ho, c, m_isNew, photo, signature); });
    if (!status)
        return;
    if (*status == ClientSaveStatus::Duplicate) {
        prompter().information(QStringLiteral("保存失败,卡号重复!"));
        return;
    }
    if (*status == ClientSaveStatus::Gone) {
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    m_rows[m_current] = c;
    m_isNew = false;
    m_dirty = false;
    m_photo.file.clear();
    m_photo.cleared = false;
    m_signature.file.clear();
    m_signature.cleared = false;
    showCurrent();
    prompter().information(QStringLiteral("保存成功!"), kHint);
}

void TFrmHY_GuazhangDetail::btnDelClick()
{
    if (m_current < 0)
        return;
    const OnAccountClientRecord c = m_rows.at(m_current);
    if (!c.GuaZhangMoney.isZero() || !c.YFKMoney.isZero()) {
        prompter().information(QStringLiteral("挂帐金额不等于零,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    if (!m_isNew) {
        const OperationLogEntry log{context().session.employeName(), context().curPosName, context().clock.now()};
        const auto status = screenResult(prompter(), QStringLiteral("删除失败!"),
                                         [&] { return deleteOnAccountClient(db(), m_ho, c.WldwID, log); });
        if (!status)
            return;
        if (*status == ClientDeleteStatus::NotZero) {
            prompter().information(QStringLiteral("挂帐金额不等于零,不能删除!"));
            return;
        }
    }
    m_rows.removeAt(m_current);
    m_current = qMin(m_current, int(m_rows.size()) - 1);
    m_isNew = false;
    m_dirty = false;
    close();
}

void TFrmHY_GuazhangDetail::btnAddClick()
{
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    NewClient();
}

void TFrmHY_GuazhangDetail::moveTo(int row)
{
    if (row < 0 || row >= m_rows.size() || row == m_current)
        return;
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存当前客户!"));
        return;
    }
    m_current = row;
    showCurrent();
    LoadClientImages();
}

void TFrmHY_GuazhangDetail::btnPreClick()
{
    moveTo(m_current - 1);
}

void TFrmHY_GuazhangDetail::btnNextClick()
{
    moveTo(m_current + 1);
}

void TFrmHY_GuazhangDetail::btnAdviserNameClick()
{
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("员工选择"));
        return;
    }
    const EmployeeChoice e = picker->pickEmployee(context(), this);
    if (e.EmployeSN.isEmpty() || e.EmployeName.isEmpty() || m_current < 0)
        return;
    // The code is kept with the row, the name shown.
    OnAccountClientRecord c = m_fields.shown(m_rows.at(m_current));
    c.AdviserCode = e.EmployeSN;
    c.AdviserName = e.EmployeName;
    m_rows[m_current].AdviserCode = e.EmployeSN;
    m_fields.show(c);
    m_dirty = true;
}

void TFrmHY_GuazhangDetail::setPictureFile(Picture &picture, const QString &file)
{
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly) || !showJpeg(picture.box, f.readAll()))
        return;
    picture.file = file;
    picture.cleared = false;
    m_dirty = true;
}

void TFrmHY_GuazhangDetail::clearPicture(Picture &picture)
{
    picture.box->clear();
    picture.file.clear();
    picture.cleared = true;
    m_dirty = true;
}

static QString chooseJpeg(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开"), QString(),
                                        QStringLiteral("JPEG (*.jpg *.jpeg *.JPG *.JPEG)"), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

void TFrmHY_GuazhangDetail::btnOpenClientImgClick(const QString &file)
{
    setPictureFile(m_photo, file.isEmpty() ? chooseJpeg(this) : file);
}

void TFrmHY_GuazhangDetail::btnClearClientImgClick()
{
    clearPicture(m_photo);
}

void TFrmHY_GuazhangDetail::btnCapClientImgClick()
{
    const QString path = TakeVideoPhoto(context());
    if (!path.isEmpty() && path != QLatin1String("n"))
        setPictureFile(m_photo, path);
}

void TFrmHY_GuazhangDetail::btnOpenQmImgClick(const QString &file)
{
    setPictureFile(m_signature, file.isEmpty() ? chooseJpeg(this) : file);
}

void TFrmHY_GuazhangDetail::btnClearQmImgClick()
{
    clearPicture(m_signature);
}

void TFrmHY_GuazhangDetail::btnCapQmImgClick()
{
    const QString path = TakeVideoPhoto(context());
    if (!path.isEmpty() && path != QLatin1String("n"))
        setPictureFile(m_signature, path);
}

void TFrmHY_GuazhangDetail::closeEvent(QCloseEvent *e)
{
    // Unsaved changes go with the window: a new client is dropped, an
    // edited one keeps what is stored.
    if (m_isNew && m_current >= 0) {
        m_rows.removeAt(m_current);
        m_current = qMin(m_current, int(m_rows.size()) - 1);
    }
    m_isNew = false;
    m_dirty = false;
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::members
