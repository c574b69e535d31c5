#pragma once

#include "store/Result.h"

#include <QString>

class QSettings;

namespace bkd::dossier {

// The few values that must not be literals in the code, kept in a small file in the working
// directory and created there with their default values.
class Settings {
public:
    explicit Settings(QString file);

    // Loads the file, writing it with the defaults when it is missing or incomplete. The values
    // hold even when the file cannot be written; the failure says why.
    Result load();

    const QString& defaultAssessorPassword() const { return m_assessorPassword; }

    // The package the user last chose to work with (read from the file, empty when none).
    QString rememberedPackage() const;
    Result rememberPackage(const QString& path);
    bool checkAdministratorCode(const QString& code) const;

private:
    Result synced(QSettings& ini) const;

    QString m_file;
    QString m_assessorPassword;
    QString m_adminCodeHash;
};

} // namespace bkd::dossier
