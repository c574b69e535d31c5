#pragma once

#include "store/Result.h"

#include <QString>
#include <memory>

class QLockFile;

namespace bkd::dossier {

class Workspace;

// What a running program holds for itself: its working directory, and the package it works on.
// A second program, or a command that would write the package, finds the lock and stays away.
// The lock is there to keep a second live copy away, not to outlive a crash: a lock whose holder
// cannot be shown to be alive on this machine is taken over (one left by a program that ended
// without releasing it, an empty one that a power cut left just after it was made, one that holds
// no holder, a folder or a link in its place). A lock of another computer (the folder on a shared
// drive) cannot be checked from here: it is said, with that computer's name, and taken over only
// when the user says so.
class RunLock {
public:
    explicit RunLock(QString lockFile);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // InUse when a running program on this machine holds the lock, HeldElsewhere when the lock
    // names another computer (taken over when `overAnotherComputer`); Failed when it cannot be
    // written.
    Result acquire(bool overAnotherComputer = false);
    void release();
    bool isHeld() const;

    // The lock file of a working directory, and the one beside a package.
    static QString ofWorkspace(const Workspace& workspace);
    static QString ofPackage(const QString& package);

private:
    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace bkd::dossier
