#pragma once

#include <QString>

namespace bkd::ui {

// Marks of the start-up, written to standard error with the milliseconds since the process began
// when the environment variable BKD_TIMING is set (for measuring the start; nothing otherwise).
void startupMark(const char* what);
// Marks the first frame any window of the program draws, once.
void markFirstDrawnFrame();

} // namespace bkd::ui
