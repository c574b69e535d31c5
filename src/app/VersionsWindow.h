#pragma once

#include "dossier/Versions.h"

#include <QWidget>

class QTreeWidget;

namespace bkd::ui {
class Dialogs;
}

namespace bkd::app {

// "Riwayat Dossier": the versions kept beside the package, newest first, each with what it holds;
// "Pulihkan" asks, naming the version, and hands it on.
class VersionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit VersionsWindow(ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the versions of `package` and shows them.
    void open(const QString& package);

signals:
    // The user confirmed putting this version back.
    void restoreRequested(const QString& version);

private:
    void askToRestore();

    ui::Dialogs& m_dialogs;
    QTreeWidget* m_list;
    QList<dossier::KeptVersion> m_versions;
};

} // namespace bkd::app
