/*
 * Reads and edits a Windows-style ini file as a list of lines: readLines loads the whole file
 * afresh on each call, findKey walks the lines while tracking which section each one falls in, and
 * read, contains and section return what it finds. write reloads the same lines, replaces or
 * inserts one Key=Value line, and saves everything through a QSaveFile. No state is kept between
 * calls, so no call order is needed.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace lumba {

namespace {

// A missing or unreadable file gives no lines, so reads return their defaults and write starts a
// new file. A leading byte-order mark is dropped and never written back. The empty element left by
// a final newline is removed, so write, which joins the lines and adds one line end, does not grow
// a blank line on every save.
QStringList readLines(const QString &path, bool *crlf = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    // Any single CRLF in the file makes write use CRLF for every line.
    if (crlf)
        *crlf = data.contains("\r\n");
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    // The name runs from after '[' to the first ']', so "[Main] x" names Main; a lone "[" or a
    // line without ']' is not a header.
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// A Key=Value line (not a comment): its key and value, trimmed.
bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    // eq <= 0 rejects a line with no '=' and one that starts with '=', so an empty key is never
    // matched.
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    *value = t.mid(eq + 1).trimmed();
    return true;
}

bool isKeyLine(const QString &line, const QString &key, QString *value)
{
    QString k, v;
    if (!splitKeyLine(line, &k, &v) || k.compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = v;
    return true;
}

// Finds the key inside the section; returns the line index or -1, and the
// index of the section header (or -1) in sectionLine.
int findKey(const QStringList &lines, const QString &section, const QString &key,
            int *sectionLine, QString *value)
{
    bool inSection = false;
    *sectionLine = -1;
    // Every header resets inSection, so a section written twice is searched in each of its parts,
    // while sectionLine keeps the first header. Keys above any header belong to no section and are
    // never found.
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionHeader(lines[i], &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && *sectionLine < 0)
                *sectionLine = i;
            continue;
        }
        if (inSection && isKeyLine(lines[i], key, value))
            return i;
    }
    return -1;
}

} // namespace

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QStringList lines = readLines(m_path);
    int sectionLine = -1;
    QString value;
    if (findKey(lines, section, key, &sectionLine, &value) < 0)
        return defaultValue;
    return value;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    int sectionLine = -1;
    QString value;
    return findKey(readLines(m_path), section, key, &sectionLine, &value) >= 0;
}

IniFile::Section IniFile::section(const QString &section) const
{
    // As read() finds them: a key given twice counts where it first stands.
    Section out;
    bool inSection = false;
    for (const QString &line : readLines(m_path)) {
        QString name, key, value;
        if (isSectionHeader(line, &name))
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && splitKeyLine(line, &key, &value) && !out.m_values.contains(key.toCaseFolded()))
            out.m_values.insert(key.toCaseFolded(), value);
    }
    return out;
}

QString IniFile::Section::read(const QString &key, const QString &defaultValue) const
{
    return m_values.value(key.toCaseFolded(), defaultValue);
}

bool IniFile::isStorable(const QString &text)
{
    for (const QChar ch : text)
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch.isNull() || ch == QChar(0x2028) || ch == QChar(0x2029))
            return false;
    return true;
}

bool IniFile::write(const QString &section, const QString &key, const QString &value) const
{
    if (!isStorable(section) || !isStorable(key) || !isStorable(value))
        return false;
    bool crlf = false;
    QStringList lines = readLines(m_path, &crlf);
    int sectionLine = -1;
    QString old;
    const int at = findKey(lines, section, key, &sectionLine, &old);
    const QString entry = key + QLatin1Char('=') + value;
    if (at >= 0) {
        lines[at] = entry;
    } else if (sectionLine >= 0) {
        // Append after the section's last non-blank line.
        int insertAt = sectionLine + 1;
        // Example: lines [A], x=1, a blank line, [B] give insertAt 2, so the new key goes before
        // the blank line and inside the first part of the section.
        for (int i = sectionLine + 1; i < lines.size(); ++i) {
            if (isSectionHeader(lines[i], nullptr))
                break;
            if (!lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        }
        lines.insert(insertAt, entry);
    } else {
        // There is no such section, which also covers an empty or missing file: the header and the
        // key are appended at the end.
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }

    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    f.write((lines.join(eol) + eol).toUtf8());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // If the write or the replacement fails, commit returns false and the old file stays as it
    // was.
    return f.commit();
}

} // namespace lumba
