/*
 * Keeps a lecturer's special-obligation works and the conclusion drawn from them for a three-year
 * period, all in table xy. Work rows carry record kind kWorkRecordKind, and one work may span
 * several rows that share a title and year; worksOf merges those rows into a single Work when
 * reading. ObligationRegister adds, edits, removes and checks works and moves documents into and
 * out of four slots per work. ObligationConclusions sums the weights of works checked with the
 * first kChecks value and stores the verdict and the codes of each year in a record marked
 * 'wajibsimpulan'. That record is found by its first and last year, and the scanned conclusion
 * document is kept there too.
 */
#include "ObligationRegister.h"

#include "dossier/LecturerRecord.h"
#include "evaluation/WorkloadConclusion.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFileInfo>
#include <QHash>

namespace bkd::obligations {

using store::Statement;

namespace {
// Shared by the journal slot captions and the seminar kind's first slot caption.
const QString kArticle = QStringLiteral("Artikel");
const std::array<QString, 4> kJournalSlots = {kArticle, QStringLiteral("Cover Depan"),
                                              QStringLiteral("Daftar Isi"),
                                              QStringLiteral("Lain-Lain")};

// The caption column of document slots 1 to 4, indexed by slot - 1; it is set apart from the name
// and content columns that workSlot gives.
const char* kCaptionColumns[4] = {"ad", "ae", "ag", "aj"};
// Forum values 1 to 4 of a work, in the same index order as Work::forum.
const char* kForumColumns[4] = {"i", "j", "k", "l"};
// Forum captions 1 to 4, stored next to the forum values so that a printed sheet can name each
// row.
const char* kForumCaptionColumns[4] = {"z", "aa", "ab", "ac"};

// The rows of one stored work.
constexpr const char* kWorkRows = "a = :kind AND b = :title AND e = :year";

// Binds the parameter names kWorkRows uses, so every statement built on kWorkRows must go through
// this filter or bind kind, title and year itself.
store::RowFilter workRows(const WorkKey& key) {
    return {kWorkRows, {{"kind", kWorkRecordKind}, {"title", key.title}, {"year", key.year}}};
}

// Slots run from 1 to 4; anything else is refused as Invalid before any statement is built, so
// workSlot's assertion and the slot - 1 indexing are never reached with a bad slot.
Result checkSlot(int slot) {
    return slot >= 1 && slot <= 4
               ? Result::success()
               : Result::with(Result::Status::Invalid, QStringLiteral("no slot %1").arg(slot));
}

// Turns rowids into a comma list for an IN clause, e.g. {7, 12} gives "7,12"; an empty list gives
// an empty string, which is why callers test isEmpty first.
QString rowList(const QList<qint64>& rows) {
    QStringList ids;
    for (qint64 r : rows)
        ids << QString::number(r);
    return ids.join(QLatin1Char(','));
}

// The sixteen values of a whole work.
void bindWork(Statement& st, const Work& w, const QString& lecturerId) {
    // The date column is the year plus "-05-01", e.g. "2021" becomes "2021-05-01", so works()
    // finds the work by string comparison inside its period's from/to range. Documents, their
    // captions and the check are not bound, so an update keeps them.
    st.bind("kind", kWorkRecordKind)
        .bind("b", w.title)
        .bind("e", w.year)
        .bind("f", w.kind)
        .bind("g", w.code)
        .bind("h", w.weight)
        .bind("mulai", w.year + QStringLiteral("-05-01"))
        .bind("id", lecturerId);
    // The forum values and their captions go in pairs under the same index.
    for (int i = 0; i < 4; ++i)
        st.bind(kForumColumns[i], w.forum[size_t(i)])
            .bind(kForumCaptionColumns[i], w.forumCaptions[size_t(i)]);
}

// Matches bindWork's sixteen names one for one; "kind" is bound once and serves both this SET and
// the WHERE a = :kind of the statements that use it.
const char* kWorkAssignments = "a = :kind, b = :b, e = :e, f = :f, g = :g, h = :h, i = :i, "
                               "j = :j, k = :k, l = :l, mulai = :mulai, id = :id, z = :z, "
                               "aa = :aa, ab = :ab, ac = :ac";

// The conclusion record of a period is found by its first year in tahun and its last year in
// semester.
constexpr const char* kConclusionRecord =
    "a = 'wajibsimpulan' AND tahun = :first AND semester = :last";
// Parameter names first and last are reused by the INSERT in ensureRecord, so bindFilter can bind
// that statement too.
store::RowFilter conclusionOf(const Period& p) {
    return {kConclusionRecord,
            {{"first", QString::number(p.first)}, {"last", QString::number(p.last())}}};
}
// The scan sits on the conclusion record, not on a work row, so reusing the name "aj" here does
// not meet slot 4's caption column.
constexpr store::DocumentSlot kScanSlot{"aj", "ak"};
} // namespace

// Built once on first call and kept for the program's life, so pointers from workKind stay valid.
// The order here is the order offeredKinds returns.
const std::vector<WorkKind>& workKinds() {
    static const std::vector<WorkKind> kinds = [] {
        const std::array<QString, 4> journal = {
            QStringLiteral("Nama Jurnal"), QStringLiteral("volume, nomor"),
            QStringLiteral("Impact Factor"), QStringLiteral("Alamat URL")};
        // National journals differ from the international journal forum only in the third caption.
        std::array<QString, 4> national = journal;
        national[2] = QStringLiteral("Akreditasi");
        // An empty fourth entry hides the fourth row or slot.
        const std::array<QString, 4> evidence = {QStringLiteral("Bukti karya"),
                                                 QStringLiteral("Peer Reviewer"),
                                                 QStringLiteral("Lain-Lain"), QString()};
        // The fields are name, code, weight, offered, seniorLecturerOnly, scopeChooser, forum
        // captions and slot captions. The two national journals are marked for "Lektor Kepala"
        // only, and the last kind is never offered.
        return std::vector<WorkKind>{
            {QStringLiteral("Jurnal Internasional Bereputasi"), "M3", "3", true, false, false,
             journal, kJournalSlots},
            {QStringLiteral("Jurnal Internasional"), "M1", "1", true, false, false, journal,
             kJournalSlots},
            {QStringLiteral("Seminar Internasional Terindeks"),
             "M4",
             "1",
             true,
             false,
             false,
             {QStringLiteral("Nama Seminar"), QStringLiteral("Tempat Seminar"),
              QStringLiteral("Penyelenggara"), QStringLiteral("Alamat URL")},
             {kArticle, QStringLiteral("Cover Depan Prosiding"),
              QStringLiteral("Daftar Isi Prosiding"), QStringLiteral("Lain-Lain")}},
            {QStringLiteral("Jurnal Nasional Terakreditasi"), "M5", "3", true, true, false,
             national, kJournalSlots},
            {QStringLiteral("Jurnal Nasional"), "M6", "1", true, true, false, national,
             kJournalSlots},
            {QStringLiteral("Paten"),
             "P",
             "1",
             true,
             false,
             true,
             {QStringLiteral("Jenis HKI"), QStringLiteral("No. Sertifikat"),
              QStringLiteral("Alamat URL"), QString()},
             {QStringLiteral("Sertifikat"), QStringLiteral("Deskripsi Paten"),
              QStringLiteral("Lain-Lain"), QString()}},
            {QStringLiteral("Buku"),
             "B",
             "1",
             true,
             false,
             true,
             {QStringLiteral("Publikasi"), QStringLiteral("Penerbit"), QStringLiteral("Alamat"),
              QStringLiteral("ISBN")},
             {QStringLiteral("Buku"), QStringLiteral("cover"), QStringLiteral("Daftar Isi"),
              QStringLiteral("Lain-Lain")}},
            {QStringLiteral("Karya Monumental"),
             "M2",
             "1",
             true,
             false,
             true,
             {QStringLiteral("Lingkup Kegiatan"), QStringLiteral("Tempat Publikasi"), QString(),
              QString()},
             evidence},
            {QStringLiteral("Menyebarluaskan Gagasan"),
             QString(),
             QString(),
             false,
             false,
             true,
             {QStringLiteral("Lingkup Publikasi"), QStringLiteral("Tempat Publikasi"), QString(),
              QString()},
             evidence},
        };
    }();
    return kinds;
}

// Linear search by exact name; nullptr when no kind matches.
const WorkKind* workKind(const QString& name) {
    for (const WorkKind& k : workKinds())
        if (k.name == name)
            return &k;
    return nullptr;
}

// Only the two positions tested here get any kinds. "Lektor Kepala" gets all 8 offered kinds, and
// "Profesor" gets the 6 that are not senior-only; any other position gets an empty list.
QStringList offeredKinds(const QString& functionalPosition) {
    const bool senior = functionalPosition == QLatin1String("Lektor Kepala");
    if (!senior && functionalPosition != QLatin1String("Profesor"))
        return {};
    QStringList names;
    for (const WorkKind& k : workKinds())
        if (k.offered && (senior || !k.seniorLecturerOnly))
            names << k.name;
    return names;
}

// Leading and trailing spaces are trimmed. The 9997 limit keeps last() = first + 2 at four digits,
// e.g. 9997 gives a period ending in 9999.
std::optional<Period> periodStarting(const QString& year) {
    bool ok = false;
    const int first = year.trimmed().toInt(&ok);
    if (!ok || first < 1000 || first > 9997)
        return std::nullopt;
    return Period{first};
}

// 19 entries, 2012 through 2030 inclusive.
QStringList startYears() {
    QStringList years;
    for (int y = 2012; y <= 2030; ++y)
        years << QString::number(y);
    return years;
}

// Name and content columns of each slot; the caption columns are in kCaptionColumns.
store::DocumentSlot workSlot(int slot) {
    static constexpr store::DocumentSlot kSlots[4] = {
        {"m", "n"}, {"p", "q"}, {"s", "t"}, {"ah", "ai"}};
    // Checked only in debug builds, so callers must stay within 1..4; every caller in this file
    // runs checkSlot first.
    Q_ASSERT(slot >= 1 && slot <= 4);
    return kSlots[slot - 1];
}

namespace {
// The text columns of a work, in the order they are selected.
constexpr const char* kWorkColumns = "b, e, f, g, h, i, j, k, l, z, aa, ab, ac, m, p, s, ah, ad, "
                                     "ae, ag, aj, u";

// Fills what `into` lacks from another row of the same work.
void fillFrom(Work& into, const Work& row) {
    // Only empty fields are filled, so the first row that carries a value wins.
    auto take = [](QString& to, const QString& from) {
        if (to.isEmpty())
            to = from;
    };
    take(into.kind, row.kind);
    take(into.code, row.code);
    take(into.weight, row.weight);
    take(into.check, row.check);
    // Forum values and captions are taken field by field, whereas a document's name and caption
    // move together.
    for (size_t i = 0; i < 4; ++i) {
        take(into.forum[i], row.forum[i]);
        take(into.forumCaptions[i], row.forumCaptions[i]);
        // A slot's name and caption come from the row that holds its document.
        if (into.documents[i].isEmpty()) {
            into.documents[i] = row.documents[i];
            into.documentCaptions[i] = row.documentCaptions[i];
        }
    }
}

// The works of the rows a statement over kWorkColumns finds, in the order of their first rows.
// A work is its title and year: every row that carries them adds to the one work.
ResultOf<QList<Work>> worksOf(Statement& st) {
    // Works are appended in the order their first row comes, and seen maps each title/year to its
    // index in out.
    QList<Work> out;
    QHash<QPair<QString, QString>, qsizetype> seen;
    // Slot name columns in slot order, the same as workSlot's nameColumn entries.
    const char* documents[4] = {"m", "p", "s", "ah"};
    const Result read = st.forEach([&] {
        Work w;
        w.title = st.text("b");
        w.year = st.text("e");
        w.kind = st.text("f");
        w.code = st.text("g");
        w.weight = st.text("h");
        for (int i = 0; i < 4; ++i) {
            w.forum[size_t(i)] = st.text(kForumColumns[i]);
            w.forumCaptions[size_t(i)] = st.text(kForumCaptionColumns[i]);
            w.documents[size_t(i)] = st.text(documents[i]);
            w.documentCaptions[size_t(i)] = st.text(kCaptionColumns[i]);
        }
        w.check = st.text("u");
        const auto key = qMakePair(w.title, w.year);
        // A later row of a known work only fills gaps in the earlier one; it never adds a second
        // entry.
        if (const auto it = seen.constFind(key); it != seen.cend()) {
            fillFrom(out[*it], w);
            return;
        }
        seen.insert(key, out.size());
        out << w;
    });
    // A failed read drops the partial list and returns only the error.
    if (!read)
        return read;
    return out;
}
} // namespace

// Produces 22 entries, one for each column in kWorkColumns, keyed by column name.
QHash<QString, QString> storedColumns(const Work& w) {
    QHash<QString, QString> row = {{QStringLiteral("b"), w.title}, {QStringLiteral("e"), w.year},
                                   {QStringLiteral("f"), w.kind},  {QStringLiteral("g"), w.code},
                                   {QStringLiteral("h"), w.weight}, {QStringLiteral("u"), w.check}};
    const char* documents[4] = {"m", "p", "s", "ah"};
    for (size_t i = 0; i < 4; ++i) {
        row.insert(QLatin1String(kForumColumns[i]), w.forum[i]);
        row.insert(QLatin1String(kForumCaptionColumns[i]), w.forumCaptions[i]);
        row.insert(QLatin1String(documents[i]), w.documents[i]);
        row.insert(QLatin1String(kCaptionColumns[i]), w.documentCaptions[i]);
    }
    return row;
}

// Both callables capture db by reference, so the database must outlive the returned sources.
reports::PrintedSources printedSources(store::Database& db) {
    return {[&db](const QString& academicYear, const QString& semester) {
                return evaluation::ConclusionService(db).printedRecord(academicYear, semester);
            },
            [&db](const QString& startYear) { return printedWorks(db, startYear); }};
}

ResultOf<QList<QHash<QString, QString>>> printedWorks(store::Database& db,
                                                      const QString& startYear) {
    QList<QHash<QString, QString>> rows;
    // A start year that is not a year gives an empty list with success, not an error.
    const std::optional<Period> period = periodStarting(startYear);
    if (!period)
        return rows;
    ResultOf<QList<Work>> works = ObligationRegister(db).works(*period);
    if (!works)
        return Result(works);
    for (const Work& w : works.value())
        rows << storedColumns(w);
    return rows;
}

ResultOf<QList<Work>> ObligationRegister::works(const Period& period) {
    // Rows are selected by their date column, so a work shows up only if its stored year places it
    // in the period. Ordering by year and then rowid keeps each year's works in insertion order
    // after merging.
    Statement st(m_db, QStringLiteral("SELECT %1 FROM xy WHERE a = :kind AND mulai >= :from AND "
                                      "mulai <= :to ORDER BY e, rowid")
                           .arg(QLatin1String(kWorkColumns)));
    st.bind("kind", kWorkRecordKind).bind("from", period.from()).bind("to", period.to());
    return worksOf(st);
}

// No identity record gives an empty start year as success; any other failure is passed on.
ResultOf<QString> ObligationRegister::storedStartYear() {
    const ResultOf<dossier::IdentityRecord> record = dossier::LecturerRecord(m_db).read();
    if (record.status() == Result::Status::NothingMatched)
        return QString();
    if (!record)
        return Result(record);
    return record.value().periodFirst;
}

// Stores the period as its date bounds and its first and last years, e.g. first 2020 gives
// "2020-01-01", "2022-12-31", "2020" and "2022".
Result ObligationRegister::storePeriod(const Period& period) {
    return dossier::LecturerRecord(m_db).storePeriod(period.from(), period.to(),
                                                     QString::number(period.first),
                                                     QString::number(period.last()));
}

Result ObligationRegister::add(const Work& work, const QString& lecturerId,
                               const QList<qint64>& uploadedRows) {
    // Title, year and kind must all be present; without kind the work would lose its forum and
    // slot captions.
    if (work.title.isEmpty() || work.year.isEmpty() || work.kind.isEmpty())
        return Result::with(Result::Status::Incomplete);
    // No uploads came first, so one new row holds the whole work.
    if (uploadedRows.isEmpty()) {
        Statement st(m_db, "INSERT INTO xy (a, b, e, f, g, h, i, j, k, l, mulai, id, z, aa, ab, "
                           "ac) VALUES (:kind, :b, :e, :f, :g, :h, :i, :j, :k, :l, :mulai, :id, "
                           ":z, :aa, :ab, :ac)");
        bindWork(st, work, lecturerId);
        return st.run();
    }
    // Only the rows this add made: another work with a file of the same name stays as it is.
    Statement st(m_db, QStringLiteral("UPDATE xy SET %1 WHERE a = :kind AND rowid IN (%2)")
                           .arg(QLatin1String(kWorkAssignments), rowList(uploadedRows)));
    bindWork(st, work, lecturerId);
    return st.run();
}

Result ObligationRegister::update(const WorkKey& key, const Work& work, const QString& lecturerId) {
    // A work without its kind loses its forum captions and document slots: never written.
    if (work.title.isEmpty() || work.year.isEmpty() || work.kind.isEmpty())
        return Result::with(Result::Status::Incomplete);
    // The WHERE uses the old key while SET binds the new title and year, so renaming moves every
    // row of the work together.
    Statement st(m_db, QStringLiteral("UPDATE xy SET %1 WHERE a = :kind AND b = :title AND "
                                      "e = :year")
                           .arg(QLatin1String(kWorkAssignments)));
    bindWork(st, work, lecturerId);
    return st.bind("title", key.title).bind("year", key.year).run();
}

Result ObligationRegister::remove(const WorkKey& key) {
    // Deletes every row of the work, which also drops its documents since they live on those rows.
    Statement st(m_db, QStringLiteral("DELETE FROM xy WHERE %1").arg(QLatin1String(kWorkRows)));
    store::bindFilter(st, workRows(key));
    return st.run();
}

Result ObligationRegister::setCheck(const WorkKey& key, const QString& check) {
    // Applies the check to all rows of the work, so whichever row worksOf reads first gives the
    // same value.
    Statement st(m_db,
                 QStringLiteral("UPDATE xy SET u = :u WHERE %1").arg(QLatin1String(kWorkRows)));
    store::bindFilter(st, workRows(key));
    return st.bind("u", check).run();
}

Result ObligationRegister::upload(const WorkKey& key, int slot, const QString& file,
                                  const QString& caption) {
    if (Result r = checkSlot(slot); !r)
        return r;
    // The document and its caption are written in one transaction; an early return skips commit.
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    // Stores the file into the slot's columns on every row matching the work's kind, title and
    // year, under the file's base name.
    if (Result stored = store::storeDocument(m_db, workSlot(slot), QFileInfo(file).fileName(), file,
                                             workRows(key));
        !stored)
        return stored;
    // The slot's caption column is chosen by index, e.g. slot 2 writes column "ae".
    Statement st(m_db,
                 QStringLiteral("UPDATE xy SET %1 = :caption WHERE %2")
                     .arg(QLatin1String(kCaptionColumns[slot - 1]), QLatin1String(kWorkRows)));
    store::bindFilter(st, workRows(key));
    if (Result r = st.bind("caption", caption).run(); !r)
        return r;
    return tx.commit();
}

ResultOf<qint64> ObligationRegister::uploadNew(const Work& work, int slot, const QString& file,
                                               const QString& caption) {
    if (Result r = checkSlot(slot); !r)
        return r;
    // Kind is not required here, unlike add, because the row only has to exist until add completes
    // it.
    if (work.title.isEmpty() || work.year.isEmpty())
        return Result::with(Result::Status::Incomplete);
    // The row gets only the key columns, the kind, the date and the slot caption; the returned
    // rowid is what a later add or removeDocument passes in as uploadedRows.
    return store::insertWithDocument(m_db,
                                     {{"a", kWorkRecordKind},
                                      {"b", work.title},
                                      {"e", work.year},
                                      {"f", work.kind},
                                      {"mulai", work.year + QStringLiteral("-05-01")},
                                      {kCaptionColumns[slot - 1], caption}},
                                     workSlot(slot), QFileInfo(file).fileName(), file);
}

Result ObligationRegister::removeDocument(const WorkKey& key, const QList<qint64>& uploadedRows,
                                          int slot) {
    if (Result r = checkSlot(slot); !r)
        return r;
    const store::DocumentSlot s = workSlot(slot);
    QStringList which;
    // Either a non-empty title or a non-empty year selects the stored work's rows by both.
    if (!key.title.isEmpty() || !key.year.isEmpty())
        which << QStringLiteral("(b = :title AND e = :year)");
    if (!uploadedRows.isEmpty())
        which << QStringLiteral("rowid IN (%1)").arg(rowList(uploadedRows));
    // With no key and no uploaded rows, nothing is cleared and the database is left alone.
    if (which.isEmpty())
        return Result::with(Result::Status::NothingMatched);
    // Clears the slot's name, content and caption on rows that match the key or the rowid list,
    // always restricted to work rows.
    Statement st(m_db, QStringLiteral("UPDATE xy SET %1 = '', %2 = '', %3 = '' WHERE a = :kind "
                                      "AND (%4)")
                           .arg(QLatin1String(s.nameColumn), QLatin1String(s.contentColumn),
                                QLatin1String(kCaptionColumns[slot - 1]),
                                which.join(QStringLiteral(" OR "))));
    st.bind("kind", kWorkRecordKind);
    // Binds title and year only when the clause that uses them was added above.
    if (!key.title.isEmpty() || !key.year.isEmpty())
        st.bind("title", key.title).bind("year", key.year);
    return st.run();
}

Result ObligationRegister::download(const WorkKey& key, int slot, const QString& storedName,
                                    const QString& folder) {
    if (Result r = checkSlot(slot); !r)
        return r;
    // Reads the document from the work's rows into folder under the given stored name.
    return store::fetchDocumentInto(m_db, workSlot(slot), workRows(key), storedName, folder);
}

QString ObligationConclusion::text() const {
    // The wording depends only on met.
    return met ? QStringLiteral("Kesimpulan: Memenuhi syarat UU")
               : QStringLiteral("Kesimpulan: Tidak memenuhi syarat UU");
}

ResultOf<ObligationConclusion> ObligationConclusions::evaluate(const Period& period) {
    ObligationConclusion c;
    // Each year is read separately by its stored year text, e.g. period 2020 reads "2020", "2021"
    // and "2022".
    for (int y = 0; y < 3; ++y) {
        Statement st(m_db, QStringLiteral("SELECT %1 FROM xy WHERE a = :kind AND e = :year "
                                          "ORDER BY rowid")
                               .arg(QLatin1String(kWorkColumns)));
        st.bind("kind", kWorkRecordKind).bind("year", QString::number(period.first + y));
        ResultOf<QList<Work>> works = worksOf(st);
        if (!works)
            return Result(works);
        // Each work once, with its weight, however many rows carry it. A weight that is no
        // number, or that would carry the year's sum or the total out of range, is not counted
        // and is said.
        for (const Work& w : works.value()) {
            // Only works whose check is the first kChecks value count; any other check, or none,
            // is skipped.
            if (w.check != kChecks.front())
                continue;
            // The code is listed even when the weight turns out empty or cannot be counted.
            c.codes[size_t(y)] << w.code;
            if (w.weight.trimmed().isEmpty())
                continue;
            // Both sums are tried before either is stored, so a weight counts in both the year and
            // the total or in neither.
            const auto weight = evaluation::Decimal::parse(w.weight);
            const auto year = weight ? evaluation::Decimal::sum(c.sums[size_t(y)], *weight)
                                     : std::nullopt;
            const auto total = weight ? evaluation::Decimal::sum(c.total, *weight) : std::nullopt;
            if (!year || !total) {
                ++c.uncounted;
                continue;
            }
            c.sums[size_t(y)] = *year;
            c.total = *total;
        }
    }
    // Met only above 2, e.g. weights 1 and 1.5 total 2.5 and meet it, while exactly 2 does not.
    c.met = c.total > evaluation::Decimal::fromInt(2);
    return c;
}

ResultOf<std::optional<bool>>
ObligationConclusions::storedAgrees(const Period& period, const ObligationConclusion& conclusion) {
    Statement st(m_db, QStringLiteral("SELECT b1, a1, a2, a3 FROM xy WHERE %1 ORDER BY rowid LIMIT 1")
                           .arg(QLatin1String(kConclusionRecord)));
    store::bindFilter(st, conclusionOf(period));
    std::optional<bool> agrees;
    const Result read = st.forEach([&] {
        // A record with an empty b1 was made by ensureRecord but never saved, so agrees stays
        // empty.
        if (st.text("b1").isEmpty())
            return;
        const char* lists[3] = {"a1", "a2", "a3"};
        agrees = st.text("b1") == conclusion.code();
        // Each stored list must equal the codes joined by ';' with a trailing ';', the format save
        // writes, e.g. "M3;P;". An empty list must be stored as an empty string.
        for (int y = 0; y < 3; ++y)
            *agrees = *agrees && st.text(lists[y]) ==
                                     conclusion.codes[size_t(y)].join(QLatin1Char(';')) +
                                         (conclusion.codes[size_t(y)].isEmpty()
                                              ? QString()
                                              : QStringLiteral(";"));
    });
    if (!read)
        return read;
    return agrees;
}

ResultOf<bool> ObligationConclusions::ensureRecord(const Period& period,
                                                   const QString& lecturerId) {
    {
        Statement st(m_db, QStringLiteral("SELECT 1 FROM xy WHERE %1 LIMIT 1")
                               .arg(QLatin1String(kConclusionRecord)));
        store::bindFilter(st, conclusionOf(period));
        bool found = false;
        // Any row found means the record exists; a failed read is returned before any insert.
        if (Result r = st.forEach([&] { found = true; }); !r)
            return r;
        if (found)
            return false;
    }
    Statement insert(m_db, "INSERT INTO xy (a, tahun, semester, id) VALUES ('wajibsimpulan', "
                           ":first, :last, :id)");
    // The filter's first and last values bind the INSERT's :first and :last.
    store::bindFilter(insert, conclusionOf(period));
    if (Result r = insert.bind("id", lecturerId).run(); !r)
        return r;
    return true;
}

Result ObligationConclusions::save(const Period& period, const ObligationConclusion& c,
                                   const QString& position, const QString& identityLine,
                                   const QString& fullName, const QString& lecturerId) {
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    // Creates the record inside the same transaction, so a failed update below never commits an
    // empty record.
    if (ResultOf<bool> made = ensureRecord(period, lecturerId); !made)
        return made;
    {
        // a4 and a5 are always cleared; a1 to a3 take each year's codes.
        Statement st(m_db, QStringLiteral("UPDATE xy SET b = :b, a1 = :a1, a2 = :a2, a3 = :a3, "
                                          "a4 = '', a5 = '', b1 = :b1, c1 = :c1, c2 = :c2, "
                                          "w = :w WHERE %1")
                               .arg(QLatin1String(kConclusionRecord)));
        store::bindFilter(st, conclusionOf(period));
        const char* lists[3] = {"a1", "a2", "a3"};
        for (int y = 0; y < 3; ++y) {
            QString codes;
            // Each code is followed by ';', giving the format storedAgrees compares against.
            for (const QString& code : c.codes[size_t(y)])
                codes += code + QLatin1Char(';');
            st.bind(lists[y], codes);
        }
        st.bind("b", c.text())
            .bind("b1", c.code())
            .bind("c1", position)
            .bind("c2", identityLine)
            .bind("w", fullName);
        if (Result r = st.run(); !r)
            return r;
    }
    {
        // The identity record carries the last conclusion for the sheet.
        if (Result r = dossier::LecturerRecord(m_db).storeObligationConclusion(c.text()); !r)
            return r;
    }
    return tx.commit();
}

ResultOf<QPair<QString, QString>> ObligationConclusions::identity() {
    const ResultOf<dossier::IdentityRecord> record = dossier::LecturerRecord(m_db).read();
    // Without an identity record, both fields come back empty as success.
    if (record.status() == Result::Status::NothingMatched)
        return QPair<QString, QString>();
    if (!record)
        return Result(record);
    const dossier::IdentityRecord& r = record.value();
    // The first field joins the lecturer's nidn and certificate number through
    // dossier::joinedNumbers.
    return QPair<QString, QString>{dossier::joinedNumbers(r.lecturer.nidn, r.lecturer.certificateNumber),
                                   r.fullName};
}

ResultOf<QString> ObligationConclusions::scanName(const Period& period) {
    // Reads the scan's stored name from the period's conclusion record.
    return store::documentName(m_db, kScanSlot, conclusionOf(period));
}

Result ObligationConclusions::uploadScan(const Period& period, const QString& file,
                                         const QString& lecturerId) {
    // The scan and the lecturer id are written in one transaction, which is committed only if both
    // succeed.
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    if (Result stored = store::storeDocument(m_db, kScanSlot, QFileInfo(file).fileName(), file,
                                             conclusionOf(period));
        !stored)
        return stored;
    Statement st(
        m_db,
        QStringLiteral("UPDATE xy SET id = :id WHERE %1").arg(QLatin1String(kConclusionRecord)));
    store::bindFilter(st, conclusionOf(period));
    if (Result r = st.bind("id", lecturerId).run(); !r)
        return r;
    return tx.commit();
}

Result ObligationConclusions::downloadScan(const Period& period, const QString& storedName,
                                           const QString& folder) {
    // Fetches the period's scan into folder under storedName.
    return store::fetchDocumentInto(m_db, kScanSlot, conclusionOf(period), storedName, folder);
}

} // namespace bkd::obligations
