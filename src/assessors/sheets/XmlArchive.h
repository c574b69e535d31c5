#pragma once

#include "SheetReader.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QUtf8StringView>

#include <memory>
#include <vector>

struct zip;

// A zip archive of XML parts (an .xlsx or .ods workbook), read member by member through expat
// with every inflated byte counted against kMaxInflated.
namespace bkd::assessors {

// One thing the parser met in a part: the start of an element (its name and attributes), its
// end, or text. Names are local: whatever prefix a document gave a namespace is taken off (an
// unprefixed attribute is in no namespace, a prefixed one in the namespace of its prefix).
class XmlToken {
public:
    enum class Kind { Start, End, Text };

    bool isStartElement() const { return m_kind == Kind::Start; }
    bool isEndElement() const { return m_kind == Kind::End; }
    bool isCharacters() const { return m_kind == Kind::Text; }

    // The element's local name (UTF-8; the names looked for are ASCII).
    QLatin1StringView name() const { return m_name; }
    // The UTF-8 value of the first attribute of the start element whose local name is `local`,
    // and whether it was found; `namespaced`: only an attribute in a namespace (r:id, not id).
    QByteArrayView attributeBytes(QLatin1StringView local, bool namespaced = false,
                                  bool* found = nullptr) const;
    QString attribute(QLatin1StringView local) const;
    // Hands each attribute of the start element to `f(localName, utf8Value)`.
    template <class F> void forEachAttribute(F f) const {
        for (const char** a = m_attributes; a && *a; a += 2)
            f(localName(a[0]), QByteArrayView(a[1]));
    }
    // A name without its namespace prefix ("x:row" -> "row").
    static QLatin1StringView localName(const char* name, bool* prefixed = nullptr);
    // The text, as UTF-8 (whole characters; one run of text may come in several pieces).
    QUtf8StringView text() const { return m_text; }

private:
    friend class XmlArchive;
    // The token as bytes at the end of `out`, and read back from them (attributes pointing into
    // them, through `attributes`): the bytes after it.
    void encode(std::vector<char>& out) const;
    const char* decode(const char* at, std::vector<const char*>& attributes);

    Kind m_kind = Kind::Text;
    QLatin1StringView m_name;
    const char** m_attributes = nullptr;
    QUtf8StringView m_text;
};

class XmlArchive {
public:
    XmlArchive() = default;
    XmlArchive(const XmlArchive&) = delete;
    XmlArchive& operator=(const XmlArchive&) = delete;
    ~XmlArchive();

    // Invalid (no workbook) when the file is no zip archive.
    Result open(const QString& file);

    // The member whose name is `name` (a path inside the archive, any letter case, a leading
    // slash ignored); Invalid when there is none.
    ResultOf<qint64> member(const QString& name) const;

    // Streams a member through the parser piece by piece; `token` sees every token and returns
    // false to refuse the part. A document type declaration is refused (office files never have
    // one, and its entities can expand a few bytes into gigabytes).
    Result parse(qint64 member, const std::function<bool(const XmlToken&)>& token,
                 const Cancelled& cancelled = {});
    // The same, the parser on a thread of its own while `token` sees the tokens on this one (a
    // sheet's parsing and the work on its cells take about as long). Nothing of Qt's but plain
    // data runs on that thread.
    Result parseAside(qint64 member, const std::function<bool(const XmlToken&)>& token,
                      const Cancelled& cancelled = {});
    // On the parsing thread, what a token leaves for the reading one: nothing, or a record of
    // its own bytes written at the end of `out`; false refuses the part.
    using Pick = std::function<bool(const XmlToken&, std::vector<char>& out)>;
    // The same with the work split where the reader wants it: `pick` sees every token on the
    // parser's thread, `record` each record it left on this one, in order.
    Result parseAside(qint64 member, const Pick& pick,
                      const std::function<bool(QByteArrayView)>& record,
                      const Cancelled& cancelled = {});

    // The records a part's tokens leave (see Pick), taken one by one on this thread while the
    // parser runs on a thread of its own: several parts can be read side by side this way (each
    // from an archive opened for it alone, as libzip reads one member at a time).
    class RecordStream {
    public:
        RecordStream(XmlArchive& archive, qint64 member, Pick pick);
        ~RecordStream(); // stops the parser and waits for it
        RecordStream(const RecordStream&) = delete;
        RecordStream& operator=(const RecordStream&) = delete;

        // The next record (its bytes good until the next call), or false at the part's end.
        bool next(QByteArrayView& record);
        // How many batches of records have been taken so far.
        int batches() const;
        // Stops the parser when the part was not read to its end, and says how the parsing
        // ended.
        Result finish();

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

private:
    struct zip* m_zip = nullptr;
};

// Adds UTF-8 text to a text being read, within the bound of one cell; false beyond it.
bool appendBounded(QString& text, QUtf8StringView more);

} // namespace bkd::assessors
