/*
 * Hashes and checks passwords in libsodium's Argon2 string format, starting the library once on
 * first use; a stored value without an Argon2 prefix is compared as plain text.
 */
#include "Passwords.h"

#include <sodium.h>

namespace bkd::dossier {

namespace {
bool ready() {
    // A function-local static, so sodium_init runs once; if it fails, hashPassword gives an empty
    // string and hashes never verify.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}
} // namespace

QString hashPassword(const QString& password) {
    if (!ready())
        return QString();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    // The encoded hash is ASCII, so Latin-1 holds it without loss.
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$")) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& stored, const QString& typed) {
    if (!isPasswordHash(stored))
        return stored == typed;
    if (!ready())
        return false;
    QByteArray hash = stored.toLatin1();
    QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

} // namespace bkd::dossier
