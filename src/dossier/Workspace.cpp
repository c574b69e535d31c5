#include "Workspace.h"

#include <QDir>

namespace bkd::dossier {

Workspace::Workspace(QString workDir, QString programDir)
    : m_work(QDir::cleanPath(workDir)), m_program(QDir::cleanPath(programDir)) {}

Workspace Workspace::standard(const QString& programDir) {
#ifdef Q_OS_WIN
    return Workspace(QStringLiteral("C:/windata"), programDir);
#else
    return Workspace(QDir::homePath() + QStringLiteral("/windata"), programDir);
#endif
}

QString Workspace::workFile(const QString& name) const {
    return m_work + QLatin1Char('/') + name;
}

QString Workspace::programFile(const QString& name) const {
    return m_program + QLatin1Char('/') + name;
}

QString Workspace::templateFile(int number) const {
    return workFile(QString::number(number) + QStringLiteral(".fr3"));
}

bool Workspace::ensureFolders() const {
    return QDir().mkpath(m_work) && QDir().mkpath(stagingDir());
}

} // namespace bkd::dossier
