/*
 * Exercises chart export and the backdrop settings from the click to the finished file. Some tests
 * open a chart in a window over a generated family, others put a single box into a container of
 * their own, and both then call the same export code. Written PDFs and PNGs are read back and
 * checked against the container's bounds or DiagramBitmapRenderer's picture of it. Menus, panels
 * and alerts appear while the event loop runs, so the helpers wait for them by polling instead of
 * sleeping. User defaults, the share service provider and the backdrop folder outlive a single
 * test, so init() and cleanup() put them into a known state.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/GeneratedFamilyTestData.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"
#include "app/FunctionPanes/Charts/ChartsUserDefaultsKeys.h"
#include "app/FunctionPanes/Charts/DiagramBackdropConfigurationController.h"
#include "app/FunctionPanes/Charts/DiagramExportPanels.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramBackdropObject.h"
#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramBoxObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "platform/ShareService.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
namespace K = ChartBackdropKeys;

// Lets the event loop run (the pane's deferred work needs it) until the condition holds.
bool waitUntil(const std::function<bool()> &condition, int milliseconds = 3000)
{
    // Counts rounds of 10 ms, not elapsed time: the default allows 300 rounds, which take longer
    // when the events themselves are slow. A condition that already holds returns without running
    // the loop. The condition is called many times, and once more at the end, so it must bear
    // repetition.
    for (int waited = 0; waited < milliseconds && !condition(); waited += 10) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

// Opens the test database on the Charts category with a generated family, so that a test needs
// only openChart() and the pane it returns.
struct ChartDatabase : EditorPaneTestDatabase
{
    ChartDatabase()
        : EditorPaneTestDatabase(
            QStringLiteral("Charts"), [](ManagedObjectContext *c) { fillGeneratedFamily(c, 3); })
    {
    }
    // Looked up afresh at each call, because choosing another function can change the pane; null
    // when the current pane is of another kind.
    BaseDiagramFunctionPaneController *chart() const { return pane<BaseDiagramFunctionPaneController>(); }
    // Navigation ▸ the Charts category's function, as a user chooses it, until its chart is on screen.
    BaseDiagramFunctionPaneController *openChart(const QString &function) const
    {
        if (!chooseFunction(function))
            return nullptr;
        // The result of the wait is dropped: after a timeout the pane is returned as it is,
        // possibly null, so callers must check it.
        static_cast<void>(waitUntil([this] {
            // The order matters, since each test guards the next dereference. The visible share
            // button and the finished animations are needed because the tests go on to click in
            // the pane.
            return chart() && chart()->diagramView() && !chart()->objectsContainer()->objects().isEmpty()
                && chart()->shareSheetPopupButton() && chart()->shareSheetPopupButton()->isVisible()
                && !controller()->areAnyPaneAnimationsInProgress();
        }));
        return chart();
    }
};

// Goes through all widgets, which include boxes already dismissed but not yet deleted, so
// visibility decides. Null means that no alert is up at the moment.
QMessageBox *visibleMessageBox()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Runs action and answers the alert it shows; answers whether there was one.
bool showsAlert(const std::function<void()> &action)
{
    // The timer has to run before action() starts. An alert may block inside its own event loop,
    // and only a timer firing within that loop can close it and let action() return.
    bool shown = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QMessageBox *box = visibleMessageBox()) {
            shown = true;
            // Ends the box's event loop without pressing a button; the alert counts as seen even
            // if action() has not returned yet.
            box->done(0);
        }
    });
    timer.start();
    action();
    // Covers an alert that appears only after action() has returned. Without any alert this costs
    // the full three seconds before false is returned.
    waitUntil([&] { return shown; });
    return shown;
}

// Waits for a visible file dialog and returns null if none appears in time. The search does not
// stop at the first match, so with several open the last one listed wins; tests therefore close a
// panel before they ask for the next.
QFileDialog *waitForPanel()
{
    QFileDialog *found = nullptr;
    waitUntil([&found] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

// The share menu as the bottom bar's share button shows it; chooses the item of that name.
bool chooseFromShareMenu(BaseDiagramFunctionPaneController *pane, const QString &item)
{
    ButtonBarPopUpButton *button = pane->shareSheetPopupButton();
    if (!button || !button->isEnabled())
        return false;
    bool chosen = false;
    // Queued before the click, because the click may not return while the menu is open; the lambda
    // then runs inside the menu's own loop. It captures locals by reference, which works because
    // this function goes on waiting below.
    QTimer::singleShot(0, button, [&] {
        QMenu *menu = nullptr;
        waitUntil([&] {
            // The menu may be a child of the pane or a window of its own, so both places are
            // searched. A menu found while still hidden keeps the wait going until it is shown.
            menu = pane->findChild<QMenu *>(QStringLiteral("shareMenu"));
            if (!menu)
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (widget->objectName() == QLatin1String("shareMenu") && widget->isVisible())
                        menu = qobject_cast<QMenu *>(widget);
            return menu && menu->isVisible();
        });
        if (!menu)
            return;
        // The action is looked up while the menu is open and triggered after it has closed, so
        // that a panel it opens does not compete with a popup for the input.
        QAction *action = menu->findChild<QAction *>(item);
        menu->close();
        if (action && action->isEnabled()) {
            chosen = true;
            action->trigger();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // A missing or disabled item leaves chosen false, so the wait runs out its two seconds and the
    // caller gets false.
    waitUntil([&] { return chosen; }, 2000);
    return chosen;
}

// A PDF's first page as an image, through the poppler tools the setup installs.
QImage rasterised(const QString &pdf, int resolution)
{
    // Gives a null image when the tool is not installed or leaves no readable picture, so callers
    // check isNull() first.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return QImage();
    const QString stem = pdf + QStringLiteral("-page");
    // Blocks until the tool has ended, so the picture is complete when it is read. With
    // -singlefile no page number is added to the name: chart.pdf becomes chart.pdf-page.png.
    QProcess::execute(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(resolution),
            QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// The mean difference of two images (0 to 255 per channel) once the second has the first's size.
double meanDifference(const QImage &a, const QImage &b)
{
    // Both images are brought to one format so that the channels can be compared directly. The
    // second is stretched regardless of its proportions, which absorbs a pixel of rounding but
    // also hides a wrong shape; callers check the size or the ratio themselves.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Averaged over pixels and the three channels: black against white gives 255, and a difference
    // of 30 in red alone gives 10. An empty first image gives NaN, which fails any "less than"
    // check.
    return sum / (3.0 * left.width() * left.height());
}

// The share of pixels, from 0 to 1, whose grey value is below 200. It guards against blank output,
// which a comparison of two empty pictures would let through: 150 dark pixels in a 100 by 100
// image give 0.015.
double inkShare(const QImage &image)
{
    qint64 ink = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ink += qGray(rgb.pixel(x, y)) < 200;
    return double(ink) / (double(rgb.width()) * rgb.height());
}

// Returns the first backdrop in the container, or null when the chart has none. The object still
// belongs to the container, so the pointer must not be kept across a rebuild of the chart.
DiagramBackdropObject *backdropOf(DiagramObjectsContainer *container)
{
    for (BaseDiagramObject *object : container->objects())
        if (auto *backdrop = qobject_cast<DiagramBackdropObject *>(object))
            return backdrop;
    return nullptr;
}

// A service of the desktop stood in for: it keeps what it was handed.
class RecordingShareService : public ShareService
{
public:
    // The share menu test looks for an item named "share_recording", so this identifier and that
    // name have to change together.
    QString identifier() const override { return QStringLiteral("recording"); }
    QString title() const override { return QStringLiteral("Recording"); }
    bool performWithItems(const QList<QUrl> &items) override
    {
        // Replaces what an earlier call left, so the list holds the items of the last call only.
        received = items;
        return true;
    }
    QList<QUrl> received;
};
} // namespace

class TestChartExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Animations are switched off
    // so that waiting for the pane does not depend on their length, and the fit-to-size setting is
    // fixed so that an earlier value does not matter.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey));
    }
    void cleanup()
    {
        // Runs after a failed check too, since QVERIFY merely returns from the test. The provider
        // set by the share menu test refers to that test's local variables and must not outlive
        // them.
        ShareService::setServiceProvider({});
        // Pictures added by a test would otherwise stay in the backdrop list and upset the item
        // counts checked in the popover test.
        QDir(DiagramBackdropObject::userBackdropsFolder()).removeRecursively();
    }

private:
    // One folder for all tests and data rows, removed with the test object. Tests sharing it use
    // different file names or delete the old file first.
    QTemporaryDir m_folder;

private slots:

    void theTreeChartIsSavedAsPDFFromTheShareMenu()
    {
        ChartDatabase db;
        QVERIFY(db.window);
        BaseDiagramFunctionPaneController *pane = db.openChart(QStringLiteral("TreeDiagram"));
        QVERIFY(pane);
        QVERIFY(chooseFromShareMenu(pane, QStringLiteral("saveAsPDF")));
        QFileDialog *panel = waitForPanel();
        QVERIFY(panel);
        // The chart's name is proposed, with the extension.
        const QString name =
            FunctionPaneClass::displayTitle(pane->functionPaneDescription()) + QStringLiteral(".pdf");
        QCOMPARE(QFileInfo(panel->selectedFiles().value(0)).fileName(), name);
        // The folder is set before the name, because selectFile() resolves a bare name against the
        // panel's current directory.
        panel->setDirectory(m_folder.path());
        panel->selectFile(name);
        const QString path = m_folder.filePath(name);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object,
        // as pressing Save would do.
        QMetaObject::invokeMethod(panel, "accept");
        // The file may be written only once the event loop runs again, so the test waits for a
        // size above zero and not just for the file to exist.
        QVERIFY(waitUntil([&] { return QFileInfo(path).size() > 0; }));

        // The page shows what the chart view shows: the chart drawn at the same scale.
        const QImage page = rasterised(path, 72);
        QVERIFY2(!page.isNull(), "pdftoppm is installed by the setup");
        const QImage onScreen = DiagramBitmapRenderer(pane->objectsContainer()).generateImage();
        // At 72 dpi one point becomes one pixel, so the sizes can be compared directly; two pixels
        // are allowed for rounding on the way through the PDF.
        QVERIFY(std::abs(page.width() - onScreen.width()) <= 2);
        QVERIFY(std::abs(page.height() - onScreen.height()) <= 2);
        // Checked before the difference, because two blank pictures would agree perfectly. The
        // difference may reach 12 because poppler and Qt smooth lines and text differently.
        QVERIFY(inkShare(page) > 0.01);
        QVERIFY2(
            meanDifference(onScreen, page) < 12, qPrintable(QString::number(meanDifference(onScreen, page))));
        QImage view = pane->diagramView()->grab().toImage();
        QVERIFY(inkShare(view) > 0.005);

        // The image item is on, too.
        QVERIFY(chooseFromShareMenu(pane, QStringLiteral("saveAsPNG")));
        // Accepting the first panel has hidden it, so the one found here belongs to the PNG item.
        // It is rejected afterwards, as only its resolution field matters.
        panel = waitForPanel();
        QVERIFY(panel);
        QVERIFY(panel->findChild<QLineEdit *>(QStringLiteral("resolutionField")));
        panel->reject();
    }

    // A title with double quotes and a "/" (a person's "Anna/Anne") is proposed as one file of
    // that name in the chosen folder, not cut at the quotes nor read as a folder.
    void aTitleWithQuotesAndASlashIsProposedAsOneFile()
    {
        DiagramObjectsContainer container;
        container.addDiagramObject(new DiagramBoxObject(QRectF(0, 0, 100, 50)));
        QWidget window;
        DiagramExportPanels::saveAsPNG(&window, &container, QStringLiteral("The \"Own\" tree of Anna/Anne"));
        QFileDialog *panel = waitForPanel();
        QVERIFY(panel);
        // The folder is changed after the name was proposed, so the checks below also show that
        // the name follows the panel into the new folder.
        panel->setDirectory(m_folder.path());
        QCOMPARE(panel->selectedFiles().size(), 1);
        // Each double quote disappears without leaving a doubled space, and the slash becomes a
        // single space.
        QCOMPARE(QFileInfo(panel->selectedFiles().first()).fileName(),
            QStringLiteral("The Own tree of Anna Anne.png"));
        QCOMPARE(
            QFileInfo(panel->selectedFiles().first()).absolutePath(), QDir(m_folder.path()).absolutePath());
        panel->reject();
    }

    void theImageKeepsItsResolution_data()
    {
        // The second column is the resolution stored in the file, not the scale of the drawing:
        // "150.7" scales by 150.7 / 72 but is stored as 150. Input that is not a positive number
        // falls back to 72, which is scale 1.
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("dpi");
        QTest::newRow("300") << QStringLiteral("300") << 300;
        QTest::newRow("fraction dropped") << QStringLiteral("150.7") << 150;
        QTest::newRow("empty") << QString() << 72;
        QTest::newRow("zero") << QStringLiteral("0") << 72;
        QTest::newRow("negative") << QStringLiteral("-1") << 72;
        QTest::newRow("not a number") << QStringLiteral("abc") << 72;
    }
    void theImageKeepsItsResolution()
    {
        QFETCH(QString, entered);
        QFETCH(int, dpi);
        DiagramObjectsContainer container;
        container.addDiagramObject(new DiagramBoxObject(QRectF(0, 0, 100, 50)));
        const QSizeF drawn = container.boundsOfAllDrawings().size();
        QWidget window;
        const QString path = m_folder.path() + QStringLiteral("/resolution.png");
        // All rows write to the same path; a picture left by the previous row would hide a failed
        // write.
        QFile::remove(path);
        QVERIFY(DiagramExportPanels::writePNG(&window, &container, path, entered));
        const QImage written(path);
        QVERIFY(!written.isNull());
        // The chart's size at dpi / 72 pixels a point, rounded up (within a rounding error).
        const double scale = entered.toDouble() > 0 ? entered.toDouble() / 72 : 1;
        // If the bounds are 102 wide, "150.7" gives 213.49, rounded up to 214 pixels, a difference
        // of 0.51. The bound is a little over 1 because rounding up can add almost a whole pixel.
        QVERIFY(std::abs(written.width() - drawn.width() * scale) < 1.01);
        QVERIFY(std::abs(written.height() - drawn.height() * scale) < 1.01);
        // PNG stores whole pixels per metre, so the resolution does not come back exactly: 300 dpi
        // is kept as 11811, and 11811 * 0.0254 is 299.9994. Hence the rounding.
        QCOMPARE(qRound(written.dotsPerMeterX() * 0.0254), dpi);
        QCOMPARE(qRound(written.dotsPerMeterY() * 0.0254), dpi);
    }

    void anImageWiderThanTheLimitIsRefused()
    {
        QWidget window;
        const QString folder = m_folder.path();
        // The box's border reaches one unit past its frame on each side.
        for (const int width : {16384, 16385}) {
            // A frame of 16382 plus one unit of border on either side gives 16384, the largest
            // width accepted; the second round is one pixel over. The widths are literals and must
            // follow maximumImageSide if it changes, or neither round would take the first branch.
            DiagramObjectsContainer container;
            container.addDiagramObject(new DiagramBoxObject(QRectF(0, 0, width - 2, 8)));
            QCOMPARE(DiagramBitmapRenderer(&container).resultImageSize().width(), width);
            const QString path = folder + QStringLiteral("/wide%1.png").arg(width);
            if (width == DiagramExportPanels::maximumImageSide) {
                // 72 dpi keeps the scale at 1, so the picture is exactly as wide as the chart.
                QVERIFY(DiagramExportPanels::writePNG(&window, &container, path, QStringLiteral("72")));
                QCOMPARE(QImage(path).width(), width);
            } else {
                // Starts as true so that only the refused call can make it false.
                bool written = true;
                QVERIFY(showsAlert([&] {
                    written = DiagramExportPanels::writePNG(&window, &container, path, QStringLiteral("72"));
                }));
                QVERIFY(!written);
                QVERIFY(!QFileInfo::exists(path));
            }
        }
    }

    void aFileThatCannotBeWrittenIsReported()
    {
        // A plain file where a folder should be: no one may write below it, not even the administrator.
        const QString blocker = m_folder.path() + QStringLiteral("/not a folder");
        // Opening for writing creates the empty file; nothing needs to be written to it.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        DiagramObjectsContainer container;
        container.addDiagramObject(new DiagramBoxObject(QRectF(0, 0, 100, 50)));
        QWidget window;
        bool written = true;
        QVERIFY(showsAlert([&] {
            written =
                DiagramExportPanels::writePNG(&window, &container, blocker + QStringLiteral("/c.png"), {});
        }));
        QVERIFY(!written);
        QVERIFY(showsAlert([&] {
            written = DiagramExportPanels::writePDF(&window, &container, blocker + QStringLiteral("/c.pdf"));
        }));
        QVERIFY(!written);
        // The file to share: a folder stands where it would go in the private folder.
        const QString taken = ShareService::sharedFilesFolder() + QStringLiteral("/Taken.pdf");
        // The inner folder keeps "Taken.pdf" from being empty, so it cannot simply be removed like
        // an empty directory to make room for the file.
        QVERIFY(QDir().mkpath(taken + QStringLiteral("/inside")));
        // Starts with text so that the empty result, which stands for failure, must come from the
        // call.
        QString shared = QStringLiteral("unchanged");
        QVERIFY(showsAlert([&] {
            shared = DiagramExportPanels::writeSharingPDF(&window, &container, QStringLiteral("Taken"));
        }));
        QVERIFY(shared.isEmpty());
        // This lies outside m_folder, so it has to be removed here.
        QDir(taken).removeRecursively();
    }

    void fileNamesForSharingMeanNothingToThePath_data()
    {
        // Taken together the rows ask that separators, wildcards, quotes and control characters
        // become spaces, that a run of them becomes one, and that dots, dashes and spaces at the
        // start and spaces at the end go. In "../../etc/passwd" the leading part vanishes and the
        // inner slash becomes a space.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("separator") << QStringLiteral("A/B") << QStringLiteral("A B");
        QTest::newRow("up a folder") << QStringLiteral("../../etc/passwd") << QStringLiteral("etc passwd");
        QTest::newRow("backslash and colon") << QStringLiteral("C:\\x") << QStringLiteral("C x");
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << QStringLiteral("a b c");
        QTest::newRow("hidden, option-like") << QStringLiteral(".-rf") << QStringLiteral("rf");
        QTest::newRow("wildcards and quotes") << QStringLiteral("a*b?\"<c>|") << QStringLiteral("a b c");
        QTest::newRow("plain") << QStringLiteral("Tree of Anna Berg") << QStringLiteral("Tree of Anna Berg");
    }
    void fileNamesForSharingMeanNothingToThePath()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(ShareService::safeFileName(title), name);
    }

    void aSharedChartGoesToAPrivateFolder()
    {
        // A link planted where the file would once have gone, in the shared temporary folder.
        const QString target = m_folder.path() + QStringLiteral("/planted target");
        const QString planted = QDir::tempPath() + QStringLiteral("/A B.pdf");
        // QFile::link() fails when the name is taken, so a link left by an earlier run goes first.
        // The target is never created: if it exists later, something was written through the link.
        QFile::remove(planted);
        QVERIFY(QFile::link(target, planted));

        DiagramObjectsContainer container;
        container.addDiagramObject(new DiagramBoxObject(QRectF(0, 0, 100, 50)));
        const QString path = DiagramExportPanels::writeSharingPDF(nullptr, &container, QStringLiteral("A/B"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("A B.pdf"));
        QVERIFY(QFileInfo(path).size() > 0);
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QVERIFY(folder.absoluteFilePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
        // The mask keeps only the six bits for group and others, and none may be set. The owner's
        // bits are left out of the comparison.
        QCOMPARE(folder.permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(planted).isSymLink());
        // Shared again: replaced, not written through a link put in its place.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
        // The same title must give the same path, now occupied by a link. A plain file there and a
        // target that still does not exist show that the link was replaced and not followed.
        QCOMPARE(DiagramExportPanels::writeSharingPDF(nullptr, &container, QStringLiteral("A/B")), path);
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(!QFileInfo::exists(target));
        QFile::remove(planted);
    }

    void theShareMenuHandsTheChartToAService()
    {
        // Declared before the database, as is askedFor, so that both outlive the window whose menu
        // calls the provider. The test keeps its own reference to read what the service received.
        auto service = std::make_shared<RecordingShareService>();
        QString askedFor;
        ShareService::setServiceProvider([&](const QString &type) {
            askedFor = type;
            return ShareService::List {service};
        });
        ChartDatabase db;
        QVERIFY(db.window);
        BaseDiagramFunctionPaneController *pane = db.openChart(QStringLiteral("TreeDiagram"));
        QVERIFY(pane);
        QVERIFY(chooseFromShareMenu(pane, QStringLiteral("share_recording")));
        // The provider is asked by MIME type, so the services offered are those for a PDF, the
        // form in which the chart is handed over.
        QCOMPARE(askedFor, QStringLiteral("application/pdf"));
        QCOMPARE(service->received.size(), 1);
        const QString path = service->received.first().toLocalFile();
        QCOMPARE(QFileInfo(path).absolutePath(), ShareService::sharedFilesFolder());
        QCOMPARE(QFileInfo(path).fileName(),
            ShareService::safeFileName(FunctionPaneClass::displayTitle(pane->functionPaneDescription()))
                + QStringLiteral(".pdf"));
        // The low resolution is enough here: the page only has to be readable as a PDF.
        QVERIFY(!rasterised(path, 20).isNull());
    }

    // The steps build on one another: each starts from the switch, the image and the tint that the
    // step before left behind, so they cannot be reordered freely.
    void theBackgroundPopoverChoosesTheBackdrop()
    {
        ChartDatabase db;
        QVERIFY(db.window);
        BaseDiagramFunctionPaneController *pane = db.openChart(QStringLiteral("TreeDiagram"));
        QVERIFY(pane);
        ButtonBarButton *background = pane->backgroundOptionsButton();
        QVERIFY(background && background->isVisible() && background->isEnabled());
        QTest::mouseClick(background, Qt::LeftButton);
        DiagramBackdropConfigurationController *backdrop = pane->backdropConfiguration();
        QVERIFY(backdrop && backdrop->popover());
        QVERIFY(waitUntil([&] { return backdrop->configurationView()->isVisible(); }));
        auto value = [pane](const char *key) {
            return pane->valueForKey(QString::fromLatin1(key));
        };
        // The settings stay with the user between runs: start from none.
        for (const char *key : {K::EnableBackdropKey, K::BackdropImageIdentifierKey, K::BackdropOpacityKey,
                 K::BackdropTintColorKey})
            pane->setValueForKey(QVariant(), QString::fromLatin1(key));
        QVERIFY(!backdropOf(pane->objectsContainer()));

        // Switched on with no image chosen: the first one.
        auto *enable =
            backdrop->configurationView()->findChild<QCheckBox *>(QStringLiteral("enableBackdropButton"));
        QVERIFY(enable);
        int rebuilds = pane->rebuildCount();
        // The checks follow without a wait, so the settings and the rebuilt chart must be in place
        // when click() returns.
        enable->click();
        QVERIFY(value(K::EnableBackdropKey).toBool());
        QCOMPARE(value(K::BackdropImageIdentifierKey).toString(), QStringLiteral("Paper.png"));
        QVERIFY(pane->rebuildCount() > rebuilds);
        QVERIFY(backdropOf(pane->objectsContainer()));
        QVERIFY(backdrop->backdropDeleteButton()->isHidden()); // a built-in image stays

        // An image chosen while off: on again, with that image.
        enable->click();
        QVERIFY(!value(K::EnableBackdropKey).toBool());
        QVERIFY(!backdropOf(pane->objectsContainer()));
        QListView *browser = backdrop->backdropImageBrowserView();
        // An item view takes mouse events on its viewport, and visualRect() is given in the
        // viewport's coordinates. Row 2, the third item, is expected to be Sky.png.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
            browser->visualRect(browser->model()->index(2, 0)).center());
        QCOMPARE(value(K::BackdropImageIdentifierKey).toString(), QStringLiteral("Sky.png"));
        QVERIFY(value(K::EnableBackdropKey).toBool());
        QVERIFY(enable->isChecked());

        // An unreadable file is refused and turns nothing on.
        enable->click();
        const QString bad = m_folder.path() + QStringLiteral("/not an image.png");
        QFile text(bad);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just words");
        text.close();
        bool added = true;
        QVERIFY(showsAlert([&] { added = backdrop->addUserBackdropFromFile(bad); }));
        QVERIFY(!added);
        QVERIFY(!value(K::EnableBackdropKey).toBool());
        QCOMPARE(value(K::BackdropImageIdentifierKey).toString(), QStringLiteral("Sky.png"));

        // A picture of the user's: kept in the data folder, chosen, on, and drawn behind the chart.
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(QColor(220, 20, 20));
        const QString photo = m_folder.path() + QStringLiteral("/Red Cloth.png");
        QVERIFY(red.save(photo));
        QVERIFY(backdrop->addUserBackdropFromFile(photo));
        QCOMPARE(value(K::BackdropImageIdentifierKey).toString(), QStringLiteral("Red Cloth.png"));
        QVERIFY(value(K::EnableBackdropKey).toBool());
        QVERIFY(QFileInfo::exists(
            DiagramBackdropObject::userBackdropsFolder() + QStringLiteral("/Red Cloth.png")));
        // Four built-in images and the added one; the count is back to four after the deletion
        // below.
        QCOMPARE(backdrop->availableBackdropItems().size(), 5);
        QVERIFY(!backdrop->backdropDeleteButton()->isHidden());
        // Full opacity, so that the colour sampled below is the picture's own and not mixed with
        // what lies under it.
        pane->setValueForKey(1.0, QString::fromLatin1(K::BackdropOpacityKey));
        DiagramBackdropObject *shown = backdropOf(pane->objectsContainer());
        QVERIFY(shown);
        // The first object in z-order is drawn first, so sharing its position puts the backdrop
        // behind the chart.
        QCOMPARE(shown->zPosition(), pane->objectsContainer()->zOrderedObjects().first()->zPosition());
        const QImage picture = DiagramBitmapRenderer(pane->objectsContainer()).generateImage();
        // In the padding around the chart, the backdrop's own colour.
        const QColor corner = picture.pixelColor(4, picture.height() / 2);
        QVERIFY2(corner.red() > 200 && corner.green() < 50 && corner.blue() < 50, qPrintable(corner.name()));
        // The tint multiplies it; a reset brings white back.
        pane->setValueForKey(QStringLiteral("#808080"), QString::fromLatin1(K::BackdropTintColorKey));
        QVERIFY(DiagramBitmapRenderer(pane->objectsContainer())
                    .generateImage()
                    .pixelColor(4, picture.height() / 2)
                    .red()
            < 130);
        backdrop->configurationView()
            ->findChild<QPushButton *>(QStringLiteral("resetTintColorButton"))
            ->click();
        // A reset may either remove the stored value or store the default tint; both count.
        QVERIFY(!value(K::BackdropTintColorKey).isValid()
            || value(K::BackdropTintColorKey).toString() == QLatin1String(K::DefaultTint));

        // The backdrop survives the chart archive, as the chart editor and saved charts keep it.
        shown = backdropOf(pane->objectsContainer());
        const QByteArray data = DiagramObjectsContainerArchive::dataOfContainer(pane->objectsContainer());
        // The caller owns the container that was read, and the backdrop found in it lives only as
        // long as that container.
        std::unique_ptr<DiagramObjectsContainer> read(
            DiagramObjectsContainerArchive::containerFromData(data, db.context()));
        QVERIFY(read);
        DiagramBackdropObject *kept = backdropOf(read.get());
        QVERIFY(kept);
        QCOMPARE(kept->frame(), shown->frame());
        QCOMPARE(kept->opacity(), 1.0);
        QCOMPARE(kept->backdropImage().pixelColor(5, 5), QColor(220, 20, 20));
        QCOMPARE(kept->zPosition(), shown->zPosition());

        // Removing the chosen picture of the user's: off, nothing chosen, the file gone.
        backdrop->configurationView()
            ->findChild<QPushButton *>(QStringLiteral("backdropDeleteButton"))
            ->click();
        QVERIFY(!value(K::EnableBackdropKey).toBool());
        QVERIFY(value(K::BackdropImageIdentifierKey).toString().isEmpty());
        QVERIFY(!QFileInfo::exists(
            DiagramBackdropObject::userBackdropsFolder() + QStringLiteral("/Red Cloth.png")));
        QCOMPARE(backdrop->availableBackdropItems().size(), 4);
        QVERIFY(!backdropOf(pane->objectsContainer()));

        // A stored identifier whose image is gone gives the chart no backdrop at all.
        pane->setValueForKey(QStringLiteral("Gone.png"), QString::fromLatin1(K::BackdropImageIdentifierKey));
        pane->setValueForKey(true, QString::fromLatin1(K::EnableBackdropKey));
        // The stored switch is on, yet the generator must report the backdrop as off, so the
        // identifier has to be resolved to an image before the switch counts.
        QVERIFY(!pane->diagramGenerator()->enableBackdrop());
        QVERIFY(!backdropOf(pane->objectsContainer()));
        // Takes a picture of the popover only when the variable names a folder; no check depends
        // on it.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            backdrop->configurationView()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/BackgroundPopover.png"));
    }

    void everyChartKindExportsAsPDF()
    {
        // Each name serves three times: to choose the function, to name the file and to tell in a
        // failure message which chart it was.
        const char *const functions[] = {"TreeDiagram", "HourglassDiagram", "AncestorDiagram",
            "DoubleAncestorDiagram", "DescendantDiagram", "FanDiagram", "TimelineDiagram",
            "StatisticsDiagram", "GenogramDiagram", "FractalHTreeDiagram", "FractalHVTreeDiagram",
            "FractalTreeDiagram", "FractalCircularTreeDiagram", "FractalSymmetricalTreeDiagram",
            "RelationshipDiagram", "NameDistributionDiagram"};
        ChartDatabase db;
        QVERIFY(db.window);
        const QByteArray keep = qgetenv("KW_SCREENSHOT_DIR");
        // With the variable set, the PDFs and their page pictures stay in that folder for viewing;
        // otherwise they disappear with m_folder.
        const QString folder = keep.isEmpty() ? m_folder.path() : QString::fromLocal8Bit(keep);
        for (const char *function : functions) {
            BaseDiagramFunctionPaneController *pane = db.openChart(QString::fromLatin1(function));
            QVERIFY2(pane, function);
            // A backdrop where the chart has one, to see it on the page too.
            if (pane->backgroundOptionsButton()) {
                // The image is chosen before the switch goes on, so the chart is built with
                // Parchment.png and not with whatever was stored before.
                pane->setValueForKey(
                    QStringLiteral("Parchment.png"), QString::fromLatin1(K::BackdropImageIdentifierKey));
                pane->setValueForKey(true, QString::fromLatin1(K::EnableBackdropKey));
                QVERIFY2(backdropOf(pane->objectsContainer()), function);
            }
            const QString path = folder + QLatin1Char('/') + QLatin1String(function) + QStringLiteral(".pdf");
            QVERIFY2(DiagramExportPanels::writePDF(db.window, pane->objectsContainer(), path), function);
            // 36 dpi halves the scale, which keeps large charts quick to compare. The sizes
            // therefore differ from the screen picture, and the proportions are checked instead.
            const QImage page = rasterised(path, 36);
            QVERIFY2(!page.isNull(), function);
            const QImage onScreen = DiagramBitmapRenderer(pane->objectsContainer()).generateImage();
            QVERIFY2(inkShare(page) > 0.001, function);
            QVERIFY2(
                std::abs(double(page.width()) / page.height() - double(onScreen.width()) / onScreen.height())
                    < 0.05,
                function);
            // The chart's picture is brought to the page's size first, so the pixels are compared
            // at the smaller scale. The limit is wider than in the tree chart test, which compares
            // at full scale.
            QVERIFY2(meanDifference(onScreen.scaled(page.size()), page) < 20, function);
            // Clears the switch so that the next chart does not begin with a backdrop; the chosen
            // image stays stored.
            pane->setValueForKey(QVariant(), QString::fromLatin1(K::EnableBackdropKey));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it.
KW_TEST_MAIN(TestChartExport)
#include "tst_chartexport.moc"
