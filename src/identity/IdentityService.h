#pragma once

#include "dossier/Context.h"
#include "dossier/LecturerRecord.h"
#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::identity {

inline const QStringList kFunctionalPositions = {"Asisten Ahli", "Lektor", "Lektor Kepala",
                                                 "Profesor"};
inline const QStringList kLecturerTypes = {"DOSEN BIASA", "PROFESOR", "DOSEN DENGAN TUGAS TAMBAHAN",
                                           "PROFESOR DENGAN TUGAS TAMBAHAN"};
QStringList academicYears(); // "2012/2013" .. "2027/2028"
inline const QStringList kSemesters = {"Ganjil", "Genap"};

using Targets = dossier::Targets;
// The six credit targets of a lecturer type; false for a text that is not one of the four types.
bool targetsForType(const QString& type, Targets& targets);

using dossier::fullName;

using dossier::IdentityDocument;
using dossier::kIdentityDocuments;
// What the identity form edits in the identity record.
using IdentityRecord = dossier::LecturerData;
using dossier::kLecturerFields;

// The lecturer's part of the identity record, as the identity form edits it.
class IdentityService {
public:
    IdentityService(store::Database& db, dossier::Context& context)
        : m_db(db), m_record(db), m_ctx(context) {}

    // NothingMatched when there is no record yet, or its institution type is empty.
    ResultOf<IdentityRecord> load();

    using SaveMode = dossier::LecturerRecord::SaveMode;
    // Saves the form values and the working targets, writes the NIDN into every row and, from the
    // button, names the assessor accounts, all in one transaction; then refreshes the context.
    Result save(const IdentityRecord& record, const Targets& targets, SaveMode mode);

    // Uploads into the record whose Nama and NIDN are those given; NothingMatched when none is
    // (the form was not saved with them yet).
    Result uploadDocument(IdentityDocument document, const QString& file, const QString& name,
                          const QString& nidn);
    // Downloads into the folder under the stored name reduced to a bare file name.
    Result downloadDocument(IdentityDocument document, const QString& storedName,
                            const QString& name, const QString& nidn, const QString& folder);
    Result uploadPhoto(const QByteArray& bytes, const QString& fileName);

private:
    store::Database& m_db;
    dossier::LecturerRecord m_record;
    dossier::Context& m_ctx;
};

} // namespace bkd::identity
