/*
 * Builds the assist menu: a left panel with one button per docked window and a header that closes
 * the menu. Each button's caption comes from the window descriptors, and the button is stored by
 * caption. A click runs openEntry, which checks the user's right for that window class first. It
 * then docks the window, or shows the entry's own refusal text.
 */
#include "dispatch/ui/UntQT_WaiterIndex.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowOpening.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

namespace {

const QString kGroupStyle = QStringLiteral("font-weight: bold; color: white; padding: 6px;"
                                           "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b8fc7, "
                                           "stop:1 #2f5d8f);");

// The closing group reacts to a press on its header.
class PressCloses : public QObject
{
public:
    explicit PressCloses(QWidget *window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_window->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

QLabel *header(const QString &title, const QString &name, QWidget *parent)
{
    auto *h = new QLabel(title, parent);
    h->setObjectName(name);
    h->setMinimumHeight(32);
    h->setStyleSheet(kGroupStyle);
    return h;
}

} // namespace

TFrmQT_WaiterIndex::TFrmQT_WaiterIndex(AppContext &ctx, QWidget *parent) : TFrmPub_MdiMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmQT_WaiterIndex"));
    setWindowTitle(QStringLiteral("备用功能"));
    setEscapeCloses(true);
    LeftPanel->setMinimumWidth(170);
    auto *left = static_cast<QVBoxLayout *>(LeftPanel->layout());
    // The left panel's layout is emptied before the menu's own items are added.
    while (left->count() > 0)
        delete left->takeAt(0);

    const QString noRight = QStringLiteral("没有权限,请与系统管理员联系!");
    const QList<Entry> entries = {
        {QStringLiteral("TFrmMz_ZhongFangOther"), noRight},
        {QStringLiteral("TFrmMz_WaiterRoom"), noRight},
        {QStringLiteral("TFrmMz_WaiterBindItem"), QStringLiteral("没有权限!请与系统管理员联系!")},
        {QStringLiteral("TFrmMz_WaterGroupBanCi"), noRight},
        {QStringLiteral("TFrmHR_CancelHoliday"), noRight},
        {QStringLiteral("TFrmHR_WaiterBreak"), noRight},
    };
    left->addWidget(header(QStringLiteral("辅助管理"), QStringLiteral("groupAssist"), LeftPanel));
    for (const Entry &e : entries) {
        const QString caption = windowCaption(context().windows(), e.windowClass);
        auto *b = new QPushButton(caption, LeftPanel);
        b->setObjectName(QStringLiteral("btn_") + e.windowClass);
        b->setMinimumHeight(36);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
        left->addWidget(b);
        // Buttons are keyed by caption, so two entries with the same caption would leave only the
        // later button findable through entry().
        m_buttons.insert(caption, b);
        connect(b, &QPushButton::clicked, this, [this, e] { openEntry(e); });
    }
    left->addStretch(1);
    QLabel *close = header(QStringLiteral("Esc 关闭"), QStringLiteral("groupClose"), LeftPanel);
    close->installEventFilter(new PressCloses(this));
    left->addWidget(close);
}

void TFrmQT_WaiterIndex::openEntry(const Entry &e)
{
    // An empty result means the right check itself failed, and nothing more is done.
    const auto held = screenResult(prompter(), QStringLiteral("操作失败!"),
                                   [&] { return holdsWindowRight(context(), context().windows(), e.windowClass); });
    if (!held)
        return;
    if (!*held) {
        prompter().warning(e.refusal);
        return;
    }
    OpenDockedForm([this, e](QWidget *parent) { return makeWindowOrPage(context(), context().windows(), e.windowClass, parent); });
}

} // namespace lumba

#include "moc_UntQT_WaiterIndex.cpp"
