#include "WorkloadItems.h"

#include "app/Context.h"
#include "app/Workspace.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QDir>
#include <QFileInfo>

namespace bkd::workload {

using store::Statement;

namespace {
constexpr const char* kKeyCondition =
    "no = :no AND a = :a AND tahun = :tahun AND semester = :semester";
constexpr store::DocumentSlot kItemSlots[kSlots] = {
    {"m", "n"}, {"p", "q"}, {"ae", "af"}, {"ah", "ai"}, {"aj", "ak"}};
} // namespace

store::DocumentSlot itemSlot(int slot) {
    return kItemSlots[slot - 1];
}

bool WorkloadItem::exists() const {
    if (!storedNumber.isEmpty())
        return true;
    for (const QString& d : documents)
        if (!d.isEmpty())
            return true;
    return false;
}

store::RowFilter WorkloadItems::keyFilter(int number) const {
    return {kKeyCondition,
            {{"no", QString::number(number)},
             {"a", m_ctx.recordKind},
             {"tahun", m_ctx.academicYear},
             {"semester", m_ctx.semester}}};
}

namespace {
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

bool WorkloadItems::loadAll(std::array<WorkloadItem, kMaxItems>& items) {
    items = {};
    // The first row of each number in stored order, whatever order the index gives them in.
    std::array<qint64, kMaxItems> found{};
    Statement st(m_db,
                 QLatin1String(kItemColumns) +
                     QStringLiteral("WHERE a = :a AND tahun = :tahun AND semester = :semester"));
    st.bind("a", m_ctx.recordKind)
        .bind("tahun", m_ctx.academicYear)
        .bind("semester", m_ctx.semester);
    while (st.next()) {
        bool ok = false;
        const int number = st.text("no").toInt(&ok);
        const qint64 rowid = st.integer("item_rowid");
        if (!ok || number < 1 || number > kMaxItems || QString::number(number) != st.text("no") ||
            (found[size_t(number - 1)] && found[size_t(number - 1)] < rowid))
            continue;
        found[size_t(number - 1)] = rowid;
        fill(st, items[size_t(number - 1)]);
    }
    return st.ok();
}

bool WorkloadItems::load(int number, WorkloadItem& item) {
    item = {};
    Statement st(m_db, QLatin1String(kItemColumns) + QStringLiteral("WHERE ") +
                           QLatin1String(kKeyCondition) +
                           QStringLiteral(" ORDER BY rowid LIMIT 1"));
    store::bindFilter(st, keyFilter(number));
    if (st.next())
        fill(st, item);
    return st.ok();
}

bool WorkloadItems::save(int number, const WorkloadItem& item, bool exists) {
    // A row that already holds these values is left alone: SQLite rewrites a whole row to change
    // one value of it, reading the item's documents into memory first.
    const char* sql =
        exists ? "UPDATE xy SET no = :no, a = :a, b = :b, c = :c, d = :d, e = :e, f = :f, g = :g, "
                 "h = :h, i = :i, j = :j, id = :id, tahun = :tahun, semester = :semester "
                 "WHERE no = :no AND a = :a AND tahun = :tahun AND semester = :semester AND "
                 "(b IS NOT :b OR c IS NOT :c OR d IS NOT :d OR e IS NOT :e OR f IS NOT :f OR "
                 "g IS NOT :g OR h IS NOT :h OR i IS NOT :i OR j IS NOT :j OR id IS NOT :id)"
               : "INSERT INTO xy (no, a, b, c, d, e, f, g, h, i, j, id, tahun, semester) VALUES "
                 "(:no, :a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :id, :tahun, :semester)";
    Statement st(m_db, sql);
    st.bind("no", QString::number(number))
        .bind("a", m_ctx.recordKind)
        .bind("b", item.activity)
        .bind("c", item.category)
        .bind("d", item.assignmentProof)
        .bind("e", item.workloadSks)
        .bind("f", item.period)
        .bind("g", item.performanceProof)
        .bind("h", item.achievedSks)
        .bind("i", item.recommendation)
        .bind("j", item.performanceSks)
        .bind("id", m_ctx.lecturerId)
        .bind("tahun", m_ctx.academicYear)
        .bind("semester", m_ctx.semester);
    return st.exec();
}

bool WorkloadItems::remove(int number) {
    Statement st(m_db, QStringLiteral("DELETE FROM xy WHERE ") + QLatin1String(kKeyCondition));
    store::bindFilter(st, keyFilter(number));
    return st.exec();
}

int WorkloadItems::upload(int number, int slot, const QString& file, bool exists) {
    const QString name = QFileInfo(file).fileName();
    if (exists)
        return store::storeDocument(m_db, itemSlot(slot), name, file, keyFilter(number)) > 0 ? 1
                                                                                             : 0;
    const qint64 rowid = store::insertWithDocument(m_db,
                                                   {{"no", QString::number(number)},
                                                    {"a", m_ctx.recordKind},
                                                    {"id", m_ctx.lecturerId},
                                                    {"tahun", m_ctx.academicYear},
                                                    {"semester", m_ctx.semester}},
                                                   itemSlot(slot), name, file);
    return rowid > 0 ? 1 : -1;
}

bool WorkloadItems::download(int number, int slot, const QString& storedName,
                             const QString& folder) {
    const QString bare = app::bareFileName(storedName);
    if (bare.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return store::fetchDocument(m_db, itemSlot(slot), keyFilter(number),
                                QDir(folder).filePath(bare));
}

bool WorkloadItems::clearSlot(int number, int slot) {
    const store::DocumentSlot s = itemSlot(slot);
    Statement st(m_db, QStringLiteral("UPDATE xy SET %1 = '', %2 = '' WHERE %3")
                           .arg(QLatin1String(s.nameColumn), QLatin1String(s.contentColumn),
                                QLatin1String(kKeyCondition)));
    store::bindFilter(st, keyFilter(number));
    return st.exec();
}

} // namespace bkd::workload
