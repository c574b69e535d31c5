#pragma once

#include "ObligationRegister.h"

#include "ui/MenuWindow.h"

#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace bkd::dossier {
class Context;
}
namespace bkd::reports {
class PrintService;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::obligations {

// The register of special-obligation works of a period ("KEWAJIBAN KHUSUS ..."): in entry mode
// works are added, changed, deleted and given their documents; in conclusion mode the assessor
// checks each work and goes on to the conclusion.
class ObligationWindow : public ui::MenuWindow {
    Q_OBJECT
public:
    ObligationWindow(ObligationRegister& reg, dossier::Context& context,
                     reports::PrintService& printing, ui::Dialogs& dialogs,
                     QWidget* parent = nullptr);

    enum class Mode { Entry, Conclusion };
    void open(Mode mode);
    Mode mode() const { return m_mode; }
    const QList<Work>& works() const { return m_works; }
    std::optional<Period> period() const { return m_period; }

signals:
    void conclusionRequested(const Period& period);

protected:
    void cleanUp(Ending ending) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void load(const Work& work);
    void applyLayout();
    void chooseStartYear(int index);
    void chooseKind(int index);
    void add();
    void save();
    void cancel();
    void update();
    void remove();
    void upload(int slot);
    void download(int slot);
    void removeDocument(int slot);
    void chooseCheck(int index);
    void showBrowse();
    void emptyKindList();
    Work collect() const;
    bool hasUnsavedTyping() const;

    ObligationRegister& m_register;
    dossier::Context& m_ctx;
    reports::PrintService& m_printing;
    ui::Dialogs& m_dialogs;
    Mode m_mode = Mode::Entry;
    std::optional<Period> m_period;
    QList<Work> m_works;
    WorkKey m_key;
    QString m_code, m_weight;
    QString m_loadedKind; // the kind of the work in hand, as stored
    Work m_loaded;        // the work in hand, as stored
    bool m_adding = false;
    QList<qint64> m_uploadedRows;
    std::array<QString, 4> m_documents;

    QComboBox* m_startYear;
    QLabel* m_endYear;
    QTableWidget* m_list;
    QLabel* m_reviewBand;
    QWidget* m_checkBand;
    QComboBox* m_check;
    QLineEdit* m_year;
    QLineEdit* m_title;
    QComboBox* m_kind;
    std::array<QLabel*, 4> m_forumCaptions{};
    std::array<QLineEdit*, 4> m_forum{};
    QComboBox* m_scope;
    std::array<QLabel*, 4> m_slotCaptions{};
    std::array<QLabel*, 4> m_slotNames{};
    std::array<std::array<QToolButton*, 3>, 4> m_slotButtons{};
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_cancelButton;
    QPushButton* m_updateButton;
    QPushButton* m_saveButton;
    QPushButton* m_conclusionButton;
};

} // namespace bkd::obligations
