#include "XmlArchive.h"

#include "SheetBuilder.h"
#include "SheetLimits.h"

#include "store/Platform.h"

#include <zip.h>

namespace bkd::assessors {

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

Result XmlArchive::parse(qint64 member, const std::function<bool(QXmlStreamReader&)>& token,
                         const Cancelled& cancelled) {
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(member), 0);
    if (!file)
        return invalidSheet(notAWorkbook());
    QXmlStreamReader xml;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    bool more = true;
    Result outcome = Result::success();
    while (outcome.ok()) {
        if (more) {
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
            if (got == 0)
                more = false;
            else
                xml.addData(QByteArray(chunk.constData(), qsizetype(got)));
        }
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.hasError())
                break;
            if (xml.tokenType() == QXmlStreamReader::DTD) {
                outcome = invalidSheet(QStringLiteral("file memuat deklarasi DOCTYPE yang tidak "
                                                      "dipakai file spreadsheet"));
                break;
            }
            if (!token(xml)) {
                outcome = invalidSheet(QStringLiteral("isi lembar kerja tidak dapat dibaca"));
                break;
            }
        }
        if (!outcome)
            break;
        if (cancelled && cancelled()) {
            outcome = Result::with(Result::Status::Unchanged, QStringLiteral("dibatalkan"));
            break;
        }
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
            outcome = invalidSheet(QStringLiteral("XML rusak: %1").arg(xml.errorString()));
            break;
        }
        if (!more) {
            // Everything was handed over: a document still open is a broken one.
            if (xml.hasError() || xml.tokenType() != QXmlStreamReader::EndDocument)
                outcome = invalidSheet(QStringLiteral("XML tidak lengkap"));
            break;
        }
    }
    zip_fclose(file);
    return outcome;
}

} // namespace bkd::assessors
