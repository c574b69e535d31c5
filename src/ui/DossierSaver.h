#pragma once

#include <QString>

class QWidget;

namespace bkd::dossier {
class Session;
}

namespace bkd::ui {

class Dialogs;
class ProgressWindow;

// Saves the open dossier into a package while the progress window follows it: the one way in
// which exit, export and the version window write a package. A failure says
// "penyimpanan gagal, silahkan ulangi" with its cause.
class DossierSaver {
public:
    DossierSaver(dossier::Session& session, ProgressWindow& progress, Dialogs& dialogs)
        : m_session(session), m_progress(progress), m_dialogs(dialogs) {}

    bool save(QWidget* parent, const QString& target);

private:
    dossier::Session& m_session;
    ProgressWindow& m_progress;
    Dialogs& m_dialogs;
};

} // namespace bkd::ui
