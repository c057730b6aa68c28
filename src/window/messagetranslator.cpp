// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// messagetranslator.cpp: the export module's messages in the panel's
// language.
#include "messagetranslator.h"

#include <QHash>

#include <vector>

namespace {

// Finds the Russian for an English message and the context it was written under. The pairs stand
// in a plain list, which the first lookup turns into a hash that later lookups share and none
// changes. Filling the hash and searching it both go through keyOf(), so a stored key and a sought
// one are always formed alike. A text with no entry comes back as a null string, at which Qt asks
// its next translator and in the end shows the source text.
struct Entry
{
    // Half of the key: the same English under another context is a separate message and needs an
    // entry of its own.
    const char* context;
    // Must equal the text given to translate() exactly, its %1 markers still unfilled, as the hash
    // knows no near matches. A message reworded where it is written must be reworded here too, or
    // it appears in English.
    const char* english;
    // Keeps the numbered markers of the English, since the values are put in after the
    // translation.
    const char* russian;
};

// The source texts as the export module writes them, each with its context.
const std::vector<Entry> entries = {
    {"PictureFile", "cannot write to standard output: %1", "не удалось записать в стандартный вывод: %1"},
    {"PictureFile", "it is closed", "он закрыт"},
    {"PictureFile", "cannot write '%1': %2", "не удалось записать «%1»: %2"},
    {"PictureFile", "cannot write to '%1': %2", "не удалось записать в «%1»: %2"},
    {"PictureFile", "cannot write to '%1': it is a directory", "не удалось записать в «%1»: это папка"},
    {"PictureFile",
        "cannot write to '%1': it is a named pipe, and writing to it would wait until another program reads "
        "it; choose a file",
        "не удалось записать в «%1»: это именованный канал, и запись в него ждала бы, пока его не прочтёт "
        "другая программа; выберите файл"},
    {"PictureFile", "cannot write to '%1': it is a socket, which takes no file",
        "не удалось записать в «%1»: это сокет, файл в него не записать"},
    {"PictureFile", "%1 (%2 bytes, where the file system takes %3)",
        "%1 (%2 байт, а файловая система допускает %3)"},
    {"ExportPicture", "cannot make the %1", "не удалось создать %1"},
    {"PngWriter", "not enough memory to draw the PNG: a picture of %1 × %2 pixels needs about %3 MiB",
        "недостаточно памяти, чтобы нарисовать PNG: изображению %1 × %2 пикселей нужно около %3 МиБ"},
    {"PngWriter",
        "cannot draw the PNG: the OpenGL driver gave no picture of %1 × %2 pixels, which needs about %3 MiB",
        "не удалось нарисовать PNG: драйвер OpenGL не дал изображения %1 × %2 пикселей, которому нужно около "
        "%3 МиБ"},
    {"PngWriter", "cannot make the PNG: %1", "не удалось создать PNG: %1"},
    {"PngEncoder", "out of memory", "недостаточно памяти"},
    {"PngEncoder", "the compressor failed", "сжатие не удалось"},
    {"PngEncoder", "cannot start compressing: out of memory",
        "не удалось начать сжатие: недостаточно памяти"},
    {"SystemError", "Permission denied", "Отказано в доступе"},
    {"SystemError", "Operation not permitted", "Операция не позволена"},
    {"SystemError", "Read-only file system", "Файловая система доступна только для чтения"},
    {"SystemError", "No space left on device", "На устройстве не осталось свободного места"},
    {"SystemError", "Disk quota exceeded", "Превышена дисковая квота"},
    {"SystemError", "File too large", "Файл слишком велик"},
    {"SystemError", "Input/output error", "Ошибка ввода-вывода"},
    {"SystemError", "No such file or directory", "Нет такого файла или папки"},
    {"SystemError", "Not a directory", "Это не папка"},
    {"SystemError", "Is a directory", "Это папка"},
    {"SystemError", "File name too long", "Слишком длинное имя файла"},
    {"SystemError", "Too many levels of symbolic links", "Слишком много уровней символьных ссылок"},
    {"SystemError", "Too many open files", "Слишком много открытых файлов"},
    {"SystemError", "Too many open files in system", "Слишком много открытых файлов в системе"},
    {"SystemError", "Cannot allocate memory", "Не удалось выделить память"},
    {"SystemError", "Text file busy", "Текстовый файл занят"},
    {"SystemError", "Invalid cross-device link", "Недопустимая ссылка между устройствами"},
    {"SystemError", "Device or resource busy", "Устройство или ресурс заняты"},
    {"SystemError", "Resource temporarily unavailable", "Ресурс временно недоступен"},
    {"SystemError", "No such device or address", "Нет такого устройства или адреса"},
    {"SystemError", "Broken pipe", "Канал разорван"},
    {"SystemError", "Invalid argument", "Недопустимый аргумент"},
    {"SystemError", "No such device", "Нет такого устройства"},
    {"SystemError", "Too many links", "Слишком много ссылок"},
    {"SystemError", "Stale file handle", "Устаревший дескриптор файла"},
    {"SystemError", "Connection timed out", "Время ожидания соединения истекло"},
    {"SystemError", "Operation not supported", "Операция не поддерживается"},
    {"SystemError", "system error %1", "системная ошибка %1"},
};

// The newline keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share a key.
// The text is read as UTF-8 because some messages contain "×".
QString keyOf(const char* context, const char* english)
{
    return QLatin1String(context) + QLatin1Char('\n') + QString::fromUtf8(english);
}

const QHash<QString, QString>& table()
{
    // Filled once, on the first call; a second thread arriving meanwhile waits for it. That call
    // must come after `entries` is constructed, so not from another file's static initialiser.
    static const QHash<QString, QString> russian = [] {
        QHash<QString, QString> made;
        // insert() replaces, so of two entries with the same context and English the later one
        // counts.
        for (const Entry& entry : entries)
            made.insert(keyOf(entry.context, entry.english), QString::fromUtf8(entry.russian));
        return made;
    }();
    return russian;
}

} // namespace

// "PngEncoder" with "out of memory" gives "недостаточно памяти". The disambiguation and the plural
// count are ignored, so texts that differ only in those get the same Russian.
QString MessageTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    // value() gives a null string on a miss and adds nothing to the shared hash.
    return table().value(keyOf(context, sourceText));
}
