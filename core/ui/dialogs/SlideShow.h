#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace lumba {

// The lock screen's advertising slide show without its window: the
// pictures of the folder and the random choice of the next one, which is
// never the picture on show when there are two or more.
class SlideShow
{
public:
    // Returns a number from 0 to bound - 1.
    using Random = std::function<int(int bound)>;

    explicit SlideShow(QStringList pictures, Random random = {});

    // The picture files (names only) of the folder that the picture loader
    // can read, by name; empty when the folder is missing or unreadable.
    static QStringList pictureFiles(const QString &folder);
    // The advertising folder: "公司广告" in the program folder.
    static QString advertFolder();

    const QStringList &pictures() const { return m_pictures; }
    bool isEmpty() const { return m_pictures.isEmpty(); }

    // Picks the picture for the next transition; empty when there is none.
    QString chooseNext();
    // A transition starts: the chosen picture is now the one on show.
    QString startTransition();

    // A picture that cannot be read is left out from now on.
    void drop(const QString &picture) { m_pictures.removeAll(picture); }

    QString current() const { return m_current; }
    QString previous() const { return m_previous; }

private:
    QStringList m_pictures;
    Random m_random;
    QString m_current;
    QString m_previous;
};

} // namespace lumba
