#include <QApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QtMessageHandler g_standard = nullptr;

// The offscreen platform warns about window features it lacks; that is noise here.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_standard)
        g_standard(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    // Started by a test as a live process of this program's name (a lock's holder): it runs
    // until the test ends it, and tests nothing.
    if (!qEnvironmentVariableIsEmpty("BKD_TEST_STAY_ALIVE")) {
        QThread::sleep(120);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standard = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
