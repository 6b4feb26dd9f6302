#pragma once

// What every screen must show at the desk's screen sizes: no button,
// label or group caption cut, and no grid that needs a sideways scroll bar.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace lumba::test {

inline void verifyCaptionsFit(QWidget *form)
{
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->inherits("QTabBar"))
            continue;
        QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(QStringLiteral("caption cut: ") + b->text()));
    }
    for (QLabel *l : form->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap())
            continue;
        QVERIFY2(l->width() >= l->minimumSizeHint().width(), qPrintable(QStringLiteral("label cut: ") + l->text()));
    }
    for (QGroupBox *g : form->findChildren<QGroupBox *>()) {
        if (!g->isVisible() || g->title().isEmpty())
            continue;
        QVERIFY2(g->width() >= g->fontMetrics().horizontalAdvance(g->title()),
                 qPrintable(QStringLiteral("group title cut: ") + g->title()));
    }
    for (QTableView *grid : form->findChildren<QTableView *>()) {
        if (grid->isVisible())
            QVERIFY2(!grid->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("sideways scroll bar in ") + grid->objectName()));
    }
}

} // namespace lumba::test
