#pragma once

#include <QString>

namespace md::shell {

// "help.chm" in the directory of the running program.
QString HelpFilePath(const QString& program_directory);

// Opens the help file with the desktop's handler for it. False when there is
// no help file or the desktop cannot open it.
bool OpenHelpFile();

}  // namespace md::shell
