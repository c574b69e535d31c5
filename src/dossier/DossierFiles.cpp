/*
 * Manages the files kept on disk around a working session: the templates and register copied out
 * of the program's resources, the marker that says a session is running, and the rescue of a
 * working database left by a session that did not end. markRunning writes the marker and
 * markedPackage reads it back. rescueUnsavedWork uses the marker's presence to tell an interrupted
 * session from a clean exit. clearRunMark or removeWorkingFiles then deletes it.
 */
#include "DossierFiles.h"
#include "store/Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace bkd::dossier {

namespace {
// QSaveFile replaces the target only on commit, so a failed write leaves the earlier file. Errors
// are collected, so the later resources are still written.
void writeResource(const QString& resource, const QString& target, QStringList& errors) {
    QFile in(resource);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        errors << in.errorString();
    else if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
        errors << QStringLiteral("%1: %2").arg(target, out.errorString());
}
} // namespace

bool DossierFiles::isFirstRun() const {
    return !QFileInfo::exists(m_ws.registerFile());
}

Result DossierFiles::writeCarriedFiles() {
    QStringList errors;
    const bool first = isFirstRun();
    if (first)
        if (Result r = m_ws.ensureFolders(); !r)
            errors << r.error();
    // On later runs only the staging folder is made, and whether mkpath succeeded is not checked.
    if (!first)
        QDir().mkpath(m_ws.stagingDir());
    for (int i = 1; i <= 4; ++i)
        writeResource(QStringLiteral(":/carried/%1.fr3").arg(i), m_ws.templateFile(i), errors);
    // The register is copied out only on the first run, so this never overwrites an existing one.
    if (first)
        writeResource(QStringLiteral(":/carried/ses.ext1"), m_ws.registerFile(), errors);
    if (!errors.isEmpty())
        return Result::failure(errors.join(QLatin1Char('\n')));
    return Result::success();
}

QStringList DossierFiles::packagesIn(const QString& folder) {
    // An empty folder is answered early because a QDir with an empty path would list the current
    // directory.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.ext")}, QDir::Files | QDir::Hidden,
                                             QDir::Name | QDir::IgnoreCase))
        paths << dir.filePath(name);
    return paths;
}

ResultOf<QString> DossierFiles::rescueUnsavedWork(const QString& package) {
    const QString working = m_ws.workingDatabase();
    if (!QFileInfo::exists(m_ws.sessionMarker()) || !QFileInfo::exists(working))
        return QString();
    if (!package.isEmpty()) {
        const ResultOf<ContentSum> packed = inspectPackage(package);
        const ResultOf<ContentSum> current = fileSum(working);
        // When either sum cannot be computed, the working file is rescued anyway.
        if (packed && current && packed.value() == current.value())
            return QString(); // nothing was changed since the package was written
    }
    if (!QDir().mkpath(m_ws.recoveryDir()))
        return Result::failure(QStringLiteral("%1 tidak dapat dibuat")
                                   .arg(QDir::toNativeSeparators(m_ws.recoveryDir())));
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_ws.recoveryDir() + QStringLiteral("/ds-%1.dat").arg(stamp);
    // A second rescue within the same second gets -2, then -3 and so on, until the name is free.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_ws.recoveryDir() + QStringLiteral("/ds-%1-%2.dat").arg(stamp).arg(n);
    QFile copy(working);
    // The working database is moved rather than copied, so after a rescue it is gone from its
    // usual place.
    if (!copy.rename(target))
        return Result::failure(QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(working), copy.errorString()));
    return target;
}

Result DossierFiles::useRescued(const QString& rescued) {
    // The rescued file is copied to a temporary name and that copy is moved over the working
    // database, so the rescued file itself stays in the recovery folder.
    const QString temporary = m_ws.workFile(QStringLiteral(".ds.dat.restore"));
    QFile::remove(temporary);
    if (Result copied = platform::copyFile(rescued, temporary); !copied)
        return Result::with(copied.status(), QStringLiteral("%1: %2").arg(rescued, copied.error()));
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
    return platform::replaceFile(temporary, m_ws.workingDatabase());
}

Result DossierFiles::markRunning(const QString& package) {
    QFile marker(m_ws.sessionMarker());
    // The marker holds the process ID on its first line and the package path on its second, which
    // is the line markedPackage reads.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        marker.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                     package.toUtf8() + '\n') < 0 ||
        !marker.flush())
        return Result::failure(QStringLiteral("%1: %2").arg(marker.fileName(),
                                                            marker.errorString()));
    return Result::success();
}

QString DossierFiles::markedPackage() const {
    QFile marker(m_ws.sessionMarker());
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read, and a marker without a second line gives an empty name.
    return QString::fromUtf8(marker.read(64 * 1024).split('\n').value(1)).trimmed();
}

void DossierFiles::clearRunMark() {
    QFile::remove(m_ws.sessionMarker());
}

void DossierFiles::removeWorkingFiles() {
    // The four templates, the working database and the staging files are removed, and the marker
    // is removed last.
    for (int i = 1; i <= 4; ++i)
        QFile::remove(m_ws.templateFile(i));
    QFile::remove(m_ws.workingDatabase());
    QFile::remove(m_ws.stagingDir() + QStringLiteral("/ds.dat"));
    QFile::remove(m_ws.stagingDir() + QStringLiteral("/test.zip"));
    clearRunMark();
}

} // namespace bkd::dossier
