// Enter in the windows of the program: every window the menus and buttons
// open, and every dialog one opens as it is shown, has no button that Enter
// presses by itself (above all no "删除"), and Enter in each entry box of a
// pop-up editor never asks to delete anything.
#include "core/Module.h"
#include "core/ui/Pub_BaseWindows.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace lumba;
using namespace lumba::test;

namespace {

// The buttons of a window that Enter would press without the window
// choosing them: "<window>/<button> <caption>".
QStringList defaultButtons(const QWidget *window, const QString &name)
{
    QStringList out;
    for (const QPushButton *b : window->findChildren<QPushButton *>())
        if (b->isDefault() || b->autoDefault())
            out << name + QLatin1Char('/') + b->objectName() + QLatin1Char(' ') + b->text();
    return out;
}

bool asksToDelete(const QStringList &texts)
{
    for (const QString &t : texts)
        if (t.contains(QStringLiteral("删除")) || t.contains(QStringLiteral("不可删")))
            return true;
    return false;
}

} // namespace

class TestEnterKeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void noButtonIsPressedByEnter();
};

void TestEnterKeys::noButtonIsPressedByEnter()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    AppContext &ctx = *ws.ctx;
    QStringList defaults;
    QStringList deleting;
    int windows = 0;
    int editors = 0;

    // A dialog a window opens as it is shown (a picker, a question box of
    // Qt's own) is looked at and closed again.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (qobject_cast<TFrmPub_UntLogoForm *>(modal))
            defaults << defaultButtons(modal, modal->objectName());
        modal->close();
    });
    closer.start(50);

    for (const WindowDescriptor *d : ctx.modules.windows().descriptors()) {
        // The lock screen asks for a password until one is given.
        if (!d->factory || d->windowClass == QLatin1String("TFrmSys_MulAudioPicShow"))
            continue;
        for (int round = 0; round < 2; ++round) {
            QPointer<QWidget> w;
            try {
                w = d->factory(ctx, nullptr);
            } catch (const std::exception &) {
                continue; // opening it is another test's matter
            }
            if (!w)
                continue;
            ++windows;
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            QCoreApplication::processEvents();
            if (!w)
                continue;
            if (qobject_cast<TFrmPub_UntLogoForm *>(w.data()))
                defaults << defaultButtons(w, d->windowClass);
            if (qobject_cast<TFrmPub_UntPopWin *>(w.data()) && w->isVisible()) {
                ++editors;
                ws.prompter.clear();
                for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
                    if (!w || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
                        continue;
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_Return);
                    if (!w)
                        break;
                }
                if (asksToDelete(ws.prompter.texts()))
                    deleting << d->windowClass + QStringLiteral(": ") + ws.prompter.texts().join(QLatin1Char('|'));
            }
            if (w) {
                w->close();
                QCoreApplication::processEvents();
                delete w.data();
            }
        }
    }
    QVERIFY2(windows > 100, qPrintable(QString::number(windows)));
    QVERIFY2(editors > 20, qPrintable(QString::number(editors)));
    QCOMPARE(deleting, QStringList());
    QCOMPARE(defaults, QStringList());
}

QTEST_MAIN(TestEnterKeys)
#include "tst_enterkeys.moc"
