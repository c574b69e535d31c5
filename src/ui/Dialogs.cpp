/*
 * Implements the program's dialogs on Qt's message boxes, file dialogs and print dialogs. Message
 * boxes get the program's own button texts, and their cause is translated through the store's
 * cause table, with the libraries' wording kept as the details. File dialogs start in the folder
 * that FileDialogPlace picks and report each choice back to it, so the next dialog opens where the
 * last file was chosen; a chosen file also shows the busy cursor until the event loop runs again.
 * The print and page-setup dialogs open only when a printer is installed.
 */
#include "Dialogs.h"

#include "Widgets.h"
#include "store/Causes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

namespace bkd::ui {

void Dialogs::download(QWidget* parent, const QString& storedName,
                       const std::function<Result(const QString& folder)>& fetch) {
    const QString chosen =
        saveFile(parent, QString(), storedName, QStringLiteral("All file type (*)"));
    if (chosen.isEmpty())
        return;
    // fetch receives only the folder of the chosen path, so a different name typed into the dialog
    // is not passed on; an empty title lets saveFile use its own.
    if (const Result fetched = fetch(QFileInfo(chosen).absolutePath()))
        info(parent, QStringLiteral("Download file berhasil"));
    else
        failure(parent, QStringLiteral("Download file gagal"), fetched);
}

namespace {
// None, and any value that the switch does not return on, gives a box without an icon.
QMessageBox::Icon boxIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

// Information and None both take the default caption.
QString standardCaption(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Warning:
        return QStringLiteral("Peringatan");
    case Dialogs::Icon::Error:
        return QStringLiteral("Kesalahan");
    case Dialogs::Icon::Question:
        return QStringLiteral("Konfirmasi");
    default:
        return QStringLiteral("Informasi");
    }
}

void QtDialogs::message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                        const QString& detail) {
    // The box starts with no standard buttons; its only button is added below with the program's
    // own text.
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
    if (!detail.isEmpty()) {
        // The cause in Indonesian; the libraries' own words only behind "Tampilkan Rincian...".
        const QString readable = store::causeInIndonesian(detail);
        box.setInformativeText(readable);
        // The original words go behind the details button only when the translation changed them,
        // so an untranslated cause is not shown twice.
        if (readable != detail)
            box.setDetailedText(detail);
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool QtDialogs::ask(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                    bool yesByDefault) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Ya"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Tidak"), QMessageBox::NoRole);
    // Enter presses the default button, so unless yesByDefault is set it answers No.
    box.setDefaultButton(yesByDefault ? yes : no);
    box.exec();
    // Any ending other than a click on Ya, whether Tidak or closing the box, returns false.
    return box.clickedButton() == yes;
}

FileDialogPlace::FileDialogPlace(QString documents) : m_documents(std::move(documents)) {}

QString FileDialogPlace::start(const QString& proposed) const {
    // A proposed name with a folder part is left alone. "laporan.pdf" equals its own fileName, so
    // it is placed in the folder picked below, while "D:/arsip/laporan.pdf" is returned unchanged;
    // an empty name yields the folder itself.
    if (QFileInfo(proposed).fileName() != proposed)
        return proposed; // the caller chose the folder
    // Falls back from the last folder to the documents folder and then to home, skipping any that
    // is empty or is no longer a directory.
    QString folder = m_last;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = m_documents;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return proposed.isEmpty() ? folder : QDir(folder).filePath(proposed);
}

void FileDialogPlace::chosen(const QString& file) {
    if (!file.isEmpty())
        m_last = QFileInfo(file).absolutePath();
}

// The documents location can be empty where the system has none; start() then falls back to the
// home folder.
QtDialogs::QtDialogs()
    : m_place(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
    const QString chosen = QFileDialog::getOpenFileName(
        parent, title.isEmpty() ? QStringLiteral("Buka") : title, m_place.start(), filter);
    m_place.chosen(chosen);
    if (!chosen.isEmpty())
        busyUntilIdle(); // reading or storing the chosen file follows
    return chosen;
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& proposed,
                            const QString& filter) {
    const QString chosen = QFileDialog::getSaveFileName(
        parent, title.isEmpty() ? QStringLiteral("Simpan") : title, m_place.start(proposed),
        filter);
    m_place.chosen(chosen);
    if (!chosen.isEmpty())
        busyUntilIdle(); // writing the file follows
    return chosen;
}

// Without a printer, Windows' print and page-setup dialogs do not open at all (or only say that
// none is there): the program says so, and how the sheets can still be printed.
bool QtDialogs::printerInstalled(QWidget* parent) {
    // With no printer names, kNoPrinter is shown instead, and both print dialogs return false
    // without opening.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    info(parent, kNoPrinter);
    return false;
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
    if (!printerInstalled(parent))
        return false;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Cetak"));
    // The dialog edits printer in place; true only when the user accepted it.
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::setUpPage(QWidget* parent, QPrinter& printer) {
    if (!printerInstalled(parent))
        return false;
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Pengaturan Halaman"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace bkd::ui
