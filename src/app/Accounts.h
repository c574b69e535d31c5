#pragma once

#include <QString>
#include <QStringList>

namespace bkd::store {
class Database;
}

namespace bkd::app {

class Settings;

// The accounts kept as rows of the dossier: the lecturer's and the two assessors'.
class Accounts {
public:
    Accounts(store::Database& db, const Settings& settings);

    enum class Registration { Incomplete, Saved, Failed };
    Registration registerLecturer(const QString& name, const QString& password);

    // True when the name may log in with that password. Names "asesor1" and "asesor2" never do.
    // A password still stored in plain text is replaced by its hash after a successful check.
    bool checkLogin(const QString& name, const QString& password);

    // Sets the password of every row of that user.
    bool changePassword(const QString& user, const QString& password);

    // Gives the account of assessor slot 1 or 2 the default password again.
    bool resetAssessorPassword(int slot);

    // Account names for the login list, in stored order, without the unnamed assessor accounts.
    bool listUsers(QStringList& users);

    // Inserts the two assessor accounts with the default password.
    bool insertAssessorAccounts();

private:
    store::Database& m_db;
    const Settings& m_settings;
};

} // namespace bkd::app
