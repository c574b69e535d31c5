/*
 * Checks which gaps the completeness check reports for a dossier that starts complete, with rows
 * of the single table xy changed through SQL. SetUp builds the complete dossier file in a
 * temporary workspace and then points the database at it. Each test alters rows and compares the
 * resulting gaps, either as texts or as whole Gap values with their place and item number. The
 * per-case test wraps every change in a savepoint that it rolls back, so each case sees exactly
 * one change.
 */
#include "completeness/Completeness.h"

#include "evaluation/WorkloadConclusion.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/CompleteDossier.h"

#include <gtest/gtest.h>

using namespace bkd;
using completeness::Gap;
using completeness::Place;

namespace {

// A complete dossier, changed one thing at a time.
class CompletenessTest : public ::testing::Test {
protected:
    // The file must exist before setPath, so every test starts from the complete state. An ASSERT
    // here stops the test body from running against a missing dossier.
    void SetUp() override {
        ASSERT_TRUE(test::makeCompleteDossier(file));
        db.setPath(file);
    }

    // The SQL text goes into the failure message, so a statement that fails names itself.
    void run(const char* sql) { ASSERT_TRUE(store::Statement(db, sql).run()) << sql; }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void. A failed check still reports its error text.
    QStringList gapTexts() {
        const ResultOf<QList<Gap>> gaps = completeness::CompletenessCheck(db).gaps();
        EXPECT_TRUE(gaps) << gaps.error().toStdString();
        QStringList texts;
        for (const Gap& g : gaps.value())
            texts << g.text;
        return texts;
    }

    // ws is declared before file because file is initialised from ws, and members are initialised
    // in declaration order.
    test::TempWorkspace ws;
    QString file = ws.path(QStringLiteral("ds.dat"));
    store::Database db;
};

// An empty gap list is what "complete" means here. gapLines turns that empty list into the single
// line shown to the user, and the failure message lists any gap texts that did appear.
TEST_F(CompletenessTest, ACompleteDossierSaysDataLengkap) {
    const ResultOf<QList<Gap>> gaps = completeness::CompletenessCheck(db).gaps();
    ASSERT_TRUE(gaps);
    EXPECT_TRUE(gaps.value().isEmpty()) << gapTexts().join('\n').toStdString();
    EXPECT_EQ(completeness::gapLines(gaps.value()), QStringList{"Data lengkap"});
}

// Each thing missing alone gives exactly its entry, named as the lecturer reads it.
TEST_F(CompletenessTest, EachMissingThingGivesItsEntry) {
    // Each case pairs one SQL change with the gap texts it must produce, in order. An empty list
    // means the change leaves nothing missing: for example, the research row whose m is emptied
    // but whose p names another document.
    const struct Case {
        const char* change;
        QStringList expected;
    } cases[] = {
        {"UPDATE xy SET c = '' WHERE a = 'IDENTITAS DOSEN'", {"Identitas: NIDN belum diisi"}},
        {"UPDATE xy SET b = ' ' WHERE a = 'IDENTITAS DOSEN'",
         {"Identitas: NIP/No. Kepeg belum diisi"}},
        {"UPDATE xy SET ag = NULL WHERE a = 'IDENTITAS DOSEN'",
         {"Identitas: No. Sertifikat belum diisi"}},
        {"UPDATE xy SET u = '' WHERE a = 'IDENTITAS DOSEN'",
         {"Identitas: jenis dosen belum dipilih"}},
        // A target gone changes what the rules give: the saved conclusion no longer says it.
        {"UPDATE xy SET b5 = '' WHERE a = 'IDENTITAS DOSEN'",
         {"Identitas: target SKS belum ada (pilih jenis dosen lalu simpan)",
          "Kesimpulan kinerja belum diperbarui sejak kegiatan diubah"}},
        {"UPDATE xy SET set1 = '' WHERE a = 'IDENTITAS DOSEN'", {"Identitas: foto belum diunggah"}},
        {"UPDATE xy SET ac = '' WHERE a = 'IDENTITAS DOSEN'",
         {"Identitas: no. registrasi asesor 2 belum diisi"}},
        {"UPDATE xy SET b = '' WHERE a = 'KINERJA BIDANG PENDIDIKAN'",
         {"Pendidikan no. 1: jenis kegiatan belum diisi"}},
        {"UPDATE xy SET m = '' WHERE a = 'KINERJA BIDANG PENELITIAN'",
         {"Penelitian no. 1: belum ada dokumen bukti penugasan"}},
        {"UPDATE xy SET m = '', p = 'sk-lain.pdf' WHERE a = 'KINERJA BIDANG PENELITIAN'", {}},
        {"UPDATE xy SET e = 'dua' WHERE a = 'KINERJA BIDANG PENGABDIAN MASYARAKAT'",
         {"Pengabdian Masyarakat no. 1: SKS beban kerja kosong atau bukan angka"}},
        {"UPDATE xy SET f = '' WHERE a = 'KINERJA PENUNJANG LAINNYA'",
         {"Penunjang no. 1: masa pelaksanaan tugas belum diisi"}},
        {"UPDATE xy SET g = '' WHERE a = 'KINERJA BIDANG PENDIDIKAN'",
         {"Pendidikan no. 1: bukti kinerja belum diisi"}},
        {"UPDATE xy SET ae = '' WHERE a = 'KINERJA BIDANG PENDIDIKAN'",
         {"Pendidikan no. 1: belum ada dokumen bukti kinerja"}},
        {"UPDATE xy SET j = '' WHERE a = 'KINERJA BIDANG PENDIDIKAN'",
         {"Pendidikan no. 1: SKS kinerja kosong atau bukan angka"}},
        {"UPDATE xy SET i = NULL WHERE a = 'KINERJA BIDANG PENELITIAN'",
         {"Penelitian no. 1: belum ada rekomendasi asesor"}},
        {"DELETE FROM xy WHERE a = 'KINERJA PENUNJANG LAINNYA'",
         {"Belum ada kegiatan bidang penunjang"}},
        // Items of another semester are not this one's.
        {"UPDATE xy SET semester = 'Genap' WHERE a = 'KINERJA PENUNJANG LAINNYA'",
         {"Belum ada kegiatan bidang penunjang"}},
        {"UPDATE xy SET h = '3' WHERE a = 'KINERJA BIDANG PENDIDIKAN'",
         {"Kesimpulan kinerja belum diperbarui sejak kegiatan diubah"}},
        {"DELETE FROM xy WHERE a = 'kesimpulan'", {"Kesimpulan kinerja belum disimpan"}},
        // A record made for a save that never came holds no conclusion.
        {"UPDATE xy SET b1 = '' WHERE a = 'kesimpulan'", {"Kesimpulan kinerja belum disimpan"}},
        {"UPDATE xy SET no = 'Profesor' WHERE a = 'IDENTITAS DOSEN'",
         {"Kewajiban khusus: periode tiga tahun belum dipilih"}},
    };
    // The cases are independent only because of the savepoint. Without the rollback, the changes
    // would pile up and later cases would report several gaps.
    for (const Case& c : cases) {
        // Names the SQL of this iteration in any failure raised inside it.
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(db.execute("SAVEPOINT change"));
        run(c.change);
        EXPECT_EQ(gapTexts(), c.expected);
        // ROLLBACK TO undoes the change but keeps the savepoint. RELEASE then drops it, so the
        // next SAVEPOINT of the same name starts afresh.
        ASSERT_TRUE(db.execute("ROLLBACK TO change"));
        ASSERT_TRUE(db.execute("RELEASE change"));
    }
}

// A professor's period, a work of it without any document, and its conclusion not saved, then
// saved, then out of date.
TEST_F(CompletenessTest, SpecialObligationsOfAProfessor) {
    // The identity's tahun and semester are given the period's two years here. The conclusion row
    // inserted later carries the same pair.
    run("UPDATE xy SET no = 'Profesor', tahun = '2015', semester = '2017' "
        "WHERE a = 'IDENTITAS DOSEN'");
    // The work has no m value, which produces the missing-document gap for it. No wajibsimpulan
    // row exists yet, which produces the unsaved-conclusion gap.
    ASSERT_TRUE(test::insertRow(db, {{"a", "KEWAJIBAN KHUSUS PROFESOR"},
                                     {"b", "Jurnal A"},
                                     {"e", "2015"},
                                     {"g", "JIB"},
                                     {"h", "3"},
                                     {"mulai", "2015-05-01"},
                                     {"u", "Memenuhi"}}));
    EXPECT_EQ(gapTexts(), (QStringList{"Kewajiban khusus: karya \"Jurnal A\" (2015) belum ada "
                                       "dokumen",
                                       "Kesimpulan kewajiban khusus belum disimpan"}));
    run("UPDATE xy SET m = 'jurnal.pdf' WHERE b = 'Jurnal A'");
    // Adding a document to the work and saving a conclusion row with the identity's tahun and
    // semester clears both gaps.
    ASSERT_TRUE(test::insertRow(db, {{"a", "wajibsimpulan"},
                                     {"tahun", "2015"},
                                     {"semester", "2017"},
                                     {"b1", "M"},
                                     {"a1", "JIB;"}}));
    EXPECT_EQ(gapTexts(), QStringList());
    // Changing the work's u after the conclusion was saved marks that conclusion as out of date.
    run("UPDATE xy SET u = 'Tidak memenuhi' WHERE b = 'Jurnal A'");
    EXPECT_EQ(gapTexts(),
              QStringList{"Kesimpulan kewajiban khusus belum diperbarui sejak karya diubah"});
}

// Entries come as the menu leads through the dossier, each with where it is mended.
TEST_F(CompletenessTest, EntriesFollowTheMenuAndSayWhereTheyAreMended) {
    // Changing h on an activity makes the saved conclusion stale, just as h = '3' does in the
    // per-case test. Emptying ae adds the missing-document gap.
    run("UPDATE xy SET h = '5', ae = '' WHERE a = 'KINERJA BIDANG PENGABDIAN MASYARAKAT'");
    // The last number an item can have is looked at as the first.
    run("UPDATE xy SET no = '10' WHERE a = 'KINERJA BIDANG PENELITIAN'");
    run("UPDATE xy SET b = '' WHERE a = 'KINERJA BIDANG PENELITIAN'");
    run("UPDATE xy SET set1 = '' WHERE a = 'IDENTITAS DOSEN'");
    const QList<Gap> gaps = completeness::CompletenessCheck(db).gaps().value();
    // The gaps come out as Identity, Research, CommunityService, Conclusions, not in the order the
    // changes were made. Entries that belong to no item carry 0 as their number; item entries
    // carry the item's no.
    EXPECT_EQ(gaps, (QList<Gap>{
                        {Place::Identity, 0, "Identitas: foto belum diunggah"},
                        {Place::Research, 10, "Penelitian no. 10: jenis kegiatan belum diisi"},
                        {Place::CommunityService, 1,
                         "Pengabdian Masyarakat no. 1: belum ada dokumen bukti kinerja"},
                        {Place::Conclusions, 0,
                         "Kesimpulan kinerja belum diperbarui sejak kegiatan diubah"},
                    }));
    // Another year and semester, asked for: nothing of it is there.
    const QList<Gap> other = completeness::CompletenessCheck(db).gaps("2020/2021", "Genap").value();
    // The fixture holds nothing for this year and semester, so six gaps appear. Entry 1 reports
    // the missing education activities, and the last entry reports the missing conclusion.
    ASSERT_EQ(other.size(), 6);
    EXPECT_EQ(other[1].text, "Belum ada kegiatan bidang pendidikan");
    EXPECT_EQ(other.last().text, "Kesimpulan kinerja belum disimpan");
}

// A dossier whose identity was never saved lists what the identity lacks, not a failure.
TEST_F(CompletenessTest, ADossierWithoutItsIdentityListsWhatItLacks) {
    // With the identity row deleted, the check still succeeds. The identity fields are reported as
    // unfilled, starting with the name.
    run("DELETE FROM xy WHERE a = 'IDENTITAS DOSEN'");
    const ResultOf<QList<Gap>> gaps = completeness::CompletenessCheck(db).gaps();
    ASSERT_TRUE(gaps) << gaps.error().toStdString();
    const QStringList texts = gapTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "Identitas: nama belum diisi");
    EXPECT_TRUE(texts.contains("Identitas: no. registrasi asesor 2 belum diisi"));
}

} // namespace
