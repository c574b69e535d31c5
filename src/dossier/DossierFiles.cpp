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
bool writeResource(const QString& resource, const QString& target, QStringList& errors) {
    QFile in(resource);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        errors << in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
        errors << QStringLiteral("%1: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}
} // namespace

bool DossierFiles::isFirstRun() const {
    return !QFileInfo::exists(m_ws.registerFile());
}

QStringList DossierFiles::writeCarriedFiles() {
    QStringList errors;
    const bool first = isFirstRun();
    if (first && !m_ws.ensureFolders())
        errors << QStringLiteral("%1 tidak dapat dibuat").arg(m_ws.workDir());
    if (!first)
        QDir().mkpath(m_ws.stagingDir());
    for (int i = 1; i <= 4; ++i)
        writeResource(QStringLiteral(":/carried/%1.fr3").arg(i), m_ws.templateFile(i), errors);
    if (first)
        writeResource(QStringLiteral(":/carried/ses.ext1"), m_ws.registerFile(), errors);
    return errors;
}

QString DossierFiles::findPackage() const {
    QDir dir(m_ws.programDir());
    QStringList names = dir.entryList({QStringLiteral("*.ext")}, QDir::Files | QDir::Hidden,
                                      QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : names.first();
}

QString DossierFiles::rescueUnsavedWork(const QString& package) {
    const QString working = m_ws.workingDatabase();
    if (!QFileInfo::exists(m_ws.sessionMarker()) || !QFileInfo::exists(working))
        return QString();
    if (!package.isEmpty()) {
        MemberInfo info = inspectPackage(package);
        quint32 crc = 0;
        qint64 size = 0;
        if (info.ok && fileCrc(working, crc, size) && size == info.size && crc == info.crc)
            return QString(); // nothing was changed since the package was written
    }
    if (!QDir().mkpath(m_ws.recoveryDir()))
        return QString();
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_ws.recoveryDir() + QStringLiteral("/ds-%1.dat").arg(stamp);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_ws.recoveryDir() + QStringLiteral("/ds-%1-%2.dat").arg(stamp).arg(n);
    return QFile::rename(working, target) ? target : QString();
}

bool DossierFiles::useRescued(const QString& rescued) {
    const QString temporary = m_ws.workFile(QStringLiteral(".ds.dat.restore"));
    QFile::remove(temporary);
    if (!QFile::copy(rescued, temporary))
        return false;
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
    return platform::replaceFile(temporary, m_ws.workingDatabase()).ok();
}

bool DossierFiles::markRunning() {
    QFile marker(m_ws.sessionMarker());
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    marker.write(QByteArray::number(QCoreApplication::applicationPid()));
    return true;
}

void DossierFiles::clearRunMark() {
    QFile::remove(m_ws.sessionMarker());
}

void DossierFiles::removeWorkingFiles() {
    for (int i = 1; i <= 4; ++i)
        QFile::remove(m_ws.templateFile(i));
    QFile::remove(m_ws.workingDatabase());
    QFile::remove(m_ws.stagingDir() + QStringLiteral("/ds.dat"));
    QFile::remove(m_ws.stagingDir() + QStringLiteral("/test.zip"));
    clearRunMark();
}

} // namespace bkd::dossier
