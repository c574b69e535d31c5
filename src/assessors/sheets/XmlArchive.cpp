#include "XmlArchive.h"

#include "SheetBuilder.h"
#include "SheetLimits.h"

#include "store/Platform.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <expat.h>
#include <zip.h>

namespace bkd::assessors {

namespace {

// What the handlers of one parse share.
struct ParseState {
    XML_Parser parser;
    const std::function<bool(const XmlToken&)>& token;
    XmlToken& current;
    bool refused = false; // by the token handler
    bool doctype = false;

    void deliver() {
        if (!refused && !doctype && !token(current)) {
            refused = true;
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

// Tokens written into batches of bytes on the parsing thread and read back on the other: a kind
// byte, the name, for a start its attributes, for text its bytes; every text ends with a NUL, as
// the parser gives them, so that a token read back points into its batch.
void putLength(std::vector<char>& out, std::size_t n) {
    const auto length = uint32_t(n);
    const std::size_t at = out.size();
    out.resize(at + sizeof length);
    std::memcpy(out.data() + at, &length, sizeof length);
}

void putText(std::vector<char>& out, const char* text, std::size_t n) {
    const auto length = uint32_t(n);
    const std::size_t at = out.size();
    out.resize(at + sizeof length + n + 1);
    std::memcpy(out.data() + at, &length, sizeof length);
    std::memcpy(out.data() + at + sizeof length, text, n);
    out[at + sizeof length + n] = '\0';
}

// Batches of tokens from the parsing thread to the reading one: a few waiting at most, their
// buffers used again.
class TokenBatches {
public:
    static constexpr std::size_t kBytes = 64 << 10;

    // On the parsing thread: hands a full batch over and gives an empty one, or nullptr once the
    // reading thread has stopped.
    std::vector<char>* handOver(std::vector<char>* full) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting.size() < kMostWaiting || m_stopped; });
        if (m_stopped) {
            m_free.push_back(full);
            return nullptr;
        }
        m_waiting.push_back(full);
        m_changed.notify_all();
        return emptyLocked();
    }
    std::vector<char>* empty() {
        std::lock_guard lock(m_mutex);
        return emptyLocked();
    }
    void finish(std::vector<char>* last) {
        std::lock_guard lock(m_mutex);
        if (last && !last->empty() && !m_stopped)
            m_waiting.push_back(last);
        else if (last)
            m_free.push_back(last);
        m_finished = true;
        m_changed.notify_all();
    }
    // On the reading thread: the next batch (given back when read), or nullptr when none is left.
    std::vector<char>* take() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_waiting.empty() || m_finished; });
        if (m_waiting.empty())
            return nullptr;
        std::vector<char>* batch = m_waiting.front();
        m_waiting.pop_front();
        m_changed.notify_all();
        return batch;
    }
    void giveBack(std::vector<char>* batch) {
        std::lock_guard lock(m_mutex);
        m_free.push_back(batch);
    }
    void stop() {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    static constexpr std::size_t kMostWaiting = 4;

    std::vector<char>* emptyLocked() {
        if (m_free.empty()) {
            m_buffers.emplace_back();
            m_buffers.back().reserve(kBytes + 4096);
            return &m_buffers.back();
        }
        std::vector<char>* batch = m_free.back();
        m_free.pop_back();
        batch->clear();
        return batch;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<char>> m_buffers; // their addresses stay
    std::vector<std::vector<char>*> m_free;
    std::deque<std::vector<char>*> m_waiting;
    bool m_finished = false;
    bool m_stopped = false;
};

} // namespace

void XmlToken::encode(std::vector<char>& out) const {
    out.push_back(char(m_kind));
    if (m_kind == Kind::Text) {
        putText(out, m_text.data(), std::size_t(m_text.size()));
        return;
    }
    putText(out, m_name.data(), std::size_t(m_name.size()));
    if (m_kind != Kind::Start)
        return;
    std::size_t count = 0;
    for (const char** a = m_attributes; a && *a; a += 2)
        ++count;
    putLength(out, count);
    for (const char** a = m_attributes; a && *a; a += 2) {
        putText(out, a[0], std::strlen(a[0]));
        putText(out, a[1], std::strlen(a[1]));
    }
}

const char* XmlToken::decode(const char* at, std::vector<const char*>& attributes) {
    const auto length = [&] {
        uint32_t n = 0;
        std::memcpy(&n, at, sizeof n);
        at += sizeof n;
        return n;
    };
    // A text, `at` moved past its NUL.
    const auto text = [&] {
        const uint32_t n = length();
        const char* bytes = at;
        at += n + 1;
        return std::pair{bytes, qsizetype(n)};
    };
    m_kind = Kind(*at++);
    m_attributes = nullptr;
    const auto [bytes, n] = text();
    if (m_kind == Kind::Text) {
        m_name = {};
        m_text = QUtf8StringView(bytes, n);
        return at;
    }
    m_name = QLatin1StringView(bytes, n);
    if (m_kind == Kind::Start) {
        attributes.clear();
        for (uint32_t count = length(); count > 0; --count) {
            attributes.push_back(text().first);
            attributes.push_back(text().first);
        }
        attributes.push_back(nullptr);
        m_attributes = attributes.data();
    }
    return at;
}

// The parser is not asked to resolve prefixes to their namespaces: it would then write each
// namespace's URI before every name it gives, and the parts are read by local names alone.
QLatin1StringView XmlToken::localName(const char* name, bool* prefixed) {
    const char* colon = std::strchr(name, ':');
    if (prefixed)
        *prefixed = colon != nullptr;
    return QLatin1StringView(colon ? colon + 1 : name);
}

QByteArrayView XmlToken::attributeBytes(QLatin1StringView local, bool namespaced,
                                        bool* found) const {
    for (const char** a = m_attributes; a && *a; a += 2) {
        bool prefixed = false;
        if (localName(a[0], &prefixed) == local && (prefixed || !namespaced)) {
            if (found)
                *found = true;
            return QByteArrayView(a[1]);
        }
    }
    if (found)
        *found = false;
    return {};
}

QString XmlToken::attribute(QLatin1StringView local) const {
    return QString::fromUtf8(attributeBytes(local));
}

bool appendBounded(QString& text, QUtf8StringView more) {
    return appendBounded(text, QStringView(more.toString()));
}

XmlArchive::~XmlArchive() {
    if (m_zip)
        zip_discard(m_zip);
}

Result XmlArchive::open(const QString& file) {
    int code = 0;
    m_zip = zip_open(platform::nativePath(file).constData(), ZIP_RDONLY, &code);
    return m_zip ? Result::success() : invalidSheet(notAWorkbook());
}

ResultOf<qint64> XmlArchive::member(const QString& name) const {
    QString wanted = name;
    while (wanted.startsWith(QLatin1Char('/')))
        wanted.remove(0, 1);
    const zip_int64_t n = m_zip ? zip_get_num_entries(m_zip, 0) : 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* entry = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (entry && QString::fromUtf8(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return qint64(i);
    }
    return invalidSheet(QStringLiteral("%1 tidak ada di dalam file").arg(wanted));
}

qint64 XmlArchive::size(qint64 member) const {
    zip_stat_t st;
    return m_zip && zip_stat_index(m_zip, zip_uint64_t(member), 0, &st) == 0 &&
                   (st.valid & ZIP_STAT_SIZE)
               ? qint64(st.size)
               : 0;
}

Result XmlArchive::parseAside(qint64 member, const std::function<bool(const XmlToken&)>& token,
                              const Cancelled& cancelled) {
    TokenBatches batches;
    Result parsed = Result::success();
    std::thread parsing([&] {
        std::vector<char>* batch = batches.empty();
        parsed = parse(member, [&](const XmlToken& t) {
            t.encode(*batch);
            return batch->size() < TokenBatches::kBytes || (batch = batches.handOver(batch));
        });
        batches.finish(batch);
    });
    Result stopped = Result::success();
    std::vector<const char*> attributes;
    XmlToken current;
    while (std::vector<char>* batch = batches.take()) {
        const char* at = batch->data();
        const char* const end = at + batch->size();
        while (stopped && at < end) {
            at = current.decode(at, attributes);
            if (!token(current))
                stopped = invalidSheet(QStringLiteral("isi lembar kerja tidak dapat dibaca"));
        }
        batches.giveBack(batch);
        if (stopped && cancelled && cancelled())
            stopped = Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
        if (!stopped)
            batches.stop();
    }
    parsing.join();
    return stopped ? parsed : stopped;
}

Result XmlArchive::parse(qint64 member, const std::function<bool(const XmlToken&)>& token,
                         const Cancelled& cancelled) {
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(member), 0);
    if (!file)
        return invalidSheet(notAWorkbook());
    XML_Parser parser = XML_ParserCreate(nullptr);
    XmlToken current;
    ParseState state{parser, token, current};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& s = *static_cast<ParseState*>(data);
            s.current.m_kind = XmlToken::Kind::Start;
            s.current.m_name = XmlToken::localName(name);
            s.current.m_attributes = attributes;
            s.deliver();
            s.current.m_attributes = nullptr;
        },
        [](void* data, const XML_Char* name) {
            auto& s = *static_cast<ParseState*>(data);
            s.current.m_kind = XmlToken::Kind::End;
            s.current.m_name = XmlToken::localName(name);
            s.deliver();
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto& s = *static_cast<ParseState*>(data);
        s.current.m_kind = XmlToken::Kind::Text;
        s.current.m_name = {};
        s.current.m_text = QUtf8StringView(text, length);
        s.deliver();
    });
    XML_SetStartDoctypeDeclHandler(
        parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            auto& s = *static_cast<ParseState*>(data);
            s.doctype = true;
            XML_StopParser(s.parser, XML_FALSE);
        });

    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    Result outcome = Result::success();
    for (bool more = true; more;) {
        const zip_int64_t got = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
        if (got < 0) {
            outcome = invalidSheet(QStringLiteral("file rusak (%1)")
                                       .arg(QString::fromUtf8(zip_file_strerror(file))));
            break;
        }
        total += got;
        if (total > kMaxInflated) {
            outcome = invalidSheet(QStringLiteral("isi file terlalu besar untuk sebuah daftar"));
            break;
        }
        more = got > 0;
        if (XML_Parse(parser, chunk.constData(), int(got), more ? XML_FALSE : XML_TRUE) !=
            XML_STATUS_OK) {
            if (state.doctype)
                outcome = invalidSheet(QStringLiteral("file memuat deklarasi DOCTYPE yang tidak "
                                                      "dipakai file spreadsheet"));
            else if (state.refused)
                outcome = invalidSheet(QStringLiteral("isi lembar kerja tidak dapat dibaca"));
            else if (!more)
                // Everything was handed over: a document still open is a broken one.
                outcome = invalidSheet(QStringLiteral("XML tidak lengkap"));
            else
                outcome = invalidSheet(
                    QStringLiteral("XML rusak: %1 (baris %2)")
                        .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))))
                        .arg(XML_GetCurrentLineNumber(parser)));
            break;
        }
        if (cancelled && cancelled()) {
            outcome = Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
            break;
        }
    }
    XML_ParserFree(parser);
    zip_fclose(file);
    return outcome;
}

} // namespace bkd::assessors
