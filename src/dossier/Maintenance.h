#pragma once

#include "store/Result.h"

#include <QString>

namespace bkd::store {
class Database;
}

namespace bkd::dossier {

class Accounts;

// Clearing a dossier: every row but the user's own identity record goes, and two fresh assessor
// accounts are made, in one transaction.
class Maintenance {
public:
    Maintenance(store::Database& dossier, Accounts& accounts)
        : m_db(dossier), m_accounts(accounts) {}

    Result clear(const QString& user);

private:
    store::Database& m_db;
    Accounts& m_accounts;
};

// A new dossier package: tables xy and cek, the register carried by the program in cek.
Result createBlankPackage(const QString& target);
// A new blank package in `folder` (made when missing): "dosen.ext", or "dosen-2.ext" and on when
// that name is taken. Its path.
ResultOf<QString> createBlankPackageIn(const QString& folder);

} // namespace bkd::dossier
