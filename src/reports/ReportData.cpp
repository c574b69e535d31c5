/*
 * Gathers the named datasets that the report templates print, and the two pictures they show.
 * `workloadReportData` reads the identity record and the four workload fields from the database.
 * `reportData` adds the conclusion and the works, which come from caller-supplied functions, and
 * stops at the first failure from any of them. `picturesIn` loads the picture files from a folder,
 * while `identityPictures` decodes the same two pictures from the stored record.
 */
#include "ReportData.h"

#include "dossier/LecturerRecord.h"
#include "workload/Catalogues.h"
#include "workload/WorkloadItems.h"

#include <QImage>

namespace bkd::reports {

ResultOf<Datasets> workloadReportData(store::Database& db, const QString& academicYear,
                                      const QString& semester) {
    Datasets data;
    {
        const ResultOf<dossier::IdentityRecord> identity = dossier::LecturerRecord(db).read();
        // A missing identity record is not an error: the identity dataset is then empty and the
        // templates print its fields blank.
        if (!identity && identity.status() != Result::Status::NothingMatched)
            return Result(identity);
        Dataset rows;
        if (identity) {
            // What the sheets print joined: only the parts that are given.
            Row row = identity.value().columns;
            row.insert(QStringLiteral("aj"), identity.value().fullName);
            row.insert(QStringLiteral("sertifikat_nidn"),
                       dossier::joinedNumbers(row.value(QStringLiteral("ag")),
                                                row.value(QStringLiteral("c"))));
            rows << row;
        }
        data.insert(kIdentity, rows);
    }
    const QList<QPair<QString, QString>> fields = {{kEducation, workload::kEducation},
                                                   {kResearch, workload::kResearch},
                                                   {kCommunityService, workload::kCommunityService},
                                                   {kSupporting, workload::kSupporting}};
    workload::WorkloadItems items(db);
    // Each field becomes its own dataset; the first failing query aborts the whole result, so no
    // partial set is returned.
    for (const auto& [name, kind] : fields) {
        ResultOf<QList<store::TextRow>> rows = items.printedItems(kind, academicYear, semester);
        if (!rows)
            return Result(rows);
        data.insert(name, std::move(rows).value());
    }
    return data;
}

ResultOf<Datasets> reportData(store::Database& db, const QString& academicYear,
                              const QString& semester, const PrintedSources& sources) {
    ResultOf<Datasets> workload = workloadReportData(db, academicYear, semester);
    if (!workload)
        return workload;
    Datasets data = std::move(workload).value();
    {
        // A source left unset yields an empty dataset rather than a failure, so printing works
        // without the evaluation services.
        ResultOf<Dataset> conclusion = sources.conclusion
                                           ? sources.conclusion(academicYear, semester)
                                           : ResultOf<Dataset>(Dataset());
        if (!conclusion)
            return Result(conclusion);
        data.insert(kConclusion, std::move(conclusion).value());
    }
    {
        // The works of the identity record's period, from the register that keeps them.
        ResultOf<Dataset> works =
            sources.works
                ? sources.works(data.value(kIdentity).value(0).value(QStringLiteral("tahun")))
                : ResultOf<Dataset>(Dataset());
        // With no identity row, value(0) gives an empty row, so the works source is asked with an
        // empty start year.
        if (!works)
            return Result(works);
        data.insert(kObligations, std::move(works).value());
    }
    return data;
}

Pictures picturesIn(const QString& folder) {
    Pictures pictures;
    // The names are the dataset keys that the layouts refer to, the same names that
    // `identityPictures` uses.
    for (const QString& name : {QStringLiteral("pt.jpg"), QStringLiteral("ft.jpg")}) {
        const QImage image(folder + QLatin1Char('/') + name);
        // Missing files and files that don't decode are skipped, leaving their slot out of the
        // map.
        if (!image.isNull())
            pictures.insert(name, image);
    }
    return pictures;
}

ResultOf<Pictures> identityPictures(store::Database& db) {
    dossier::LecturerRecord record(db);
    const ResultOf<QByteArray> logo = record.logo();
    if (!logo)
        return Result(logo);
    const ResultOf<QByteArray> photo = record.photo();
    if (!photo)
        return Result(photo);
    Pictures pictures;
    // Bytes that don't decode give a null QImage, which is still inserted under its name.
    pictures.insert(QStringLiteral("pt.jpg"), QImage::fromData(logo.value()));
    pictures.insert(QStringLiteral("ft.jpg"), QImage::fromData(photo.value()));
    return pictures;
}

} // namespace bkd::reports
