#pragma once

#include "Package.h"
#include "Workspace.h"

#include <QStringList>

namespace bkd::dossier {

// The files of one run: what the program carries into the working directory, the package found
// beside the program, the working copy unpacked from it, the mark of a running session and the
// rescue of unsaved work left by a run that did not end in order.
class DossierFiles {
public:
    explicit DossierFiles(const Workspace& workspace) : m_ws(workspace) {}

    const Workspace& workspace() const { return m_ws; }

    bool isFirstRun() const;
    // Templates on every start, the register only on the first run; a failure says each file
    // that could not be written, one per line.
    Result writeCarriedFiles();

    // The paths of the packages ("*.ext") in a folder, by name ignoring case.
    static QStringList packagesIn(const QString& folder);

    // When the last run did not end in order and its working copy differs from the package's,
    // moves that copy into the recovery folder and returns its new path; empty when there is
    // nothing to rescue. A copy that cannot be moved is a failure: it stays where it is, and
    // nothing may be unpacked over it.
    ResultOf<QString> rescueUnsavedWork(const QString& package);
    // Makes a rescued copy the working database again (the rescued copy stays where it is).
    Result useRescued(const QString& rescued);

    // The run is under way with `package`: its mark names the process and the package.
    Result markRunning(const QString& package);
    // The package that the run left marked worked with; empty when its mark names none.
    QString markedPackage() const;
    void clearRunMark();

    // Exit after a successful pack: the working copy and the templates go.
    void removeWorkingFiles();

private:
    const Workspace& m_ws;
};

} // namespace bkd::dossier
