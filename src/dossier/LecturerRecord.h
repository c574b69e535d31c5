#pragma once

#include "Context.h"
#include "Institution.h"
#include "store/Documents.h"
#include "store/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::dossier {

// The five documents kept in the identity record.
enum class IdentityDocument { Certificate, Bachelor, Master, Doctorate, IdentityCard };
inline constexpr std::array<IdentityDocument, 5> kIdentityDocuments = {
    IdentityDocument::Certificate, IdentityDocument::Bachelor, IdentityDocument::Master,
    IdentityDocument::Doctorate, IdentityDocument::IdentityCard};

// What the lecturer enters about themselves.
struct LecturerData {
    QString certificateNumber;
    QString employeeNumber;
    QString nidn;
    QString name;
    QString frontTitle;
    QString backTitle;
    QString address;
    QString functionalPosition;
    QString rank;
    QString birthDate;
    QString birthPlace;
    QString bachelor;
    QString master;
    QString doctorate;
    QString lecturerType;
    QString scienceField;
    QString phone;
    QString academicYear;
    QString semester;
    QString email;
    QString assessor1Name;
    QString assessor1Number;
    QString assessor2Name;
    QString assessor2Number;

    std::array<QString, 5> documentNames; // by IdentityDocument
    QString photoName;
    QByteArray photo; // only from LecturerRecord::readWithPhoto
};

// Gelar Depan, one blank, Nama, a comma and one blank, Gelar Belakang: only what is given, the
// separators only between two parts that are there.
QString fullName(const QString& front, const QString& name, const QString& back);
// A stored full name without the blank and comma that an older save left for missing titles.
QString tidyFullName(const QString& stored);
// Two numbers as the sheets print them ("NIDN/SERTIFIKAT"), or the one of them that is given.
QString joinedNumbers(const QString& first, const QString& second);

// The column of `xy` that holds a text field of LecturerData (what the identity form names its
// widgets after); empty for a member that is not one of kLecturerFields.
QString lecturerColumn(QString LecturerData::*field);
// The text fields of LecturerData in the order the identity form shows them.
extern const std::array<QString LecturerData::*, 24> kLecturerFields;

// The identity record as the rest of the program reads it: its texts, no picture or document.
struct IdentityRecord {
    LecturerData lecturer;
    InstitutionData institution; // without the logo
    QString fullName;            // front title, name, back title as the identity form saved them
    QString account;             // the lecturer's account name
    QString lecturerId;          // the NIDN the dossier's rows carry
    Targets targets;
    QString periodFirst; // the special-obligation period: its first year
    QString periodLast;  // and the year it ends in
    // Every text column by its name, as the printed sheets name them.
    QHash<QString, QString> columns;
};

// The lecturer's identity record: the first stored row of kind "IDENTITAS DOSEN", the lecturer's
// account row once the institution is saved. Nothing else reads or writes it, and another row of
// that kind (left by an old program) is never touched.
class LecturerRecord {
public:
    explicit LecturerRecord(store::Database& db) : m_db(db) {}

    // NothingMatched while there is none (the institution not saved yet).
    ResultOf<IdentityRecord> read();
    // The same with the lecturer's photo.
    ResultOf<IdentityRecord> readWithPhoto();
    // The pictures kept in it; empty when there is no record or no picture.
    ResultOf<QByteArray> logo();
    ResultOf<QByteArray> photo();

    // Writes the institution into the record; the user's account row becomes the record when
    // there is none yet (NothingMatched when the user has no row).
    Result saveInstitution(const InstitutionData& data, const QString& user);

    enum class SaveMode { Button, Close };
    // Writes what the lecturer entered and the credit targets, and the NIDN into every other row
    // of the dossier, in one transaction. On close only a record whose institution type is set
    // is written; from the button also one whose type is empty text. Values already stored are
    // not written again (a row that changes is rewritten whole, documents and all).
    Result saveLecturer(const LecturerData& data, const Targets& targets, SaveMode mode);

    // The special-obligation period: its bounds and its first and last year.
    Result storePeriod(const QString& from, const QString& to, const QString& firstYear,
                       const QString& lastYear);
    Result storeObligationConclusion(const QString& text);

    // The documents and the photo of the record whose name and NIDN are those given;
    // NothingMatched when the record does not hold them (the form was not saved with them).
    Result storeDocument(IdentityDocument document, const QString& file, const QString& name,
                         const QString& nidn);
    Result fetchDocumentInto(IdentityDocument document, const QString& storedName,
                             const QString& name, const QString& nidn, const QString& folder);
    Result storePhoto(const QByteArray& bytes, const QString& fileName);

private:
    ResultOf<qint64> rowid();
    ResultOf<IdentityRecord> readRecord(bool withPhoto);
    ResultOf<QByteArray> picture(const char* column);
    ResultOf<store::RowFilter> recordOf(const QString& name, const QString& nidn);

    store::Database& m_db;
    QString m_rowid; // bound as text in filters
};

} // namespace bkd::dossier
