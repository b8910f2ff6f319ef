#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// Variables a shell is asked to start with (name, value), sent before the shell request.
using ShellEnvironment = QList<std::pair<QByteArray, QByteArray>>;
