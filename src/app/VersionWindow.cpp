/*
 * Edits the version text stored in the open dossier's register. open loads that text into a single
 * line edit. save writes it back to the register and then rewrites the dossier's package. The
 * window is hidden only when both steps succeed; any failure stops at that step and leaves the
 * window open with the typed text.
 */
#include "VersionWindow.h"

#include "assessors/AssessorRegister.h"
#include "dossier/Session.h"
#include "ui/Dialogs.h"
#include "ui/DossierPacker.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bkd::app {

VersionWindow::VersionWindow(dossier::Session& session, ui::Dialogs& dialogs,
                             ui::DossierPacker& packer, QWidget* parent)
    : QWidget(parent), m_session(session), m_dialogs(dialogs), m_packer(packer) {
    setObjectName(QStringLiteral("versionWindow"));
    setWindowTitle(QStringLiteral("Versi Program"));
    ui::removeTitleBarButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Versi Update Program"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("versionText"));
    auto* save = new QPushButton(QStringLiteral("Simpan"), this);
    save->setObjectName(QStringLiteral("saveVersionButton"));
    layout->addWidget(m_text);
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this, &VersionWindow::save);
    connect(m_text, &QLineEdit::returnPressed, save, &QPushButton::click); // Enter saves
}

void VersionWindow::open() {
    const ResultOf<QString> version = assessors::registerVersion(m_session.database());
    m_text->setText(version.value());
    show();
    raise();
}

void VersionWindow::save() {
    // The text goes into the register of the dossier that is then written into its package.
    if (Result stored = assessors::setRegisterVersion(m_session.database(), m_text->text());
        !stored) {
        m_dialogs.message(this, QStringLiteral("Kesalahan"),
                          QStringLiteral("penyimpanan gagal, silahkan ulangi"),
                          ui::Dialogs::Icon::Error, stored.error());
        return;
    }
    // The package is written only after the register update succeeded, so it carries the new text.
    // When the packer fails, nothing more is shown here and the window stays open for another try.
    if (!m_packer.save(this, m_session.packagePath()))
        return;
    m_dialogs.info(this, QStringLiteral("Data Sudah Disimpan"));
    // The window is hidden rather than destroyed, so the next open reloads the text from the
    // register.
    hide();
}

} // namespace bkd::app
