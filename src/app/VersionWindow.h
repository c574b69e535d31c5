#pragma once

#include <QWidget>

class QLineEdit;

namespace bkd::store {
class Database;
}

namespace bkd::app {

class Context;
class Dialogs;
class Maintenance;
class ProgressWindow;
class Workspace;

// "Versi Program": the register's version text, saved together with the package.
class VersionWindow : public QWidget {
    Q_OBJECT
public:
    VersionWindow(const Workspace& workspace, Context& context, Maintenance& maintenance,
                  store::Database& registerDb, Dialogs& dialogs, ProgressWindow& progress,
                  QWidget* parent = nullptr);

    void open();

private:
    void save();

    const Workspace& m_ws;
    Context& m_ctx;
    Maintenance& m_maintenance;
    store::Database& m_registerDb;
    Dialogs& m_dialogs;
    ProgressWindow& m_progress;
    QLineEdit* m_text;
};

} // namespace bkd::app
