#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Where the system has no printer, "Cetak" and "Pengaturan Halaman" of a preview say so and how
// the sheets can still be printed, rather than opening nothing.
TEST(DialogsTest, WithoutAPrinterPrintingSaysHowToGoOn) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    bkd::ui::QtDialogs dialogs;
    QPrinter printer;
    using Open = bool (bkd::ui::QtDialogs::*)(QWidget*, QPrinter&);
    for (const Open open : {Open(&bkd::ui::QtDialogs::choosePrinter),
                            Open(&bkd::ui::QtDialogs::setUpPage)}) {
        QString caption, text;
        QTimer::singleShot(0, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                caption = box->windowTitle();
                text = box->text();
            }
            if (auto* dialog = qobject_cast<QDialog*>(shown))
                dialog->reject();
        });
        EXPECT_FALSE((dialogs.*open)(nullptr, printer));
        EXPECT_EQ(caption, "Informasi");
        EXPECT_EQ(text, bkd::ui::kNoPrinter);
    }
}

// A question answers as the button pressed, and its default (Enter) is the one asked for: "Tidak"
// where yes would drop or replace something ("Clear", "Pulihkan").
TEST(DialogsTest, AQuestionAnswersAsTheButtonPressed) {
    bkd::ui::QtDialogs dialogs;
    using Icon = bkd::ui::Dialogs::Icon;
    for (const bool yesByDefault : {false, true})
        for (const char* press : {"&Ya", "&Tidak", "default"}) {
            QString caption, text, byDefault;
            QStringList buttons;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                caption = box->windowTitle();
                text = box->text();
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QLatin1String(press) ||
                        (b == box->defaultButton() && qstrcmp(press, "default") == 0))
                        b->click();
            });
            const bool yes = dialogs.ask(nullptr, "Peringatan", "Yakin?", Icon::Warning,
                                         yesByDefault);
            const bool yesPressed = qstrcmp(press, "&Ya") == 0 ||
                                    (qstrcmp(press, "default") == 0 && yesByDefault);
            EXPECT_EQ(yes, yesPressed) << press << " yesByDefault " << yesByDefault;
            EXPECT_EQ(caption, "Peringatan");
            EXPECT_EQ(text, "Yakin?");
            buttons.sort();
            EXPECT_EQ(buttons, (QStringList{"&Tidak", "&Ya"}));
            EXPECT_EQ(byDefault, yesByDefault ? "&Ya" : "&Tidak");
        }
}

// A failure's cause shows in Indonesian under the message; the library's own words only behind
// the details, and no details where there is nothing more to say.
TEST(DialogsTest, AMessageSaysTheCauseInIndonesianAndKeepsTheOriginalBehindTheDetails) {
    bkd::ui::QtDialogs dialogs;
    const struct {
        QString detail;
        QString informative;
        QString details;
    } cases[] = {{"disk I/O error", "kesalahan baca/tulis disk", "disk I/O error"},
                 {"paket tidak lengkap", "paket tidak lengkap", ""},
                 {"", "", ""}};
    for (const auto& c : cases) {
        QString informative = "(none shown)", details = "(none shown)";
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                informative = box->informativeText();
                details = box->detailedText();
                box->accept();
            }
        });
        dialogs.message(nullptr, "Kesalahan", "Penyimpanan gagal",
                        bkd::ui::Dialogs::Icon::Error, c.detail);
        EXPECT_EQ(informative, c.informative) << c.detail.toStdString();
        EXPECT_EQ(details, c.details) << c.detail.toStdString();
    }
}

// A file dialog opens where the user saves files: the documents at first, then the folder of the
// last file chosen, but never the working folder, which is the program's own.
TEST(DialogsTest, FileDialogsOpenWhereTheUserLastChoseAFile) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString documents = tmp.filePath("Dokumen");
    const QString usb = tmp.filePath("usb");
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(usb));

    bkd::ui::FileDialogPlace place(documents);
    EXPECT_EQ(place.start(), documents);
    EXPECT_EQ(place.start("scan.pdf"), documents + "/scan.pdf");
    EXPECT_EQ(place.start(usb + "/laporan.pdf"), usb + "/laporan.pdf") << "the caller's folder";
    place.chosen(QString()); // cancelled
    EXPECT_EQ(place.start(), documents);
    place.chosen(usb + "/foto.jpg");
    EXPECT_EQ(place.start(), usb);
    EXPECT_EQ(place.start("scan.pdf"), usb + "/scan.pdf");

    // A folder that has gone (a removed stick) gives way to the documents, and without those to
    // the home folder.
    ASSERT_TRUE(QDir(usb).removeRecursively());
    EXPECT_EQ(place.start(), documents);
    bkd::ui::FileDialogPlace nowhere(tmp.filePath("tidak-ada"));
    EXPECT_EQ(nowhere.start("scan.pdf"), QDir::homePath() + "/scan.pdf");
}

#ifndef Q_OS_WIN // Windows' own dialog is no Qt widget: it cannot be read or closed from here
TEST(DialogsTest, TheDialogItselfOpensThere) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    bkd::ui::QtDialogs dialogs;
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString opened;
    auto readAndClose = [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->directory().absolutePath();
            dialog->reject();
        }
    };
    QTimer::singleShot(0, readAndClose);
    EXPECT_TRUE(dialogs.openFile(nullptr, QString(), "Semua file (*)").isEmpty());
    if (QFileInfo(documents).isDir()) {
        EXPECT_EQ(opened, QFileInfo(documents).absoluteFilePath());
    }
    EXPECT_NE(opened, QDir::currentPath()) << "not the program's folder";
    EXPECT_FALSE(opened.isEmpty());
}
#endif

} // namespace
