#pragma once

namespace bkd::ui {

// Qt's own dialogs (files, printing, page setup, the edit menus) speak Indonesian like the rest of
// the program: Qt carries no Indonesian translation, so the program carries one for the texts it
// shows. The default locale becomes Indonesian too (dates, month and day names, the decimal
// comma), whatever the system's. Call once after the application object exists; false when the
// translation could not be loaded.
bool installIndonesianTranslation();

} // namespace bkd::ui
