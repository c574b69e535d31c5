#pragma once

#include "store/Result.h"

#include <QString>

namespace bkd::dossier {

// Where the program keeps its files: the working directory (transient working copy, templates,
// register, settings) and the program folder (the dossier package and the printed pictures).
class Workspace {
public:
    // The dossiers folder is where packages are looked for when none lies beside the program,
    // and where a new one is made; none when empty.
    Workspace(QString workDir, QString programDir, QString dossiersDir = {});

    // ~/windata (C:\windata on Windows) beside the folder of the executable; the dossiers in
    // the user's documents folder, "BKD" (Dokumen\BKD on Windows).
    static Workspace standard(const QString& programDir);

    const QString& workDir() const { return m_work; }
    const QString& programDir() const { return m_program; }
    const QString& dossiersDir() const { return m_dossiers; }

    QString workFile(const QString& name) const;
    QString programFile(const QString& name) const;

    QString workingDatabase() const { return workFile(QStringLiteral("ds.dat")); }
    QString stagingDir() const { return workFile(QStringLiteral("data")); }
    QString registerFile() const { return workFile(QStringLiteral("ses.ext1")); }
    QString templateFile(int number) const;
    QString settingsFile() const { return workFile(QStringLiteral("bkd.ini")); }
    QString sessionMarker() const { return workFile(QStringLiteral("session.lock")); }
    QString recoveryDir() const { return workFile(QStringLiteral("recovery")); }
    QString logoPicture() const { return programFile(QStringLiteral("pt.jpg")); }
    QString photoPicture() const { return programFile(QStringLiteral("ft.jpg")); }

    // Creates the working directory and its staging folder.
    Result ensureFolders() const;

private:
    QString m_work;
    QString m_program;
    QString m_dossiers;
};

} // namespace bkd::dossier
