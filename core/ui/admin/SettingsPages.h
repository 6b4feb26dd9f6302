#pragma once

#include <initializer_list>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;

namespace lumba {

class RowDataset;

// The settings editors draw their pages from tables of fields: each field
// is one control bound to one column of one open settings row. An edit is
// written into the open row at once (where every screen already reads it)
// and reaches the database with the editor's save.
namespace Settings {

enum class Row { Sys, SN, CY, Local };

struct Field
{
    enum class Kind {
        Radio,   // one radio button per option
        Check,   // check box, checked 'y'
        Text,    // free text
        Time,    // time of day typed as "HH:mm" (checked by the save)
        Int,     // whole number
        Float,   // number with decimals
        Money,   // amount
        Combo,   // drop-down list of the options
        Printer, // drop-down list of the installed printers
        File,    // path with a file dialog button; options[0].second is the dialog filter
        Picker,  // read-only text with a button whose action the screen gives
        Note,    // read-only text, no column
    };
    Kind kind;
    Row row;
    QString column;
    QString caption;
    QList<QPair<QString, QString>> options = {}; // (caption, stored value)
    QString suffix = {};                         // unit or hint after the control
};

struct Group
{
    QString title;
    QList<Field> fields;
};

struct Page
{
    QString title;
    QList<Group> groups;
};

// "是" y / "否" n.
QList<QPair<QString, QString>> yesNo();
Field yesNoField(Row row, const QString &column, const QString &caption);

// Caption/stored-value pairs of a choice, written as literals.
QList<QPair<QString, QString>> opts(std::initializer_list<std::pair<const char *, const char *>> list);

// Builds the pages and keeps their controls and the open rows in step.
class Binder : public QObject
{
    Q_OBJECT
public:
    using RowResolver = std::function<RowDataset &(Row)>;
    Binder(RowResolver rows, QObject *parent = nullptr);

    // A page: its groups in two columns inside a scroll area.
    QWidget *buildPage(const Page &page, QWidget *parent);
    QWidget *buildGroup(const Group &group, QWidget *parent);

    // The action of a Picker field's button.
    void setPicker(const QString &column, std::function<void()> action) { m_pickers.insert(column.toLower(), std::move(action)); }
    // Shows the rows' current values in every control.
    void reload();
    // The control bound to a column (radio fields: the box holding the buttons).
    QWidget *control(const QString &column) const { return m_controls.value(column.toLower()); }
    // The printers the printer lists offer.
    static QStringList installedPrinters();

signals:
    void edited(const QString &column);

private:
    struct Bound
    {
        Field field;
        QWidget *widget;
    };
    QWidget *makeControl(const Field &field, QWidget *parent);
    void load(const Bound &b);
    void store(const Field &field, const QVariant &value);

    RowResolver m_rows;
    QList<Bound> m_bound;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, std::function<void()>> m_pickers;
    bool m_loading = false;
};

} // namespace Settings
} // namespace lumba
