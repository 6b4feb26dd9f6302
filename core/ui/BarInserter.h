#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {

// Puts controls into a window's top bar, left to right, in front of one of
// its buttons (usually the exit button): the search boxes and buttons that
// report and list windows add to the frame's bar.
class BarInserter
{
public:
    BarInserter(QWidget *bar, QWidget *before);

    void add(QWidget *w);
    QLabel *label(const QString &text);
    QLineEdit *edit(const char *objectName, int width);
    // A date box with its calendar, showing "yyyy-MM-dd".
    QDateEdit *date(const char *objectName, const QDate &date);
    QPushButton *button(const char *objectName, const QString &caption, int minWidth = 80);

private:
    QWidget *m_bar;
    QHBoxLayout *m_layout;
    int m_at;
};

} // namespace lumba
