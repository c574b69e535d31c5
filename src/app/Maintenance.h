#pragma once

#include "Package.h"

#include <QString>

namespace bkd::store {
class Database;
}

namespace bkd::app {

class Accounts;
class Workspace;

// The maintenance operations of a dossier: clearing it, writing it into a package, taking another
// package in, and the register's version text.
class Maintenance {
public:
    Maintenance(store::Database& dossier, Accounts& accounts, const Workspace& workspace)
        : m_db(dossier), m_accounts(accounts), m_ws(workspace) {}

    // Removes every row but the user's own identity record and makes two fresh assessor accounts.
    bool clear(const QString& user);

    // Packs the working database into `target`. The given connection is closed first; it opens
    // again at its next use.
    PackageResult pack(store::Database& connection, const QString& target,
                       const Progress& progress = {});

    enum class Import { Done, SameFile, NotADossier, Failed };
    // Replaces the package `current` by `chosen` after checking that it holds a dossier.
    Import importPackage(const QString& chosen, const QString& current, QString* error = nullptr);

    // Reads and writes the version text of the register on that connection.
    static QString registerVersion(store::Database& registerDb);
    static bool setRegisterVersion(store::Database& registerDb, const QString& text);

private:
    store::Database& m_db;
    Accounts& m_accounts;
    const Workspace& m_ws;
};

// True when `file` is a zip holding a ds.dat that is a readable dossier database (table xy).
bool isDossierPackage(const QString& file, const QString& scratchFolder, QString* error = nullptr);

} // namespace bkd::app

namespace bkd::app {
// A new dossier package: tables xy and cek, the register carried by the program in cek.
PackageResult createBlankPackage(const QString& target);
} // namespace bkd::app
