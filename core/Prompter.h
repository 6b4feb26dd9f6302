#pragma once

#include <QHash>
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
    // A Yes/No question; true for Yes. With defaultNo, "否" is the button
    // that Enter (or a stray tap on a touch screen) answers with.
    virtual bool ask(const QString &text, Icon icon, const QString &title, bool defaultNo) = 0;

    void information(const QString &text, const QString &title = QStringLiteral("提示"))
    { message(text, Icon::Information, title); }
    void warning(const QString &text, const QString &title = QStringLiteral("提示"))
    { message(text, Icon::Warning, title); }
    void error(const QString &text, const QString &title = QStringLiteral("提示"))
    { message(text, Icon::Error, title); }
    bool question(const QString &text, Icon icon = Icon::Question, const QString &title = QStringLiteral("提示"))
    { return ask(text, icon, title, false); }
    // A question whose "是" destroys data (a delete, a clean-up): "否" is the default.
    bool destructiveQuestion(const QString &text, Icon icon = Icon::Warning, const QString &title = QStringLiteral("提示"))
    { return ask(text, icon, title, true); }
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
        bool defaultNo = false;
    };

    void message(const QString &text, Icon icon, const QString &title) override
    { shown.append({text, icon, title, false}); }
    bool ask(const QString &text, Icon icon, const QString &title, bool defaultNo) override
    {
        shown.append({text, icon, title, true, defaultNo});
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

// Passes messages on to another prompter, with some texts worded as this
// screen words them.
class RewordingPrompter : public Prompter
{
public:
    RewordingPrompter(Prompter &inner, QHash<QString, QString> wording)
        : m_inner(inner), m_wording(std::move(wording)) {}
    void message(const QString &text, Icon icon, const QString &title) override
    {
        m_inner.message(m_wording.value(text, text), icon, title);
    }
    bool ask(const QString &text, Icon icon, const QString &title, bool defaultNo) override
    {
        return m_inner.ask(m_wording.value(text, text), icon, title, defaultNo);
    }

private:
    Prompter &m_inner;
    QHash<QString, QString> m_wording;
};

} // namespace lumba
