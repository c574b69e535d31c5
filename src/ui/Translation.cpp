#include "Translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace bkd::ui {

bool installIndonesianTranslation() {
    static QTranslator translator;
    if (!translator.isEmpty())
        return true;
    return translator.load(QStringLiteral(":/translations/qt_id.qm")) &&
           QCoreApplication::installTranslator(&translator);
}

} // namespace bkd::ui
