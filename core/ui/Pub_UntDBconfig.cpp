/*
 * Edits two sets of connection settings, the store database (ini section "Quilbet") and the
 * head-office database ("ZongDian"), each as a group with a driver choice and server, name, user
 * and password fields. The constructor builds both groups, makes each driver choice enable or
 * disable its server fields, then fills everything from the ini file through FormShow. OK writes
 * every key back, each field flattened to one line, and accepts; 关闭 rejects without writing.
 * setConnectionError shows the operator a fixed message and sends the driver's own text to the
 * error log.
 */
#include "core/ui/Pub_UntDBconfig.h"
#include "core/ErrorLog.h"
#include "core/IniFile.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

namespace {

// The item data ("sqlite" or "postgresql") is what is stored in the ini file; the captions are
// only shown.
QComboBox *driverBox(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItem(QStringLiteral("SQLite 本机数据库文件"), QStringLiteral("sqlite"));
    c->addItem(QStringLiteral("PostgreSQL 数据库服务器"), QStringLiteral("postgresql"));
    return c;
}

// The created widgets come back through the reference parameters, so the caller's members point at
// them.
QGroupBox *group(QWidget *parent, const QString &title, const QString &serverLabel, QComboBox *&drv, QLineEdit *&svr,
                 QLineEdit *&db, QLineEdit *&user, QLineEdit *&pwd)
{
    auto *g = new QGroupBox(title, parent);
    auto *f = new QFormLayout(g);
    drv = driverBox(g);
    svr = new QLineEdit(g);
    db = new QLineEdit(g);
    user = new QLineEdit(g);
    pwd = new QLineEdit(g);
    pwd->setEchoMode(QLineEdit::Password);
    // An initializer_list of QWidget * because the combo box and the line edits are of different
    // types.
    for (QWidget *w : std::initializer_list<QWidget *>{drv, svr, db, user, pwd})
        w->setMinimumWidth(260);
    f->addRow(QStringLiteral("数据库类型:"), drv);
    f->addRow(serverLabel, svr);
    f->addRow(QStringLiteral("数据库名称:"), db);
    f->addRow(QStringLiteral("数据库的帐号:"), user);
    f->addRow(QStringLiteral("数据库的密码:"), pwd);
    return g;
}

void setDriver(QComboBox *c, const QString &key)
{
    // Trimmed and case-blind: " PostgreSQL " selects postgresql; anything else, an empty or
    // unknown key such as "mysql" included, selects sqlite. A failed lookup falls back to the
    // first item.
    const int i = c->findData(key.trimmed().toLower() == QLatin1String("postgresql") ? QStringLiteral("postgresql")
                                                                                      : QStringLiteral("sqlite"));
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// An SQLite database is a file: it has no server, user or password.
void followDriver(QComboBox *drv, const QList<QLineEdit *> &serverFields)
{
    // Runs once at once and again on every change of the choice; the database name field is never
    // passed in and stays enabled, since SQLite uses it for the file name.
    auto apply = [drv, serverFields] {
        const bool server = drv->currentData().toString() == QLatin1String("postgresql");
        for (QLineEdit *e : serverFields)
            e->setEnabled(server);
    };
    QObject::connect(drv, &QComboBox::currentIndexChanged, drv, apply);
    apply();
}

QString oneLine(QString text)
{
    // Removes CR, LF, NUL and the Unicode line and paragraph separators: "pa\r\nss" becomes
    // "pass".
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(0), QChar(0x2028), QChar(0x2029)})
        text.remove(c);
    return text;
}

} // namespace

TFrmPub_UntDBconfig::TFrmPub_UntDBconfig(const IniFile &ini, QWidget *parent) : QDialog(parent), m_ini(ini)
{
    setWindowTitle(QStringLiteral("连接数据库服务器参数配置"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group(this, QStringLiteral("营业数据库"), QStringLiteral("营业数据库服务器名称或IP地址:"), cmbDriver,
                            EdtSvrName, EdtDBName, EdtUserName, EdtPassWord));
    layout->addWidget(group(this, QStringLiteral("总店数据库"), QStringLiteral("总店数据库服务器名称或IP地址:"), cmbZdDriver,
                            EdtZdSvrName, EdtZdDBName, EdtZdUserName, EdtZdPassWord));
    auto *note = new QPlainTextEdit(this);
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral("   1、本机数据库(SQLite)只填数据库名称: 程序目录下的数据库文件名; 多台电脑共用时请安装 PostgreSQL 数据库服务器\n"
                                      "\n"
                                      "   2、在数据库服务器上建立好该软件的数据库(首次连接时自动建立数据表)"));
    note->setMaximumHeight(90);
    layout->addWidget(note);
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblError->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblError->hide();
    layout->addWidget(lblError);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TFrmPub_UntDBconfig::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    followDriver(cmbDriver, {EdtSvrName, EdtUserName, EdtPassWord});
    followDriver(cmbZdDriver, {EdtZdSvrName, EdtZdUserName, EdtZdPassWord});
    FormShow();
}

void TFrmPub_UntDBconfig::setConnectionError(const QString &message)
{
    // The operator reads a fixed text; the driver's own words go to the log.
    const bool failed = !message.trimmed().isEmpty();
    if (failed)
        logError(QStringLiteral("database connection"), message.trimmed());
    // An empty message clears the label and hides it.
    lblError->setText(failed ? QStringLiteral("连接失败：数据库打不开，请检查数据库的设置!")
                             : QString());
    lblError->setVisible(failed);
}

void TFrmPub_UntDBconfig::FormShow()
{
    const QString q = QStringLiteral("Quilbet");
    const QString z = QStringLiteral("ZongDian");
    // Both sections are read with the same keys; setDriver maps the stored key to a combo item.
    setDriver(cmbDriver, m_ini.read(q, QStringLiteral("dbdriver")));
    EdtSvrName->setText(m_ini.read(q, QStringLiteral("dbserver")));
    EdtDBName->setText(m_ini.read(q, QStringLiteral("dbname")));
    EdtUserName->setText(m_ini.read(q, QStringLiteral("dbuserid")));
    EdtPassWord->setText(m_ini.read(q, QStringLiteral("dbpassword")));
    setDriver(cmbZdDriver, m_ini.read(z, QStringLiteral("dbdriver")));
    EdtZdSvrName->setText(m_ini.read(z, QStringLiteral("dbserver")));
    EdtZdDBName->setText(m_ini.read(z, QStringLiteral("dbname")));
    EdtZdUserName->setText(m_ini.read(z, QStringLiteral("dbuserid")));
    EdtZdPassWord->setText(m_ini.read(z, QStringLiteral("dbpassword")));
}

void TFrmPub_UntDBconfig::btnOKClick()
{
    const QString q = QStringLiteral("Quilbet");
    const QString z = QStringLiteral("ZongDian");
    // The driver key comes from the item data, not the caption; the text fields are passed through
    // oneLine first.
    m_ini.write(q, QStringLiteral("dbpassword"), oneLine(EdtPassWord->text()));
    m_ini.write(q, QStringLiteral("dbuserid"), oneLine(EdtUserName->text()));
    m_ini.write(q, QStringLiteral("dbserver"), oneLine(EdtSvrName->text()));
    m_ini.write(q, QStringLiteral("dbname"), oneLine(EdtDBName->text()));
    m_ini.write(q, QStringLiteral("dbdriver"), cmbDriver->currentData().toString());
    m_ini.write(z, QStringLiteral("dbpassword"), oneLine(EdtZdPassWord->text()));
    m_ini.write(z, QStringLiteral("dbuserid"), oneLine(EdtZdUserName->text()));
    m_ini.write(z, QStringLiteral("dbserver"), oneLine(EdtZdSvrName->text()));
    m_ini.write(z, QStringLiteral("dbname"), oneLine(EdtZdDBName->text()));
    m_ini.write(z, QStringLiteral("dbdriver"), cmbZdDriver->currentData().toString());
    // Closes with OK right after writing; the connection itself is not tried here.
    accept();
}

} // namespace lumba

#include "moc_Pub_UntDBconfig.cpp"
