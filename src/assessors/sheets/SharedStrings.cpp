#include "SharedStrings.h"

#include "store/Platform.h"

#include <algorithm>
#include <cstring>

namespace bkd::assessors {

namespace {

constexpr qsizetype kPage = 64 << 10;

Result unwritable(const QFile& file) {
    return platform::lastWriteWasOutOfSpace()
               ? Result::with(Result::Status::NoSpace, QStringLiteral("ruang disk tidak cukup"))
               : Result::failure(
                     QStringLiteral("berkas sementara teks lembar kerja tidak dapat ditulis: %1")
                         .arg(file.errorString()));
}

// A temporary file written from its start and read anywhere meanwhile: the bytes written last
// (up to a page) are read where they wait to be written, the rest through a few cached pages.
class PagedFile {
public:
    Result open() {
        return m_file.open() ? Result::success() : unwritable(m_file);
    }

    Result write(const char* data, qsizetype n) {
        m_pending.append(data, n);
        return m_pending.size() >= kPage ? flush() : Result::success();
    }

    qint64 size() const { return m_flushed + m_pending.size(); }

    // `n` bytes from `at` into `out`; false when they are not in the file.
    bool read(qint64 at, qsizetype n, char* out) {
        if (at < 0 || n < 0 || at + n > size())
            return false;
        while (n > 0 && at < m_flushed) {
            const qint64 index = at / kPage;
            const qsizetype offset = qsizetype(at - index * kPage);
            const qsizetype wanted = qsizetype(std::min<qint64>(n, m_flushed - at));
            const Page* page = pageOf(index, offset + wanted);
            if (!page)
                return false;
            const qsizetype take = std::min(wanted, page->bytes.size() - offset);
            std::memcpy(out, page->bytes.constData() + offset, std::size_t(take));
            out += take;
            at += take;
            n -= take;
        }
        if (n > 0)
            std::memcpy(out, m_pending.constData() + (at - m_flushed), std::size_t(n));
        return true;
    }

private:
    struct Page {
        qint64 index = -1;
        quint64 used = 0;
        QByteArray bytes;
    };

    Result flush() {
        // After the end of what is there, wherever the last read left the file.
        if (!m_file.seek(m_flushed) || m_file.write(m_pending) != m_pending.size() ||
            !m_file.flush())
            return unwritable(m_file);
        m_flushed += m_pending.size();
        m_pending.resize(0);
        return Result::success();
    }

    // The page with at least `length` of its bytes: read in when it is not among the cached
    // ones (in place of the least used), or again when it was read before the file reached
    // that far.
    const Page* pageOf(qint64 index, qsizetype length) {
        Page* least = &m_pages[0];
        for (Page& page : m_pages) {
            if (page.index == index && page.bytes.size() >= length) {
                page.used = ++m_clock;
                return &page;
            }
            if (page.index == index || (least->index != index && page.used < least->used))
                least = &page;
        }
        const qint64 from = index * kPage;
        const qsizetype bytes = qsizetype(std::min<qint64>(kPage, m_flushed - from));
        least->index = -1;
        least->bytes.resize(bytes);
        if (!m_file.seek(from) || m_file.read(least->bytes.data(), bytes) != bytes)
            return nullptr;
        least->index = index;
        least->used = ++m_clock;
        return least;
    }

    QTemporaryFile m_file;
    qint64 m_flushed = 0; // bytes handed to the file
    QByteArray m_pending; // the bytes written after them
    std::array<Page, 4> m_pages;
    quint64 m_clock = 0;
};

} // namespace

// The strings past the held ones: their bytes one after another, and where each ends.
struct SharedStrings::Spill {
    PagedFile text;
    PagedFile ends; // a qint64 for each string
};

SharedStrings::SharedStrings(qsizetype heldBytes) : m_heldBytes(heldBytes) {}

SharedStrings::~SharedStrings() = default;

Result SharedStrings::append(QByteArrayView utf8) {
    if (!m_spill && m_held.size() + utf8.size() > m_heldBytes) {
        auto spill = std::make_unique<Spill>();
        if (Result r = spill->text.open(); !r)
            return r;
        if (Result r = spill->ends.open(); !r)
            return r;
        m_spill = std::move(spill);
    }
    if (m_spill) {
        if (Result r = m_spill->text.write(utf8.data(), utf8.size()); !r)
            return r;
        const qint64 end = m_spill->text.size();
        if (Result r = m_spill->ends.write(reinterpret_cast<const char*>(&end), sizeof end); !r)
            return r;
    } else {
        m_held.append(utf8.data(), utf8.size());
        m_heldEnds.push_back(quint32(m_held.size()));
    }
    ++m_count;
    m_bytes += utf8.size();
    return Result::success();
}

bool SharedStrings::at(qsizetype i, QString& text) {
    if (i < 0)
        return false;
    const auto held = qsizetype(m_heldEnds.size());
    if (i < held) {
        const qsizetype from = i ? m_heldEnds[std::size_t(i) - 1] : 0;
        text = QString::fromUtf8(m_held.constData() + from, m_heldEnds[std::size_t(i)] - from);
        return true;
    }
    if (!m_spill)
        return false;
    // Where the string before it ends (none before the first spilled one) and where it ends; a
    // number past the last string is not in the file.
    const qsizetype k = i - held;
    qint64 bounds[2] = {0, 0};
    if (!(k ? m_spill->ends.read(qint64(k - 1) * 8, 16, reinterpret_cast<char*>(bounds))
            : m_spill->ends.read(0, 8, reinterpret_cast<char*>(bounds + 1))))
        return false;
    QByteArray& bytes = m_scratch;
    bytes.resize(qsizetype(bounds[1] - bounds[0]));
    if (!m_spill->text.read(bounds[0], bytes.size(), bytes.data()))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

} // namespace bkd::assessors
