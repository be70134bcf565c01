/*
 * Gives test programs a private temporary home, plus helpers that find test data, picture widgets,
 * click on them and read PDF files. The TestEnvironment constructor redirects the home, XDG and
 * temporary folders through environment variables, so it has to run before QApplication;
 * kwTestApplicationStarted() then needs that environment to be still alive. When the program ends,
 * a static object compares the variables with the home recorded in KW_TEST_HOME. The PDF helpers
 * run poppler's command line tools and tell their absence by a null image or -1.
 */
#include "tests/support/TestSupport.h"

#include "platform/UserDefaults.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
// Set and cleared by the TestEnvironment constructor and destructor, without ownership; null
// outside that lifetime.
TestEnvironment *g_current = nullptr;

// Child processes inherit this variable with the others, so a program started by a test passes the
// check without making a home itself.
constexpr char testHomeVariable[] = "KW_TEST_HOME";

// Every test program runs in a private home of its own (KW_TEST_MAIN), or one inherited from the
// test that started it: run by hand, a program without one would write into the user's settings,
// databases and caches. Checked once for every test program, when it ends: one that ran outside
// its home fails, whatever its tests said.
struct PrivateHomeCheck
{
    // Runs during static destruction, after main() has returned. The variables outlive the
    // TestEnvironment object, so they can still be compared here.
    ~PrivateHomeCheck()
    {
        const QByteArray home = qgetenv(testHomeVariable);
        QByteArrayList outside;
        for (const char *variable :
            {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
            // A plain prefix test: with home /tmp/t, the value /tmp/t/config passes and
            // /home/u/.config is reported. Without a recorded home every variable in the list
            // counts as outside.
            if (home.isEmpty() || !qgetenv(variable).startsWith(home))
                outside.append(variable);
        }
        if (outside.isEmpty())
            return;
        std::fprintf(stderr,
            "FAIL!  : This test program ran outside a home of its own (%s pointed elsewhere) and may have "
            "written into the user's folders. Start it with KW_TEST_MAIN.\n",
            outside.join(", ").constData());
        std::fflush(stderr);
        // The exit status is already settled at this point, so the process is ended at once with
        // 1. _Exit need not flush streams, hence the explicit flush before it.
        std::_Exit(1);
    }
} privateHomeCheck;
} // namespace

TestEnvironment::TestEnvironment()
{
    g_current = this;
    // m_dir was created before this body runs, so the home itself lies in the temporary folder
    // that was valid before TMPDIR is changed below.
    const QString home = m_dir.path();
    for (const char *sub : {"config", "data", "cache", "runtime"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    qputenv(testHomeVariable, home.toLocal8Bit());
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toLocal8Bit());
    // The XDG specification wants the runtime folder open to its owner alone (mode 0700), and Qt
    // checks this.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", home.toLocal8Bit());
    // Secrets stay in memory: a test never reaches the user's keychain (and programs it starts
    // inherit the same).
    qputenv("KW_SECRET_STORE", "memory");
    // A platform chosen by the caller is kept, so a test can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TestEnvironment::~TestEnvironment()
{
    g_current = nullptr;
}

TestEnvironment *TestEnvironment::current()
{
    return g_current;
}

// Call it after the application object exists and while a TestEnvironment lives: current() is
// dereferenced for the settings folder.
void kwTestApplicationStarted()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kinweave"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kinweave"));
    kwInitResources();
    UserDefaults::setStorageFolder(TestEnvironment::current()->path() + QStringLiteral("/config/Kinweave"));
}

QString sharedTestDataPath(const QString &relative)
{
    // A build outside the usual folder layout names the shared data in the environment.
    const QString fromEnvironment = qEnvironmentVariable("KW_SHARED_TESTDATA_DIR");
    // The environment variable wins over the path compiled in by the macro of the same name.
    const QString base = fromEnvironment.isEmpty() ? QStringLiteral(KW_SHARED_TESTDATA_DIR) : fromEnvironment;
    const QString path = relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
    // The empty result for a missing path is what KW_SKIP_WITHOUT_SHARED_TESTDATA tests for.
    return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

QImage compositeWithPopovers(QWidget *host)
{
    QImage picture = host->grab().toImage();
    QPainter painter(&picture);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == host || !window->isVisible() || !window->property("kwFloatingWidgetPopover").toBool())
            continue;
        // Both origins are taken in screen coordinates: a host at (100, 100) and a popover at
        // (150, 120) give the offset (50, 20) in the picture.
        const QPoint offset = window->mapToGlobal(QPoint(0, 0)) - host->mapToGlobal(QPoint(0, 0));
        // DrawChildren alone leaves out the window background, so the host's picture stays visible
        // where the popover paints nothing.
        window->render(&painter, offset, QRegion(), QWidget::DrawChildren);
    }
    return picture;
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(KW_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

QMessageBox *visibleMessageBoxIn(QWidget *window)
{
    // The search goes through nested children too; hidden boxes are passed over, since a closed
    // one may still exist as a child.
    for (QMessageBox *box : window->findChildren<QMessageBox *>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        // The comparison is exact, so a mnemonic ampersand in the button's text has to be part of
        // title.
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

void clickTableCell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    QRect rect = table->visualItemRect(item);
    if (item && (item->flags() & Qt::ItemIsUserCheckable)) {
        QStyleOptionViewItem option;
        option.rect = rect;
        // The style is asked for the indicator's place within the cell; the feature flag tells it
        // that the item has one.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        rect = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    }
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

QImage rasterisedPdfPage(const QString &pdf, int page, int resolution)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return QImage();
    // With -singlefile pdftoppm adds only the extension, so the page number is put into the stem:
    // page 2 of a.pdf becomes a.pdf-page2.png, in the PDF's own folder.
    const QString stem = pdf + QStringLiteral("-page%1").arg(page);
    QProcess::execute(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
            pdf, stem});
    // Loading a file that was not written gives a null image, the same answer as for a missing
    // tool.
    return QImage(stem + QStringLiteral(".png"));
}

int pdfFilePageCount(const QString &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return -1;
    QProcess process;
    process.start(pdfinfo, {pdf});
    process.waitForFinished(30000);
    // A line such as "Pages:   12" gives 12. Output without it, as for an unreadable file, gives
    // 0, which keeps that case apart from -1.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
