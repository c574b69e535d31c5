#pragma once

#include <QGroupBox>
#include <QMap>

class QLabel;
class QPushButton;

namespace bkd::dossier {
class Context;
}

namespace bkd::app {

// The numbered entries of the main menu.
enum class MenuEntry {
    Identity = 1,
    Education = 2,
    Research = 3,
    CommunityService = 4,
    Supporting = 6,
    SpecialObligations = 7,
    Print = 8,
    Conclusions = 9,
    Settings = 10,
    Exit = 11,
};

// "UTAMA": the menu's numbered buttons and the lecturer, year and semester they work on.
class MenuPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit MenuPanel(const dossier::Context& context, QWidget* parent = nullptr);

    // An assessor reads and prints only: the entries that change the dossier are disabled.
    void enableForAssessor(bool assessor);

signals:
    void chosen(MenuEntry entry);

private:
    void showContext();

    const dossier::Context& m_ctx;
    QMap<int, QPushButton*> m_buttons;
    QLabel* m_name = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_semester = nullptr;
};

// A label in bold, at a point size when one is given.
QLabel* boldLabel(const QString& text, QWidget* parent, int pointSize = 0);

} // namespace bkd::app
