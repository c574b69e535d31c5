#pragma once

#include <QGroupBox>
#include <QList>
#include <QMap>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace bkd::dossier {
class Context;
}
namespace bkd::ui {
class MenuWindow;
}

namespace bkd::app {

// One entry of the main menu, all the program knows of it: a new entry is one more of these.
struct MenuItem {
    int number = 0; // on its button
    QString caption;
    // Who may open it: an assessor reads and prints only, a lecturer opens everything. (The
    // administrator works in a window of his own, never in the menu.)
    bool forAssessors = true;
    // Only for a lecturer who keeps special obligations ("Lektor Kepala", "Profesor").
    bool specialObligationsOnly = false;
    // Opens only once the identity is complete; the caption of the message that asks for it
    // (empty: no such check).
    QString identityCaption;
    // The window it opens in place of the main window, which comes back when that window is
    // finished; none for one that opens beside it, and for the exit.
    ui::MenuWindow* window = nullptr;
    std::function<void()> open;
};

// "UTAMA": the menu's numbered buttons and the lecturer, year and semester they work on.
class MenuPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit MenuPanel(const dossier::Context& context, QWidget* parent = nullptr);

    // The entries, a numbered button and a caption each, in the order given.
    void setEntries(const QList<MenuItem>& items);
    // An assessor reads and prints only: the entries that are not for assessors are disabled.
    void enableForAssessor(bool assessor);
    // The keyboard's focus on the first entry the user may choose: Enter pressed once more after
    // the login opens it, where the focus left behind by the login panel could be "KELUAR".
    void focusFirstEntry();

signals:
    void chosen(int number);

private:
    void showContext();

    const dossier::Context& m_ctx;
    QGridLayout* m_grid = nullptr;
    QMap<int, QPushButton*> m_buttons;
    QList<int> m_notForAssessors;
    QLabel* m_name = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_semester = nullptr;
};

// A label in bold, at a point size when one is given.
QLabel* boldLabel(const QString& text, QWidget* parent, int pointSize = 0);

} // namespace bkd::app
