#include "dossier/Session.h"
#include "dossier/DossierFiles.h"
#include "dossier/Maintenance.h"
#include "dossier/Package.h"
#include "dossier/Passwords.h"
#include "dossier/RunLock.h"
#include "dossier/Scratch.h"
#include "dossier/Versions.h"
#include "store/Platform.h"
#include "store/Statement.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <thread>

using namespace bkd;
using test::readFile;
using test::writeFile;

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ws.ensureFolders() && QDir().mkpath(ws.programDir())); }
    test::TempWorkspace tmp;
    dossier::Workspace ws = tmp.workspace();
    dossier::Session session{ws};
};

// One holder at a time; a lock left by a program that is gone is taken over.
TEST_F(SessionTest, RunLockRefusesALiveHolderAndTakesOverAStaleOne) {
    const QString file = dossier::RunLock::ofWorkspace(ws);
    {
        dossier::RunLock first(file), second(file);
        ASSERT_TRUE(first.acquire());
        EXPECT_EQ(second.acquire().status(), Result::Status::InUse);
        first.release();
        EXPECT_TRUE(second.acquire()) << "free again once released";
    }
    EXPECT_FALSE(QFileInfo::exists(file)) << "released with its holder";

    // What a program that crashed leaves: the lock file of a process that no longer runs.
    ASSERT_TRUE(writeFile(file, test::lockLeftBy(test::pidOfAnEndedProcess())));
    dossier::RunLock after(file);
    EXPECT_TRUE(after.acquire());

    // The session claims its working directory; a second one on it is refused.
    dossier::Session other{ws};
    after.release();
    ASSERT_TRUE(session.claimWorkspace());
    EXPECT_EQ(other.claimWorkspace().status(), Result::Status::InUse);
    EXPECT_EQ(dossier::RunLock::ofPackage(ws.programFile("dosen.ext")),
              ws.programFile(".dosen.ext.lock"));
}

// What a power cut, a crash or another hand can leave where the lock goes: nothing of it can show
// a live holder on this machine, so it is taken over; another computer's lock is said with that
// computer's name and taken over only when asked.
TEST_F(SessionTest, LockThatShowsNoLiveHolderIsTakenOver) {
    const QString file = tmp.path("state.lock");
    struct State {
        const char* what;
        std::function<bool()> leave;
    };
    const State states[] = {
        {"an empty file", [&] { return writeFile(file, ""); }},
        {"garbage", [&] { return writeFile(file, "\x01\x02 not a lock \xff\n\n\n"); }},
        {"a pid that is no number", [&] { return writeFile(file, "abc\nbkd\n\n"); }},
        {"an empty folder", [&] { return QDir().mkpath(file); }},
#ifndef Q_OS_WIN
        {"a dangling link", [&] { return QFile::link(tmp.path("nowhere"), file); }},
        {"a link to a folder",
         [&] {
             return QDir().mkpath(tmp.path("folder")) && QFile::link(tmp.path("folder"), file);
         }},
        {"an unreadable file",
         [&] { return writeFile(file, "x") && QFile::setPermissions(file, {}); }},
#endif
        {"a process that ended",
         [&] { return writeFile(file, test::lockLeftBy(test::pidOfAnEndedProcess())); }},
        // Windows (and Wine at once) gives a crashed program's process number to the next
        // program started: the lock then names this very process, which holds no lock yet.
        {"this process's own number",
         [&] {
             return writeFile(file, QStringLiteral("%1\n%2\n\n")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(QCoreApplication::applicationName())
                                        .toUtf8());
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        ASSERT_TRUE(state.leave());
        dossier::RunLock lock(file);
        const Result taken = lock.acquire();
        EXPECT_TRUE(taken) << taken.error().toStdString();
        EXPECT_TRUE(lock.isHeld());
        dossier::RunLock second(file);
        EXPECT_EQ(second.acquire().status(), Result::Status::InUse) << "and held now";
        lock.release();
        ASSERT_FALSE(QFileInfo::exists(file) || QFileInfo(file).isSymLink());
    }
#ifndef Q_OS_WIN
    EXPECT_TRUE(QFileInfo(tmp.path("folder")).isDir()) << "only the link went";
#endif

    // Another computer's lock (a working folder on a shared drive).
    ASSERT_TRUE(writeFile(file, "4242\nbkd\nKOMPUTER-LAIN\n"));
    dossier::RunLock careful(file);
    const Result refused = careful.acquire();
    EXPECT_EQ(refused.status(), Result::Status::HeldElsewhere);
    EXPECT_TRUE(refused.error().contains("KOMPUTER-LAIN")) << refused.error().toStdString();
    EXPECT_EQ(readFile(file), "4242\nbkd\nKOMPUTER-LAIN\n") << "left as it was";
    EXPECT_TRUE(careful.acquire(true));
    careful.release();
}

// A live holder is never taken over: not when its lock looks old, not when its lock is being
// written, not when it is asked to take over another computer's lock.
TEST_F(SessionTest, LiveHolderKeepsItsLockHoweverOld) {
    const QString file = tmp.path("live.lock");
    dossier::RunLock holder(file);
    ASSERT_TRUE(holder.acquire());
#ifndef Q_OS_WIN // Windows lets no one else write a held lock file
    QFile aged(file);
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addYears(-3),
                                 QFileDevice::FileModificationTime));
    aged.close();
#endif
    dossier::RunLock second(file);
    EXPECT_EQ(second.acquire().status(), Result::Status::InUse);
    EXPECT_EQ(second.acquire(true).status(), Result::Status::InUse);
    EXPECT_TRUE(holder.isHeld());
#ifndef Q_OS_WIN // Windows lets no one else write a held lock file
    // The moment between making the lock file and writing its holder into it.
    ASSERT_TRUE(QFile::resize(file, 0));
    EXPECT_EQ(second.acquire().status(), Result::Status::InUse);
    EXPECT_TRUE(QFileInfo::exists(file));
#endif

    // A holder that runs and keeps no lock on the file itself (another program's copy of the
    // lock, a file system without locks): alive is alive, however old its lock. The holder is
    // another process of this program's name.
    QProcess twin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BKD_TEST_STAY_ALIVE", "1");
    twin.setProcessEnvironment(env);
    twin.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(twin.waitForStarted());
    const QString plain = tmp.path("plain.lock");
    ASSERT_TRUE(writeFile(plain, QStringLiteral("%1\n%2\n\n")
                                     .arg(twin.processId())
                                     .arg(QCoreApplication::applicationName())
                                     .toUtf8()));
    QFile old(plain);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addYears(-3),
                                QFileDevice::FileModificationTime));
    old.close();
    dossier::RunLock third(plain);
    EXPECT_EQ(third.acquire().status(), Result::Status::InUse);
    EXPECT_TRUE(QFileInfo::exists(plain));

    // The same live holder, its computer named as Qt names it but without the machine's id (an
    // older Qt's lock), or named otherwise with this machine's id (the computer renamed since):
    // this computer either way, never another one.
    const QByteArray ourId = QSysInfo::machineUniqueId();
    struct Named {
        const char* what;
        QString host;
        QByteArray id;
    };
    QList<Named> names = {{"its name, no id", platform::machineName(), {}}};
    if (!ourId.isEmpty())
        names.append({"another name, its id", QStringLiteral("NAMA-LAMA"), ourId});
    for (const Named& named : names) {
        SCOPED_TRACE(named.what);
        ASSERT_TRUE(writeFile(plain, QStringLiteral("%1\n%2\n%3\n")
                                         .arg(twin.processId())
                                         .arg(QCoreApplication::applicationName(), named.host)
                                         .toUtf8() +
                                         named.id + (named.id.isEmpty() ? "" : "\n")));
        dossier::RunLock fourth(plain);
        const Result refused = fourth.acquire();
        EXPECT_EQ(refused.status(), Result::Status::InUse) << refused.error().toStdString();
        EXPECT_TRUE(QFileInfo::exists(plain));
    }
    twin.kill();
    twin.waitForFinished();
}

// What killed runs left: scratch folders whose run is gone go, those of a live run stay; the
// unpacking and import folders of the working directory go once it is claimed.
TEST_F(SessionTest, LeftoversOfKilledRunsAreRemoved) {
    const QString temp = tmp.path("temp");
    auto scratch = [&](const char* name) {
        const QString dir = temp + "/bkd-scratch-" + name;
        EXPECT_TRUE(QDir().mkpath(dir));
        EXPECT_TRUE(writeFile(dir + "/ds.dat", "copy"));
        return dir;
    };
    const QString dead = scratch("dead");
    ASSERT_TRUE(writeFile(dead + "/scratch.lock", test::lockLeftBy(test::pidOfAnEndedProcess())));
    const QString live = scratch("live");
    dossier::RunLock held(live + "/scratch.lock");
    ASSERT_TRUE(held.acquire());
    const QString fresh = scratch("fresh"); // made a moment ago, not locked yet
    ASSERT_TRUE(QDir().mkpath(temp + "/other"));
    // Older than a minute: one a run left before it locked it, and one of a run that goes on.
    const QString neverLocked = scratch("never-locked");
    auto own = std::make_unique<dossier::ScratchFolder>(temp + "/bkd-scratch-XXXXXX");
    ASSERT_TRUE(own->isValid());
    const QString ownPath = own->path();
    for (const QString& dir : {neverLocked, ownPath}) {
        ASSERT_TRUE(test::setLastModified(dir, QDateTime::currentDateTime().addSecs(-120)));
        ASSERT_GT(QFileInfo(dir).lastModified().secsTo(QDateTime::currentDateTime()), 60);
    }

#ifndef Q_OS_WIN
    // A link among them, to a folder of the user's, is never followed.
    ASSERT_TRUE(QDir().mkpath(tmp.path("mine")));
    ASSERT_TRUE(writeFile(tmp.path("mine/keep.txt"), "keep"));
    ASSERT_TRUE(writeFile(tmp.path("mine/scratch.lock"), ""));
    ASSERT_TRUE(QFile::link(tmp.path("mine"), temp + "/bkd-scratch-link"));
    ASSERT_TRUE(QFile::link(tmp.path("mine"), ws.workFile(".unpack-link")));
    ASSERT_TRUE(QFile::link(tmp.path("mine"), ws.workFile(".import-link")));
#endif
    EXPECT_EQ(dossier::ScratchFolder::removeStale(temp), 2);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(neverLocked));
    EXPECT_TRUE(QFileInfo::exists(live + "/ds.dat"));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(ownPath + "/scratch.lock"));
    own.reset();
    EXPECT_FALSE(QFileInfo::exists(ownPath)) << "gone with its owner";
    EXPECT_TRUE(QFileInfo::exists(temp + "/other"));

    ASSERT_TRUE(QDir().mkpath(ws.workFile(".unpack-abc123")));
    ASSERT_TRUE(QDir().mkpath(ws.workFile(".import-abc123")));
    session.removeLeftovers();
    EXPECT_TRUE(QFileInfo::exists(ws.workFile(".unpack-abc123"))) << "not before it is claimed";
    ASSERT_TRUE(session.claimWorkspace());
    session.removeLeftovers();
    EXPECT_FALSE(QFileInfo::exists(ws.workFile(".unpack-abc123")));
    EXPECT_FALSE(QFileInfo::exists(ws.workFile(".import-abc123")));
#ifndef Q_OS_WIN
    EXPECT_EQ(readFile(tmp.path("mine/keep.txt")), "keep");
    EXPECT_TRUE(QFileInfo::exists(tmp.path("mine/scratch.lock")));
#endif
}

// Where the package is looked for: beside the program (the portable copy), else the one chosen
// last, else the user's dossiers folder; several in one folder, or none, leave the choice to the
// user, and nothing is taken.
TEST_F(SessionTest, PackageIsSoughtBesideTheProgramThenTheLastChoiceThenTheDossiers) {
    const QString chosen = tmp.path("elsewhere/Dwi Şahin/pilihan.ext");
    const QString gone = tmp.path("elsewhere/hilang.ext");
    const QString asked = tmp.path("elsewhere/flashdisk/dibuka.ext");
    struct Case {
        const char* what;
        QStringList beside, inDossiers;
        QString remembered;
        QString taken;       // empty: none taken
        QStringList choices; // offered when none is taken
        QString missing = {}; // said to be gone
        QString asked = {};   // the package the program was started with
    };
    const QString p1 = ws.programFile("a.ext"), p2 = ws.programFile("b.ext");
    const QString d1 = tmp.dossiersDir() + "/dosen.ext", d2 = tmp.dossiersDir() + "/lain.ext";
    const Case cases[] = {
        {"one beside the program wins", {p1}, {d1}, chosen, p1, {}},
        {"the last choice", {}, {d1}, chosen, chosen, {}},
        // Not the dossiers folder's own in its place: it may be an older copy.
        {"a last choice that is gone", {}, {d1}, gone, {}, {d1}, gone},
        {"a last choice that is gone, none elsewhere", {}, {}, gone, {}, {}, gone},
        {"a last choice that is gone, two beside the program", {p1, p2}, {}, gone, {}, {p1, p2},
         gone},
        {"one in the dossiers folder", {}, {d1}, {}, d1, {}},
        {"none anywhere", {}, {}, {}, {}, {}},
        {"two beside the program", {p1, p2}, {d1}, {}, {}, {p1, p2, d1}},
        {"two beside the program, one chosen last", {p1, p2}, {}, p2, p2, {}},
        // Opened from Explorer: before one beside the program and the last choice.
        {"the one started with", {p1}, {d1}, chosen, asked, {}, {}, asked},
        {"the one started with, gone", {p1}, {d1}, chosen, p1, {}, {}, gone},
        {"two in the dossiers folder", {}, {d1, d2}, {}, {}, {d1, d2}},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chosen).path()) && test::makeDossierPackage(chosen));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(asked).path()) && test::makeDossierPackage(asked));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& dir : {ws.programDir(), tmp.dossiersDir()})
            for (const QString& p : dossier::DossierFiles::packagesIn(dir))
                ASSERT_TRUE(QFile::remove(p));
        for (const QString& p : c.beside + c.inDossiers)
            ASSERT_TRUE(QDir().mkpath(QFileInfo(p).path()) && test::makeDossierPackage(p));
        dossier::Session fresh{ws};
        const dossier::Session::Found found = fresh.prepare(c.remembered, c.asked);
        EXPECT_EQ(found.packageName, c.taken.isEmpty() ? QString() : QFileInfo(c.taken).fileName());
        EXPECT_EQ(fresh.packagePath(), c.taken.isEmpty() ? ws.programFile("Edit15") : c.taken);
        EXPECT_EQ(found.choices, c.choices);
        EXPECT_EQ(found.missing, c.missing);
    }
    // A package chosen in another folder is worked with where it is.
    dossier::Session other{ws};
    ASSERT_TRUE(other.claimWorkspace());
    EXPECT_TRUE(other.usePackage(chosen).value().isEmpty());
    EXPECT_EQ(other.packageName(), "pilihan.ext");
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.save(other.packagePath()));
    EXPECT_TRUE(dossier::DossierFiles::packagesIn(ws.programDir()).isEmpty());
    // While one program works with it, another one cannot open it.
    dossier::Session third{dossier::Workspace(tmp.path("kedua"), ws.programDir())};
    EXPECT_TRUE(third.usePackage(chosen).value().isEmpty());
    const Result held = third.open();
    EXPECT_EQ(held.status(), Result::Status::InUse) << held.error().toStdString();
    EXPECT_FALSE(third.isLoaded());
}

// A new dossier is made in the dossiers folder, never over one that is there.
TEST_F(SessionTest, NewDossierTakesAFreeNameInTheDossiersFolder) {
    const ResultOf<QString> first = dossier::createBlankPackageIn(tmp.dossiersDir());
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ(first.value(), tmp.dossiersDir() + "/dosen.ext");
    const QByteArray before = readFile(first.value());
    const ResultOf<QString> second = dossier::createBlankPackageIn(tmp.dossiersDir());
    ASSERT_TRUE(second);
    EXPECT_EQ(second.value(), tmp.dossiersDir() + "/dosen-2.ext");
    EXPECT_EQ(readFile(first.value()), before);
    dossier::Session fresh{ws};
    ASSERT_TRUE(fresh.openPackage(second.value(), dossier::Session::Access::ReadOnly));
    // A folder that cannot be made.
    ASSERT_TRUE(writeFile(tmp.path("file"), "x"));
    EXPECT_FALSE(dossier::createBlankPackageIn(tmp.path("file/BKD")));
}

TEST_F(SessionTest, ImportAcceptsOnlyADossierAndReplacesThePackageWhole) {
    ASSERT_TRUE(test::makeDossierPackage(ws.programFile("mine.ext"), {{{"user", "BUDI"}}}));
    ASSERT_EQ(session.prepare().packageName, "mine.ext");
    const QString current = session.packagePath();
    const QByteArray before = readFile(current);

    EXPECT_EQ(session.importPackage(current).status(), Result::Status::Unchanged);

    ASSERT_TRUE(writeFile(tmp.path("text.ext"), "not a zip"));
    EXPECT_EQ(session.importPackage(tmp.path("text.ext")).status(), Result::Status::Invalid);
    // A zip whose ds.dat is not a database.
    ASSERT_TRUE(writeFile(tmp.path("junk.dat"), QByteArray(5000, 'j')));
    ASSERT_TRUE(dossier::packDatabase(tmp.path("junk.dat"), tmp.path("junk.ext")));
    const Result junk = session.importPackage(tmp.path("junk.ext"));
    EXPECT_EQ(junk.status(), Result::Status::Invalid);
    EXPECT_FALSE(junk.error().isEmpty()) << "the reason travels with the result";
    EXPECT_EQ(readFile(current), before);

    ASSERT_TRUE(test::makeDossierPackage(tmp.path("other.ext"), {{{"user", "LAIN"}}}));
    EXPECT_TRUE(session.importPackage(tmp.path("other.ext")));
    EXPECT_EQ(readFile(current), readFile(tmp.path("other.ext")));
    EXPECT_EQ(QDir(ws.programDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.ext"});

    // With a dossier open, it is kept as a version first; where none can be kept, the import
    // goes on and says why.
    ASSERT_TRUE(session.open());
    ASSERT_TRUE(writeFile(ws.programFile("riwayat"), "a file where the folder would be"));
    ASSERT_TRUE(test::makeDossierPackage(tmp.path("third.ext"), {{{"user", "KETIGA"}}}));
    const ResultOf<QString> unkept = session.importPackage(tmp.path("third.ext"));
    ASSERT_TRUE(unkept) << unkept.error().toStdString();
    EXPECT_TRUE(unkept.value().contains("riwayat")) << unkept.value().toStdString();
    EXPECT_EQ(readFile(current), readFile(tmp.path("third.ext")));

    // A package that cannot be replaced (a folder has taken its name) is said, and the copy goes.
    ASSERT_TRUE(QFile::remove(current));
    ASSERT_TRUE(QDir().mkpath(current + "/inside"));
    EXPECT_FALSE(session.importPackage(tmp.path("other.ext")));
    EXPECT_TRUE(QFileInfo(current + "/inside").isDir());
    EXPECT_FALSE(QFileInfo::exists(ws.programFile(".mine.ext.import")));
}

TEST_F(SessionTest, PackageThatHoldsNoDossierNeverReplacesTheWorkingCopy) {
    ASSERT_TRUE(test::makeDossierDatabase(ws.workingDatabase(), {{{"user", "BUDI"}}}));
    const QByteArray good = readFile(ws.workingDatabase());
    ASSERT_TRUE(writeFile(tmp.path("notes.txt"), "just text"));
    ASSERT_TRUE(dossier::packDatabase(tmp.path("notes.txt"), tmp.path("notes.ext")));
    const Result opened =
        session.openPackage(tmp.path("notes.ext"), dossier::Session::Access::ReadOnly);
    EXPECT_EQ(opened.status(), Result::Status::Invalid);
    EXPECT_EQ(readFile(ws.workingDatabase()), good);
    EXPECT_EQ(QDir(ws.workDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"data", "ds.dat"}))
        << "no scratch copy left behind";
}

// Held in memory (nothing written to the disk) or, past the size set, in a scratch copy; read
// either way, changed neither way, and a damaged dossier refused either way.
TEST_F(SessionTest, ReadOnlySessionCannotChangeTheDossier) {
    ASSERT_TRUE(test::makeDossierPackage(tmp.path("p.ext"), {{{"user", "BUDI"}}}));
    ASSERT_TRUE(writeFile(tmp.path("notes.txt"), "just text"));
    ASSERT_TRUE(dossier::packDatabase(tmp.path("notes.txt"), tmp.path("notes.ext")));
    for (const bool inMemory : {true, false}) {
        dossier::Session reader{ws};
        reader.setReadInMemoryUpTo(inMemory ? 1 << 30 : 0);
        ASSERT_TRUE(reader.openPackage(tmp.path("p.ext"), dossier::Session::Access::ReadOnly));
        EXPECT_EQ(QFileInfo::exists(ws.workingDatabase()), !inMemory);
        store::Statement read(reader.database(), "SELECT user FROM xy");
        EXPECT_EQ(store::readTextRows(read).value(),
                  (QList<store::TextRow>{{{"user", "BUDI"}}}));
        store::Statement write(reader.database(), "UPDATE xy SET user = 'X'");
        EXPECT_FALSE(write.run());
        EXPECT_EQ(reader.openPackage(tmp.path("notes.ext"), dossier::Session::Access::ReadOnly)
                      .status(),
                  Result::Status::Invalid);
        QFile::remove(ws.workingDatabase());
    }
}

TEST_F(SessionTest, AdministratorsRegisterIsTheShippedOneUntilTheDossiersIsChosen) {
    ASSERT_TRUE(test::makeDossierPackage(ws.programFile("mine.ext")));
    session.prepare(); // writes the shipped register on the first run
    ASSERT_TRUE(session.open());
    EXPECT_EQ(session.registerDatabase().path(), ws.registerFile());
    session.useDossierRegister();
    EXPECT_EQ(&session.registerDatabase(), &session.database());
}

// The dossier as it is goes into the versions (before a clear or an import), read between
// transactions: in the middle of one it is refused rather than kept half-written.
TEST_F(SessionTest, TheWorkingDossierIsKeptAsAVersionBetweenTransactionsOnly) {
    ASSERT_TRUE(test::makeDossierPackage(ws.programFile("mine.ext"), {{{"user", "BUDI"}}}));
    session.prepare();
    ASSERT_TRUE(session.open());
    ASSERT_TRUE(store::Statement(session.database(), "UPDATE xy SET user = 'BARU'").run());
    ASSERT_TRUE(session.database().execute("BEGIN"));
    EXPECT_FALSE(session.keepWorkingVersion(dossier::kBeforeClear));
    ASSERT_TRUE(session.database().execute("COMMIT"));
    const ResultOf<QString> kept = session.keepWorkingVersion(dossier::kBeforeClear);
    ASSERT_TRUE(kept) << kept.error().toStdString();
    EXPECT_TRUE(kept.value().endsWith("-sebelum-clear.ext"));
    ASSERT_TRUE(dossier::unpackDatabase(kept.value(), tmp.path("kept.dat")));
    store::Database back(tmp.path("kept.dat"));
    EXPECT_EQ(test::valueOf(back, "user", "1"), "BARU") << "the unsaved change is in it";
}

// Opened on a worker, as the progress window does it: the upkeep (the item index, passwords of
// an older dossier hashed) is done there, and its connection ends there; this thread then reads
// the dossier on a connection of its own.
TEST_F(SessionTest, OpeningOnAWorkerHandsTheDossierOverWithItsConnectionClosed) {
    ASSERT_TRUE(test::makeDossierPackage(ws.programFile("mine.ext"),
                                         {{{"user", "BUDI"}, {"passdb", "rahasia"}}}));
    session.prepare();
    Result opened = Result::failure(QStringLiteral("not run"));
    std::thread worker([&] { opened = session.open(); });
    worker.join();
    ASSERT_TRUE(opened) << opened.error().toStdString();
    EXPECT_FALSE(session.database().isOpen());
    EXPECT_TRUE(dossier::isPasswordHash(test::valueOf(session.database(), "passdb", "user = 'BUDI'")));
    store::Statement index(session.database(),
                           "SELECT count(*) AS n FROM sqlite_master WHERE name = 'xy_items'");
    EXPECT_EQ(test::firstInteger(index, "n"), 1);
}

} // namespace
