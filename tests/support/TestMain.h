#pragma once

namespace bkd::test {

// What a test program does when it was started as a child of itself: set before main by the
// programs whose code starts such children; a value of 0 or more is its exit status, -1 when
// the arguments are not a child's.
extern int (*g_childProcess)(int argc, char** argv);

} // namespace bkd::test
