#pragma once

#include <QString>

namespace bkd::tools {

// `bkd-dossier help`: the commands, one line each with an example.
QString overview();
// `bkd-dossier help COMMAND` and `COMMAND --help`: the command, its arguments, what it writes and
// its exit status. Empty for a name that is no command.
QString commandHelp(const QString& command);

} // namespace bkd::tools
