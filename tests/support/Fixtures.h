#pragma once

#include "dossier/Workspace.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace bkd::test {

// A temporary program folder, working directory and dossiers folder.
class TempWorkspace {
public:
    TempWorkspace();
    dossier::Workspace workspace() const;
    QString workDir() const { return m_root.filePath(QStringLiteral("windata")); }
    QString programDir() const { return m_root.filePath(QStringLiteral("program")); }
    // The user's documents folder's "BKD" (not made until the program makes it).
    QString dossiersDir() const { return m_root.filePath(QStringLiteral("Dokumen/BKD")); }
    QString path(const QString& name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
};

using Row = QMap<QString, QString>;

// A dossier database with the program's schema and the rows given (text values).
bool makeDossierDatabase(const QString& file, const QList<Row>& rows = {});
// The same, packed as a package at `package`.
bool makeDossierPackage(const QString& package, const QList<Row>& rows = {});
bool insertRow(store::Database& db, const Row& row);
// The identity record of the lecturer BUDI, who logs in with RAHASIA, at a university; `more`
// adds fields or replaces these.
Row lecturerIdentity(const Row& more = {});

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);
// A small JPEG picture.
QByteArray jpegBytes(int w = 20, int h = 10);

// A zip archive written byte by byte, so that a test can make it lie: any member names (the same
// name twice, folders, "../"), a deflated member whose declared size is not what it inflates to,
// a declared size beyond 4 GB (zip64), a CRC that is not the data's, bytes stored that are not
// the data packed.
struct ZipMember {
    QByteArray name;
    QByteArray data;
    bool deflate = false;
    qint64 declaredSize = -1; // -1: the real size
    qint64 declaredCrc = -1;  // -1: the real CRC
    QByteArray packed = {};   // when given, the bytes stored for the member (deflated or not)
};
QByteArray forgeZip(const QList<ZipMember>& members);

// From now on every write to xy on this connection fails as on a full disk, with SQLite's text
// "database or disk is full" (until the connection closes).
bool fillTheDisk(store::Database& db);

// A file system of its own and of `size` bytes at `folder` (made), for writes that must run out of
// room: a tmpfs, mounted where the tests run as root on Linux and unmounted with this object.
// Elsewhere `why` says why there is none.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool isMounted() const { return m_mounted; }
    const QString& why() const { return m_why; }
    const QString& path() const { return m_folder; }

private:
    QString m_folder;
    QString m_why;
    bool m_mounted = false;
};

// Counts rows of xy matching an SQL condition (written by the test itself).
int countRows(store::Database& db, const char* condition);
// The first value of a column among rows matching a condition.
QString valueOf(store::Database& db, const char* column, const char* condition);
// The integer in `column` of the statement's first row; -1 when it finds none or fails.
qint64 firstInteger(store::Statement& st, const char* column);
// The text in `column` of the statement's first row; `none` when it finds none or fails.
QString firstText(store::Statement& st, const char* column, const QString& none = {});

// A program run to its end: its exit code (-1 when it could not run or did not end normally),
// what it wrote, and its process id.
struct ProgramRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    qint64 pid = 0;
};
// Runs a program found on the PATH (or by its path) and waits for it. On Unix it is started with
// fork and exec, which ThreadSanitizer follows (Qt's QProcess starts children on the parent's
// memory, which it cannot, and which then leaves it seeing races that are none).
ProgramRun runProgram(const QString& program, const QStringList& arguments);

// The id of a process that has ended: one this test program started and waited for.
qint64 pidOfAnEndedProcess();
// The lock file a program leaves when it ends without releasing it: its process id and name.
QByteArray lockLeftBy(qint64 pid);

// Sets the time a file or folder was last changed (a folder's, which Qt sets for no folder, and
// the C++ library not on Windows).
bool setLastModified(const QString& path, const QDateTime& when);

// The system's Python with openpyxl, where there is one (not under Wine).
bool haveSystemPython();
inline constexpr char kSystemPython[] = "/usr/bin/python3";

} // namespace bkd::test

#include <ostream>
// Readable values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
