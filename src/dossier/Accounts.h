#pragma once

#include "store/Result.h"

#include <QString>
#include <QStringList>

namespace bkd::store {
class Database;
}

namespace bkd::dossier {

class Settings;

// The accounts kept as rows of the dossier: the lecturer's and the two assessors'. Passwords are
// kept as salted hashes; a dossier written before that keeps clear text until it is opened.
class Accounts {
public:
    Accounts(store::Database& db, const Settings& settings);

    // The lecturer's account and the two assessor accounts, all or nothing. Incomplete when the
    // name or the password is empty.
    Result registerLecturer(const QString& name, const QString& password);

    // Success when the name may log in with that password; Invalid when it may not (an unknown
    // name, a wrong password, the names "asesor1" and "asesor2"); Failed when the accounts
    // cannot be read.
    Result checkLogin(const QString& name, const QString& password);

    // Sets the password of every row of that user, after checking the old one. Invalid when the
    // old password is wrong or the new one empty.
    Result changePassword(const QString& user, const QString& oldPassword,
                          const QString& newPassword);

    // Gives the account of assessor slot 1 or 2 the default password again.
    Result resetAssessorPassword(int slot);

    // Account names for the login list, in stored order, without the unnamed assessor accounts.
    ResultOf<QStringList> listUsers();

    // Inserts the two assessor accounts, each with its own hash of the default password.
    Result insertAssessorAccounts();

    // Replaces every password still kept in clear text by its hash.
    Result hashClearTextPasswords();

private:
    store::Database& m_db;
    const Settings& m_settings;
};

// Replaces every password of the dossier still kept in clear text by its hash.
Result hashClearTextPasswords(store::Database& db);

// Makes the name the login name of the account of assessor slot 1 or 2.
Result nameAssessorAccount(store::Database& db, int slot, const QString& name);

} // namespace bkd::dossier
