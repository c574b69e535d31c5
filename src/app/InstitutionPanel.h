#pragma once

#include "dossier/Institution.h"

#include <QGroupBox>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace bkd::dossier {
class Context;
}
namespace bkd::store {
class Database;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::app {

// " IDENTITAS PERGURUAN TINGGI ": the institution's type, names and logo, saved into the
// identity record by the lecturer.
class InstitutionPanel : public QGroupBox {
    Q_OBJECT
public:
    InstitutionPanel(dossier::InstitutionService& institution, dossier::Context& context,
                     store::Database& db, ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // The stored institution in the fields, for a change from the settings.
    void loadStored();

signals:
    // Saved, and the context refilled from the record; the panel then says so.
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseType(int index);
    void insertLogo();
    void save();
    void fill(const dossier::InstitutionData& data);

    dossier::InstitutionService& m_institution;
    dossier::Context& m_ctx;
    store::Database& m_db;
    ui::Dialogs& m_dialogs;
    QComboBox* m_type = nullptr;
    int m_selectedType = 0;
    std::array<QLineEdit*, 6> m_fields{};
    std::array<QLabel*, 5> m_rowCaptions{};
    std::array<QString, 5> m_roles;
    QLabel* m_logoPreview = nullptr;
    QByteArray m_logo; // chosen with "Insert Logo", or the stored one
};

} // namespace bkd::app
