/*
 * Puts a keyword box, a search button and a read-only grid with single-row selection over an
 * AssessorModel, and runs searchRegister when the button is clicked, when Enter is pressed in the
 * box, or when typing pauses. The database comes from the function given at construction, which is
 * called again on every search, so each search uses whatever register that function returns at
 * that moment. After each search the first row is selected, so current() has an assessor to return
 * without a click.
 */
#include "AssessorSearch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bkd::assessors {

AssessorSearch::AssessorSearch(std::function<store::Database&()> registerDatabase, QWidget* parent)
    : QWidget(parent), m_database(std::move(registerDatabase)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    m_keyword->setPlaceholderText(QStringLiteral("Kata kunci pencarian"));
    auto* find = new QPushButton(QStringLiteral("Cari"), this);
    find->setObjectName(QStringLiteral("searchButton"));
    searchRow->addWidget(new QLabel(QStringLiteral("Kata kunci pencarian"), this));
    searchRow->addWidget(m_keyword, 1);
    searchRow->addWidget(find);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("assessorGrid"));
    m_grid->setModel(&m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const int widths[4] = {30, 210, 180, 180};
    for (int i = 0; i < 4; ++i)
        m_grid->setColumnWidth(i, widths[i]);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);

    // Each edit restarts this single-shot timer, so a search runs only once 250 ms pass without a
    // keystroke. textEdited fires only for user edits, so reset's clear() does not start it.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(250);
    connect(&m_typingPause, &QTimer::timeout, this, &AssessorSearch::search);
    connect(m_keyword, &QLineEdit::textEdited, this, [this] { m_typingPause.start(); });
    connect(m_keyword, &QLineEdit::returnPressed, this, &AssessorSearch::search);
    connect(find, &QPushButton::clicked, this, &AssessorSearch::search);
    connect(m_grid, &QTableView::activated, this, &AssessorSearch::rowActivated);
}

void AssessorSearch::reset() {
    // Stopped first so that a pause timed from earlier typing cannot fire a search after the box
    // has been emptied.
    m_typingPause.stop();
    m_model.setAssessors({});
    m_keyword->clear();
    m_keyword->setFocus();
}

void AssessorSearch::search() {
    // A pending pause is cancelled so that Enter or the button, followed by the timer, does not
    // run the same search twice.
    m_typingPause.stop();
    AssessorList found;
    // A failing search (no register in the database) just shows nothing.
    (void)searchRegister(m_database(), m_keyword->text(), found);
    m_model.setAssessors(std::move(found));
    if (m_model.rowCount() > 0)
        m_grid->selectRow(0);
}

Assessor AssessorSearch::current() const {
    // An invalid current index, or a row past the model's end, gives an empty Assessor instead of
    // reading out of range.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    return row >= 0 && row < m_model.rowCount() ? m_model.assessors().at(row) : Assessor();
}

} // namespace bkd::assessors
