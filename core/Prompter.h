#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {

// Every message and question to the operator goes through this interface:
// the programs show real message boxes, tests answer from a script.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Question, Error };
    virtual ~Prompter() = default;

    virtual void message(const QString &text, Icon icon, const QString &title) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString &text, Icon icon, const QString &title) = 0;

    void information(const QString &text, const QString &title = QStringLiteral("提示"))
    { message(text, Icon::Information, title); }
    void warning(const QString &text, const QString &title = QStringLiteral("提示"))
    { message(text, Icon::Warning, title); }
    void error(const QString &text, const QString &title = QStringLiteral("提示"))
    { message(text, Icon::Error, title); }
    bool question(const QString &text, Icon icon = Icon::Question, const QString &title = QStringLiteral("提示"))
    { return ask(text, icon, title); }
};

// Records what would have been shown and answers questions in order;
// a question with no answer left is answered No.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString text;
        Icon icon;
        QString title;
        bool question;
    };

    void message(const QString &text, Icon icon, const QString &title) override
    { shown.append({text, icon, title, false}); }
    bool ask(const QString &text, Icon icon, const QString &title) override
    {
        shown.append({text, icon, title, true});
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); answers.clear(); }

    QList<Shown> shown;
    QList<bool> answers;
};

} // namespace lumba
