#pragma once

#include <QString>

namespace md {

// "help.chm" in the directory of the running program.
QString HelpFilePath(const QString& program_directory);

// Opens the help file with the desktop's handler for it. A missing file, or
// one the desktop cannot open, is left without a message of our own.
void OpenHelpFile();

}  // namespace md
