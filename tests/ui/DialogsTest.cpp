#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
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

} // namespace
