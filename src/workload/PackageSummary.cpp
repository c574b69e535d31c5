/*
 * Reads a package file without changing it and gathers a short summary of it: whose it is, its
 * identity's year and semester, and how many workload items it holds, which text() turns into one
 * line for display.
 */
#include "PackageSummary.h"

#include "WorkloadItems.h"

#include "dossier/LecturerRecord.h"
#include "dossier/Scratch.h"
#include "dossier/Session.h"

#include <QFileInfo>

namespace bkd::workload {

QString PackageSummary::text() const {
    // When year and semester are both empty, trimmed() drops the spaces their placeholders leave
    // at the end.
    return QStringLiteral("%1, %2 kegiatan, %3 %4")
        .arg(!hasIdentity         ? QStringLiteral("(tanpa identitas)")
             : lecturer.isEmpty() ? QStringLiteral("(nama belum diisi)")
                                  : lecturer)
        .arg(items)
        .arg(academicYear, semester)
        .trimmed();
}

ResultOf<PackageSummary> summarizePackage(const QString& package) {
    if (!QFileInfo(package).isFile())
        return Result::failure(QStringLiteral("file tidak ditemukan"));
    // The session is declared after the scratch folder, so it is destroyed first, before the
    // folder it works in goes away.
    dossier::ScratchFolder scratch;
    dossier::Session session(
        dossier::Workspace(scratch.path(), QFileInfo(package).absolutePath()));
    if (Result opened = session.openPackage(package, dossier::Session::Access::ReadOnly); !opened)
        return opened;
    PackageSummary summary;
    const ResultOf<dossier::IdentityRecord> identity =
        dossier::LecturerRecord(session.database()).read();
    // A package with no lecturer record is still summarised, with hasIdentity left false; any
    // other read failure ends the summary.
    if (!identity && identity.status() != Result::Status::NothingMatched)
        return Result(identity);
    if (identity) {
        summary.hasIdentity = true;
        summary.lecturer = identity.value().fullName;
        summary.academicYear = identity.value().lecturer.academicYear;
        summary.semester = identity.value().lecturer.semester;
    }
    const ResultOf<int> items = WorkloadItems(session.database()).countAll();
    if (!items)
        return Result(items);
    summary.items = items.value();
    return summary;
}

} // namespace bkd::workload
