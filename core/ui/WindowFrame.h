#pragma once

#include <QList>
#include <QString>
#include <Qt>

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

// Builds the frame of a base window on the given window, in one place for
// every kind of base window.
Frame buildWindowFrame(QWidget *window, AppContext &ctx, const FrameOptions &options);

} // namespace lumba
