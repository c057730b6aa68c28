// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// systemerror.cpp: the system's reason for a failed call, translatable.
#include "systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

// The errors that opening, writing, syncing and renaming a file can give,
// with the C library's own English texts. Not strerror(): it follows the
// locale, which need not be the language of the message around it.
const char* describe(int number)
{
    // QT_TRANSLATE_NOOP returns its literal unchanged and only marks it for Qt's string
    // extraction. The translation itself happens in systemError(), which has to pass the same
    // "SystemError" context and the identical text, or the lookup finds nothing.
    switch (number) {
    case EACCES:
        return QT_TRANSLATE_NOOP("SystemError", "Permission denied");
    case EPERM:
        return QT_TRANSLATE_NOOP("SystemError", "Operation not permitted");
    case EROFS:
        return QT_TRANSLATE_NOOP("SystemError", "Read-only file system");
    case ENOSPC:
        return QT_TRANSLATE_NOOP("SystemError", "No space left on device");
    case EDQUOT:
        return QT_TRANSLATE_NOOP("SystemError", "Disk quota exceeded");
    case EFBIG:
        return QT_TRANSLATE_NOOP("SystemError", "File too large");
    case EIO:
        return QT_TRANSLATE_NOOP("SystemError", "Input/output error");
    case ENOENT:
        return QT_TRANSLATE_NOOP("SystemError", "No such file or directory");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("SystemError", "Not a directory");
    case EISDIR:
        return QT_TRANSLATE_NOOP("SystemError", "Is a directory");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("SystemError", "File name too long");
    case ELOOP:
        return QT_TRANSLATE_NOOP("SystemError", "Too many levels of symbolic links");
    case EMFILE:
        return QT_TRANSLATE_NOOP("SystemError", "Too many open files");
    case ENFILE:
        return QT_TRANSLATE_NOOP("SystemError", "Too many open files in system");
    case ENOMEM:
        return QT_TRANSLATE_NOOP("SystemError", "Cannot allocate memory");
    case ETXTBSY:
        return QT_TRANSLATE_NOOP("SystemError", "Text file busy");
    case EXDEV:
        return QT_TRANSLATE_NOOP("SystemError", "Invalid cross-device link");
    case EBUSY:
        return QT_TRANSLATE_NOOP("SystemError", "Device or resource busy");
    // On Linux EWOULDBLOCK has the same value, so it lands here too; a case of its own would be a
    // duplicate and not compile.
    case EAGAIN:
        return QT_TRANSLATE_NOOP("SystemError", "Resource temporarily unavailable");
    case ENXIO:
        return QT_TRANSLATE_NOOP("SystemError", "No such device or address");
    case EPIPE:
        return QT_TRANSLATE_NOOP("SystemError", "Broken pipe");
    case EINVAL:
        return QT_TRANSLATE_NOOP("SystemError", "Invalid argument");
    case ENODEV:
        return QT_TRANSLATE_NOOP("SystemError", "No such device");
    case EMLINK:
        return QT_TRANSLATE_NOOP("SystemError", "Too many links");
    case ESTALE:
        return QT_TRANSLATE_NOOP("SystemError", "Stale file handle");
    case ETIMEDOUT:
        return QT_TRANSLATE_NOOP("SystemError", "Connection timed out");
    // EOPNOTSUPP shares this value on Linux and gets the same text.
    case ENOTSUP:
        return QT_TRANSLATE_NOOP("SystemError", "Operation not supported");
    default:
        // Null, not a general text, so that systemError() can still name the error from its
        // number.
        return nullptr;
    }
}

} // namespace

// Takes the number as an argument and does not read errno, so a caller must save errno before any
// other call can change it. ENOSPC gives "No space left on device" or its translation; ECHILD, not
// in the table, gives "system error ECHILD".
QString systemError(int number)
{
    // Without a translation installed, translate() hands back the English text itself.
    if (const char* text = describe(number))
        return QCoreApplication::translate("SystemError", text);
    // A GNU extension of the C library: the constant's name, the same in every locale, or null for
    // a number it does not know.
    const char* symbol = strerrorname_np(number);
    // With no name the bare number stands in: 9999 gives "system error 9999".
    return QCoreApplication::translate("SystemError", "system error %1")
        .arg(symbol ? QString::fromLatin1(symbol) : QString::number(number));
}
