#include "LecturerRecord.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFileInfo>
#include <QStringList>

namespace bkd::dossier {

using store::Statement;

namespace {

struct LecturerColumn {
    const char* column;
    QString LecturerData::*member;
};
// In the order of the identity form.
const std::array<LecturerColumn, 24> kLecturerColumns = {{
    {"ag", &LecturerData::certificateNumber},
    {"b", &LecturerData::employeeNumber},
    {"c", &LecturerData::nidn},
    {"d", &LecturerData::name},
    {"e", &LecturerData::frontTitle},
    {"f", &LecturerData::backTitle},
    {"g", &LecturerData::address},
    {"no", &LecturerData::functionalPosition},
    {"i", &LecturerData::rank},
    {"j", &LecturerData::birthDate},
    {"k", &LecturerData::birthPlace},
    {"l", &LecturerData::bachelor},
    {"o", &LecturerData::master},
    {"r", &LecturerData::doctorate},
    {"u", &LecturerData::lecturerType},
    {"v", &LecturerData::scienceField},
    {"z", &LecturerData::assessor1Name},
    {"aa", &LecturerData::assessor1Number},
    {"ab", &LecturerData::assessor2Name},
    {"ac", &LecturerData::assessor2Number},
    {"w", &LecturerData::phone},
    {"x", &LecturerData::academicYear},
    {"y", &LecturerData::semester},
    {"ad", &LecturerData::email},
}};

struct InstitutionColumn {
    const char* column;
    QString InstitutionData::*member;
};
const std::array<InstitutionColumn, 7> kInstitutionColumns = {{
    {"jpt", &InstitutionData::type},
    {"pt", &InstitutionData::name},
    {"rektor", &InstitutionData::head},
    {"fakultas", &InstitutionData::faculty},
    {"dekan", &InstitutionData::dean},
    {"jurusan", &InstitutionData::department},
    {"kajur", &InstitutionData::departmentHead},
}};
const char* kRoleColumns[5] = {"a1", "a2", "a3", "a4", "a5"};
const char* kTargetColumns[6] = {"b1", "b2", "b3", "b4", "b5", "b6"};

store::DocumentSlot slotOf(IdentityDocument document) {
    switch (document) {
    case IdentityDocument::Certificate:
        return {"ah", "ai"};
    case IdentityDocument::Bachelor:
        return {"m", "n"};
    case IdentityDocument::Master:
        return {"p", "q"};
    case IdentityDocument::Doctorate:
        return {"s", "t"};
    case IdentityDocument::IdentityCard:
        break;
    }
    return {"ae", "af"};
}

// The first stored row of the kind is the record.
constexpr const char* kFirstRecord =
    "SELECT rowid AS record_rowid FROM xy WHERE a = 'IDENTITAS DOSEN' ORDER BY rowid LIMIT 1";

QString quoted(const char* column) {
    return QStringLiteral("\"%1\"").arg(QLatin1String(column));
}

} // namespace

QString fullName(const QString& front, const QString& name, const QString& back) {
    QString joined = front.trimmed();
    const QString bare = name.trimmed();
    if (!bare.isEmpty())
        joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + bare;
    const QString after = back.trimmed();
    if (!after.isEmpty())
        joined += (joined.isEmpty() ? QString() : QStringLiteral(", ")) + after;
    return joined;
}

QString tidyFullName(const QString& stored) {
    // Older dossiers kept the separators of titles that were never given: " NAME," and the like.
    QString name = stored.trimmed();
    while (name.endsWith(QLatin1Char(',')))
        name = name.chopped(1).trimmed();
    return name;
}

QString joinedNumbers(const QString& first, const QString& second) {
    const QString a = first.trimmed();
    const QString b = second.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return a + b;
    return a + QLatin1Char('/') + b;
}

const std::array<QString LecturerData::*, 24> kLecturerFields = [] {
    std::array<QString LecturerData::*, 24> fields{};
    for (size_t i = 0; i < kLecturerColumns.size(); ++i)
        fields[i] = kLecturerColumns[i].member;
    return fields;
}();

QString lecturerColumn(QString LecturerData::*field) {
    for (const LecturerColumn& c : kLecturerColumns)
        if (c.member == field)
            return QLatin1String(c.column);
    return {};
}

namespace {

// The record as the statement's row holds it.
IdentityRecord recordFrom(const Statement& st, bool withPhoto) {
    IdentityRecord record;
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i) != QLatin1String("ak"))
            record.columns.insert(st.columnName(i), st.textAt(i));
    LecturerData& lecturer = record.lecturer;
    for (const LecturerColumn& c : kLecturerColumns)
        lecturer.*c.member = st.text(c.column);
    for (size_t i = 0; i < kIdentityDocuments.size(); ++i)
        lecturer.documentNames[i] = st.text(slotOf(kIdentityDocuments[i]).nameColumn);
    lecturer.photoName = st.text("set1");
    if (withPhoto && !lecturer.photoName.isEmpty())
        lecturer.photo = st.bytes("ak");
    for (const InstitutionColumn& c : kInstitutionColumns)
        record.institution.*c.member = st.text(c.column);
    for (size_t i = 0; i < 5; ++i)
        record.institution.roles[i] = st.text(kRoleColumns[i]);
    for (size_t i = 0; i < 6; ++i)
        record.targets[i] = st.text(kTargetColumns[i]);
    record.fullName = tidyFullName(st.text("aj"));
    record.account = st.text("user");
    record.lecturerId = st.text("id");
    record.periodFirst = st.text("tahun");
    record.periodLast = st.text("semester");
    return record;
}

} // namespace

ResultOf<qint64> LecturerRecord::rowid() {
    Statement st(m_db, kFirstRecord);
    qint64 rowid = 0;
    if (Result r = st.forEach([&] { rowid = st.integer("record_rowid"); }); !r)
        return r;
    if (!rowid)
        return Result::with(Result::Status::NothingMatched);
    return rowid;
}

ResultOf<IdentityRecord> LecturerRecord::read() {
    return readRecord(false);
}

ResultOf<IdentityRecord> LecturerRecord::readWithPhoto() {
    return readRecord(true);
}

ResultOf<IdentityRecord> LecturerRecord::readRecord(bool withPhoto) {
    // Named text columns only: a star would read every document the record keeps.
    Statement st(m_db, QStringLiteral("SELECT %1%2 FROM xy WHERE a = 'IDENTITAS DOSEN' ORDER BY "
                                      "rowid LIMIT 1")
                           .arg(store::textColumnList(),
                                withPhoto ? QStringLiteral(", ak") : QString()));
    std::optional<IdentityRecord> record;
    if (Result r = st.forEach([&] { record = recordFrom(st, withPhoto); }); !r)
        return r;
    if (!record)
        return Result::with(Result::Status::NothingMatched);
    return *record;
}

ResultOf<QByteArray> LecturerRecord::picture(const char* column) {
    Statement st(m_db, QStringLiteral("SELECT %1 FROM xy WHERE a = 'IDENTITAS DOSEN' ORDER BY "
                                      "rowid LIMIT 1")
                           .arg(quoted(column)));
    QByteArray bytes;
    if (Result r = st.forEach([&] { bytes = st.bytes(column); }); !r)
        return r;
    return bytes;
}

ResultOf<QByteArray> LecturerRecord::logo() {
    return picture("logo");
}

ResultOf<QByteArray> LecturerRecord::photo() {
    return picture("ak");
}

Result LecturerRecord::saveInstitution(const InstitutionData& data, const QString& user) {
    QStringList sets{QStringLiteral("logo = :logo"), QStringLiteral("a = 'IDENTITAS DOSEN'")};
    for (const InstitutionColumn& c : kInstitutionColumns)
        sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c.column));
    for (const char* c : kRoleColumns)
        sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c));
    const ResultOf<qint64> existing = rowid();
    if (!existing && existing.status() != Result::Status::NothingMatched)
        return existing;
    // The record once there is one; before, the user's account row becomes it.
    Statement st(m_db, QStringLiteral("UPDATE xy SET %1 WHERE %2")
                           .arg(sets.join(QStringLiteral(", ")),
                                existing ? QStringLiteral("rowid = :row")
                                         : QStringLiteral("user = :user")));
    if (existing)
        st.bind("row", QString::number(existing.value()));
    else
        st.bind("user", user);
    st.bindBlob("logo", data.logo);
    for (const InstitutionColumn& c : kInstitutionColumns)
        st.bind(c.column, data.*c.member);
    for (size_t i = 0; i < 5; ++i)
        st.bind(kRoleColumns[i], data.roles[i]);
    if (Result r = st.run(); !r)
        return r;
    if (m_db.changes() == 0)
        return Result::with(Result::Status::NothingMatched,
                            QStringLiteral("no account named %1").arg(user));
    return Result::success();
}

Result LecturerRecord::saveLecturer(const LecturerData& data, const Targets& targets,
                                    SaveMode mode) {
    const bool close = mode == SaveMode::Close;
    const QString name = fullName(data.frontTitle, data.name, data.backTitle);
    store::Transaction tx(m_db);
    if (!tx.begun())
        return tx.begun();
    const ResultOf<qint64> record = rowid();
    if (!record && record.status() != Result::Status::NothingMatched)
        return record;
    const QString row = record ? QString::number(record.value()) : QString();
    if (record) {
        QStringList sets{QStringLiteral("id = :id"), QStringLiteral("aj = :aj")};
        QStringList changed{QStringLiteral("id IS NOT :id"), QStringLiteral("aj IS NOT :aj")};
        for (const LecturerColumn& c : kLecturerColumns) {
            sets << QStringLiteral("%1 = :%2").arg(quoted(c.column), QLatin1String(c.column));
            changed << QStringLiteral("%1 IS NOT :%2").arg(quoted(c.column),
                                                          QLatin1String(c.column));
        }
        for (const char* c : kTargetColumns) {
            sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c));
            changed << QStringLiteral("%1 IS NOT :%1").arg(QLatin1String(c));
        }
        Statement st(m_db, QStringLiteral("UPDATE xy SET %1 WHERE rowid = :row AND jpt %2 AND (%3)")
                               .arg(sets.join(QStringLiteral(", ")),
                                    close ? QStringLiteral("<> ''") : QStringLiteral("NOT NULL"),
                                    changed.join(QStringLiteral(" OR "))));
        st.bind("row", row).bind("id", data.nidn).bind("aj", name);
        for (const LecturerColumn& c : kLecturerColumns)
            st.bind(c.column, data.*c.member);
        for (size_t i = 0; i < 6; ++i)
            st.bind(kTargetColumns[i], targets[i]);
        if (Result r = st.run(); !r)
            return r;
    }
    // Every row of the dossier carries the NIDN; rows that hold it already are left alone, as
    // rewriting a row reads every document it keeps. Other rows of the record's kind are not the
    // record and are not touched.
    Statement st(m_db, "UPDATE xy SET id = :id WHERE id IS NOT :id AND "
                       "(a IS NOT 'IDENTITAS DOSEN' OR rowid = :row)");
    if (Result r = st.bind("id", data.nidn).bind("row", row).run(); !r)
        return r;
    return tx.commit();
}

Result LecturerRecord::storePeriod(const QString& from, const QString& to, const QString& firstYear,
                                   const QString& lastYear) {
    const ResultOf<qint64> record = rowid();
    if (!record)
        return record.status() == Result::Status::NothingMatched ? Result::success() : Result(record);
    // A record that holds the period already is left alone: rewriting it rewrites its documents.
    Statement st(m_db, "UPDATE xy SET mulai = :mulai, akhir = :akhir, tahun = :tahun, "
                       "semester = :semester WHERE rowid = :row AND (mulai IS NOT :mulai OR "
                       "akhir IS NOT :akhir OR tahun IS NOT :tahun OR semester IS NOT :semester)");
    return st.bind("mulai", from)
        .bind("akhir", to)
        .bind("tahun", firstYear)
        .bind("semester", lastYear)
        .bind("row", QString::number(record.value()))
        .run();
}

Result LecturerRecord::storeObligationConclusion(const QString& text) {
    const ResultOf<qint64> record = rowid();
    if (!record)
        return record.status() == Result::Status::NothingMatched ? Result::success() : Result(record);
    Statement st(m_db, "UPDATE xy SET c1 = :c1 WHERE rowid = :row AND c1 IS NOT :c1");
    return st.bind("c1", text).bind("row", QString::number(record.value())).run();
}

ResultOf<store::RowFilter> LecturerRecord::recordOf(const QString& name, const QString& nidn) {
    const ResultOf<qint64> record = rowid();
    if (!record)
        return Result(record);
    return store::RowFilter{"rowid = :row AND d = :d AND c = :c",
                            {{"row", QString::number(record.value())}, {"d", name}, {"c", nidn}}};
}

Result LecturerRecord::storeDocument(IdentityDocument document, const QString& file,
                                     const QString& name, const QString& nidn) {
    const ResultOf<store::RowFilter> filter = recordOf(name, nidn);
    if (!filter)
        return filter;
    return store::storeDocument(m_db, slotOf(document), QFileInfo(file).fileName(), file,
                                filter.value());
}

Result LecturerRecord::fetchDocumentInto(IdentityDocument document, const QString& storedName,
                                         const QString& name, const QString& nidn,
                                         const QString& folder) {
    const ResultOf<store::RowFilter> filter = recordOf(name, nidn);
    if (!filter)
        return filter;
    return store::fetchDocumentInto(m_db, slotOf(document), filter.value(), storedName, folder);
}

Result LecturerRecord::storePhoto(const QByteArray& bytes, const QString& fileName) {
    const ResultOf<qint64> record = rowid();
    if (!record)
        return record;
    Statement st(m_db, "UPDATE xy SET ak = :ak, set1 = :set1 WHERE rowid = :row");
    return st.bindBlob("ak", bytes)
        .bind("set1", fileName)
        .bind("row", QString::number(record.value()))
        .run();
}

} // namespace bkd::dossier
