#include "customer/ui/SkinWidgets.h"

#include "core/ui/dialogs/RichTextDialog.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Opens the larger editor on a double click in the box.
class RichBoxOpener : public QObject
{
public:
    RichBoxOpener(QTextEdit *box, QString title) : QObject(box), m_box(box), m_title(std::move(title)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && watched == m_box->viewport() && !m_box->isReadOnly()
            && m_box->isEnabled()) {
            RichTextDialog dlg(m_title, m_box->toHtml(), m_box->window());
            if (dlg.exec() == QDialog::Accepted)
                m_box->setHtml(dlg.html());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTextEdit *m_box;
    QString m_title;
};

} // namespace

QTextEdit *makeSkinRichBox(QWidget *parent, const QString &objectName, const QString &title)
{
    auto *box = new QTextEdit(parent);
    box->setObjectName(objectName);
    box->setAcceptRichText(true);
    box->setToolTip(QStringLiteral("双击打开编辑器"));
    box->viewport()->installEventFilter(new RichBoxOpener(box, title));
    return box;
}

QString skinRichText(const QTextEdit *box)
{
    return box->toPlainText().trimmed().isEmpty() ? QString() : box->toHtml();
}

void setSkinRichText(QTextEdit *box, const QString &text)
{
    if (text.isEmpty())
        box->clear();
    else if (Qt::mightBeRichText(text))
        box->setHtml(text);
    else
        box->setPlainText(text);
}

QGroupBox *skinGroup(QWidget *parent, const QString &title, QWidget *content)
{
    auto *g = new QGroupBox(title, parent);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(4, 4, 4, 4);
    content->setParent(g);
    l->addWidget(content);
    return g;
}

QLabel *makeSkinPhotoBox(QWidget *parent, const QString &objectName)
{
    auto *box = new QLabel(parent);
    box->setObjectName(objectName);
    box->setScaledContents(true);
    box->setMinimumSize(160, 120);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    box->setFrameShape(QFrame::StyledPanel);
    box->setStyleSheet(QStringLiteral("background: #f4f4f4;"));
    return box;
}

bool showSkinPhoto(QLabel *box, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        box->clear();
        return false;
    }
    QPixmap picture;
    if (picture.loadFromData(bytes))
        box->setPixmap(picture);
    return skinPhotoShown(box);
}

bool showSkinPhotoFile(QLabel *box, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return skinPhotoShown(box);
    QPixmap picture;
    if (picture.loadFromData(f.readAll()))
        box->setPixmap(picture);
    return skinPhotoShown(box);
}

bool skinPhotoShown(const QLabel *box)
{
    return !box->pixmap().isNull();
}

} // namespace lumba::customer
