#include "ui/Translation.h"

#include <QAbstractButton>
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

    QPrinter printer;
    QPageSetupDialog setup(&printer);
    const QStringList page = texts(setup);
    EXPECT_TRUE(page.contains("Ukuran halaman:")) << page.join('|').toStdString();
    EXPECT_TRUE(page.contains("Potret"));
}

} // namespace
