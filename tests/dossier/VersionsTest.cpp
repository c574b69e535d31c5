#include "dossier/Package.h"
#include "dossier/Versions.h"
#include "support/Fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace bkd;
using test::readFile;
using test::writeFile;

namespace {

class VersionsTest : public ::testing::Test {
protected:
    QString file(const QString& name) { return ws.path(name); }
    // Packs a database of `size` bytes of one letter over the package.
    ResultOf<dossier::Packed> packOver(char letter, qsizetype size = 1000,
                                       const dossier::PackOptions& options = {}) {
        EXPECT_TRUE(writeFile(file("in.dat"), QByteArray(size, letter)));
        return dossier::packDatabase(file("in.dat"), file("dosen.ext"), {}, options);
    }
    QStringList versionNames() {
        QStringList names;
        for (const dossier::KeptVersion& v : dossier::PackageVersions(file("dosen.ext")).list())
            names << QFileInfo(v.path).fileName();
        return names;
    }
    test::TempWorkspace ws;
};

// The package replaced is kept beside it, byte for byte, and is a package like any other; a pack
// that replaces nothing keeps nothing.
TEST_F(VersionsTest, APackKeepsThePackageItReplaces) {
    const ResultOf<dossier::Packed> first = packOver('a');
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.value().version.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file("riwayat")));
    const QByteArray before = readFile(file("dosen.ext"));
#ifdef Q_OS_UNIX
    struct stat old {};
    ASSERT_EQ(::stat(QFile::encodeName(file("dosen.ext")).constData(), &old), 0);
#endif

    const ResultOf<dossier::Packed> second = packOver('b');
    ASSERT_TRUE(second);
    const QString version = second.value().version;
    EXPECT_EQ(QFileInfo(version).absolutePath(), QFileInfo(file("riwayat")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(version).fileName().contains(QRegularExpression(
        "^dosen-\\d{8}-\\d{6}\\.ext$")))
        << version.toStdString();
    EXPECT_EQ(readFile(version), before);
    ASSERT_TRUE(dossier::unpackDatabase(version, file("back.dat")));
    EXPECT_EQ(readFile(file("back.dat")), QByteArray(1000, 'a'));
    EXPECT_EQ(second.value().versionFailure, "");
#ifdef Q_OS_UNIX
    // No copy: the version is the old package's own file under a second name.
    struct stat kept {};
    ASSERT_EQ(::stat(QFile::encodeName(version).constData(), &kept), 0);
    EXPECT_EQ(kept.st_ino, old.st_ino);
#endif
}

// Where the versions' folder lies on a file system that takes no link from the package's, the
// version is a copy; where none can be made at all, the pack goes on and says so.
TEST_F(VersionsTest, AVersionThatCannotBeLinkedIsCopiedAndOneThatCannotBeKeptStopsNothing) {
    ASSERT_TRUE(packOver('a'));
#ifdef Q_OS_LINUX
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/bkd-riwayat-XXXXXX"));
    if (elsewhere.isValid()) {
        ASSERT_TRUE(QFile::link(elsewhere.path(), file("riwayat")));
        const QByteArray before = readFile(file("dosen.ext"));
        const ResultOf<dossier::Packed> copied = packOver('b');
        ASSERT_TRUE(copied) << copied.error().toStdString();
        EXPECT_EQ(readFile(copied.value().version), before);
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
                  QStringList{QFileInfo(copied.value().version).fileName()})
            << "no partial copy left";
        ASSERT_TRUE(QFile::remove(file("riwayat")));
    }
#endif
    ASSERT_TRUE(writeFile(file("riwayat"), "a file where the folder would be"));
    const ResultOf<dossier::Packed> packed = packOver('c');
    ASSERT_TRUE(packed) << "the save goes on";
    EXPECT_EQ(readFile(file("riwayat")), "a file where the folder would be");
    EXPECT_TRUE(packed.value().version.isEmpty());
    EXPECT_TRUE(dossier::versionWarning(packed.value())
                    .startsWith("Versi sebelumnya tidak dapat disimpan: "))
        << dossier::versionWarning(packed.value()).toStdString();
    ASSERT_TRUE(dossier::unpackDatabase(file("dosen.ext"), file("back.dat")));
    EXPECT_EQ(readFile(file("back.dat")), QByteArray(1000, 'c'));
}

// The newest five at most, at most twice the package's size beyond the newest, never less than
// twice its size left free; the oldest go first.
TEST_F(VersionsTest, TheOldestGoByCountBySizeAndByFreeSpace) {
    const struct Case {
        const char* what;
        QList<qsizetype> sizes; // of the versions, oldest first
        qint64 packageSize;
        qint64 freeBytes;
        int kept; // the newest this many
    } cases[] = {
        {"within every bound", {10, 10, 10}, 100, 1 << 30, 3},
        {"more than five", {1, 1, 1, 1, 1, 1, 1}, 100, 1 << 30, 5},
        {"beyond twice the size", {60, 60, 60, 60}, 100, 1 << 30, 4},
        {"beyond twice the size", {80, 80, 80, 80}, 100, 1 << 30, 3},
        {"the newest stays whatever its size", {500, 500}, 100, 1 << 30, 1},
        {"a disk too full for any", {10, 10}, 100, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(file("riwayat")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(file("riwayat")));
        QStringList names;
        for (qsizetype i = 0; i < c.sizes.size(); ++i) {
            names << QStringLiteral("dosen-20261213-1100%1.ext").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(writeFile(file("riwayat/" + names.last()), QByteArray(c.sizes[i], 'v')));
        }
        ASSERT_TRUE(writeFile(file("riwayat/lain-20261213-110000.ext"), "another package's"));
        qint64 free = c.freeBytes;
        dossier::PackageVersions(file("dosen.ext")).rotate(c.packageSize, [&] {
            return free;
        });
        std::reverse(names.begin(), names.end());
        EXPECT_EQ(versionNames(), names.mid(0, c.kept));
        EXPECT_TRUE(QFileInfo::exists(file("riwayat/lain-20261213-110000.ext")));
    }
}

// The list is this package's versions alone, newest first (a second one in the same second after
// the first, its count taken as a number), with their marks in any letter case; other names in
// the folder, near ones too, are no versions.
TEST_F(VersionsTest, TheListHoldsThePackagesOwnVersionsNewestFirst) {
    ASSERT_TRUE(QDir().mkpath(file("riwayat")));
    const QStringList versions = {"DOSEN-20261214-090000-Sebelum-Impor.EXT",
                                  "dosen-20261213-110000-10.ext",
                                  "dosen-20261213-110000-3-sebelum-clear.ext",
                                  "dosen-20261213-110000-2.ext", "dosen-20261213-110000.ext"};
    const QStringList others = {
        "lain-20261213-110000.ext",         "dosen-20261213-110000.ext.part",
        "dosen-2026121a-110000.ext",        "dosen-20261213x110000.ext",
        "dosen-20261213-11000a.ext",        "dosen-20261213-11000.ext",
        "dosen-20261213-11000012.ext",      "dosen-20261213-110000-.ext",
        "dosen-20261213-110000-2x.ext",     "dosen-20261213-110000-sebelum.ext",
        "dosen-20261213-110000sebelum-clear.ext", "dosen-2026.ext"};
    for (const QString& name : versions + others)
        ASSERT_TRUE(writeFile(file("riwayat/" + name), name.toUtf8()));
    EXPECT_EQ(versionNames(), versions);
    const QList<dossier::KeptVersion> listed = dossier::PackageVersions(file("dosen.ext")).list();
    ASSERT_EQ(listed.size(), versions.size());
    QStringList marks;
    for (const dossier::KeptVersion& v : listed)
        marks << v.mark;
    EXPECT_EQ(marks, QStringList({"sebelum-impor", "", "sebelum-clear", "", ""}));
    EXPECT_EQ(listed[0].replaced, QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    EXPECT_EQ(listed[4].replaced, QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    EXPECT_EQ(listed[0].size, versions[0].size());
}

// Each pack that keeps a version lets the oldest go beyond the bounds: after seven packs over a
// package, of the six replaced, each as large as the package, the newest is kept and two more
// (their size within twice the package's).
TEST_F(VersionsTest, PackingKeepsNoMoreVersionsThanTheBounds) {
    for (const char letter : QByteArray("abcdefg"))
        ASSERT_TRUE(packOver(letter));
    EXPECT_EQ(versionNames().size(), 3);
    const QList<dossier::KeptVersion> kept = dossier::PackageVersions(file("dosen.ext")).list();
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_TRUE(dossier::unpackDatabase(kept.first().path, file("back.dat")));
    EXPECT_EQ(readFile(file("back.dat")), QByteArray(1000, 'f')) << "the newest first";
}

// Restoring puts the version in place and keeps the package replaced; the version stays.
TEST_F(VersionsTest, RestoringKeepsTheReplacedPackageAndLeavesTheVersion) {
    ASSERT_TRUE(packOver('a'));
    const QString first = packOver('b').value().version;
    const QByteArray current = readFile(file("dosen.ext"));
    const ResultOf<QString> kept = dossier::PackageVersions(file("dosen.ext")).restore(first);
    ASSERT_TRUE(kept) << kept.error().toStdString();
    EXPECT_EQ(readFile(file("dosen.ext")), readFile(first));
    EXPECT_TRUE(kept.value().endsWith("-sebelum-pulih.ext")) << kept.value().toStdString();
    EXPECT_EQ(readFile(kept.value()), current);
    EXPECT_EQ(dossier::PackageVersions(file("dosen.ext")).list().value(0).mark, "sebelum-pulih");
    EXPECT_FALSE(dossier::PackageVersions(file("dosen.ext")).restore(file("nothing.ext")));

    // Where the package as it is cannot be kept, nothing is restored.
    const QByteArray now = readFile(file("dosen.ext"));
    ASSERT_TRUE(QDir(file("riwayat")).removeRecursively());
    ASSERT_TRUE(writeFile(file("riwayat"), "a file where the folder would be"));
    ASSERT_TRUE(writeFile(file("elsewhere.ext"), current));
    const ResultOf<QString> refused =
        dossier::PackageVersions(file("dosen.ext")).restore(file("elsewhere.ext"));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("tidak ada yang dipulihkan"))
        << refused.error().toStdString();
    EXPECT_EQ(readFile(file("dosen.ext")), now);
}

} // namespace
