#pragma once

#include "store/Result.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace bkd::ui {

// The filter of the dialogs that choose a picture (logo, photo).
inline const QString kPictureFilter =
    QStringLiteral("Gambar (*.jpg *.jpeg *.png *.bmp);;Semua file (*)");

// Said instead of the print or page-setup dialog where the system has no printer.
inline const QString kNoPrinter =
    QStringLiteral("Belum ada printer yang terpasang di komputer ini. Pasang printer lebih dulu, "
                   "atau simpan laporan dengan \"Simpan PDF\" lalu cetak file PDF itu.");

// Every message box and file dialog of the program goes through this layer, so that tests can
// script the answers.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    virtual ~Dialogs() = default;

    // The detail, when given, shows under the text (an error's own words, a file name).
    virtual void message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                         const QString& detail = {}) = 0;
    // Yes/No question; true for Yes. Enter gives the default answer: No unless yesByDefault.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                     bool yesByDefault = false) = 0;
    // Empty when cancelled. Filters are Qt filters ("Gambar (*.jpg *.png);;Semua file (*)").
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& proposed,
                             const QString& filter) = 0;
    // The system's print dialog and page setup on that printer; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    virtual bool setUpPage(QWidget* parent, QPrinter& printer) = 0;

    // The usual information box of the program.
    void info(QWidget* parent, const QString& text,
              const QString& caption = QStringLiteral("Informasi")) {
        message(parent, caption, text, Icon::Information);
    }
    // Asks where a stored document goes (its name proposed), fetches it into that folder and says
    // how it went; nothing happens when the dialog is cancelled.
    void download(QWidget* parent, const QString& storedName,
                  const std::function<Result(const QString& folder)>& fetch);
    // Asked before Escape leaves a window where what was typed is not saved; true to leave.
    bool leaveUnsaved(QWidget* parent) {
        return ask(parent, QStringLiteral("Konfirmasi"),
                   QStringLiteral("Ada isian yang belum disimpan. "
                                  "Kembali ke menu tanpa menyimpan?"),
                   Icon::Question);
    }
    // The program's message for a failed operation, with what caused it as the detail.
    void failure(QWidget* parent, const QString& text, const Result& result,
                 const QString& caption = QStringLiteral("Informasi")) {
        message(parent, caption, text, Icon::Information, result.error());
    }
};

// Where a file dialog opens when its caller names no folder: where the user last chose a file in
// this run, at first the user's documents. Never the working folder, which is the program's own:
// a document downloaded there would be lost among the program's files.
class FileDialogPlace {
public:
    explicit FileDialogPlace(QString documents);
    // The folder to open in, or the proposed name placed in it; a name with a folder stays.
    QString start(const QString& proposed = {}) const;
    // Remembers the folder of a chosen file; an empty choice (cancelled) changes nothing.
    void chosen(const QString& file);

private:
    QString m_documents;
    QString m_last;
};

// Message boxes with the Indonesian captions and button texts.
class QtDialogs : public Dialogs {
public:
    QtDialogs();
    void message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                 const QString& detail = {}) override;
    bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon,
             bool yesByDefault = false) override;
    QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& proposed,
                     const QString& filter) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    bool setUpPage(QWidget* parent, QPrinter& printer) override;

private:
    bool printerInstalled(QWidget* parent);
    FileDialogPlace m_place;
};

// Captions of the standard dialogs: "Peringatan", "Kesalahan", "Informasi", "Konfirmasi".
QString standardCaption(Dialogs::Icon icon);

} // namespace bkd::ui
