#pragma once

#include <QString>
#include <functional>

namespace lumba {

class Prompter;

// The cash drawer: a program of the drawer's maker that opens it, named in
// this computer's settings (SN_LocalConfig.isCashbox, CashboxProgram).
struct CashboxSettings
{
    QString isCashbox;      // "y": this computer has a drawer
    QString CashboxProgram; // the program that opens it
};

// Starts a program detached, without arguments and never through a shell;
// true when it started.
using ProgramStarter = std::function<bool(const QString &program)>;
bool startDetachedProgram(const QString &program);

// Opens the drawer. `arg` is "y" when the cashier asked for it ("弹出钱箱")
// and "n" after a settlement:
// - no drawer on this computer: "y" says so and answers false; "n"
//   answers true without a word (the computer simply has none);
// - no program named: a message, false;
// - the program is started as configured (its path is the job); when it
//   cannot be started: a message, false.
// Messages carry the title "提示". Nothing a settlement wrote depends on it.
bool OpenCashbox(const QString &arg, const CashboxSettings &settings, Prompter &prompter,
                 const ProgramStarter &start = startDetachedProgram);

} // namespace lumba
