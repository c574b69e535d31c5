#include "Fixtures.h"

#include "dossier/Package.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace bkd::test {

TempWorkspace::TempWorkspace() {
    QDir().mkpath(programDir());
}

dossier::Workspace TempWorkspace::workspace() const {
    return dossier::Workspace(workDir(), programDir());
}

bool insertRow(store::Database& db, const Row& row) {
    QStringList columns = row.keys();
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    QString sql = QStringLiteral("INSERT INTO xy (\"%1\") VALUES (%2)")
                      .arg(columns.join(QStringLiteral("\",\"")), params.join(QLatin1Char(',')));
    store::Statement st(db, sql);
    for (const QString& c : columns)
        st.bind(c.toUtf8().constData(), row.value(c));
    return st.exec();
}

bool makeDossierDatabase(const QString& file, const QList<Row>& rows) {
    QFile::remove(file);
    store::Database db(file);
    if (!db.open() || !store::createDossierSchema(db))
        return false;
    for (const Row& row : rows)
        if (!insertRow(db, row))
            return false;
    return db.execute("INSERT INTO cek (a,b,c,d,g) VALUES ('1','Dr. Uji','Univ Uji','Fisika',"
                      "'123456789012345')") &&
           db.execute("INSERT INTO cek (h,i) VALUES ('V-UJI','1')");
}

bool makeDossierPackage(const QString& package, const QList<Row>& rows) {
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("ds.dat"));
    return makeDossierDatabase(file, rows) && dossier::packDatabase(file, package).ok();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray jpegBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

int countRows(store::Database& db, const char* condition) {
    store::Statement st(
        db,
        QStringLiteral("SELECT count(*) AS n FROM xy WHERE %1").arg(QString::fromUtf8(condition)));
    return st.next() ? int(st.integer("n")) : -1;
}

QString valueOf(store::Database& db, const char* column, const char* condition) {
    store::Statement st(db, QStringLiteral("SELECT \"%1\" AS v FROM xy WHERE %2 LIMIT 1")
                                .arg(QString::fromUtf8(column), QString::fromUtf8(condition)));
    return st.next() ? st.text("v") : QString();
}

} // namespace bkd::test
