/*
 * Gives each fuzz entry point a reader to drive: the raw bytes are written under a fixed name into
 * one temporary folder that lives for the whole process, and that file is handed to the reader.
 * The four spreadsheet formats share one path and deliberately trap when a returned row is not as
 * wide as the sheet's column count. A package is inspected first and unpacked only when its
 * declared content fits under 64 MiB; it is then checked and the unpacked file is removed. A
 * template is parsed from memory and laid out against three sample rows. Each entry returns 0.
 */
#include "FuzzEntries.h"

#include "assessors/Spreadsheet.h"
#include "dossier/DossierCheck.h"
#include "dossier/Package.h"
#include "reports/Layout.h"
#include "reports/Template.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace bkd::fuzz {

namespace {

// One scratch folder for the whole run; every input is written there under a fixed name.
const QTemporaryDir& scratch() {
    // Static, so the folder survives between inputs; QTemporaryDir removes it when the process
    // ends.
    static QTemporaryDir dir;
    return dir;
}

// Truncate keeps a shorter input from inheriting the tail of a longer earlier one under the same
// name.
QString writeInput(const uint8_t* data, size_t size, const char* name) {
    const QString path = scratch().filePath(QLatin1String(name));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// What an unpacked package may write here: bigger declarations are not followed.
constexpr qint64 kUnpackCap = 64 << 20;

// __builtin_trap aborts the process, which the fuzzer records as a crash, so a row-width mismatch
// counts as a failure even though the reader itself returned normally.
int spreadsheet(const uint8_t* data, size_t size, const char* name) {
    const ResultOf<assessors::Sheet> sheet =
        assessors::readSpreadsheet(writeInput(data, size, name));
    if (sheet) {
        // What the import relies on: every row as wide as the used range.
        for (const QStringList& row : sheet.value().rows)
            if (row.size() != sheet.value().columns)
                __builtin_trap();
    }
    return 0;
}

} // namespace

int package(const uint8_t* data, size_t size) {
    const QString file = writeInput(data, size, "package.ext");
    const ResultOf<dossier::ContentSum> info = dossier::inspectPackage(file);
    // A package that cannot be inspected, or that declares more than the cap, is never unpacked.
    if (!info || info.value().size > kUnpackCap)
        return 0;
    const QString target = scratch().filePath(QStringLiteral("ds.dat"));
    if (dossier::unpackDatabase(file, target))
        (void)dossier::checkDossierDatabase(target);
    // Removed after each input so the next unpack starts without a leftover target.
    QFile::remove(target);
    return 0;
}

int xlsx(const uint8_t* data, size_t size) {
    return spreadsheet(data, size, "sheet.xlsx");
}

int ods(const uint8_t* data, size_t size) {
    return spreadsheet(data, size, "sheet.ods");
}

int xls(const uint8_t* data, size_t size) {
    return spreadsheet(data, size, "sheet.xls");
}

int csv(const uint8_t* data, size_t size) {
    return spreadsheet(data, size, "sheet.csv");
}

int reportTemplate(const uint8_t* data, size_t size) {
    const ResultOf<reports::Template> t =
        reports::parseTemplate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!t)
        return 0;
    reports::Dataset rows;
    for (int i = 0; i < 3; ++i)
        rows << reports::Row{{"b", QStringLiteral("isi %1 dengan teks yang agak panjang").arg(i)},
                             {"aj", QStringLiteral("DR. UJI")}};
    // Both dataset keys get the same three rows, so bands bound to either one have data to lay
    // out.
    const reports::Datasets datasets{{"identity", rows}, {"education", rows}};
    (void)reports::layoutReport(t.value(), datasets, {});
    return 0;
}

} // namespace bkd::fuzz
