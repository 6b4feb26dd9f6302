/*
 * Helpers the finance windows share: the finance data kept in the context's area data, the money
 * format, and the line, date and list fields built with a 32-pixel height and their object names.
 */
#include "stock/ui/FinanceWindows.h"

#include "core/DataModules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace lumba::stock {

TCW_Dm &financeData(AppContext &ctx)
{
    // The first call makes the data and stores it in the context; every later call returns that
    // same object.
    if (!ctx.areaData<TCW_Dm>())
        ctx.setAreaData(std::make_shared<TCW_Dm>());
    return *ctx.areaData<TCW_Dm>();
}

QString moneyShown(Money m)
{
    // An amount whose raw value is a multiple of 100 shows two decimals; any other amount shows
    // four.
    return m.toString(m.raw() % 100 == 0 ? 2 : 4);
}

QLineEdit *financeLine(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(32);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    // Read-only fields also take no focus, so tabbing passes over them.
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QDateEdit *financeDate(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setMinimumHeight(32);
    return d;
}

QComboBox *financeList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(32);
    return c;
}

void selectListKey(QComboBox *list, const QString &key)
{
    // An empty key clears the choice, and a key no entry has makes findData return -1, which also
    // leaves no entry current.
    list->setCurrentIndex(key.isEmpty() ? -1 : list->findData(key));
}

} // namespace lumba::stock
