/*
 * Inserts controls into a bar's existing horizontal layout, each one just before an anchor widget
 * and after those added earlier, so they appear left to right in call order. label, edit, date and
 * button each create a child of the bar, size or style it, and place it through add.
 */
#include "core/ui/BarInserter.h"
#include "core/ui/WindowFrame.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba {

// The bar's layout is cast to QHBoxLayout without a check, so the bar must already carry a
// horizontal box layout. m_at starts at the anchor's index.
BarInserter::BarInserter(QWidget *bar, QWidget *before)
    : m_bar(bar), m_layout(static_cast<QHBoxLayout *>(bar->layout())), m_at(m_layout->indexOf(before))
{
}

void BarInserter::add(QWidget *w)
{
    // The post-increment keeps the anchor moving right by one with each insert. E.g. with the
    // anchor at 3, the controls go in at 3, 4 and 5, and the anchor ends at 6.
    m_layout->insertWidget(m_at++, w);
}

QLabel *BarInserter::label(const QString &text)
{
    auto *l = new QLabel(text, m_bar);
    add(l);
    return l;
}

QLineEdit *BarInserter::edit(const char *objectName, int width)
{
    auto *e = new QLineEdit(m_bar);
    e->setObjectName(QLatin1String(objectName));
    e->setFixedWidth(width);
    e->setMinimumHeight(kBarButtonHeight);
    add(e);
    return e;
}

QDateEdit *BarInserter::date(const char *objectName, const QDate &date)
{
    auto *d = new QDateEdit(date, m_bar);
    d->setObjectName(QLatin1String(objectName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumHeight(kBarButtonHeight);
    add(d);
    return d;
}

QPushButton *BarInserter::button(const char *objectName, const QString &caption, int minWidth)
{
    QPushButton *b = makeBarButton(m_bar, QLatin1String(objectName), caption);
    b->setMinimumWidth(minWidth);
    add(b);
    return b;
}

} // namespace lumba
