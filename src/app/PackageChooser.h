#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace bkd::ui {
class Dialogs;
}

namespace bkd::app {

// Shown at start when no dossier package was taken: none was found, or a folder holds several.
// The user makes a new one in the dossiers folder, opens one from any folder, picks one of those
// found, or leaves the program. Closed with Escape, it leaves the login panel as it is (the
// administrator still logs in there).
class PackageChooser : public QWidget {
    Q_OBJECT
public:
    PackageChooser(ui::Dialogs& dialogs, QString dossiersDir, QWidget* parent = nullptr);

    // Shows the window with the packages found (none: only making or opening one), and the
    // package opened last when it is gone.
    void offer(const QStringList& packages, const QString& missing = {});

signals:
    void chosen(const QString& package);
    void exitRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void makeNew();
    void openOther();
    void takeSelected();
    void choose(const QString& package);

    ui::Dialogs& m_dialogs;
    QString m_dossiersDir;
    QLabel* m_text = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_openSelected = nullptr;
};

} // namespace bkd::app
