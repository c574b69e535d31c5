/*
 * Reads and writes the passwords of the account rows of table xy through Statement, always storing
 * a hash made by hashPassword. Registration writes the lecturer's row and then one row for each of
 * the two assessor slots. Login refuses the assessor names, checks the stored value with
 * verifyPassword, and rewrites a value that verifies but is not a hash.
 */
#include "Accounts.h"

#include "Passwords.h"
#include "Settings.h"
#include "store/Statement.h"

namespace bkd::app {

using store::Statement;

Accounts::Accounts(store::Database& db, const Settings& settings)
    : m_db(db), m_settings(settings) {}

bool Accounts::insertAssessorAccounts() {
    const QString hash = hashPassword(m_settings.defaultAssessorPassword());
    // An empty hash means hashing failed, so no row is written.
    if (hash.isEmpty())
        return false;
    // Slot "1" gives user "asesor1" with a = "1"; the function stops at the first failed insert,
    // and rows inserted before it stay.
    for (const char* slot : {"1", "2"}) {
        Statement st(m_db, "INSERT INTO xy (user, passdb, a) VALUES (:user, :passdb, :a)");
        st.bind("user", QStringLiteral("asesor") + QLatin1String(slot))
            .bind("passdb", hash)
            .bind("a", QLatin1String(slot));
        if (!st.exec())
            return false;
    }
    return true;
}

Accounts::Registration Accounts::registerLecturer(const QString& name, const QString& password) {
    if (name.isEmpty() || password.isEmpty())
        return Registration::Incomplete;
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return Registration::Failed;
    Statement st(m_db, "INSERT INTO xy (user, passdb) VALUES (:user, :passdb)");
    st.bind("user", name).bind("passdb", hash);
    // The lecturer row is inserted before the assessor rows, so a failed assessor insert still
    // returns Failed with that row already written.
    if (!st.exec() || !insertAssessorAccounts())
        return Registration::Failed;
    return Registration::Saved;
}

bool Accounts::checkLogin(const QString& name, const QString& password) {
    // The assessor names are refused before any query runs.
    if (name.isEmpty() || name == QLatin1String("asesor1") || name == QLatin1String("asesor2"))
        return false;
    QString stored;
    {
        Statement st(m_db, "SELECT passdb FROM xy WHERE user = :user LIMIT 1");
        st.bind("user", name);
        if (!st.next())
            return false;
        stored = st.text("passdb");
    }
    if (stored.isEmpty() || !verifyPassword(stored, password))
        return false;
    if (!isPasswordHash(stored)) {
        const QString hash = hashPassword(password);
        // Matching on the old value changes the row only if it still holds what was just verified;
        // a failed or skipped upgrade does not change the login result.
        Statement up(m_db, "UPDATE xy SET passdb = :hash WHERE user = :user AND passdb = :old");
        if (!hash.isEmpty())
            up.bind("hash", hash).bind("user", name).bind("old", stored).exec();
    }
    return true;
}

bool Accounts::changePassword(const QString& user, const QString& password) {
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return false;
    Statement st(m_db, "UPDATE xy SET passdb = :passdb WHERE user = :user");
    return st.bind("passdb", hash).bind("user", user).exec();
}

bool Accounts::resetAssessorPassword(int slot) {
    const QString hash = hashPassword(m_settings.defaultAssessorPassword());
    if (hash.isEmpty())
        return false;
    Statement st(m_db, "UPDATE xy SET passdb = :passdb WHERE a = :a");
    // The slot is stored as text, so 2 matches the a = "2" written by insertAssessorAccounts.
    return st.bind("passdb", hash).bind("a", QString::number(slot)).exec();
}

bool Accounts::listUsers(QStringList& users) {
    Statement st(m_db, "SELECT user FROM xy WHERE user <> '' AND user <> 'asesor1' "
                       "AND user <> 'asesor2'");
    while (st.next())
        users.append(st.text("user"));
    // Names are appended to whatever the list already holds; the result says whether the query ran
    // without error.
    return st.ok();
}

} // namespace bkd::app
