// bkd-dossier: makes, checks, packs and unpacks dossier packages with the program's own code.
#include "Help.h"
#include "Recap.h"
#include "assessors/RegisterImport.h"
#include "completeness/Completeness.h"
#include "dossier/DossierCheck.h"
#include "dossier/LecturerRecord.h"
#include "dossier/Maintenance.h"
#include "dossier/Package.h"
#include "dossier/RunLock.h"
#include "dossier/Scratch.h"
#include "dossier/Session.h"
#include "dossier/Versions.h"
#include "obligations/ObligationRegister.h"
#include "reports/Render.h"
#include "reports/ReportData.h"
#include "workload/PackageSummary.h"
#include "store/Platform.h"
#include "store/Causes.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <cstdio>
#include <memory>

using namespace bkd;

namespace {

// A line on standard error, as every message of the command: "bkd-dossier: ...".
void complain(const QString& message) {
    // Every message of the command passes through here, so each one carries the "bkd-dossier: "
    // prefix and ends in a newline; quiet also routes Qt's critical and fatal notices here.
    platform::writeText(platform::Stream::Error,
                        QStringLiteral("bkd-dossier: %1\n").arg(message));
}

// The message goes through store::causeInIndonesian before it is printed. Status 1 is the general
// failure of every subcommand, kept apart from status 2, which usage returns for wrong use.
int failWith(const QString& message) {
    complain(store::causeInIndonesian(message));
    return 1;
}

// Wrong use: the message and where to read how the command is used.
int usage(const QString& command, const QString& message) {
    // With a command the hint reads "(lihat: bkd-dossier help pack)". With an empty command the
    // separating space is dropped as well, giving "(lihat: bkd-dossier help)".
    complain(QStringLiteral("%1 (lihat: bkd-dossier help%2%3)")
                 .arg(message, command.isEmpty() ? QString() : QStringLiteral(" "), command));
    return 2;
}

// Results go to standard output, one line each, while complaints go to standard error, so the two
// streams can be read apart.
void say(const QString& line) {
    platform::writeText(platform::Stream::Out, line + QLatin1Char('\n'));
}

// Holds a package, or a working directory, for the command's run: a running program's is refused,
// since the program writes it again when it ends (and reads its working copy meanwhile).
// With --force, a lock that names another computer is taken over (that program is known to be
// gone); a live program on this machine is never overridden.
bool g_overAnotherComputer = false;

// The RunLock belongs to the caller, so whatever acquire takes is tied to the caller's lock
// object, not to this function. Both refusals come back with the InUse status; only their wording
// differs.
Result holdAgainstRunningProgram(dossier::RunLock& lock, const QString& what) {
    // A lock that cannot be written (a read-only folder) holds nothing back: the command's own
    // writing fails there anyway, and reading needs no lock.
    const Result held = lock.acquire(g_overAnotherComputer);
    // A live program on this machine gets no --force hint, since --force never overrides it; the
    // user can only close that program.
    if (held.status() == Result::Status::InUse)
        return Result::with(Result::Status::InUse,
                            QStringLiteral("%1 sedang dipakai program BKD yang berjalan; tutup "
                                           "program itu lebih dahulu")
                                .arg(what));
    // The lock names another computer. The reason from acquire is shown in parentheses, followed
    // by the hint to repeat the command with --force.
    if (held.status() == Result::Status::HeldElsewhere)
        return Result::with(Result::Status::InUse,
                            QStringLiteral("%1 (%2); jika program itu sudah tidak berjalan, ulangi "
                                           "dengan --force")
                                .arg(what, held.error()));
    // Every other outcome lets the command go on, including a lock that could not be written.
    return Result::success();
}

// The checks run in a fixed order: the suffix (a usage error, status 2), then an existing path
// (status 1), then creation. The suffix test ignores case, so "a.EXT" is accepted.
int makeNew(const QString& target) {
    if (!target.endsWith(QLatin1String(".ext"), Qt::CaseInsensitive))
        return usage(QStringLiteral("new"),
                     QStringLiteral("%1: nama paket harus berakhiran .ext (hanya paket .ext yang "
                                    "dibuka program)")
                         .arg(target));
    // Any existing path, file or folder, is refused, so new never writes over anything.
    if (QFileInfo::exists(target))
        return failWith(QStringLiteral("%1 sudah ada; tidak ada yang ditulis").arg(target));
    const Result made = dossier::createBlankPackage(target);
    if (!made)
        return failWith(QStringLiteral("%1: %2").arg(target, made.error()));
    say(QStringLiteral("%1: paket dossier kosong ditulis").arg(target));
    return 0;
}

// Opens a package read-only in a scratch working directory, as the program would open it.
Result openReadOnly(dossier::Session& session, const QString& package) {
    // A missing path or a folder gets the plain "file tidak ditemukan" before openPackage is
    // tried.
    if (!QFileInfo(package).isFile())
        return Result::failure(QStringLiteral("file tidak ditemukan"));
    return session.openPackage(package, dossier::Session::Access::ReadOnly);
}

// The kind of a record as an administrator calls it.
QString kindInWords(const QString& kind) {
    // The table is built once, on the first call. Its keys are the kind names as the contents
    // report them, the two digit keys included.
    static const QHash<QString, QString> words = {
        {QStringLiteral("IDENTITAS DOSEN"), QStringLiteral("identitas dosen")},
        {QStringLiteral("KINERJA BIDANG PENDIDIKAN"), QStringLiteral("kegiatan bidang pendidikan")},
        {QStringLiteral("KINERJA BIDANG PENELITIAN"), QStringLiteral("kegiatan bidang penelitian")},
        {QStringLiteral("KINERJA BIDANG PENGABDIAN MASYARAKAT"),
         QStringLiteral("kegiatan bidang pengabdian masyarakat")},
        {QStringLiteral("KINERJA PENUNJANG LAINNYA"), QStringLiteral("kegiatan penunjang")},
        {QStringLiteral("kesimpulan"), QStringLiteral("kesimpulan kinerja")},
        {QStringLiteral("KEWAJIBAN KHUSUS PROFESOR"), QStringLiteral("karya kewajiban khusus")},
        {QStringLiteral("wajibsimpulan"), QStringLiteral("kesimpulan kewajiban khusus")},
        {QStringLiteral("1"), QStringLiteral("akun asesor I")},
        {QStringLiteral("2"), QStringLiteral("akun asesor II")},
    };
    // An empty kind gets a placeholder. An unknown kind is shown as it is stored, because value
    // falls back to the key.
    if (kind.isEmpty())
        return QStringLiteral("(tanpa jenis)");
    return words.value(kind, kind);
}

// The steps run in order: open, SQLite integrity, contents, columns. A failure stops the run with
// 1, and the lines already printed stay on standard output ahead of the error.
int check(const QString& package) {
    dossier::ScratchFolder scratch;
    // The scratch folder is declared before the session, so C++ destroys the session first. The
    // session's second path is the package's absolute folder.
    dossier::Session session(dossier::Workspace(scratch.path(), QFileInfo(package).absolutePath()));
    if (Result opened = openReadOnly(session, package); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    store::Database& db = session.database();
    if (Result r = dossier::checkIntegrity(db); !r)
        return failWith(
            QStringLiteral("%1: pemeriksaan keutuhan SQLite gagal: %2").arg(package, r.error()));
    say(QStringLiteral("Keutuhan database (pemeriksaan SQLite): baik"));
    const ResultOf<dossier::DossierContents> read = dossier::readContents(db);
    if (!read)
        return failWith(QStringLiteral("%1: %2").arg(package, read.error()));
    const dossier::DossierContents& contents = read.value();
    say(QStringLiteral("Tabel: %1").arg(contents.tables.join(QStringLiteral(", "))));
    say(QStringLiteral("Akun: %1")
            .arg(contents.accounts.isEmpty() ? QStringLiteral("(belum ada)")
                                             : contents.accounts.join(QStringLiteral(", "))));
    say(QStringLiteral("Isi dossier:"));
    // Each entry pairs a kind with its row count and is printed indented under "Isi dossier:".
    for (const auto& [kind, rows] : contents.kinds)
        say(QStringLiteral("  %1: %2").arg(kindInWords(kind)).arg(rows));
    // SI sizes use base 1000 with one decimal, written the Indonesian way. For example, 1500000
    // bytes prints as "1,5 MB".
    say(QStringLiteral("Dokumen tersimpan: %1")
            .arg(QLocale(QLocale::Indonesian)
                     .formattedDataSize(contents.documentBytes, 1, QLocale::DataSizeSIFormat)));
    // A negative register size leaves the register line out altogether.
    if (contents.registerSize >= 0)
        say(QStringLiteral("Daftar asesor: %1 asesor").arg(contents.registerSize));
    // Columns are checked last, so the full listing is printed even when a column is missing; the
    // exit status is then 1.
    const QStringList missing = dossier::missingColumns(db);
    if (!missing.isEmpty())
        return failWith(QStringLiteral("%1: kolom yang tidak ada: %2")
                            .arg(package, missing.join(QStringLiteral(", "))));
    say(QStringLiteral("Kolom: lengkap"));
    return 0;
}

// A version that could not be kept is said; the command did its work all the same.
void warnOfVersion(const dossier::Packed& packed) {
    // The warning is written as it is, without the "bkd-dossier: " prefix, and it does not change
    // the exit status.
    if (const QString warning = dossier::versionWarning(packed); !warning.isEmpty())
        platform::writeText(platform::Stream::Error, warning + QLatin1Char('\n'));
}

// The target's lock is taken first. The database is then checked, and a refused database returns
// before packDatabase is reached.
int pack(const QString& dbFile, const QString& target) {
    dossier::RunLock lock(dossier::RunLock::ofPackage(target));
    if (Result held = holdAgainstRunningProgram(lock, target); !held)
        return failWith(held.error());
    if (Result checked = dossier::checkDossierDatabase(dbFile); !checked)
        return failWith(checked.error());
    const ResultOf<dossier::Packed> packed = dossier::packDatabase(dbFile, target);
    if (!packed)
        return failWith(QStringLiteral("%1: %2").arg(target, packed.error()));
    say(QStringLiteral("%1: ditulis").arg(target));
    warnOfVersion(packed.value());
    return 0;
}

// The versions kept beside a package, newest first, each read as check reads it.
int history(const QString& package) {
    // An empty list is not an error: it prints one line and exits 0.
    const QList<dossier::KeptVersion> versions = dossier::PackageVersions(package).list();
    if (versions.isEmpty()) {
        say(QStringLiteral("%1: belum ada versi sebelumnya").arg(package));
        return 0;
    }
    const QLocale indonesian(QLocale::Indonesian);
    for (const dossier::KeptVersion& v : versions) {
        // An unreadable version is reported on its own line instead of ending the listing, so the
        // later versions are still shown.
        const ResultOf<workload::PackageSummary> summary = workload::summarizePackage(v.path);
        const QString holds = summary ? summary.value().text()
                                      : QStringLiteral("tidak terbaca: %1").arg(summary.error());
        // Each line holds, in order: the replacement time, the size, the trimmed summary, the mark
        // in parentheses when there is one, and the path with native separators.
        say(QStringLiteral("%1  %2  %3%4  %5")
                .arg(v.replaced.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     indonesian.formattedDataSize(v.size, 1, QLocale::DataSizeSIFormat),
                     holds.trimmed(),
                     v.mark.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(v.mark),
                     QDir::toNativeSeparators(v.path)));
    }
    return 0;
}

// Puts a version in place as the package, refused while a program holds the package; the
// package as it was is kept as a version first.
int restore(const QString& package, const QString& version) {
    // The package's lock is held for the whole restore, before the version is even resolved.
    dossier::RunLock lock(dossier::RunLock::ofPackage(package));
    if (Result held = holdAgainstRunningProgram(lock, package); !held)
        return failWith(held.error());
    // The argument is taken as it is when it names an existing file or contains '/'. Anything else
    // is joined to versions.folder(): "v1" becomes folder() + "/v1". A path using only backslashes
    // that names no existing file is therefore treated as a bare name.
    const dossier::PackageVersions versions(package);
    // A bare name is one of the package's versions.
    const QString chosen = QFileInfo(version).isFile() || version.contains(QLatin1Char('/'))
                               ? version
                               : versions.folder() + QLatin1Char('/') + version;
    // The chosen version is inspected before anything moves, so one that fails inspection never
    // takes the package's place.
    if (Result checked = dossier::inspectPackage(chosen); !checked)
        return failWith(QStringLiteral("%1: %2").arg(chosen, checked.error()));
    // On success, restore returns the path under which the replaced package was kept; that path is
    // printed below.
    const ResultOf<QString> kept = versions.restore(chosen);
    if (!kept)
        return failWith(QStringLiteral("%1: %2").arg(package, kept.error()));
    say(QStringLiteral("%1: dipulihkan dari %2; paket sebelumnya disimpan sebagai %3")
            .arg(package, QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(kept.value())));
    return 0;
}

// The package must exist before the folder is created. The folder then serves as the session's
// working directory.
int unpack(const QString& package, const QString& folder) {
    if (!QFileInfo(package).isFile())
        return failWith(QStringLiteral("%1: file tidak ditemukan").arg(package));
    if (!QDir().mkpath(folder))
        return failWith(QStringLiteral("%1: folder tidak dapat dibuat").arg(folder));
    // The folder is the working directory: the dossier is checked before it replaces a ds.dat.
    dossier::Session session(dossier::Workspace(folder, QFileInfo(package).absolutePath()));
    // Two locks are taken, the package's first and then the folder's. A refusal of either stops
    // the run before openPackage.
    dossier::RunLock packageLock(dossier::RunLock::ofPackage(package));
    if (Result held = holdAgainstRunningProgram(packageLock, package); !held)
        return failWith(held.error());
    dossier::RunLock folderLock(dossier::RunLock::ofWorkspace(session.workspace()));
    if (Result held = holdAgainstRunningProgram(folderLock, folder); !held)
        return failWith(held.error());
    // The package is opened ReadWrite into the given folder. The working database it leaves there
    // is the file reported as written.
    if (Result opened = session.openPackage(package, dossier::Session::Access::ReadWrite); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    say(QStringLiteral("%1: ditulis").arg(session.workspace().workingDatabase()));
    return 0;
}

// The options --year and --semester from `from` on; false (after saying so) for another one.
bool yearAndSemester(const QStringList& args, int from, const QString& command, QString& year,
                     QString& semester) {
    // Arguments are read in pairs. Because the test is i + 1 < size, a trailing lone word is never
    // read here; callers catch it with their even-count tests.
    for (int i = from; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--year")) {
            year = args[i + 1];
        } else if (args[i] == QLatin1String("--semester")) {
            semester = args[i + 1];
        } else {
            // This call prints the usage message itself, so callers only return 2 without printing
            // again.
            usage(command, QStringLiteral("pilihan %1 tidak dikenal").arg(args[i]));
            return false;
        }
    }
    return true;
}

// What is missing from a package for the identity's academic year and semester (or those
// given), one line each; 0 when nothing is, 1 when something is. Read-only, as check reads.
int complete(const QStringList& args) {
    // args[0] is the command, args[1] the package, and option pairs follow, so a valid size is
    // always even. For example, "lengkap p.ext --year X" has size 4.
    const QString package = args.value(1);
    QString year, semester;
    if (args.size() % 2 != 0 || package.isEmpty())
        return usage(QStringLiteral("lengkap"),
                     QStringLiteral("berikan satu paket, dan --year serta --semester bila perlu"));
    if (!yearAndSemester(args, 2, QStringLiteral("lengkap"), year, semester))
        return 2;
    dossier::ScratchFolder scratch;
    dossier::Session session(dossier::Workspace(scratch.path(), QFileInfo(package).absolutePath()));
    if (Result opened = openReadOnly(session, package); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    const ResultOf<QList<completeness::Gap>> gaps =
        completeness::CompletenessCheck(session.database()).gaps(year, semester);
    if (!gaps)
        return failWith(QStringLiteral("%1: %2").arg(package, gaps.error()));
    for (const QString& line : completeness::gapLines(gaps.value()))
        say(line);
    // The gap lines are printed first, and the status is 1 whenever there is at least one gap.
    return gaps.value().isEmpty() ? 0 : 1;
}

// Renders template 1 to 4 of a package to PDF, for the identity record's academic year and semester
// unless others are given. The package is opened read-only and never changed.
int report(const QStringList& args) {
    // The layout is: command, package, template number, PDF target, then option pairs from index
    // 4.
    const QString package = args.value(1);
    bool numbered = false;
    // toInt sets numbered to false for text such as "2a", and the range test below then refuses
    // it.
    const int number = args.value(2).toInt(&numbered);
    const QString target = args.value(3);
    QString year, semester;
    // Options are parsed before the shape test, so an unknown option is reported first, with its
    // own message.
    if (!yearAndSemester(args, 4, QStringLiteral("report"), year, semester))
        return 2;
    if (!numbered || number < 1 || number > 4 || target.isEmpty() || args.size() % 2 != 0)
        return usage(QStringLiteral("report"),
                     QStringLiteral("lembar harus 1, 2, 3 atau 4, diikuti nama file PDF"));
    dossier::ScratchFolder scratch;
    dossier::Session session(dossier::Workspace(scratch.path(), QFileInfo(package).absolutePath()));
    if (Result opened = openReadOnly(session, package); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    store::Database& db = session.database();
    // The identity is read only for the value that is missing. A year given on the command line is
    // kept while the semester comes from the identity, and the other way round.
    if (year.isEmpty() || semester.isEmpty()) {
        const ResultOf<dossier::IdentityRecord> identity = dossier::LecturerRecord(db).read();
        if (identity) {
            year = year.isEmpty() ? identity.value().lecturer.academicYear : year;
            semester = semester.isEmpty() ? identity.value().lecturer.semester : semester;
        } else if (identity.status() == Result::Status::NothingMatched) {
            return failWith(QStringLiteral("%1: dossier belum memiliki identitas dosen; berikan "
                                           "--year dan --semester")
                                .arg(package));
        } else {
            return failWith(QStringLiteral("%1: %2").arg(package, identity.error()));
        }
        // The identity record was read, but it holds no year or semester.
        if (year.isEmpty() || semester.isEmpty())
            return failWith(QStringLiteral("%1: identitas dosen belum berisi tahun akademik dan "
                                           "semester; berikan --year dan --semester")
                                .arg(package));
    }
    // The template is chosen by number from the resources: 3 loads ":/carried/3.fr3".
    const ResultOf<reports::Template> layout =
        reports::loadTemplate(QStringLiteral(":/carried/%1.fr3").arg(number));
    if (!layout)
        return failWith(layout.error());
    const ResultOf<reports::Datasets> data =
        reports::reportData(db, year, semester, obligations::printedSources(db));
    if (!data)
        return failWith(QStringLiteral("%1: %2").arg(package, data.error()));
    const ResultOf<reports::Pictures> pictures = reports::identityPictures(db);
    const reports::Document doc =
        reports::layoutReport(layout.value(), data.value(), pictures.value());
    // The package's completeBaseName keeps every suffix except the last one, so "dosen.a.ext"
    // passes "dosen.a".
    if (Result written = reports::writePdf(doc, target, QFileInfo(package).completeBaseName());
        !written)
        return failWith(written.error());
    // The report prints a line such as "out.pdf: 3 halaman, <year> <semester>".
    say(QStringLiteral("%1: %2 halaman, %3 %4")
            .arg(target)
            .arg(doc.pages.size())
            .arg(year, semester));
    return 0;
}

// Imports a workbook into a package's register with the program's rules, then writes the package
// again as the program does (atomically). A refused workbook leaves the package as it was.
int importRegister(const QString& package, const QString& workbook, bool partial) {
    // The steps run in order: the package exists, the lock is taken, the workbook exists, the
    // package is opened read-write in scratch, the rows are imported, and the package is saved.
    if (!QFileInfo(package).isFile())
        return failWith(QStringLiteral("%1: file tidak ditemukan").arg(package));
    dossier::RunLock lock(dossier::RunLock::ofPackage(package));
    if (Result held = holdAgainstRunningProgram(lock, package); !held)
        return failWith(held.error());
    // A missing workbook is reported in the same "Format excel tidak sesuai" wording as a rejected
    // one. Both %1 markers take the workbook name.
    if (!QFileInfo(workbook).isFile())
        return failWith(QStringLiteral("%1: Format excel tidak sesuai (%1: file tidak ditemukan)")
                            .arg(workbook));
    dossier::ScratchFolder scratch;
    dossier::Session session(dossier::Workspace(scratch.path(), QFileInfo(package).absolutePath()));
    if (Result opened = session.openPackage(package, dossier::Session::Access::ReadWrite); !opened)
        return failWith(QStringLiteral("%1: %2").arg(package, opened.error()));
    // The rows go into the register as the workbook is read; what is refused is undone whole.
    const assessors::ImportOutcome outcome =
        assessors::importAssessors(session.database(), workbook, partial);
    // A full disk is checked before anything else and returns before save, whatever number of rows
    // was stored.
    if (outcome.result.status() == Result::Status::NoSpace)
        return failWith(QStringLiteral("%1: ruang disk tidak cukup; tidak ada yang disimpan (%2)")
                            .arg(package, outcome.result.error()));
    // A failure with no stored rows ends without saving. When there is damage, the message
    // suggests --partial; otherwise it gives the format error.
    if (!outcome.result && outcome.stored == 0) {
        if (!outcome.damage.isEmpty())
            return failWith(QStringLiteral("%1: %2; tidak ada yang disimpan (dengan --partial "
                                           "baris yang terbaca disimpan)")
                                .arg(workbook, outcome.damage));
        return failWith(QStringLiteral("%1: Format excel tidak sesuai (%2); tidak ada yang "
                                       "disimpan")
                            .arg(workbook, outcome.result.error()));
    }
    // The damage is reported, but the rows that were read are still saved.
    if (!outcome.damage.isEmpty())
        complain(QStringLiteral("%1: %2; baris yang terbaca disimpan (--partial)")
                     .arg(workbook, outcome.damage));
    // The row is reported as stored + 2: after 5 stored rows, the failing row is given as 7.
    if (!outcome.result)
        complain(QStringLiteral("%1: baris %2 gagal (%3); %4 baris sebelumnya tersimpan")
                     .arg(workbook)
                     .arg(outcome.stored + 2)
                     .arg(outcome.result.error())
                     .arg(outcome.stored));
    // The package is saved even after a partial failure, so the rows already stored are kept; the
    // exit status is still 1.
    const ResultOf<dossier::Packed> saved = session.save(package);
    if (!saved)
        return failWith(QStringLiteral("%1: %2").arg(package, saved.error()));
    warnOfVersion(saved.value());
    say(QStringLiteral("%1: %2 asesor ditambahkan ke daftar").arg(package).arg(outcome.stored));
    return outcome.result ? 0 : 1;
}

} // namespace

// The command speaks for itself on standard error; Qt's own notices (a missing runtime folder and
// the like) would only bury its one line.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only critical and fatal notices reach standard error; debug, info and warning notices are
    // dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        complain(message);
}

int main(int argc, char** argv) {
    // The handler is installed before the application object exists, so notices raised while it is
    // constructed are filtered as well.
    qInstallMessageHandler(quiet);
    // Reports need fonts, and so an application of the GUI kind; no window is ever shown.
    const bool reporting = argc > 1 && qstrcmp(argv[1], "report") == 0;
    if (reporting)
        platform::useWindowlessPlatformUnlessSet(); // no display is needed
    std::unique_ptr<QCoreApplication> app;
    if (reporting)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // What killed runs left in the temporary folder goes first.
    dossier::ScratchFolder::removeStale();
    // mid(1) drops the program name, so args[0] is the command.
    QStringList args = app->arguments().mid(1);
    const QString command = args.value(0);
    // --force is removed only for these four commands. For any other command it stays in args and
    // counts as an argument, so "check p.ext --force" has size 3 and is refused.
    if (command == QLatin1String("pack") || command == QLatin1String("unpack") ||
        command == QLatin1String("register") || command == QLatin1String("pulihkan"))
        g_overAnotherComputer = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.isEmpty() || command == QLatin1String("help") || command == QLatin1String("-h") ||
        command == QLatin1String("--help")) {
        // "help pack" shows that command's help. An unknown name is a usage error (2), and no name
        // at all shows the overview.
        const QString about = args.size() > 1 ? tools::commandHelp(args[1]) : QString();
        if (args.size() > 1 && about.isEmpty())
            return usage(QString(), QStringLiteral("perintah %1 tidak dikenal").arg(args[1]));
        platform::writeText(platform::Stream::Out, about.isEmpty() ? tools::overview() : about);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        say(QStringLiteral("bkd-dossier %1").arg(QLatin1String(BKD_VERSION)));
        return 0;
    }
    // An empty help text marks an unknown command, so the help entries double as the list of known
    // commands.
    if (tools::commandHelp(command).isEmpty())
        return usage(QString(), QStringLiteral("perintah %1 tidak dikenal").arg(command));
    // --help or -h anywhere after the command prints that command's help and runs nothing.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        platform::writeText(platform::Stream::Out, tools::commandHelp(command));
        return 0;
    }
    const auto wrongUse = [&] {
        return usage(command, QStringLiteral("argumen untuk %1 tidak sesuai").arg(command));
    };
    if (command == QLatin1String("new"))
        return args.size() == 2 ? makeNew(args[1]) : wrongUse();
    if (command == QLatin1String("check"))
        return args.size() == 2 ? check(args[1]) : wrongUse();
    if (command == QLatin1String("pack"))
        return args.size() == 3 ? pack(args[1], args[2]) : wrongUse();
    if (command == QLatin1String("unpack"))
        return args.size() == 3 ? unpack(args[1], args[2]) : wrongUse();
    if (command == QLatin1String("riwayat"))
        return args.size() == 2 ? history(args[1]) : wrongUse();
    if (command == QLatin1String("pulihkan"))
        return args.size() == 3 ? restore(args[1], args[2]) : wrongUse();
    // lengkap checks its own argument shape.
    if (command == QLatin1String("lengkap"))
        return complete(args);
    // report needs at least the package, the template number and the target; it checks the rest
    // itself.
    if (command == QLatin1String("report"))
        return args.size() >= 4 ? report(args) : wrongUse();
    if (command == QLatin1String("register")) {
        // --partial is accepted only as the fourth argument.
        if (args.size() == 3 || (args.size() == 4 && args[3] == QLatin1String("--partial")))
            return importRegister(args[1], args[2], args.size() == 4);
        return wrongUse();
    }
    // recap
    tools::RecapOptions options;
    // --recursive may appear anywhere. Of the other arguments, the first is the output and the
    // rest are inputs: "recap out.csv a b --recursive" gives out.csv with inputs a and b. threads
    // stays at 0.
    for (const QString& a : args.mid(1)) {
        if (a == QLatin1String("--recursive"))
            options.recursive = true;
        else if (options.output.isEmpty())
            options.output = a;
        else
            options.inputs << a;
    }
    // No inputs at all, or only an output, is a usage error with status 2.
    if (options.inputs.isEmpty())
        return usage(command, QStringLiteral("berikan file keluaran dan paling sedikit satu paket "
                                             "atau folder"));
    // The output name is checked before any package is read.
    if (!tools::recapOutputIsValid(options.output))
        return usage(command,
                     QStringLiteral("%1: keluaran harus .xlsx atau .csv").arg(options.output));
    // The status comes from recap as its header describes: 0, 1 or 2.
    return tools::recap(options);
}
