#pragma once

#include "dossier/Context.h"
#include "store/Documents.h"
#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::identity {

inline const QStringList kFunctionalPositions = {"Asisten Ahli", "Lektor", "Lektor Kepala",
                                                 "Profesor"};
inline const QStringList kLecturerTypes = {"DOSEN BIASA", "PROFESOR", "DOSEN DENGAN TUGAS TAMBAHAN",
                                           "PROFESOR DENGAN TUGAS TAMBAHAN"};
QStringList academicYears(); // "2012/2013" .. "2027/2028"
inline const QStringList kSemesters = {"Ganjil", "Genap"};

using Targets = dossier::Targets;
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

// What the identity form edits in the identity record.
struct IdentityRecord {
    QString certificateNumber;  // ag
    QString employeeNumber;     // b
    QString nidn;               // c
    QString name;               // d
    QString frontTitle;         // e
    QString backTitle;          // f
    QString address;            // g
    QString functionalPosition; // no
    QString rank;               // i
    QString birthDate;          // j
    QString birthPlace;         // k
    QString bachelor;           // l
    QString master;             // o
    QString doctorate;          // r
    QString lecturerType;       // u
    QString scienceField;       // v
    QString phone;              // w
    QString academicYear;       // x
    QString semester;           // y
    QString email;              // ad
    QString assessor1Name;      // z
    QString assessor1Number;    // aa
    QString assessor2Name;      // ab
    QString assessor2Number;    // ac

    std::array<QString, 5> documentNames; // by IdentityDocument
    QString photoName;                    // set1
    QByteArray photo;                     // ak, read only when set1 is set
};

// The column of each text field of the record, in the order of the form.
struct IdentityColumn {
    const char* column;
    QString IdentityRecord::*member;
};
extern const std::array<IdentityColumn, 24> kIdentityColumns;

// The lecturer's identity record: the first stored row of kind "IDENTITAS DOSEN".
class IdentityService {
public:
    IdentityService(store::Database& db, dossier::Context& context) : m_db(db), m_ctx(context) {}

    // NothingMatched when there is no record yet (the institution not saved).
    ResultOf<IdentityRecord> load();

    enum class SaveMode { Button, Close };
    // Saves the form values and the working targets, writes the NIDN into every row and, from the
    // button, names the assessor accounts, all in one transaction; then refreshes the context.
    Result save(const IdentityRecord& record, const Targets& targets, SaveMode mode);

    // Uploads into the record whose Nama and NIDN are those given; NothingMatched when none is
    // (the form was not saved with them yet).
    Result uploadDocument(IdentityDocument document, const QString& file, const QString& name,
                          const QString& nidn);
    // Downloads into the folder under the stored name reduced to a bare file name.
    Result downloadDocument(IdentityDocument document, const QString& storedName,
                            const QString& name, const QString& nidn, const QString& folder);
    Result uploadPhoto(const QByteArray& bytes, const QString& fileName);

private:
    store::Database& m_db;
    dossier::Context& m_ctx;
};

} // namespace bkd::identity
