#pragma once

#include <QString>
#include <QStringList>

namespace bkd::tools {

// `bkd-dossier recap`: one row per dossier and academic year/semester of many packages, computed
// with the program's own rules; the packages that could not be read with their reasons (a sheet of
// their own in a workbook, rows with a reason in a CSV). The output is replaced in one step.
struct RecapOptions {
    QString output;     // .xlsx or .csv
    QStringList inputs; // packages or folders
    bool recursive = false;
    int threads = 0; // 0: one per core
};

// Exit status: 0 every package was read, 1 some were not (the table is written all the same) or
// the output could not be written, 2 nothing was given or the output is neither .xlsx nor .csv.
int recap(const RecapOptions& options);
// The table is written as .xlsx or .csv; any other name is a usage error.
bool recapOutputIsValid(const QString& output);

} // namespace bkd::tools
