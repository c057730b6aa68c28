// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Where the window writes a picture, which must never wait for another
// program: a named pipe is refused, even one put in place of the file
// between the window's check of the name and its opening (the test runs
// with failingcalls.cpp preloaded, which puts it there).
#include "picturefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_PictureFile : public QObject
{
    Q_OBJECT

private slots:
    void aNamedPipeIsRefused_data();
    void aNamedPipeIsRefused();
};

void tst_PictureFile::aNamedPipeIsRefused_data()
{
    QTest::addColumn<QString>("before"); // what is at the name: "pipe" or "link to a device"
    QTest::addColumn<bool>("reader"); // whether the pipe has a reader
    QTest::addColumn<bool>("swapped"); // a pipe put there just as it is opened

    QTest::newRow("a named pipe") << "pipe" << false << false;
    QTest::newRow("a named pipe with a reader") << "pipe" << true << false;
    QTest::newRow("a link to a device, a pipe with a reader put there as it is opened")
        << "link to a device" << true << true;
}

void tst_PictureFile::aNamedPipeIsRefused()
{
    QFETCH(QString, before);
    QFETCH(bool, reader);
    QFETCH(bool, swapped);
    if (swapped && !qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("failingcalls")))
        QSKIP("failingcalls.cpp is not preloaded");

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("star.png"));
    const QByteArray name = QFile::encodeName(path);
    int readEnd = -1;
    if (before == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        if (reader)
            QVERIFY((readEnd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0);
    } else {
        QCOMPARE(::symlink("/dev/null", name.constData()), 0);
    }
    if (swapped) {
        qputenv("HEXAGRAM_PIPE_AT", name);
        qputenv("HEXAGRAM_FAILING_CALL", QByteArrayLiteral("pipe-at-open"));
    }
    const QString problem = writePictureFile(QByteArray(1000, 'x'), path, Waiting::Never);
    qunsetenv("HEXAGRAM_FAILING_CALL");
    if (readEnd >= 0)
        ::close(readEnd);

    QVERIFY2(problem.contains(QLatin1String("it is a named pipe")), qPrintable(problem));
    struct stat status
    {
    };
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

QTEST_GUILESS_MAIN(tst_PictureFile)
#include "tst_picturefile.moc"
