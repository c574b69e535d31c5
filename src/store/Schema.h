#pragma once

#include <QString>

#include "Result.h"
#include <array>

namespace bkd::store {

class Database;

// The 67 columns of the dossier table `xy`, in their fixed order.
extern const std::array<const char*, 67> kDossierColumns;
// The columns of `xy` that hold documents and pictures (BLOB).
extern const std::array<const char*, 7> kDocumentColumns;
bool isBlobColumn(const char* column);
// The columns that hold text to show or print (no document, picture or password), quoted and
// separated by commas: what a row is read with when it is read whole, without its documents.
QString textColumnList();

// A blank dossier: table `xy` and the register table `cek`.
Result createDossierSchema(Database& db);
// The index that lets a field's items be read without walking past their documents: every column
// the item list reads is in it, so the rows themselves (and their blobs) are not touched.
Result ensureItemIndex(Database& db);
// The register table `cek` alone.
Result createRegisterSchema(Database& db);
// Copies every row of table `cek` of the register file into the database's `cek`.
Result copyRegisterFrom(Database& db, const QString& registerFile);

// True when the database opens and holds the table.
bool hasTable(Database& db, const char* table);

} // namespace bkd::store
