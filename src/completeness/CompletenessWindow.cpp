/*
 * Shows the dossier's gaps for the context's year and semester and lets the lecturer jump to where
 * each is mended. `open` runs `CompletenessCheck` again and fills the list from `gapLines`. It
 * keeps `m_gaps` row for row beside the list, so an activated row maps back to its `Gap` for
 * `mendRequested`. The row opened is remembered so the next `open` returns to that place. Copy and
 * save write the same lines as the list shows.
 */
#include "CompletenessWindow.h"

#include "dossier/Context.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>

namespace bkd::completeness {

CompletenessWindow::CompletenessWindow(store::Database& db, const dossier::Context& context,
                                       ui::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_db(db), m_ctx(context), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("completenessWindow"));
    setWindowTitle(QStringLiteral("Kelengkapan Data"));
    // Customized flags leave only a title and a close button, with no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("completenessHeading"));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("gapList"));
    m_list->setWordWrap(true);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("Klik dua kali (atau Enter) pada baris untuk membuka tempat melengkapinya."),
        this));
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Salin"), this);
    copy->setObjectName(QStringLiteral("copyGapsButton"));
    auto* save = new QPushButton(QStringLiteral("Simpan Daftar"), this);
    save->setObjectName(QStringLiteral("saveGapsButton"));
    auto* close = new QPushButton(QStringLiteral("Tutup"), this);
    close->setObjectName(QStringLiteral("closeGapsButton"));
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(560, 420);

    // When there is no gap, the single row is "Data lengkap" while `m_gaps` is empty, so
    // activating it emits nothing.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_gaps.size()) {
            m_openedRow = row;
            emit mendRequested(m_gaps[row]);
        }
    });
    connect(copy, &QPushButton::clicked, this, &CompletenessWindow::copyList);
    connect(save, &QPushButton::clicked, this, &CompletenessWindow::saveList);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // Enter belongs to the list (it opens the entry); Escape closes.
    ui::bindWindowKeys(this, {}, close);
}

void CompletenessWindow::open() {
    m_heading->setText(QStringLiteral("Kekurangan dossier %1, tahun akademik %2 semester %3")
                           .arg(m_ctx.fullName(), m_ctx.academicYear(), m_ctx.semester()));
    // Checks the context's year and semester, not the identity's stored ones.
    const ResultOf<QList<Gap>> gaps = CompletenessCheck(m_db).gaps(m_ctx.academicYear(),
                                                                   m_ctx.semester());
    m_list->clear();
    m_gaps.clear();
    // On failure, the list and `m_gaps` stay empty after the message.
    if (!gaps) {
        m_dialogs.failure(this, QStringLiteral("Kelengkapan data tidak dapat diperiksa"), gaps);
    } else {
        m_gaps = gaps.value();
        m_list->addItems(gapLines(m_gaps));
    }
    show();
    raise();
    activateWindow();
    // If the opened entry was mended, the list is shorter and the same row now holds the next
    // entry. A row past the end falls back to the last one. With an empty list (after a failure)
    // this is −1, meaning no current row.
    m_list->setCurrentRow(std::min(m_openedRow, m_list->count() - 1));
    // Reset so that an `open` not preceded by an activated entry starts at the top.
    m_openedRow = 0;
    m_list->setFocus();
}

void CompletenessWindow::copyList() {
    QGuiApplication::clipboard()->setText(gapLines(m_gaps).join(QLatin1Char('\n')));
}

void CompletenessWindow::saveList() {
    const QString file =
        m_dialogs.saveFile(this, QStringLiteral("Simpan Daftar"), QStringLiteral("kelengkapan.txt"),
                           QStringLiteral("Teks (*.txt)"));
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    // The heading, a blank line, then one gap per line, with CRLF line endings.
    const QByteArray text =
        (m_heading->text() + QStringLiteral("\r\n\r\n") +
         gapLines(m_gaps).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
            .toUtf8();
    // `QSaveFile` replaces the target only on `commit`, so a failed or short write leaves any
    // existing file unchanged.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        m_dialogs.failure(this, QStringLiteral("Daftar tidak dapat disimpan"),
                          Result::failure(QStringLiteral("%1: %2").arg(file, out.errorString())));
}

} // namespace bkd::completeness
