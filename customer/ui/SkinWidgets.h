#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;
class QLayout;
class QTextEdit;
class QWidget;

namespace lumba::customer {

// A rich-text box of the skin windows: edited in place, and in the larger
// rich-text editor on a double click (unless read-only).
QTextEdit *makeSkinRichBox(QWidget *parent, const QString &objectName, const QString &title);
// The box's text as stored: its HTML, or empty when nothing is written.
QString skinRichText(const QTextEdit *box);
void setSkinRichText(QTextEdit *box, const QString &text);

// A titled group around one widget.
QGroupBox *skinGroup(QWidget *parent, const QString &title, QWidget *content);

// A photo box: the picture stretched to fill it, proportions not kept.
QLabel *makeSkinPhotoBox(QWidget *parent, const QString &objectName);
// Shows the bytes of a picture; null bytes empty the box; bytes that are
// no picture leave the box as it was. True when the box shows a picture.
bool showSkinPhoto(QLabel *box, const QByteArray &bytes);
// The same from a file.
bool showSkinPhotoFile(QLabel *box, const QString &file);
bool skinPhotoShown(const QLabel *box);

} // namespace lumba::customer
