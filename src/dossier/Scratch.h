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
    // A scratch folder of another place and name: "<template without XXXXXX>XXXXXX" (beside an
    // output that is written whole, say).
    explicit ScratchFolder(const QString& pathTemplate);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Removes the scratch folders in `parent` (the system's temporary folder unless given) whose
    // names begin with `prefix` (those of this class unless given) and whose run has ended; the
    // number removed. A link is never followed.
    static int removeStale(const QString& parent = {}, const QString& prefix = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunLock> m_lock;
};

} // namespace bkd::dossier
