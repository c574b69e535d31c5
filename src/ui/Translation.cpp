#include "Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace bkd::ui {

bool installIndonesianTranslation() {
    // Dates, month and day names and number separators are Indonesian whatever the system says.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    static QTranslator translator;
    if (!translator.isEmpty())
        return true;
    return translator.load(QStringLiteral(":/translations/qt_id.qm")) &&
           QCoreApplication::installTranslator(&translator);
}

} // namespace bkd::ui
