// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The table of picture formats, row by row: each format's files are what
// Qt's own database takes them for, known by that format's signature and no
// other's, its record reader reads back what its writer wrote, and its name
// and extension lead to it.
#include "pictureformat.h"
#include "picturerecord.h"

#include <QMimeDatabase>
#include <QTest>

class tst_Formats : public QObject
{
    Q_OBJECT

private slots:
    void eachFormatReadsBackWhatItWrote_data();
    void eachFormatReadsBackWhatItWrote();
};

void tst_Formats::eachFormatReadsBackWhatItWrote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("transparent");
    for (const PictureFormat& format : pictureFormats()) {
        QTest::newRow(qPrintable(format.title + QStringLiteral(", on black")))
            << QString(format.name) << false;
        QTest::newRow(qPrintable(format.title + QStringLiteral(", transparent")))
            << QString(format.name) << true;
    }
}

void tst_Formats::eachFormatReadsBackWhatItWrote()
{
    QFETCH(QString, name);
    QFETCH(bool, transparent);
    const PictureFormat* format = formatNamed(name.toUpper());
    QVERIFY(format);
    QCOMPARE(formatOfExtension(format->extensions.constFirst().toUpper()), format);

    const FigureParameters figure {4, true, true, QColor(0x33, 0x66, 0x99)};
    PictureOptions options;
    options.width = 96;
    options.height = 64;
    options.background = transparent ? QColor(Qt::transparent) : QColor(Qt::black);
    options.smooth = format->choosesEdges;
    QString error;
    const QByteArray file = format->write(figure, options, &error, {});
    QVERIFY2(!file.isEmpty(), qPrintable(error));

    QCOMPARE(QMimeDatabase().mimeTypeForData(file).name(), QString(format->mediaType));
    const QByteArray head = file.left(PictureRecord::maxHeadBytes);
    QCOMPARE(formatOfFile(head), format);
    QString why;
    const std::optional<QString> description = format->readRecord(head, &why);
    QVERIFY2(description, qPrintable(why));
    QCOMPARE(*description, PictureRecord::description(figure, options, format->extensions.constFirst()));
}

QTEST_GUILESS_MAIN(tst_Formats)
#include "tst_formats.moc"
