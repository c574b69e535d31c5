/*
 * Supplies the choice lists and per-type credit targets for the identity form, and the service
 * that reads and writes the lecturer's part of the identity record through LecturerRecord. A save
 * runs the record write and, from the button, the naming of the assessor accounts inside one store
 * transaction. Only after that transaction commits is the shared Context updated, so the rest of
 * the program sees either the old identity or the new one. Document and photo transfers are passed
 * straight to the record.
 */
#include "IdentityService.h"

#include "dossier/Accounts.h"
#include "dossier/Context.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace bkd::identity {

// Sixteen entries, each pairing a start year with the next, so 2012 yields "2012/2013" and the
// last is "2027/2028".
QStringList academicYears() {
    QStringList years;
    for (int y = 2012; y <= 2027; ++y)
        years << QStringLiteral("%1/%2").arg(y).arg(y + 1);
    return years;
}

// The two plain types share one set of six values and the two "TUGAS TAMBAHAN" types share
// another; any other text leaves targets untouched.
bool targetsForType(const QString& type, Targets& targets) {
    if (type == QLatin1String("DOSEN BIASA") || type == QLatin1String("PROFESOR")) {
        targets = {"1", "1", "1", "9", "3", "12"};
        return true;
    }
    if (type == QLatin1String("DOSEN DENGAN TUGAS TAMBAHAN") ||
        type == QLatin1String("PROFESOR DENGAN TUGAS TAMBAHAN")) {
        targets = {"3", "0", "0", "3", "0", "3"};
        return true;
    }
    return false;
}

// A failed read is passed on unchanged; a record whose institution type is empty counts as no
// record at all.
ResultOf<IdentityRecord> IdentityService::load() {
    ResultOf<dossier::IdentityRecord> read = m_record.readWithPhoto();
    if (!read)
        return Result(read);
    // The form sees the record once its institution type is set.
    if (read.value().institution.type.isEmpty())
        return Result::with(Result::Status::NothingMatched);
    return std::move(read).value().lecturer;
}

Result IdentityService::save(const IdentityRecord& record, const Targets& targets, SaveMode mode) {
    const bool close = mode == SaveMode::Close;
    // Each early return below leaves the transaction uncommitted, so no part of a failed save is
    // committed.
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    if (Result r = m_record.saveLecturer(record, targets, mode); !r)
        return r;
    // Close mode skips the assessor accounts here and the functional position in the context
    // below.
    if (!close) {
        // The chosen assessors become the login names of the two assessor accounts.
        for (const auto& [slot, assessor] :
             {std::pair{1, record.assessor1Name}, std::pair{2, record.assessor2Name}}) {
            // An empty assessor choice leaves that account's login name as it was.
            if (assessor.isEmpty())
                continue;
            if (Result r = dossier::nameAssessorAccount(m_db, slot, assessor); !r)
                return r;
        }
    }
    if (Result committed = tx.commit(); !committed)
        return committed;

    // Reached only after a successful commit, so a failed save never changes what the context
    // reports.
    m_ctx.setIdentity(fullName(record.frontTitle, record.name, record.backTitle),
                      record.academicYear, record.semester, record.nidn);
    if (!close)
        m_ctx.setFunctionalPosition(record.functionalPosition);
    m_ctx.setTargets(targets);
    return Result::success();
}

Result IdentityService::uploadDocument(IdentityDocument document, const QString& file,
                                       const QString& name, const QString& nidn) {
    return m_record.storeDocument(document, file, name, nidn);
}

Result IdentityService::downloadDocument(IdentityDocument document, const QString& storedName,
                                         const QString& name, const QString& nidn,
                                         const QString& folder) {
    return m_record.fetchDocumentInto(document, storedName, name, nidn, folder);
}

Result IdentityService::uploadPhoto(const QByteArray& bytes, const QString& fileName) {
    return m_record.storePhoto(bytes, fileName);
}

} // namespace bkd::identity
