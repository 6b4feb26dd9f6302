#pragma once

#include "core/Dataset.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "core/OperatorSession.h"
#include "core/ProgramRules.h"
#include "core/OperatorDesk.h"
#include "core/Schema.h"
#include "core/admin/GlobalSettings.h"

#include <QList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace lumba {

class Clock;
class Prompter;

// Connection parameters of one ini section (Quilbet or ZongDian).
DbParams paramsFromIni(const IniFile &ini, const QString &section, const QString &baseDir);

// The database module: the store connection and the head-office connection.
// When both sections name the same database the head office uses the store
// connection, so a checkout or card operation is one transaction.
class TPubDM
{
public:
    // Shows the connection dialog; true when the operator pressed OK.
    using ConnectionDialog = std::function<bool()>;

    TPubDM();
    ~TPubDM();

    Db &AdoConn() { return *m_store; }
    // The head-office connection; it may not be open yet (see openHeadOffice).
    Db &ZdAdoConn() { return m_zdShared ? *m_store : *m_zd; }
    bool headOfficeShared() const { return m_zdShared; }
    // The head office is a database of its own (a server database, or a
    // file attached to the store's), not the store's database.
    bool headOfficeSeparate() const { return !m_storeParams.sameDatabase(m_zdParams); }
    // Two SQLite files: the head-office file is attached to the store
    // connection under this name.
    static constexpr const char *kAttachedHeadOffice = "zd";
    bool ConnectOk = false;

    void setSchemas(QList<SchemaModule> store, QList<SchemaModule> headOffice);

    // Reads both ini sections and opens the store connection, running the
    // dialog after each failure until it opens or the dialog is cancelled.
    bool connect(const IniFile &ini, const QString &baseDir, const ConnectionDialog &dialog);
    // Makes connect()'s first try on a thread of its own, so that the
    // program builds its first window meanwhile: connect() (or setSchemas())
    // waits for it, and connect() keeps the connection when the ini still
    // names the same databases. The dialog and every later try stay on the
    // thread that calls connect(). The schemas are to be set before. May be
    // called before the application object exists, which is then made while
    // the connection is.
    void startConnecting(const IniFile &ini, const QString &baseDir);
    // Opens the head-office connection when it is not open. With a prompter,
    // a failure says "网络问题,不能连接总店数据库!"; without one it is silent.
    bool openHeadOffice(Prompter *prompter);
    QString lastError() const { return m_lastError; }

private:
    // Opens the store; on the given driver when there is one (see Db::open).
    bool tryOpen(QSqlDriver *driver = nullptr);
    // Waits for a try started by startConnecting(); its outcome is kept for
    // connect(). An exception it met is thrown here, on the caller's thread.
    void finishConnecting();

    std::unique_ptr<Db> m_store;
    std::unique_ptr<Db> m_zd;
    bool m_zdShared = false;
    DbParams m_storeParams;
    DbParams m_zdParams;
    QList<SchemaModule> m_storeSchemas;
    QList<SchemaModule> m_headOfficeSchemas;
    bool m_zdSchemasApplied = false;
    bool m_zdChecked = false;
    QString m_lastError;
    std::thread m_connecting;
    // The early try's outcome; none when it could not be made.
    std::optional<bool> m_connectingOpened;
    std::exception_ptr m_connectingError;
    std::optional<bool> m_earlyTry;
};

// Catalogue data module: its copy of the global settings and CY_config.
struct TCY_Dm
{
    explicit TCY_Dm(Db &db);
    RowDataset qrySys_system;
    RowDataset qrySys_config;
    RowDataset *qrySys_LocalConfig = nullptr; // the same row as Mz_Dm's
};

// Front-desk data module: the SN settings row, SN_config and this computer's row.
struct TMz_Dm
{
    explicit TMz_Dm(Db &db);
    RowDataset qrySys_system;
    RowDataset qrySys_config;
    RowDataset qrySys_LocalConfig;
};

// What one running program holds for its whole run, handed down to every
// window: the database module, the settings rows, the operator, the clock,
// the operator-message interface and the modules the program is built
// from. An area keeps its own data in the context through setAreaData();
// nothing else of an area lives here. Two contexts may sit side by side
// (two workstations on one database).
class AppContext
{
public:
    AppContext(Prompter &prompter, Clock &clock);
    ~AppContext();

    Prompter &prompter;
    Clock &clock;
    TPubDM PubDM;
    std::unique_ptr<TCY_Dm> CY_Dm;
    std::unique_ptr<TMz_Dm> Mz_Dm;
    OperatorSession session;
    QString curPosName;

    ModuleRegistry modules;

    Db &db() { return PubDM.AdoConn(); }
    IniFile ini() const;
    // The logged-in operator at this computer, now.
    OperatorStamp stamp() const;
    OperatorDesk operatorDesk() { return {db(), clock, session, curPosName}; }
    // The four settings rows held open for the run (after openSettings).
    GlobalSettings::SettingsRows settingsRows() const;
    // What the business date is worked out from, as it stands now.
    BusinessDaySettings businessDay() const;
    const WindowRegistry &windows() const { return modules.windows(); }
    const ServiceRegistry &services() const { return modules.services(); }

    // An area's data for this run (its data module), made by the area's
    // module when the program starts; null before.
    template <typename T>
    void setAreaData(std::shared_ptr<T> data)
    {
        m_areaData[std::type_index(typeid(T))] = std::move(data);
    }
    template <typename T>
    T *areaData() const
    {
        const auto it = m_areaData.find(std::type_index(typeid(T)));
        return it == m_areaData.end() ? nullptr : static_cast<T *>(it->second.get());
    }

    // Start-up steps after the connection: the data modules in order, the
    // settings rows opened for the run, this computer's row found or made.
    void createDataModules();
    void openSettings();
    // Throws DbError.
    void openLocalConfig();
    // Lets every module make its data for the run.
    void attachModules();

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_areaData;
};

// The program's rules on its context (the desk program's until set).
ProgramRules programRules(const AppContext &ctx);
void setProgramRules(AppContext &ctx, const ProgramRules &rules);

} // namespace lumba
