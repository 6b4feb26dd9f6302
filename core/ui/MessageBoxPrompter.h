#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace lumba {

// Shows messages and questions in real message boxes. A box belongs to the
// window that asks, so that it stands above it and is never hidden behind a
// full-screen or modal window: the modal dialog that is open (the unlock
// dialog over the lock screen, the own-password dialog), else the active
// window, else the window given with setParent().
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void message(const QString &text, Icon icon, const QString &title) override;
    bool ask(const QString &text, Icon icon, const QString &title, bool defaultNo) override;
    // The window the next box belongs to.
    QWidget *boxParent() const;

private:
    QPointer<QWidget> m_parent;
};

} // namespace lumba
