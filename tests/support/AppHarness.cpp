/*
 * Drives the whole program inside a test. The constructor builds the workspace from temporary
 * folders. start() makes an AppRoot with zero timer and save delays and a quit hook that only sets
 * a flag, then pumps events until the user-list timer stops. Controls are looked up by object name
 * across the program's top-level windows, and QTest sends them clicks and keys. The lecturer steps
 * chain those actions and compare the texts the scripted dialogs were asked to show.
 */
#include "AppHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace bkd::test {

// ws is built from tmp, so tmp must stay declared before ws in the class for its folders to exist
// first.
AppHarness::AppHarness() : ws(tmp.workspace()) {}

AppHarness::~AppHarness() {
    // Ending the program before the dialog check means the check runs after the last thing the
    // program could ask of the dialogs.
    root.reset();
    dialogs.verifyDone();
}

// The condition is tested before the clock, so one that already holds returns true even with ms 0.
// Each failed test processes events for up to 20 ms.
bool AppHarness::waitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void AppHarness::start(const QString& package) {
    app::AppOptions options;
    options.package = package;
    options.timerDelayMs = 0;
    options.saveDelayMs = 0;
    // Quitting only records the request, so the test process keeps running and can check
    // quitCalled.
    options.quit = [this] { quitCalled = true; };
    // Cleared before the new AppRoot exists, so a quit from an earlier run does not carry over.
    quitCalled = false;
    root = std::make_unique<app::AppRoot>(ws, dialogs, options);
    root->start();
    // EXPECT rather than ASSERT: a timeout is reported, but the test goes on.
    EXPECT_TRUE(waitFor([this] { return !root->mainWindow().userListTimer().isActive(); }));
}

void AppHarness::restart() {
    // Only a program that has not ended is asked to exit. Restarting passes no package, so a
    // package given to the first start is not reopened.
    if (root && !root->hasEnded())
        root->mainWindow().exitWithoutPacking();
    root.reset();
    start();
}

// Empty before start() or after root is reset, so find() then returns null.
QList<QWidget*> AppHarness::topLevels() {
    if (!root)
        return {};
    return root->windows();
}

void AppHarness::click(const char* name) {
    auto* button = find<QAbstractButton>(name);
    // A failed ASSERT returns from click() alone, so the caller goes on, but the test is marked
    // failed.
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name << " is not visible";
    ASSERT_TRUE(button->isEnabled()) << name << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

void AppHarness::moveFocus(const char* from, const char* to) {
    QWidget* a = find<QWidget>(from);
    QWidget* b = find<QWidget>(to);
    ASSERT_TRUE(a && b) << from << " " << to;
    // Focus only takes effect in the active window, so the first control's window is activated
    // first.
    QApplication::setActiveWindow(a->window());
    a->setFocus(Qt::TabFocusReason);
    // A composite control such as a combo box hands focus to a child, hence the ancestor test.
    ASSERT_TRUE(a->hasFocus() || a->isAncestorOf(QApplication::focusWidget())) << from;
    b->setFocus(Qt::TabFocusReason);
    // Lets the focus-out and focus-in handlers run before the caller checks their effect.
    QApplication::processEvents();
}

void AppHarness::type(const char* name, const QString& text) {
    QWidget* w = find<QWidget>(name);
    ASSERT_NE(w, nullptr) << name;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    QTest::keyClicks(w, text);
}

void AppHarness::setText(const char* name, const QString& text) {
    QWidget* w = find<QWidget>(name);
    ASSERT_NE(w, nullptr) << name;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    auto* edit = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(edit, nullptr) << name;
    // Clearing by selection and Delete goes through key events, so the edit's signals fire as they
    // would for a user.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString AppHarness::text(const char* name) {
    QWidget* w = find<QWidget>(name);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // Labels and buttons are read through their "text" property. A missing control gives an empty
    // string.
    return w ? w->property("text").toString() : QString();
}

bool AppHarness::visible(const char* name) {
    QWidget* w = find<QWidget>(name);
    return w && w->isVisible();
}

void AppHarness::registerLecturer(const QString& name, const QString& password) {
    setText("userList", name);
    setText("password", password);
    click("registerButton");
    // Two messages in order: one right after the click, the second only once the institution-check
    // timer has stopped.
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"Data login berhasil disimpan"});
    EXPECT_TRUE(waitFor([this] { return !main().institutionCheckTimer().isActive(); }));
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"Silahkan input data lembaga"});
}

void AppHarness::enterInstitution(const QString& name) {
    const QString logo = tmp.path(QStringLiteral("logo.jpg"));
    writeFile(logo, jpegBytes());
    setText("institutionName", name);
    setText("institutionHead", QStringLiteral("PROF. REKTOR"));
    setText("institutionFaculty", QStringLiteral("TEKNIK"));
    setText("institutionDean", QStringLiteral("DR. DEKAN"));
    setText("institutionDepartment", QStringLiteral("INFORMATIKA"));
    setText("institutionDepartmentHead", QStringLiteral("DR. KAJUR"));
    // The file is queued before the click, so the file dialog that the logo button opens is
    // answered with it.
    dialogs.openNext(logo);
    click("insertLogoButton");
    click("saveInstitutionButton");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"Data berhasil tersimpan"});
}

void AppHarness::login(const QString& name, const QString& password) {
    setText("userList", name);
    setText("password", password);
    click("loginButton");
}

} // namespace bkd::test
