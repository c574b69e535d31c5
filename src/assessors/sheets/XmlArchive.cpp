#include "XmlArchive.h"

#include "SheetBuilder.h"
#include "SheetLimits.h"

#include "store/Platform.h"

#include <cstring>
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

} // namespace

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
