#include "XmlArchive.h"

#include "SheetBuilder.h"
#include "SheetLimits.h"

#include "store/Platform.h"
#include "store/VectorState.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <expat.h>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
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

// A member's inflated bytes, piece by piece. Deflated members are inflated with ISA-L (about
// twice zlib's speed: a large register's sheet is 50 MB), and their CRC and size are checked at
// the end, as libzip checks them; members stored, packed otherwise or encrypted come through
// libzip.
class MemberBytes {
public:
    MemberBytes(zip* archive, zip_uint64_t index) {
        zip_stat_t st;
        zip_stat_init(&st);
        constexpr zip_uint64_t kNeeded = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD |
                                         ZIP_STAT_CRC | ZIP_STAT_SIZE;
        m_inflating = zip_stat_index(archive, index, 0, &st) == 0 &&
                      (st.valid & kNeeded) == kNeeded && st.comp_method == ZIP_CM_DEFLATE &&
                      st.encryption_method == ZIP_EM_NONE;
        m_file = zip_fopen_index(archive, index, m_inflating ? ZIP_FL_COMPRESSED : 0);
        if (m_inflating) {
            m_crc = st.crc;
            m_size = qint64(st.size);
            m_in.reset(new uint8_t[kIn]);
            isal_inflate_init(&m_state);
            m_state.crc_flag = ISAL_DEFLATE;
        }
    }
    ~MemberBytes() {
        if (m_file)
            zip_fclose(m_file);
    }
    MemberBytes(const MemberBytes&) = delete;
    MemberBytes& operator=(const MemberBytes&) = delete;

    bool opened() const { return m_file != nullptr; }

    // Up to `room` bytes into `out`: how many (0 at the end), or -1 when the member is damaged
    // (error() says how).
    qint64 read(char* out, qint64 room) {
        if (!m_inflating) {
            const zip_int64_t got = zip_fread(m_file, out, zip_uint64_t(room));
            if (got < 0)
                m_error = QString::fromUtf8(zip_file_strerror(m_file));
            return got;
        }
        store::clearUpperVectorState();
        for (;;) {
            if (m_state.block_state == ISAL_BLOCK_FINISH) {
                if (m_done != m_size)
                    return damaged(QStringLiteral("ukuran berbeda"));
                if (m_crcSoFar != m_crc)
                    return damaged(QStringLiteral("CRC berbeda"));
                return 0;
            }
            if (m_state.avail_in == 0 && !m_inputEnded) {
                const zip_int64_t got = zip_fread(m_file, m_in.get(), zip_uint64_t(kIn));
                if (got < 0)
                    return damaged(QString::fromUtf8(zip_file_strerror(m_file)));
                m_inputEnded = got == 0;
                m_state.next_in = m_in.get();
                m_state.avail_in = uint32_t(got);
            }
            m_state.next_out = reinterpret_cast<uint8_t*>(out);
            m_state.avail_out = uint32_t(std::min<qint64>(room, 1 << 30));
            const uint32_t before = m_state.avail_out;
            if (isal_inflate(&m_state) != ISAL_DECOMP_OK)
                return damaged(QStringLiteral("data terkompresi rusak"));
            const qint64 produced = before - m_state.avail_out;
            if (produced > 0) {
                m_crcSoFar = crc32_gzip_refl(m_crcSoFar, reinterpret_cast<uint8_t*>(out),
                                             uint64_t(produced));
                m_done += produced;
                return produced;
            }
            if (m_inputEnded && m_state.avail_in == 0 &&
                m_state.block_state != ISAL_BLOCK_FINISH)
                return damaged(QStringLiteral("data terpotong"));
        }
    }

    QString error() const { return m_error; }

private:
    static constexpr zip_uint64_t kIn = 64 << 10;

    qint64 damaged(const QString& why) {
        m_error = why;
        return -1;
    }

    zip_file_t* m_file = nullptr;
    bool m_inflating = false;
    std::unique_ptr<uint8_t[]> m_in;
    inflate_state m_state{};
    bool m_inputEnded = false;
    uint32_t m_crc = 0, m_crcSoFar = 0;
    qint64 m_size = 0, m_done = 0;
    QString m_error;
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

Result XmlArchive::parseAside(qint64 member, const std::function<bool(const XmlToken&)>& token,
                              const Cancelled& cancelled) {
    std::vector<const char*> attributes;
    XmlToken current;
    return parseAside(
        member,
        [](const XmlToken& t, std::vector<char>& out) {
            t.encode(out);
            return true;
        },
        [&](QByteArrayView record) {
            current.decode(record.data(), attributes);
            return token(current);
        },
        cancelled);
}

// Each record goes over as its length and its bytes.
struct XmlArchive::RecordStream::State {
    TokenBatches batches;
    Pick pick;
    Result parsed = Result::success();
    std::thread parsing;
    std::vector<char>* batch = nullptr; // being taken, from `at`
    const char* at = nullptr;
    const char* end = nullptr;
    int taken = 0;
    bool joined = false;
};

XmlArchive::RecordStream::RecordStream(XmlArchive& archive, qint64 member, Pick pick)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.pick = std::move(pick);
    s.parsing = std::thread([&archive, member, &s] {
        std::vector<char>* batch = s.batches.empty();
        s.parsed = archive.parse(member, [&](const XmlToken& t) {
            const std::size_t at = batch->size();
            batch->resize(at + sizeof(uint32_t));
            const bool kept = s.pick(t, *batch);
            const auto length = uint32_t(batch->size() - at - sizeof(uint32_t));
            if (!kept || length == 0) {
                batch->resize(at); // nothing half written goes over
                return kept;
            }
            std::memcpy(batch->data() + at, &length, sizeof length);
            return batch->size() < TokenBatches::kBytes || (batch = s.batches.handOver(batch));
        });
        s.batches.finish(batch);
    });
}

XmlArchive::RecordStream::~RecordStream() {
    (void)finish();
}

bool XmlArchive::RecordStream::next(QByteArrayView& record) {
    State& s = *m_state;
    while (s.at == s.end) {
        if (s.batch)
            s.batches.giveBack(std::exchange(s.batch, nullptr));
        if (s.joined || !(s.batch = s.batches.take())) {
            s.at = s.end = nullptr;
            return false;
        }
        ++s.taken;
        s.at = s.batch->data();
        s.end = s.at + s.batch->size();
    }
    uint32_t length = 0;
    std::memcpy(&length, s.at, sizeof length);
    record = QByteArrayView(s.at + sizeof length, length);
    s.at += sizeof length + length;
    return true;
}

int XmlArchive::RecordStream::batches() const {
    return m_state->taken;
}

Result XmlArchive::RecordStream::finish() {
    State& s = *m_state;
    if (!s.joined) {
        s.batches.stop();
        s.parsing.join();
        s.joined = true;
    }
    return s.parsed;
}

Result XmlArchive::parseAside(qint64 member, const Pick& pick,
                              const std::function<bool(QByteArrayView)>& record,
                              const Cancelled& cancelled) {
    RecordStream stream(*this, member, pick);
    QByteArrayView bytes;
    for (int checked = 0; stream.next(bytes);) {
        if (!record(bytes)) {
            (void)stream.finish();
            return invalidSheet(QStringLiteral("isi lembar kerja tidak dapat dibaca"));
        }
        // Asked once for each batch.
        if (cancelled && checked != stream.batches()) {
            checked = stream.batches();
            if (cancelled()) {
                (void)stream.finish();
                return Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
            }
        }
    }
    return stream.finish();
}

Result XmlArchive::parse(qint64 member, const std::function<bool(const XmlToken&)>& token,
                         const Cancelled& cancelled) {
    MemberBytes file(m_zip, zip_uint64_t(member));
    if (!file.opened())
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
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0) {
            outcome = invalidSheet(QStringLiteral("file rusak (%1)").arg(file.error()));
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
    return outcome;
}

} // namespace bkd::assessors
