/*
 * Reads a delimited text file whole into memory, decodes it and splits it into cells with a small
 * quote-aware state machine. Each cell is passed with its row and column to a SheetBuilder, whose
 * failures end the read. The separator is chosen from the first line before parsing starts, and
 * cancellation is not consulted.
 */
#include "CsvReader.h"

#include "SheetBuilder.h"
#include "SheetLimits.h"

#include "store/Database.h"

#include <QFile>
#include <QFileInfo>

namespace bkd::assessors {

bool CsvReader::takes(const FileHead& head) const {
    return head.suffix == QLatin1String("csv") || head.suffix == QLatin1String("txt");
}

ResultOf<Sheet> CsvReader::read(const QString& file, const RowSink& sink,
                                const Cancelled&) const {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return invalidSheet(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), in.errorString()));
    // The size is checked before readAll, so an oversized file is refused without being loaded.
    if (in.size() > kMaxInflated)
        return invalidSheet(QStringLiteral("file terlalu besar untuk sebuah daftar"));
    QByteArray bytes = in.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A NUL byte marks binary content rather than text.
    if (bytes.contains('\0'))
        return invalidSheet(notAWorkbook());
    // UTF-8 when it is valid, else the Windows code page older tools write.
    const QString text = store::decodeStoredText(bytes.constData(), int(bytes.size()));
    // The separator is the one the first line uses more, outside quotes.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    // A tie, including a first line with neither separator, picks a comma. For example, "a;b,c;d"
    // counts two semicolons to one comma, so it picks ';'.
    const QChar separator = semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
    SheetBuilder builder(sink);
    QString cell;
    qint64 row = 0, column = 0;
    quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one literal quote. A single quote ends the
                // quoted part, and the characters after it keep joining the same cell.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == separator) {
            if (Result r = builder.set(row, column++, cell); !r)
                return r;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CRLF counts as one line end. A blank line still sets an empty cell and takes up a
            // row number.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (Result r = builder.set(row, column, cell); !r)
                return r;
            cell.clear();
            column = 0;
            ++row;
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // Only a last line without a line end still holds an unset cell. After a final newline any is
    // false, so no extra empty row is added.
    if (any)
        if (Result r = builder.set(row, column, cell); !r)
            return r;
    return builder.take();
}

} // namespace bkd::assessors
