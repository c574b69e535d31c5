#pragma once

#include <QString>

namespace bkd::store {

// The cause of a failure as the libraries and the system word it (SQLite, libzip, the file system,
// in English), in Indonesian: the known phrases are put into Indonesian, the rest (names, numbers)
// stays. Unchanged when nothing is known.
QString causeInIndonesian(const QString& cause);

} // namespace bkd::store
