#pragma once

#include "Layout.h"
#include "ReportData.h"
#include "dossier/Workspace.h"
#include "store/Result.h"

namespace bkd::store {
class Database;
}

namespace bkd::reports {

// Prepares the printed sheets of the open dossier: the template from the working directory (so
// that a changed template prints changed), the data of one academic year and semester, and the
// logo and photo that the windows write beside the program as pt.jpg and ft.jpg while they are
// open.
class PrintService {
public:
    PrintService(store::Database& db, const dossier::Workspace& workspace,
                 PrintedSources sources)
        : m_db(db), m_ws(workspace), m_sources(std::move(sources)) {}

    // Template 1 to 4 filled; Invalid when the template cannot be read.
    ResultOf<Document> prepare(int number, const QString& academicYear, const QString& semester);

    // pt.jpg from the identity record's logo, ft.jpg from its photo; an empty picture writes an
    // empty file, which prints blank.
    Result writeLogo();
    Result writePhoto();
    // Both pictures go; the system's close of a conclusion form removes only the photo.
    void removePictures();
    void removePhoto();

private:
    Result writePicture(const ResultOf<QByteArray>& picture, const QString& target);

    store::Database& m_db;
    const dossier::Workspace& m_ws;
    PrintedSources m_sources;
};

} // namespace bkd::reports
