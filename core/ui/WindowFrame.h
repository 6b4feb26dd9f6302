#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QObject;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace lumba {

class AppContext;

// One button of a window's top bar "Panel1": its control name, caption and
// the member that receives it.
struct BarButton
{
    const char *objectName;
    QString caption;
    QPushButton **slot;
};

// What a base window is made of: its window flags, the buttons of its top
// bar from left to right ("BtnExit" closes the window), its page control
// with the first page, and the operator's window style it wears.
struct FrameOptions
{
    Qt::WindowFlags flags;
    QList<BarButton> buttons;
    QString pageControlName = QStringLiteral("pgc");
    QString firstPageName = QStringLiteral("TabSheet1");
    // The operator's field naming the window style ("PopWinStyle",
    // "QryWinStyle"); empty for a window without a skin.
    QString skinField;
};

struct Frame
{
    QVBoxLayout *layout = nullptr;
    QWidget *bar = nullptr;
    QTabWidget *pages = nullptr;
    QWidget *firstPage = nullptr;
    bool skinned = false;
};

// A button of a window's top bar: never narrower than 80 pixels and at
// least kBarButtonHeight tall, so that a finger hits it.
inline constexpr int kBarButtonHeight = 32;
QPushButton *makeBarButton(QWidget *bar, const QString &objectName, const QString &caption);
// A bar button put in front of `before`; after the other buttons when null.
QPushButton *insertBarButton(QWidget *bar, QPushButton *before, const QString &objectName, const QString &caption);

// True when `watched` is `window` or a widget inside it, not inside a
// dialog or other top-level window opened over it: a window's key filter
// acts only on keys typed into its own controls.
bool keyTargetBelongsTo(const QWidget *window, QObject *watched);

// Builds the frame of a base window on the given window, in one place for
// every kind of base window.
Frame buildWindowFrame(QWidget *window, AppContext &ctx, const FrameOptions &options);

} // namespace lumba
