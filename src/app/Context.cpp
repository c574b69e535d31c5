/*
 * Fills the fields of Context from table xy and emits changed after each load that succeeds. Two
 * loads read the first row whose user is not empty; the third reads the identity record, whose a
 * column is 'IDENTITAS DOSEN'.
 */
#include "Context.h"

#include "store/Statement.h"

namespace bkd::app {

using store::Statement;

namespace {
// Index i pairs targets[i] with column b(i+1), so targets[0] comes from b1.
const char* kTargetColumns[6] = {"b1", "b2", "b3", "b4", "b5", "b6"};
// Named columns only: a star would read every document the row keeps.
const char* kFirstAccount = "SELECT jpt, aj, x, y, id, no, b1, b2, b3, b4, b5, b6, tahun, semester "
                            "FROM xy WHERE user <> '' LIMIT 1";
} // namespace

bool Context::identityComplete() const {
    // Of the six targets only the first is required.
    return !targets[0].isEmpty() && !academicYear.isEmpty() && !semester.isEmpty() &&
           !lecturerId.isEmpty();
}

bool Context::loadFromFirstAccount(store::Database& db) {
    Statement st(db, kFirstAccount);
    bool row = st.next();
    // The error check follows next(), so a failed query returns false with every field unchanged,
    // while a query that finds no row clears them.
    if (!st.ok())
        return false;
    // institutionName and accountName are not touched by this load.
    institutionType = row ? st.text("jpt") : QString();
    fullName = row ? st.text("aj") : QString();
    academicYear = row ? st.text("x") : QString();
    semester = row ? st.text("y") : QString();
    lecturerId = row ? st.text("id") : QString();
    functionalPosition = row ? st.text("no") : QString();
    for (int i = 0; i < 6; ++i)
        targets[size_t(i)] = row ? st.text(kTargetColumns[i]) : QString();
    periodFirst = row ? st.text("tahun") : QString();
    periodLast = row ? st.text("semester") : QString();
    notifyChanged();
    return true;
}

bool Context::loadTargetsFromFirstAccount(store::Database& db) {
    Statement st(db, kFirstAccount);
    // With no row the fields stay as they were and no change is signalled, unlike
    // loadFromFirstAccount, which clears them.
    if (!st.next())
        return st.ok();
    for (int i = 0; i < 6; ++i)
        targets[size_t(i)] = st.text(kTargetColumns[i]);
    periodFirst = st.text("tahun");
    periodLast = st.text("semester");
    notifyChanged();
    return true;
}

bool Context::loadFromIdentity(store::Database& db, bool withAccount) {
    Statement st(db, "SELECT jpt, pt, aj, x, y, id, no, user, tahun, semester FROM xy "
                     "WHERE a = 'IDENTITAS DOSEN' AND jpt NOT NULL LIMIT 1");
    // A missing identity record and a query error both return false and leave the fields
    // unchanged.
    if (!st.next())
        return false;
    institutionType = st.text("jpt");
    institutionName = st.text("pt");
    fullName = st.text("aj");
    academicYear = st.text("x");
    semester = st.text("y");
    lecturerId = st.text("id");
    functionalPosition = st.text("no");
    // The two cases are exclusive: with the account name the period fields are kept, without it
    // they are refilled.
    if (withAccount) {
        accountName = st.text("user");
    } else {
        periodFirst = st.text("tahun");
        periodLast = st.text("semester");
    }
    notifyChanged();
    return true;
}

} // namespace bkd::app
