#include "ReportData.h"

#include "store/Schema.h"
#include "store/Statement.h"
#include "workload/Catalogues.h"

#include <QImage>

namespace bkd::reports {

namespace {
// The identity record's text columns that the templates print.
const char* kIdentityColumns[] = {
    "jpt", "pt", "rektor", "fakultas", "dekan", "jurusan",  "kajur", "user", "no", "b",
    "c",   "d",  "e",      "f",        "g",     "i",        "j",     "k",    "l",  "o",
    "r",   "u",  "v",      "w",        "x",     "y",        "z",     "aa",   "ab", "ac",
    "ad",  "ag", "aj",     "id",       "tahun", "semester", "a1",    "a2",   "a3", "a4",
    "a5",  "b1", "b2",     "b3",       "b4",    "b5",       "b6",    "c1",   "c2"};
const char* kItemColumns[] = {"no", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

QString columnList(const char* const* columns, size_t n) {
    QStringList names;
    for (size_t i = 0; i < n; ++i)
        names << QStringLiteral("\"%1\"").arg(QLatin1String(columns[i]));
    return names.join(QLatin1Char(','));
}

Row rowOf(const store::Statement& st, const char* const* columns, size_t n) {
    Row row;
    for (size_t i = 0; i < n; ++i)
        row.insert(QLatin1String(columns[i]), st.text(columns[i]));
    return row;
}
} // namespace

ResultOf<Datasets> workloadReportData(store::Database& db, const QString& academicYear,
                                      const QString& semester) {
    Datasets data;
    {
        store::Statement st(db,
                            QStringLiteral("SELECT %1 FROM xy WHERE a = 'IDENTITAS DOSEN' "
                                           "ORDER BY rowid LIMIT 1")
                                .arg(columnList(kIdentityColumns, std::size(kIdentityColumns))));
        Dataset identity;
        if (st.next())
            identity << rowOf(st, kIdentityColumns, std::size(kIdentityColumns));
        if (!st.ok())
            return st.result();
        data.insert(kIdentity, identity);
    }
    const QList<QPair<QString, QString>> fields = {{kEducation, workload::kEducation},
                                                   {kResearch, workload::kResearch},
                                                   {kCommunityService, workload::kCommunityService},
                                                   {kSupporting, workload::kSupporting}};
    for (const auto& [name, kind] : fields) {
        // In the order of the editor's blocks; rows of one number in stored order.
        store::Statement st(db, QStringLiteral("SELECT %1 FROM xy WHERE a = :a AND tahun = :t AND "
                                               "semester = :s ORDER BY CAST(no AS INTEGER), rowid")
                                    .arg(columnList(kItemColumns, std::size(kItemColumns))));
        st.bind("a", kind).bind("t", academicYear).bind("s", semester);
        Dataset rows;
        while (st.next())
            rows << rowOf(st, kItemColumns, std::size(kItemColumns));
        if (!st.ok())
            return st.result();
        data.insert(name, rows);
    }
    return data;
}

namespace {
// Every text column of the rows a statement finds.
ResultOf<Dataset> textRows(store::Statement& st) {
    Dataset rows;
    while (st.next()) {
        Row row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.textAt(i));
        rows << row;
    }
    if (!st.ok())
        return st.result();
    return rows;
}

// Text columns only: a conclusion or a work keeps its signed scan and documents in blobs.
QString textColumnsOf(const char* const* blobs, size_t n) {
    QStringList names;
    for (const char* c : store::kDossierColumns) {
        bool blob = false;
        for (size_t i = 0; i < n; ++i)
            blob = blob || qstrcmp(c, blobs[i]) == 0;
        if (!blob)
            names << QStringLiteral("\"%1\"").arg(QLatin1String(c));
    }
    return names.join(QLatin1Char(','));
}
const char* kBlobColumns[] = {"logo", "n", "q", "t", "af", "ai", "ak"};
} // namespace

ResultOf<Datasets> reportData(store::Database& db, const QString& academicYear,
                              const QString& semester, const WorksOfPeriod& printedWorks) {
    ResultOf<Datasets> workload = workloadReportData(db, academicYear, semester);
    if (!workload)
        return workload;
    Datasets data = workload.value();
    const QString columns = textColumnsOf(kBlobColumns, std::size(kBlobColumns));
    {
        store::Statement st(db,
                            QStringLiteral("SELECT %1 FROM xy WHERE a = 'kesimpulan' AND "
                                           "tahun = :t AND semester = :s ORDER BY rowid LIMIT 1")
                                .arg(columns));
        st.bind("t", academicYear).bind("s", semester);
        ResultOf<Dataset> rows = textRows(st);
        if (!rows)
            return Result(rows);
        data.insert(kConclusion, rows.value());
    }
    {
        // The works of the identity record's period, from the register that keeps them.
        ResultOf<Dataset> works =
            printedWorks
                ? printedWorks(data.value(kIdentity).value(0).value(QStringLiteral("tahun")))
                : ResultOf<Dataset>(Dataset());
        if (!works)
            return Result(works);
        data.insert(kObligations, std::move(works).value());
    }
    return data;
}

Pictures picturesIn(const QString& folder) {
    Pictures pictures;
    for (const QString& name : {QStringLiteral("pt.jpg"), QStringLiteral("ft.jpg")}) {
        const QImage image(folder + QLatin1Char('/') + name);
        if (!image.isNull())
            pictures.insert(name, image);
    }
    return pictures;
}

ResultOf<Pictures> identityPictures(store::Database& db) {
    store::Statement st(db, "SELECT logo, ak FROM xy WHERE a = 'IDENTITAS DOSEN' "
                            "ORDER BY rowid LIMIT 1");
    Pictures pictures;
    if (st.next()) {
        pictures.insert(QStringLiteral("pt.jpg"), QImage::fromData(st.bytes("logo")));
        pictures.insert(QStringLiteral("ft.jpg"), QImage::fromData(st.bytes("ak")));
    }
    if (!st.ok())
        return st.result();
    return pictures;
}

} // namespace bkd::reports
