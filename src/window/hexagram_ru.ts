<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>ExportPicture</name>
    <message>
        <source>cannot make the %1</source>
        <translation>не удалось создать %1</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>не удалось записать в стандартный вывод: %1</translation>
    </message>
    <message>
        <source>it is closed</source>
        <translation>он закрыт</translation>
    </message>
    <message>
        <source>cannot write &apos;%1&apos;: %2</source>
        <translation>не удалось записать «%1»: %2</translation>
    </message>
    <message>
        <source>cannot write to &apos;%1&apos;: it is a named pipe, and writing to it would wait until another program reads it; choose a file</source>
        <translation>не удалось записать в «%1»: это именованный канал, и запись в него ждала бы, пока его не прочтёт другая программа; выберите файл</translation>
    </message>
    <message>
        <source>%1 (%2 bytes, where the file system takes %3)</source>
        <translation>%1 (%2 байт, а файловая система допускает %3)</translation>
    </message>
    <message>
        <source>cannot write to &apos;%1&apos;: %2</source>
        <translation>не удалось записать в «%1»: %2</translation>
    </message>
    <message>
        <source>cannot write to &apos;%1&apos;: it is a directory</source>
        <translation>не удалось записать в «%1»: это папка</translation>
    </message>
    <message>
        <source>cannot write to &apos;%1&apos;: it is a socket, which takes no file</source>
        <translation>не удалось записать в «%1»: это сокет, файл в него не записать</translation>
    </message>
</context>
<context>
    <name>PngEncoder</name>
    <message>
        <source>out of memory</source>
        <translation>недостаточно памяти</translation>
    </message>
    <message>
        <source>cannot start compressing: out of memory</source>
        <translation>не удалось начать сжатие: недостаточно памяти</translation>
    </message>
    <message>
        <source>the compressor failed</source>
        <translation>сжатие не удалось</translation>
    </message>
</context>
<context>
    <name>PngWriter</name>
    <message>
        <source>cannot make the PNG: %1</source>
        <translation>не удалось создать PNG: %1</translation>
    </message>
    <message>
        <source>not enough memory to draw the PNG: a picture of %1 × %2 pixels needs about %3 MiB</source>
        <translation>недостаточно памяти, чтобы нарисовать PNG: изображению %1 × %2 пикселей нужно около %3 МиБ</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>Permission denied</source>
        <translation>Отказано в доступе</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Операция не позволена</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Файловая система доступна только для чтения</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>На устройстве не осталось свободного места</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Превышена дисковая квота</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком велик</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или папки</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Это не папка</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Это папка</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Слишком длинное имя файла</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Слишком много уровней символьных ссылок</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Слишком много открытых файлов</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>Слишком много открытых файлов в системе</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Не удалось выделить память</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>Текстовый файл занят</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Недопустимая ссылка между устройствами</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Устройство или ресурс заняты</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Ресурс временно недоступен</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Нет такого устройства или адреса</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>Канал разорван</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Недопустимый аргумент</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Нет такого устройства</translation>
    </message>
    <message>
        <source>Too many links</source>
        <translation>Слишком много ссылок</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>Устаревший дескриптор файла</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Время ожидания соединения истекло</translation>
    </message>
    <message>
        <source>Operation not supported</source>
        <translation>Операция не поддерживается</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>системная ошибка %1</translation>
    </message>
</context>
</TS>
