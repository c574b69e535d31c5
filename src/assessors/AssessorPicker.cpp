#include "AssessorPicker.h"

#include "dossier/Accounts.h"
#include "ui/Dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bkd::assessors {

AssessorPicker::AssessorPicker(store::Database& dossier, dossier::Accounts& accounts,
                               ui::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_db(dossier), m_accounts(accounts), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("assessorPicker"));
    setWindowTitle(QStringLiteral("IDENTITAS ASESOR"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("IDENTITAS ASESOR"), this);
    m_title->setObjectName(QStringLiteral("pickerTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_title->setFont(bold);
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
    layout->addWidget(m_title);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int slot = 1; slot <= 2; ++slot) {
        auto* b = new QPushButton(QStringLiteral("Pilih Asesor"), this);
        b->setObjectName(QStringLiteral("chooseAssessor%1").arg(slot));
        b->hide();
        buttons->addWidget(b);
        m_choose[slot - 1] = b;
        connect(b, &QPushButton::clicked, this, [this, slot] { choose(slot); });
    }
    layout->addLayout(buttons);
    resize(660, 480);

    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(250);
    connect(&m_typingPause, &QTimer::timeout, this, &AssessorPicker::search);
    connect(m_keyword, &QLineEdit::textEdited, this, [this] { m_typingPause.start(); });
    connect(m_keyword, &QLineEdit::returnPressed, this, &AssessorPicker::search);
    connect(find, &QPushButton::clicked, this, &AssessorPicker::search);
}

void AssessorPicker::openFor(int slot) {
    m_typingPause.stop();
    m_model.setAssessors({});
    m_choose[0]->setVisible(slot == 1);
    m_choose[1]->setVisible(slot == 2);
    m_keyword->clear();
    m_title->setText(QStringLiteral("IDENTITAS ASESOR %1").arg(slot));
    show();
    raise();
    // The keyword is what the user came to type.
    activateWindow();
    m_keyword->setFocus();
}

void AssessorPicker::search() {
    m_typingPause.stop();
    AssessorList found;
    // A failing search (no register in the dossier) just shows nothing.
    (void)searchRegister(m_db, m_keyword->text(), found);
    m_model.setAssessors(std::move(found));
    if (m_model.rowCount() > 0)
        m_grid->selectRow(0);
}

void AssessorPicker::choose(int slot) {
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    Assessor picked;
    if (row >= 0 && row < m_model.rowCount())
        picked = m_model.assessors().at(row);
    emit chosen(slot, picked.name, picked.number);
    m_choose[0]->hide();
    m_choose[1]->hide();
    if (Result reset = m_accounts.resetAssessorPassword(slot); !reset)
        m_dialogs.failure(this,
                          QStringLiteral("Password asesor %1 tidak dapat dikembalikan ke password "
                                         "awal, silahkan pilih asesor kembali")
                              .arg(slot),
                          reset);
    hide();
    emit closed();
}

void AssessorPicker::closeEvent(QCloseEvent* event) {
    event->accept();
    m_typingPause.stop();
    emit closed();
}

} // namespace bkd::assessors
