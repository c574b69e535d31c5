#pragma once

#include "store/Result.h"

#include <QString>
#include <memory>

class QLockFile;

namespace bkd::dossier {

class Workspace;

// What a running program holds for itself: its working directory, and the package it works on.
// A second program, or a command that would write the package, finds the lock and stays away. A
// lock left behind by a program that ended without releasing it (a crash, a power cut) is
// recognised as such and taken over.
class RunLock {
public:
    explicit RunLock(QString lockFile);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // InUse when a running program holds the lock; Failed when it cannot be written.
    Result acquire();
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
