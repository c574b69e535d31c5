/*
 * Builds every path the program uses from three folders. Each folder is cleaned once in the
 * constructor, so file names are always joined with a single '/'. Only `ensureFolders` touches the
 * disk.
 */
#include "Workspace.h"

#include "store/Platform.h"

#include <QDir>
#include <QStandardPaths>

namespace bkd::dossier {

Workspace::Workspace(QString workDir, QString programDir, QString dossiersDir)
    : m_work(QDir::cleanPath(workDir)), m_program(QDir::cleanPath(programDir)),
      m_dossiers(dossiersDir.isEmpty() ? QString() : QDir::cleanPath(dossiersDir)) {}

Workspace Workspace::standard(const QString& programDir) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents location there is no dossiers folder either.
    const QString dossiers = documents.isEmpty() ? QString() : documents + QStringLiteral("/BKD");
    return Workspace(platform::standardWorkDir(), programDir, dossiers);
}

QString Workspace::workFile(const QString& name) const {
    return m_work + QLatin1Char('/') + name;
}

QString Workspace::programFile(const QString& name) const {
    return m_program + QLatin1Char('/') + name;
}

// For example, template 3 is "<work>/3.fr3".
QString Workspace::templateFile(int number) const {
    return workFile(QString::number(number) + QStringLiteral(".fr3"));
}

Result Workspace::ensureFolders() const {
    // The working directory is made before its staging folder. `mkpath` also succeeds when a
    // folder already exists, and the first failure stops the loop.
    for (const QString& folder : {m_work, stagingDir()})
        if (!QDir().mkpath(folder))
            return Result::failure(
                QStringLiteral("folder %1 tidak dapat dibuat").arg(QDir::toNativeSeparators(folder)));
    return Result::success();
}

} // namespace bkd::dossier
