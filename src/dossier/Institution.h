#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::dossier {

inline const QStringList kInstitutionTypes = {
    QStringLiteral("UNIVERSITAS"), QStringLiteral("INSTITUT"), QStringLiteral("SEKOLAH TINGGI"),
    QStringLiteral("POLITEKNIK")};

// Captions of rows 3 to 7 of the institution panel and the role captions a1..a5 for a type.
struct InstitutionRoles {
    std::array<QString, 5> rowCaptions;
    std::array<QString, 5> roles;
};
InstitutionRoles rolesForType(const QString& type);

struct InstitutionData {
    QString type;           // jpt
    QString name;           // pt
    QString head;           // rektor
    QString faculty;        // fakultas
    QString dean;           // dekan
    QString department;     // jurusan
    QString departmentHead; // kajur
    QByteArray logo;
    std::array<QString, 5> roles; // a1..a5

    bool complete() const;
};

// The institution as the identity record keeps it.
class InstitutionService {
public:
    explicit InstitutionService(store::Database& db) : m_db(db) {}

    // NothingMatched before the institution is first saved.
    ResultOf<InstitutionData> load();
    // Writes the institution into the identity record (the user's account row becomes it the
    // first time). NothingMatched when the user has no row.
    Result save(const InstitutionData& data, const QString& user);
    // The logo; empty when there is none.
    QByteArray storedLogo();

private:
    store::Database& m_db;
};

} // namespace bkd::dossier
