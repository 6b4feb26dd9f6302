/*
 * Keeps the list of advert pictures and picks the next one at random, avoiding the one on show.
 * chooseNext sets m_current; startTransition copies it into m_previous, which the next choice
 * avoids. pictureFiles and advertFolder find the list.
 */
#include "core/ui/dialogs/SlideShow.h"
#include "core/Environment.h"

#include <QDir>
#include <QImageReader>
#include <QRandomGenerator>

namespace lumba {

SlideShow::SlideShow(QStringList pictures, Random random) : m_pictures(std::move(pictures)), m_random(std::move(random))
{
    // With no generator given, the global one is used; bounded(n) gives 0 to n − 1.
    if (!m_random)
        m_random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
}

QStringList SlideShow::pictureFiles(const QString &folder)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable())
        return {};
    QStringList masks;
    // Each readable format becomes a mask, so "png" becomes "*.png". The matches are sorted by
    // name, ignoring case.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        masks << QStringLiteral("*.") + QString::fromLatin1(format);
    return dir.entryList(masks, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

QString SlideShow::advertFolder()
{
    return programDir() + QStringLiteral("/公司广告");
}

QString SlideShow::chooseNext()
{
    // Cleared first, so an empty list leaves no current picture.
    m_current.clear();
    if (m_pictures.isEmpty())
        return {};
    const int n = int(m_pictures.size());
    int i = m_random(n);
    // With a single picture, that picture is chosen every time, even if it is the one on show.
    if (n >= 2) {
        // Names in the list are distinct, so another name always exists;
        // after many equal draws the neighbour is taken.
        for (int tries = 0; m_pictures.at(i) == m_previous; ++tries)
            i = tries < 64 ? m_random(n) : (i + 1) % n;
    }
    const QString picked = m_pictures.at(i);
    m_current = picked;
    return m_current;
}

QString SlideShow::startTransition()
{
    // Records the chosen picture as the one on show, so the next chooseNext avoids it.
    m_previous = m_current;
    return m_previous;
}

} // namespace lumba
