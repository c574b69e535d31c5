#pragma once

#include "evaluation/Decimal.h"
#include "reports/ReportData.h"
#include "store/Documents.h"
#include "store/Result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace bkd::store {
class Database;
}

namespace bkd::obligations {

// Every work is stored under this kind, for a "Lektor Kepala" as for a "Profesor".
inline const QString kWorkRecordKind = QStringLiteral("KEWAJIBAN KHUSUS PROFESOR");
inline const QStringList kChecks = {QStringLiteral("Memenuhi"), QStringLiteral("Tidak memenuhi")};

// A kind of work: its code and weight, the captions of the four forum rows and of the four
// document slots (an empty caption is a hidden row or slot), and whether row 1 is the scope
// chooser ("Nasional" / "Internasional") rather than a text field.
struct WorkKind {
    QString name;
    QString code;
    QString weight;
    bool offered = true;             // offered when a work is added
    bool seniorLecturerOnly = false; // offered to a "Lektor Kepala" only
    bool scopeChooser = false;
    std::array<QString, 4> forum;
    std::array<QString, 4> documentSlots;
};
const std::vector<WorkKind>& workKinds();
const WorkKind* workKind(const QString& name);
// The kinds a position may add, in the order of the list.
QStringList offeredKinds(const QString& functionalPosition);
inline const QStringList kScopes = {QStringLiteral("Nasional"), QStringLiteral("Internasional")};

// The three calendar years from a start year.
struct Period {
    int first = 0;
    int last() const { return first + 2; }
    QString from() const { return QString::number(first) + QStringLiteral("-01-01"); }
    QString to() const { return QString::number(last()) + QStringLiteral("-12-31"); }
};
// None for a text that is not a year.
std::optional<Period> periodStarting(const QString& year);
QStringList startYears(); // "2012" .. "2030"

// One work as stored (text columns only).
struct Work {
    QString title;                           // b
    QString year;                            // e
    QString kind;                            // f
    QString code;                            // g
    QString weight;                          // h
    std::array<QString, 4> forum;            // i, j, k, l
    std::array<QString, 4> forumCaptions;    // z, aa, ab, ac
    std::array<QString, 4> documents;        // m, p, s, ah
    std::array<QString, 4> documentCaptions; // ad, ae, ag, aj
    QString check;                           // u
};

// The work's values under the names of the columns that store them (what a printed sheet names).
QHash<QString, QString> storedColumns(const Work& work);

// The works of the period that starts in `startYear`, one row each under their columns' names, as a
// printed sheet lists them; none when the text is not a year.
ResultOf<QList<QHash<QString, QString>>> printedWorks(store::Database& db, const QString& startYear);

// The sources the printed sheets take the conclusion of a year and semester and the works of a
// period from.
reports::PrintedSources printedSources(store::Database& db);

// A stored work is found by its title and year; several rows may carry them (uploads made before
// the work was saved each made a row), and they are one work.
struct WorkKey {
    QString title;
    QString year;
};

store::DocumentSlot workSlot(int slot); // 1..4

// The special-obligation works of the dossier and the period kept in the identity record.
class ObligationRegister {
public:
    explicit ObligationRegister(store::Database& db) : m_db(db) {}

    // The works of the period, by year (a work's date is its year and "-05-01").
    ResultOf<QList<Work>> works(const Period& period);

    ResultOf<QString> storedStartYear();
    Result storePeriod(const Period& period);

    // A new work; when uploads made rows for it before it was saved (their rowids), those rows
    // are completed instead, and only those. Incomplete without title, year and kind.
    Result add(const Work& work, const QString& lecturerId, const QList<qint64>& uploadedRows);
    // Every row of the stored work takes the new values, its title and year included.
    // Incomplete without title, year and kind.
    Result update(const WorkKey& key, const Work& work, const QString& lecturerId);
    Result remove(const WorkKey& key);
    Result setCheck(const WorkKey& key, const QString& check);

    // A document into slot 1..4 of a stored work, with the slot's caption.
    Result upload(const WorkKey& key, int slot, const QString& file, const QString& caption);
    // A document of a work not saved yet: a row of its own, whose rowid comes back.
    ResultOf<qint64> uploadNew(const Work& work, int slot, const QString& file,
                               const QString& caption);
    // Empties the slot of the work in hand only: the stored work's rows, or the rows this add made.
    Result removeDocument(const WorkKey& key, const QList<qint64>& uploadedRows, int slot);
    Result download(const WorkKey& key, int slot, const QString& storedName, const QString& folder);

private:
    store::Database& m_db;
};

// The special-obligation conclusion of a period: the weights of the works the assessor marked
// "Memenuhi" in each of the three years; the obligation is met when they add up to more than 2.
struct ObligationConclusion {
    std::array<QStringList, 3> codes; // accepted works' codes, per year
    std::array<evaluation::Decimal, 3> sums;
    evaluation::Decimal total;
    int uncounted = 0; // accepted works whose weight is no number or too large to add
    bool met = false;

    QString text() const;
    QString code() const { return met ? QStringLiteral("M") : QStringLiteral("TM"); }
};

class ObligationConclusions {
public:
    explicit ObligationConclusions(store::Database& db) : m_db(db) {}

    // An empty weight adds nothing; one that is no number or too large to add is counted in
    // `uncounted`.
    ResultOf<ObligationConclusion> evaluate(const Period& period);
    // Whether the period's saved conclusion is the one given (its verdict and the accepted works'
    // codes of each year); none when the period has no saved conclusion (no record, or one made
    // for a save that has not come).
    ResultOf<std::optional<bool>> storedAgrees(const Period& period,
                                               const ObligationConclusion& conclusion);
    // Creates the period's record when it has none; true in value when it did.
    ResultOf<bool> ensureRecord(const Period& period, const QString& lecturerId);
    // The conclusion into the period's record (created when missing) and the identity record.
    Result save(const Period& period, const ObligationConclusion& conclusion,
                const QString& position, const QString& identityLine, const QString& fullName,
                const QString& lecturerId);

    // The identity record's "NIDN/certificate" line and full name.
    ResultOf<QPair<QString, QString>> identity();

    ResultOf<QString> scanName(const Period& period);
    Result uploadScan(const Period& period, const QString& file, const QString& lecturerId);
    Result downloadScan(const Period& period, const QString& storedName, const QString& folder);

private:
    store::Database& m_db;
};

} // namespace bkd::obligations
