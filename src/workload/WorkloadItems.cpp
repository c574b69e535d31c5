/*
 * Reads and writes workload items in table xy, one row per item, keyed by kind a, number no, year
 * tahun and semester. Text fields sit in columns b to j, and each of the five document slots is a
 * pair of columns, one for the file name and one for the content. Readers take the lowest-rowid
 * row of a key. Updates, uploads, downloads and slot clears target that same row through
 * kItemRowCondition, while remove deletes every row of the key. Numbers outside 1 to kMaxItems and
 * slots outside 1 to kSlots are refused as Invalid before any statement runs.
 */
#include "WorkloadItems.h"

#include "Catalogues.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <QDir>
#include <QFileInfo>

namespace bkd::workload {

using store::Statement;

namespace {
// Matches every row of an item's key; load narrows it to the first by rowid, and remove deletes
// all it matches.
constexpr const char* kKeyCondition =
    "no = :no AND a = :a AND tahun = :tahun AND semester = :semester";
// The item's row: the first stored row of its key, the one every reader takes. Another row of the
// same key (left by an older program) is never written; deleting the item deletes it too.
constexpr const char* kItemRowCondition =
    "rowid = (SELECT rowid FROM xy WHERE no = :no AND a = :a AND tahun = :tahun AND "
    "semester = :semester ORDER BY rowid LIMIT 1)";
// Slot k uses entry k - 1: the first column of each pair holds the file name and the second the
// content, which fill and clearSlot depend on.
constexpr store::DocumentSlot kItemSlots[kSlots] = {
    {"m", "n"}, {"p", "q"}, {"ae", "af"}, {"ah", "ai"}, {"aj", "ak"}};
} // namespace

// CAST(no AS INTEGER) sorts numerically, so "10" follows "9" instead of coming before "2" as text;
// rowid then keeps rows of one number in stored order.
ResultOf<QList<store::TextRow>> WorkloadItems::printedItems(const QString& kind,
                                                          const QString& academicYear,
                                                          const QString& semester) {
    Statement st(m_db, "SELECT no, b, c, d, e, f, g, h, i, j FROM xy WHERE a = :a AND "
                       "tahun = :t AND semester = :s ORDER BY CAST(no AS INTEGER), rowid");
    st.bind("a", kind).bind("t", academicYear).bind("s", semester);
    return store::readTextRows(st);
}

// The assertion only fires in debug builds; this file's callers pass slots already checked by
// checkSlot.
store::DocumentSlot itemSlot(int slot) {
    Q_ASSERT(slot >= 1 && slot <= kSlots);
    return kItemSlots[slot - 1];
}

// A row exists for the item when it has a stored number or any document name. An upload without a
// save inserts a row too, so a document name alone is enough.
bool WorkloadItem::exists() const {
    if (!storedNumber.isEmpty())
        return true;
    for (const QString& d : documents)
        if (!d.isEmpty())
            return true;
    return false;
}

namespace {
// The number is bound as decimal text, the same form save writes into no, so "3" matches while
// "03" would not.
store::RowFilter keyFilter(const WorkloadScope& scope, int number,
                           const char* condition = kKeyCondition) {
    return {condition,
            {{"no", QString::number(number)},
             {"a", scope.kind},
             {"tahun", scope.academicYear},
             {"semester", scope.semester}}};
}

// Same bindings as keyFilter, restricted to the item's first row by rowid.
store::RowFilter itemRow(const WorkloadScope& scope, int number) {
    return keyFilter(scope, number, kItemRowCondition);
}

Result checkNumber(int number) {
    if (number >= 1 && number <= kMaxItems)
        return Result::success();
    return Result::with(Result::Status::Invalid, QStringLiteral("no item %1").arg(number));
}

// The slot is checked before the number, so when both are out of range the message names the slot.
Result checkSlot(int number, int slot) {
    if (slot < 1 || slot > kSlots)
        return Result::with(Result::Status::Invalid, QStringLiteral("no slot %1").arg(slot));
    return checkNumber(number);
}
} // namespace

namespace {
// Column h fills achievedSks and j fills performanceSks. Only document names are read; content
// columns are left out of kItemColumns.
void fill(const Statement& st, WorkloadItem& item) {
    item.storedNumber = st.text("no");
    item.activity = st.text("b");
    item.category = st.text("c");
    item.assignmentProof = st.text("d");
    item.workloadSks = st.text("e");
    item.period = st.text("f");
    item.performanceProof = st.text("g");
    item.achievedSks = st.text("h");
    item.recommendation = st.text("i");
    item.performanceSks = st.text("j");
    for (int s = 0; s < kSlots; ++s)
        item.documents[size_t(s)] = st.text(kItemSlots[s].nameColumn);
}
// Only the item's text columns: the document contents stay where they are.
const char* kItemColumns =
    "SELECT rowid AS item_rowid, no, b, c, d, e, f, g, h, i, j, m, p, ae, ah, aj FROM xy ";
} // namespace

// items is reset first, so a number with no row comes back empty, with no stored number.
Result WorkloadItems::loadAll(const WorkloadScope& scope,
                              std::array<WorkloadItem, kMaxItems>& items) {
    items = {};
    // The first row of each number in stored order, whatever order the index gives them in.
    std::array<qint64, kMaxItems> found{};
    Statement st(m_db,
                 QLatin1String(kItemColumns) +
                     QStringLiteral("WHERE a = :a AND tahun = :tahun AND semester = :semester"));
    st.bind("a", scope.kind).bind("tahun", scope.academicYear).bind("semester", scope.semester);
    return st.forEach([&] {
        bool ok = false;
        const int number = st.text("no").toInt(&ok);
        const qint64 rowid = st.integer("item_rowid");
        // Skips rows whose no is not the exact decimal form of 1 to 10 ("03" parses as 3 but
        // differs from "3"), and rows with a higher rowid than the one already kept. Example: rows
        // of number 2 arriving with rowids 7 then 4 keep 7, then replace it with 4.
        if (!ok || number < 1 || number > kMaxItems || QString::number(number) != st.text("no") ||
            (found[size_t(number - 1)] && found[size_t(number - 1)] < rowid))
            return;
        found[size_t(number - 1)] = rowid;
        fill(st, items[size_t(number - 1)]);
    });
}

// With no matching row the callback never runs, so the default item with an empty storedNumber is
// returned as absence, not as an error.
ResultOf<WorkloadItem> WorkloadItems::load(const WorkloadScope& scope, int number) {
    if (Result r = checkNumber(number); !r)
        return r;
    WorkloadItem item;
    Statement st(m_db, QLatin1String(kItemColumns) + QStringLiteral("WHERE ") +
                           QLatin1String(kKeyCondition) +
                           QStringLiteral(" ORDER BY rowid LIMIT 1"));
    store::bindFilter(st, keyFilter(scope, number));
    if (Result r = st.forEach([&] { fill(st, item); }); !r)
        return r;
    return item;
}

// The statement names four placeholders, bound in order as k1, k2 and so on from kWorkloadKinds.
ResultOf<int> WorkloadItems::countAll() {
    Statement st(m_db, "SELECT count(*) AS n FROM xy WHERE a IN (:k1, :k2, :k3, :k4)");
    for (qsizetype k = 0; k < kWorkloadKinds.size(); ++k)
        st.bind(QStringLiteral("k%1").arg(k + 1).toLatin1().constData(), kWorkloadKinds[k]);
    int n = 0;
    if (Result r = st.forEach([&] { n = int(st.integer("n")); }); !r)
        return r;
    return n;
}

Result WorkloadItems::save(const WorkloadScope& scope, int number, const WorkloadItem& item,
                           bool exists) {
    if (Result r = checkNumber(number); !r)
        return r;
    // A row that already holds these values is left alone: SQLite rewrites a whole row to change
    // one value of it, reading the item's documents into memory first.
    const char* sql =
        exists ? "UPDATE xy SET no = :no, a = :a, b = :b, c = :c, d = :d, e = :e, f = :f, g = :g, "
                 "h = :h, i = :i, j = :j, id = :id, tahun = :tahun, semester = :semester "
                 "WHERE rowid = (SELECT rowid FROM xy WHERE no = :no AND a = :a AND "
                 "tahun = :tahun AND semester = :semester ORDER BY rowid LIMIT 1) AND "
                 "(b IS NOT :b OR c IS NOT :c OR d IS NOT :d OR e IS NOT :e OR f IS NOT :f OR "
                 "g IS NOT :g OR h IS NOT :h OR i IS NOT :i OR j IS NOT :j OR id IS NOT :id)"
               : "INSERT INTO xy (no, a, b, c, d, e, f, g, h, i, j, id, tahun, semester) VALUES "
                 "(:no, :a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :id, :tahun, :semester)";
    // The UPDATE writes only the first row of the key; IS NOT compares NULL as an ordinary value,
    // so a NULL column against an empty string still counts as a change. The INSERT sets no
    // document columns.
    Statement st(m_db, sql);
    st.bind("no", QString::number(number))
        .bind("a", scope.kind)
        .bind("b", item.activity)
        .bind("c", item.category)
        .bind("d", item.assignmentProof)
        .bind("e", item.workloadSks)
        .bind("f", item.period)
        .bind("g", item.performanceProof)
        .bind("h", item.achievedSks)
        .bind("i", item.recommendation)
        .bind("j", item.performanceSks)
        .bind("id", scope.lecturerId)
        .bind("tahun", scope.academicYear)
        .bind("semester", scope.semester);
    return st.run();
}

// Unlike the other writes this removes every row of the key, not only the first.
Result WorkloadItems::remove(const WorkloadScope& scope, int number) {
    if (Result r = checkNumber(number); !r)
        return r;
    Statement st(m_db, QStringLiteral("DELETE FROM xy WHERE ") + QLatin1String(kKeyCondition));
    store::bindFilter(st, keyFilter(scope, number));
    return st.run();
}

// Only the base file name is stored as the slot's name. An existing item gets the document in its
// first row. Otherwise a new row is inserted with the key and the lecturer's NIDN plus the
// document, leaving b to j unset until a save.
Result WorkloadItems::upload(const WorkloadScope& scope, int number, int slot, const QString& file,
                             bool exists) {
    if (Result r = checkSlot(number, slot); !r)
        return r;
    const QString name = QFileInfo(file).fileName();
    if (exists)
        return store::storeDocument(m_db, itemSlot(slot), name, file, itemRow(scope, number));
    return store::insertWithDocument(m_db,
                                     {{"no", QString::number(number)},
                                      {"a", scope.kind},
                                      {"id", scope.lecturerId},
                                      {"tahun", scope.academicYear},
                                      {"semester", scope.semester}},
                                     itemSlot(slot), name, file);
}

Result WorkloadItems::download(const WorkloadScope& scope, int number, int slot,
                               const QString& storedName, const QString& folder) {
    if (Result r = checkSlot(number, slot); !r)
        return r;
    return store::fetchDocumentInto(m_db, itemSlot(slot), itemRow(scope, number), storedName,
                                    folder);
}

// Both columns of the slot become empty strings, not NULL, in the item's first row.
Result WorkloadItems::clearSlot(const WorkloadScope& scope, int number, int slot) {
    if (Result r = checkSlot(number, slot); !r)
        return r;
    const store::DocumentSlot s = itemSlot(slot);
    // Column names come from the fixed kItemSlots table, so only the key values are bound.
    Statement st(m_db, QStringLiteral("UPDATE xy SET %1 = '', %2 = '' WHERE %3")
                           .arg(QLatin1String(s.nameColumn), QLatin1String(s.contentColumn),
                                QLatin1String(kItemRowCondition)));
    store::bindFilter(st, itemRow(scope, number));
    return st.run();
}

} // namespace bkd::workload
