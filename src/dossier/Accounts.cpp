/*
 * Keeps the dossier's login accounts as rows of user name and password hash. Every password passes
 * through `hashPassword` before it is stored, and an empty hash stops the operation with
 * `hashFailure`. `registerLecturer` inserts the lecturer's row and then the two assessor rows,
 * named "asesor1" and "asesor2", which `nameAssessorAccount` later renames by slot. `checkLogin`
 * gates logins and password changes, and `hashClearTextPasswords` converts rows that still hold
 * clear text.
 */
#include "Accounts.h"

#include "Passwords.h"
#include "Settings.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QList>
#include <QPair>

namespace bkd::dossier {

using store::Statement;

namespace {
Result hashFailure() {
    return Result::failure(QStringLiteral("kata sandi tidak dapat diamankan"));
}
} // namespace

Accounts::Accounts(store::Database& db, const Settings& settings)
    : m_db(db), m_settings(settings) {}

Result Accounts::insertAssessorAccounts() {
    for (const char* slot : {"1", "2"}) {
        const QString hash = hashPassword(m_settings.defaultAssessorPassword());
        if (hash.isEmpty())
            return hashFailure();
        Statement st(m_db, "INSERT INTO xy (user, passdb, a) VALUES (:user, :passdb, :a)");
        st.bind("user", QStringLiteral("asesor") + QLatin1String(slot))
            .bind("passdb", hash)
            .bind("a", QLatin1String(slot));
        if (Result r = st.run(); !r)
            return r;
    }
    return Result::success();
}

Result Accounts::registerLecturer(const QString& name, const QString& password) {
    if (name.isEmpty() || password.isEmpty())
        return Result::with(Result::Status::Incomplete);
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return hashFailure();
    // Committed only after all three inserts succeed. Every earlier return skips `commit`.
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    Statement st(m_db, "INSERT INTO xy (user, passdb) VALUES (:user, :passdb)");
    if (Result r = st.bind("user", name).bind("passdb", hash).run(); !r)
        return r;
    if (Result r = insertAssessorAccounts(); !r)
        return r;
    return tx.commit();
}

Result Accounts::checkLogin(const QString& name, const QString& password) {
    const Result refused = Result::with(Result::Status::Invalid);
    // Refused before any lookup, so the default assessor names cannot log in even though rows
    // carry them.
    if (name.isEmpty() || name == QLatin1String("asesor1") || name == QLatin1String("asesor2"))
        return refused;
    // When several rows share a name, the earliest by rowid decides. No row leaves `stored` empty,
    // which is refused.
    Statement st(m_db, "SELECT passdb FROM xy WHERE user = :user ORDER BY rowid LIMIT 1");
    st.bind("user", name);
    QString stored;
    if (Result r = st.forEach([&] { stored = st.text("passdb"); }); !r)
        return r;
    return !stored.isEmpty() && verifyPassword(stored, password) ? Result::success() : refused;
}

Result nameAssessorAccount(store::Database& db, int slot, const QString& name) {
    // `IS NOT` also matches a NULL user and skips rows that already carry the name.
    Statement st(db, "UPDATE xy SET user = :user WHERE a = :a AND user IS NOT :user");
    return st.bind("user", name).bind("a", QString::number(slot)).run();
}

Result Accounts::changePassword(const QString& user, const QString& oldPassword,
                                const QString& newPassword) {
    if (newPassword.isEmpty())
        return Result::with(Result::Status::Invalid);
    // Goes through `checkLogin`, so the same names and wrong passwords are refused with `Invalid`.
    if (Result r = checkLogin(user, oldPassword); !r)
        return r;
    const QString hash = hashPassword(newPassword);
    if (hash.isEmpty())
        return hashFailure();
    Statement st(m_db, "UPDATE xy SET passdb = :passdb WHERE user = :user");
    return st.bind("passdb", hash).bind("user", user).run();
}

Result Accounts::resetAssessorPassword(int slot) {
    if (slot != 1 && slot != 2)
        return Result::with(Result::Status::Invalid,
                            QStringLiteral("no assessor slot %1").arg(slot));
    const QString hash = hashPassword(m_settings.defaultAssessorPassword());
    if (hash.isEmpty())
        return hashFailure();
    Statement st(m_db, "UPDATE xy SET passdb = :passdb WHERE a = :a");
    return st.bind("passdb", hash).bind("a", QString::number(slot)).run();
}

ResultOf<QStringList> Accounts::listUsers() {
    QStringList users;
    // Renamed assessor accounts do appear; only the empty and default names are left out.
    Statement st(m_db, "SELECT user FROM xy WHERE user <> '' AND user <> 'asesor1' "
                       "AND user <> 'asesor2' ORDER BY rowid");
    if (Result r = st.forEach([&] { users.append(st.text("user")); }); !r)
        return r;
    return users;
}

Result Accounts::hashClearTextPasswords() {
    return dossier::hashClearTextPasswords(m_db);
}

Result hashClearTextPasswords(store::Database& db) {
    QList<QPair<qint64, QString>> clear;
    {
        // All rows are read first and updated afterwards, so the select has finished before any
        // update runs.
        Statement st(db, "SELECT rowid AS account_rowid, passdb FROM xy WHERE passdb <> ''");
        const Result read = st.forEach([&] {
            if (!isPasswordHash(st.text("passdb")))
                clear.append({st.integer("account_rowid"), st.text("passdb")});
        });
        if (!read)
            return read;
    }
    // Nothing to convert: no transaction is opened.
    if (clear.isEmpty())
        return Result::success();
    store::Transaction tx(db);
    if (!tx.begun())
        return tx.begun();
    for (const auto& [rowid, password] : clear) {
        const QString hash = hashPassword(password);
        if (hash.isEmpty())
            return hashFailure();
        Statement st(db, "UPDATE xy SET passdb = :passdb WHERE rowid = :row");
        if (Result r = st.bind("passdb", hash).bind("row", QString::number(rowid)).run(); !r)
            return r;
    }
    return tx.commit();
}

} // namespace bkd::dossier
