#include "DossierPacker.h"

#include "Dialogs.h"
#include "ProgressWindow.h"
#include "Widgets.h"
#include "dossier/Session.h"

namespace bkd::ui {

bool DossierPacker::save(QWidget* parent, const QString& target) {
    busyUntilIdle();
    const Result saved = m_progress.run(
        QStringLiteral("PROSES MENYIMPAN DATABASE"),
        [&](const dossier::Progress& progress) { return m_session.save(target, progress); });
    if (!saved)
        m_dialogs.message(parent, QStringLiteral("Kesalahan"),
                          QStringLiteral("penyimpanan gagal, silahkan ulangi"),
                          Dialogs::Icon::Error, saved.error());
    return saved.ok();
}

Result DossierPacker::open(const QString& rescued) {
    return m_progress.run(QStringLiteral("PROSES MEMBUKA DATABASE"),
                          [&](const dossier::Progress& progress) {
                              return m_session.open(rescued, progress);
                          });
}

} // namespace bkd::ui
