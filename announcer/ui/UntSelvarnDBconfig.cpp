/*
 * Builds the connection dialog over the Quilbet section of the ini file. The constructor lays out
 * the driver combo and four line edits, fills them from the ini through FormShow, and enables the
 * server, account and password fields only for PostgreSQL. btnapplyClick writes the five keys back
 * and accepts. btnCancelClick rejects without writing, so a cancelled dialog leaves the ini as it
 * was.
 */
#include "announcer/ui/UntSelvarnDBconfig.h"
#include "core/IniFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::announcer {

namespace {

const QString kSection = QStringLiteral("Quilbet");

// One key is one line of the ini file: a pasted line break is dropped.
QString oneLine(QString text)
{
    // Removes carriage return, line feed, NUL and the Unicode line and paragraph separators
    // wherever they occur, with nothing in their place, so "db\r\nname" becomes "dbname"; leading
    // and trailing spaces are kept.
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(0), QChar(0x2028), QChar(0x2029)})
        text.remove(c);
    return text;
}

} // namespace

TFrmPub_UntDBconfig::TFrmPub_UntDBconfig(const IniFile &ini, QWidget *parent) : QDialog(parent), m_ini(ini)
{
    setWindowTitle(QStringLiteral("连接数据库服务器参数配置"));
    auto *layout = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral(" 数据库配置不正确，请重新配置"), this);
    lblStatus->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    layout->addWidget(lblStatus);
    mmoHint = new QPlainTextEdit(this);
    mmoHint->setReadOnly(true);
    mmoHint->setPlainText(QStringLiteral("   1、一台电脑使用时选本机数据库(SQLite)，多台电脑共用时先安装好PostgreSQL数据库服务器\n"
                                         "   2、在数据库服务器上建立了该软件的数据库"));
    mmoHint->setMaximumHeight(70);
    layout->addWidget(mmoHint);

    auto *grid = new QGridLayout;
    int row = 0;
    // Each call fills one grid row (caption, field, grey hint in columns 0, 1 and 2) and advances
    // the row counter captured by reference.
    auto addRow = [&](const QString &label, QWidget *field, const QString &hint) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        auto *h = new QLabel(hint, this);
        h->setStyleSheet(QStringLiteral("color: #606060;"));
        grid->addWidget(h, row, 2);
        ++row;
    };
    cmbDriver = new QComboBox(this);
    // The item data, not the shown text, is what FormShow compares and btnapplyClick stores;
    // FormShow relies on SQLite being index 0 and PostgreSQL index 1.
    cmbDriver->addItem(QStringLiteral("SQLite 本机数据库文件"), QStringLiteral("sqlite"));
    cmbDriver->addItem(QStringLiteral("PostgreSQL 数据库服务器"), QStringLiteral("postgresql"));
    edtsvrName = new QLineEdit(this);
    edtDBName = new QLineEdit(this);
    edtUserName = new QLineEdit(this);
    edtpass = new QLineEdit(this);
    edtpass->setEchoMode(QLineEdit::Password);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbDriver, edtsvrName, edtDBName, edtUserName, edtpass})
        w->setMinimumWidth(240);
    addRow(QStringLiteral("数据库类型:"), cmbDriver, QStringLiteral("*本机数据库或数据库服务器"));
    addRow(QStringLiteral("服务器名称:"), edtsvrName, QStringLiteral("*PostgreSQL服务器所在计\n算机的名字或IP地址"));
    addRow(QStringLiteral("数据库名称:"), edtDBName, QStringLiteral("*数据库的名称"));
    addRow(QStringLiteral("数据库的帐号:"), edtUserName, QStringLiteral("*数据库的帐号"));
    addRow(QStringLiteral("数据库的密码:"), edtpass, QStringLiteral("*数据库的密码"));
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnapply = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(btnapply);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnapply, &QPushButton::clicked, this, &TFrmPub_UntDBconfig::btnapplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmPub_UntDBconfig::btnCancelClick);
    // An SQLite database is a file: it has no server, account or password.
    auto follow = [this] {
        // The database name is not in the list, so it stays editable for both drivers.
        const bool server = cmbDriver->currentData().toString() == QLatin1String("postgresql");
        for (QLineEdit *e : {edtsvrName, edtUserName, edtpass})
            e->setEnabled(server);
    };
    // Connected before FormShow, so loading a PostgreSQL setting already updates the fields; the
    // explicit follow() covers SQLite, where setCurrentIndex(0) keeps the index the first addItem
    // set and emits no change.
    connect(cmbDriver, &QComboBox::currentIndexChanged, this, follow);
    FormShow();
    follow();
}

void TFrmPub_UntDBconfig::FormShow()
{
    // Any other stored driver, empty or missing included, selects SQLite; " PostgreSQL " trims and
    // lowercases to postgresql and selects index 1.
    const bool pg = m_ini.read(kSection, QStringLiteral("dbdriver")).trimmed().toLower() == QLatin1String("postgresql");
    cmbDriver->setCurrentIndex(pg ? 1 : 0);
    edtpass->setText(m_ini.read(kSection, QStringLiteral("dbpassword")));
    edtUserName->setText(m_ini.read(kSection, QStringLiteral("dbuserid")));
    edtsvrName->setText(m_ini.read(kSection, QStringLiteral("dbserver")));
    edtDBName->setText(m_ini.read(kSection, QStringLiteral("dbname")));
}

void TFrmPub_UntDBconfig::btnapplyClick()
{
    m_ini.write(kSection, QStringLiteral("dbserver"), oneLine(edtsvrName->text()));
    m_ini.write(kSection, QStringLiteral("dbname"), oneLine(edtDBName->text()));
    m_ini.write(kSection, QStringLiteral("dbuserid"), oneLine(edtUserName->text()));
    m_ini.write(kSection, QStringLiteral("dbpassword"), oneLine(edtpass->text()));
    // The driver comes from item data with no line breaks, so it skips oneLine; all five keys are
    // written even when a field is empty.
    m_ini.write(kSection, QStringLiteral("dbdriver"), cmbDriver->currentData().toString());
    accept();
}

void TFrmPub_UntDBconfig::btnCancelClick()
{
    reject();
}

} // namespace lumba::announcer

#include "moc_UntSelvarnDBconfig.cpp"
