#pragma once

#include <QString>

namespace bkd::dossier {

// The few values that must not be literals in the code, kept in a small file in the working
// directory and created there with their default values.
class Settings {
public:
    explicit Settings(QString file);

    // Loads the file, writing it with the defaults when it is missing or incomplete.
    bool load();

    const QString& defaultAssessorPassword() const { return m_assessorPassword; }
    bool checkAdministratorCode(const QString& code) const;

private:
    QString m_file;
    QString m_assessorPassword;
    QString m_adminCodeHash;
};

} // namespace bkd::dossier
