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
// Runs one check against a stored hash of no account, so that a refusal
// for an unknown name takes as long as one for a wrong password.
void verifyDummy(const QString &password);
// How many slow hashes this process has computed (made or checked).
quint64 derivations();

} // namespace PasswordHash
} // namespace lumba
