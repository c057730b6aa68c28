// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// sessionbus.cpp: no D-Bus daemon started on the program's behalf.
#include "sessionbus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace SessionBus {

void preventAutolaunch()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus a systemd user session (or dbus-broker) runs, which libdbus
    // looks for before it autolaunches one.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status
    {
    };
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &status) == 0
        && S_ISSOCK(status.st_mode))
        return;
    // libdbus (1.14) autolaunches only where no address is set: this one
    // names no transport it has, so the connection fails at once, and Qt
    // goes on without a bus, quietly (tst_startup's case with no session
    // bus shows it).
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

} // namespace SessionBus
