#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace bkd::dossier {

class RunLock;

// A folder of the system's temporary folder for a command's working copies, removed with its
// owner. It is named "bkd-scratch-XXXXXX" and holds a lock while in use, so that what a killed
// run left behind is recognised and removed by the next run of any command and by the program's
// start.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Removes the scratch folders in `parent` (the system's temporary folder unless given) whose
    // run has ended; the number removed.
    static int removeStale(const QString& parent = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunLock> m_lock;
};

} // namespace bkd::dossier
