/*
 * Connects the members dialogs to the card devices. dialogCardDevices builds one CardReadDevices
 * bundle from this computer's ini file, the program directory and the system and catalogue
 * settings, and each dialog read goes through readCardNumber with that bundle. The file also
 * parses typed amounts and writes visual card faces, logging device errors instead of raising
 * them. It reads the visual-card and card-foot settings and makes read-only display boxes.
 */
#include "members/ui/CardDialogDevices.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/MemberCardReads.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>

namespace lumba::members {

CardReadDevices dialogCardDevices(AppContext &ctx, QWidget *dialog)
{
    CardReadDevices devices;
    // Each call of the factory builds a fresh reader set, using the prompter given at that moment
    // and a swipe source tied to this dialog. ctx and dialog are captured by reference and
    // pointer, so the bundle must not outlive them.
    devices.readers = [&ctx, dialog](Prompter &messages) {
        return std::make_unique<CardReaders>(ctx.ini(), messages,
                                             createCardDevices(ctx.ini(), programDir(), SwipeCardDialog::source(dialog)));
    };
    devices.visualCard = [&ctx] { return createVisualCard(ctx.ini(), programDir()); };
    devices.icCardType = systemSetting(ctx, QStringLiteral("IcCardType"));
    devices.visualCardCom = catalogueSetting(ctx, QStringLiteral("VisualCardCom"));
    // Pumps the event loop so the dialog keeps repainting and taking input while a read waits.
    devices.wait = [] { QCoreApplication::processEvents(); };
    return devices;
}

CardNumberRead dialogReadCard(AppContext &ctx, QWidget *dialog, Prompter &messages, CardReadMedium medium, IcWording wording)
{
    return readCardNumber(medium, dialogCardDevices(ctx, dialog), messages, wording);
}

QString dialogReadMagStripe(AppContext &ctx, QWidget *dialog, Prompter &messages)
{
    return dialogReadCard(ctx, dialog, messages, CardReadMedium::MagStripe).number;
}

QString dialogReadIcCard(AppContext &ctx, QWidget *dialog, Prompter &messages, IcWording wording)
{
    return dialogReadCard(ctx, dialog, messages, CardReadMedium::IcCard, wording).number;
}

QString dialogReadVisualCard(AppContext &ctx)
{
    // The visual card says nothing: no prompter is asked.
    struct Silent : Prompter
    {
        void message(const QString &, Icon, const QString &) override {}
        bool ask(const QString &, Icon, const QString &, bool) override { return false; }
    } silent;
    return dialogReadCard(ctx, nullptr, silent, CardReadMedium::VisualCard).number;
}

std::optional<Money> typedAmount(const QString &text)
{
    // Text passes only as an optional sign, digits and at most four decimals. For example "12.5",
    // "-3" and ".25" pass, while "1.23456", "1e3" and "." fail. The match runs on the trimmed
    // text, and Money::parse must also succeed.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d{0,4})?|\\.\\d{1,4})$"));
    const QString t = text.trimmed();
    Money m;
    if (!re.match(t).hasMatch() || !Money::parse(t, &m))
        return std::nullopt;
    return m;
}

void WriteVisualCard(AppContext &ctx, const QString &faceText)
{
    // Any std::exception thrown while creating the device or rewriting the face is logged under
    // "可视卡" and goes no further.
    try {
        const auto card = createVisualCard(ctx.ini(), programDir());
        VisualCardWait wait;
        wait.wait = [] { QCoreApplication::processEvents(); };
        rewriteVisualCardFor(*card,
                             visualCardSettings(catalogueSetting(ctx, QStringLiteral("isVisualCard")),
                                                catalogueSetting(ctx, QStringLiteral("VisualCardCom"))),
                             faceText, wait);
    } catch (const std::exception &e) {
        logError(QStringLiteral("可视卡"), QString::fromUtf8(e.what()));
    }
}

bool visualCardInUse(AppContext &ctx)
{
    // Leading and trailing spaces are dropped and case is ignored, so " Y " also counts as in use.
    return catalogueSetting(ctx, QStringLiteral("isVisualCard")).trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}

CardFootLines cardFootSettings(AppContext &ctx)
{
    CardFootLines foot;
    // Slot i holds CardFoot(i+1): slot 0 is CardFoot1 and slot 9 is CardFoot10.
    for (int i = 0; i < 10; ++i)
        foot[size_t(i)] = catalogueSetting(ctx, QStringLiteral("CardFoot%1").arg(i + 1));
    return foot;
}

QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace lumba::members
