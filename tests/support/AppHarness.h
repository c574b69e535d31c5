#pragma once

#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "app/AppRoot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace bkd::test {

// The whole program on a temporary workspace with scripted dialogs and immediate timers.
class AppHarness {
public:
    AppHarness();
    ~AppHarness();

    TempWorkspace tmp;
    dossier::Workspace ws;
    ScriptedDialogs dialogs;
    std::unique_ptr<app::AppRoot> root;
    bool quitCalled = false;

    QString packagePath(const QString& name = QStringLiteral("dosen.ext")) const {
        return ws.programFile(name);
    }

    // Starts the program and waits for the user-list timer.
    // Starts the program, with the package it was started with (opened from Explorer) if given.
    void start(const QString& package = {});
    // Ends this run (if still running, without packing) and starts again on the same folders.
    void restart();

    app::MainWindow& main() { return root->mainWindow(); }

    // The control of that name, in a window that shows before one that does not (the picker and
    // the list window share their search controls' names).
    template <class T> T* find(const char* name) {
        T* hidden = nullptr;
        for (QWidget* top : topLevels())
            if (T* w = top->findChild<T*>(QLatin1String(name))) {
                if (top->isVisible())
                    return w;
                hidden = hidden ? hidden : w;
            }
        return hidden;
    }
    // The program's window of that type.
    template <class T> T& window() {
        for (QWidget* top : topLevels())
            if (T* w = qobject_cast<T*>(top))
                return *w;
        qFatal("no such window");
    }

    void click(const char* name);
    // Keyboard focus goes into one control and then on to another, as with the mouse or Tab.
    void moveFocus(const char* from, const char* to);
    void type(const char* name, const QString& text);
    void setText(const char* name, const QString& text);
    QString text(const char* name);
    bool visible(const char* name);

    // The first steps of a new lecturer: register, then enter the institution with a logo.
    void registerLecturer(const QString& name, const QString& password);
    void enterInstitution(const QString& name = QStringLiteral("UNIVERSITAS NEGERI UJI"));
    void login(const QString& name, const QString& password);

    // Processes events until the condition holds (at most a few seconds).
    static bool waitFor(const std::function<bool()>& condition, int ms = 5000);

private:
    QList<QWidget*> topLevels();
};

} // namespace bkd::test
