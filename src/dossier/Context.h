#pragma once

#include "store/Result.h"

#include <QObject>
#include <QString>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::dossier {

using Targets = std::array<QString, 6>; // b1..b6

// What the program shows and who it works for: the logged-in user and the lecturer whose dossier
// is open (name, academic year and semester, position, credit targets, obligation period,
// institution). Windows read it; it changes only through the setters below, each of which tells
// the windows that show it.
class Context : public QObject {
    Q_OBJECT
public:
    const QString& user() const { return m_user; }
    const QString& accountName() const { return m_accountName; }
    const QString& fullName() const { return m_fullName; }
    const QString& academicYear() const { return m_academicYear; }
    const QString& semester() const { return m_semester; }
    const QString& lecturerId() const { return m_lecturerId; }
    const QString& functionalPosition() const { return m_functionalPosition; }
    const Targets& targets() const { return m_targets; }
    const QString& periodFirst() const { return m_periodFirst; }
    const QString& periodLast() const { return m_periodLast; }
    const QString& institutionType() const { return m_institutionType; }
    const QString& institutionName() const { return m_institutionName; }

    // Credit target 1, the academic year, the semester and the NIDN are all known.
    bool identityComplete() const;
    // An assessor has logged in: the identity record belongs to somebody else.
    bool isAssessor() const { return m_accountName != m_user; }

    // The logged-in user; accountName is the lecturer's own account (the identity record's user).
    void setLogin(const QString& user, const QString& accountName);
    // What the identity form saves.
    void setIdentity(const QString& fullName, const QString& academicYear, const QString& semester,
                     const QString& lecturerId);
    void setFunctionalPosition(const QString& position);
    void setTargets(const Targets& targets);
    void setPeriod(const QString& first, const QString& last);

    // Refills everything but the logged-in user from the identity record; everything empty when
    // there is none yet.
    Result load(store::Database& db);

signals:
    void changed();

private:
    QString m_user;
    QString m_accountName;
    QString m_fullName;           // aj
    QString m_academicYear;       // x
    QString m_semester;           // y
    QString m_lecturerId;         // id (NIDN)
    QString m_functionalPosition; // no
    Targets m_targets;            // b1..b6
    QString m_periodFirst;        // tahun of the identity record
    QString m_periodLast;         // semester of the identity record
    QString m_institutionType;    // jpt
    QString m_institutionName;    // pt
};

} // namespace bkd::dossier
