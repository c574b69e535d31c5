/*
 * Fills one of the four report templates for an academic year and semester, and writes or deletes
 * the two picture files that the layouts pick up beside the program. `prepare` reads the template
 * from the workspace, gathers the datasets through `reportData` with the injected sources, and
 * lays them out with the pictures then in the program directory. `writeLogo` and `writePhoto` must
 * therefore run before `prepare` for those pictures to appear.
 */
#include "PrintService.h"

#include "ReportData.h"
#include "dossier/LecturerRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace bkd::reports {

ResultOf<Document> PrintService::prepare(int number, const QString& academicYear,
                                         const QString& semester) {
    if (number < 1 || number > 4)
        return Result::with(Result::Status::Invalid, QStringLiteral("no template %1").arg(number));
    // An unreadable template is reported as Invalid with its own message; a data failure passes
    // through with its own status.
    const ResultOf<Template> layout = loadTemplate(m_ws.templateFile(number));
    if (!layout)
        return Result::with(Result::Status::Invalid, layout.error());
    const ResultOf<Datasets> data = reportData(m_db, academicYear, semester, m_sources);
    if (!data)
        return Result(data);
    return layoutReport(layout.value(), data.value(), picturesIn(m_ws.programDir()));
}

Result PrintService::writePicture(const ResultOf<QByteArray>& picture, const QString& target) {
    if (!picture)
        return picture;
    const QByteArray& bytes = picture.value();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier picture in place.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return Result::failure(QStringLiteral("%1: %2").arg(target, out.errorString()));
    return Result::success();
}

Result PrintService::writeLogo() {
    return writePicture(dossier::LecturerRecord(m_db).logo(), m_ws.logoPicture());
}

Result PrintService::writePhoto() {
    return writePicture(dossier::LecturerRecord(m_db).photo(), m_ws.photoPicture());
}

void PrintService::removePictures() {
    QFile::remove(m_ws.logoPicture());
    removePhoto();
}

void PrintService::removePhoto() {
    QFile::remove(m_ws.photoPicture());
}

} // namespace bkd::reports
