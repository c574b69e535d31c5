#include "VersionWindow.h"

#include "Context.h"
#include "Dialogs.h"
#include "Maintenance.h"
#include "ProgressWindow.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bkd::app {

VersionWindow::VersionWindow(const Workspace& workspace, Context& context, Maintenance& maintenance,
                             store::Database& registerDb, Dialogs& dialogs,
                             ProgressWindow& progress, QWidget* parent)
    : QWidget(parent), m_ws(workspace), m_ctx(context), m_maintenance(maintenance),
      m_registerDb(registerDb), m_dialogs(dialogs), m_progress(progress) {
    setObjectName(QStringLiteral("versionWindow"));
    setWindowTitle(QStringLiteral("Versi Program"));
    removeTitleBarButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Versi Update Program"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("versionText"));
    m_text->setMaxLength(10);
    auto* save = new QPushButton(QStringLiteral("Simpan"), this);
    save->setObjectName(QStringLiteral("saveVersionButton"));
    layout->addWidget(m_text);
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this, &VersionWindow::save);
}

void VersionWindow::open() {
    m_text->setText(Maintenance::registerVersion(m_registerDb));
    show();
    raise();
}

void VersionWindow::save() {
    if (!Maintenance::setRegisterVersion(m_registerDb, m_text->text()))
        return;
    const QString target = m_ws.programFile(m_ctx.packageName);
    PackageResult result = m_progress.run([&](const Progress& progress) {
        return m_maintenance.pack(m_registerDb, target, progress);
    });
    if (!result) {
        m_dialogs.message(this, QStringLiteral("Kesalahan"),
                          QStringLiteral("penyimpanan gagal, silahkan ulangi"),
                          Dialogs::Icon::Error);
        return;
    }
    m_dialogs.info(this, QStringLiteral("Data Sudah Disimpan"));
    hide();
}

} // namespace bkd::app
