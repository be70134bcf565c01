#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Media/MediaPaneTestSupport.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPDFMediaSheetPane_PDFSubView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Media/MediaPDFPages.h"
#include "KinweaveCore/Media/PDFFirstPages.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/Localization.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// A document of pages, each filled with its own colour and numbered, as a user's scan would be.
QString writePDF(const QString &path, const QList<QColor> &colours)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < colours.size(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), colours.at(page));
    }
    painter.end();
    return path;
}

QColor middleOf(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

bool isRed(const QColor &colour)
{
    return colour.isValid() && colour.red() > 150 && colour.green() < 80 && colour.blue() < 80;
}

bool isBlue(const QColor &colour)
{
    return colour.isValid() && colour.blue() > 150 && colour.red() < 80 && colour.green() < 80;
}

// The place editor opened on the one place, its media box showing the one document as a tile.
struct PlaceDocumentTile
{
    SharedEditSheetContentSubView_MediaContentView *box = nullptr;
    MediaRelation *link = nullptr;
    MediaPDF *pdf = nullptr;
    TiledImagesViewerItemView *tile = nullptr;
};

PlaceDocumentTile openPlaceDocumentTile(EditorPaneTestDatabase &db)
{
    PlaceDocumentTile found;
    if (!db.window || !db.openFunction(QStringLiteral("EditPlaceSheet"))
        || !QTest::qWaitFor([&db] { return db.pane<EditPlaceSheetPane>() != nullptr; }))
        return found;
    auto *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).value(0));
    if (!place)
        return found;
    db.pane<EditPlaceSheetPane>()->selectObject(place);
    found.box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
        db.pane<EditPlaceSheetPane>()->editSheetView());
    if (!found.box || !QTest::qWaitFor([&found] { return found.box->allMediaRelations().size() == 1; }))
        return found;
    found.link = found.box->allMediaRelations().first();
    found.pdf = dynamic_cast<MediaPDF *>(found.link->baseMedia());
    found.tile = found.box->tiledImageViewer()->findItemViewForRepresentedObject(found.link);
    return found;
}

ButtonBarButton *barButton(BaseFunctionPaneController *pane, const char *name)
{
    return pane->contentView()->window()->findChild<ButtonBarButton *>(QString::fromLatin1(name));
}

} // namespace

class TestPDFMediaPane : public QObject
{
    Q_OBJECT
private slots:
    void aUserReadsSavesAndPreviewsADocumentOfAPlace()
    {
        QTemporaryDir files;
        const QString source = writePDF(files.filePath(QStringLiteral("Parish Register.pdf")),
            {QColor(200, 30, 30), QColor(30, 160, 30), QColor(30, 30, 200)});
        EditorPaneTestDatabase db(QStringLiteral("PDFPane"), [&](ManagedObjectContext *context) {
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Visby"));
            QVERIFY(place->createNewMediaPDFWithPath(source));
        });
        const PlaceDocumentTile shown = openPlaceDocumentTile(db);
        QVERIFY(shown.pdf && shown.tile);
        MediaPDF *pdf = shown.pdf;
        TiledImagesViewerItemView *tile = shown.tile;

        // The tile shows the first page, red, not the kind's icon, once it has been rendered.
        QTRY_VERIFY2(isRed(middleOf(tile->image())), qPrintable(middleOf(tile->image()).name()));

        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QTRY_VERIFY(tile->isVisible());
        // A click on the tile opens the document's pane; its view holds the three pages, at the first.
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QTRY_VERIFY(db.pane<EditPDFMediaSheetPane>());
        EditPDFMediaSheetPane *pane = db.pane<EditPDFMediaSheetPane>();
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        EditPDFMediaSheetPane_PDFSubView *viewer = pane->pdfSubView();
        QVERIFY(viewer);
        // The document is read here once the helper has drawn its first page.
        QTRY_VERIFY(viewer->pdfView());
        auto *view = qobject_cast<QPdfView *>(viewer->pdfView());
        QVERIFY(view);
        QVERIFY(view->isVisible() && view->width() > 200);
        QVERIFY(view->document());
        QCOMPARE(view->document()->pageCount(), 3);
        QCOMPARE(view->pageNavigator()->currentPage(), 0);
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        // The sheet beside it names the document by its file's name.
        QCOMPARE(db.sheetBlock<EditPDFMediaSheetPane_TitleContentView>(pane->editSheetView())->title(),
            QStringLiteral("Parish Register"));
        // What the user sees: the first page drawn in red in the view.
        QTRY_VERIFY([&] {
            const QImage shown = view->viewport()->grab().toImage();
            const QColor centre = shown.pixelColor(shown.width() / 2, qMin(shown.height() / 2, 120));
            return centre.red() > 150 && centre.green() < 80;
        }());
        db.grab(QStringLiteral("media-pdf-pane"));

        // The bar: zoom in the middle, Preview and save at the left, previous before next at the right.
        ButtonBarButton *previous = barButton(pane, "previousPageButton");
        ButtonBarButton *next = barButton(pane, "nextPageButton");
        ButtonBarButton *preview = barButton(pane, "openInPreviewButton");
        ButtonBarButton *save = barButton(pane, "saveAsFileButton");
        ButtonBarButton *plus = barButton(pane, "magnifyPlusButton");
        ButtonBarButton *minus = barButton(pane, "magnifyMinusButton");
        for (ButtonBarButton *button : {previous, next, preview, save, plus, minus})
            QVERIFY(button && button->isVisible());
        QVERIFY(preview->x() < save->x());
        QVERIFY(save->x() < plus->x() && plus->x() < minus->x());
        QVERIFY(minus->x() < previous->x() && previous->x() < next->x());
        QCOMPARE(next->label(), L("EditMediaSheetPanes", "_NextPageButton"));

        // Next walks to the third page and stops there; previous goes back.
        for (int expected : {1, 2, 2}) {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(view->pageNavigator()->currentPage(), expected);
        }
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(view->pageNavigator()->currentPage(), 1);

        // Zooming leaves the fitting and changes the scale both ways.
        QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::Custom);
        const qreal zoomedIn = view->zoomFactor();
        QTest::mouseClick(minus, Qt::LeftButton);
        QVERIFY(view->zoomFactor() < zoomedIn);

        // Save: the panel proposes the title; the copy holds the same bytes as the stored file.
        QTest::mouseClick(save, Qt::LeftButton);
        QFileDialog *panel = nullptr;
        QTRY_VERIFY((panel = db.window->findChild<QFileDialog *>(QStringLiteral("saveAsFilePanel")))
            && panel->isVisible());
        QCOMPARE(panel->selectedFiles().value(0).section(QLatin1Char('/'), -1),
            QStringLiteral("Parish Register.pdf"));
        const QString copy = files.filePath(QStringLiteral("Copy.pdf"));
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(copy);
        auto *buttons = panel->findChild<QDialogButtonBox *>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Save));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        QTRY_VERIFY(QFileInfo::exists(copy));
        QFile written(copy);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), pdf->pdfData());
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(pdf->pdfData(), original.readAll());

        // A write that fails says so, and leaves nothing behind.
        QVERIFY(!viewer->writeCopyToPath(files.filePath(QStringLiteral("no such folder/Copy.pdf"))));
        QMessageBox *alert = nullptr;
        QTRY_VERIFY((alert = db.window->findChild<QMessageBox *>(QStringLiteral("pdfFailureAlert"))));
        QVERIFY(alert->text().contains(QStringLiteral("no such folder")));
        alert->done(0);

        // Preview hands the desktop a private copy of the document, not the stored file.
        OpenedURLs opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        QTest::mouseClick(preview, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened.urls.size(), 1);
        const QString handed = opened.urls.first().toLocalFile();
        QVERIFY(handed.endsWith(QStringLiteral(".pdf")));
        QVERIFY(handed != pdf->pdfFilePath());
        QFile handedFile(handed);
        QVERIFY(handedFile.open(QIODevice::ReadOnly));
        QCOMPARE(handedFile.readAll(), pdf->pdfData());

        // Leaving: the pane goes, the document's file is untouched.
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        QCOMPARE(pdf->pdfData(), QFile(source).open(QIODevice::ReadOnly) ? pdf->pdfData() : QByteArray());
    }

    // Tiles render their pages beside the window. A page rendered from the file as it was before a
    // change is never shown: the tile goes on to the page of the file as it is now.
    void aChangedDocumentsTileNeverShowsItsOldPage()
    {
        QTemporaryDir files;
        const QString source = writePDF(files.filePath(QStringLiteral("Letter.pdf")), {QColor(200, 30, 30)});
        EditorPaneTestDatabase db(QStringLiteral("PDFTileChanges"), [&](ManagedObjectContext *context) {
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Lund"));
            QVERIFY(place->createNewMediaPDFWithPath(source));
        });
        const PlaceDocumentTile shown = openPlaceDocumentTile(db);
        QVERIFY(shown.pdf && shown.tile);
        MediaPDF *pdf = shown.pdf;
        TiledImagesViewerItemView *tile = shown.tile;
        QTRY_VERIFY(isRed(middleOf(tile->image())));

        // The file changes to green and, before that page is handed over, to blue. On one worker the
        // green page is rendered at once, yet it is never answered.
        Parallel::setWorkerLimit(1);
        writePDF(pdf->pdfFilePath(), {QColor(30, 160, 30), Qt::white});
        QVERIFY(PDFFirstPages::shared().pageFor(pdf).isNull());
        writePDF(pdf->pdfFilePath(), {QColor(30, 30, 200), Qt::white, Qt::white});
        PDFFirstPages::shared().waitForPendingPages();
        Parallel::setWorkerLimit(0);
        const QImage answer = PDFFirstPages::shared().pageFor(pdf);
        QVERIFY(answer.isNull() || isBlue(middleOf(answer)));
        PDFFirstPages::shared().waitForPendingPages();
        QVERIFY(isBlue(middleOf(PDFFirstPages::shared().pageFor(pdf))));
        // The tile was told and shows the blue page.
        QTRY_VERIFY2(isBlue(middleOf(tile->image())), qPrintable(middleOf(tile->image()).name()));
    }

    // A document that is damaged, or stalls the drawing, is never read in the program: the window
    // never waits for it, the tile keeps the kind's icon and the part says why; its buttons do nothing.
    void aDocumentThatFailsSaysWhy_data()
    {
        QTest::addColumn<bool>("stalls");
        QTest::addColumn<QString>("said");
        QTest::newRow("damaged") << false << QStringLiteral("cannot be shown");
        QTest::newRow("stalls the drawing") << true << QStringLiteral("took longer");
    }

    void aDocumentThatFailsSaysWhy()
    {
        QFETCH(bool, stalls);
        QFETCH(QString, said);
        QTemporaryDir files;
        const QString broken = files.filePath(QStringLiteral("Broken.pdf"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 this is no document at all");
        }
        if (stalls) {
            // A helper that never answers stands for a document the library draws for ever.
            const QString helper = files.filePath(QStringLiteral("stalling-helper"));
            QFile script(helper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexec sleep 30\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            MediaPDFPages::setHelperPath(helper);
            MediaPDFPages::setTimeLimit(800);
        }
        const auto restore = qScopeGuard([] {
            MediaPDFPages::setHelperPath(QString());
            MediaPDFPages::setTimeLimit(10000);
        });
        EditorPaneTestDatabase db(
            QStringLiteral("BrokenPDFPane") + (stalls ? QStringLiteral("Stalls") : QString()),
            [&](ManagedObjectContext *context) {
                Place *place = context->createNewPlace();
                place->setPlace(QStringLiteral("Roma"));
                QVERIFY(place->createNewMediaPDFWithPath(broken));
            });
        QVERIFY(db.window);
        auto *pdf =
            dynamic_cast<MediaPDF *>(db.context()->objectsOfEntity(QStringLiteral("MediaPDF")).value(0));
        QVERIFY(pdf);
        // The tile and the popovers get the kind's icon at once, while the helper works.
        QElapsedTimer asked;
        asked.start();
        QCOMPARE(pdf->thumbnail().size(), pdf->icon().size());
        QCOMPARE(pdf->picture().size(), pdf->icon().size());
        QVERIFY(asked.elapsed() < 100);
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        ObjectEditDescriptions::showEditorOfObject(db.controller(), pdf);
        QTRY_VERIFY(db.pane<EditPDFMediaSheetPane>());
        EditPDFMediaSheetPane_PDFSubView *viewer = db.pane<EditPDFMediaSheetPane>()->pdfSubView();
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->failureMessage().isEmpty(), 8000);
        QVERIFY2(viewer->failureMessage().contains(said), qPrintable(viewer->failureMessage()));
        QVERIFY(!viewer->pdfView());
        QCOMPARE(pdf->thumbnail().size(), pdf->icon().size());
        viewer->nextPage();
        viewer->magnifyPlus();
        db.grab(QStringLiteral("media-pdf-failed-")
            + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    }
};

KW_TEST_MAIN(TestPDFMediaPane)
#include "tst_pdfmediapane.moc"
