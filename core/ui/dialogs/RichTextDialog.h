#pragma once

#include <QDialog>

class QTextEdit;

namespace lumba {

// A larger editor for a rich-text memo (a résumé, a complaint, a training
// log): bold, italic, underline and colour on the selection. OK hands the
// text back as HTML.
class RichTextDialog : public QDialog
{
    Q_OBJECT
public:
    RichTextDialog(const QString &title, const QString &html, QWidget *parent = nullptr);

    QString html() const;
    QTextEdit *editor = nullptr;
};

} // namespace lumba
