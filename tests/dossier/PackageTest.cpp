#include "dossier/Package.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zip.h>

using namespace bkd;
using test::readFile;
using test::writeFile;

namespace {

QByteArray randomBytes(qsizetype n, quint32 seed) {
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

// A zip written by libzip directly, with the members given.
void makeZip(const QString& path, const QList<QPair<QString, QByteArray>>& members) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : members) {
        auto* copy = static_cast<char*>(malloc(size_t(data.size()) + 1));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(data.size()), 1);
        ASSERT_GE(zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

QStringList members(const QString& path) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    QStringList names;
    if (!za)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        names << QString::fromUtf8(st.name) + QLatin1Char(':') +
                     QString::number(st.comp_method == ZIP_CM_DEFLATE);
    }
    zip_discard(za);
    return names;
}

class PackageTest : public ::testing::Test {
protected:
    test::TempWorkspace ws;
    QString file(const QString& name) { return ws.path(name); }
};

TEST_F(PackageTest, RoundTripGivesOneDeflatedMemberAndTheSameBytes) {
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(5 * 1024 * 1024 + 3)}) {
        SCOPED_TRACE(size);
        QByteArray data = randomBytes(size, 3) + QByteArray(size, 'x'); // half compressible
        ASSERT_TRUE(writeFile(file("in.dat"), data));
        QList<int> seen;
        Result packed =
            dossier::packDatabase(file("in.dat"), file("p.ext"), [&](int p) { seen << p; });
        ASSERT_TRUE(packed.ok()) << packed.error().toStdString();
        EXPECT_EQ(members(file("p.ext")), QStringList{"ds.dat:1"});
        EXPECT_EQ(seen.value(seen.size() - 1), 100);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

        dossier::MemberInfo info = dossier::inspectPackage(file("p.ext"));
        EXPECT_TRUE(info.ok);
        EXPECT_EQ(info.size, data.size());

        ASSERT_TRUE(dossier::unpackDatabase(file("p.ext"), file("out.dat")).ok());
        EXPECT_EQ(readFile(file("out.dat")), data);
    }
}

TEST_F(PackageTest, StandardToolsAcceptThePackage) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    ASSERT_TRUE(writeFile(file("in.dat"), randomBytes(200000, 9)));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")).ok());
    QProcess p;
    p.start(unzip, {QStringLiteral("-t"), file("p.ext")});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("testing: ds.dat"));
}

TEST_F(PackageTest, TheSqliteToolReadsTheDatabaseOfAPackage) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (unzip.isEmpty() || sqlite.isEmpty())
        GTEST_SKIP() << "unzip or sqlite3 is not installed";
    ASSERT_TRUE(test::makeDossierPackage(file("d.ext"), {{{"user", "BUDI"}, {"a", "X \"Y\""}}}));
    QDir().mkpath(file("out"));
    QProcess extract;
    extract.start(unzip, {QStringLiteral("-q"), file("d.ext"), QStringLiteral("-d"), file("out")});
    ASSERT_TRUE(extract.waitForFinished());
    ASSERT_EQ(extract.exitCode(), 0);
    QProcess query;
    query.start(sqlite, {file("out/ds.dat"),
                         QStringLiteral("SELECT user, a FROM xy; PRAGMA integrity_check;")});
    ASSERT_TRUE(query.waitForFinished());
    EXPECT_EQ(query.readAllStandardOutput(), "BUDI|X \"Y\"\nok\n");
}

TEST_F(PackageTest, FailedPackLeavesTheOldPackage) {
    ASSERT_TRUE(writeFile(file("old.ext"), "old package"));
    // Source missing.
    EXPECT_FALSE(dossier::packDatabase(file("missing.dat"), file("old.ext")).ok());
    EXPECT_EQ(readFile(file("old.ext")), "old package");
    // Target folder missing.
    ASSERT_TRUE(writeFile(file("in.dat"), "data"));
    EXPECT_FALSE(dossier::packDatabase(file("in.dat"), file("nofolder/p.ext")).ok());
    // Target is a folder that cannot be replaced by a file.
    QDir().mkpath(file("busy.ext/inside"));
    EXPECT_FALSE(dossier::packDatabase(file("in.dat"), file("busy.ext")).ok());
    EXPECT_TRUE(QFileInfo(file("busy.ext/inside")).isDir());
    // No temporary files are left behind.
    QStringList left = QDir(ws.path(QString())).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"in.dat", "old.ext"}));
}

TEST_F(PackageTest, UnpackTakesOnlyDsDatAndRefusesBadInput) {
    ASSERT_TRUE(writeFile(file("target.dat"), "previous"));

    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> members;
        bool ok;
        QByteArray result;
    };
    const QList<Case> cases = {
        {"no ds.dat", {{"other.txt", "x"}}, false, "previous"},
        {"extra members",
         {{"lib.so", "evil"}, {"../escape", "evil"}, {"ds.dat", "good"}},
         true,
         "good"},
        {"member in a folder", {{"backup/DS.DAT", "nested"}}, true, "nested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeZip(file("z.ext"), c.members);
        EXPECT_EQ(dossier::unpackDatabase(file("z.ext"), file("target.dat")).ok(), c.ok);
        EXPECT_EQ(readFile(file("target.dat")), c.result);
    }
    EXPECT_FALSE(QFileInfo::exists(file("lib.so")));
    EXPECT_FALSE(QFileInfo::exists(ws.path(QStringLiteral("../escape"))));

    ASSERT_TRUE(writeFile(file("notzip.ext"), "this is not a zip archive"));
    Result bad = dossier::unpackDatabase(file("notzip.ext"), file("target.dat"));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.error().isEmpty());
    EXPECT_EQ(readFile(file("target.dat")), "nested");
}

TEST_F(PackageTest, CorruptMemberIsRefusedAndNothingIsReplaced) {
    ASSERT_TRUE(writeFile(file("in.dat"), randomBytes(300000, 5)));
    ASSERT_TRUE(dossier::packDatabase(file("in.dat"), file("p.ext")).ok());
    QByteArray zip = readFile(file("p.ext"));
    zip[zip.size() / 2] = char(zip[zip.size() / 2] ^ 0x55); // damage the compressed data
    ASSERT_TRUE(writeFile(file("p.ext"), zip));
    ASSERT_TRUE(writeFile(file("target.dat"), "previous"));
    EXPECT_FALSE(dossier::unpackDatabase(file("p.ext"), file("target.dat")).ok());
    EXPECT_EQ(readFile(file("target.dat")), "previous");
}

} // namespace
