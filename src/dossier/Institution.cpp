#include "Institution.h"

#include "LecturerRecord.h"

namespace bkd::dossier {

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
    LecturerRecord record(m_db);
    const ResultOf<IdentityRecord> read = record.read();
    if (!read)
        return Result(read);
    if (read.value().institution.type.isEmpty())
        return Result::with(Result::Status::NothingMatched);
    const ResultOf<QByteArray> logo = record.logo();
    if (!logo)
        return Result(logo);
    InstitutionData data = read.value().institution;
    data.logo = logo.value();
    return data;
}

Result InstitutionService::save(const InstitutionData& data, const QString& user) {
    return LecturerRecord(m_db).saveInstitution(data, user);
}

QByteArray InstitutionService::storedLogo() {
    return LecturerRecord(m_db).logo().value();
}

} // namespace bkd::dossier
