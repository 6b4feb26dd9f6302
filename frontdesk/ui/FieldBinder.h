#pragma once

#include "core/Money.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <functional>

namespace lumba::frontdesk {

// Binds an editor's controls to the members of a row struct: show() fills
// the controls from a row, read() writes them back, and every change the
// operator makes calls the edited callback (not the changes show() makes).
template <class Row>
class FieldBinder
{
public:
    explicit FieldBinder(std::function<void()> edited) : m_edited(std::move(edited)) {}

    void text(QLineEdit *edit, QString Row::*member)
    {
        add([=](const Row &r) { edit->setText(r.*member); }, [=](Row &r) { r.*member = edit->text(); });
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { changed(); });
    }
    // A code whose stored "nothing chosen" value ("n") is shown as an empty
    // box and stored again as that value while the box stays empty.
    void code(QLineEdit *edit, QString Row::*member, const QString &none)
    {
        add([=](const Row &r) {
                const QString c = r.*member;
                edit->setText(c.trimmed().compare(none, Qt::CaseInsensitive) == 0 ? QString() : c);
            },
            [=](Row &r) { r.*member = edit->text().trimmed().isEmpty() ? none : edit->text(); });
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { changed(); });
    }
    void number(QSpinBox *box, int Row::*member)
    {
        add([=](const Row &r) { box->setValue(r.*member); }, [=](Row &r) { r.*member = box->value(); });
        QObject::connect(box, &QSpinBox::valueChanged, box, [this] { changed(); });
    }
    void money(QDoubleSpinBox *box, Money Row::*member)
    {
        add([=](const Row &r) { setSpin(box, r.*member); }, [=](Row &r) { r.*member = spinValue(box); });
        QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [this] { changed(); });
    }
    void flag(QAbstractButton *box, bool Row::*member)
    {
        add([=](const Row &r) { box->setChecked(r.*member); }, [=](Row &r) { r.*member = box->isChecked(); });
        QObject::connect(box, &QAbstractButton::toggled, box, [this] { changed(); });
    }
    // A drop-down list whose items carry the stored codes as their data. A
    // stored code the list does not offer (a unit since renamed, say) is
    // shown as it stands and kept, not lost by the next save.
    void choice(QComboBox *box, QString Row::*member)
    {
        add(
            [=](const Row &r) {
                const QString code = r.*member;
                int at = box->findData(code, Qt::UserRole, Qt::MatchFixedString);
                if (at < 0 && !code.trimmed().isEmpty()) {
                    box->addItem(code, code);
                    at = box->count() - 1;
                }
                box->setCurrentIndex(at);
            },
            [=](Row &r) { r.*member = box->currentIndex() >= 0 ? box->currentData().toString() : QString(); });
        QObject::connect(box, &QComboBox::activated, box, [this] { changed(); });
    }
    // Radio buttons, each with the code it stands for; none checked reads
    // as an empty code.
    void radios(QButtonGroup *group, const QList<QPair<QAbstractButton *, QString>> &buttons, QString Row::*member)
    {
        add(
            [=](const Row &r) {
                group->setExclusive(false);
                for (const auto &b : buttons)
                    b.first->setChecked(b.second.compare(r.*member, Qt::CaseInsensitive) == 0);
                group->setExclusive(true);
            },
            [=](Row &r) {
                r.*member = QString();
                for (const auto &b : buttons)
                    if (b.first->isChecked())
                        r.*member = b.second;
            });
        for (const auto &b : buttons)
            QObject::connect(b.first, &QAbstractButton::toggled, b.first, [this](bool on) {
                if (on)
                    changed();
            });
    }

    void show(const Row &row)
    {
        m_showing = true;
        for (const auto &s : m_show)
            s(row);
        m_showing = false;
    }
    void read(Row &row) const
    {
        for (const auto &r : m_read)
            r(row);
    }
    // The row as the controls show it now, over the given one.
    Row shown(Row row) const
    {
        read(row);
        return row;
    }
    bool showing() const { return m_showing; }

private:
    void add(std::function<void(const Row &)> show, std::function<void(Row &)> read)
    {
        m_show.append(std::move(show));
        m_read.append(std::move(read));
    }
    void changed()
    {
        if (!m_showing && m_edited)
            m_edited();
    }

    std::function<void()> m_edited;
    QList<std::function<void(const Row &)>> m_show;
    QList<std::function<void(Row &)>> m_read;
    bool m_showing = false;
};

} // namespace lumba::frontdesk
