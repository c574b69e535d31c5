#pragma once

#include "store/Documents.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

namespace bkd::store {
class Database;
}
namespace bkd::app {
class Context;
}

namespace bkd::identity {

// The text columns the identity form edits, top to bottom.
inline const QStringList kFormColumns = {"ag", "b",  "c",  "d",  "e", "f", "g", "no",
                                         "i",  "j",  "k",  "l",  "o", "r", "u", "v",
                                         "z",  "aa", "ab", "ac", "w", "x", "y", "ad"};

inline const QStringList kFunctionalPositions = {"Asisten Ahli", "Lektor", "Lektor Kepala",
                                                 "Profesor"};
inline const QStringList kLecturerTypes = {"DOSEN BIASA", "PROFESOR", "DOSEN DENGAN TUGAS TAMBAHAN",
                                           "PROFESOR DENGAN TUGAS TAMBAHAN"};
QStringList academicYears(); // "2012/2013" .. "2027/2028"
inline const QStringList kSemesters = {"Ganjil", "Genap"};

using Targets = std::array<QString, 6>;
// The six credit targets of a lecturer type; false for a text that is not one of the four types.
bool targetsForType(const QString& type, Targets& targets);

// Gelar Depan, one blank, Nama, a comma and one blank, Gelar Belakang: always with the separators.
QString fullName(const QString& front, const QString& name, const QString& back);

// The five documents kept in the identity record.
enum class IdentityDocument { Certificate, Bachelor, Master, Doctorate, IdentityCard };
inline constexpr std::array<IdentityDocument, 5> kIdentityDocuments = {
    IdentityDocument::Certificate, IdentityDocument::Bachelor, IdentityDocument::Master,
    IdentityDocument::Doctorate, IdentityDocument::IdentityCard};
store::DocumentSlot slotOf(IdentityDocument document);

struct IdentityRecord {
    QHash<QString, QString> values;       // the form columns
    std::array<QString, 5> documentNames; // by IdentityDocument
    QString photoName;                    // set1
    QByteArray photo;                     // ak, read only when set1 is set

    QString value(const char* column) const { return values.value(QLatin1String(column)); }
};

// The lecturer's identity record (the row of kind "IDENTITAS DOSEN").
class IdentityService {
public:
    IdentityService(store::Database& db, app::Context& context) : m_db(db), m_ctx(context) {}

    // False when there is no record yet (the institution not saved); the record is then empty.
    bool load(IdentityRecord& record);

    enum class SaveMode { Button, Close };
    // Saves the form values and the working targets, refreshes the context, writes the NIDN into
    // every row and, from the button, names the assessor accounts. Stops at the first failure.
    bool save(const IdentityRecord& record, const Targets& targets, SaveMode mode);

    // Uploads into the record whose Nama and NIDN are those given; 0 rows: nothing matched.
    int uploadDocument(IdentityDocument document, const QString& file, const QString& name,
                       const QString& nidn);
    // Downloads into the folder under the stored name reduced to a bare file name.
    bool downloadDocument(IdentityDocument document, const QString& storedName, const QString& name,
                          const QString& nidn, const QString& folder);
    bool uploadPhoto(const QByteArray& bytes, const QString& fileName);

private:
    store::Database& m_db;
    app::Context& m_ctx;
};

} // namespace bkd::identity
