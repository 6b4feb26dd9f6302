/*
 * The record window for signed on-account clients kept at the head office. It holds the client
 * list in m_rows with m_current as the index shown, and m_fields binds the boxes to record fields
 * and calls edited() on each change, which sets m_dirty. On first show, FormShow loads the clients
 * unless setClients gave them, then either starts a new client (EditMode "add") or shows the
 * current one. Chosen or cleared pictures wait in Picture state until save sends them along as
 * picture changes. Delete checks the balances, removes the client and closes, and closeEvent drops
 * a new client that was never saved.
 */
#include "members/ui/UntHY_GuazhangDetail.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/RecordWidgets.h"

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

using values::kHint;

// Surrounding spaces are trimmed before parsing. An empty text is not a date, so callers test for
// emptiness first.
bool isDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

using namespace record;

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
    // The banner goes first in the button bar only when Panel1's layout is a box layout.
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
    // Each put places a caption at col and the widget next to it across span columns, then moves
    // col on by 2*span. At 4 it wraps to the next row, so a row holds two pairs. For example, the
    // card code goes to col 0 and moves on to 2, the hint label wraps at 4, and the name with span
    // 2 fills a row by itself.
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
    // The hint spans the whole row and moves row on directly; col is already 0 here, because the
    // limit box wrapped it.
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
        // Each radio's id and stored value is its index as text, so the second button stores "1".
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
    // The stretch below the last row keeps the boxes at the top.
    grid->setRowStretch(row + 1, 1);

    // The amounts, the last consumption date and the operator are not bound; showCurrent writes
    // them directly, so the form never writes them back.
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
    const QString suffix = QLatin1String(prefix);
    // The object name is "img" plus the prefix without its last three characters: "ClientImg"
    // gives "imgClient" and "QmImg" gives "imgQm".
    const PicturePage p = addPicturePage(pgc, caption, QStringLiteral("img") + suffix.left(suffix.size() - 3), suffix,
                                         QStringLiteral("拍像"));
    box = p.box;
    open = p.open;
    clear = p.clear;
    capture = p.capture;
    // The Picture keeps the box, so setPictureFile and clearPicture can draw in it.
    picture.box = box;
}

void TFrmHY_GuazhangDetail::buildRelatedPage()
{
    using C = OnAccountClientRecord;
    // The personal page binds through the same m_fields, so its edits also mark the record dirty.
    addPersonalPage(pgc, m_fields, &C::PaperTypeName, &C::PaperTypeID,
                    PersonalColumns{"EdtPaperTypeName", "EdtPaperTypeID", QStringLiteral("生活习惯"), QStringLiteral("兴趣爱好")});
}

void TFrmHY_GuazhangDetail::setClients(QList<OnAccountClientRecord> rows, int current)
{
    m_rows = std::move(rows);
    // The index is clamped to the list: 5 rows with current 9 gives 4, and an empty list gives -1.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, current, int(m_rows.size()) - 1);
    // A given list stops FormShow from loading the clients again.
    m_rowsGiven = true;
}

void TFrmHY_GuazhangDetail::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    // The guard makes FormShow run on the first show only.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_GuazhangDetail::FormShow()
{
    // Without the head office nothing is loaded or shown.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    if (!m_rowsGiven) {
        // A failed load keeps whatever list was held, empty at first, and the index becomes -1.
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
    // The new record goes at the end of the list, filled from the clock, the employee's name and
    // the hotel id.
    m_rows.append(newOnAccountClient(context().clock.now(), context().session.employeName(), context().session.hotelId()));
    m_current = int(m_rows.size()) - 1;
    m_isNew = true;
    // A new record starts clean, so only edits made after this point count as changes.
    m_dirty = false;
    showCurrent();
    LoadClientImages();
    EdtCardCode->setFocus();
    EdtCardCode->selectAll();
}

void TFrmHY_GuazhangDetail::showCurrent()
{
    // With no current row, an empty record is shown.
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
    // Any picture chosen or cleared but not saved is forgotten before loading, so moving to
    // another row discards it.
    m_photo = Picture{imgClient, {}, false};
    m_signature = Picture{imgQm, {}, false};
    imgClient->clear();
    imgQm->clear();
    // A new client or an empty list has no stored pictures to load.
    if (m_current < 0 || m_isNew)
        return;
    ClientPictures pictures;
    // A failed load is not shown to the user; the boxes stay empty.
    if (!runQuietly(QStringLiteral("client pictures"), [&] { pictures = loadClientPictures(m_ho, m_rows.at(m_current).WldwID); }))
        return;
    // A stored value that is no picture leaves the box as it is.
    showJpeg(imgClient, pictures.PhotoImg);
    showJpeg(imgQm, pictures.UnderWriteImg);
}

void TFrmHY_GuazhangDetail::edited()
{
    // Edits made while no row is shown do not mark the record dirty.
    if (m_current >= 0)
        m_dirty = true;
}

PictureChange TFrmHY_GuazhangDetail::pictureChange(const Picture &picture) const
{
    // A chosen file takes precedence over the cleared flag. If the file cannot be opened, the
    // cleared flag decides between clear and keep.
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
    // The form is merged into a copy of the held row, so unbound fields such as the balances carry
    // over unchanged.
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
    // An empty date is allowed; only a filled one must parse.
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
    // The held row before the edit goes along with the edited copy.
    const auto status = screenResult(prompter(), QStringLiteral("保存失败!"),
                                     [&] { return saveOnAccountClient(m_ho, c, m_isNew, photo, signature, m_rows.at(m_current)); });
    if (!status)
        return;
    // On any of these refusals the list, the new flag and the pending pictures stay as they were,
    // so the user can correct the record and save again.
    if (*status == ClientSaveStatus::Duplicate) {
        prompter().information(QStringLiteral("保存失败,卡号重复!"));
        return;
    }
    if (*status == ClientSaveStatus::Gone) {
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    if (*status == ClientSaveStatus::Changed) {
        prompter().information(QStringLiteral("该卡已被其他电脑修改,请重新操作!"));
        return;
    }
    // Only after a successful save does the list take the edited record, and the pending picture
    // changes are dropped because they are stored now.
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
    // Both the balance and the prepayment of the held row must be zero; the deletion call checks
    // again and can still refuse with NotZero.
    if (!c.GuaZhangMoney.isZero() || !c.YFKMoney.isZero()) {
        prompter().information(QStringLiteral("挂帐金额不等于零,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    // A new record that was never saved is removed from the list only, with no database call and
    // no log.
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
    // Deleting the last row moves the index back by one, and an emptied list gives -1.
    m_current = qMin(m_current, int(m_rows.size()) - 1);
    // The new flag is cleared before close(), so closeEvent does not remove a second row.
    m_isNew = false;
    m_dirty = false;
    close();
}

void TFrmHY_GuazhangDetail::btnAddClick()
{
    // The base window's isEditing decides whether unsaved work blocks a new record.
    if (isEditing()) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    NewClient();
}

void TFrmHY_GuazhangDetail::moveTo(int row)
{
    // Out-of-range moves do nothing, so "上一条" on the first row stays put.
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
    // A cancelled pick, which returns empty code and name, or the lack of a current row changes
    // nothing.
    if (e.EmployeSN.isEmpty() || e.EmployeName.isEmpty() || m_current < 0)
        return;
    // The code is kept with the row, the name shown.
    OnAccountClientRecord c = m_fields.shown(m_rows.at(m_current));
    c.AdviserCode = e.EmployeSN;
    c.AdviserName = e.EmployeName;
    // No box binds the adviser code, so it is written to the held row directly; the name goes
    // through the form and is saved with the record.
    m_rows[m_current].AdviserCode = e.EmployeSN;
    m_fields.show(c);
    m_dirty = true;
}

void TFrmHY_GuazhangDetail::setPictureFile(Picture &picture, const QString &file)
{
    QFile f(file);
    // An empty path, an unreadable file, or data that showJpeg refuses leaves the picture and its
    // pending state unchanged.
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly) || !showJpeg(picture.box, f.readAll()))
        return;
    picture.file = file;
    picture.cleared = false;
    m_dirty = true;
}

void TFrmHY_GuazhangDetail::clearPicture(Picture &picture)
{
    // The cleared flag makes the next save remove the stored picture.
    picture.box->clear();
    picture.file.clear();
    picture.cleared = true;
    m_dirty = true;
}

void TFrmHY_GuazhangDetail::btnOpenClientImgClick(const QString &file)
{
    // A caller can pass a path directly; an empty one asks the user through chooseJpeg.
    setPictureFile(m_photo, file.isEmpty() ? chooseJpeg(this) : file);
}

void TFrmHY_GuazhangDetail::btnClearClientImgClick()
{
    clearPicture(m_photo);
}

void TFrmHY_GuazhangDetail::btnCapClientImgClick()
{
    const QString path = TakeVideoPhoto(context());
    // An empty path or "n" from the capture is treated as no photo taken.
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
    // As with the photo, an empty path or "n" means nothing was captured.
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
    // The flags are reset so that a later show does not count the discarded edits.
    m_isNew = false;
    m_dirty = false;
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::members

#include "moc_UntHY_GuazhangDetail.cpp"
