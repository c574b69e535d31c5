/*
 * Defines the fixed column layout of the dossier table xy and the SQL that creates xy, the
 * register table cek and the covering item index. The same column array drives both the CREATE
 * TABLE text and the column list used to read rows without their documents, so the two stay in
 * step. Creation sets the page size before any table exists, then creates xy, cek and the index in
 * that order, stopping at the first failure.
 */
#include "Schema.h"

#include "Database.h"
#include "Statement.h"

#include <QStringList>
#include <cstring>

namespace bkd::store {

// The order here becomes the column order of xy, since the CREATE TABLE text is built by walking
// this array.
const std::array<const char*, 67> kDossierColumns = {
    "jpt",      "pt",   "rektor", "fakultas", "dekan", "jurusan", "kajur", "logo", "user", "passdb",
    "no",       "a",    "b",      "c",        "d",     "e",       "f",     "g",    "h",    "i",
    "j",        "k",    "l",      "m",        "n",     "o",       "p",     "q",    "r",    "s",
    "t",        "u",    "v",      "w",        "x",     "y",       "z",     "aa",   "ab",   "ac",
    "ad",       "ae",   "af",     "ag",       "ah",    "ai",      "aj",    "ak",   "id",   "tahun",
    "semester", "set1", "mulai",  "akhir",    "a1",    "a2",      "a3",    "a4",   "a5",   "b1",
    "b2",       "b3",   "b4",     "b5",       "b6",    "c1",      "c2"};

const std::array<const char*, 7> kDocumentColumns = {"logo", "n", "q", "t", "af", "ai", "ak"};

// A linear search over the seven names that compares text, so any pointer to equal text matches.
bool isBlobColumn(const char* column) {
    for (const char* blob : kDocumentColumns)
        if (std::strcmp(blob, column) == 0)
            return true;
    return false;
}

static const char* kRegisterTable = "CREATE TABLE IF NOT EXISTS cek ("
                                    "a VARCHAR(5), b VARCHAR(200), c VARCHAR(150), d VARCHAR(150), "
                                    "e VARCHAR(150), f VARCHAR(50), g VARCHAR(50), h VARCHAR(10), "
                                    "i VARCHAR(10))";

Result createDossierSchema(Database& db) {
    // Dossiers hold whole documents: large pages mean far fewer pages to walk and write for each
    // of them. Takes effect only on a file that has no tables yet.
    if (Result r = db.setPageSize(65536); !r)
        return r;
    // Each name is quoted and typed, e.g. the first two give "jpt" TEXT, "pt" TEXT and the eighth
    // gives "logo" BLOB.
    QByteArray sql = "CREATE TABLE IF NOT EXISTS xy (";
    for (size_t i = 0; i < kDossierColumns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += '"';
        sql += kDossierColumns[i];
        sql += isBlobColumn(kDossierColumns[i]) ? "\" BLOB" : "\" TEXT";
    }
    sql += ")";
    if (Result r = db.execute(sql.constData()); !r)
        return r;
    if (Result r = db.execute(kRegisterTable); !r)
        return r;
    return ensureItemIndex(db);
}

QString textColumnList() {
    // Of the 67 columns, the seven document columns and passdb are left out, leaving 59 names
    // joined without spaces as "jpt","pt","rektor",...
    QStringList names;
    for (const char* column : kDossierColumns)
        if (!isBlobColumn(column) && std::strcmp(column, "passdb") != 0)
            names << QStringLiteral("\"%1\"").arg(QLatin1String(column));
    return names.join(QLatin1Char(','));
}

Result ensureItemIndex(Database& db) {
    // Documents sit in the middle of a row; without this index, reading the year or the later
    // file names of an item means following the overflow pages of every document before them.
    return db.execute("CREATE INDEX IF NOT EXISTS xy_items ON xy "
                      "(a, tahun, semester, no, b, c, d, e, f, g, h, i, j, m, p, ae, ah, aj)");
}

Result createRegisterSchema(Database& db) {
    return db.execute(kRegisterTable);
}

Result copyRegisterFrom(Database& db, const QString& registerFile) {
    {
        // The ATTACH statement sits in its own scope so that it is finalized before the copy and
        // the DETACH run.
        Statement attach(db, "ATTACH DATABASE :file AS carried");
        if (Result r = attach.bind("file", registerFile).run(); !r)
            return r;
    }
    Result copied = db.execute("INSERT INTO cek (a,b,c,d,e,f,g,h,i) "
                               "SELECT a,b,c,d,e,f,g,h,i FROM carried.cek");
    (void)db.execute("DETACH DATABASE carried");
    // The detach result is ignored, so the caller learns only whether the rows were copied.
    return copied;
}

bool hasTable(Database& db, const char* table) {
    Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name");
    st.bind("name", QString::fromUtf8(table));
    bool found = false;
    // True only when the query ran without error and returned at least one row; a failure to
    // prepare or step gives false, the same as an absent table.
    return st.forEach([&] { found = true; }) && found;
}

} // namespace bkd::store
