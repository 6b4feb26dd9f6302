#pragma once

#include <QString>

namespace lumba {

// Salted slow hashes for every password the system keeps:
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
namespace PasswordHash {

QString make(const QString &password, int iterations = 60000);
// Compares exactly; false for an empty or malformed stored value.
bool verify(const QString &password, const QString &stored);
bool isHash(const QString &stored);

} // namespace PasswordHash
} // namespace lumba
