/*
 * Holds the program's shared view of the login and of the open lecturer's identity, and tells its
 * windows whenever any part is replaced. Each setter overwrites its fields and emits changed. load
 * refills them all from the stored identity record at once, so a window hears one change for the
 * whole refill.
 */
#include "Context.h"

#include "LecturerRecord.h"

namespace bkd::dossier {

// Only the first credit target is required here, so the name and the position may still be empty.
bool Context::identityComplete() const {
    return !m_targets[0].isEmpty() && !m_academicYear.isEmpty() && !m_semester.isEmpty() &&
           !m_lecturerId.isEmpty();
}

void Context::setLogin(const QString& user, const QString& accountName) {
    m_user = user;
    m_accountName = accountName;
    emit changed();
}

void Context::setIdentity(const QString& fullName, const QString& academicYear,
                          const QString& semester, const QString& lecturerId) {
    m_fullName = fullName;
    m_academicYear = academicYear;
    m_semester = semester;
    m_lecturerId = lecturerId;
    emit changed();
}

void Context::setFunctionalPosition(const QString& position) {
    m_functionalPosition = position;
    emit changed();
}

void Context::setTargets(const Targets& targets) {
    m_targets = targets;
    emit changed();
}

void Context::setPeriod(const QString& first, const QString& last) {
    m_periodFirst = first;
    m_periodLast = last;
    emit changed();
}

Result Context::load(store::Database& db) {
    ResultOf<IdentityRecord> read = LecturerRecord(db).read();
    // Any failure other than finding no record returns before a field is touched, and the earlier
    // values stay in place.
    if (!read && read.status() != Result::Status::NothingMatched)
        return read;
    const IdentityRecord& record = read.value();
    // m_user is not refilled here, so isAssessor keeps comparing the login against the record's
    // account.
    m_accountName = record.account;
    m_fullName = record.fullName;
    m_academicYear = record.lecturer.academicYear;
    m_semester = record.lecturer.semester;
    m_lecturerId = record.lecturerId;
    m_functionalPosition = record.lecturer.functionalPosition;
    m_targets = record.targets;
    m_periodFirst = record.periodFirst;
    m_periodLast = record.periodLast;
    m_institutionType = record.institution.type;
    m_institutionName = record.institution.name;
    emit changed();
    return Result::success();
}

} // namespace bkd::dossier
