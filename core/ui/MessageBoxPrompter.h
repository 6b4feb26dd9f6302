#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace lumba {

class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void message(const QString &text, Icon icon, const QString &title) override;
    bool ask(const QString &text, Icon icon, const QString &title) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace lumba
