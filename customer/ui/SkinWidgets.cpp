/*
 * Provides the helpers that skin windows share. It covers picking a customer through the client
 * picker service and reading a member card from the head office, a phrase lookup box, and report
 * preview. It also covers rich-text boxes that open a larger editor on double click, with HTML
 * going to and from storage. Photo boxes scale the picture to fit without distortion and report
 * whether a picture is shown.
 */
#include "customer/ui/SkinWidgets.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/LookupList.h"
#include "core/ui/Pickers.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "customer/SkinBaseData.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/RichTextDialog.h"
#include "core/ui/reports/UntRpt_PubReport.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Opens the larger editor on a double click in the box.
class RichBoxOpener : public QObject
{
public:
    // Parented to the box, so it is deleted with it; it holds no ownership of the box.
    RichBoxOpener(QTextEdit *box, QString title) : QObject(box), m_box(box), m_title(std::move(title)) {}

protected:
    // Watches the viewport, because a text edit's mouse events arrive there and not at the box
    // itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && watched == m_box->viewport() && !m_box->isReadOnly()
            && m_box->isEnabled()) {
            RichTextDialog dlg(m_title, m_box->toHtml(), m_box->window());
            if (dlg.exec() == QDialog::Accepted)
                m_box->setHtml(dlg.html());
            // The double click is consumed even when the editor is cancelled, so it never reaches
            // the box to select a word.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTextEdit *m_box;
    QString m_title;
};

} // namespace

// Returns none, after a message, when the program has no client picker.
std::optional<SkinCustomer> pickSkinCustomer(AppContext &ctx, Prompter &prompter, QWidget *parent)
{
    ClientPicker *picker = ctx.services().find<ClientPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter, QStringLiteral("客户选择"));
        return std::nullopt;
    }
    const ClientChoice c = picker->pickClient(ctx, parent, QStringLiteral("ALL"));
    // An empty code means the operator closed the picker without choosing.
    if (c.ClientCode.isEmpty())
        return std::nullopt;
    // Non-member kinds are built from the picker's choice alone; only members are read from the
    // head office.
    if (isNonMemberKind(c.ClientKind))
        return skinOtherCustomer(c.ClientKind, c.ClientCode, c.ClientName);
    return fillSkinMember(ctx, prompter, c.ClientCode);
}

std::optional<SkinCustomer> fillSkinMember(AppContext &ctx, Prompter &prompter, const QString &number)
{
    // A blank or whitespace-only number stops before any connection is tried.
    if (number.trimmed().isEmpty() || !ctx.PubDM.openHeadOffice(&prompter))
        return std::nullopt;
    std::optional<SkinCustomer> found;
    // If the read fails, the action reports it and `found` stays empty.
    runScreenAction(prompter, QStringLiteral("读卡失败!"),
                    [&] { found = skinMemberCustomer(ctx.PubDM.ZdAdoConn(), number); });
    return found;
}

// The lookup list is returned through `list`, owned by `form`; it reloads the type's phrases from
// the form's database each time it is queried.
TCodeEdMlt *makeSkinPhraseLookup(TFrmPub_UntLogoForm *form, QWidget *parent, const QString &objectName,
                                 const QString &typeId, const QString &caption, TypedLookupList<SkinPhrase> **list)
{
    *list = new TypedLookupList<SkinPhrase>(
        [form, typeId] { return SkinBaseData(form->db(), form->context().clock).phrases(typeId); },
        {{QStringLiteral("ItemName"), [](const SkinPhrase &p) { return p.ItemName; }},
         {QStringLiteral("ItemCode"), [](const SkinPhrase &p) { return p.ItemCode; }}},
        {{caption, [](const SkinPhrase &p) -> Cell { return p.ItemName; }}}, form);
    // The box searches by item name and code, shows one column under `caption`, and writes the
    // chosen ItemName into the box.
    auto *edit = new TCodeEdMlt(parent);
    edit->setObjectName(objectName);
    edit->setMinimumHeight(30);
    edit->setCodeQuery(*list);
    edit->setReturnFieldName(QStringLiteral("ItemName"));
    edit->setPrompter(&form->prompter());
    return edit;
}

void showSkinReport(AppContext &ctx, QWidget *parent, const QString &kind, const QString &billId)
{
    TFrmRpt_PubReport preview(ctx, parent);
    // The preview lives on the stack, so delete-on-close must stay off or closing it would delete
    // a stack object.
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    preview.BillID = billId;
    preview.ReportKind = kind;
    preview.ShowModal();
}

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
    // Whitespace-only content is stored as an empty string, not as an HTML document with no text.
    return box->toPlainText().trimmed().isEmpty() ? QString() : box->toHtml();
}

void setSkinRichText(QTextEdit *box, const QString &text)
{
    // Empty text clears the box. Otherwise Qt's heuristic decides between HTML and plain text, so
    // stored plain text is not read as markup.
    if (text.isEmpty())
        box->clear();
    else if (Qt::mightBeRichText(text))
        box->setHtml(text);
    else
        box->setPlainText(text);
}

// Reparents `content` into the group, so the group owns it from then on.
QGroupBox *skinGroup(QWidget *parent, const QString &title, QWidget *content)
{
    auto *g = new QGroupBox(title, parent);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(4, 4, 4, 4);
    content->setParent(g);
    l->addWidget(content);
    return g;
}

namespace {

// A photo box that shows the whole photo as large as the box allows, in its
// own proportions, centred: a face is never drawn wider or taller than it is.
class SkinPhotoBox : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Without a picture, QLabel draws its own text or background.
    void paintEvent(QPaintEvent *e) override
    {
        const QPixmap photo = pixmap();
        if (photo.isNull()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        const QRect room = contentsRect();
        // Fits the photo inside the room by its own proportions: a 400×300 photo in a 200×200 room
        // becomes 200×150, centred with 25 pixels above and below.
        QRect target(QPoint(), photo.size().scaled(room.size(), Qt::KeepAspectRatio));
        target.moveCenter(room.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, photo);
    }
};

} // namespace

QLabel *makeSkinPhotoBox(QWidget *parent, const QString &objectName)
{
    auto *box = new SkinPhotoBox(parent);
    box->setObjectName(objectName);
    box->setMinimumSize(160, 120);
    // Ignored size policy stops the pixmap's size from resizing the layout; the box takes the size
    // the layout gives it, at least 160×120.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    box->setFrameShape(QFrame::StyledPanel);
    box->setStyleSheet(QStringLiteral("background: #f4f4f4;"));
    return box;
}

bool showSkinPhoto(QLabel *box, const QByteArray &bytes)
{
    // Empty bytes clear the box and report no picture.
    if (bytes.isEmpty()) {
        box->clear();
        return false;
    }
    QPixmap picture;
    // Bytes that don't decode leave the previous picture, so the result reports what is shown, not
    // whether these bytes loaded.
    if (picture.loadFromData(bytes))
        box->setPixmap(picture);
    return skinPhotoShown(box);
}

bool showSkinPhotoFile(QLabel *box, const QString &file)
{
    // An unreadable file also leaves the box as it was.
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
