/*
 * A search window over the dossier's register that chooses an assessor for slot 1 or 2. openFor
 * shows only that slot's choose button. Choosing emits chosen with the current row's name and
 * number, resets that slot's assessor password through Accounts, then hides the window and emits
 * closed. Closing without a choice also emits closed, through closeEvent.
 */
#include "AssessorPicker.h"

#include "dossier/Accounts.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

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
    : QWidget(parent), m_accounts(accounts), m_dialogs(dialogs) {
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
    // Unlike the list window, the search always uses this one database, so it must outlive the
    // picker.
    m_search = new AssessorSearch([&dossier]() -> store::Database& { return dossier; }, this);
    layout->addWidget(m_title);
    layout->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int slot = 1; slot <= 2; ++slot) {
        auto* b = new QPushButton(QStringLiteral("Pilih Asesor"), this);
        b->setObjectName(QStringLiteral("chooseAssessor%1").arg(slot));
        b->hide();
        buttons->addWidget(b);
        m_choose[slot - 1] = b;
        // slot is captured by value, so each button reports its own slot number.
        connect(b, &QPushButton::clicked, this, [this, slot] { choose(slot); });
    }
    layout->addLayout(buttons);
    resize(660, 480);
    // A row double-clicked, or Enter on it, chooses it as the slot's button does; Escape closes
    // the picker without a choice, as its close button does.
    connect(m_search, &AssessorSearch::rowActivated, this, [this] {
        // Only the visible button is clicked, so activating a row chooses for the slot the picker
        // was opened for. When neither button is visible, as after a choice, activation does
        // nothing.
        for (QPushButton* b : m_choose)
            if (b->isVisible())
                b->click();
    });
    ui::closeOnEscape(this);
}

void AssessorPicker::openFor(int slot) {
    m_choose[0]->setVisible(slot == 1);
    m_choose[1]->setVisible(slot == 2);
    m_title->setText(QStringLiteral("IDENTITAS ASESOR %1").arg(slot));
    show();
    raise();
    // The keyword is what the user came to type.
    activateWindow();
    m_search->reset();
}

void AssessorPicker::choose(int slot) {
    const Assessor picked = m_search->current();
    // The choice is emitted before the password reset, so it stands even if the reset fails; a
    // failure is only reported.
    emit chosen(slot, picked.name, picked.number);
    m_choose[0]->hide();
    m_choose[1]->hide();
    if (Result reset = m_accounts.resetAssessorPassword(slot); !reset)
        m_dialogs.failure(this,
                          QStringLiteral("Password asesor %1 tidak dapat dikembalikan ke password "
                                         "awal, silahkan pilih asesor kembali")
                              .arg(slot),
                          reset);
    // hide() does not trigger closeEvent, so closed is emitted here explicitly.
    hide();
    emit closed();
}

void AssessorPicker::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace bkd::assessors
