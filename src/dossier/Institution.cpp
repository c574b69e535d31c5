#include "Institution.h"

#include "store/Database.h"
#include "store/Statement.h"

namespace bkd::dossier {

using store::Statement;

namespace {
const char* kRoleColumns[5] = {"a1", "a2", "a3", "a4", "a5"};
}

InstitutionRoles rolesForType(const QString& type) {
    if (type == QLatin1String("SEKOLAH TINGGI") || type == QLatin1String("POLITEKNIK")) {
        const QString head = type == QLatin1String("POLITEKNIK") ? QStringLiteral("Direktur")
                                                                 : QStringLiteral("Ketua");
        return {{QStringLiteral("Nama ") + head, QStringLiteral("Nama Prodi"),
                 QStringLiteral("Nama Ketua Prodi"), QStringLiteral("Nama Jurusan"),
                 QStringLiteral("Nama Ketua Jurusan")},
                {head, QStringLiteral("Ketua Prodi"), QStringLiteral("PRODI"),
                 QStringLiteral("JURUSAN"), QStringLiteral("Ketua Jurusan")}};
    }
    return {{QStringLiteral("Nama Rektor"), QStringLiteral("Nama Fakultas"),
             QStringLiteral("Nama Dekan"), QStringLiteral("Nama Jurusan/Prodi"),
             QStringLiteral("Nama Ketua Jurusan/Prodi")},
            {QStringLiteral("Rektor"), QStringLiteral("Dekan"), QStringLiteral("FAKULTAS"),
             QStringLiteral("JURUSAN/PRODI"), QStringLiteral("Ketua Jurusan/Prodi")}};
}

bool InstitutionData::complete() const {
    return !name.isEmpty() && !head.isEmpty() && !faculty.isEmpty() && !dean.isEmpty() &&
           !department.isEmpty() && !departmentHead.isEmpty() && !logo.isEmpty();
}

ResultOf<InstitutionData> InstitutionService::load() {
    Statement st(m_db, "SELECT jpt, pt, rektor, fakultas, dekan, jurusan, kajur, logo, "
                       "a1, a2, a3, a4, a5 FROM xy WHERE jpt <> '' ORDER BY rowid LIMIT 1");
    if (!st.next())
        return st.ok() ? Result::with(Result::Status::NothingMatched) : st.result();
    InstitutionData data;
    data.type = st.text("jpt");
    data.name = st.text("pt");
    data.head = st.text("rektor");
    data.faculty = st.text("fakultas");
    data.dean = st.text("dekan");
    data.department = st.text("jurusan");
    data.departmentHead = st.text("kajur");
    data.logo = st.bytes("logo");
    for (int i = 0; i < 5; ++i)
        data.roles[size_t(i)] = st.text(kRoleColumns[i]);
    return data;
}

Result InstitutionService::save(const InstitutionData& data, const QString& user) {
    Statement st(m_db, "UPDATE xy SET jpt=:jpt, pt=:pt, rektor=:rektor, fakultas=:fakultas, "
                       "dekan=:dekan, jurusan=:jurusan, kajur=:kajur, logo=:logo, a=:a, a1=:a1, "
                       "a2=:a2, a3=:a3, a4=:a4, a5=:a5 WHERE user = :user");
    st.bind("jpt", data.type)
        .bind("pt", data.name)
        .bind("rektor", data.head)
        .bind("fakultas", data.faculty)
        .bind("dekan", data.dean)
        .bind("jurusan", data.department)
        .bind("kajur", data.departmentHead)
        .bindBlob("logo", data.logo)
        .bind("a", QStringLiteral("IDENTITAS DOSEN"))
        .bind("user", user);
    for (int i = 0; i < 5; ++i)
        st.bind(kRoleColumns[i], data.roles[size_t(i)]);
    if (!st.exec())
        return st.result();
    if (m_db.changes() == 0)
        return Result::with(Result::Status::NothingMatched,
                            QStringLiteral("no account named %1").arg(user));
    return Result::success();
}

QByteArray InstitutionService::storedPhoto() {
    Statement st(m_db, "SELECT ak FROM xy WHERE a = 'IDENTITAS DOSEN' ORDER BY rowid LIMIT 1");
    return st.next() ? st.bytes("ak") : QByteArray();
}

QByteArray InstitutionService::storedLogo() {
    Statement st(
        m_db,
        "SELECT logo FROM xy WHERE a = 'IDENTITAS DOSEN' AND jpt NOT NULL ORDER BY rowid LIMIT 1");
    return st.next() ? st.bytes("logo") : QByteArray();
}

} // namespace bkd::dossier
