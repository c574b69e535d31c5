#pragma once

#include "store/Result.h"

#include <QStringList>

namespace bkd::store {
class Database;
}

namespace bkd::dossier {

// Opens the file read-only and checks that it is a dossier database: an SQLite file that passes
// SQLite's quick check, with the tables `xy` and `cek` and all their columns. Invalid, with the
// reason in words a user can read, otherwise.
Result checkDossierDatabase(const QString& file);
// The same checks of a database already opened (read-only).
Result checkDossierDatabase(store::Database& db);

// SQLite's full integrity check (every index against its table); Invalid with what it found.
Result checkIntegrity(store::Database& db);

// What a dossier holds, counted without reading a document.
struct DossierContents {
    QStringList tables;
    QStringList accounts;                 // in stored order
    QList<QPair<QString, qint64>> kinds;  // each kind of record (column `a`) and its rows
    qint64 documentBytes = 0;             // of every document and picture
    qint64 registerSize = -1;             // assessors in the register, -1 without a register
};
ResultOf<DossierContents> readContents(store::Database& db);

// The columns of `xy` and `cek` that the database lacks, as "xy.b", "cek.h" (a missing table
// names the table). Empty for a complete dossier.
QStringList missingColumns(store::Database& db);

} // namespace bkd::dossier
