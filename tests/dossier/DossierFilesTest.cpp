/*
 * Tests DossierFiles' handling of files in a temporary workspace. It covers writing the carried
 * resource files (four templates and a register) and listing package files in a folder. It also
 * covers rescuing a changed working database after a run that left a session marker behind, and
 * removing working files. The workspace paths come from dossier::Workspace, and files is built on
 * it.
 */
#include "dossier/DossierFiles.h"
#include "dossier/Package.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace bkd;
using test::readFile;
using test::writeFile;

namespace {

class DossierFilesTest : public ::testing::Test {
protected:
    test::TempWorkspace tmp;
    dossier::Workspace ws = tmp.workspace();
    // files is built from ws, which is declared, and therefore constructed, before it.
    dossier::DossierFiles files{ws};
};

// The first run copies templates 1 to 4 and the register from the ":/carried/" resources.
// Afterwards isFirstRun is false.
TEST_F(DossierFilesTest, FirstRunWritesEverythingLaterRunsKeepTheRegister) {
    ASSERT_TRUE(files.isFirstRun());
    EXPECT_TRUE(files.writeCarriedFiles());
    EXPECT_TRUE(QFileInfo(ws.stagingDir()).isDir());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(readFile(ws.templateFile(i)),
                  readFile(QStringLiteral(":/carried/%1.fr3").arg(i)));
    EXPECT_EQ(readFile(ws.registerFile()), readFile(":/carried/ses.ext1"));
    EXPECT_FALSE(files.isFirstRun());

    // On a later run, the template and the staging folder are written again, but the changed
    // register is kept.
    ASSERT_TRUE(writeFile(ws.registerFile(), "changed register"));
    ASSERT_TRUE(writeFile(ws.templateFile(2), "stale"));
    ASSERT_TRUE(QDir(ws.stagingDir()).removeRecursively());
    EXPECT_TRUE(files.writeCarriedFiles());
    EXPECT_TRUE(QFileInfo(ws.stagingDir()).isDir()) << "made again where it went";
    EXPECT_EQ(readFile(ws.registerFile()), "changed register");
    EXPECT_EQ(readFile(ws.templateFile(2)), readFile(":/carried/2.fr3"));
}

TEST_F(DossierFilesTest, PackagesOfAFolderByNameIgnoringCase) {
    // An empty folder and an empty path both give an empty list.
    EXPECT_TRUE(dossier::DossierFiles::packagesIn(ws.programDir()).isEmpty());
    EXPECT_TRUE(dossier::DossierFiles::packagesIn(QString()).isEmpty());
    for (const char* name : {"zeta.ext", "Beta.ext", "alpha.EXT.bak", "notes.txt"})
        ASSERT_TRUE(writeFile(ws.programFile(name), "x"));
    ASSERT_TRUE(QDir().mkpath(ws.programFile("folder.ext")));
    // Only the files named with ".ext" are listed; the ".bak" file, the text file and the folder
    // are not. The full paths are sorted by name ignoring case, so Beta comes before zeta.
    EXPECT_EQ(dossier::DossierFiles::packagesIn(ws.programDir()),
              QStringList({ws.programFile("Beta.ext"), ws.programFile("zeta.ext")}));
}

TEST_F(DossierFilesTest, UnsavedWorkOfAnInterruptedRunIsRescued) {
    ASSERT_TRUE(ws.ensureFolders());
    const QString package = ws.programFile("d.ext");
    ASSERT_TRUE(writeFile(ws.workFile("packed.dat"), "packed state"));
    // The package holds "packed state". A working copy with the same content later counts as
    // unchanged.
    ASSERT_TRUE(dossier::packDatabase(ws.workFile("packed.dat"), package).ok());

    // An orderly end leaves no mark: nothing to rescue.
    ASSERT_TRUE(writeFile(ws.workingDatabase(), "edited"));
    // A changed working copy with no session marker is not rescued.
    EXPECT_TRUE(files.rescueUnsavedWork(package).value().isEmpty());

    // Marked, but identical to the package: nothing lost, nothing to rescue. The mark names the
    // package worked with; a mark of an older program names none.
    ASSERT_TRUE(writeFile(ws.sessionMarker(), "1234"));
    EXPECT_EQ(files.markedPackage(), "");
    // A path with spaces and non-ASCII letters must survive the round trip through the marker.
    const QString elsewhere = tmp.path("Dosén Ünsal/dosen saya.ext");
    ASSERT_TRUE(files.markRunning(elsewhere));
    EXPECT_EQ(files.markedPackage(), elsewhere);
    ASSERT_TRUE(files.markRunning(package));
    EXPECT_EQ(files.markedPackage(), package);
    // With the working copy equal to the packed content, the rescue returns an empty path.
    ASSERT_TRUE(writeFile(ws.workingDatabase(), "packed state"));
    EXPECT_TRUE(files.rescueUnsavedWork(package).value().isEmpty());

    // Marked and different, but the recovery folder cannot be made (a file stands in its way):
    // a failure, never "nothing to rescue", and the copy stays where it is.
    ASSERT_TRUE(writeFile(ws.workingDatabase(), "unsaved work"));
    ASSERT_TRUE(writeFile(ws.recoveryDir(), "in the way"));
    const ResultOf<QString> blocked = files.rescueUnsavedWork(package);
    EXPECT_FALSE(blocked);
    EXPECT_EQ(readFile(ws.workingDatabase()), "unsaved work");
    // The blocking file is removed so that the next rescue can create the folder.
    ASSERT_TRUE(QFile::remove(ws.recoveryDir()));

    // Marked and different: the working copy moves to the recovery folder.
    const QString rescued = files.rescueUnsavedWork(package).value();
    ASSERT_FALSE(rescued.isEmpty());
    EXPECT_TRUE(rescued.startsWith(ws.recoveryDir()));
    EXPECT_EQ(readFile(rescued), "unsaved work");
    EXPECT_FALSE(QFileInfo::exists(ws.workingDatabase()));

    // useRescued copies the rescued file back into place and does not move it.
    ASSERT_TRUE(files.useRescued(rescued));
    EXPECT_EQ(readFile(ws.workingDatabase()), "unsaved work");
    EXPECT_EQ(readFile(rescued), "unsaved work") << "the rescued copy stays";

    // Without any package the copy is rescued too.
    ASSERT_TRUE(writeFile(ws.workingDatabase(), "more work"));
    // An empty package path still rescues. Two files in the recovery folder show that the second
    // rescue did not overwrite the first.
    EXPECT_FALSE(files.rescueUnsavedWork(QString()).value().isEmpty());
    EXPECT_EQ(QDir(ws.recoveryDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(DossierFilesTest, RemovingWorkingFilesKeepsRegisterAndPackage) {
    ASSERT_TRUE(files.writeCarriedFiles());
    ASSERT_TRUE(writeFile(ws.workingDatabase(), "db"));
    ASSERT_TRUE(writeFile(ws.programFile("d.ext"), "package"));
    ASSERT_TRUE(files.markRunning(ws.programFile("d.ext")));
    files.removeWorkingFiles();
    // Hidden files are listed as well, so the session marker would show here if it were left. Only
    // the register remains, and the package in the program folder is untouched.
    QStringList left = QDir(ws.workDir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"ses.ext1"});
    EXPECT_EQ(readFile(ws.programFile("d.ext")), "package");
}

} // namespace
