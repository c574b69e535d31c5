#pragma once

#include "DossierFiles.h"
#include "Package.h"
#include "RunLock.h"
#include "Workspace.h"
#include "store/Database.h"
#include "store/Result.h"

#include <QStringList>
#include <memory>

namespace bkd::dossier {

// The open dossier: the package it came from, its working copy and the one connection to it that
// every window and service borrows. Nothing else opens, closes or re-points that connection; the
// session closes it only to pack the copy and opens it again on the next use.
//
// Threads: the connection is used by one thread at a time and never by two at once. open() and
// save() run on the progress window's worker while the window thread waits for the worker to
// end (ProgressWindow::run joins it before it returns). open() unpacks, checks and brings the
// dossier up to date there on a connection of its own, and closes that connection before it
// returns: the window thread opens its own on its first use. save() closes the connection
// before it packs. Nothing else of the session is touched off the window thread.
//
// The register that the administrator's windows browse is the shipped one (`ses.ext1`) until a
// lecturer has logged in, saved the institution or the administrator has read a workbook; from
// then on it is the dossier's own.
class Session {
public:
    // ReadOnly: the dossier is only read (the companion command's reports and recap); it is held
    // in memory up to 192 MiB (or the size set), a larger one goes to a scratch copy.
    enum class Access { ReadWrite, ReadOnly };
    void setReadInMemoryUpTo(qint64 bytes) { m_readInMemory = bytes; }

    explicit Session(Workspace workspace);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Workspace& workspace() const { return m_ws; }

    // Before anything else at start: the working directory becomes this program's for as long as
    // the session lives. InUse when another running program has it, HeldElsewhere when its lock
    // names another computer; nothing is touched then.
    Result claimWorkspace(bool overAnotherComputer = false);
    // From now on the package's lock is taken over when it names another computer (the user was
    // asked whether that program still runs).
    void takeOverLocksOfOtherComputers() { m_overAnotherComputer = true; }
    // Once claimed: removes the unpacking and import folders that a killed run left behind in
    // the working directory.
    void removeLeftovers();

    // Start-up, before anything is opened: the carried files written (their errors), the package,
    // and the working copy rescued from a run that did not end in order. The package is the one
    // beside the program; else the one the user chose last (`remembered`), while it exists; else
    // the one in the dossiers folder. When a folder holds several, or none was found, no package
    // is taken: the user chooses among `choices` (or makes or opens one) and usePackage() takes it.
    struct Found {
        Result carried; // the carried files written, or which were not
        QString packageName; // empty when none was taken
        // Path of the rescued copy, empty when nothing was rescued; a failure when the copy
        // could not be moved (then the package must not be opened over it).
        ResultOf<QString> rescued = QString();
        QStringList choices; // when none was taken: the packages found, to choose from
        // The package opened last when it is gone (a flash disk not put in): then no other one
        // is taken in its place, where the user would work on an older copy unawares.
        QString missing;
    };
    // A package the program was started with (`asked`: one opened from Explorer) comes before
    // all these, while it exists.
    Found prepare(const QString& remembered = {}, const QString& asked = {});
    // Makes the package at `path` (in any folder) the dossier's package, worked with where it is:
    // the leftovers of a killed pack beside it go, and the unsaved work of a run that did not end
    // in order is rescued (its path returned; empty when there was none).
    ResultOf<QString> usePackage(const QString& path);
    // Whether the unsaved work that usePackage() rescued was done on another package than this
    // one (the run that did not end worked with that one): then it is that package's, not this.
    bool unsavedWorkOfAnotherPackage() const;
    const QString& unsavedWorkOf() const { return m_unsavedWorkOf; }

    // Makes the package found by prepare() (or, when given, the rescued copy) the working dossier
    // and marks the run as under way, then brings the dossier up to date (the index that lists
    // items without reading their documents, passwords of an older dossier hashed). The package is held until the session ends, so that no
    // command writes it meanwhile (InUse when one is at it).
    Result open(const QString& rescued = {}, const Progress& progress = {});

    // The package unpacked again as the working dossier (after it was restored from a version),
    // brought up to date as open() does; on the progress window's worker as open() is.
    Result reloadPackage(const Progress& progress = {});

    // Unpacks any package into this session's working directory and opens it; for the companion
    // command. The copy is checked before it replaces an existing working database.
    Result openPackage(const QString& package, Access access, const Progress& progress = {});

    bool isLoaded() const { return m_loaded; }
    // The package's file name ("Edit15" until one is found) and its path (beside the program
    // until one is found).
    const QString& packageName() const { return m_packageName; }
    QString packagePath() const {
        return m_packagePath.isEmpty() ? m_ws.programFile(m_packageName) : m_packagePath;
    }

    // The working dossier, lent to every service.
    store::Database& database() { return m_db; }

    // The register the administrator's windows read: see above.
    store::Database& registerDatabase();
    void useDossierRegister() { m_registerIsDossier = true; }
    bool registerIsDossier() const { return m_registerIsDossier; }

    // Writes the working dossier into a package at `target` (atomically; an existing package stays
    // as it was on failure), the package replaced kept as a version. The connection is closed for
    // it and opens again on the next use.
    ResultOf<Packed> save(const QString& target, const Progress& progress = {});
    // Packs the working dossier as it is into the package's versions, marked (before it is
    // cleared, imported over or restored over); the version's path. The versions' rotation that
    // follows spares `spared` (the version about to be restored).
    ResultOf<QString> keepWorkingVersion(const QString& mark, const QString& spared = {});
    // The run is over: the working files go (once a dossier was opened). The package stays as
    // the last save left it (as it was when the program started, when nothing was saved).
    void close();

    // Whether the package at `path` unpacks into a dossier, tried in a scratch folder of the
    // working directory: NoSpace when the disk has no room to try, Invalid when it is no dossier.
    Result checkPackage(const QString& path);

    // Replaces the package beside the program by `chosen`, after checking that it holds a
    // dossier; the dossier as it was is kept as a version first. Unchanged when `chosen` is the
    // package itself, Invalid when it is no dossier. The value: why no version could be kept
    // (the import went on), empty when one was.
    ResultOf<QString> importPackage(const QString& chosen);

private:
    // The working copy is the dossier from now on: the one place its connection is pointed at it.
    void useWorkingCopy(Access access);

    Workspace m_ws;
    RunLock m_workspaceLock;
    std::unique_ptr<RunLock> m_packageLock;
    DossierFiles m_files;
    store::Database m_db;
    store::Database m_shippedRegister;
    QString m_packageName = QStringLiteral("Edit15");
    QString m_packagePath;
    QString m_unsavedWorkOf; // the package the last run's mark names
    qint64 m_readInMemory = 192LL << 20;
    bool m_loaded = false;
    bool m_registerIsDossier = false;
    bool m_overAnotherComputer = false;
};

} // namespace bkd::dossier
