#include "core/DataModules.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Environment.h"
#include "core/LocalConfig.h"
#include "core/ProcessMemory.h"
#include "core/ProgramRules.h"
#include "core/Prompter.h"

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

Q_LOGGING_CATEGORY(lcDb, "lumba.db")

namespace lumba {

namespace {
QString uniqueConnectionName(const char *what)
{
    static QAtomicInt counter;
    return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(counter.fetchAndAddRelaxed(1));
}

bool sameParams(const DbParams &a, const DbParams &b)
{
    return a.driver == b.driver && a.server == b.server && a.name == b.name && a.user == b.user
           && a.password == b.password && a.linkMode == b.linkMode && a.baseDir == b.baseDir;
}

// A connection made on one thread is used by another from now on: Qt ties
// it to the thread its driver object belongs to.
void handConnectionTo(const Db &db, QThread *thread)
{
    if (!QSqlDatabase::contains(db.connectionName()))
        return;
    if (QSqlDriver *driver = QSqlDatabase::database(db.connectionName(), false).driver())
        driver->moveToThread(thread);
}
} // namespace

DbParams paramsFromIni(const IniFile &ini, const QString &section, const QString &baseDir)
{
    const IniFile::Section keys = ini.section(section);
    DbParams p;
    p.driver = driverFromKey(keys.read(QStringLiteral("dbdriver")));
    p.server = keys.read(QStringLiteral("dbserver"));
    p.name = keys.read(QStringLiteral("dbname"));
    p.user = keys.read(QStringLiteral("dbUserID"));
    p.password = keys.read(QStringLiteral("dbPassword"));
    p.linkMode = keys.read(QStringLiteral("LinkMode"));
    p.baseDir = baseDir;
    return p;
}

TPubDM::TPubDM()
    : m_store(std::make_unique<Db>(uniqueConnectionName("store"))),
      m_zd(std::make_unique<Db>(uniqueConnectionName("headoffice")))
{
}

TPubDM::~TPubDM()
{
    if (m_connecting.joinable())
        m_connecting.join();
    stopRecoveringPreparedCommits(*this);
}

void TPubDM::setSchemas(QList<SchemaModule> store, QList<SchemaModule> headOffice)
{
    finishConnecting();
    m_storeSchemas = std::move(store);
    m_headOfficeSchemas = std::move(headOffice);
}

bool TPubDM::tryOpen(QSqlDriver *driver)
{
    m_store->close();
    m_zd->close();
    m_zdSchemasApplied = false;
    m_zdChecked = false;
    // Two SQLite files are joined on one connection so that a commit that
    // spans the bill and the card covers both files.
    const bool attach = !m_storeParams.sameDatabase(m_zdParams) && m_storeParams.driver == DbDriver::Sqlite
                        && m_zdParams.driver == DbDriver::Sqlite && !m_zdParams.sqliteFile().isEmpty();
    m_store->setAttachments(attach ? QList<QPair<QString, QString>>{{m_zdParams.sqliteFile(),
                                                                      QString::fromLatin1(kAttachedHeadOffice)}}
                                   : QList<QPair<QString, QString>>{});
    // The head-office file opened alone (when it could not be attached)
    // keeps the rollback journal too, or it could not be attached later.
    m_zd->setSqliteJournal(attach ? Db::SqliteJournal::Rollback : Db::SqliteJournal::Wal);
    if (!m_store->open(m_storeParams, &m_lastError, driver)) {
        qCWarning(lcDb) << "store database did not open:" << m_lastError;
        return false;
    }
    // A head-office file that cannot be attached does not stop the start:
    // the head office is then opened on demand, and reported as unreachable.
    const bool attached = attach && m_store->isAttached(QString::fromLatin1(kAttachedHeadOffice));
    m_zdShared = m_storeParams.sameDatabase(m_zdParams) || attached;
    try {
        QList<SchemaModule> modules = m_storeSchemas;
        if (m_zdShared && !attached)
            modules += m_headOfficeSchemas;
        applySchemas(*m_store, modules);
        if (attached)
            applySchemas(*m_store, m_headOfficeSchemas, QString::fromLatin1(kAttachedHeadOffice));
        m_zdSchemasApplied = m_zdShared;
        // Prepared commits left by a dead workstation are finished when the
        // head office opens (the main window's first show opens it): the
        // locks of live commits that recovery asks for are held there.
    } catch (const DbError &e) {
        m_lastError = e.message();
        qCWarning(lcDb) << "store schema could not be created:" << m_lastError;
        m_store->close();
        return false;
    }
    return true;
}

void TPubDM::startConnecting(const IniFile &ini, const QString &baseDir)
{
    finishConnecting();
    m_earlyTry.reset();
    m_zdParams = paramsFromIni(ini, QStringLiteral("ZongDian"), baseDir);
    m_storeParams = paramsFromIni(ini, QStringLiteral("Quilbet"), baseDir);
    m_connectingOpened.reset();
    m_connectingError = nullptr;
    // The thread may run beside the application object's construction: it
    // makes its driver straight from the plugin's library, without Qt's
    // plugin loader. The folders are known here, and this thread is known
    // to Qt (as the main thread, when it is the first) before the new one is.
    const QStringList folders = Db::pluginFolders();
    m_connecting = std::thread([this, folders, caller = QThread::currentThread()] {
        reserveThreadHeap(1 << 20);
        QString why;
        QSqlDriver *driver = Db::driverFromPlugin(m_storeParams.driver, folders, caller, &why);
        if (!driver) {
            // connect() then makes the first try on its own thread.
            qCWarning(lcDb) << "no early connection: the driver could not be made:" << why;
            return;
        }
        try {
            m_connectingOpened = tryOpen(driver);
        } catch (...) {
            m_connectingError = std::current_exception();
        }
        handConnectionTo(*m_store, caller);
        handConnectionTo(*m_zd, caller);
    });
}

void TPubDM::finishConnecting()
{
    if (!m_connecting.joinable())
        return;
    m_connecting.join();
    if (m_connectingError)
        std::rethrow_exception(std::exchange(m_connectingError, nullptr));
    m_earlyTry = std::exchange(m_connectingOpened, std::nullopt);
}

bool TPubDM::connect(const IniFile &ini, const QString &baseDir, const ConnectionDialog &dialog)
{
    finishConnecting();
    std::optional<bool> early = std::exchange(m_earlyTry, std::nullopt);
    ConnectOk = false;
    while (!ConnectOk) {
        const DbParams zd = paramsFromIni(ini, QStringLiteral("ZongDian"), baseDir);
        const DbParams store = paramsFromIni(ini, QStringLiteral("Quilbet"), baseDir);
        // The try made while the first window was built counts when it was
        // made on the databases the ini names now.
        bool opened = false;
        if (early && sameParams(zd, m_zdParams) && sameParams(store, m_storeParams)) {
            opened = *early;
        } else {
            m_zdParams = zd;
            m_storeParams = store;
            opened = tryOpen();
        }
        early.reset();
        if (opened) {
            ConnectOk = true;
            break;
        }
        if (!dialog || !dialog())
            break;
    }
    return ConnectOk;
}

bool TPubDM::openHeadOffice(Prompter *prompter)
{
    Db &zd = ZdAdoConn();
    bool ok = zd.isOpen();
    // A head office of its own that went away (server down, network cut)
    // still looks open until a statement fails: one plain round trip finds
    // it out here, so that the action that needs it is told at once that
    // it cannot be reached, instead of failing halfway. Not counted among
    // the connection's statements; never inside a transaction.
    if (ok && !m_zdShared && !zd.inTransaction() && !QSqlQuery(zd.handle()).exec(QStringLiteral("SELECT 1"))) {
        qCWarning(lcDb) << "head-office connection lost; opening it again";
        zd.close();
        ok = false;
    }
    // Opened now (the first time, or again after it was lost): the
    // recovery of prepared commits runs once, here, and then on its timer;
    // an open that finds the connection open costs the one round trip above.
    const bool opening = !ok && !m_zdShared;
    if (!ok && !m_zdShared) {
        ok = m_zd->open(m_zdParams, &m_lastError);
        if (!ok)
            qCWarning(lcDb) << "head-office database did not open:" << m_lastError;
    }
    if (ok && !m_zdShared && !m_zdChecked) {
        // A commit over both databases needs prepared transactions: a
        // server that takes none is named now, not at the first recharge.
        try {
            QString problem = preparedTransactionsProblem(*m_zd);
            if (problem.isEmpty())
                problem = preparedTransactionsProblem(*m_store);
            if (!problem.isEmpty()) {
                qCWarning(lcDb) << problem;
                m_zd->close();
                if (prompter)
                    prompter->information(problem);
                m_lastError = problem;
                return false;
            }
            m_zdChecked = true;
        } catch (const DbError &e) {
            m_lastError = e.message();
            ok = false;
        }
    }
    if (ok && !m_zdSchemasApplied) {
        try {
            applySchemas(zd, m_headOfficeSchemas);
            m_zdSchemasApplied = true;
        } catch (const DbError &e) {
            m_lastError = e.message();
            qCWarning(lcDb) << "head-office schema could not be created:" << m_lastError;
            ok = false;
        }
    }
    if (!ok && prompter)
        prompter->information(QStringLiteral("网络问题,不能连接总店数据库!"));
    // Prepared commits of workstations that died are finished as soon as
    // both databases can be reached again.
    if (ok && opening) {
        recoverPreparedCommits(*this);
        keepRecoveringPreparedCommits(*this);
    }
    return ok;
}

TCY_Dm::TCY_Dm(Db &db)
    : qrySys_system(db, QStringLiteral("sys_system"), QStringLiteral("MokuanID")),
      qrySys_config(db, QStringLiteral("CY_config"), QStringLiteral("RowID"))
{
}

TMz_Dm::TMz_Dm(Db &db)
    : qrySys_system(db, QStringLiteral("sys_system"), QStringLiteral("MokuanID")),
      qrySys_config(db, QStringLiteral("SN_config"), QStringLiteral("RowID")),
      qrySys_LocalConfig(db, QStringLiteral("SN_LocalConfig"), QStringLiteral("CurPosName"))
{
}

AppContext::AppContext(Prompter &p, Clock &c) : prompter(p), clock(c), curPosName(GetCurPosName()) {}

AppContext::~AppContext() = default;

IniFile AppContext::ini() const
{
    return IniFile(iniPath());
}

OperatorStamp AppContext::stamp() const
{
    return {session.employeName(), curPosName, clock.now()};
}

GlobalSettings::SettingsRows AppContext::settingsRows() const
{
    return {Mz_Dm->qrySys_system, Mz_Dm->qrySys_config, CY_Dm->qrySys_system, CY_Dm->qrySys_config};
}

BusinessDaySettings AppContext::businessDay() const
{
    BusinessDaySettings s;
    s.variant = programRules(*this).businessDate;
    if (Mz_Dm)
        s.dayStartTime = Mz_Dm->qrySys_system.text(QStringLiteral("DayStartTime"));
    s.lastShift = ini().read(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("n"));
    return s;
}

void AppContext::createDataModules()
{
    CY_Dm = std::make_unique<TCY_Dm>(db());
    Mz_Dm = std::make_unique<TMz_Dm>(db());
}

void AppContext::openSettings()
{
    // The catalogue copy is the first sys_system row other than the front
    // desk's own; a database with only the front-desk row reads that one.
    CY_Dm->qrySys_system.open(QStringLiteral(
        "SELECT * FROM sys_system ORDER BY CASE WHEN MokuanID = 'SN' THEN 1 ELSE 0 END, MokuanID LIMIT 1"));
    CY_Dm->qrySys_config.open(QStringLiteral("SELECT * FROM CY_config ORDER BY RowID LIMIT 1"));
    Mz_Dm->qrySys_system.open(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'SN'"));
    Mz_Dm->qrySys_config.open(QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"));
}

void AppContext::openLocalConfig()
{
    // The computer's row is read; only a computer without one (its first
    // start) asks again once the row is made.
    Mz_Dm->qrySys_LocalConfig.open(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = ?"), {curPosName});
    if (Mz_Dm->qrySys_LocalConfig.isEmpty()) {
        ensureLocalConfigRow(db(), curPosName, programRules(*this).localConfig);
        Mz_Dm->qrySys_LocalConfig.reload();
    }
    CY_Dm->qrySys_LocalConfig = &Mz_Dm->qrySys_LocalConfig;
}

void AppContext::attachModules()
{
    for (const Module *m : modules.modules())
        m->attach(*this);
}

ProgramRules programRules(const AppContext &ctx)
{
    const ProgramRules *rules = ctx.areaData<ProgramRules>();
    return rules ? *rules : ProgramRules{};
}

void setProgramRules(AppContext &ctx, const ProgramRules &rules)
{
    ctx.setAreaData(std::make_shared<ProgramRules>(rules));
}

} // namespace lumba
