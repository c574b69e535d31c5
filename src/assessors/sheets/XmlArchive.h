#pragma once

#include "SheetReader.h"

#include <QXmlStreamReader>

struct zip;

// A zip archive of XML parts (an .xlsx or .ods workbook), read member by member through an XML
// stream reader with every inflated byte counted against kMaxInflated.
namespace bkd::assessors {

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

    // Streams a member into the XML reader piece by piece; `token` sees every token and returns
    // false to refuse the part. A document type declaration is refused (office files never have
    // one, and its entities can expand a few bytes into gigabytes).
    Result parse(qint64 member, const std::function<bool(QXmlStreamReader&)>& token,
                 const Cancelled& cancelled = {});

private:
    struct zip* m_zip = nullptr;
};

} // namespace bkd::assessors
