#pragma once

#include "customer/SkinText.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class QGroupBox;
class QLabel;
class QLayout;
class QTextEdit;
class QWidget;

namespace lumba {
class AppContext;
class Prompter;
class TCodeEdMlt;
class TFrmPub_UntLogoForm;
template <typename Row>
class TypedLookupList;
} // namespace lumba

namespace lumba::customer {

// The customer from the picker ("ALL"): a business card, non-member or
// on-account client with its key in both numbers, a member card through
// the card fill. None when the operator abandoned the choice or no card
// was found.
std::optional<SkinCustomer> pickSkinCustomer(AppContext &ctx, Prompter &prompter, QWidget *parent);
// The card fill: the head office opened when it is not (its failure said:
// "网络问题,不能连接总店数据库!"), the card of that code read. None, and
// nothing said, when no card has the code.
std::optional<SkinCustomer> fillSkinMember(AppContext &ctx, Prompter &prompter, const QString &number);

struct SkinPhrase;
// A code-lookup box over the phrases of a type, giving the phrase's name.
TCodeEdMlt *makeSkinPhraseLookup(TFrmPub_UntLogoForm *form, QWidget *parent, const QString &objectName,
                                 const QString &typeId, const QString &caption, TypedLookupList<SkinPhrase> **list);

// Shows the print preview of a skin report modally.
void showSkinReport(AppContext &ctx, QWidget *parent, const QString &kind, const QString &billId);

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
