#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumba {

class Db;
class RowDataset;

// The store's global settings as both settings editors save them: the
// front-desk rows (sys_system 'SN', SN_config) and the catalogue copies
// (the other sys_system row, CY_config), all held open for the run.
namespace GlobalSettings {

// A column copied from a front-desk row to its catalogue copy.
struct CopyColumn
{
    enum class Kind { Text, Int, Float, Money };
    QString name;
    Kind kind = Kind::Text;
};

// Copies made by the global settings save: sys_system -> catalogue sys_system,
// SN_config -> CY_config.
const QList<CopyColumn> &globalSystemCopies();
const QList<CopyColumn> &globalConfigCopies();
// Copies made by the queue-rule save.
const QList<CopyColumn> &queueRuleSystemCopies();
const QList<CopyColumn> &queueRuleConfigCopies();

// True for a time of day written exactly "HH:mm" (00:00 to 23:59), the
// only form the business-date service reads.
bool isDayTime(const QString &text);

// Checks the front-desk sys_system row before a global save: the message
// to show, or empty when it will do.
QString validate(const RowDataset &sys);

// With cash gift vouchers set to "否" (n), points-card, on-account, stored-value and
// ordinary customers receive none either; count-card and discount-card
// customers keep their setting.
void applyGiftsRule(RowDataset &snConfig);

// A picture of the picture page: whether the screen shows one, and the
// file chosen for it during the screen's life.
struct PictureChoice
{
    bool shown = false;
    QString chosenFile;
};

// The four settings rows a save posts and copies between, as the program
// holds them open for the run.
struct SettingsRows
{
    RowDataset &sys;    // front-desk sys_system
    RowDataset &sn;     // SN_config
    RowDataset &cySys;  // catalogue sys_system
    RowDataset &cy;     // CY_config
};

// Posts the edited rows, copies the columns and stores the chosen pictures,
// all in one transaction on the store connection. On failure nothing is
// written, every row keeps its pending edits and the error text comes back
// through `error`.
bool saveGlobal(Db &db, const SettingsRows &rows, const PictureChoice &logo, const PictureChoice &cover,
                QString *error = nullptr);
bool saveQueueRules(Db &db, const SettingsRows &rows, QString *error = nullptr);

} // namespace GlobalSettings
} // namespace lumba
