#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// Every test runs with its own temporary home: settings, data and cache folders point into it, so
// tests never see the user's files and can run in parallel.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    QString path() const { return m_dir.path(); }
    static TestEnvironment *current();

private:
    QTemporaryDir m_dir;
};

// The folder of external test data beside the project (GEDCOM files of other programs), or an empty
// string when it is absent.
QString sharedTestDataPath(const QString &relative = QString());
// A file of the project's own test data (tests/data).
QString testDataPath(const QString &relative);

#define KW_SKIP_WITHOUT_SHARED_TESTDATA(relative)                                                            \
    do {                                                                                                     \
        if (sharedTestDataPath(relative).isEmpty())                                                          \
            QSKIP("External test data is absent: " relative);                                                \
    } while (0)

// Like QTEST_MAIN, with the private test environment set up before the application starts.
#define KW_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        TestEnvironment environment;                                                                         \
        QApplication app(argc, argv);                                                                        \
        kwTestApplicationStarted();                                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

void kwTestApplicationStarted();

// A picture of host with every open popover window drawn where it stands on screen.
QImage compositeWithPopovers(QWidget *host);

class QAbstractButton;
class QMessageBox;
// The message box shown within window (a sheet on it), or none.
QMessageBox *visibleMessageBoxIn(QWidget *window);
// The button of a message box that bears that text, or none.
QAbstractButton *buttonTitled(QMessageBox *box, const QString &title);

class QTableWidget;
// Clicks into a table cell as the user does: on its check box when it has one, else in its middle.
void clickTableCell(QTableWidget *table, int row, int column);

// One page (from 1) of a PDF file as an image, through the poppler tools the setup installs; a null
// image without them.
QImage rasterisedPdfPage(const QString &pdf, int page = 1, int resolution = 72);
// The number of pages of a PDF file as poppler reads it; -1 without the tools.
int pdfFilePageCount(const QString &pdf);
