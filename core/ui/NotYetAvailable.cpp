/*
 * Builds the operator's notice that a function or area is not yet open, either as an information
 * message through a Prompter or as a page widget with a large, centred label. A caption is
 * stripped of a leading "* " and of every space before it is quoted in the text; an area name is
 * used as given.
 */
#include "core/ui/NotYetAvailable.h"
#include "core/Prompter.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace lumba {

namespace {

QString bareCaption(const QString &caption)
{
    // simplified() first trims the ends and collapses runs of whitespace. For example, "*  记 帐"
    // becomes "* 记 帐", then "记 帐" and finally "记帐".
    QString what = caption.simplified();
    if (what.startsWith(QLatin1String("* ")))
        what.remove(0, 2);
    what.remove(QLatin1Char(' '));
    return what;
}

} // namespace

QString notYetAvailableText(const QString &caption)
{
    return QStringLiteral("“%1”功能暂未开放。").arg(bareCaption(caption));
}

QString areaNotYetAvailableText(const QString &area)
{
    return area + QStringLiteral("功能暂未开放。");
}

void tellNotYetAvailable(Prompter &prompter, const QString &caption)
{
    prompter.information(notYetAvailableText(caption));
}

void tellAreaNotYetAvailable(Prompter &prompter, const QString &area)
{
    prompter.information(areaNotYetAvailableText(area));
}

QWidget *notYetAvailablePage(const QString &caption, QWidget *parent)
{
    auto *w = new QWidget(parent);
    // The page deletes itself when it is closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("notYetAvailable"));
    auto *lay = new QVBoxLayout(w);
    auto *label = new QLabel(notYetAvailableText(caption), w);
    label->setObjectName(QStringLiteral("lblMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    // The label is four points larger than its inherited font; for example, 9 becomes 13.
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    lay->addWidget(label);
    return w;
}

} // namespace lumba
