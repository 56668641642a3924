/*
 * Checks what the user reads, from the numbered text catalogues through the message windows to the
 * context added to exceptions. The catalogue functions return a text for a number, the windows put
 * it in Label_ErrorMsg, and WidgetUi shows the window modally until its button is clicked. The
 * last test covers core::withContext, which builds a text from an exception, and
 * core::withErrorContext, which runs a function and throws such a text on failure.
 */
#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/MessageTexts.h"
#include "core/MessageWindow.h"
#include "core/TFErrorMsg.h"
#include "core/TFWarnMsg.h"
#include "core/WidgetUi.h"
#include "platform/db/Error.h"
#include "platform/os/FileErrors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>


TEST(Messages, ErrorLabelAppendsTheSolutionCodeWithoutABlank)
{
    TFErrorMsg dlg;
    // The blank before the code belongs to catalogue text 12 itself; text 1 has none at its end,
    // so there the code follows the exclamation marks directly.
    dlg.setLabelErrorMsg(getErrorText(12), QStringLiteral("???"));
    EXPECT_EQ(dlg.Label_ErrorMsg->text(), QStringLiteral("Tabuľky máte prázdne!! Kód riešenia:???"));
    dlg.setLabelErrorMsg(getErrorText(1), QStringLiteral("001"));
    EXPECT_EQ(dlg.Label_ErrorMsg->text(), QStringLiteral("Zoznam vlasníkov je prázdny!!Kód riešenia:001"));

    TFWarnMsg warn;
    warn.setLabelErrorMsg(getWarnText(6));
    EXPECT_EQ(warn.Label_ErrorMsg->text(), QStringLiteral("Dopĺňajte len číslo! "));
}

TEST(Messages, CataloguesGiveExactTextsAndEmptyOutsideTheirNumbers)
{
    // Texts are compared letter by letter, trailing blanks included, because the error label
    // relies on them as its separator.
    struct Case { QString got; QString expected; } cases[] = {
        {getErrorText(2), QStringLiteral("Databázu nie je možné otvoriť: ")},
        {getErrorText(5), QStringLiteral("Subor(y) neexistuje(ú):")},
        {getErrorText(17), QStringLiteral("Nemáte doržané formu ČKU!!KU123456-17 ")},
        {getWarnText(10), QStringLiteral("Žiadný záznam sa nenachádza v tabuľke!!! ")},
        {CUsersConsolWindowText::getText(1), QStringLiteral("Ukončiť program?")},
        {CUsersConsolWindowText::getText(2),
         QStringLiteral("Pozor ! Práve sme pripojený na aktualnú databázu!!") + QChar(13)
             + QStringLiteral(" Skutočne vymazať záznam?")},
        {CUsersConsolWindowText::getText(10), QStringLiteral("Skutočne zmeniť údaje")},
        // equal or empty by the catalogue itself
        {getWarnText(8), getWarnText(2)},
        {getWarnText(7), QString()},
        // outside the numbers
        {getErrorText(0), QString()},
        {getErrorText(18), QString()},
        {getWarnText(11), QString()},
        {CUsersConsolWindowText::getText(4), QString()},
        {CUsersConsolWindowText::getText(8), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    // Error numbers have no gaps from 1 to 17, unlike the warnings, where 7 is empty, and the
    // questions, where 4 and 8 are.
    for (int n = 1; n <= 17; ++n)
        EXPECT_FALSE(getErrorText(n).isEmpty()) << n;
}

TEST(Messages, WindowsArePlacedLeftAndAboveTheScreenCentreWithoutClamping)
{
    // The corner lies 180 left of and 30 above the halved screen size, with halves rounded down:
    // 1367 gives 683 - 180 = 503 and 769 gives 384 - 30 = 354. A small screen gives negative
    // values, as 150 - 180 = -30, and they are kept.
    EXPECT_EQ(messagewindow::topLeftFor({1920, 1080}), QPoint(780, 510));
    EXPECT_EQ(messagewindow::topLeftFor({1367, 769}), QPoint(503, 354));
    EXPECT_EQ(messagewindow::topLeftFor({300, 40}), QPoint(-30, -10));

    TFErrorMsg dlg;
    // The whole screen is measured, not the part left free by task bars.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(dlg.pos(), messagewindow::topLeftFor(screen));
    // The offsets of 180 and 30 are not half of this size, so the window sits somewhat right of
    // and below the true centre.
    EXPECT_EQ(dlg.size(), QSize(418, 145));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg.Label_ErrorMsg->geometry(), QRect(15, 7, 395, 65));
    EXPECT_TRUE(dlg.Label_ErrorMsg->wordWrap());
}

TEST(Messages, RealUiShowsTheErrorWindowModallyUntilOk)
{
    WidgetUi ui;
    QString label;
    QString kind;
    // The timer must be queued first, since ui.error() blocks until the click on the button ends
    // the modal loop.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        kind = QString::fromLatin1(w->metaObject()->className());
        label = w->findChild<QLabel*>(QStringLiteral("Label_ErrorMsg"))->text();
        w->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    });
    ui.error(QStringLiteral("Chyba!!"), QStringLiteral("???"));
    EXPECT_EQ(kind, QStringLiteral("TFErrorMsg"));
    EXPECT_EQ(label, QStringLiteral("Chyba!!Kód riešenia:???"));

    // A single-shot timer fires once, so the warning window needs its own.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        kind = QString::fromLatin1(w->metaObject()->className());
        w->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    });
    ui.warning(getWarnText(2));
    EXPECT_EQ(kind, QStringLiteral("TFWarnMsg"));

    // Question 2 holds a carriage return (character 13) between its sentences, and displayText
    // must turn it into exactly one line feed.
    EXPECT_EQ(WidgetUi::displayText(CUsersConsolWindowText::getText(2)).count(u'\n'), 1);
}

TEST(Messages, ContextIsAddedInEachOfTheProgramsShapes)
{
    // The class shown is a fixed word rather than the C++ name: db::Error appears as
    // "DatabaseError", while core::Error and std::runtime_error both appear as "Error".
    const db::Error dbError(QStringLiteral("no such table: KN_PA"));
    const core::Error own(QStringLiteral("zlé"));
    EXPECT_EQ(core::withContext(core::Context::MessageFirst, dbError, QStringLiteral("CVrstvaVrstve.Init")),
              QStringLiteral("no such table: KN_PA - DatabaseError >>CVrstvaVrstve.Init"));
    EXPECT_EQ(core::withContext(core::Context::ClassFirst, own, QStringLiteral("TFZavo.readMapSettings")),
              QStringLiteral("Error - zlé >>TFZavo.readMapSettings"));
    EXPECT_EQ(core::withContext(core::Context::ClassFirstTight, own, QStringLiteral("TFZavo.setFormComponents")),
              QStringLiteral("Error - zlé>>TFZavo.setFormComponents"));
    EXPECT_EQ(core::withContext(core::Context::NameFirst, std::runtime_error("x"), QStringLiteral("CKiszolgalo.WriteFile")),
              QStringLiteral("CKiszolgalo.WriteFile Error - x"));
    // The message of a file error is composed from the action, the path and the fault, and
    // withContext takes it over unchanged.
    const os::FileError fileError(os::FileAction::Create, QStringLiteral("/data/v.csv"), os::FileFault::DiskFull);
    EXPECT_EQ(core::withContext(core::Context::NameFirst, fileError, QStringLiteral("CCSV.createCSV")),
              QStringLiteral("CCSV.createCSV FileError - Súbor /data/v.csv sa nedá vytvoriť: na disku nie je dosť miesta."));

    try {
        // A foreign exception leaves as core::Error, whose message already contains the context,
        // so a caller needs to catch just that type.
        core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TDM.open"),
                               [] { throw std::runtime_error("boom"); });
        FAIL() << "no exception";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("boom - Error >>TDM.open"));
    }
    // Without an exception the function's own result comes back and the context is not used.
    EXPECT_EQ(core::withErrorContext(core::Context::MessageFirst, QStringLiteral("x"), [] { return 7; }), 7);
}
