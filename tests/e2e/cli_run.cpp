// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace md::e2e {

CliRun RunCli(const QStringList& arguments, int timeout_ms) {
    QProcess cli;
    cli.start(MD_CLI_PROGRAM, arguments);
    CliRun run;
    if (!cli.waitForFinished(timeout_ms)) {
        cli.kill();
        cli.waitForFinished();
        ADD_FAILURE() << "meterdesk-cli did not finish: " << arguments.join(' ').toStdString();
        return run;
    }
    run.exit_code = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.errors = cli.readAllStandardError().toStdString();
    for (const QByteArray& line : cli.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty()) {
            run.lines.push_back(Json::parse(line.toStdString()));  // throws on a broken line
        }
    }
    return run;
}

}  // namespace md::e2e
