#pragma once

#include "core/Schema.h"

#include <QList>
#include <functional>

namespace lumba {

class AppContext;

// The steps of a program's start that need the operator: each returns
// true to go on. A missing hook counts as "go on".
struct StartupHooks
{
    std::function<bool()> connectionDialog;       // connection settings; true for OK
    std::function<bool(AppContext &)> firstRun;   // new store; true once it is created
    std::function<bool(AppContext &)> login;      // operator and shift; true after a good login
};

enum class StartupResult { ConnectionCancelled, SetupCancelled, LoginCancelled, Ready };

// Connects with the tables of the context's modules (asking for settings
// until the store database opens or the operator cancels), creates the
// store on a new database, creates the data modules, opens the settings
// rows for the run, finds or makes this computer's settings row, lets every
// module make its data, and logs the operator in. Throws DbError when the
// settings cannot be read.
StartupResult runStartup(AppContext &ctx, const StartupHooks &hooks);

} // namespace lumba
