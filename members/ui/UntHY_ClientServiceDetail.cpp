/*
 * Edits non-member client records in a detail dialog built on PeopleDetailWindow. The constructor
 * lays out the client fields in a grid, and setRecords hands over the list with the current index.
 * The base then drives showRecord, saveRecord, appendNew and deleteRecord by row. Text changes in
 * the three combo boxes mark the record edited unless m_showing is set. A save checks the name,
 * the type and the two date boxes and writes to the head office. Only on success does it replace
 * the row in the local list.
 */
#include "members/ui/UntHY_ClientServiceDetail.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace lumba::members {

namespace {

// Puts the caption at col and the combo box at col + 1, both parented to the grid's widget; an
// editable box also accepts text not in the list.
QComboBox *combo(QGridLayout *grid, int row, int col, const QString &caption, const char *name, const QStringList &items,
                 bool editable)
{
    auto *l = new QLabel(caption, grid->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, col);
    auto *b = new QComboBox(grid->parentWidget());
    b->setObjectName(QLatin1String(name));
    b->setEditable(editable);
    b->addItems(items);
    grid->addWidget(b, row, col + 1);
    return b;
}

} // namespace

TFrmHY_ClientServiceDetail::TFrmHY_ClientServiceDetail(AppContext &ctx, QWidget *parent)
    : PeopleDetailWindow(ctx, PeopleList::Clients, parent)
{
    setObjectName(QStringLiteral("FrmHY_ClientServiceDetail"));
    setWindowTitle(QStringLiteral("非会员客户管理"));
    pgc->setTabText(0, QStringLiteral("客户资料"));
    auto *grid = new QGridLayout(TabSheet1);
    EdtClientServiceID = field(grid, 0, 0, QStringLiteral("顾客编号"), "EdtClientServiceID");
    EdtClientServiceID->setReadOnly(true);
    EdtClientName = field(grid, 0, 2, QStringLiteral("姓名"), "EdtClientName");
    cbxSex = combo(grid, 1, 0, QStringLiteral("性别"), "cbxSex", {QStringLiteral("男"), QStringLiteral("女")}, false);
    auto *typeLabel = new QLabel(QStringLiteral("客户类型"), TabSheet1);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(typeLabel, 1, 2);
    // The type box comes from the base window: it is moved onto this page, and showType and
    // chosenType work through it.
    cbxType->setParent(TabSheet1);
    cbxType->setObjectName(QStringLiteral("cbxClientType"));
    grid->addWidget(cbxType, 1, 3);
    cbxClientLevel = combo(grid, 2, 0, QStringLiteral("客户级别"), "cbxClientLevel",
                           {QStringLiteral("普通"), QStringLiteral("常客"), QStringLiteral("贵宾")}, true);
    cbxClientServiceType = combo(grid, 2, 2, QStringLiteral("客服类型"), "cbxClientServiceType",
                                 {QStringLiteral("生日宴"), QStringLiteral("婚宴"), QStringLiteral("寿宴"), QStringLiteral("节日宴"),
                                  QStringLiteral("旅游宴"), QStringLiteral("其它")},
                                 true);
    EdtCardNumber = field(grid, 3, 0, QStringLiteral("身份证号"), "EdtCardNumber");
    EdtZhiWei = field(grid, 3, 2, QStringLiteral("职位"), "EdtZhiWei");
    EdtMobile = field(grid, 4, 0, QStringLiteral("手机号码"), "EdtMobile");
    EdtPhone = field(grid, 4, 2, QStringLiteral("电话"), "EdtPhone");
    EdtFax = field(grid, 5, 0, QStringLiteral("传真"), "EdtFax");
    EdtEmail = field(grid, 5, 2, QStringLiteral("邮件地址"), "EdtEmail");
    EdtAddress = field(grid, 6, 0, QStringLiteral("地址"), "EdtAddress");
    EdtPostCode = field(grid, 6, 2, QStringLiteral("邮编"), "EdtPostCode");
    EdtBirthday = field(grid, 7, 0, QStringLiteral("客户生日"), "EdtBirthday");
    EdtCreateDateTime = field(grid, 7, 2, QStringLiteral("需要提醒的关键日"), "EdtCreateDateTime");
    EdtMemo = field(grid, 8, 0, QStringLiteral("备注"), "EdtMemo");
    grid->setRowStretch(9, 1);
    for (QComboBox *b : {cbxSex, cbxClientLevel, cbxClientServiceType})
        connect(b, &QComboBox::currentTextChanged, this, [this] {
            if (!m_showing)
                edited();
        });
}

void TFrmHY_ClientServiceDetail::setRecords(QList<NonMemberClient> rows, int current)
{
    m_rows = std::move(rows);
    // The index is clamped into the list: 7 with five rows becomes 4, -3 becomes 0, and an empty
    // list gives -1.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, current, int(m_rows.size()) - 1);
}

void TFrmHY_ClientServiceDetail::appendNew()
{
    m_rows.append(newNonMemberClient(m_ho, context().clock, context().session.hotelId()));
}

void TFrmHY_ClientServiceDetail::showRecord(int row)
{
    // Row -1 shows a default client, blanking every box.
    const NonMemberClient c = row >= 0 ? m_rows.at(row) : NonMemberClient();
    EdtClientServiceID->setText(c.ClientServiceID);
    EdtClientName->setText(c.ClientName);
    // Sex is not editable, so a stored value other than the two items leaves the box's earlier
    // choice showing.
    cbxSex->setCurrentText(c.Sex);
    showType(c.ClientTypeID);
    cbxClientLevel->setCurrentText(c.ClientLevel);
    cbxClientServiceType->setCurrentText(c.ClientServiceType);
    EdtCardNumber->setText(c.CardNumber);
    EdtZhiWei->setText(c.ZhiWei);
    EdtMobile->setText(c.Mobile);
    EdtPhone->setText(c.Phone);
    EdtFax->setText(c.Fax);
    EdtEmail->setText(c.Email);
    EdtAddress->setText(c.Address);
    EdtPostCode->setText(c.PostCode);
    EdtBirthday->setText(c.Birthday);
    EdtCreateDateTime->setText(c.CreateDateTime);
    EdtMemo->setText(c.Memo);
    EdtClientName->setFocus();
}

bool TFrmHY_ClientServiceDetail::saveRecord(int row, bool isNew)
{
    // The save works on a copy, so a rejected or failed save leaves m_rows as it was.
    NonMemberClient c = m_rows.at(row);
    c.ClientName = EdtClientName->text();
    // Only the trimmed name must be non-empty; the name is stored as typed.
    if (c.ClientName.trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入姓名!"));
        EdtClientName->setFocus();
        return false;
    }
    c.ClientTypeID = chosenType();
    if (c.ClientTypeID.isEmpty()) {
        prompter().information(QStringLiteral("请选择客户类型!"));
        cbxType->setFocus();
        return false;
    }
    if (!datesValid({EdtBirthday, EdtCreateDateTime}))
        return false;
    c.Sex = cbxSex->currentText();
    c.ClientLevel = cbxClientLevel->currentText();
    c.ClientServiceType = cbxClientServiceType->currentText();
    c.CardNumber = EdtCardNumber->text();
    c.ZhiWei = EdtZhiWei->text();
    c.Mobile = EdtMobile->text();
    c.Phone = EdtPhone->text();
    c.Fax = EdtFax->text();
    c.Email = EdtEmail->text();
    c.Address = EdtAddress->text();
    c.PostCode = EdtPostCode->text();
    // The two date texts are trimmed after datesValid has checked their boxes; the other fields
    // are stored as typed.
    c.Birthday = EdtBirthday->text().trimmed();
    c.CreateDateTime = EdtCreateDateTime->text().trimmed();
    c.Memo = EdtMemo->text();
    // An empty result means the action failed and its message was already shown; false means the
    // store refused the record.
    const auto stored = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return saveNonMemberClient(m_ho, c, isNew); });
    if (!stored)
        return false;
    if (!*stored) {
        prompter().information(QStringLiteral("保存失败!"));
        return false;
    }
    m_rows[row] = c;
    return true;
}

void TFrmHY_ClientServiceDetail::deleteRecord(int row)
{
    // Deletes at the head office by id; the local list is not changed here.
    deleteNonMemberClient(m_ho, m_rows.at(row).ClientServiceID);
}

} // namespace lumba::members

#include "moc_UntHY_ClientServiceDetail.cpp"
