// Builds the carried assessor register (an SQLite file with table `cek`) from its CSV source.
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {
// One CSV record: fields separated by commas, optionally quoted with "" for a quote inside.
QStringList parseCsvLine(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one literal quote and skips its partner; a lone
            // quote ends the quoted part.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote can open anywhere in a field, so the field a"b,c"d yields the single field
            // ab,cd.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always appended, so an empty line gives one empty field and "x," gives two
    // fields.
    fields << field;
    return fields;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bkd-make-register SOURCE.csv TARGET\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    // The target is deleted first so the schema is created in a fresh file rather than added to an
    // old one.
    QFile::remove(target);
    bkd::store::Database db(target);
    if (!db.open() || !bkd::store::createRegisterSchema(db) || !db.execute("BEGIN")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    // The first line read is taken as the header and skipped, whether or not it is blank; later
    // blank lines are skipped too.
    bool header = true;
    while (!source.atEnd()) {
        const QString line = QString::fromUtf8(source.readLine()).trimmed();
        if (line.isEmpty() || header) {
            header = false;
            continue;
        }
        const QStringList f = parseCsvLine(line);
        // Fields beyond the fifth are ignored.
        if (f.size() < 5) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            return 1;
        }
        bkd::store::Statement st(db, "INSERT INTO cek (a, b, c, d, e, f, g) "
                                     "VALUES (:a, :b, :c, :d, '', '', :g)");
        st.bind("a", f[0]).bind("b", f[1]).bind("c", f[2]).bind("d", f[3]).bind("g", f[4]);
        if (const bkd::Result r = st.run(); !r) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error()));
            return 1;
        }
    }
    // The exit status is 0 only if the final COMMIT succeeds.
    return db.execute("COMMIT") ? 0 : 1;
}
