#pragma once

#include <QHash>
#include <QString>

namespace lumba {

// A Windows-profile style ini file: [Section] headers and Key=Value lines,
// section and key names matched without regard to case. The file is read
// afresh on every call and never cached, so a value written by another
// program is seen at once. Writing keeps every other line as it was and
// leaves the file readable by its owner only, since it holds the database
// password.
class IniFile
{
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }
    bool exists() const;

    // The value, or defaultValue when the file, section or key is absent.
    QString read(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    bool contains(const QString &section, const QString &key) const;

    // Every key of one section, from one reading of the file: for a caller
    // that needs several of them at once.
    class Section
    {
    public:
        QString read(const QString &key, const QString &defaultValue = {}) const;

    private:
        friend class IniFile;
        QHash<QString, QString> m_values; // by case-folded key
    };
    Section section(const QString &section) const;
    // Replaces the key's value in place, or appends it (and the section).
    // A value, key or section with a line break (or a NUL) is refused and
    // the file left as it was: one line holds one key, and a line break
    // would write further keys or sections of its own.
    bool write(const QString &section, const QString &key, const QString &value) const;
    // True when the text fits on one line of the file.
    static bool isStorable(const QString &text);

private:
    QString m_path;
};

} // namespace lumba
