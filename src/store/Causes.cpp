#include "Causes.h"

#include <QList>
#include <QPair>

namespace bkd::store {

QString causeInIndonesian(const QString& cause) {
    // Longer phrases first, so that a shorter one inside them does not take their place.
    static const QList<QPair<QString, QString>> phrases = {
        // SQLite
        {QStringLiteral("attempt to write a readonly database"),
         QStringLiteral("basis data hanya dapat dibaca")},
        {QStringLiteral("database disk image is malformed"),
         QStringLiteral("file basis data rusak")},
        {QStringLiteral("unable to open database file"),
         QStringLiteral("file basis data tidak dapat dibuka")},
        {QStringLiteral("database or disk is full"), QStringLiteral("basis data atau disk penuh")},
        {QStringLiteral("file is not a database"), QStringLiteral("file bukan basis data")},
        {QStringLiteral("database is locked"), QStringLiteral("basis data sedang dikunci")},
        {QStringLiteral("string or blob too big"), QStringLiteral("teks atau dokumen terlalu besar")},
        {QStringLiteral("disk I/O error"), QStringLiteral("kesalahan baca/tulis disk")},
        {QStringLiteral("no such table"), QStringLiteral("tabel tidak ada")},
        {QStringLiteral("no such column"), QStringLiteral("kolom tidak ada")},
        {QStringLiteral("out of memory"), QStringLiteral("memori tidak cukup")},
        // libzip
        {QStringLiteral("Renaming temporary file failed"),
         QStringLiteral("file sementara gagal diberi nama akhir")},
        {QStringLiteral("Compression method not supported"),
         QStringLiteral("metode kompresi tidak didukung")},
        {QStringLiteral("Zip archive inconsistent"), QStringLiteral("arsip zip tidak konsisten")},
        {QStringLiteral("Premature end of file"), QStringLiteral("file terpotong")},
        {QStringLiteral("Closing zip archive failed"), QStringLiteral("arsip zip gagal ditutup")},
        {QStringLiteral("Not a zip archive"), QStringLiteral("bukan arsip zip")},
        {QStringLiteral("Can't open file"), QStringLiteral("file tidak dapat dibuka")},
        {QStringLiteral("Malloc failure"), QStringLiteral("memori tidak cukup")},
        {QStringLiteral("Read error"), QStringLiteral("kesalahan baca")},
        {QStringLiteral("Write error"), QStringLiteral("kesalahan tulis")},
        {QStringLiteral("Seek error"), QStringLiteral("kesalahan posisi file")},
        {QStringLiteral("CRC error"), QStringLiteral("CRC tidak cocok")},
        {QStringLiteral("Invalid argument"), QStringLiteral("argumen tidak sah")},
        {QStringLiteral("Internal error"), QStringLiteral("kesalahan internal")},
        // The file system
        {QStringLiteral("No such file or directory"), QStringLiteral("file atau folder tidak ada")},
        {QStringLiteral("No space left on device"), QStringLiteral("ruang disk habis")},
        {QStringLiteral("Read-only file system"), QStringLiteral("sistem file hanya dapat dibaca")},
        {QStringLiteral("Device or resource busy"), QStringLiteral("sedang dipakai")},
        {QStringLiteral("Input/output error"), QStringLiteral("kesalahan baca/tulis")},
        {QStringLiteral("Permission denied"), QStringLiteral("akses ditolak")},
        {QStringLiteral("Access is denied"), QStringLiteral("akses ditolak")},
        {QStringLiteral("Is a directory"), QStringLiteral("berupa folder")},
        {QStringLiteral("File exists"), QStringLiteral("file sudah ada")},
        {QStringLiteral("No such file"), QStringLiteral("file tidak ada")},
        // Windows' own words for the same (and Wine's shorter ones), as Qt reports them from an
        // English Windows; a Windows in Indonesian says them in Indonesian already.
        {QStringLiteral("The system cannot find the file specified"),
         QStringLiteral("file tidak ditemukan")},
        {QStringLiteral("The system cannot find the path specified"),
         QStringLiteral("folder tidak ditemukan")},
        {QStringLiteral("The process cannot access the file because it is being used by another "
                        "process"),
         QStringLiteral("file sedang dipakai program lain")},
        {QStringLiteral("There is not enough space on the disk"),
         QStringLiteral("ruang disk tidak cukup")},
        {QStringLiteral("The media is write protected"),
         QStringLiteral("media dilindungi dari penulisan")},
        {QStringLiteral("The device is not ready"), QStringLiteral("perangkat tidak siap")},
        {QStringLiteral("The disk is full"), QStringLiteral("disk penuh")},
        {QStringLiteral("File not found"), QStringLiteral("file tidak ditemukan")},
        {QStringLiteral("Path not found"), QStringLiteral("folder tidak ditemukan")},
        {QStringLiteral("Sharing violation"), QStringLiteral("file sedang dipakai program lain")},
        {QStringLiteral("Drive not ready"), QStringLiteral("perangkat tidak siap")},
        {QStringLiteral("Access denied"), QStringLiteral("akses ditolak")},
    };
    QString out = cause;
    for (const auto& [english, indonesian] : phrases)
        out.replace(english, indonesian, Qt::CaseInsensitive);
    return out;
}

} // namespace bkd::store
