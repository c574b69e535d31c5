/*
 * Helpers that build test data and conditions. They make temporary workspace folders, and dossier
 * databases whose rows go into table xy as bound text. They also make packages, files, JPEG
 * pictures and zip archives written byte by byte. Other helpers read the first row of a query,
 * make a connection's writes fail as if the disk were full, run child processes while capturing
 * their output, set a file's change time, and mount a small tmpfs.
 */
#include "Fixtures.h"

#include "dossier/Package.h"
#include "dossier/Passwords.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <optional>

#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace bkd::test {

TempWorkspace::TempWorkspace() {
    // Only the program folder is made here.
    QDir().mkpath(programDir());
}

dossier::Workspace TempWorkspace::workspace() const {
    return dossier::Workspace(workDir(), programDir(), dossiersDir());
}

Row lecturerIdentity(const Row& more) {
    Row row = {{"user", "BUDI"},
               {"passdb", dossier::hashPassword("RAHASIA")},
               {"a", "IDENTITAS DOSEN"},
               {"jpt", "UNIVERSITAS"}};
    // QMap::insert of a map replaces values of keys both maps share, so `more` overrides the four
    // defaults.
    row.insert(more);
    return row;
}

bool insertRow(store::Database& db, const Row& row) {
    QStringList columns = row.keys();
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    // Keys come in QMap's sorted order. For {"a":"X","no":"1"} the statement is INSERT INTO xy
    // ("a","no") VALUES (:a,:no), and each value is bound by name.
    QString sql = QStringLiteral("INSERT INTO xy (\"%1\") VALUES (%2)")
                      .arg(columns.join(QStringLiteral("\",\"")), params.join(QLatin1Char(',')));
    store::Statement st(db, sql);
    for (const QString& c : columns)
        st.bind(c.toUtf8().constData(), row.value(c));
    return st.run().ok();
}

bool makeDossierDatabase(const QString& file, const QList<Row>& rows) {
    // Any old file is removed first, so the schema is created on an empty database.
    QFile::remove(file);
    store::Database db(file);
    if (!db.open() || !store::createDossierSchema(db))
        return false;
    // Stops at the first row that fails to insert.
    for (const Row& row : rows)
        if (!insertRow(db, row))
            return false;
    return db.execute("INSERT INTO cek (a,b,c,d,g) VALUES ('1','Dr. Uji','Univ Uji','Fisika',"
                      "'123456789012345')") &&
           db.execute("INSERT INTO cek (h,i) VALUES ('V-UJI','1')");
}

bool makeDossierPackage(const QString& package, const QList<Row>& rows) {
    // The scratch folder and its database are deleted when the function returns, after packing.
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("ds.dat"));
    return makeDossierDatabase(file, rows) && dossier::packDatabase(file, package).ok();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray jpegBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

int countRows(store::Database& db, const char* condition) {
    store::Statement st(
        db,
        QStringLiteral("SELECT count(*) AS n FROM xy WHERE %1").arg(QString::fromUtf8(condition)));
    // The condition is pasted into the SQL text. A failed query gives -1.
    return int(firstInteger(st, "n"));
}

QString valueOf(store::Database& db, const char* column, const char* condition) {
    store::Statement st(db, QStringLiteral("SELECT \"%1\" AS v FROM xy WHERE %2 LIMIT 1")
                                .arg(QString::fromUtf8(column), QString::fromUtf8(condition)));
    return firstText(st, "v");
}

qint64 firstInteger(store::Statement& st, const char* column) {
    std::optional<qint64> value;
    // forEach visits every row, but only the first one's value is kept. The optional tells "no
    // row" apart from a row holding 0.
    const Result read = st.forEach([&] {
        if (!value)
            value = st.integer(column);
    });
    return read && value ? *value : -1;
}

QString firstText(store::Statement& st, const char* column, const QString& none) {
    std::optional<QString> value;
    const Result read = st.forEach([&] {
        if (!value)
            value = st.text(column);
    });
    return read && value ? *value : none;
}

namespace {
quint32 crc32Of(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put(QByteArray& out, quint64 value, int bytes) {
    // Little-endian: put(out, 0x0201, 2) appends 0x01, then 0x02.
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}
} // namespace

QByteArray forgeZip(const QList<ZipMember>& members) {
    QByteArray out, central;
    for (const ZipMember& m : members) {
        // qCompress gives a 4-byte length, a zlib header and an Adler-32 trailer around raw
        // deflate.
        const QByteArray stored = !m.packed.isNull() ? m.packed
                                  : m.deflate        ? qCompress(m.data, 9).mid(6).chopped(4)
                                                     : m.data;
        const quint64 size = m.declaredSize >= 0 ? quint64(m.declaredSize) : quint64(m.data.size());
        // A declared size of 0xFFFFFFFF or more cannot fit the 32-bit field. That field then holds
        // 0xFFFFFFFF, and an extra field with id 1 and length 8 carries the 8-byte size.
        const bool zip64 = size >= 0xFFFFFFFFull;
        QByteArray extra;
        if (zip64) {
            put(extra, 0x0001, 2);
            put(extra, 8, 2);
            put(extra, size, 8);
        }
        // Where this member's local header starts, recorded in its central header.
        const quint32 offset = quint32(out.size());
        // One writer for both headers: the central one adds a second version field and, after the
        // sizes, the comment, disk, attribute and offset fields.
        auto header = [&](QByteArray& to, bool isCentral) {
            put(to, isCentral ? 0x02014b50 : 0x04034b50, 4);
            if (isCentral)
                put(to, zip64 ? 45 : 20, 2);
            put(to, zip64 ? 45 : 20, 2);
            put(to, 0, 2);
            put(to, m.deflate ? 8 : 0, 2);
            put(to, 0, 4); // time and date
            // The CRC is of m.data, not of the stored bytes.
            put(to, m.declaredCrc >= 0 ? quint64(m.declaredCrc) : crc32Of(m.data), 4);
            put(to, quint64(stored.size()), 4);
            put(to, zip64 ? 0xFFFFFFFFull : size, 4);
            put(to, quint64(m.name.size()), 2);
            put(to, quint64(extra.size()), 2);
            if (isCentral) {
                put(to, 0, 2); // comment
                put(to, 0, 2); // disk
                put(to, 0, 2); // internal attributes
                put(to, 0, 4); // external attributes
                put(to, offset, 4);
            }
            to.append(m.name);
            to.append(extra);
        };
        header(out, false);
        out.append(stored);
        header(central, true);
    }
    // The end record gives the member count twice, the central directory's size and its offset.
    const quint32 centralAt = quint32(out.size());
    out.append(central);
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, quint64(members.size()), 2);
    put(out, quint64(members.size()), 2);
    put(out, quint64(central.size()), 4);
    put(out, centralAt, 4);
    put(out, 0, 2);
    return out;
}

bool fillTheDisk(store::Database& db) {
    // Temporary triggers live only as long as this connection. IF NOT EXISTS makes a second call
    // harmless.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        if (!db.execute(QByteArray("CREATE TEMP TRIGGER IF NOT EXISTS full_") + event + " BEFORE " +
                        event +
                        " ON xy BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"))
            return false;
    return true;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    ProgramRun run;
#ifdef Q_OS_UNIX
    // argv points into the QByteArrays held in args, so args must outlive the exec call.
    QList<QByteArray> args{QFile::encodeName(program)};
    for (const QString& a : arguments)
        args << QFile::encodeName(a);
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        // Standard input is /dev/null, so a child that reads it gets end-of-file. If exec fails,
        // the child exits with 127.
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    run.pid = pid;
    ::close(out[1]);
    ::close(err[1]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QByteArray* into[2] = {&run.out, &run.err};
    int open = 2;
    char buffer[65536];
    // Both pipes are drained together, so neither fills and blocks the child. A read of 0 or an
    // error closes that pipe.
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, got);
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    // code stays -1 unless the child exited normally.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.code = WEXITSTATUS(status);
#else
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted())
        return run;
    run.pid = p.processId();
    p.waitForFinished(-1);
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    // A crash gives -1, as on Unix.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
#endif
    return run;
}

qint64 pidOfAnEndedProcess() {
    // Runs this test program only to list its tests. It ends quickly, and its id is returned after
    // it has been waited for.
    return runProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")})
        .pid;
}

QByteArray lockLeftBy(qint64 pid) {
    // No host name: the lock is this machine's (Qt names the host differently on each system).
    return QStringLiteral("%1\nbkd\n\n").arg(pid).toUtf8();
}

bool setLastModified(const QString& path, const QDateTime& when) {
#ifdef Q_OS_WIN
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder as well as a file.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // In 100-nanosecond steps since 1601.
    const quint64 steps = quint64(when.toMSecsSinceEpoch() + 11644473600000LL) * 10000;
    FILETIME time;
    time.dwLowDateTime = DWORD(steps & 0xffffffffu);
    time.dwHighDateTime = DWORD(steps >> 32);
    // Only the last-write time is set; creation and access times are passed as null.
    const bool set = SetFileTime(handle, nullptr, nullptr, &time);
    CloseHandle(handle);
    return set;
#else
    // The access time is left as it is. The change time is set to whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(when.toSecsSinceEpoch()), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
#endif
}

bool haveSystemPython() {
#ifdef Q_OS_WIN
    return false; // under Wine the path may exist, but it takes no Windows file names
#else
    return QFileInfo::exists(QLatin1String(kSystemPython));
#endif
}

// Without root the folder is not made and nothing is mounted.
SmallDisk::SmallDisk(const QString& folder, qint64 size) : m_folder(folder) {
#ifdef Q_OS_LINUX
    if (::geteuid() != 0) {
        m_why = QStringLiteral("mounting a small file system needs root");
        return;
    }
    QDir().mkpath(folder);
    // The tmpfs size option is in bytes. The mount counts only when mount exits with 0.
    m_mounted = runProgram(QStringLiteral("mount"),
                           {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=%1").arg(size), QStringLiteral("tmpfs"), folder})
                    .code == 0;
    if (!m_mounted)
        m_why = QStringLiteral("no tmpfs may be mounted here");
#else
    Q_UNUSED(size);
    m_why = QStringLiteral("a small file system is made on Linux");
#endif
}

SmallDisk::~SmallDisk() {
    // Unmounts only what this object mounted.
    if (m_mounted)
        runProgram(QStringLiteral("umount"), {m_folder});
}

} // namespace bkd::test
