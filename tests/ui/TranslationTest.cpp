#include "ui/Translation.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QCalendarWidget>
#include <QDate>
#include <QLocale>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

QStringList texts(const QWidget& w) {
    QStringList all;
    for (const QLabel* label : w.findChildren<QLabel*>())
        all << label->text();
    for (const QAbstractButton* button : w.findChildren<QAbstractButton*>())
        all << button->text();
    return all;
}

// The file and page-setup dialogs the program opens show Indonesian texts.
TEST(TranslationTest, QtsOwnDialogsSpeakIndonesian) {
    ASSERT_TRUE(bkd::ui::installIndonesianTranslation());
    QFileDialog open(nullptr, QStringLiteral("Buka"));
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList files = texts(open);
    EXPECT_TRUE(files.contains("Cari di:")) << files.join('|').toStdString();
    EXPECT_TRUE(files.contains("Jenis file:"));
    EXPECT_TRUE(files.contains("&Buka"));
    EXPECT_TRUE(files.contains("Batal"));

#ifndef Q_OS_WIN // there the page setup is the system's own dialog, in the system's language
    QPrinter printer;
    QPageSetupDialog setup(&printer);
    const QStringList page = texts(setup);
    EXPECT_TRUE(page.contains("Ukuran halaman:")) << page.join('|').toStdString();
    EXPECT_TRUE(page.contains("Potret"));
#endif
}

// Whatever the system's locale, the program's is Indonesian: the birth-date picker names months
// and days in Indonesian, numbers take the decimal comma.
TEST(TranslationTest, TheProgramsLocaleIsIndonesian) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // as a system might
    ASSERT_TRUE(bkd::ui::installIndonesianTranslation());
    QCalendarWidget picker;
    EXPECT_EQ(picker.locale().monthName(12), "Desember");
    EXPECT_EQ(picker.locale().dayName(1, QLocale::ShortFormat), "Sen");
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat), "13/12/26");
}

// Work that follows a click or a dialog shows the busy cursor until the program waits again.
TEST(BusyCursorTest, BusyUntilTheEventLoopRunsAgain) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    bkd::ui::busyUntilIdle();
    bkd::ui::busyUntilIdle(); // once, however often it is asked for
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "restored, and not twice";
}

} // namespace
