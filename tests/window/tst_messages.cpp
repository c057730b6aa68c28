// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The system's reasons, as the export module gives them: the C library's
// English without a translation, as hexagram-render says them, and Russian
// in the window, every one of them, whatever the locale.
#include "childprocess.h"
#include "systemerror.h"
#include "translations.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <cerrno>
#include <clocale>
#include <cstring>

class tst_Messages : public QObject
{
    Q_OBJECT

private slots:
    void withoutATranslationTheCLibrarysEnglish();
    void eachReasonHasItsRussian();
    void theProgramSpeaksRussian();
};

// As strerror() says it in the C locale; a reason the module does not know
// is named by its symbol.
void tst_Messages::withoutATranslationTheCLibrarysEnglish()
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    QVERIFY(c);
    for (int number = 1; number < 134; ++number) {
        const QString reason = systemError(number);
        const char* symbol = strerrorname_np(number);
        if (reason.startsWith(QLatin1String("system error ")))
            QCOMPARE(reason.mid(13), symbol ? QLatin1String(symbol) : QString::number(number));
        else
            QCOMPARE(reason, QString::fromLatin1(strerror_l(number, c)));
    }
    freelocale(c);
    QCOMPARE(systemError(ENOSPC), QStringLiteral("No space left on device"));
}

// A reason added to the module without its Russian would show English in
// the window's Russian message.
void tst_Messages::eachReasonHasItsRussian()
{
    QTranslator russian;
    QVERIFY(loadMessageTranslation(russian));
    QVERIFY(QCoreApplication::installTranslator(&russian));
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int number = 1; number < 134; ++number) {
        const QString reason = systemError(number);
        const char* name = strerrorname_np(number);
        const QString symbol = name ? QLatin1String(name) : QString::number(number);
        QVERIFY2(!QString(reason).remove(symbol).contains(latin),
            qPrintable(symbol + QStringLiteral(": ") + reason));
    }
    QCOMPARE(systemError(ENOSPC), QStringLiteral("На устройстве не осталось свободного места"));
    QCoreApplication::removeTranslator(&russian);
}

// The window's messages are Russian because the program installs the
// translation itself, whatever the locale: its whole start, run as a child
// with an English locale, says a full disk in Russian.
void tst_Messages::theProgramSpeaksRussian()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("the program's window needs an X display");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const Run run = runProgram(QStringLiteral(HEXAGRAM_TRANSLATION_PROBE), {}, env);
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(QString::fromUtf8(run.out.trimmed()),
        QStringLiteral("не удалось записать «star.png»: На устройстве не осталось свободного места"));
}

QTEST_GUILESS_MAIN(tst_Messages)
#include "tst_messages.moc"
