#pragma once

#include <QLabel>
#include <QString>

class QPushButton;

namespace lumba {
class AppContext;
class TFrmPub_UntLogoForm;
} // namespace lumba

namespace lumba::frontdesk {

// A caption that opens something when tapped (the console's dialogs open
// the number pad from their field captions).
class TTouchLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TTouchLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

// Sets the window's business date and shift. False when the window
// cannot go on: a database failure (after its message), or a day start
// that does not tell the business day, after which the program stops as
// its settings warning said.
bool takeBusinessDate(TFrmPub_UntLogoForm &form);

// Shows the number pad over the parent; its text, or "n" when abandoned.
QString askKeypadText(AppContext &ctx, QWidget *parent);

// A command button of the console's screens: large enough for a finger,
// never the default button and never keeping the focus.
QPushButton *makeCommandButton(const QString &caption, const char *objectName, QWidget *parent, int minWidth = 96,
                               int minHeight = 44);

} // namespace lumba::frontdesk
