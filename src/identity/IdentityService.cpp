#include "IdentityService.h"

#include "app/Context.h"
#include "app/Workspace.h"
#include "store/Database.h"
#include "store/Statement.h"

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

bool IdentityService::load(IdentityRecord& record) {
    record = IdentityRecord();
    QStringList columns = kFormColumns;
    for (IdentityDocument d : kIdentityDocuments)
        columns << QLatin1String(slotOf(d).nameColumn);
    columns << QStringLiteral("set1") << QStringLiteral("rowid AS record_rowid");
    qint64 rowid = 0;
    {
        Statement st(m_db, QStringLiteral("SELECT %1 FROM xy WHERE a = 'IDENTITAS DOSEN' AND "
                                          "jpt <> '' LIMIT 1")
                               .arg(columns.join(QLatin1Char(','))));
        if (!st.next())
            return false;
        for (const QString& c : kFormColumns)
            record.values.insert(c, st.text(c.toLatin1().constData()));
        for (size_t i = 0; i < kIdentityDocuments.size(); ++i)
            record.documentNames[i] = st.text(slotOf(kIdentityDocuments[i]).nameColumn);
        record.photoName = st.text("set1");
        rowid = st.integer("record_rowid");
    }
    if (!record.photoName.isEmpty()) {
        Statement photo(m_db, "SELECT ak FROM xy WHERE rowid = :r");
        if (photo.bind("r", QString::number(rowid)).next())
            record.photo = photo.bytes("ak");
    }
    return true;
}

bool IdentityService::save(const IdentityRecord& record, const Targets& targets, SaveMode mode) {
    const bool close = mode == SaveMode::Close;
    {
        // The form is saved every time it closes; a record that holds these values already is
        // left alone, as rewriting it means rewriting the documents it keeps.
        QStringList sets, changed{QStringLiteral("id IS NOT :id")};
        for (const QString& c : kFormColumns) {
            sets << QStringLiteral("\"%1\" = :%1").arg(c);
            changed << QStringLiteral("\"%1\" IS NOT :%1").arg(c);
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
        st.bind("a", QStringLiteral("IDENTITAS DOSEN")).bind("id", record.value("c"));
        for (const QString& c : kFormColumns)
            st.bind(c.toLatin1().constData(), record.values.value(c));
        for (int i = 0; i < 6; ++i)
            st.bind(QByteArray("b" + QByteArray::number(i + 1)).constData(), targets[size_t(i)]);
        if (!st.exec())
            return false;
    }

    const QString name = fullName(record.value("e"), record.value("d"), record.value("f"));
    m_ctx.fullName = name;
    m_ctx.academicYear = record.value("x");
    m_ctx.semester = record.value("y");
    m_ctx.lecturerId = record.value("c");
    if (!close)
        m_ctx.functionalPosition = record.value("no");
    m_ctx.targets = targets;
    m_ctx.notifyChanged();

    // Every row carries the NIDN, and the institution rows the full name. Rows that hold them
    // already are left alone: SQLite rewrites a whole row to change one value, reading every
    // document the row keeps into memory, so an unchanged NIDN must not rewrite the dossier.
    {
        Statement st(m_db, close ? "UPDATE xy SET id = :id, aj = :aj WHERE jpt <> '' AND "
                                   "(id IS NOT :id OR aj IS NOT :aj)"
                                 : "UPDATE xy SET id = :id, aj = :aj WHERE jpt NOT NULL AND "
                                   "(id IS NOT :id OR aj IS NOT :aj)");
        if (!st.bind("id", record.value("c")).bind("aj", name).exec())
            return false;
    }
    {
        Statement st(m_db, "UPDATE xy SET id = :id WHERE id IS NOT :id");
        if (!st.bind("id", record.value("c")).exec())
            return false;
    }
    if (close)
        return true;
    // The chosen assessors become the login names of the two assessor accounts.
    for (const auto& [slot, column] : {std::pair{"1", "z"}, std::pair{"2", "ab"}}) {
        const QString assessor = record.value(column);
        if (assessor.isEmpty())
            continue;
        Statement st(m_db, "UPDATE xy SET user = :user WHERE a = :a AND user IS NOT :user");
        if (!st.bind("user", assessor).bind("a", QLatin1String(slot)).exec())
            return false;
    }
    return true;
}

int IdentityService::uploadDocument(IdentityDocument document, const QString& file,
                                    const QString& name, const QString& nidn) {
    store::RowFilter filter{"d = :d AND c = :c AND a = 'IDENTITAS DOSEN'",
                            {{"d", name}, {"c", nidn}}};
    return store::storeDocument(m_db, slotOf(document), QFileInfo(file).fileName(), file, filter);
}

bool IdentityService::downloadDocument(IdentityDocument document, const QString& storedName,
                                       const QString& name, const QString& nidn,
                                       const QString& folder) {
    const QString bare = app::bareFileName(storedName);
    if (bare.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    store::RowFilter filter{"d = :d AND c = :c AND a = 'IDENTITAS DOSEN'",
                            {{"d", name}, {"c", nidn}}};
    return store::fetchDocument(m_db, slotOf(document), filter, QDir(folder).filePath(bare));
}

bool IdentityService::uploadPhoto(const QByteArray& bytes, const QString& fileName) {
    Statement st(m_db, "UPDATE xy SET ak = :ak, set1 = :set1 WHERE a = 'IDENTITAS DOSEN'");
    return st.bindBlob("ak", bytes).bind("set1", fileName).exec();
}

} // namespace bkd::identity
