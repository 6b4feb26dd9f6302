#pragma once

#include <QPlainTextEdit>

class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QTimer;
class QWidget;

namespace lumba::terminal {

// The card edit of a kiosk window: the card reader types the code into it
// and ends with Enter. It shows "*" for each character and takes no input
// method, so the reader's keystrokes arrive as they are.
QLineEdit *makeCardEdit(QWidget *parent);

// The label and the card edit at the right of a window's button bar.
QLabel *addCardEditToBar(QWidget *bar, const QString &labelName, const QString &caption, QLineEdit *&cardEdit);

// A character typed anywhere in the window while the card edit lacks the
// focus becomes the edit's whole text, with the focus and the caret after
// it, so that a swipe lands in the edit wherever the focus was. Call from
// the window's event filter; true when the key was taken.
bool takeKeyIntoCardEdit(QWidget *window, QObject *watched, QEvent *event, QLineEdit *cardEdit);

// The feedback memo of a kiosk card window: blue bold text in a box that
// stands over the middle of the grid it is given, hidden until a swipe
// writes to it. It hides again by itself after a few seconds, or when it
// is touched, so that it does not keep the list covered until the next
// refresh; the window's refresh hides it too.
class CardMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    CardMemo(QWidget *grid, QWidget *parent);
    void showLines(const QStringList &lines);

    // How long the memo stays up, in milliseconds.
    static constexpr int kShownMs = 8000;
    void setShownMs(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QWidget *m_grid;
    QTimer *m_hideTimer;
};

} // namespace lumba::terminal
