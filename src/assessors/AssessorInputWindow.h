#pragma once

#include "AssessorRegister.h"
#include "Spreadsheet.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace bkd::dossier {
class Session;
}
namespace bkd::ui {
class Dialogs;
}

namespace bkd::assessors {

class AssessorSearch;

// The rows of a read sheet as the list shows them: one column per used column, captioned by the
// heading row.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setSheet(Sheet sheet);
    const Sheet& sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Sheet m_sheet;
};

// "Input Asesor": the administrator reads a workbook ("cari"), sees its rows, and stores them into
// the dossier's register ("Simpan"), after which the version window asks for the new version text.
class AssessorInputWindow : public QWidget {
    Q_OBJECT
public:
    AssessorInputWindow(dossier::Session& session, ui::Dialogs& dialogs, QWidget* parent = nullptr);

    // Every activation starts empty.
    void open();
    const SheetModel& list() const { return m_model; }

signals:
    void backRequested();
    void versionRequested();
    void listRequested();

private:
    void browse();
    void store();
    void clear();
    void showList(bool shown);

    dossier::Session& m_session;
    ui::Dialogs& m_dialogs;
    SheetModel m_model;
    QLineEdit* m_file;
    QPushButton* m_store;
    QStackedWidget* m_place; // the list, or the notice in its place
    QTableView* m_list;
    QLabel* m_reading;
};

// "IDENTITAS ASESOR" for the administrator: the search of the picker over the register the
// administrator's windows use (the shipped one until a dossier's is chosen).
class AssessorListWindow : public QWidget {
    Q_OBJECT
public:
    AssessorListWindow(dossier::Session& session, QWidget* parent = nullptr);
    void open();
    const AssessorModel& model() const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AssessorSearch* m_search;
};

} // namespace bkd::assessors
