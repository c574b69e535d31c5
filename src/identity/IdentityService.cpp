#include "IdentityService.h"

#include "dossier/Context.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFileInfo>

namespace bkd::identity {

using store::Statement;

QStringList academicYears() {
    QStringList years;
    for (int y = 2012; y <= 2027; ++y)
        years << QStringLiteral("%1/%2").arg(y).arg(y + 1);
    return years;
}

bool targetsForType(const QString& type, Targets& targets) {
    if (type == QLatin1String("DOSEN BIASA") || type == QLatin1String("PROFESOR")) {
        targets = {"1", "1", "1", "9", "3", "12"};
        return true;
    }
    if (type == QLatin1String("DOSEN DENGAN TUGAS TAMBAHAN") ||
        type == QLatin1String("PROFESOR DENGAN TUGAS TAMBAHAN")) {
        targets = {"3", "0", "0", "3", "0", "3"};
        return true;
    }
    return false;
}

QString fullName(const QString& front, const QString& name, const QString& back) {
    return front + QLatin1Char(' ') + name + QStringLiteral(", ") + back;
}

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

const std::array<IdentityColumn, 24> kIdentityColumns = {{
    {"ag", &IdentityRecord::certificateNumber},
    {"b", &IdentityRecord::employeeNumber},
    {"c", &IdentityRecord::nidn},
    {"d", &IdentityRecord::name},
    {"e", &IdentityRecord::frontTitle},
    {"f", &IdentityRecord::backTitle},
    {"g", &IdentityRecord::address},
    {"no", &IdentityRecord::functionalPosition},
    {"i", &IdentityRecord::rank},
    {"j", &IdentityRecord::birthDate},
    {"k", &IdentityRecord::birthPlace},
    {"l", &IdentityRecord::bachelor},
    {"o", &IdentityRecord::master},
    {"r", &IdentityRecord::doctorate},
    {"u", &IdentityRecord::lecturerType},
    {"v", &IdentityRecord::scienceField},
    {"z", &IdentityRecord::assessor1Name},
    {"aa", &IdentityRecord::assessor1Number},
    {"ab", &IdentityRecord::assessor2Name},
    {"ac", &IdentityRecord::assessor2Number},
    {"w", &IdentityRecord::phone},
    {"x", &IdentityRecord::academicYear},
    {"y", &IdentityRecord::semester},
    {"ad", &IdentityRecord::email},
}};

ResultOf<IdentityRecord> IdentityService::load() {
    IdentityRecord record;
    QStringList columns;
    for (const IdentityColumn& c : kIdentityColumns)
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(c.column));
    for (IdentityDocument d : kIdentityDocuments)
        columns << QLatin1String(slotOf(d).nameColumn);
    columns << QStringLiteral("set1") << QStringLiteral("rowid AS record_rowid");
    qint64 rowid = 0;
    {
        Statement st(m_db, QStringLiteral("SELECT %1 FROM xy WHERE a = 'IDENTITAS DOSEN' AND "
                                          "jpt <> '' ORDER BY rowid LIMIT 1")
                               .arg(columns.join(QLatin1Char(','))));
        if (!st.next())
            return st.ok() ? Result::with(Result::Status::NothingMatched) : st.result();
        for (const IdentityColumn& c : kIdentityColumns)
            record.*c.member = st.text(c.column);
        for (size_t i = 0; i < kIdentityDocuments.size(); ++i)
            record.documentNames[i] = st.text(slotOf(kIdentityDocuments[i]).nameColumn);
        record.photoName = st.text("set1");
        rowid = st.integer("record_rowid");
    }
    if (!record.photoName.isEmpty()) {
        Statement photo(m_db, "SELECT ak FROM xy WHERE rowid = :r");
        if (photo.bind("r", QString::number(rowid)).next())
            record.photo = photo.bytes("ak");
        else if (!photo.ok())
            return photo.result();
    }
    return record;
}

Result IdentityService::save(const IdentityRecord& record, const Targets& targets, SaveMode mode) {
    const bool close = mode == SaveMode::Close;
    const QString name = fullName(record.frontTitle, record.name, record.backTitle);
    store::Transaction tx(m_db);
    if (!tx.ok())
        return Result::failure(tx.error());
    {
        // The form is saved every time it closes; a record that holds these values already is
        // left alone, as rewriting it means rewriting the documents it keeps.
        QStringList sets, changed{QStringLiteral("id IS NOT :id")};
        for (const IdentityColumn& c : kIdentityColumns) {
            sets << QStringLiteral("\"%1\" = :%1").arg(QLatin1String(c.column));
            changed << QStringLiteral("\"%1\" IS NOT :%1").arg(QLatin1String(c.column));
        }
        for (int i = 1; i <= 6; ++i) {
            sets << QStringLiteral("b%1 = :b%1").arg(i);
            changed << QStringLiteral("b%1 IS NOT :b%1").arg(i);
        }
        Statement st(m_db, QStringLiteral("UPDATE xy SET a = :a, id = :id, %1 WHERE a = 'IDENTITAS "
                                          "DOSEN'%2 AND (%3)")
                               .arg(sets.join(QStringLiteral(", ")),
                                    close ? QStringLiteral(" AND jpt <> ''") : QString(),
                                    changed.join(QStringLiteral(" OR "))));
        st.bind("a", QStringLiteral("IDENTITAS DOSEN")).bind("id", record.nidn);
        for (const IdentityColumn& c : kIdentityColumns)
            st.bind(c.column, record.*c.member);
        for (int i = 0; i < 6; ++i)
            st.bind(QByteArray("b" + QByteArray::number(i + 1)).constData(), targets[size_t(i)]);
        if (Result r = st.run(); !r)
            return r;
    }
    // Every row carries the NIDN, and the institution rows the full name. Rows that hold them
    // already are left alone: SQLite rewrites a whole row to change one value, reading every
    // document the row keeps into memory, so an unchanged NIDN must not rewrite the dossier.
    {
        Statement st(m_db, close ? "UPDATE xy SET id = :id, aj = :aj WHERE jpt <> '' AND "
                                   "(id IS NOT :id OR aj IS NOT :aj)"
                                 : "UPDATE xy SET id = :id, aj = :aj WHERE jpt NOT NULL AND "
                                   "(id IS NOT :id OR aj IS NOT :aj)");
        if (Result r = st.bind("id", record.nidn).bind("aj", name).run(); !r)
            return r;
    }
    {
        Statement st(m_db, "UPDATE xy SET id = :id WHERE id IS NOT :id");
        if (Result r = st.bind("id", record.nidn).run(); !r)
            return r;
    }
    if (!close) {
        // The chosen assessors become the login names of the two assessor accounts.
        for (const auto& [slot, assessor] :
             {std::pair{"1", record.assessor1Name}, std::pair{"2", record.assessor2Name}}) {
            if (assessor.isEmpty())
                continue;
            Statement st(m_db, "UPDATE xy SET user = :user WHERE a = :a AND user IS NOT :user");
            if (Result r = st.bind("user", assessor).bind("a", QLatin1String(slot)).run(); !r)
                return r;
        }
    }
    if (Result committed = tx.commit(); !committed)
        return committed;

    m_ctx.setIdentity(name, record.academicYear, record.semester, record.nidn);
    if (!close)
        m_ctx.setFunctionalPosition(record.functionalPosition);
    m_ctx.setTargets(targets);
    return Result::success();
}

namespace {
store::RowFilter recordOf(const QString& name, const QString& nidn) {
    return {"d = :d AND c = :c AND a = 'IDENTITAS DOSEN'", {{"d", name}, {"c", nidn}}};
}
} // namespace

Result IdentityService::uploadDocument(IdentityDocument document, const QString& file,
                                       const QString& name, const QString& nidn) {
    return store::storeDocument(m_db, slotOf(document), QFileInfo(file).fileName(), file,
                                recordOf(name, nidn));
}

Result IdentityService::downloadDocument(IdentityDocument document, const QString& storedName,
                                         const QString& name, const QString& nidn,
                                         const QString& folder) {
    return store::fetchDocumentInto(m_db, slotOf(document), recordOf(name, nidn), storedName,
                                    folder);
}

Result IdentityService::uploadPhoto(const QByteArray& bytes, const QString& fileName) {
    Statement st(m_db, "UPDATE xy SET ak = :ak, set1 = :set1 WHERE a = 'IDENTITAS DOSEN'");
    if (Result r = st.bindBlob("ak", bytes).bind("set1", fileName).run(); !r)
        return r;
    if (m_db.changes() == 0)
        return Result::with(Result::Status::NothingMatched);
    return Result::success();
}

} // namespace bkd::identity
