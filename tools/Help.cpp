/*
 * Holds the help texts of bkd-dossier, all in Indonesian. overview() lists each command with an
 * example, and commandHelp() looks up one command's full text in a static table. Both append the
 * same exit-status line.
 */
#include "Help.h"

#include <QHash>

namespace bkd::tools {

namespace {
// Appended to every help text, so the exit codes 0, 1 and 2 are worded once. Some commands, such
// as lengkap and recap, also say in their own text what status 1 means for them.
const QString kStatus = QStringLiteral(
    "\nStatus keluar: 0 selesai, 1 gagal, 2 cara pakai salah.\n");

// The function-local static builds the table once, on first use, and C++ makes that first
// initialisation thread-safe. A lookup needs the exact key, so case counts and "Pack" finds
// nothing.
const QHash<QString, QString>& details() {
    // Each value is the usage line, a blank line, the description and then "Contoh:" with an
    // example. The table has ten commands, the same ten that overview() lists, so a command added
    // here should also get a line there. Inside these literals "\\" becomes a single backslash, so
    // the Windows paths in the examples show one backslash each. A line break in a text falls
    // where the text is meant to wrap on a terminal, so editing a sentence may need the breaks
    // moved.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("new"),
         QStringLiteral(
             "bkd-dossier new PAKET.ext\n\n"
             "Membuat paket dossier kosong (berisi daftar asesor bawaan program), seperti paket\n"
             "yang diletakkan di samping program untuk dosen baru. Nama harus berakhiran .ext;\n"
             "paket yang sudah ada tidak ditimpa.\n\n"
             "Contoh: bkd-dossier new dosen.ext\n")},
        {QStringLiteral("check"),
         QStringLiteral(
             "bkd-dossier check PAKET.ext\n\n"
             "Memeriksa paket tanpa mengubahnya: keutuhan database (pemeriksaan SQLite), tabel,\n"
             "akun, jumlah data menurut jenisnya, besar dokumen tersimpan, daftar asesor, dan\n"
             "kolom yang tidak ada. Hasil ditulis ke keluaran standar; masalah ke galat standar.\n\n"
             "Contoh: bkd-dossier check dosen.ext\n")},
        {QStringLiteral("lengkap"),
         QStringLiteral(
             "bkd-dossier lengkap PAKET.ext [--year 2016/2017 --semester Ganjil]\n\n"
             "Menyebut apa yang belum lengkap sebelum dossier diserahkan, satu baris masing-masing,\n"
             "untuk tahun akademik dan semester identitas dosen (atau yang diberikan): isian\n"
             "identitas yang dicetak, foto, kedua asesor; setiap kegiatan keempat bidang (jenis\n"
             "kegiatan, bukti dan dokumen penugasan dan kinerja, SKS, masa pelaksanaan,\n"
             "rekomendasi); kewajiban khusus Lektor Kepala dan Profesor; kesimpulan yang belum\n"
             "disimpan atau belum diperbarui. \"Data lengkap\" bila tidak ada. Paket tidak diubah.\n"
             "Status keluar 0 lengkap, 1 ada kekurangan (atau paket tidak terbaca).\n\n"
             "Contoh: bkd-dossier lengkap dosen.ext\n")},
        {QStringLiteral("riwayat"),
         QStringLiteral(
             "bkd-dossier riwayat PAKET.ext\n\n"
             "Menampilkan versi sebelumnya yang disimpan di folder riwayat di samping paket,\n"
             "yang terbaru lebih dulu: waktu paket diganti, besarnya, nama dosen, jumlah kegiatan,\n"
             "tahun akademik dan semester (dibaca seperti check), tanda (sebelum-clear,\n"
             "sebelum-impor, sebelum-pulih) dan nama filenya. Setiap kali paket diganti (keluar\n"
             "program, ekspor, pack, register) paket lama disimpan di sana: paling banyak lima\n"
             "terbaru, yang selain terbaru bersama-sama tidak lebih dari dua kali besar paket.\n\n"
             "Contoh: bkd-dossier riwayat dosen.ext\n")},
        {QStringLiteral("pulihkan"),
         QStringLiteral(
             "bkd-dossier pulihkan PAKET.ext VERSI [--force]\n\n"
             "Memulihkan paket dari sebuah versi (nama file di folder riwayat, atau jalurnya).\n"
             "Paket yang sekarang disimpan dulu sebagai versi (tanda sebelum-pulih); versi yang\n"
             "dipulihkan tetap ada. Ditolak selama program BKD membuka paket itu; --force: lihat\n"
             "bkd-dossier help pack.\n\n"
             "Contoh: bkd-dossier pulihkan dosen.ext dosen-20261213-110512.ext\n")},
        {QStringLiteral("pack"),
         QStringLiteral(
             "bkd-dossier pack DS.DAT PAKET.ext [--force]\n\n"
             "Mengemas file database ds.dat (salinan kerja program, misalnya dari C:\\windata)\n"
             "menjadi paket .ext, dengan cara program mengemasnya. Paket lama diganti utuh hanya\n"
             "bila paket baru sudah lengkap dan terperiksa. Ditolak bila ds.dat bukan dossier\n"
             "atau paket sedang dipakai program BKD yang berjalan. Paket yang tercatat dipakai\n"
             "program BKD di komputer lain (folder di drive bersama) disebut dengan nama\n"
             "komputernya; bila program itu sudah tidak berjalan, --force mengambil alihnya.\n\n"
             "Contoh: bkd-dossier pack C:\\windata\\ds.dat dosen.ext\n")},
        {QStringLiteral("unpack"),
         QStringLiteral(
             "bkd-dossier unpack PAKET.ext FOLDER [--force]\n\n"
             "Mengeluarkan ds.dat dari paket ke FOLDER (dibuat bila belum ada). ds.dat yang sudah\n"
             "ada diganti hanya bila isi paket lolos pemeriksaan. Ditolak bila paket atau folder\n"
             "sedang dipakai program BKD yang berjalan. Paket yang tercatat dipakai program BKD\n"
             "di komputer lain (folder di drive bersama) disebut dengan nama komputernya; bila\n"
             "program itu sudah tidak berjalan, --force mengambil alihnya.\n\n"
             "Contoh: bkd-dossier unpack dosen.ext salinan\n")},
        {QStringLiteral("report"),
         QStringLiteral(
             "bkd-dossier report PAKET.ext N KELUARAN.pdf [--year TAHUN --semester SEMESTER]\n\n"
             "Mencetak lembar N ke PDF: 1 laporan kinerja, 2 rencana beban kerja, 3 lembar\n"
             "koreksi asesor, 4 lembar kewajiban khusus. Tahun akademik dan semester diambil dari\n"
             "identitas dosen kecuali diberikan. Paket hanya dibaca.\n\n"
             "Contoh: bkd-dossier report dosen.ext 1 laporan.pdf --year 2016/2017 --semester "
             "Ganjil\n")},
        {QStringLiteral("register"),
         QStringLiteral(
             "bkd-dossier register PAKET.ext LEMBAR [--partial] [--force]\n\n"
             "Menambahkan asesor dari buku kerja (.xlsx, .xls, .ods atau .csv) ke daftar asesor\n"
             "paket, dengan aturan program, lalu menulis paket kembali secara utuh. Lembar pertama\n"
             "dibaca; baris 1 adalah judul; kolom yang disimpan: A nomor, B nama, C institusi,\n"
             "D bidang ilmu, G nomor registrasi (lembar harus punya paling sedikit 7 kolom).\n"
             "File .xls rusak yang kehilangan baris ditolak, kecuali dengan --partial (baris yang\n"
             "terbaca disimpan). --force: lihat bkd-dossier help pack.\n\n"
             "Contoh: bkd-dossier register dosen.ext asesor-2026.xlsx\n")},
        {QStringLiteral("recap"),
         QStringLiteral(
             "bkd-dossier recap KELUARAN.xlsx|KELUARAN.csv PAKET_ATAU_FOLDER... [--recursive]\n\n"
             "Satu baris per dossier dan tahun akademik/semester dari semua paket yang disebut atau\n"
             "ditemukan di folder (subfolder dengan --recursive): identitas, jumlah keempat bidang,\n"
             "enam aturan dan kesimpulan dihitung dari kegiatan, apakah kesimpulan tersimpan sesuai,\n"
             "kegiatan tanpa dokumen, kewajiban khusus. Paket yang tidak terbaca dicatat dengan\n"
             "alasannya (lembar \"Gagal\"; pada .csv baris dengan kolom \"Alasan Gagal\").\n"
             "Status keluar 1 berarti sebagian paket tidak terbaca (tabel tetap ditulis).\n\n"
             "Contoh: bkd-dossier recap rekap.xlsx D:\\paket --recursive\n")},
    };
    // The reference to the static stays valid after the call, and every caller shares the same
    // table.
    return texts;
}
} // namespace

// Meant for a bare `bkd-dossier help`. It is one fixed literal and does not read the table, so
// changing a command's usage here does not change its detailed text, and the other way round.
QString overview() {
    // Each command takes one line padded to a fixed column and one line with its example. The tail
    // of the text says how to get help for one command and how to show the version.
    return QStringLiteral(
               "bkd-dossier: perintah untuk paket dossier BKD (.ext), dengan kode program BKD.\n\n"
               "  new PAKET.ext                 membuat paket kosong\n"
               "                                contoh: bkd-dossier new dosen.ext\n"
               "  check PAKET.ext               memeriksa paket\n"
               "                                contoh: bkd-dossier check dosen.ext\n"
               "  pack DS.DAT PAKET.ext         mengemas ds.dat menjadi paket\n"
               "                                contoh: bkd-dossier pack ds.dat dosen.ext\n"
               "  unpack PAKET.ext FOLDER       mengeluarkan ds.dat dari paket\n"
               "                                contoh: bkd-dossier unpack dosen.ext salinan\n"
               "  lengkap PAKET.ext             menyebut apa yang belum lengkap\n"
               "                                contoh: bkd-dossier lengkap dosen.ext\n"
               "  report PAKET.ext N OUT.pdf    mencetak lembar 1-4 ke PDF\n"
               "                                contoh: bkd-dossier report dosen.ext 1 laporan.pdf\n"
               "  riwayat PAKET.ext             menampilkan versi sebelumnya\n"
               "                                contoh: bkd-dossier riwayat dosen.ext\n"
               "  pulihkan PAKET.ext VERSI      memulihkan paket dari sebuah versi\n"
               "                                contoh: bkd-dossier pulihkan dosen.ext "
               "dosen-20261213-110512.ext\n"
               "  register PAKET.ext LEMBAR     menambahkan asesor dari buku kerja\n"
               "                                contoh: bkd-dossier register dosen.ext asesor.xlsx\n"
               "  recap OUT.xlsx|OUT.csv ...    rekap banyak paket\n"
               "                                contoh: bkd-dossier recap rekap.xlsx D:\\paket\n\n"
               "bkd-dossier help PERINTAH (atau PERINTAH --help) menjelaskan satu perintah;\n"
               "bkd-dossier --version menyebut versinya.\n") +
           kStatus;
}

// A name that is in the table gives its text followed by kStatus.
QString commandHelp(const QString& command) {
    // QHash::value returns an empty QString for a missing key, and that empty string is how an
    // unknown command is reported.
    const QString text = details().value(command);
    // An unknown name stays empty, without the status line. A caller can then test isEmpty() to
    // see that no such command exists.
    return text.isEmpty() ? text : text + kStatus;
}

} // namespace bkd::tools
