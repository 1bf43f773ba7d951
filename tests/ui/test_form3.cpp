// The credits window: its text, the scroll to the label's last pixel, and the
// clicks that end it early.

#include "ui/help/CreditsText.h"
#include "ui/help/Form3.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <numeric>

namespace {

// Ticks after which the label's bottom edge has reached the window's top:
// the smallest n with n * 25 twips >= window height + label height.
int ticksToEnd(const Form3 &form)
{
    // The label starts at the window's lower edge, so its bottom has to travel the window's height
    // plus its own. Pixels times 1440 and twips times dpi are the same unit, which keeps the sum
    // in whole numbers.
    const qint64 distanceTwipsTimesDpi = qint64(form.height() + form.creditsLabel()->height()) * 1440;
    const qint64 stepTimesDpi = qint64(25) * form.logicalDpiY();
    // Adding one less than a step rounds up. At 96 dpi, a window of 600 and a label of 872 pixels
    // give 1472 * 1440 / 2400 = 883.2, so 884 ticks.
    return int((distanceTwipsTimesDpi + stepTimesDpi - 1) / stepTimesDpi);
}

int bottomEdge(const QLabel *label)
{
    // This is one past the last pixel row, unlike QRect::bottom(). A value of 1 means that one row
    // is still inside the window, and 0 means that none is.
    return label->y() + label->height();
}

// Clicks at a point of the screen through the X server, as a user would.
bool xClick(QPoint screenPoint)
{
    // execute() waits for the program to end and returns its exit code, or a negative number if it
    // could not start, so a missing xdotool gives false.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                              QString::number(screenPoint.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

} // namespace

// Each case gets a fresh main window and credits window from init(), and cleanup() deletes them.
// The scroll cases stop the timer and call tmrMoveTick() themselves, so the number of steps is
// exact and does not depend on the machine's speed. An ending is judged by three things together:
// the window hidden, the timer stopped and the main window enabled again.
class TestForm3 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void creditsHaveTheirLines_data();
    void creditsHaveTheirLines();
    void creditsTextJoinsLinesWithCrLf();

    void showingCoversTheScreenAndStartsBelowIt();
    void licenceStandsAtTheFoot();
    void scrollEndsWhenTheBottomEdgeReachesTheTop();
    void scrollKeepsFractionalPixels();
    void clickOnBackgroundEndsAtOnce();
    void clickOnCreditsEndsAndResetsTheLabel();
    void secondShowingStartsAgainWithTheTextOnce();
    void goesWithTheMainWindow();
    void realClicksEndTheCredits_data();
    void realClicksEndTheCredits();

private:
    QWidget *m_main = nullptr;
    // A QPointer turns null when its object is destroyed, which is how cleanup() can tell that the
    // window went with its owner.
    QPointer<Form3> m_form;
};

void TestForm3::init()
{
    m_main = new QWidget;
    m_main->resize(418, 300);
    m_main->show();
    m_form = new Form3(m_main);
}

void TestForm3::cleanup()
{
    delete m_main; // takes Form3 with it
    m_main = nullptr;
    QVERIFY(m_form.isNull());
}

void TestForm3::creditsHaveTheirLines_data()
{
    QTest::addColumn<int>("line"); // 1-based
    QTest::addColumn<QString>("text");
    const QList<QPair<int, const char *>> fixed = {{1, "<Credits>"}, {2, ""},  {3, "Programmers:"},
                                                   {6, ""},          {7, ""},  {8, "Lead Programmer:"},
                                                   {10, ""},         {11, ""}, {12, "Graphix:"},
                                                   {14, ""},         {15, ""}, {16, "Special Thanks to:"},
                                                   {19, ""},         {23, ""}, {24, ""},
                                                   {25, "Made by:"}, {27, ""}, {28, "</Credits>"}};
    for (const auto &[line, text] : fixed)
        QTest::addRow("line %d", line) << line << QString::fromLatin1(text);
}

void TestForm3::creditsHaveTheirLines()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    const QStringList lines = credits::creditsLines();
    // The size comes first because a failed comparison leaves the function, so at() below stays in
    // range.
    QCOMPARE(lines.size(), 28);
    QCOMPARE(lines.at(line - 1), text);
}

void TestForm3::creditsTextJoinsLinesWithCrLf()
{
    const QStringList lines = credits::creditsLines();
    // The names come back where the headings say.
    QCOMPARE(lines.at(8), lines.at(3));  // lead programmer = first programmer
    QCOMPARE(lines.at(12), lines.at(4)); // graphics = second programmer
    for (int contentLine : {4, 5, 17, 18, 20, 21, 22, 26})
        QVERIFY2(!lines.at(contentLine - 1).trimmed().isEmpty(), qPrintable(QString::number(contentLine)));
    QVERIFY(lines.at(3) != lines.at(4));

    const QString text = credits::creditsText();
    // 28 lines have 27 breaks between them. The same count of bare line feeds below proves that
    // none stands without its carriage return.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 27);
    QCOMPARE(text.count(QLatin1Char('\n')), 27);
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    QVERIFY(text.startsWith(QStringLiteral("<Credits>\r\n\r\nProgrammers:\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n\r\n</Credits>")));
}

void TestForm3::licenceStandsAtTheFoot()
{
    m_form->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    const QLabel *licence = m_form->licenceLabel();
    QVERIFY(licence->isVisible());
    QVERIFY(licence->text().contains(QStringLiteral("GNU General Public License")));
    QVERIFY(licence->text().contains(QStringLiteral("version 3 of the License, or (at your option) any later")));
    QVERIFY(licence->text().contains(QStringLiteral("NO WARRANTY")));
    // Whole, inside the window, at its foot, and not part of the credits text.
    QVERIFY(m_form->rect().contains(licence->geometry()));
    QVERIFY(licence->geometry().bottom() > m_form->height() * 3 / 4);
    // heightForWidth() is the height the wrapped text needs at this width, so a smaller label
    // would cut off its last lines.
    QVERIFY(licence->height() >= licence->heightForWidth(licence->width()));
    QVERIFY(!credits::creditsText().contains(QStringLiteral("License")));
}

void TestForm3::showingCoversTheScreenAndStartsBelowIt()
{
    m_form->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(!m_main->isEnabled());
    QVERIFY(m_form->isEnabled()); // a window of its own, not disabled with the main window
    QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
    // The window types share bits, so the type has to be masked out and compared whole; testing a
    // single bit could match another type.
    QCOMPARE(m_form->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // kept out of the taskbar
    QCOMPARE(m_form->geometry(), m_form->screen()->geometry());

    const QLabel *label = m_form->creditsLabel();
    // The first row below the window has y equal to its height, so nothing of the credits shows
    // before the first tick.
    QCOMPARE(label->y(), m_form->height());
    QCOMPARE(label->x(), 0);
    QCOMPARE(label->width(), m_form->width());
    QCOMPARE(label->height(), m_form->twipsToPixels(13080));
    QCOMPARE(label->text(), credits::creditsText());
    QVERIFY(m_form->tmrMove()->isActive());
    QCOMPARE(m_form->tmrMove()->interval(), 50);
    // Worked out here without twipsToPixels(), so a wrong conversion cannot confirm itself. At 96
    // dpi it is 872 pixels.
    QCOMPARE(label->height(), qRound(13080.0 * m_form->logicalDpiY() / 1440));
}

void TestForm3::scrollEndsWhenTheBottomEdgeReachesTheTop()
{
    m_form->showCredits();
    m_form->tmrMove()->stop(); // the test drives the ticks
    const int ticks = ticksToEnd(*m_form);
    // The label alone needs 13080 / 25 = 523.2 steps, so a count this low would mean that the
    // layout had not been done.
    QVERIFY(ticks > 100);
    const QLabel *label = m_form->creditsLabel();
    const int height = label->height();
    for (int i = 1; i < ticks; ++i) {
        m_form->tmrMoveTick();
        QVERIFY2(m_form->isVisible(), qPrintable(QStringLiteral("ended early, at tick %1 of %2").arg(i).arg(ticks)));
    }
    // One tick before the end the label's last pixel row is still on screen.
    QVERIFY(bottomEdge(label) > 0);
    // At most one step is left, about 1.67 pixels at 96 dpi; the extra 1 allows for rounding to
    // whole pixels.
    QVERIFY(bottomEdge(label) <= m_form->twipsToPixels(25) + 1);
    QVERIFY(!m_main->isEnabled());

    m_form->tmrMoveTick();
    QVERIFY(!m_form->isVisible());
    QVERIFY(bottomEdge(label) <= 0);
    QVERIFY(!m_form->tmrMove()->isActive());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(label->height(), height); // the height never changes
}

void TestForm3::scrollKeepsFractionalPixels()
{
    m_form->showCredits();
    m_form->tmrMove()->stop();
    // After this many ticks the 25-twip steps add up to whole pixels.
    const int dpi = m_form->logicalDpiY();
    // At 96 dpi a step is 2400/1440 of a pixel and the common divisor is 480, so 3 ticks make
    // exactly 5 pixels.
    const int ticks = 1440 / std::gcd(1440, 25 * dpi);
    const int start = m_form->creditsLabel()->y();
    for (int i = 0; i < 4 * ticks; ++i)
        m_form->tmrMoveTick();
    // At 96 dpi, 12 ticks must move 20 pixels. Rounding every step to 2 would give 24 and cutting
    // it to 1 would give 12, so the position has to keep its fraction.
    QCOMPARE(start - m_form->creditsLabel()->y(), 4 * ticks * 25 * dpi / 1440);
}

void TestForm3::clickOnBackgroundEndsAtOnce()
{
    m_form->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(!m_main->isEnabled());
    // The label starts below the window, so the top left is background.
    QTest::mouseClick(m_form, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_form->isVisible());
    QVERIFY(!m_form->tmrMove()->isActive());
    QVERIFY(m_main->isEnabled());
}

void TestForm3::clickOnCreditsEndsAndResetsTheLabel()
{
    m_form->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->tmrMove()->stop();
    QLabel *label = m_form->creditsLabel();
    // Scrolls until the label's top is at half height or above, so that the point clicked lies on
    // a part of the label inside the window.
    while (label->y() > m_form->height() / 2)
        m_form->tmrMoveTick();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, 10));
    QVERIFY(!m_form->isVisible());
    QVERIFY(!m_form->tmrMove()->isActive());
    QVERIFY(m_main->isEnabled());
    // A click on the credits also moves the label, to -600 pixels at 96 dpi, while a click on the
    // background leaves it where it was.
    QCOMPARE(label->pos(), QPoint(0, m_form->twipsToPixels(-9000)));
}

void TestForm3::secondShowingStartsAgainWithTheTextOnce()
{
    m_form->showCredits();
    m_form->tmrMove()->stop();
    // Moves the label 5000 twips up, so the second showing has a changed position to undo.
    for (int i = 0; i < 200; ++i)
        m_form->tmrMoveTick();
    QTest::mouseClick(m_form, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_form->isVisible());

    m_form->showCredits();
    QVERIFY(m_form->isVisible());
    QVERIFY(!m_main->isEnabled());
    QCOMPARE(m_form->creditsLabel()->y(), m_form->height());
    QCOMPARE(m_form->creditsLabel()->text(), credits::creditsText());
    QVERIFY(m_form->tmrMove()->isActive());
    // And the full scroll again, counted from the bottom.
    m_form->tmrMove()->stop();
    // A position or fraction left over from the first showing would make this scroll end at a
    // different tick.
    const int ticks = ticksToEnd(*m_form);
    for (int i = 1; i < ticks; ++i)
        m_form->tmrMoveTick();
    QVERIFY(m_form->isVisible());
    m_form->tmrMoveTick();
    QVERIFY(!m_form->isVisible());
}

void TestForm3::goesWithTheMainWindow()
{
    // Leaves the credits open with their timer running, so the main window is deleted in the
    // middle of a scroll.
    m_form->showCredits();
    QVERIFY(!m_form.isNull());
    // cleanup() deletes the main window and checks that Form3 went with it.
}

void TestForm3::realClicksEndTheCredits_data()
{
    QTest::addColumn<bool>("onLabel");
    QTest::newRow("background") << false;
    QTest::newRow("credits") << true;
}

void TestForm3::realClicksEndTheCredits()
{
    QFETCH(bool, onLabel);
    // xdotool drives an X server, so on other platforms, such as offscreen, no click would arrive.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server");
    m_form->showCredits();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(!m_main->isEnabled());
    // With the timer running, the label could move between working out the target and the click.
    m_form->tmrMove()->stop();
    QLabel *label = m_form->creditsLabel();
    while (label->y() > m_form->height() / 2)
        m_form->tmrMoveTick();
    const int before = label->y();
    const QPoint target =
        onLabel ? label->mapToGlobal(QPoint(label->width() / 2, 20)) : m_form->mapToGlobal(QPoint(5, 5));
    QVERIFY(xClick(target));
    // The click comes from another process through the X server, so the event loop has to run
    // until it arrives.
    QTRY_VERIFY(!m_form->isVisible());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(label->y(), onLabel ? m_form->twipsToPixels(-9000) : before);
}

QTEST_MAIN(TestForm3)
#include "test_form3.moc"
