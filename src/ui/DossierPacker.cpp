/*
 * Runs the dossier session's save, open and reload inside the progress window, which carries out
 * the work on its own thread while its bar follows. Only save talks to the user: a failure shows
 * an error box with its cause, and a successful save may add a warning about the version.
 */
#include "DossierPacker.h"

#include "Dialogs.h"
#include "ProgressWindow.h"
#include "Widgets.h"
#include "dossier/Session.h"

namespace bkd::ui {

bool DossierPacker::save(QWidget* parent, const QString& target) {
    // The wait cursor is set before the progress window shows and is restored once the event loop
    // is idle again.
    busyUntilIdle();
    dossier::Packed packed;
    const Result saved = m_progress.run(QStringLiteral("PROSES MENYIMPAN DATABASE"),
                                        [&](const dossier::Progress& progress) -> Result {
                                            ResultOf<dossier::Packed> done =
                                                m_session.save(target, progress);
                                            // The packed details are copied out while the work
                                            // runs so that the version warning can be read after
                                            // run returns; the ResultOf itself goes back as the
                                            // work's result.
                                            if (done)
                                                packed = done.value();
                                            return done;
                                        });
    if (!saved) {
        m_dialogs.message(parent, QStringLiteral("Kesalahan"),
                          QStringLiteral("penyimpanan gagal, silahkan ulangi"),
                          Dialogs::Icon::Error, saved.error());
        return false;
    }
    // Saved all the same: the user hears that the earlier version is not kept.
    if (const QString warning = dossier::versionWarning(packed); !warning.isEmpty())
        m_dialogs.message(parent, QStringLiteral("Peringatan"), warning, Dialogs::Icon::Warning);
    return true;
}

Result DossierPacker::open(const QString& rescued) {
    return m_progress.run(QStringLiteral("PROSES MEMBUKA DATABASE"),
                          [&](const dossier::Progress& progress) {
                              return m_session.open(rescued, progress);
                          });
}

Result DossierPacker::reload() {
    return m_progress.run(QStringLiteral("PROSES MEMBUKA DATABASE"),
                          [&](const dossier::Progress& progress) {
                              return m_session.reloadPackage(progress);
                          });
}

} // namespace bkd::ui
