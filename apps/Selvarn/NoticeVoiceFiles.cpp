// Writes the announcer's recordings into the folder given: the digits, the
// number words and one file per word and call kind, spoken by espeak-ng's
// Mandarin voice. The build runs it once; the files land beside Selvarn.
#include "announcer/AnnouncerVoice.h"
#include "announcer/ui/MandarinSpeech.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace lumba::announcer;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: selvarn_noticevoice <folder>\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    // File name and what it says.
    QList<QPair<QString, QString>> files;
    const QString digits = QStringLiteral("零一二三四五六七八九");
    for (int d = 0; d <= 9; ++d)
        files.append({QString::number(d) + QStringLiteral(".Wav"), digits.at(d)});
    files.append({QStringLiteral("百.Wav"), QStringLiteral("百")});
    files.append({QStringLiteral("拾.wav"), QStringLiteral("十")});
    for (const char *w : {"号", "到", "房", "轮钟", "点钟", "Call钟", "留牌", "跳牌", "轮钟加钟", "点钟加钟",
                          "Call钟加钟", "留牌加钟", "跳牌加钟"}) {
        const QString word = QString::fromUtf8(w);
        QString said = word;
        said.replace(QStringLiteral("Call"), QStringLiteral("叫"));
        files.append({word, said});
    }
    try {
        const int rate = MandarinSpeech::sampleRate();
        for (const auto &[name, said] : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(wavFile(MandarinSpeech::render(said), rate)) < 0) {
                QTextStream(stderr) << "cannot write " << f.fileName() << "\n";
                return 1;
            }
        }
    } catch (const VoiceError &e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    return 0;
}
