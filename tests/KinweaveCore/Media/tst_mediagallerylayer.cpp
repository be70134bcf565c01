/*
 * Checks how a gallery layer collects media from records, filters and sorts them, lays them out
 * and previews them. Records go in through Tree or a bare context, rebuild() turns them into
 * sections per holder, and the show switches then decide which media of a section count. A width
 * gives the layout, and visibleRectHasBeenChanged() makes image layers for the part the delegate
 * calls visible, so tests that look at image layers set a frame first. Clicks end up in Delegate,
 * and the test itself hands what was recorded there back to the gallery to open a preview.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Media/MediaGalleryLayer.h"
#include "KinweaveCore/Media/MediaGalleryPreviewContainerLayer.h"
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QBuffer>

namespace {

// Gives the PNG bytes of a plain 40 by 30 image, a size the thumbnail and preview tests compare
// with later. The buffer writes through a pointer to bytes, so bytes is declared first and
// outlives it.
QByteArray png(const QColor &color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Inserts a medium of the given class straight into the context and hangs it on the holder. It
// gets a title but no content, which is enough where a test looks at kinds, counts and titles, and
// it spares the tests valid PDF or sound files.
template<class Media>
Media *linked(ManagedObjectContext &context, MediaContainer *holder, const QString &title)
{
    auto *media = context.insertNew<Media>();
    media->setTitle(title);
    holder->addMedia(media);
    return media;
}

// Goes through the holder's own factory method with real PNG bytes, so unlike a medium from
// linked() the result can be decoded. Tests that wait for a thumbnail or a preview picture need
// this one.
MediaPicture *picture(MediaContainer *holder, const QString &title)
{
    MediaPicture *made = holder->createNewMediaPicture(png(Qt::darkGreen));
    made->setTitle(title);
    return made;
}

// Anna with two pictures and a picture of her birth, the Berg family with a document, a place with a
// picture, a source with a sound and a web link.
struct Tree
{
    // The pointers below refer to objects made in this context. Nothing here deletes them, and
    // they are of use only while the context lives, so a gallery on it is declared after the Tree.
    ManagedObjectContext context;
    Person *anna = nullptr;
    PersonEvent *birth = nullptr;
    Family *family = nullptr;
    FamilyEvent *wedding = nullptr;
    Place *place = nullptr;
    Source *source = nullptr;

    // Builds eight media: five pictures (two of Anna, one each of birth, wedding and place), one
    // PDF, one sound and one link. The expected counts follow from this: 5 + 1 = 6 for pictures
    // and PDFs, 8 with sound and links added. Adding a medium here changes those numbers in
    // several tests.
    Tree()
    {
        anna = context.createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        anna->setLastName(QStringLiteral("Berg"));
        anna->setGender(1);
        birth = anna->createNewPersonEvent();
        family = context.createNewFamily();
        family->setWoman(anna);
        wedding = context.insertNew<FamilyEvent>();
        wedding->setFamily(family);
        place = context.createNewPlace();
        place->setPlace(QStringLiteral("Uppsala"));
        source = context.createNewSource();
        source->setTitle(QStringLiteral("Church book"));
        picture(anna, QStringLiteral("Anna at five"));
        picture(anna, QStringLiteral("Anna at twenty"));
        picture(birth, QStringLiteral("Birth record"));
        linked<MediaPDF>(context, family, QStringLiteral("Letters"));
        // Made without bytes, as this picture is counted but not drawn in a comparison.
        linked<MediaPicture>(context, wedding, QStringLiteral("Wedding"));
        picture(place, QStringLiteral("Cathedral"));
        linked<MediaAudio>(context, source, QStringLiteral("Reading"));
        linked<MediaURL>(context, source, QStringLiteral("Archive"));
        // Settles the insertions before a gallery exists, so that the tests start from records at
        // rest and changes they see later are their own.
        context.processPendingChanges();
    }
};

// Records what the gallery reports. Clicks are kept as words in one list, which lets a test check
// their order across the different callbacks, while the last arguments are overwritten by the next
// call.
class Delegate : public MediaGalleryLayerProtocol
{
public:
    void mediaGalleryLayerDidClickOnMediaContainer(
        MediaGalleryLayer *, MediaContainer *holder, const QList<BaseMedia *> &scope) override
    {
        clicks << QStringLiteral("holder");
        lastHolder = holder;
        lastScope = scope;
    }
    void mediaGalleryLayerDidClickOnMedia(MediaGalleryLayer *, BaseMedia *media, MediaContainer *holder,
        const QList<BaseMedia *> &scope) override
    {
        clicks << QStringLiteral("media");
        lastMedia = media;
        lastHolder = holder;
        lastScope = scope;
    }
    // Leaves lastHolder and lastScope alone, so after an edit click they still hold what an
    // earlier click stored.
    void mediaGalleryLayerDidClickOnEditForMedia(
        MediaGalleryLayer *, BaseMedia *media, MediaContainer *, const QList<BaseMedia *> &) override
    {
        clicks << QStringLiteral("edit");
        lastMedia = media;
    }
    void mediaGalleryLayerWillDismissPreviewLayer(
        MediaGalleryLayer *, MediaGalleryPreviewContainerLayer *) override
    {
        clicks << QStringLiteral("dismiss");
    }
    QRectF visibleRectOfMediaGalleryLayer(MediaGalleryLayer *) override { return visible; }
    void mediaGalleryLayerDidChangeGalleryLayerCount(MediaGalleryLayer *layer) override
    {
        // The count is read back from the layer during the call, so the list also shows that the
        // gallery had its new count in place before it told the delegate.
        counts << layer->mediaLayersCount();
    }

    QStringList clicks;
    QList<int> counts;
    BaseMedia *lastMedia = nullptr;
    MediaContainer *lastHolder = nullptr;
    QList<BaseMedia *> lastScope;
    // Handed to the gallery as the part on screen. It stays a null rectangle until a test sets it,
    // and after a change the test has to call visibleRectHasBeenChanged() itself.
    QRectF visible;
};

// Lists the section titles in the gallery's order. Sections whose media are all filtered out
// remain in sections() with an empty shown list, so they are skipped here.
QStringList titles(const MediaGalleryLayer &gallery)
{
    QStringList result;
    for (const MediaGalleryLayer::Section &section : gallery.sections())
        if (!section.shown.isEmpty())
            result << section.title;
    return result;
}

} // namespace

// Each test builds its own context and gallery, so records, counts and recorded clicks do not
// carry over from one to the next.
class TestMediaGalleryLayer : public QObject
{
    Q_OBJECT

private slots:
    void fetchesTheChosenHoldersAndShowsTheChosenKinds_data()
    {
        QTest::addColumn<QList<bool>>(
            "fetch"); // persons, their events, families, their events, sources, places
        QTest::addColumn<QList<bool>>("show"); // pictures, PDFs, sound, video, links
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("holders");
        // The positions in these lists matter: the test reads fetch[0] to fetch[5] and show[0] to
        // show[4] in the order named above.
        const QList<bool> all {true, true, true, true, true, true};
        const QList<bool> standard {true, true, false, false, false};
        // The source is fetched as well but is not among the expected holders, since its sound and
        // its link are both of kinds switched off here.
        QTest::newRow("standard kinds")
            << all << standard << 6 << QStringList {"anna", "birth", "family", "wedding", "place"};
        QTest::newRow("every kind") << all << QList<bool> {true, true, true, true, true} << 8
                                    << QStringList {"anna", "birth", "family", "wedding", "place", "source"};
        QTest::newRow("persons only")
            << QList<bool> {true, false, false, false, false, false} << standard << 2 << QStringList {"anna"};
        // The wedding is fetched too, but it has a picture and no PDF, so just the family's
        // letters remain.
        QTest::newRow("documents of families")
            << QList<bool> {false, false, true, true, false, false}
            << QList<bool> {false, true, false, false, false} << 1 << QStringList {"family"};
        QTest::newRow("nothing fetched") << QList<bool>(6, false) << standard << 0 << QStringList();
    }
    void fetchesTheChosenHoldersAndShowsTheChosenKinds()
    {
        QFETCH(QList<bool>, fetch);
        QFETCH(QList<bool>, show);
        QFETCH(int, count);
        QFETCH(QStringList, holders);
        Tree tree;
        // The roles let the data rows name holders that do not exist until the test builds its
        // Tree. Storing them as MediaContainer pointers gives the same type as a section's holder,
        // so the sets below compare like with like.
        const QHash<QString, MediaContainer *> byRole {{"anna", tree.anna}, {"birth", tree.birth},
            {"family", tree.family}, {"wedding", tree.wedding}, {"place", tree.place},
            {"source", tree.source}};
        MediaGalleryLayer gallery(&tree.context);
        Delegate delegate;
        gallery.setMediaGalleryDelegate(&delegate);
        // Groups the eleven switches into one configuration. The check after endConfiguration()
        // holds the gallery to not fetching on its own account while or after they are set.
        gallery.beginConfiguration();
        gallery.setFetchPersons(fetch[0]);
        gallery.setFetchPersonEventsfromPersons(fetch[1]);
        gallery.setFetchFamilies(fetch[2]);
        gallery.setFetchFamilyEventsfromPersons(fetch[3]);
        gallery.setFetchSources(fetch[4]);
        gallery.setFetchPlaces(fetch[5]);
        gallery.setShowPictures(show[0]);
        gallery.setShowPDFs(show[1]);
        gallery.setShowAudio(show[2]);
        gallery.setShowVideos(show[3]);
        gallery.setShowURLs(show[4]);
        gallery.endConfiguration();
        // Configuring fetches nothing; the owner asks for the fetch.
        QCOMPARE(gallery.rebuildCount(), 0);
        gallery.rebuild();
        QCOMPARE(gallery.mediaLayersCount(), count);
        // The first fetch is reported even when it finds nothing.
        QCOMPARE(delegate.counts, QList<int> {count});
        // Sets are compared, because this test is about which holders appear and leaves their
        // order to the sorting test.
        QSet<MediaContainer *> expected;
        for (const QString &role : std::as_const(holders))
            expected.insert(byRole.value(role));
        QSet<MediaContainer *> shown;
        for (const MediaGalleryLayer::Section &section : gallery.sections())
            if (!section.shown.isEmpty())
                shown.insert(section.holder);
        QCOMPARE(shown, expected);
        // An event's label names its person.
        if (expected.contains(tree.birth))
            QVERIFY(MediaGalleryLayer::titleForMediaContainer(tree.birth)
                        .startsWith(QStringLiteral("Anna Berg")));
    }

    // Starts from the default kinds, pictures and PDFs, which give 6. Without pictures the PDF is
    // left, 1, and with links the archive joins it, 2. The delegate hears of each change although
    // rebuildCount() stays at the one explicit fetch.
    void switchingAKindFiltersWithoutFetchingAgain()
    {
        Tree tree;
        MediaGalleryLayer gallery(&tree.context);
        Delegate delegate;
        gallery.setMediaGalleryDelegate(&delegate);
        gallery.rebuild();
        QCOMPARE(gallery.mediaLayersCount(), 6);
        gallery.setShowPictures(false);
        QCOMPARE(gallery.mediaLayersCount(), 1);
        gallery.setShowURLs(true);
        QCOMPARE(gallery.mediaLayersCount(), 2);
        QCOMPARE(gallery.rebuildCount(), 1);
        QCOMPARE(delegate.counts, (QList<int> {6, 1, 2}));
    }

    void sortingModesOrderTheHolders()
    {
        Tree tree;
        MediaGalleryLayer gallery(&tree.context);
        // Gives the source something to show, so that its title takes part in the comparison by
        // name.
        gallery.setShowAudio(true);
        gallery.rebuild();
        const QStringList byName = titles(gallery);
        // The order before a mode is set is by title, without regard to case. The comparison must
        // be a strict "less than", as std::is_sorted requires, and equal titles next to each other
        // still pass.
        QVERIFY(std::is_sorted(byName.begin(), byName.end(),
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
        gallery.setSortingMode(MediaGalleryLayer::SortByKindOfEntry);
        QList<int> kinds;
        // Takes the sections with nothing shown as well, so the order by kind is checked over the
        // whole list.
        for (const MediaGalleryLayer::Section &section : gallery.sections())
            kinds << section.kind;
        QVERIFY(std::is_sorted(kinds.begin(), kinds.end()));
        QCOMPARE(kinds.first(), int(MediaGalleryLayer::HolderPerson));
        // Recently added first: a new picture brings its place to the top.
        Place *newer = tree.context.createNewPlace();
        newer->setPlace(QStringLiteral("Zanzibar"));
        MediaPicture *latest = picture(newer, QStringLiteral("Harbour"));
        // The date lies a day ahead so that this picture is newer beyond doubt; the others were
        // made moments ago and could share nearly the same time.
        latest->setCreationDate(QDateTime::currentDateTime().addDays(1));
        // The new place was not there at the first fetch, so it is fetched before the order is
        // looked at.
        gallery.rebuild();
        gallery.setSortingMode(MediaGalleryLayer::SortByRecentlyAdded);
        QCOMPARE(titles(gallery).first(), QStringLiteral("Zanzibar"));
    }

    // Uses round sizes so the layout can be worked out by hand: images 100 by 80 with a spacing of
    // 20 give a pitch of 120 across and 100 down, and 400 pictures in 8 columns make 50 rows.
    void laysOutCentredRowsAndMakesLayersOnlyNearTheVisiblePart()
    {
        ManagedObjectContext context;
        Place *place = context.createNewPlace();
        place->setPlace(QStringLiteral("Many"));
        for (int i = 0; i < 400; ++i)
            picture(place, QStringLiteral("Picture %1").arg(i));
        context.processPendingChanges();
        MediaGalleryLayer gallery(&context);
        Delegate delegate;
        gallery.setMediaGalleryDelegate(&delegate);
        gallery.setImagesSize(QSizeF(100, 80));
        gallery.setSpacing(20);
        gallery.rebuild();

        // 1000 wide: margins of 20, (960 + 20) / 120 = 8 columns of 100 with 20 between, centred.
        gallery.setFrame(QRectF(0, 0, 1000, 0));
        const qreal height = gallery.requiredHeightForWidth(1000);
        const MediaGalleryLayer::Layout &layout = gallery.currentLayout();
        QCOMPARE(layout.columns, 8);
        QCOMPARE(layout.mounts.size(), size_t(400));
        // The block is 940 wide, which leaves 60, so the first image starts at 30. The label spans
        // the block and not the whole frame.
        const qreal block = 8 * 100 + 7 * 20;
        QCOMPARE(layout.mounts.front().rect.left(), std::floor((1000 - block) / 2));
        QCOMPARE(layout.labels.front().rect.width(), block);
        // 50 rows of 80 with 20 between, under the label and its gap, within the margins.
        QCOMPARE(height,
            20 + MediaGalleryLayer::labelHeight + MediaGalleryLayer::labelGap + 50 * 80 + 49 * 20 + 20);

        gallery.setFrame(QRectF(0, 0, 1000, height));
        delegate.visible = QRectF(0, 0, 1000, 600);
        gallery.visibleRectHasBeenChanged();
        const int screenful = int(gallery.imageLayers().size());
        // The rows on screen and one more beyond each edge, not the whole board.
        QVERIFY2(screenful >= 6 * 8 && screenful <= 9 * 8, qPrintable(QString::number(screenful)));
        QVERIFY(gallery.holderLayerForMediaContainer(place));

        delegate.visible = QRectF(0, 3000, 1000, 600);
        gallery.visibleRectHasBeenChanged();
        // The holder's label stands at the top of the board, so its layer has to go once the view
        // is 3000 further down.
        QVERIFY(!gallery.holderLayerForMediaContainer(place));
        for (MediaGalleryImageLayer *layer : gallery.imageLayers()) {
            // The 100 is one row's pitch, the extra row beyond the edge, and the padding allows
            // for a layer's frame being larger than its image.
            QVERIFY(layer->frame().bottom() > 3000 - 100 - MediaGalleryImageLayer::padding);
            QVERIFY(layer->frame().top() < 3600 + 100 + MediaGalleryImageLayer::padding);
        }
        // Layers are used again, not made anew on every move.
        const auto made = [&gallery] {
            // Counts the gallery's child objects and not imageLayers(), so layers that are set
            // aside for later use are included and a newly made one would show.
            int count = 0;
            for (QObject *child : gallery.children())
                count += qobject_cast<MediaGalleryImageLayer *>(child) != nullptr;
            return count;
        };
        const int madeBefore = made();
        delegate.visible = QRectF(0, 1500, 1000, 600);
        gallery.visibleRectHasBeenChanged();
        QCOMPARE(made(), madeBefore);

        // A wider frame takes more columns; rotation turns each image a little, always the same way.
        QVERIFY(gallery.requiredHeightForWidth(1400) < height);
        QCOMPARE(gallery.currentLayout().columns, 8); // the layout of the frame's own width
        gallery.setFrame(QRectF(0, 0, 1400, gallery.requiredHeightForWidth(1400)));
        QCOMPARE(gallery.currentLayout().columns, 11);
        gallery.setIrregularlyRotateImageLayers(true);
        // The visible part still runs from 1500 to 2100, and 37 rows reach beyond that, so there
        // are image layers to take the first from.
        MediaGalleryImageLayer *some = gallery.imageLayers().first();
        QVERIFY(some->transform().rotationZ != 0);
        // The angle is a function of the medium, so a layer that is used again for another medium
        // must take that medium's angle.
        QCOMPARE(some->transform().rotationZ, MediaGalleryLayer::irregularRotationForMedia(some->media()));
        QVERIFY(std::abs(some->transform().rotationZ) < 0.05);
    }

    void thumbnailsArriveInTheImagesOnScreen()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        MediaPicture *shown = picture(person, QStringLiteral("Portrait"));
        context.processPendingChanges();
        MediaGalleryLayer gallery(&context);
        gallery.rebuild();
        gallery.setFrame(QRectF(0, 0, 600, gallery.requiredHeightForWidth(600)));
        gallery.visibleRectHasBeenChanged();
        MediaGalleryImageLayer *layer = gallery.imageLayerForMedia(shown);
        QVERIFY(layer);
        // The picture is not expected at once. QTRY_VERIFY keeps the event loop running until it
        // has arrived or the wait runs out.
        QTRY_VERIFY(layer->hasPicture());
        // The thumbnail keeps the 40 by 30 of the source; a small picture is not enlarged.
        QCOMPARE(layer->picture().size(), QSize(40, 30));
        QVERIFY(MediaThumbnails::shared().hasThumbnailReady(shown));
    }

    void previewStepsThroughTheHoldersMediaAndReportsItsButtons()
    {
        Tree tree;
        MediaGalleryLayer gallery(&tree.context);
        // Without animation the effects of opening, stepping and closing can be checked right
        // after the call.
        gallery.setAnimatesChanges(false);
        Delegate delegate;
        delegate.visible = QRectF(0, 0, 900, 700);
        gallery.setMediaGalleryDelegate(&delegate);
        gallery.rebuild();
        gallery.setFrame(QRectF(0, 0, 900, gallery.requiredHeightForWidth(900)));
        gallery.visibleRectHasBeenChanged();

        // The holder is given along with the medium, which picks out the tile in Anna's own
        // section.
        MediaGalleryImageLayer *first = gallery.imageLayerForMedia(tree.anna->allMedia().first(), tree.anna);
        QVERIFY(first);
        first->performClick();
        QCOMPARE(delegate.clicks, QStringList {QStringLiteral("media")});
        QCOMPARE(delegate.lastScope, tree.anna->allMedia());
        // The click has only been reported so far. Opening the preview is the owner's part, done
        // here with exactly what the delegate recorded.
        gallery.presentPreviewLayerForMediaContainer(
            delegate.lastHolder, delegate.lastMedia, delegate.lastScope);
        MediaGalleryPreviewContainerLayer *preview = gallery.currentPreviewContainerLayer();
        QVERIFY(preview && gallery.currentlyHasPreviewLayer());
        QCOMPARE(preview->frame(), delegate.visible);
        QCOMPARE(preview->editButtonName(), L(MediaGalleryLayer::textTable, "_MediaGallery_EditPicture"));
        QCOMPARE(
            preview->editObjectButtonName(), L(MediaGalleryLayer::textTable, "_MediaGallery_EditPerson"));
        QVERIFY(!preview->previousButton()->isEnabled());
        // While the preview shows, the board beneath takes no clicks.
        first->performClick();
        QCOMPARE(delegate.clicks.size(), 1);

        preview->nextButton()->performClick();
        QCOMPARE(preview->currentMedia(), tree.anna->allMedia().last());
        QVERIFY(!preview->nextButton()->isEnabled());
        // Anna has two media, so index 1 is the last. A further next() must stay there and neither
        // wrap round nor run past the end.
        preview->next();
        QCOMPARE(preview->currentIndex(), 1);
        preview->previous();
        QCOMPARE(preview->currentIndex(), 0);

        preview->editButton()->performClick();
        preview->editObjectButton()->performClick();
        QCOMPARE(delegate.clicks,
            (QStringList {QStringLiteral("media"), QStringLiteral("edit"), QStringLiteral("holder")}));
        // The cast gives both sides of QCOMPARE the same type. The edit click before did not touch
        // lastHolder, but the holder click set it anew.
        QCOMPARE(delegate.lastHolder, static_cast<MediaContainer *>(tree.anna));

        // The picture decoded for the preview replaces the tile's.
        QTRY_COMPARE(preview->picture().size(), QSize(40, 30));

        preview->closeButton()->performClick();
        QCOMPARE(delegate.clicks.last(), QStringLiteral("dismiss"));
        QVERIFY(!gallery.currentlyHasPreviewLayer());
    }

    void followsTheDatabaseAndLetsAPreviewOfDeletedMediaGo()
    {
        Tree tree;
        MediaGalleryLayer gallery(&tree.context);
        gallery.setAnimatesChanges(false);
        Delegate delegate;
        gallery.setMediaGalleryDelegate(&delegate);
        // Attached before the first rebuild, yet one signal is expected in all after the picture
        // is added: inserting it and setting its title must arrive as a single change.
        QSignalSpy changed(&gallery, &MediaGalleryLayer::contentsDidChange);
        gallery.rebuild();
        picture(tree.place, QStringLiteral("Bridge"));
        // No rebuild is asked for here. The gallery has to notice the seventh medium by itself
        // once the event loop runs.
        QTRY_COMPARE(gallery.mediaLayersCount(), 7);
        QCOMPARE(changed.size(), 1);

        // A rename moves the holder where the sorting wants it.
        tree.place->setPlace(QStringLiteral("Aachen"));
        QTRY_COMPARE(titles(gallery).first(), QStringLiteral("Aachen"));

        BaseMedia *cathedral = tree.place->allMedia().first();
        // The scope holds both of the place's media, Cathedral and Bridge, so the preview has
        // somewhere to go when the first is deleted.
        gallery.presentPreviewLayerForMediaContainer(tree.place, cathedral, tree.place->allMedia());
        tree.context.deleteObject(cathedral);
        QTRY_COMPARE(gallery.mediaLayersCount(), 6);
        QVERIFY(gallery.currentlyHasPreviewLayer());
        QCOMPARE(gallery.currentPreviewContainerLayer()->currentMedia()->title(), QStringLiteral("Bridge"));
        // Bridge was the last medium in the scope, so with it gone the preview closes itself and
        // the delegate is told, as with the close button.
        tree.context.deleteObject(tree.place->allMedia().first());
        QTRY_VERIFY(!gallery.currentlyHasPreviewLayer());
        QVERIFY(delegate.clicks.contains(QStringLiteral("dismiss")));
    }
};

// The test class is declared in a .cpp with Q_OBJECT, so the output of moc is included after it.
KW_TEST_MAIN(TestMediaGalleryLayer)

#include "tst_mediagallerylayer.moc"
