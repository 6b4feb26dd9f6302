#include "core/PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

#include <atomic>

namespace lumba::PasswordHash {

namespace {
const QLatin1String kScheme("pbkdf2-sha256");
std::atomic<quint64> g_derivations{0};

// PBKDF2 with HMAC-SHA-256 (RFC 8018), a key of one block (32 bytes):
// U1 = HMAC(password, salt || 1), Un = HMAC(password, Un-1), the key is
// U1 ^ U2 ^ ... ^ Uc. Written on QtCore's HMAC rather than taken from Qt
// Network, which the kiosk would otherwise load at its start for this alone.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    ++g_derivations;
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password.toUtf8());
    char blockIndex[4];
    qToBigEndian<quint32>(1, blockIndex);
    hmac.addData(salt);
    hmac.addData(blockIndex, sizeof blockIndex);
    QByteArray u = hmac.result();
    QByteArray key = u;
    for (int i = 1; i < iterations; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (qsizetype b = 0; b < key.size(); ++b)
            key[b] = char(key[b] ^ u[b]);
    }
    return key;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString make(const QString &password, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(password, salt, iterations).toHex()));
}

bool isHash(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool verify(const QString &password, const QString &stored)
{
    if (!isHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int iterations = parts[1].toInt();
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    return constantTimeEquals(derive(password, salt, iterations), expected);
}

void verifyDummy(const QString &password)
{
    // Made once, with the iterations of every stored hash.
    static const QString dummy = make(QStringLiteral("no account has this password"));
    verify(password, dummy);
}

quint64 derivations()
{
    return g_derivations.load();
}

} // namespace lumba::PasswordHash
