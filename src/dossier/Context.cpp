#include "Context.h"

#include "store/Statement.h"

namespace bkd::dossier {

using store::Statement;

namespace {
const char* kTargetColumns[6] = {"b1", "b2", "b3", "b4", "b5", "b6"};
// Named columns only: a star would read every document the row keeps. The first account is the
// first stored, whatever order an index would give.
const char* kFirstAccount = "SELECT jpt, aj, x, y, id, no, b1, b2, b3, b4, b5, b6, tahun, semester "
                            "FROM xy WHERE user <> '' ORDER BY rowid LIMIT 1";
} // namespace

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

Result Context::loadFromFirstAccount(store::Database& db) {
    Statement st(db, kFirstAccount);
    bool row = st.next();
    if (!st.ok())
        return st.result();
    m_institutionType = row ? st.text("jpt") : QString();
    m_fullName = row ? st.text("aj") : QString();
    m_academicYear = row ? st.text("x") : QString();
    m_semester = row ? st.text("y") : QString();
    m_lecturerId = row ? st.text("id") : QString();
    m_functionalPosition = row ? st.text("no") : QString();
    for (int i = 0; i < 6; ++i)
        m_targets[size_t(i)] = row ? st.text(kTargetColumns[i]) : QString();
    m_periodFirst = row ? st.text("tahun") : QString();
    m_periodLast = row ? st.text("semester") : QString();
    emit changed();
    return Result::success();
}

Result Context::loadTargetsFromFirstAccount(store::Database& db) {
    Statement st(db, kFirstAccount);
    if (!st.next())
        return st.result();
    for (int i = 0; i < 6; ++i)
        m_targets[size_t(i)] = st.text(kTargetColumns[i]);
    m_periodFirst = st.text("tahun");
    m_periodLast = st.text("semester");
    emit changed();
    return Result::success();
}

Result Context::loadFromIdentity(store::Database& db, bool withAccount) {
    Statement st(db, "SELECT jpt, pt, aj, x, y, id, no, user, tahun, semester FROM xy "
                     "WHERE a = 'IDENTITAS DOSEN' AND jpt NOT NULL ORDER BY rowid LIMIT 1");
    if (!st.next())
        return st.ok() ? Result::with(Result::Status::NothingMatched) : st.result();
    m_institutionType = st.text("jpt");
    m_institutionName = st.text("pt");
    m_fullName = st.text("aj");
    m_academicYear = st.text("x");
    m_semester = st.text("y");
    m_lecturerId = st.text("id");
    m_functionalPosition = st.text("no");
    if (withAccount) {
        m_accountName = st.text("user");
    } else {
        m_periodFirst = st.text("tahun");
        m_periodLast = st.text("semester");
    }
    emit changed();
    return Result::success();
}

} // namespace bkd::dossier
