/*
 * Supplies the fixed data and small rules behind a workload item: the activity categories offered
 * for each of the four workload kinds, the rule that sets an item's achieved and performance SKS
 * from its recommendation, and the test for characters an SKS box accepts. Each function reads
 * only its arguments and the header's constants and keeps no state, so callers may use them in any
 * order.
 */
#include "Catalogues.h"

namespace bkd::workload {

namespace {
// Joins code letter, separator and title into one catalogue line, the title read as UTF-8; for
// example entry('B', k3, "Membimbing Seminar") gives "B", three spaces, then the title.
QString entry(char code, const char* separator, const char* title) {
    return QLatin1Char(code) + QLatin1String(separator) + QString::fromUtf8(title);
}
// The separators that follow the code letter: three spaces, four spaces, or a space and a tab,
// each entry using the one it is given below.
const char* k3 = "   ";
const char* k4 = "    ";
const char* kTab = " \t";
} // namespace

// The kind must equal one of the four kind constants exactly; any other text, the empty string
// included, gives an empty list. A new list is built on every call, its entries in the order
// written.
QStringList activityCatalogue(const QString& kind) {
    if (kind == kEducation)
        return {
            entry('A', k3,
                  "Melaksanakan Perkuliahan / Tutorial dan Membimbing, Menguji, serta "
                  "Menyelenggarakan Pendidikan di Laboratorium, Praktek Keguruan"),
            entry('B', k3, "Membimbing Seminar"),
            entry('C', k3,
                  "Membimbing Kuliah Kerja Nyata, Praktek Kerja Nyata, Praktek Kerja "
                  "Lapangan"),
            entry('D', k3,
                  "Membimbing dan Ikut Membimbing dalam Menghasilkan Disertasi, Tesis, "
                  "Skripsi dan Laporan Akhir Studi"),
            entry('E', k3, "Bertugas Sebagai Penguji Pada Ujian Akhir"),
            entry('F', k4, "Membina Kegiatan Mahasiswa"),
            entry('G', k3, "Mengembangkan Program Kuliah"),
            entry('H', k3, "Mengembangkan Bahan Pengajaran"),
            entry('I', k4, "Menyampaikan Orasi Ilmiah"),
            entry('K', k3, "Membimbing Akademik Dosen yang Lebih Rendah Jabatanya"),
            entry('L', k4, "Melaksanakan Kegiatan Datasering dan Pencangkokan Akademik Dosen"),
            entry('M', k3, "Melakukan Kegiatan Pengembangan Diri Untuk Meningkatkan Kompetensi"),
        };
    if (kind == kResearch)
        return {
            entry('A', k3, "Menghasilkan karya ilmiah"),
            entry('B', k3, "Menerjemahkan / penyaduran buku ilmiah"),
            entry('C', kTab, "Mengedit/menyunting karya ilmiah"),
            entry('D', kTab, "Membuat rencana dan karya teknologi yang dipatenkan"),
            entry('E', kTab,
                  "Membuat rancangan dan karya teknologi, rancangan dan karyaseni "
                  "monumental/seni pertunjukan/karya sastra"),
        };
    if (kind == kCommunityService)
        return {
            entry('A', k3, "Menduduki jabatan pimpinan"),
            entry('B', k3, "Melaksankan pengembangan hasil pendidikan dan penelitian"),
            entry('C', k3, "Memberi latihan/ penyuluhan/ penataran/ceramah pada masyarakat"),
            entry('D', k3,
                  "Memberi pelayanan kepada masyarakat atau kegiatan lain yang menunjang "
                  "pelaksanaan tugas umum pemerintah dan pembangunan"),
            entry('E', k3, "Membuat/menulis karya pengabdian"),
        };
    if (kind == kSupporting)
        return {
            entry('A', k3, "Menjadi anggota dalam suatu Panitia/Badan pada perguruan tinggi"),
            entry('B', k3, "Menjadi anggota panitia/badan pada lembaga pemerintah"),
            entry('C', k3, "Menjadi anggota organisasi profesi"),
            entry('D', k3, "Mewakili perguruan tinggi/lembaga pemerintah"),
            entry('E', k3, "Menjadi anggota delegasi nasional ke pertemuan internasional"),
            entry('F', k4, "Berperan serta aktif dalam pertemuan ilmiah"),
            entry('G', k3, "Mendapat penghargaan/ tanda jasa"),
            entry('H', k3,
                  "Menulis buku pelajaran SMTA ke bawah yang diterbitkan dan diedarkan "
                  "secara nasional"),
            entry('I', k4, "Mempunyai prestasi di bidang olahraga/humaniora"),
            entry('K', k3, "Keanggotaan dalam organisasi profesi Dosen"),
            entry('L', k4, "Keanggotaan dalam tim penilaian"),
        };
    return {};
}

// The recommendation is matched exactly. With performance "3": "Selesai", "Lanjutkan" or "Lainnya"
// give achieved "3" and performance "3"; "Gagal" gives "0" and "0"; "Beban Lebih" gives achieved
// "0" and leaves performance at "3". Any other text, the empty string included, returns both
// values unchanged.
Sks applyAchievedSksRule(const QString& recommendation, const Sks& current) {
    if (recommendation == QLatin1String("Selesai") ||
        recommendation == QLatin1String("Lanjutkan") || recommendation == QLatin1String("Lainnya"))
        return {current.performance, current.performance};
    if (recommendation == QLatin1String("Gagal"))
        return {QStringLiteral("0"), QStringLiteral("0")};
    if (recommendation == QLatin1String("Beban Lebih"))
        return {QStringLiteral("0"), current.performance};
    return current;
}

// Only the ASCII digits count as digits, so a comma or another script's digits are refused; codes
// 8 and 127 are the ASCII backspace and delete.
bool isSksCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c.unicode() == 8 || c.unicode() == 127;
}

} // namespace bkd::workload
