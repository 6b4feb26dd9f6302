/*
 * Backs up the store database to a file the operator names. The constructor words the tab and the
 * two instruction texts for PostgreSQL or SQLite, according to the connection. showEvent fills in
 * a default path for today when the field is empty. btnBackupClick runs DatabaseBackup::backup
 * under a wait cursor and reports the result.
 */
#include "core/ui/admin/UntSys_DataBase.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/admin/DatabaseBackup.h"
#include "core/Prompter.h"
#include "ui_UntSys_DataBase.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Backup failures are logged here with their error text, which the operator does not see.
Q_LOGGING_CATEGORY(lcBackup, "lumba.backup")

namespace lumba {

TFrmSys_DataBase::TFrmSys_DataBase(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ui(std::make_unique<Ui::Sys_DataBasePage>())
{
    setObjectName(QStringLiteral("FrmSys_DataBase"));
    setWindowTitle(QStringLiteral("数据备份"));
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    auto *holder = new QVBoxLayout(TabSheet1);
    auto *page = new QWidget(TabSheet1);
    m_ui->setupUi(page);
    holder->addWidget(page);

    const bool pg = ctx.db().isPostgres();
    pgc->setTabText(0, pg ? QStringLiteral("网络版【数据库使用PostgreSQL】") : QStringLiteral("单机版【数据库使用SQLite】"));
    if (pg) {
        m_ui->memCold->setPlainText(QStringLiteral("1、在数据库服务器上停止PostgreSQL数据库服务；\n"
                                                   "2、把数据库的整个数据目录复制到备份文件夹；\n"
                                                   "3、重新启动数据库服务。"));
        m_ui->memHot->setPlainText(QStringLiteral("在本机输入备份文件的绝对路径和文件名（已按当天日期填好），按“备份确定”。"
                                                  "备份进行时鼠标指针变为等待状态，完成后恢复为箭头。\n"
                                                  "备份文件写在本机上，用 pg_restore 恢复到数据库服务器。"));
    } else {
        m_ui->memCold->setPlainText(QStringLiteral("1、退出本机所有使用该数据库的程序；\n"
                                                   "2、把数据库文件 %1 复制到备份文件夹；\n"
                                                   "3、重新启动程序。")
                                        .arg(ctx.db().params().sqliteFile()));
        m_ui->memHot->setPlainText(QStringLiteral("输入备份文件的绝对路径和文件名（已按当天日期填好），按“备份确定”。"
                                                  "备份进行时鼠标指针变为等待状态，完成后恢复为箭头。\n"
                                                  "备份文件本身就是一个完整的数据库文件。"));
    }
    connect(m_ui->btnBackup, &QPushButton::clicked, this, &TFrmSys_DataBase::btnBackupClick);
}

TFrmSys_DataBase::~TFrmSys_DataBase() = default;

void TFrmSys_DataBase::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Only an empty field is filled, so a path the operator typed survives later shows.
    if (m_ui->edtBackUpDirFile->text().isEmpty())
        m_ui->edtBackUpDirFile->setText(DatabaseBackup::defaultPath(context().clock.today()));
}

void TFrmSys_DataBase::btnBackupClick()
{
    const QString path = m_ui->edtBackUpDirFile->text().trimmed();
    // The text is trimmed first, so a field holding only spaces gets this error instead of a
    // backup attempt.
    if (path.isEmpty()) {
        prompter().error(QStringLiteral("请输入路径和文件名"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = DatabaseBackup::backup(db(), path, &error);
    QApplication::restoreOverrideCursor();
    if (ok) {
        prompter().information(QStringLiteral("数据库备份成功!"));
    } else {
        // The failure is shown to the operator as information, like success, while the detail goes
        // only to the log.
        qCWarning(lcBackup) << "backup failed:" << error;
        prompter().information(QStringLiteral("数据库备份失败!"));
    }
}

} // namespace lumba

#include "moc_UntSys_DataBase.cpp"
