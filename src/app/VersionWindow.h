#pragma once

#include <QWidget>

class QLineEdit;

namespace bkd::dossier {
class Session;
}
namespace bkd::ui {
class Dialogs;
class DossierPacker;
} // namespace bkd::ui

namespace bkd::app {

// "Versi Program": the version text of the open dossier's register, saved together with its
// package.
class VersionWindow : public QWidget {
    Q_OBJECT
public:
    VersionWindow(dossier::Session& session, ui::Dialogs& dialogs, ui::DossierPacker& packer,
                  QWidget* parent = nullptr);

    void open();

private:
    void save();

    dossier::Session& m_session;
    ui::Dialogs& m_dialogs;
    ui::DossierPacker& m_packer;
    QLineEdit* m_text;
};

} // namespace bkd::app
