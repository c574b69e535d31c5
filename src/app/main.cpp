#include "AppRoot.h"
#include "ui/Dialogs.h"
#include "ui/StartupTiming.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    bkd::ui::startupMark("main");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BKD"));
#ifndef Q_OS_WIN // Windows gives the windows the icon of bkd.exe
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/bkd.png")));
#endif
    bkd::ui::markFirstDrawnFrame();
    bkd::ui::startupMark("application");
    bkd::ui::installIndonesianTranslation();
    bkd::ui::startupMark("translation");
    bkd::ui::QtDialogs dialogs;
    bkd::app::AppOptions options;
    options.quit = [] { QCoreApplication::exit(0); };
    // A package opened from Explorer (a double click on it) comes as the first argument.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        options.package = arguments.at(1);
    bkd::app::AppRoot root(
        bkd::dossier::Workspace::standard(QCoreApplication::applicationDirPath()), dialogs,
        options);
    bkd::ui::startupMark("windows built");
    root.start();
    if (root.hasEnded())
        return 0;
    return app.exec();
}
