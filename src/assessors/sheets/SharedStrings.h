#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryFile>

#include <array>
#include <memory>
#include <vector>

// The shared strings of a workbook, found by their number. A register's hundreds of thousands of
// names would cost memory growing with its rows: the first strings stay in memory (the names most
// cells repeat come first, as spreadsheet programs number strings in the order they meet them),
// the rest go to a temporary file that is read back through a few cached pages. Strings may be
// asked for while more are still being added.
namespace bkd::assessors {

class SharedStrings {
public:
    // The UTF-8 bytes kept in memory before the rest goes to the file.
    static constexpr qsizetype kHeldBytes = 1 << 20;

    explicit SharedStrings(qsizetype heldBytes = kHeldBytes);
    ~SharedStrings();
    SharedStrings(const SharedStrings&) = delete;
    SharedStrings& operator=(const SharedStrings&) = delete;

    // Adds the next string; fails only when the temporary file cannot be written (NoSpace on a
    // full disk).
    Result append(QByteArrayView utf8);
    // How many strings there are, and their UTF-8 bytes together.
    qsizetype size() const { return m_count; }
    qint64 bytes() const { return m_bytes; }
    // String `i` as `text`; false when there is none or the file cannot be read back.
    bool at(qsizetype i, QString& text);
    // Whether strings went to the file.
    bool spilled() const { return m_spill != nullptr; }

private:
    struct Spill;

    qsizetype m_heldBytes;
    QByteArray m_held;
    std::vector<quint32> m_heldEnds; // where each held string ends in m_held
    std::unique_ptr<Spill> m_spill;
    QByteArray m_scratch; // a spilled string's bytes as read back
    qsizetype m_count = 0;
    qint64 m_bytes = 0;
};

} // namespace bkd::assessors
