#pragma once

#include "Completeness.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace bkd::dossier {
class Context;
}
namespace bkd::store {
class Database;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::completeness {

// "Kelengkapan Data": what the dossier lacks for the current academic year and semester, one
// line each. An entry opened (double click or Enter) asks for the window where it is mended; the
// list is read again whenever the window opens.
class CompletenessWindow : public QWidget {
    Q_OBJECT
public:
    CompletenessWindow(store::Database& db, const dossier::Context& context, ui::Dialogs& dialogs,
                       QWidget* parent = nullptr);

    // Reads the list again and shows the window, at its first entry; or, back from an entry opened
    // here, at that entry's place (the next entry once that one is mended).
    void open();
    const QList<Gap>& gaps() const { return m_gaps; }

signals:
    void mendRequested(const completeness::Gap& gap);

private:
    void copyList();
    void saveList();

    store::Database& m_db;
    const dossier::Context& m_ctx;
    ui::Dialogs& m_dialogs;
    QLabel* m_heading;
    QListWidget* m_list;
    QList<Gap> m_gaps;
    int m_openedRow = 0; // the entry last opened, until the list is read again
};

} // namespace bkd::completeness
