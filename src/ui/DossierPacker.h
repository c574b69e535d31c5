#pragma once

#include "store/Result.h"

#include <QString>

class QWidget;

namespace bkd::dossier {
class Session;
}

namespace bkd::ui {

class Dialogs;
class ProgressWindow;

// Packs the open dossier into a package, and unpacks the package at start, while the progress
// window follows the work: the one way in which exit, export and the version window write a
// package and the start-up opens one. A failed save says "penyimpanan gagal, silahkan ulangi"
// with its cause.
class DossierPacker {
public:
    DossierPacker(dossier::Session& session, ProgressWindow& progress, Dialogs& dialogs)
        : m_session(session), m_progress(progress), m_dialogs(dialogs) {}

    bool save(QWidget* parent, const QString& target);
    // The package found at start (or, when given, the rescued copy) opened as the working
    // dossier; what went wrong is the caller's to say.
    Result open(const QString& rescued);
    // The package opened again as the working dossier (after a restore).
    Result reload();

private:
    dossier::Session& m_session;
    ProgressWindow& m_progress;
    Dialogs& m_dialogs;
};

} // namespace bkd::ui
