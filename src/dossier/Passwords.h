#pragma once

#include <QString>

namespace bkd::dossier {

// Salted slow hashes (libsodium's crypto_pwhash_str, Argon2id).
QString hashPassword(const QString& password);
bool isPasswordHash(const QString& stored);
// A stored value that is not a hash (a dossier written before hashing) is compared as plain text.
bool verifyPassword(const QString& stored, const QString& typed);

} // namespace bkd::dossier
