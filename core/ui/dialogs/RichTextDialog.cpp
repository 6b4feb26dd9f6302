/*
 * Edits an HTML memo in a QTextEdit. A bar of buttons toggles bold, italic and underline, or sets
 * the colour, through one helper that merges the changed format at the cursor or selection. OK and
 * Cancel close the dialog, and html() reads the editor's content back.
 */
#include "core/ui/dialogs/RichTextDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace lumba {

RichTextDialog::RichTextDialog(const QString &title, const QString &html, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    editor = new QTextEdit(this);
    editor->setObjectName(QStringLiteral("editor"));
    editor->setHtml(html);
    // Merges only the properties that the change sets, so other formatting is kept. Focus goes
    // back to the editor because the clicked button took it.
    auto format = [this](const std::function<void(QTextCharFormat &)> &change) {
        QTextCharFormat f;
        change(f);
        editor->mergeCurrentCharFormat(f);
        editor->setFocus();
    };
    // Captures by reference, which only holds while the constructor runs. The action itself is
    // copied into the connection.
    auto addButton = [&](const QString &caption, const std::function<void()> &action) {
        auto *b = new QPushButton(caption, this);
        b->setMinimumSize(70, 36);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
    };
    // The action captures format by copy, which keeps a copy of this. The local lambda ends with
    // the constructor, but the connected action stays valid.
    addButton(QStringLiteral("加粗"), [=] {
        format([this](QTextCharFormat &f) {
            // Toggles against the weight at the cursor: if the text there is bold it becomes
            // normal, otherwise it becomes bold.
            f.setFontWeight(editor->fontWeight() == QFont::Bold ? QFont::Normal : QFont::Bold);
        });
    });
    addButton(QStringLiteral("斜体"), [=] { format([this](QTextCharFormat &f) { f.setFontItalic(!editor->fontItalic()); }); });
    addButton(QStringLiteral("下划线"), [=] {
        format([this](QTextCharFormat &f) { f.setFontUnderline(!editor->fontUnderline()); });
    });
    addButton(QStringLiteral("颜色"), [=] {
        const QColor c = QColorDialog::getColor(editor->textColor(), this, QStringLiteral("颜色"),
                                                QColorDialog::DontUseNativeDialog);
        // Cancelling the colour picker returns an invalid colour, and then nothing changes.
        if (c.isValid())
            format([c](QTextCharFormat &f) { f.setForeground(c); });
    });
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(editor, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setMinimumSize(90, 36);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setMinimumSize(90, 36);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString RichTextDialog::html() const
{
    // Returns the whole document as HTML whatever the dialog's result, so the caller checks exec's
    // result first.
    return editor->toHtml();
}

} // namespace lumba

#include "moc_RichTextDialog.cpp"
