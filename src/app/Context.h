#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace bkd::store {
class Database;
}

namespace bkd::app {

// The values every window reads instead of querying them again: who is logged in, which lecturer,
// which academic year and semester, which kind of record is being edited.
class Context : public QObject {
    Q_OBJECT
public:
    QString user;                   // the logged-in user
    QString recordKind;             // kind of the open menu entry
    QString fullName;               // aj
    QString academicYear;           // x
    QString semester;               // y
    QString lecturerId;             // id (NIDN)
    QString functionalPosition;     // no
    std::array<QString, 6> targets; // b1..b6
    QString periodFirst;            // tahun of the identity record
    QString periodLast;             // semester of the identity record
    QString institutionType;        // jpt
    QString accountName;            // user of the identity record
    QString institutionName;        // pt
    QString packageName = QStringLiteral("Edit15");
    QString logoPicture;
    QString currentPassword; // typed at the last login or registration of this run

    bool identityComplete() const;
    // An assessor has logged in: the identity record belongs to somebody else.
    bool isAssessor() const { return accountName != user; }

    // Fills the values kept in the first account row; everything empty when there is none.
    bool loadFromFirstAccount(store::Database& db);
    // Refills from the identity record; withAccount also takes its account name.
    bool loadFromIdentity(store::Database& db, bool withAccount);
    // Takes the credit targets and the obligation period from the first account row.
    bool loadTargetsFromFirstAccount(store::Database& db);

    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

} // namespace bkd::app
