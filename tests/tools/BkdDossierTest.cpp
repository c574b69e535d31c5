/*
 * Runs the bkd-dossier command-line tool as a separate process and checks its exit status, its
 * output and error texts, and the files it leaves. bkdDossier starts one run per call and waits
 * for it to end. BkdDossierTest gives each test a TempWorkspace whose file names the tests build
 * with path(). RecapTest adds a SetUp that lays out a folder of packages before each recap test.
 * readCsv and folderListing let those tests read the table written and confirm nothing else
 * changed.
 */
#include "dossier/Package.h"
#include "dossier/Versions.h"
#include "dossier/RunLock.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/CompleteDossier.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bkd;

namespace {

// Result of one tool run: the exit code, or -1 when the run did not end normally, with its
// standard output and error decoded.
struct Outcome {
    int code;
    QString out;
    QString err;
};

// The tool run to its end. A run that did not start (Wine, on a busy machine, now and then fails
// to start a process) is tried again; one that crashed or hung is an outcome no case expects.
Outcome bkdDossier(const QStringList& args) {
    // Only a failure to start is retried, and only on the first two attempts. On the third, the
    // failed start falls through, waitForFinished returns at once, and the error check below gives
    // -1.
    for (int attempt = 1;; ++attempt) {
        QProcess p;
        p.start(QStringLiteral(BKD_DOSSIER), args);
        if (!p.waitForStarted(60000) && attempt < 3)
            continue;
        // A run still going after 60 seconds leaves QProcess with a timeout error, which the next
        // line turns into -1.
        p.waitForFinished(60000);
        // UnknownError is QProcess's value for no error. Any start, crash, timeout or read error,
        // or an abnormal exit, therefore gives -1 with the reason in err.
        if (p.error() != QProcess::UnknownError || p.exitStatus() != QProcess::NormalExit)
            return {-1, QString(), QStringLiteral("not run to its end: ") + p.errorString()};
        // Both streams are read as UTF-8; the tests with letters beyond ASCII depend on that
        // decoding.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
}

class BkdDossierTest : public ::testing::Test {
protected:
    test::TempWorkspace tmp;
    // Maps a bare file name into the test's workspace; tmp.path(QString()) is the workspace folder
    // itself.
    QString path(const char* name) { return tmp.path(QLatin1String(name)); }
};

TEST_F(BkdDossierTest, NewPackageChecksOutAndRoundTrips) {
    // new writes an empty package, which check reports as sound, listing its two tables and 12
    // assessors even though the test stored none.
    Outcome made = bkdDossier({"new", path("blank.ext")});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    Outcome checked = bkdDossier({"check", path("blank.ext")});
    ASSERT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains("Keutuhan database (pemeriksaan SQLite): baik"));
    EXPECT_TRUE(checked.out.contains("Tabel: cek, xy"));
    EXPECT_TRUE(checked.out.contains("Daftar asesor: 12 asesor"));

    // unpack writes ds.dat into the workspace. The next call builds a fixture database at that
    // same name, with an account row holding a passdb value and one research activity. pack then
    // turns it into a second package.
    ASSERT_EQ(bkdDossier({"unpack", path("blank.ext"), tmp.path(QString())}).code, 0);
    ASSERT_TRUE(test::makeDossierDatabase(path("ds.dat"),
                                          {{{"user", "BUDI"}, {"passdb", "$argon2id$secret"}},
                                           {{"a", "KINERJA BIDANG PENELITIAN"}, {"no", "1"}}}));
    ASSERT_EQ(bkdDossier({"pack", path("ds.dat"), path("filled.ext")}).code, 0);
    checked = bkdDossier({"check", path("filled.ext")});
    EXPECT_TRUE(checked.out.contains("Akun: BUDI"));
    // The stored passdb value must not appear in check's report, not even in part.
    EXPECT_FALSE(checked.out.contains("argon2")) << "passwords are never shown";
    EXPECT_TRUE(checked.out.contains("kegiatan bidang penelitian: 1"));
}

// The package of a running program is written again when that program ends: pack, unpack and
// register leave it alone; reading it is fine.
TEST_F(BkdDossierTest, CommandsThatWriteLeaveARunningProgramsPackageAlone) {
    // The lock is taken here in the test process, as a running program would hold it. Each writing
    // command must then exit 1 with the in-use message.
    ASSERT_EQ(bkdDossier({"new", path("dosen.ext")}).code, 0);
    ASSERT_TRUE(test::makeDossierDatabase(path("ds.dat"), {{{"user", "BUDI"}}}));
    const QByteArray before = test::readFile(path("dosen.ext"));
    dossier::RunLock running(dossier::RunLock::ofPackage(path("dosen.ext")));
    ASSERT_TRUE(running.acquire());
    // The output folder exists beforehand, so a missing ds.dat in it shows that unpack was
    // refused, not that it failed to make the folder.
    QDir().mkpath(path("keluar"));
    const QString sheet = QStringLiteral(BKD_TEST_DATA "/register/openpyxl.xlsx");
    for (const QStringList& args :
         {QStringList{"pack", path("ds.dat"), path("dosen.ext")},
          QStringList{"unpack", path("dosen.ext"), path("keluar")},
          QStringList{"register", path("dosen.ext"), sheet}}) {
        const Outcome o = bkdDossier(args);
        EXPECT_EQ(o.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains("sedang dipakai program BKD yang berjalan"))
            << o.err.toStdString();
    }
    EXPECT_EQ(test::readFile(path("dosen.ext")), before);
    EXPECT_FALSE(QFileInfo::exists(path("keluar/ds.dat")));
    EXPECT_EQ(bkdDossier({"check", path("dosen.ext")}).code, 0) << "reading is not refused";
    // Once the lock is released, the same unpack that was refused succeeds.
    running.release();
    EXPECT_EQ(bkdDossier({"unpack", path("dosen.ext"), path("keluar")}).code, 0);
}

// The help an administrator learns from, and one exit status for each outcome: 0 done, 1 failed,
// 2 wrong use.
// A lock beside the package that names no live program (what a power cut leaves) holds nothing
// back; another computer's is said with its name and taken over with --force.
TEST_F(BkdDossierTest, ALockWithoutALiveHolderHoldsNothingBack) {
    ASSERT_EQ(bkdDossier({"new", path("p.ext")}).code, 0);
    ASSERT_EQ(bkdDossier({"unpack", path("p.ext"), path("db")}).code, 0);
    const QString lock = dossier::RunLock::ofPackage(path("p.ext"));
    // An empty lock file names no holder, and pack must go ahead despite it.
    ASSERT_TRUE(test::writeFile(lock, ""));
    Outcome packed = bkdDossier({"pack", path("db/ds.dat"), path("p.ext")});
    EXPECT_EQ(packed.code, 0) << packed.err.toStdString();

    // This lock names another computer on its third line. Both writing commands refuse and give
    // that name along with the --force hint.
    ASSERT_TRUE(test::writeFile(lock, "77\nbkd\nLAB-FAKULTAS-3\n"));
    for (const QStringList& args : {QStringList{"pack", path("db/ds.dat"), path("p.ext")},
                                    QStringList{"unpack", path("p.ext"), path("db2")}}) {
        const Outcome refused = bkdDossier(args);
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains("LAB-FAKULTAS-3") && refused.err.contains("--force"))
            << refused.err.toStdString();
    }
    packed = bkdDossier({"pack", path("db/ds.dat"), path("p.ext"), "--force"});
    EXPECT_EQ(packed.code, 0) << packed.err.toStdString();
    // A forced run removes even the other computer's lock when it ends.
    EXPECT_FALSE(QFileInfo::exists(lock)) << "released at the end";
    // Each command that writes the package or its working folder takes --force.
    const QString version = dossier::PackageVersions(path("p.ext")).list().value(0).path;
    for (const QStringList& args :
         {QStringList{"unpack", path("p.ext"), path("db3"), "--force"},
          QStringList{"register", path("p.ext"),
                      QStringLiteral(BKD_TEST_DATA "/register/xlwt.xls"), "--force"},
          QStringList{"pulihkan", path("p.ext"), version, "--force"}}) {
        // The lock is written again before each command because every forced run removes it at its
        // end.
        ASSERT_TRUE(test::writeFile(lock, "77\nbkd\nLAB-FAKULTAS-3\n"));
        const Outcome forced = bkdDossier(args);
        EXPECT_EQ(forced.code, 0) << args.join(' ').toStdString() << ": "
                                  << forced.err.toStdString();
    }
    EXPECT_TRUE(bkdDossier({"help", "pack"}).out.contains("--force"));
}

// Each pack keeps the package it replaces; riwayat lists the versions as check reads them,
// pulihkan puts one back and keeps the one replaced, and a recap never counts them.
TEST_F(BkdDossierTest, VersionsAreKeptListedAndRestored) {
    ASSERT_TRUE(test::makeDossierDatabase(path("a.dat"),
                                          {test::lecturerIdentity({{"aj", "DR. ANI"},
                                                                   {"x", "2016/2017"},
                                                                   {"y", "Ganjil"}}),
                                           {{"a", "KINERJA BIDANG PENDIDIKAN"}, {"no", "1"}}}));
    ASSERT_TRUE(test::makeDossierDatabase(path("b.dat"), {test::lecturerIdentity({{"aj", "DR. BUDI"}})}));
    // No package exists yet, and riwayat prints a single line saying there is no earlier version.
    ASSERT_EQ(bkdDossier({"riwayat", path("dosen.ext")}).out.trimmed(),
              path("dosen.ext") + ": belum ada versi sebelumnya");
    ASSERT_EQ(bkdDossier({"pack", path("a.dat"), path("dosen.ext")}).code, 0);
    const QByteArray first = test::readFile(path("dosen.ext"));
    // The second pack replaces the package built from a.dat, so a version holding those first
    // bytes must now exist. The pack must write nothing to standard error.
    const Outcome packed = bkdDossier({"pack", path("b.dat"), path("dosen.ext")});
    ASSERT_EQ(packed.code, 0) << packed.err.toStdString();
    EXPECT_EQ(packed.err, "");

    Outcome r = bkdDossier({"riwayat", path("dosen.ext")});
    ASSERT_EQ(r.code, 0);
    // Splitting on an optional carriage return makes the test behave the same with Windows line
    // ends.
    const QStringList lines = r.out.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(lines[0].contains("DR. ANI, 1 kegiatan, 2016/2017 Ganjil")) << lines[0].toStdString();
    // A riwayat line ends with the version's path after two spaces; section with -1 takes the text
    // after the last such pair.
    const QString version = lines[0].section("  ", -1);
    EXPECT_EQ(test::readFile(version), first);

    // A copy of the package, plus its version in a riwayat subfolder. The recursive recap must
    // read 1 row from 1 package, so the kept version is not counted as a package.
    ASSERT_TRUE(QDir().mkpath(path("fakultas/ani")));
    ASSERT_TRUE(QFile::copy(path("dosen.ext"), path("fakultas/ani/dosen.ext")));
    ASSERT_TRUE(QDir().mkpath(path("fakultas/ani/riwayat")));
    ASSERT_TRUE(QFile::copy(version, path("fakultas/ani/riwayat/dosen-20261213-110512.ext")));
    r = bkdDossier({"recap", path("rekap.csv"), path("fakultas"), "--recursive"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("1 baris dari 1 paket terbaca")) << r.out.toStdString();

    const QByteArray second = test::readFile(path("dosen.ext"));
    // pulihkan takes the version's file name alone, not its path.
    r = bkdDossier({"pulihkan", path("dosen.ext"), QFileInfo(version).fileName()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(test::readFile(path("dosen.ext")), first);
    EXPECT_EQ(test::readFile(version), first) << "the version stays as it was";
    const QStringList after = bkdDossier({"riwayat", path("dosen.ext")})
                                  .out.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
    // There are now two versions: the earlier one and, listed first, the package the restore
    // replaced, marked (sebelum-pulih).
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after[0].contains("DR. BUDI") && after[0].contains("(sebelum-pulih)"))
        << after[0].toStdString();
    EXPECT_EQ(test::readFile(after[0].section("  ", -1)), second);
    // A version name that does not exist is a failure (1); leaving the version out is wrong use
    // (2).
    EXPECT_EQ(bkdDossier({"pulihkan", path("dosen.ext"), "tidak-ada.ext"}).code, 1);
    EXPECT_EQ(bkdDossier({"pulihkan", path("dosen.ext")}).code, 2);
}

TEST_F(BkdDossierTest, HelpAndExitStatuses) {
    // With no arguments, the tool prints its general help with an example line for each main
    // command and exits 0.
    Outcome r = bkdDossier({});
    EXPECT_EQ(r.code, 0);
    for (const char* command : {"new", "check", "pack", "unpack", "report", "register", "recap"})
        EXPECT_TRUE(r.out.contains(QStringLiteral("contoh: bkd-dossier %1").arg(command)))
            << command;
    EXPECT_EQ(bkdDossier({"--help"}).out, r.out);
    EXPECT_EQ(bkdDossier({"help"}).out, r.out);
    // Help for one command must also carry the shared note on exit statuses.
    r = bkdDossier({"help", "register"});
    EXPECT_TRUE(r.out.contains("G nomor registrasi") && r.out.contains("--partial") &&
                r.out.contains("Status keluar: 0 selesai, 1 gagal, 2 cara pakai salah"))
        << r.out.toStdString();
    EXPECT_EQ(bkdDossier({"register", "--help"}).out, r.out);
    EXPECT_TRUE(bkdDossier({"help", "pack"}).out.contains("ds.dat"));
    // Each help is wrapped as one block: no line runs on past a console window's width.
    for (const char* command : {"", "new", "check", "lengkap", "riwayat", "pulihkan", "pack",
                                "unpack", "report", "register", "recap"}) {
        // The empty entry stands for the bare help command.
        const QStringList args = *command ? QStringList{"help", command} : QStringList{"help"};
        for (const QString& line : bkdDossier(args).out.split('\n'))
            EXPECT_LE(line.size(), 100) << command << ": " << line.toStdString();
    }
    EXPECT_TRUE(bkdDossier({"--version"}).out.startsWith("bkd-dossier 1."));

    // One package with only an account row, and one whose identity has a year but no semester, for
    // the report cases below.
    ASSERT_TRUE(test::makeDossierPackage(path("tanpa-identitas.ext"), {{{"user", "BUDI"}}}));
    ASSERT_TRUE(test::makeDossierPackage(
        path("tanpa-semester.ext"),
        {{{"user", "BUDI"}, {"a", "IDENTITAS DOSEN"}, {"x", "2016/2017"}}}));
    // Argument checks come before the package is read. Sheet number 9 is wrong use even for a
    // package with no identity, while 1 reaches the package and fails with 1. --sebagian is not an
    // option register takes. The last case must succeed, and its empty expected text is contained
    // in any error output.
    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{"frobnicate"}, 2, "perintah frobnicate tidak dikenal"},
        {{"help", "frobnicate"}, 2, "tidak dikenal"},
        {{"new", path("x.txt")}, 2, "berakhiran .ext"},
        {{"new"}, 2, "help new"},
        {{"report", path("tanpa-identitas.ext"), "9", path("x.pdf")}, 2, "1, 2, 3 atau 4"},
        {{"report", path("tanpa-identitas.ext"), "1", path("x.pdf")}, 1, "belum memiliki identitas"},
        {{"report", path("tanpa-semester.ext"), "1", path("x.pdf")}, 1, "belum berisi tahun"},
        {{"lengkap", path("tanpa-identitas.ext"), "--year"}, 2, "berikan satu paket"},
        {{"register", path("tanpa-identitas.ext"),
          QStringLiteral(BKD_TEST_DATA "/register/xlwt.xls"), "--sebagian"},
         2,
         "help register"},
        {{"check", path("tidak-ada.ext")}, 1, "tidak ditemukan"},
        {{"recap", path("r.txt"), path("tanpa-identitas.ext")}, 2, ".xlsx atau .csv"},
        {{"unpack", path("tanpa-identitas.ext"), path("baru/sekali")}, 0, ""},
    };
    for (const auto& c : cases) {
        r = bkdDossier(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // None of the refused runs may create its output file.
    EXPECT_FALSE(QFileInfo::exists(path("x.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("x.pdf")));
    EXPECT_TRUE(QFileInfo::exists(path("baru/sekali/ds.dat"))) << "unpack made its folder";
}

// check compares every index with its table, which the quick check of opening does not: a
// dossier whose index has lost its agreement with the table opens, and check says it is damaged.
TEST_F(BkdDossierTest, CheckFindsAnIndexThatDisagreesWithItsTable) {
    ASSERT_TRUE(test::makeDossierDatabase(path("ds.dat"), {{{"user", "BUDI"}}, {{"user", "ANI"}}}));
    {
        store::Database db(path("ds.dat"));
        // writable_schema lets the stored CREATE text of the index be rewritten. The entries stay
        // those built from user, so the index no longer agrees with its declared column a.
        ASSERT_TRUE(db.execute("CREATE INDEX pengguna ON xy(user)"));
        // The index now says it is of another column than the one its entries were taken from.
        ASSERT_TRUE(db.execute("PRAGMA writable_schema = ON"));
        ASSERT_TRUE(db.execute("UPDATE sqlite_schema SET sql = 'CREATE INDEX pengguna ON xy(a)' "
                               "WHERE name = 'pengguna'"));
    }
    // The Database object is destroyed when the block ends, before packDatabase is called directly
    // to make the package.
    ASSERT_TRUE(dossier::packDatabase(path("ds.dat"), path("index.ext")));
    const Outcome checked = bkdDossier({"check", path("index.ext")});
    EXPECT_EQ(checked.code, 1);
    EXPECT_TRUE(checked.err.contains("pemeriksaan keutuhan SQLite gagal: "))
        << checked.err.toStdString();
    // No line of the output may say the database is sound.
    EXPECT_FALSE(checked.out.contains("baik")) << checked.out.toStdString();
}

TEST_F(BkdDossierTest, BadInputGetsOneLineAndDamagesNothing) {
    // Three bad inputs: a package that is plain text, a package that must survive, and 2048 bytes
    // that are not a database.
    ASSERT_TRUE(test::writeFile(path("text.ext"), "plain text"));
    ASSERT_TRUE(test::writeFile(path("existing.ext"), "keep me"));
    ASSERT_TRUE(test::writeFile(path("notdb.dat"), QByteArray(2048, 'n')));
    const QList<QStringList> cases = {
        {"check", path("missing.ext")},
        {"check", path("text.ext")},
        {"new", path("existing.ext")},
        {"pack", path("notdb.dat"), path("existing.ext")},
        {"pack", path("missing.dat"), path("out.ext")},
        {"unpack", path("text.ext"), tmp.path(QString())},
        {"unpack", path("existing.ext"), path("folder")},
        {"frobnicate"},
    };
    for (const QStringList& args : cases) {
        Outcome r = bkdDossier(args);
        EXPECT_NE(r.code, 0) << args.join(' ').toStdString();
        // A trimmed error with no line break is a single line.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    }
    // existing.ext was the target of new, pack and unpack attempts and must keep its bytes.
    EXPECT_EQ(test::readFile(path("existing.ext")), "keep me");
    EXPECT_FALSE(QFileInfo::exists(path("out.ext")));
}

// A package whose ds.dat is no dossier never replaces a good one, whatever the member holds.
TEST_F(BkdDossierTest, UnpackOfANonDossierKeepsTheGoodDatabase) {
    ASSERT_TRUE(QDir().mkpath(path("dir")));
    ASSERT_TRUE(test::makeDossierDatabase(path("dir/ds.dat"), {{{"user", "BUDI"}}}));
    // The good database's bytes are read once and compared after each refused unpack.
    const QByteArray good = test::readFile(path("dir/ds.dat"));
    // Two files that are SQLite databases but not dossiers: one with xy dropped, one where xy is a
    // view.
    ASSERT_TRUE(test::makeDossierDatabase(path("noxy.dat")));
    {
        store::Database db(path("noxy.dat"));
        ASSERT_TRUE(db.execute("DROP TABLE xy"));
    }
    ASSERT_TRUE(test::makeDossierDatabase(path("view.dat")));
    {
        store::Database db(path("view.dat"));
        ASSERT_TRUE(db.execute("DROP TABLE xy") && db.execute("CREATE VIEW xy AS SELECT 1 AS a"));
    }
    const struct {
        const char* name;
        QByteArray member;
        const char* says;
    } cases[] = {{"text", "just some text", "ds.dat bukan database dossier (tabel xy tidak ada)"},
                 {"sqlite without xy", test::readFile(path("noxy.dat")),
                  "ds.dat bukan database dossier (tabel xy tidak ada)"},
                 {"xy as a view", test::readFile(path("view.dat")),
                  "ds.dat bukan database dossier (tabel xy tidak ada)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // forgeZip wraps the case's bytes as the ds.dat member of a package.
        ASSERT_TRUE(test::writeFile(path("bad.ext"), test::forgeZip({{"ds.dat", c.member, true}})));
        const Outcome r = bkdDossier({"unpack", path("bad.ext"), path("dir")});
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(test::readFile(path("dir/ds.dat")), good);
        // Only ds.dat may remain in dir, hidden entries included, so no partial or temporary file
        // is left behind.
        EXPECT_EQ(
            QDir(path("dir")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"ds.dat"});
    }
}

TEST_F(BkdDossierTest, CheckNamesTheColumnsADossierLacks) {
    // An empty file, opened by store::Database, becomes a database with only some of the expected
    // columns.
    ASSERT_TRUE(test::writeFile(path("thin.dat"), ""));
    {
        store::Database db(path("thin.dat"));
        ASSERT_TRUE(db.execute("CREATE TABLE xy (a TEXT, user TEXT)") &&
                    db.execute("CREATE TABLE cek (a, b, c, d, e, f, g, i)"));
    }
    EXPECT_EQ(bkdDossier({"pack", path("thin.dat"), path("thin.ext")}).code, 1)
        << "packing refuses what the program would refuse to open";
    // packDatabase, unlike the tool's pack above, makes the package anyway, so check can be run on
    // it.
    ASSERT_TRUE(dossier::packDatabase(path("thin.dat"), path("thin.ext")));
    const Outcome r = bkdDossier({"check", path("thin.ext")});
    EXPECT_NE(r.code, 0);
    // Missing columns are named as table.column; a column that is present, such as xy.user, is not
    // named.
    EXPECT_TRUE(r.err.contains("xy.jpt") && r.err.contains("xy.c2") && r.err.contains("cek.h"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("xy.user"));
}

TEST_F(BkdDossierTest, ReportRendersASheetOfAPackageWithoutChangingIt) {
    // The identity's semester is 2016/2017 Genap. There are two research items, one in that
    // semester and one in 2015/2016.
    ASSERT_TRUE(test::makeDossierPackage(path("d.ext"), {{{"user", "BUDI"},
                                                          {"a", "IDENTITAS DOSEN"},
                                                          {"aj", "DR. BUDI"},
                                                          {"x", "2016/2017"},
                                                          {"y", "Genap"}},
                                                         {{"a", "KINERJA BIDANG PENELITIAN"},
                                                          {"no", "1"},
                                                          {"tahun", "2016/2017"},
                                                          {"semester", "Genap"},
                                                          {"b", "Meneliti"}},
                                                         {{"a", "KINERJA BIDANG PENELITIAN"},
                                                          {"no", "1"},
                                                          {"tahun", "2015/2016"},
                                                          {"semester", "Genap"},
                                                          {"b", "Lama"}}}));
    const QByteArray before = test::readFile(path("d.ext"));
    Outcome r = bkdDossier({"report", path("d.ext"), "1", path("r.pdf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Sheet 1 is laid out for the identity's semester and spans 2 pages.
    EXPECT_TRUE(r.out.contains("2 halaman, 2016/2017 Genap")) << r.out.toStdString();
    EXPECT_TRUE(test::readFile(path("r.pdf")).startsWith("%PDF"));
    EXPECT_EQ(test::readFile(path("d.ext")), before) << "the package is never changed";
    // Only the package and the PDF may be in the workspace: the report reads the package without
    // unpacking anything beside it.
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"d.ext", "r.pdf"}))
        << "nothing unpacked beside the package";

    // --year selects another year, while the semester stays the identity's.
    r = bkdDossier({"report", path("d.ext"), "1", path("old.pdf"), "--year", "2015/2016"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2015/2016 Genap"));
    // The last of the four sheets, for a semester given alone (the year the identity's).
    r = bkdDossier({"report", path("d.ext"), "4", path("ganjil.pdf"), "--semester", "Ganjil"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2016/2017 Ganjil")) << r.out.toStdString();

    // These are wrong use (2): sheet numbers 5 and 0, a word as sheet number, a missing output, an
    // unknown option, and --year without a value. A missing package is a failure (1).
    const struct {
        QStringList args;
        int code;
    } bad[] = {{{"report", path("d.ext"), "5", path("x.pdf")}, 2},
               {{"report", path("d.ext"), "satu", path("x.pdf")}, 2},
               {{"report", path("d.ext"), "0", path("x.pdf")}, 2},
               {{"report", path("d.ext"), "1"}, 2},
               {{"report", path("d.ext"), "1", path("x.pdf"), "--tahun", "2016"}, 2},
               {{"report", path("d.ext"), "1", path("x.pdf"), "--year"}, 2},
               {{"report", path("nope.ext"), "1", path("x.pdf")}, 1}};
    for (const auto& c : bad) {
        r = bkdDossier(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("x.pdf")));
}

TEST_F(BkdDossierTest, RegisterImportsAWorkbookIntoAPackage) {
    ASSERT_TRUE(test::makeDossierPackage(path("d.ext"), {{{"user", "BUDI"}}}));
    // The package starts with only an account row; its bytes are kept to compare with the version
    // register leaves.
    const QByteArray original = test::readFile(path("d.ext"));
    const QString sheets = QStringLiteral(BKD_TEST_DATA "/register/");
    Outcome r = bkdDossier({"register", path("d.ext"), sheets + "xlwt.xls"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Three assessors come from xlwt.xls, and check afterwards counts 4.
    EXPECT_TRUE(r.out.contains("3 asesor ditambahkan")) << r.out.toStdString();
    EXPECT_EQ(r.err, "") << "nothing to complain of";
    // The package before the register was added is kept beside it.
    ASSERT_EQ(dossier::PackageVersions(path("d.ext")).list().size(), 1);
    EXPECT_EQ(test::readFile(dossier::PackageVersions(path("d.ext")).list()[0].path), original);
    Outcome checked = bkdDossier({"check", path("d.ext")});
    EXPECT_TRUE(checked.out.contains("Daftar asesor: 4 asesor")) << checked.out.toStdString();

    const QByteArray before = test::readFile(path("d.ext"));
    // A workbook of the wrong shape and a corrupt one are refused with the same one-line message.
    for (const char* refused : {"six-columns.xlsx", "corrupt.xlsx"}) {
        r = bkdDossier({"register", path("d.ext"), sheets + refused});
        EXPECT_EQ(r.code, 1) << refused;
        EXPECT_TRUE(r.err.contains("Format excel tidak sesuai")) << r.err.toStdString();
        EXPECT_EQ(r.err.trimmed().count('\n'), 0);
    }
    EXPECT_EQ(test::readFile(path("d.ext")), before) << "a refused workbook changes nothing";
    // d.ext is the only file in the workspace. The kept version is not among the workspace's
    // files, and the refused runs left nothing there.
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"d.ext"});

    // A damaged .xls whose reader lost rows is refused unless the rows read are wanted.
    r = bkdDossier({"register", path("d.ext"), sheets + "damaged.xls"});
    // The damaged file yields 88 of its 151 rows, and without --partial the package keeps its
    // bytes.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("hanya 88 dari 151 baris yang terbaca") &&
                r.err.contains("--partial"))
        << r.err.toStdString();
    EXPECT_EQ(test::readFile(path("d.ext")), before);
    // With --partial, the rows read are imported and the run exits 0, but the loss is still
    // reported.
    r = bkdDossier({"register", path("d.ext"), sheets + "damaged.xls", "--partial"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("87 asesor ditambahkan")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("hanya 88 dari 151")) << "the loss is still said";

    // A sheet of headings alone is read whole: none added, and no failure.
    ASSERT_TRUE(test::writeFile(path("kosong.csv"), "No,Nama,Institusi,Bidang,E,F,Registrasi\n"));
    r = bkdDossier({"register", path("d.ext"), path("kosong.csv")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("0 asesor ditambahkan")) << r.out.toStdString();
}

// A small faculty: two semesters in one dossier with an agreeing stored conclusion, a professor
// whose stored conclusion no longer matches the items, a dossier written in the Windows code
// page, a corrupt package, and one more package in a subfolder.
class RecapTest : public BkdDossierTest {
protected:
    // Builds the fakultas folder. a.ext holds two semesters and a stored conclusion for one. b.ext
    // is the professor's package. c.ext is packed by the tool from a database with raw name bytes
    // and formula-like texts. d.ext is plain text, catatan.txt is not a package, and lain/e.ext is
    // read only with --recursive.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(path("fakultas/lain")));
        // One activity row: kind, number, the value h that is summed per field (4 and 0,1 make
        // 4.1), year, semester and, in m, its document's name.
        const auto item = [](const char* kind, const char* no, const char* h, const char* year,
                             const char* semester, const char* document = "") {
            return test::Row{
                {"a", kind},    {"no", no}, {"h", h}, {"tahun", year}, {"semester", semester},
                {"m", document}};
        };
        const test::Row targets = {{"b1", "1"}, {"b2", "1"}, {"b3", "1"},
                                   {"b4", "9"}, {"b5", "3"}, {"b6", "12"}};
        test::Row ani = {{"user", "ANI"},         {"a", "IDENTITAS DOSEN"},  {"c", "0011"},
                         {"aj", "DR. ANI, M.T."}, {"pt", "UNIVERSITAS UJI"}, {"fakultas", "TEKNIK"},
                         {"jurusan", "SIPIL"},    {"no", "Lektor"},          {"u", "DOSEN BIASA"},
                         // A period stored once, before the position changed: a lecturer
                         // keeps no special obligations.
                         {"tahun", "2015"},       {"semester", "2017"}};
        // insert adds the shared b1 to b6 values to the identity row.
        ani.insert(targets);
        // Five Ganjil items (4 plus 0,1 in education, then 5, 1 and 2 in the other fields) and one
        // Genap item of 7. Only the first item names a document, and the stored Ganjil conclusion
        // j to p agrees with the sums.
        ASSERT_TRUE(test::makeDossierPackage(
            path("fakultas/a.ext"),
            {ani,
             item("KINERJA BIDANG PENDIDIKAN", "1", "4", "2016/2017", "Ganjil", "kuliah.pdf"),
             item("KINERJA BIDANG PENDIDIKAN", "2", "0,1", "2016/2017", "Ganjil"),
             item("KINERJA BIDANG PENELITIAN", "1", "5", "2016/2017", "Ganjil"),
             item("KINERJA BIDANG PENGABDIAN MASYARAKAT", "1", "1", "2016/2017", "Ganjil"),
             item("KINERJA PENUNJANG LAINNYA", "1", "2", "2016/2017", "Ganjil"),
             item("KINERJA BIDANG PENDIDIKAN", "1", "7", "2016/2017", "Genap"),
             {{"a", "kesimpulan"},
              {"tahun", "2016/2017"},
              {"semester", "Ganjil"},
              {"b1", "M"},
              {"j", "4,1"},
              {"k", "5"},
              {"l", "1"},
              {"m", "9,1"},
              {"o", "3"},
              {"p", "12,1"}}}));

        test::Row prof = {{"user", "PROF"},     {"a", "IDENTITAS DOSEN"}, {"c", "0022"},
                          {"aj", "PROF. BAYU"}, {"no", "Profesor"},       {"u", "PROFESOR"},
                          {"tahun", "2015"},    {"semester", "2017"}};
        prof.insert(targets);
        // A professor's special work: year in e, weight in h, start date in mulai and the check
        // result in u.
        const auto work = [](const char* title, const char* year, const char* weight,
                             const char* check) {
            return test::Row{{"a", "KEWAJIBAN KHUSUS PROFESOR"},
                             {"b", title},
                             {"e", year},
                             {"g", "JIB"},
                             {"h", weight},
                             {"mulai", QString(year) + "-05-01"},
                             {"u", check}};
        };
        // One 2017/2018 Ganjil item of 2, and two works: weight 3 checked and weight 1 unchecked.
        // The stored conclusion's j of 9 disagrees with the item.
        ASSERT_TRUE(test::makeDossierPackage(
            path("fakultas/b.ext"),
            {prof,
             item("KINERJA BIDANG PENDIDIKAN", "1", "2", "2017/2018", "Ganjil"),
             work("Jurnal A", "2015", "3", "Memenuhi"),
             work("Buku B", "2016", "1", ""),
             {{"a", "kesimpulan"},
              {"tahun", "2017/2018"},
              {"semester", "Ganjil"},
              {"b1", "M"},
              {"j", "9"}}}));

        // Institution and faculty begin with = and -, which a spreadsheet would read as formulas;
        // the department is a lone dash.
        ASSERT_TRUE(test::makeDossierDatabase(path("c.dat"), {{{"user", "CICI"},
                                                               {"a", "IDENTITAS DOSEN"},
                                                               {"c", "0033"},
                                                               {"pt", "=HYPERLINK(\"x\")"},
                                                               {"fakultas", "-1+1"},
                                                               {"jurusan", "-"}}}));
        {
            store::Database db;
            db.setPath(path("c.dat"));
            // The name is stored as raw bytes of the Windows code page rather than UTF-8, and the
            // recap is expected to decode it.
            ASSERT_TRUE(store::Statement(db, "UPDATE xy SET aj = CAST(X'414E4452C9204F924E45494C' "
                                             "AS TEXT) WHERE user = 'CICI'")
                            .run());
        }
        ASSERT_EQ(bkdDossier({"pack", path("c.dat"), path("fakultas/c.ext")}).code, 0);
        // d.ext is text, not a package, so the recap lists it as unreadable. catatan.txt lacks the
        // .ext suffix and gets no row at all.
        ASSERT_TRUE(test::writeFile(path("fakultas/d.ext"), "bukan paket"));
        ASSERT_TRUE(test::writeFile(path("fakultas/catatan.txt"), "not a package"));
        // The first identity again, in a subfolder that only a recursive recap reads.
        ASSERT_TRUE(test::makeDossierPackage(path("fakultas/lain/e.ext"), {ani}));
    }

    // Lists every file under fakultas with a hash of its bytes, sorted, so comparing two listings
    // catches a file added, removed or changed.
    QStringList folderListing() {
        QStringList out;
        QDirIterator it(path("fakultas"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            out << f + ':' + QString::number(qHash(test::readFile(f)));
        }
        out.sort();
        return out;
    }
};

// Splits a CSV text written with quotes where a field needs them.
QList<QStringList> readCsv(const QByteArray& bytes) {
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(bytes);
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field, field.clear();
        } else if (c == '\n') {
            rows << (row << field), row.clear(), field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return rows;
}

// The 33 leading cells of the first lecturer's Ganjil row. They hold field sums 4.1, 5, 1 and 2,
// then value and verdict pairs where 9.1 is 4.1 + 5, 3 is 1 + 2, and 12.1 is the sum of all. Next
// come ya and ya for a stored conclusion that agrees, and 4 items without documents out of five.
// The professor's cells are empty.
const QStringList kAniGanjil = {"a.ext",
                                "0011",
                                "DR. ANI, M.T.",
                                "UNIVERSITAS UJI",
                                "TEKNIK",
                                "SIPIL",
                                "Lektor",
                                "DOSEN BIASA",
                                "2016/2017",
                                "Ganjil",
                                "4.1",
                                "5",
                                "1",
                                "2",
                                "4.1",
                                "Memenuhi",
                                "5",
                                "Memenuhi",
                                "1",
                                "Memenuhi",
                                "9.1",
                                "Memenuhi",
                                "3",
                                "Memenuhi",
                                "12.1",
                                "Memenuhi",
                                "Memenuhi syarat UU",
                                "ya",
                                "ya",
                                "4",
                                "",
                                "",
                                ""};

TEST_F(RecapTest, CsvHoldsEveryDossierAndSemesterAndListsTheUnreadable) {
    const QStringList before = folderListing();
    // Without --recursive, the recap reads a, b and c at the top of fakultas; d.ext fails, so the
    // exit is 1.
    Outcome r = bkdDossier({"recap", path("rekap.csv"), path("fakultas")});
    EXPECT_EQ(r.code, 1) << "one package was not read: " << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("4 baris dari 3 paket terbaca, 1 tidak terbaca"))
        << r.out.toStdString();
    EXPECT_EQ(folderListing(), before) << "packages are only read, nothing is left beside them";

    const QList<QStringList> rows = readCsv(test::readFile(path("rekap.csv")));
    // A heading row, four read rows (two semesters for a.ext) and the failed row. The 36 columns
    // are 33 of data, then the gap count, its details and the failure reason.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].size(), 36);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"Paket", "NIDN", "Nama"}));
    EXPECT_EQ(rows[0].mid(33), (QStringList{"Kekurangan", "Rincian Kekurangan", "Alasan Gagal"}));
    EXPECT_EQ(rows[1].mid(0, 33), kAniGanjil);
    // Eleven of the identity, and what five items lack (one has its proof of assignment).
    EXPECT_EQ(rows[1][33], "55");
    EXPECT_TRUE(rows[1][34].startsWith("Identitas: nama belum diisi; Identitas: NIP/No. Kepeg"))
        << rows[1][34].toStdString();
    // Cut where the cell stays readable, with what was cut counted.
    EXPECT_LE(rows[1][34].size(), 260);
    EXPECT_TRUE(rows[1][34].endsWith(u"\u2026 (+49 lainnya)"_qs)) << rows[1][34].toStdString();
    EXPECT_EQ(rows[1][35], "");
    const QStringList aniGenap = rows[2];
    // The Genap row holds only the education item of 7.
    EXPECT_EQ(aniGenap.mid(8, 6), (QStringList{"2016/2017", "Genap", "7", "0", "0", "0"}));
    EXPECT_EQ(aniGenap[17], "Tidak memenuhi");
    EXPECT_EQ(aniGenap.mid(26, 4), (QStringList{"Tidak memenuhi syarat UU", "tidak", "-", "1"}))
        << "no stored conclusion, one item without documents";

    const QStringList bayu = rows[3];
    EXPECT_EQ(bayu.mid(0, 3), (QStringList{"b.ext", "0022", "PROF. BAYU"}));
    EXPECT_EQ(bayu.mid(8, 3), (QStringList{"2017/2018", "Ganjil", "2"}));
    EXPECT_EQ(bayu.mid(27, 2), (QStringList{"ya", "tidak"}))
        << "the stored conclusion says 9 where the items say 2";
    // The period comes from the identity's tahun and semester. 3 is the checked work alone; the
    // unchecked work of weight 1 is not added.
    EXPECT_EQ(bayu.mid(30, 3), (QStringList{"2015-2017", "3", "Memenuhi syarat UU"}));
    EXPECT_EQ(bayu[33], "27");
    EXPECT_EQ(bayu[35], "");

    const QStringList cici = rows[4];
    EXPECT_EQ(cici.mid(0, 3), (QStringList{"c.ext", "0033", u"ANDRÉ O’NEIL"_qs}))
        << "text of the Windows code page";
    EXPECT_EQ(cici.size(), 36);
    EXPECT_EQ(cici[3], "'=HYPERLINK(\"x\")") << "a formula stays text in the CSV";
    EXPECT_EQ(cici[4], "'-1+1") << "so does one that starts with a minus";
    EXPECT_EQ(cici[5], "-") << "a lone dash is no formula";
    // The c identity has no year, so its year cell is empty.
    EXPECT_EQ(cici[8], "");

    // Every gap counted is named in the details or counted there as cut.
    const QRegularExpression cutOff(u"\u2026 \\(\\+(\\d+) lainnya\\)$"_qs);
    // Worked case for the Ganjil row: 55 gaps with 49 cut means 7 parts split on "; ", the last
    // being the cut mark, and 7 - 1 + 49 = 55.
    for (int i = 1; i <= 4; ++i) {
        const QString details = rows[i][34];
        const QRegularExpressionMatch cut = cutOff.match(details);
        const int parts = details.isEmpty() ? 0 : int(details.split("; ").size());
        const int cutCount = cut.hasMatch() ? cut.captured(1).toInt() : 0;
        EXPECT_EQ(parts - (cut.hasMatch() ? 1 : 0) + cutCount, rows[i][33].toInt())
            << details.toStdString();
        // A cut mark must account for at least one gap.
        EXPECT_TRUE(!cut.hasMatch() || cutCount > 0) << details.toStdString();
    }

    // The package that was not read is a row of the same table, with its reason.
    const QStringList failed = rows[5];
    EXPECT_EQ(failed.size(), 36);
    EXPECT_EQ(failed[0], "d.ext");
    EXPECT_EQ(failed[1], "");
    EXPECT_FALSE(failed.last().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("rekap-gagal.csv"))) << "one output, never a pair";

    // --recursive also reads lain/e.ext. It takes row 5, after c.ext and before the failed d.ext.
    r = bkdDossier({"recap", path("semua.csv"), path("fakultas"), "--recursive"});
    const QList<QStringList> all = readCsv(test::readFile(path("semua.csv")));
    ASSERT_EQ(all.size(), 7) << "e.ext of the subfolder too";
    EXPECT_EQ(all[5][0], "e.ext");
}

// What is missing, read as check reads: the legacy dossier of the Windows code page has its real
// gaps, a complete one none; the package is never changed.
TEST_F(RecapTest, LengkapListsWhatIsMissingAndSaysSoInItsStatus) {
    // c.ext is asked for a semester in which it has no items. It exits 1 with one line per gap:
    // the missing name first and five closing lines in a fixed order.
    Outcome r = bkdDossier({"lengkap", path("fakultas/c.ext"), "--year", "2016/2017",
                            "--semester", "Ganjil"});
    EXPECT_EQ(r.code, 1);
    const QStringList lines = r.out.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), "Identitas: nama belum diisi");
    EXPECT_TRUE(lines.contains("Identitas: foto belum diunggah"));
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"Belum ada kegiatan bidang pendidikan",
                           "Belum ada kegiatan bidang penelitian",
                           "Belum ada kegiatan bidang pengabdian masyarakat",
                           "Belum ada kegiatan bidang penunjang",
                           "Kesimpulan kinerja belum disimpan"}));

    // A complete dossier gives the single line Data lengkap and exit 0, and its package keeps its
    // bytes.
    ASSERT_TRUE(test::makeCompleteDossier(path("lengkap.dat")));
    ASSERT_EQ(bkdDossier({"pack", path("lengkap.dat"), path("lengkap.ext")}).code, 0);
    const QByteArray packed = test::readFile(path("lengkap.ext"));
    r = bkdDossier({"lengkap", path("lengkap.ext")});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(r.out.trimmed(), "Data lengkap");
    EXPECT_EQ(test::readFile(path("lengkap.ext")), packed);

    // In a recap, a complete dossier's row names no gap; one without the lecturer's identity
    // says so as its reason.
    ASSERT_TRUE(QDir().mkpath(path("kecil")));
    ASSERT_TRUE(QFile::copy(path("lengkap.ext"), path("kecil/lengkap.ext")));
    ASSERT_TRUE(test::makeDossierPackage(path("kecil/tanpa.ext"), {{{"user", "X"}}}));
    // The exit status is not checked here; only the rows written are.
    bkdDossier({"recap", path("kecil.csv"), path("kecil")});
    const QList<QStringList> small = readCsv(test::readFile(path("kecil.csv")));
    ASSERT_EQ(small.size(), 3);
    EXPECT_EQ(small[1][0], "lengkap.ext");
    // Zero gaps, no details and no failure reason.
    EXPECT_EQ(small[1].mid(33), (QStringList{"0", "", ""}));
    EXPECT_EQ(small[2][0], "tanpa.ext");
    EXPECT_EQ(small[2][35], "tidak ada data identitas dosen");

    // --tahun is not an option, and a missing package is wrong use (2); an unreadable package is a
    // failure (1).
    EXPECT_EQ(bkdDossier({"lengkap", path("lengkap.ext"), "--tahun", "2016"}).code, 2);
    EXPECT_EQ(bkdDossier({"lengkap"}).code, 2);
    EXPECT_EQ(bkdDossier({"lengkap", path("fakultas/d.ext")}).code, 1);
    r = bkdDossier({"help", "lengkap"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("bkd-dossier lengkap PAKET.ext [--year 2016/2017 --semester "
                                 "Ganjil]"));
}

// The output is replaced in one step by a file of this run's own: an old one stays until the new
// one is complete, and nothing planted at a name the run might use is followed.
TEST_F(RecapTest, OutputIsReplacedWholeAndNoPlantedLinkIsFollowed) {
    ASSERT_TRUE(test::writeFile(path("korban.txt"), "do not touch"));
    ASSERT_TRUE(test::writeFile(path("rekap.xlsx"), "old table"));
    // Links to korban.txt sit at the workbook's temporary name and at both CSV names. Writing
    // through any of them would change korban.txt.
    for (const char* planted : {"rekap.xlsx.part", "rekap-gagal.csv", "rekap.csv"})
        ASSERT_TRUE(QFile::link(path("korban.txt"), path(planted)));
    Outcome r = bkdDossier({"recap", path("rekap.xlsx"), path("fakultas")});
    // Both runs exit 1 because d.ext in fakultas is unreadable, not because of the links.
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    r = bkdDossier({"recap", path("rekap.csv"), path("fakultas")});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(test::readFile(path("korban.txt")), "do not touch");
    // The old rekap.xlsx was replaced by the new workbook, which begins with the zip signature PK.
    EXPECT_TRUE(test::readFile(path("rekap.xlsx")).startsWith("PK")) << "the new workbook";
    EXPECT_FALSE(QFileInfo(path("rekap.csv")).isSymLink()) << "the link itself was replaced";
    EXPECT_TRUE(test::readFile(path("rekap.csv")).startsWith("Paket,"));
    // No scratch entry with recap- in its name may remain.
    const QStringList left =
        QDir(tmp.path(QString())).entryList({"*recap-*"}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// What a recap killed while writing left beside its output goes with the next run for that
// output; the folder of a run that still writes stays, and a planted link is never followed.
TEST_F(RecapTest, LeftoversOfAKilledRecapGoWithTheNextRun) {
    // A scratch folder named from the output, with a dot before and .recap- and a suffix after.
    // Its lock names an ended process, so the run removes it.
    const QString killed = path(".rekap.xlsx.recap-AbC123");
    ASSERT_TRUE(QDir().mkpath(killed));
    ASSERT_TRUE(test::writeFile(killed + "/out", "half a table"));
    ASSERT_TRUE(test::writeFile(killed + "/scratch.lock",
                                test::lockLeftBy(test::pidOfAnEndedProcess())));
    // A second scratch folder, whose lock this process holds, must survive.
    const QString writing = path(".rekap.xlsx.recap-Live01");
    ASSERT_TRUE(QDir().mkpath(writing));
    dossier::RunLock live(writing + "/scratch.lock");
    ASSERT_TRUE(live.acquire());
    ASSERT_TRUE(QDir().mkpath(path("simpan")));
    ASSERT_TRUE(test::writeFile(path("simpan/penting.txt"), "keep"));
#ifndef Q_OS_WIN
    // A link matching the scratch-folder pattern points to simpan; removing the link must not
    // remove what simpan holds.
    ASSERT_TRUE(QFile::link(path("simpan"), path(".rekap.xlsx.recap-Link01")));
#endif
    // A scratch folder of lain.xlsx belongs to another output and must stay.
    const QString otherOutput = path(".lain.xlsx.recap-Zz9999");
    ASSERT_TRUE(QDir().mkpath(otherOutput));

    const Outcome r = bkdDossier({"recap", path("rekap.xlsx"), path("fakultas")});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(writing + "/scratch.lock"));
    EXPECT_EQ(test::readFile(path("simpan/penting.txt")), "keep");
    EXPECT_TRUE(QFileInfo::exists(otherOutput)) << "another output's folder is not this run's";
}

// Texts a workbook would change: a literal "_x0041_" stays itself, a text beyond a cell's
// 32,767 characters is cut with a mark and the cut is said.
TEST_F(RecapTest, WorkbookKeepsTextsAsTheyAre) {
    ASSERT_TRUE(QDir().mkpath(path("satu")));
    ASSERT_TRUE(test::makeDossierPackage(
        path("satu/f.ext"), {{{"user", "FAJAR"},
                              {"a", "IDENTITAS DOSEN"},
                              {"c", "0066"},
                              {"pt", "_x0041_ Universitas"},
                              {"fakultas", QString(40000, QLatin1Char('f'))}}}));
    const Outcome r = bkdDossier({"recap", path("satu.xlsx"), path("satu")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Row 2 is the first data row under the heading, and column 5 is the faculty cell, index 4
    // counting from 0.
    EXPECT_TRUE(r.err.contains("teks di baris 2 kolom 5 lebih dari 32.767 karakter, dipotong"))
        << "the cell as the spreadsheet program numbers it: " << r.err.toStdString();
    if (!test::haveSystemPython())
        GTEST_SKIP() << "no system Python to read the workbook back";
    QProcess python;
    // openpyxl reads back the Rekap sheet. Row index 1 is the data row, cell 3 is the institution
    // and cell 4 is the faculty.
    python.start(test::kSystemPython,
                 {"-c",
                  "import sys, openpyxl\n"
                  "row = list(openpyxl.load_workbook(sys.argv[1])['Rekap'].iter_rows("
                  "values_only=True))[1]\n"
                  "print(row[3]); print(len(row[4])); print(row[4][-14:])",
                  path("satu.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    EXPECT_EQ(out.value(0), "_x0041_ Universitas");
    EXPECT_EQ(out.value(1), "32767");
    // The cut text is 32,767 characters in all and ends with the 14-character mark.
    EXPECT_EQ(out.value(2), " [...dipotong]");
}

// Folders with letters beyond ASCII, as users name theirs ("C:\\Users\\Dwi Şahin"): the recap
// writes its workbook and its table there, every name comes back whole through a pipe, and no
// library's own English line reaches the user.
TEST_F(RecapTest, FoldersAndNamesBeyondAsciiComeThroughWhole) {
    // Paths with a space and letters beyond ASCII, one of them nested.
    for (const char* folder : {"Dwi Şahin/BKD", "José"}) {
        SCOPED_TRACE(folder);
        const QString dir = path(folder);
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(test::makeDossierPackage(
            dir + "/dosen.ext", {{{"user", "DWI ŞAHIN"},
                                  {"a", "IDENTITAS DOSEN"},
                                  {"c", "0098765432"},
                                  {"pt", "UNIVERSITÉ ŞEHIR"}}}));
        const Outcome checked = bkdDossier({"check", dir + "/dosen.ext"});
        EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
        EXPECT_TRUE(checked.out.contains("Akun: DWI ŞAHIN")) << checked.out.toStdString();
        for (const char* output : {"rekap.xlsx", "rekap.csv"}) {
            const QString target = dir + "/" + output;
            const Outcome r = bkdDossier({"recap", target, dir});
            EXPECT_EQ(r.code, 0) << output << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QString(output) + ": 1 baris dari 1 paket terbaca"))
                << r.out.toStdString();
            // [ERROR] is a library's own English prefix, which must not reach standard error.
            EXPECT_FALSE(r.err.contains("[ERROR]")) << r.err.toStdString();
            const QByteArray bytes = test::readFile(target);
            // The CSV must carry the name as UTF-8 bytes; the workbook is only checked to begin
            // with PK.
            EXPECT_TRUE(QString(output).endsWith(".csv") ? bytes.contains("UNIVERSITÉ ŞEHIR")
                                                         : bytes.startsWith("PK"));
        }
        EXPECT_TRUE(
            QDir(dir).entryList({"*recap-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

// The output is replaced in one step: where the disk has room for the new table but not for a
// second copy of it, the run succeeds (removing the old table and copying the new one in its
// place would lose the old one and fail).
TEST_F(RecapTest, TheOldOutputStaysWholeWhereNoSecondCopyFits) {
    // 64 << 10 is 65536 bytes, which is 16 pages of 4096.
    const test::SmallDisk small(path("sempit"), 64 << 10);
    if (!small.isMounted())
        GTEST_SKIP() << small.why().toStdString();
    const QString disk = small.path();
    ASSERT_TRUE(QDir().mkpath(path("satu")));
    ASSERT_TRUE(test::makeDossierPackage(
        path("satu/p.ext"), {{{"user", "PANJANG"}, {"a", "IDENTITAS DOSEN"}, {"c", "0077"},
                              {"pt", QString(11000, QLatin1Char('u'))}}}));
    // Sixteen pages: the old table one, room for four more (the new table of three and the
    // run's lock), the rest filled.
    ASSERT_TRUE(test::writeFile(disk + "/rekap.csv", "old table"));
    // 11 << 12 fills 11 pages; with the old table's page, that leaves four free.
    ASSERT_TRUE(test::writeFile(disk + "/isi", QByteArray(11 << 12, 'x')));
    const Outcome r = bkdDossier({"recap", disk + "/rekap.csv", path("satu")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray table = test::readFile(disk + "/rekap.csv");
    EXPECT_TRUE(table.startsWith("Paket,")) << table.left(40).toStdString();
    // The whole 11000-character institution reached the new table, which needs three pages.
    EXPECT_TRUE(table.contains(QByteArray(11000, 'u')));
}

// A workbook that cannot be written (a full disk) is said in the program's words only, and leaves
// nothing behind.
TEST_F(RecapTest, AWorkbookThatCannotBeWrittenIsSaidInOurWords) {
    // The same 64 KiB disk with 60 KiB filled, so neither output fits.
    const test::SmallDisk small(path("penuh"), 64 << 10);
    if (!small.isMounted())
        GTEST_SKIP() << small.why().toStdString();
    const QString disk = small.path();
    ASSERT_TRUE(test::writeFile(disk + "/isi", QByteArray(60 << 10, 'x')));
    for (const char* table : {"/rekap.xlsx", "/rekap.csv"}) {
        // A single package may be given where a folder is expected.
        const Outcome r = bkdDossier({"recap", disk + table, path("fakultas/a.ext")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("tabel tidak dapat ditulis")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("ruang disk tidak cukup")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("[ERROR]")) << r.err.toStdString();
        // Only isi remains, so neither a partial table nor a scratch folder is left behind.
        EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"isi"});
    }
}

TEST_F(RecapTest, WorkbookIsReadByAnIndependentReader) {
    // A good package, an unreadable one and a path that does not exist: two failures, so exit 1.
    ASSERT_EQ(bkdDossier({"recap", path("rekap.xlsx"), path("fakultas/a.ext"),
                          path("fakultas/d.ext"), path("hilang.ext")})
                  .code,
              1);
    const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames}
rekap, gagal = book["Rekap"], book["Gagal"]
out["freeze"] = rekap.freeze_panes
out["bold"] = rekap.cell(1, 1).font.b
out["width"] = rekap.column_dimensions["C"].width
out["rows"] = [[c for c in row] for row in rekap.iter_rows(values_only=True)]
out["failed"] = [[c for c in row] for row in gagal.iter_rows(values_only=True)]
print(json.dumps(out))
)";
    if (!test::haveSystemPython())
        GTEST_SKIP() << "no system Python to read the workbook back";
    QProcess python;
    python.start(test::kSystemPython, {"-c", script, path("rekap.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(book["sheets"].toArray(), (QJsonArray{"Rekap", "Gagal"}));
    EXPECT_EQ(book["freeze"].toString(), "A2");
    EXPECT_TRUE(book["bold"].toBool());
    // Column C holds the names.
    EXPECT_GE(book["width"].toDouble(), 13) << "sized to the longest name";
    const QJsonArray rows = book["rows"].toArray();
    // A heading, then the two semesters of a.ext.
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray ganjil = rows[1].toArray();
    for (int c = 0; c < kAniGanjil.size(); ++c) {
        const QJsonValue v = ganjil[c];
        // Numbers are compared through QString::number, so 4.1 read back must print as 4.1; a null
        // cell matches an empty expected cell.
        if (v.isDouble())
            EXPECT_EQ(QString::number(v.toDouble()), kAniGanjil[c]) << c;
        else if (v.isNull())
            EXPECT_EQ(kAniGanjil[c], "") << c;
        else
            EXPECT_EQ(v.toString(), kAniGanjil[c]) << c;
    }
    for (int c : {10, 14, 24, 29})
        EXPECT_TRUE(ganjil[c].isDouble()) << "numbers as numbers: " << c;
    for (int c : {1, 15, 26})
        EXPECT_TRUE(ganjil[c].isString()) << "NIDN and verdicts as text: " << c;
    const QJsonArray failed = book["failed"].toArray();
    // Gagal holds a heading and the two failures: the missing path given in full, then d.ext by
    // its file name.
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(failed[1].toArray()[0].toString(), path("hilang.ext"));
    EXPECT_EQ(failed[2].toArray()[0].toString(), "d.ext");
}

TEST_F(RecapTest, UsageErrorsWriteNothing) {
    // A missing source, an output that is neither .xlsx nor .csv, and no arguments.
    for (const QStringList& args :
         QList<QStringList>{{"recap", path("rekap.csv")},
                            {"recap", path("rekap.txt"), path("fakultas")},
                            {"recap"}}) {
        Outcome r = bkdDossier(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("bkd-dossier: ") && r.err.contains("help recap"))
            << r.err.toStdString();
    }
    // No file starting with rekap may have been created, whatever its suffix.
    EXPECT_TRUE(QDir(tmp.path(QString())).entryList({"rekap*"}).isEmpty());
}

} // namespace
