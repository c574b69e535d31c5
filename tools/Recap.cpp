/*
 * Implements the recap command, which makes one table over many dossier packages. packagesIn turns
 * the inputs into package paths, and worker threads run readPackage on each one read-only. Each
 * read gives one line per stored academic year and semester, built column by column to match
 * kHeader. The gaps cells come from gapCells. writeOutput then writes either an .xlsx with a
 * "Rekap" and a "Gagal" sheet, or a CSV with one more reason column, into a private folder and
 * renames it over the target. recap returns 2 for wrong usage, 1 when any input failed or the
 * table could not be written, and 0 otherwise.
 */
#include "Recap.h"

#include "completeness/Completeness.h"
#include "dossier/Versions.h"

#include "dossier/LecturerRecord.h"
#include "dossier/Package.h"
#include "store/Platform.h"
#include "dossier/Scratch.h"
#include "dossier/Session.h"
#include "evaluation/WorkloadConclusion.h"
#include "obligations/ObligationRegister.h"
#include "obligations/SpecialObligations.h"
#include "store/Causes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <xlsxwriter.h>

namespace bkd::tools {

namespace {

// The columns of the table, in order.
const QStringList kHeader = {"Paket",
                             "NIDN",
                             "Nama",
                             "Perguruan Tinggi",
                             "Fakultas",
                             "Jurusan",
                             "Jabatan Fungsional",
                             "Jenis Dosen",
                             "Tahun Akademik",
                             "Semester",
                             "Pendidikan",
                             "Penelitian",
                             "Pengabdian",
                             "Penunjang",
                             "Nilai Pendidikan",
                             "Kesimpulan Pendidikan",
                             "Nilai Penelitian",
                             "Kesimpulan Penelitian",
                             "Nilai Pengabdian",
                             "Kesimpulan Pengabdian",
                             "Nilai Pendidikan + Penelitian",
                             "Kesimpulan Pendidikan + Penelitian",
                             "Nilai Pengabdian + Penunjang",
                             "Kesimpulan Pengabdian + Penunjang",
                             "Nilai Total Kinerja",
                             "Kesimpulan Total Kinerja",
                             "Kesimpulan",
                             "Kesimpulan Tersimpan",
                             "Sesuai Perhitungan",
                             "Kegiatan Tanpa Dokumen",
                             "Periode Kewajiban Khusus",
                             "Total Kewajiban Khusus",
                             "Kesimpulan Kewajiban Khusus",
                             "Kekurangan",
                             "Rincian Kekurangan"};
// When number is set, the workbook writes the cell as a number if its text parses as a double, and
// the CSV leaves it without the formula guard.
struct Cell {
    QString text;
    bool number = false;
};
using Line = QList<Cell>;

// A failing read returns early, so lines may hold a partial set. recap uses lines only when
// failure is empty.
struct PackageOutcome {
    QList<Line> lines;
    QString failure; // empty when the package was read
};

Cell text(const QString& t) {
    return {t, false};
}
Cell number(const QString& t) {
    return {t, true};
}
// "Kesimpulan: Memenuhi syarat UU" under the column "Kesimpulan" reads "Memenuhi syarat UU".
QString withoutCaption(const QString& conclusion) {
    // Only a leading caption in exactly this case is cut, so any other text is returned whole.
    const QString caption = QStringLiteral("Kesimpulan: ");
    return conclusion.startsWith(caption) ? conclusion.mid(caption.size()) : conclusion;
}

// The number of gaps of a year and semester and the first of them, joined and cut where a cell
// stays readable; what is cut is counted.
ResultOf<Line> gapCells(store::Database& db, const QString& year, const QString& semester) {
    // The limit is on the joined details and not on the count. The marker added after the cut can
    // still go past it.
    constexpr qsizetype kReadable = 240;
    const ResultOf<QList<completeness::Gap>> gaps =
        completeness::CompletenessCheck(db).gaps(year, semester);
    if (!gaps)
        return Result(gaps);
    QString details;
    qsizetype shown = 0;
    // The loop stops at the first gap that would go over the limit, so a shorter gap later is not
    // tried. With gaps of 100, 100 and 50 characters, the total is 100, then 202, and the third
    // would reach 254. So shown is 2 and "; … (+1 lainnya)" follows.
    for (const completeness::Gap& gap : gaps.value()) {
        const QString next = shown ? QStringLiteral("; ") + gap.text : gap.text;
        if (details.size() + next.size() > kReadable)
            break;
        details += next;
        ++shown;
    }
    if (shown < gaps.value().size())
        details += QStringLiteral("%1… (+%2 lainnya)")
                       .arg(shown ? QStringLiteral("; ") : QString())
                       .arg(gaps.value().size() - shown);
    // The first cell counts every gap, including those cut from the text. The second holds what is
    // shown.
    return Line{number(QString::number(gaps.value().size())), text(details)};
}

PackageOutcome readPackage(const QString& package) {
    PackageOutcome out;
    // Read in memory where it fits; only a larger dossier needs a scratch copy, and a folder.
    constexpr qint64 kInMemory = 192LL << 20;
    // The member's size is read before opening, so the choice of scratch folder is made first.
    const ResultOf<dossier::ContentSum> member = dossier::inspectPackage(package);
    if (!member) {
        out.failure = member.error();
        return out;
    }
    std::optional<dossier::ScratchFolder> scratch;
    // Only a dossier above the limit gets a scratch folder. If that folder cannot be made, the
    // package counts as failed.
    if (member.value().size > kInMemory) {
        scratch.emplace();
        if (!scratch->isValid()) {
            out.failure = QStringLiteral("folder sementara tidak dapat dibuat");
            return out;
        }
    }
    // With no scratch, the workspace path is empty. The package's own folder is passed as the
    // second part.
    dossier::Session session(dossier::Workspace(scratch ? scratch->path() : QString(),
                                                QFileInfo(package).absolutePath()));
    session.setReadInMemoryUpTo(kInMemory);
    // Read-only access opens the package without changing it. Any failure to open it becomes the
    // package's failure reason.
    if (Result opened = session.openPackage(package, dossier::Session::Access::ReadOnly); !opened) {
        out.failure = opened.error();
        return out;
    }
    store::Database& db = session.database();
    const ResultOf<dossier::IdentityRecord> read = dossier::LecturerRecord(db).read();
    if (!read) {
        // A package with no identity row fails with its own message rather than the store's.
        out.failure = read.status() == Result::Status::NothingMatched
                          ? QStringLiteral("tidak ada data identitas dosen")
                          : read.error();
        return out;
    }
    const dossier::IdentityRecord& identity = read.value();
    const QString position = identity.lecturer.functionalPosition;
    // These eight cells fill the first eight columns of kHeader, from "Paket" to "Jenis Dosen".
    const Line person = {text(QFileInfo(package).fileName()),
                         text(identity.lecturer.nidn),
                         text(identity.fullName),
                         text(identity.institution.name),
                         text(identity.institution.faculty),
                         text(identity.institution.department),
                         text(position),
                         text(identity.lecturer.lecturerType)};
    // The special obligations of the stored period, for those who keep them.
    Line obligation = {text(QString()), number(QString()), text(QString())};
    if (const std::optional<obligations::Period> period =
            obligations::periodStarting(identity.periodFirst);
        period && obligations::keepsSpecialObligations(position)) {
        obligations::ObligationConclusions conclusions(db);
        const ResultOf<obligations::ObligationConclusion> c = conclusions.evaluate(*period);
        if (!c) {
            out.failure = c.error();
            return out;
        }
        // The period is shown as "first-last", and the same three cells go onto every line of this
        // package.
        obligation = {text(QStringLiteral("%1-%2").arg(period->first).arg(period->last())),
                      number(c.value().total.toString()), text(withoutCaption(c.value().text()))};
    }
    const dossier::Targets& targets = identity.targets;

    evaluation::ConclusionService service(db);
    const ResultOf<QList<evaluation::StoredPeriod>> periods = service.periods();
    if (!periods) {
        out.failure = periods.error();
        return out;
    }
    // Each line has 8 identity cells, then year and semester, then one cell per field sum, then a
    // value and verdict for each rule, then the overall conclusion, then two stored-conclusion
    // cells, then the count of items without documents, then the obligation cells and the gaps.
    // The order must match kHeader, which has 35 columns.
    for (const evaluation::StoredPeriod& period : periods.value()) {
        const ResultOf<evaluation::FieldSums> sums =
            service.sums(period.academicYear, period.semester);
        if (!sums) {
            out.failure = sums.error();
            return out;
        }
        const evaluation::Conclusion c = evaluation::judge(sums.value(), targets);
        const ResultOf<std::optional<bool>> agrees =
            service.storedAgrees(period.academicYear, period.semester, c);
        if (!agrees) {
            out.failure = agrees.error();
            return out;
        }
        Line line = person;
        line << text(period.academicYear) << text(period.semester);
        for (const evaluation::Decimal& s : c.fields.sums)
            line << number(s.toString());
        for (int r = 0; r < evaluation::Conclusion::kRules; ++r)
            line << number(c.values[size_t(r)].toString()) << text(c.verdict(r));
        line << text(withoutCaption(c.overall()));
        // If a conclusion is stored, "Kesimpulan Tersimpan" reads "ya" and "Sesuai Perhitungan"
        // reads "ya" or "tidak". If none is stored, the first reads "tidak" and the second "-".
        if (const std::optional<bool>& stored = agrees.value())
            line << text(QStringLiteral("ya"))
                 << text(*stored ? QStringLiteral("ya") : QStringLiteral("tidak"));
        else
            line << text(QStringLiteral("tidak")) << text(QStringLiteral("-"));
        line << number(QString::number(period.itemsWithoutDocuments)) << obligation;
        const ResultOf<Line> gaps = gapCells(db, period.academicYear, period.semester);
        if (!gaps) {
            out.failure = gaps.error();
            return out;
        }
        out.lines << (line << gaps.value());
    }
    // Without stored periods the line is padded with empty cells up to 35 - 3 - 2 = 30 columns.
    // The obligation and gap cells follow, so they still fall under their headers.
    if (periods.value().isEmpty()) {
        // A dossier without items still gets its line, with the obligations in their columns and
        // what is missing for the identity's year and semester.
        const ResultOf<Line> gaps = gapCells(db, {}, {});
        if (!gaps) {
            out.failure = gaps.error();
            return out;
        }
        Line line = person;
        while (line.size() < kHeader.size() - obligation.size() - gaps.value().size())
            line << text(QString());
        out.lines << (line << obligation << gaps.value());
    }
    return out;
}

QStringList packagesIn(const RecapOptions& options, QStringList& missing) {
    QStringList packages;
    for (const QString& input : options.inputs) {
        const QFileInfo info(input);
        if (info.isFile()) {
            packages << info.absoluteFilePath();
        } else if (info.isDir()) {
            QDirIterator it(input, {QStringLiteral("*.ext"), QStringLiteral("*.EXT")}, QDir::Files,
                            options.recursive ? QDirIterator::Subdirectories
                                              : QDirIterator::NoIteratorFlags);
            QStringList found;
            // Earlier versions kept beside a package (its folder "riwayat") are no dossiers of
            // their own: a recursive recap passes them by.
            while (it.hasNext()) {
                const QFileInfo file(it.next());
                // A file is skipped when the folder holding it has the versions folder's name, in
                // any case. So naming that folder itself as an input also yields nothing.
                if (file.dir().dirName().compare(dossier::kVersionsFolder, Qt::CaseInsensitive) != 0)
                    found << file.absoluteFilePath();
            }
            found.sort();
            packages << found;
        } else {
            missing << input;
        }
    }
    return packages;
}

// A field is quoted only when it holds a comma, a quote, CR or LF, and inner quotes are doubled.
// So a"b becomes "a""b".
QString csvField(const QString& t) {
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')) &&
        !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
        return t;
    QString quoted = t;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A spreadsheet opening the CSV would run a text of a package that starts like a formula; such a
// text is kept as text with a leading apostrophe. (The .xlsx stores strings as strings.)
QString inertText(const QString& t) {
    // "=1+1" becomes "'=1+1". A single "-" stays as it is, while "-5" in a text cell gets the
    // apostrophe. Number cells never pass through here.
    static const QString starts = QStringLiteral("=+@\t\r");
    const bool formula = !t.isEmpty() && (starts.contains(t.front()) ||
                                          (t.front() == QLatin1Char('-') && t.size() > 1));
    return formula ? QLatin1Char('\'') + t : t;
}

bool isSpreadsheet(const QString& output) {
    // Any output that does not end in .xlsx is written as CSV. recapOutputIsValid keeps other
    // endings out before this point.
    return output.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

// Why a write failed, as the user reads it.
Result writeFailed(const QString& file, const QString& reason) {
    return Result::failure(QStringLiteral("%1: %2").arg(file, reason));
}

Result writeCsv(const QString& file, const QStringList& header, const QList<Line>& lines) {
    QFile out(file);
    // NewOnly refuses an existing file. That works because writeOutput always passes a path inside
    // a folder it has just made.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return writeFailed(file, out.errorString());
    QStringList head;
    for (const QString& h : header)
        head << csvField(h);
    // The text is UTF-8 with no byte-order mark, and every row ends with CRLF, the header too.
    QByteArray bytes = head.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const Line& line : lines) {
        QStringList cells;
        for (const Cell& c : line)
            cells << csvField(c.number ? c.text : inertText(c.text));
        bytes += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    // A short write is reported as a full disk when Qt reports a ResourceError, and otherwise with
    // Qt's error string.
    if (out.write(bytes) != bytes.size())
        return writeFailed(file, out.error() == QFileDevice::ResourceError
                                     ? QStringLiteral("ruang disk tidak cukup")
                                     : out.errorString());
    // The file is flushed to disk before writeOutput renames it over the target.
    if (Result r = platform::syncFile(out); !r)
        return writeFailed(file, r.error());
    return Result::success();
}

// A text as a cell of a workbook holds it: a literal "_xHHHH_" escaped (a reader would take it
// for an escaped character), and a text beyond the 32,767 characters of a cell cut with a mark
// that shows it, and said on standard error.
QString workbookText(const QString& t, int row, int column) {
    // Escaping happens before the length check, so the limit counts the added "_x005F_". For
    // example "_x0041_" becomes "_x005F_x0041_", which a reader turns back into the literal
    // "_x0041_".
    static const QRegularExpression escaped(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString out = t;
    out.replace(escaped, QStringLiteral("_x005F_\\1"));
    constexpr qsizetype kCell = 32767;
    static const QString kCut = QStringLiteral(" [...dipotong]");
    if (out.size() > kCell) {
        // The cut keeps 32767 minus the marker's length, so the text plus the marker is exactly
        // 32767 characters.
        out.truncate(kCell - kCut.size());
        out += kCut;
        // row arrives zero-based with the header as row 0. Adding one gives the row number a
        // spreadsheet shows, so the first data line is reported as row 2.
        platform::writeText(platform::Stream::Error,
                            QStringLiteral("bkd-dossier: recap: teks di baris %1 kolom %2 lebih "
                                           "dari 32.767 karakter, dipotong\n")
                                .arg(row + 1)
                                .arg(column + 1));
    }
    return out;
}

// The header row is bold and stays frozen at the top. Empty text cells are not written at all.
void writeSheet(lxw_workbook* book, lxw_worksheet* sheet, const QStringList& header,
                const QList<Line>& lines) {
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    QList<int> widths;
    for (int c = 0; c < header.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), header[c].toUtf8().constData(), bold);
        widths << int(header[c].size());
    }
    worksheet_freeze_panes(sheet, 1, 0);
    for (int r = 0; r < lines.size(); ++r) {
        for (int c = 0; c < lines[r].size(); ++c) {
            const Cell& cell = lines[r][c];
            bool ok = false;
            const double value = cell.number ? cell.text.toDouble(&ok) : 0;
            // A number cell whose text does not parse falls back to a string cell. An empty number
            // cell writes nothing.
            if (cell.number && ok)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), value, nullptr);
            else if (!cell.text.isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                       workbookText(cell.text, r + 1, c).toUtf8().constData(),
                                       nullptr);
            // Only columns that have a header get a width. Each width is the longest text plus 2,
            // capped at 60.
            if (c < widths.size())
                widths[c] = std::max(widths[c], int(cell.text.size()));
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c] + 2, 60),
                             nullptr);
}

Result writeXlsx(const QString& file, const QList<Line>& lines, const QList<Line>& failures) {
    // The workbook library opens its files by narrow names, its temporary ones in the same folder.
    const QByteArray name = platform::libraryPath(file);
    // An empty narrow name means the path cannot be given to the library, so the write is refused
    // with a message asking for another folder.
    QByteArray folder = platform::libraryPath(QFileInfo(file).absolutePath());
    if (name.isEmpty() || folder.isEmpty())
        return writeFailed(QFileInfo(file).absolutePath(),
                           QStringLiteral("nama folder ini tidak dapat dipakai untuk menulis .xlsx; "
                                          "pilih folder lain"));
    lxw_workbook_options options{};
    // tmpdir points into folder's bytes, so folder must stay alive until workbook_close below.
    options.tmpdir = folder.data();
    // The library says its failures in English on standard error: the user reads ours.
    lxw_workbook* book = nullptr;
    {
        const platform::QuietStandardError quiet;
        book = workbook_new_opt(name.constData(), &options);
    }
    if (!book)
        return writeFailed(file, QStringLiteral("buku kerja tidak dapat dibuat"));
    writeSheet(book, workbook_add_worksheet(book, "Rekap"), kHeader, lines);
    writeSheet(book, workbook_add_worksheet(book, "Gagal"),
               {QStringLiteral("Paket"), QStringLiteral("Alasan")}, failures);
    lxw_error closed = LXW_NO_ERROR;
    bool full = false;
    {
        const platform::QuietStandardError quiet;
        closed = workbook_close(book);
        // errno is read at once after the close, inside the quiet scope, to tell a full disk apart
        // from other failures.
        full = errno == ENOSPC;
    }
    if (closed != LXW_NO_ERROR)
        return writeFailed(file, closed == LXW_ERROR_ZIP_FILE_ADD || full
                                     ? QStringLiteral("ruang disk tidak cukup atau file tidak "
                                                      "dapat ditulis")
                                     : QStringLiteral("file .xlsx tidak dapat ditulis"));
    // The library has closed its own handle, so the file is reopened only to sync it to disk
    // before the rename.
    QFile written(file);
    if (!written.open(QIODevice::ReadWrite))
        return writeFailed(file, written.errorString());
    if (Result r = platform::syncFile(written); !r)
        return writeFailed(file, r.error());
    return Result::success();
}

// The output of a run, whole or not at all: written into a folder that this run makes beside
// the target (its own, so nothing planted there is followed), then renamed over the target in
// one step, so that a reader finds the old output or the new one, never none or a mix.
Result writeOutput(const QString& target, const QList<Line>& lines, const QList<Line>& failures) {
    const QFileInfo info(target);
    // The folders of earlier runs for this output that were killed while writing go first; one
    // of a run that still writes is locked and stays.
    const QString prefix = QStringLiteral(".") + info.fileName() + QStringLiteral(".recap-");
    // Stale folders are matched by the prefix ".<name>.recap-" in the target's folder.
    dossier::ScratchFolder::removeStale(info.absolutePath(), prefix);
    const dossier::ScratchFolder own(info.absolutePath() + QLatin1Char('/') + prefix +
                                     QStringLiteral("XXXXXX"));
    if (!own.isValid())
        return writeFailed(info.absolutePath(), QStringLiteral("folder sementara tidak dapat dibuat"));
    // The table is written under the fixed name "out" inside the private folder, and only the
    // rename puts it at the target.
    const QString written = own.filePath(QStringLiteral("out"));
    Result made = Result::success();
    if (isSpreadsheet(target)) {
        made = writeXlsx(written, lines, failures);
    } else {
        // The packages that could not be read are rows of the same table, with their reason.
        QList<Line> all;
        // In the CSV, read lines get an empty 36th cell for "Alasan Gagal". A failure gets its
        // package name, 34 empty cells and its reason, which makes 36 cells as well.
        for (const Line& l : lines)
            all << (Line(l) << text(QString()));
        for (const Line& f : failures) {
            Line line{f.value(0)};
            while (line.size() < kHeader.size())
                line << text(QString());
            all << (line << f.value(1));
        }
        made = writeCsv(written, QStringList(kHeader) << QStringLiteral("Alasan Gagal"), all);
    }
    if (!made)
        return made;
    // The target is touched only when the write succeeded. A failed write leaves any earlier
    // output as it was.
    return platform::replaceFile(written, target);
}

} // namespace

bool recapOutputIsValid(const QString& output) {
    // The extension check ignores case, so "REKAP.CSV" is accepted too.
    return isSpreadsheet(output) || output.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

int recap(const RecapOptions& options) {
    // Status 2 is for wrong usage, before any package is read.
    if (!recapOutputIsValid(options.output) || options.inputs.isEmpty())
        return 2;
    QStringList missing;
    const QStringList packages = packagesIn(options, missing);
    // The vector is sized up front, so each worker writes only the slot of the index it claimed
    // and no lock is needed. The results keep the order of packages whatever the finishing order.
    std::vector<PackageOutcome> outcomes(size_t(packages.size()));
    std::atomic<int> next{0}, done{0};
    std::mutex progress;
    // Progress goes to standard error only for 20 or more packages, at every 50th finished one and
    // at the last. The mutex keeps two progress lines from mixing.
    const bool verbose = packages.size() >= 20;
    auto work = [&] {
        // next++ on the atomic hands each index to exactly one thread. A thread stops once the
        // index it claims is past the end.
        for (int i = next++; i < packages.size(); i = next++) {
            outcomes[size_t(i)] = readPackage(packages[i]);
            const int finished = ++done;
            if (verbose && (finished % 50 == 0 || finished == packages.size())) {
                std::lock_guard lock(progress);
                platform::writeText(platform::Stream::Error,
                                    QStringLiteral("recap: %1/%2 paket\n")
                                        .arg(finished)
                                        .arg(packages.size()));
            }
        }
    };
    std::vector<std::thread> workers;
    // Without a given thread count, the hardware count is used, with at least 1. The calling
    // thread is one worker, so threads - 1 are started, and a count of 1 reads everything on this
    // thread.
    const int threads = options.threads > 0
                            ? options.threads
                            : int(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& w : workers)
        w.join();

    QList<Line> lines, failures;
    for (const QString& m : missing)
        failures << Line{text(m), text(QStringLiteral("file atau folder tidak ditemukan"))};
    // Missing inputs are listed first, then unreadable packages in input order, each with its
    // reason in Indonesian.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i].failure.isEmpty())
            failures << Line{text(QFileInfo(packages[int(i)]).fileName()),
                             text(store::causeInIndonesian(outcomes[i].failure))};
        else
            lines << outcomes[i].lines;
    }
    // If the table cannot be written, the reason goes to standard error and the status is 1.
    if (const Result written = writeOutput(options.output, lines, failures); !written) {
        platform::writeText(platform::Stream::Error,
                            QStringLiteral("bkd-dossier: %1: tabel tidak dapat ditulis (%2)\n")
                                .arg(options.output, store::causeInIndonesian(written.error())));
        return 1;
    }
    platform::writeText(platform::Stream::Out,
                        QStringLiteral("%1: %2 baris dari %3 paket terbaca, %4 tidak terbaca\n")
                            .arg(options.output)
                            .arg(lines.size())
                            .arg(int(packages.size()) - int(failures.size() - missing.size()))
                            .arg(failures.size()));
    // Any failure gives status 1, and a missing input counts as one even though the table is still
    // written.
    return failures.isEmpty() ? 0 : 1;
}

} // namespace bkd::tools
