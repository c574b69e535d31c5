/*
 * Keeps the assessor password and the administrator code's hash in an INI file read through
 * QSettings. load() reads both and writes back a default for any that is empty, or for a code that
 * is not a hash; synced() turns the file's status into a Result. rememberedPackage() and
 * rememberPackage() open the file afresh on each call, so they do not need load().
 * checkAdministratorCode() uses the hash that load() set, so load() must come first.
 */
#include "Settings.h"

#include "Passwords.h"

#include <QDir>
#include <QSettings>

namespace bkd::dossier {

namespace {
const char* kAssessorKey = "accounts/default_assessor_password";
const char* kAdminKey = "accounts/administrator_code_hash";
const char* kPackageKey = "dossier/package";
// Defaults written into a new settings file. The administrator code is only ever kept hashed.
const char* kDefaultAssessorPassword = "60947";
const char* kDefaultAdministratorCode = "392614";
} // namespace

Settings::Settings(QString file) : m_file(std::move(file)) {}

Result Settings::load() {
    QSettings ini(m_file, QSettings::IniFormat);
    m_assessorPassword = ini.value(kAssessorKey).toString();
    m_adminCodeHash = ini.value(kAdminKey).toString();
    if (m_assessorPassword.isEmpty()) {
        m_assessorPassword = QString::fromLatin1(kDefaultAssessorPassword);
        ini.setValue(kAssessorKey, m_assessorPassword);
    }
    // Any stored value that is not a hash, plain text included, is replaced by the hashed default.
    if (!isPasswordHash(m_adminCodeHash)) {
        m_adminCodeHash = hashPassword(QString::fromLatin1(kDefaultAdministratorCode));
        ini.setValue(kAdminKey, m_adminCodeHash);
    }
    return synced(ini);
}

Result Settings::synced(QSettings& ini) const {
    // sync() writes what was set before the status is read. AccessError, and any status not
    // listed, ends in the write failure below.
    ini.sync();
    switch (ini.status()) {
    case QSettings::NoError:
        return Result::success();
    case QSettings::FormatError:
        return Result::failure(
            QStringLiteral("%1 rusak").arg(QDir::toNativeSeparators(m_file)));
    case QSettings::AccessError:
        break;
    }
    return Result::failure(
        QStringLiteral("%1 tidak dapat ditulis").arg(QDir::toNativeSeparators(m_file)));
}

QString Settings::rememberedPackage() const {
    return QSettings(m_file, QSettings::IniFormat).value(kPackageKey).toString();
}

Result Settings::rememberPackage(const QString& path) {
    QSettings ini(m_file, QSettings::IniFormat);
    ini.setValue(kPackageKey, path);
    return synced(ini);
}

bool Settings::checkAdministratorCode(const QString& code) const {
    // An empty code is refused before the hash is consulted.
    return !code.isEmpty() && verifyPassword(m_adminCodeHash, code);
}

} // namespace bkd::dossier
