/*
 * Tests a media gallery pane at two levels. Layout, scrolling and option tests build a pane on its
 * own, give it a fixed size and read back numbers. The remaining tests open a window on a filled
 * database and drive it with clicks, keys, wheel events and file drops, fetching the pane anew
 * after navigating away and back. Scroll positions count from the bottom of the gallery, so the
 * top is the gallery's height minus the view's. Options are written to the standard user defaults,
 * which outlive a pane, so tests that change them remove the keys again.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/MediaDropping.h"

#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/OverlayScroller.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/View/MediaGalleryPane.h"
#include "app/FunctionPanes/View/MediaGalleryView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/OptionsPresenter.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Media/MediaGalleryLayer.h"
#include "KinweaveCore/Media/MediaGalleryPreviewContainerLayer.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <functional>

namespace K = MediaGalleryPaneKeys;

namespace {

// A photograph-like picture: a sky, a hill and a sun in colours of its own.
QByteArray photo(int index)
{
    // The height alternates so that the gallery gets both shapes: indexes 0, 3, 6 and so on are
    // upright at 320 x 420, the others lie flat at 320 x 240.
    QImage image(320, index % 3 == 0 ? 420 : 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    // The hue moves 47 degrees per index and wraps at 360, so index 8 gives 376 % 360 = 16. As 47
    // and 360 share no factor, hues do not repeat within 360 pictures.
    sky.setColorAt(0, QColor::fromHsv((index * 47) % 360, 90, 250));
    sky.setColorAt(1, QColor::fromHsv((index * 47 + 40) % 360, 160, 170));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 47 + 150) % 360, 150, 120));
    painter.setPen(Qt::NoPen);
    // The centre lies below the lower edge, so just the cap of the ellipse shows. At a height of
    // 240 the centre is at 264 and the radius 132, which puts the hilltop at 132.
    painter.drawEllipse(
        QPointF(image.width() * 0.3, image.height() * 1.1), image.width() * 0.8, image.height() * 0.55);
    painter.setBrush(QColor(255, 240, 180));
    painter.drawEllipse(QPointF(image.width() * 0.75, image.height() * 0.25), 26, 26);
    // The painter must let go of the image before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The smallest database in which a gallery has a possible holder but nothing to show. The badge
// test takes the first Place from it, so it must create at least one.
void onePlace(ManagedObjectContext *context)
{
    context->createNewPlace()->setPlace(QStringLiteral("A-town"));
}

// Thirty pictures: three persons of six, a family of four, a place of six and one of two.
void thirtyPictures(ManagedObjectContext *context)
{
    // Shared by all calls of the lambda through its reference capture, so the numbering runs on
    // from holder to holder and gives 30 different pictures.
    int index = 0;
    // Titles count from 1 within a holder, such as "Karl 1" to "Karl 6", while the picture itself
    // depends on the running index.
    auto add = [&](MediaContainer *holder, int count, const QString &name) {
        for (int i = 0; i < count; ++i)
            holder->createNewMediaPicture(photo(index++))
                ->setTitle(QStringLiteral("%1 %2").arg(name).arg(i + 1));
    };
    // Exactly one person has gender 1. The colouring test counts on that when it expects a single
    // woman's section.
    const struct
    {
        const char *first;
        int gender;
    } persons[] = {{"Karl", 0}, {"Maria", 1}, {"Robin", 2}};
    // Kept in creation order because the family below picks its man and woman by position: 0 is
    // Karl, 1 is Maria. Robin stays outside the family.
    QList<Person *> made;
    for (const auto &person : persons) {
        Person *p = context->createNewPerson();
        p->setFirstName(QString::fromLatin1(person.first));
        p->setLastName(QStringLiteral("Lind"));
        p->setGender(person.gender);
        add(p, 6, QString::fromLatin1(person.first));
        made << p;
    }
    Family *family = context->createNewFamily();
    family->setMan(made.at(0));
    family->setWoman(made.at(1));
    add(family, 4, QStringLiteral("Family"));
    Place *place = context->createNewPlace();
    place->setPlace(QStringLiteral("Lund"));
    add(place, 6, QStringLiteral("Lund"));
    Place *other = context->createNewPlace();
    other->setPlace(QStringLiteral("Ystad"));
    add(other, 2, QStringLiteral("Ystad"));
}

// Sends a wheel event to the middle of the view and returns after it has been handled, so the new
// position can be compared at once. The angle is in eighths of a degree, with 120 for one notch
// and negative values scrolling down. A non-null pixel distance stands for a touchpad.
void wheel(QWidget *view, int angle, const QPoint &pixels = QPoint())
{
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent event(at, view->mapToGlobal(at), pixels, QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

// Where a point of a layer of the gallery stands in the view (the tree's root fills the view).
QPoint inView(const DrawingLayer *layer, const QPointF &point)
{
    // A null target means the coordinates of the tree's root. The result is rounded to whole
    // pixels, ready for a simulated mouse click.
    return layer->convertPoint(point, nullptr).toPoint();
}

// The gallery on screen once the window has placed it (after its loading screen, when the event
// loop is about to wait); none when it does not come.
MediaGalleryPane *placedGallery(EditorPaneTestDatabase &db)
{
    // The pane is looked up on each poll, because the window may exchange it while it loads.
    EditorPaneTestDatabase::waitUntil([&db] {
        MediaGalleryPane *pane = db.pane<MediaGalleryPane>();
        return pane && pane->didFinishAddingPanes() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    // The wait can also end by running out of time, so the condition is tested once more and a
    // gallery that is not ready comes back as null. Callers check for that before using it.
    MediaGalleryPane *pane = db.pane<MediaGalleryPane>();
    return pane && pane->didFinishAddingPanes() ? pane : nullptr;
}

// Gives null when the pane's touch bar is of another type.
TouchBar *touchBarOf(MediaGalleryPane *pane)
{
    return qobject_cast<TouchBar *>(pane->touchBar());
}

// A style whose scroll bars show only while scrolling.
class TransientScrollBarsStyle : public QProxyStyle
{
public:
    // The proxy style takes ownership of the Fusion style it wraps.
    TransientScrollBarsStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        // One hint is overridden and the rest goes to Fusion, so a change seen in the pane comes
        // from transience alone.
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A gallery pane on its own, as the window builds it before placing it.
struct LonePane
{
    // Declared before the pane so that it is destroyed after it: the pane's description holds a
    // pointer to this context.
    ManagedObjectContext context;
    std::unique_ptr<MediaGalleryPane> pane;
    LonePane()
    {
        // The order matters: the pane is created, its views are loaded, the content view gets its
        // size, and then the subviews are laid out from that size. The width is 400 plus the
        // scroller's strip, which leaves 400 for the gallery view when the scroller does not
        // overlay it.
        pane = std::make_unique<MediaGalleryPane>(
            FunctionPaneDescription(QStringLiteral("MediaGalleryPane"), &context));
        pane->loadNib();
        // A pane in a window follows its container's size; one on its own is told.
        pane->contentView()->resize(400 + MediaGalleryPane::scrollerWidth, 600);
        pane->updateFramesOfSubViews();
    }
    MediaGalleryView *view() const { return pane->mediaGalleryView(); }
    MediaGalleryLayer *gallery() const { return pane->mediaGalleryLayer(); }
};

} // namespace

// QtTest runs the private slots in the order they are declared and pairs a slot with the _data
// slot of the same name. The class is declared in a .cpp file, so the moc output has to be
// included at the end.
class TestMediaGalleryPane : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row. Without animations, positions
    // and previews can be compared right after the action that changes them.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // The offset is the distance from the bottom, so 0 is the bottom and galleryHeight - 600 the
    // top. The layer's top is the offset minus that maximum: for 3000 and 1200 it is 1200 - 2400 =
    // -1200. The scroller runs the other way, 1 - 1200 / 2400 = 0.5. A gallery of 300 has the
    // single offset 300 - 600 = -300, which keeps its top at 0 and hides the scroller.
    void scrollOffsets_data()
    {
        QTest::addColumn<double>("galleryHeight");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("layerTop");
        QTest::addColumn<bool>("scrollerShown");
        QTest::addColumn<double>("scrollerValue");
        // The view is 600 high.
        QTest::newRow("shorter gallery stays at the top") << 300.0 << 0.0 << -300.0 << 0.0 << false << 0.0;
        QTest::newRow("shorter gallery asked far") << 300.0 << 1e6 << -300.0 << 0.0 << false << 0.0;
        QTest::newRow("a million is the top") << 3000.0 << 1e6 << 2400.0 << 0.0 << true << 0.0;
        QTest::newRow("middle") << 3000.0 << 1200.0 << 1200.0 << -1200.0 << true << 0.5;
        QTest::newRow("bottom") << 3000.0 << 0.0 << 0.0 << -2400.0 << true << 1.0;
        QTest::newRow("below the bottom") << 3000.0 << -50.0 << 0.0 << -2400.0 << true << 1.0;
        // Fractions are cut off, not rounded: 1200.9 becomes 1200, which keeps the layer on whole
        // points.
        QTest::newRow("truncated") << 3000.0 << 1200.9 << 1200.0 << -1200.0 << true << 0.5;
    }
    void scrollOffsets()
    {
        QFETCH(double, galleryHeight);
        QFETCH(double, asked);
        QFETCH(double, offset);
        QFETCH(double, layerTop);
        QFETCH(bool, scrollerShown);
        QFETCH(double, scrollerValue);
        LonePane lone;
        MediaGalleryView *view = lone.view();
        // The expected numbers in the rows are worked out for this height, so it is checked first.
        QCOMPARE(view->height(), 600);
        // The frame is set by hand, so the height comes from the row and no media are needed.
        lone.gallery()->setFrame(QRectF(0, 0, view->width(), galleryHeight));
        view->setScrollYOffset(asked);
        QCOMPARE(view->scrollYOffset(), offset);
        QCOMPARE(lone.gallery()->frame().top(), layerTop);
        QCOMPARE(!lone.pane->scroller()->isHidden(), scrollerShown);
        if (scrollerShown) {
            QCOMPARE(lone.pane->scroller()->proportionalValue(), scrollerValue);
            // The knob shows the visible share of the gallery. The rows with a scroller have a
            // height of 3000, hence 600 / 3000 = 0.2.
            QCOMPARE(lone.pane->scroller()->knobProportion(), 0.2);
        }
        // The gallery's visible part is the view's height, from the top of the layer when it is short.
        QCOMPARE(view->visibleRectOfGallery(), QRectF(0, std::max(0.0, -layerTop), view->width(), 600));
    }

    // A page step moves the scroller by the knob's proportion and a line step by 0.005 of the
    // range, here 0.005 * 2400 = 12 points.
    void scrollerStepsByTheKnobAndByALine()
    {
        LonePane lone;
        MediaGalleryView *view = lone.view();
        lone.gallery()->setFrame(QRectF(0, 0, view->width(), 3000));
        // Far beyond the maximum, so it is limited to the top, 2400, where the scroller stands at
        // 0.
        view->setScrollYOffset(1e6);
        OverlayScroller *scroller = lone.pane->scroller();
        scroller->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(scroller->proportionalValue(), 0.2);
        // The scroller at 0.2 leaves 0.8 of the range below: 0.8 * 2400 = 1920.
        QCOMPARE(view->scrollYOffset(), 1920.0);
        scroller->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // The scroller is now at 0.205, which gives 0.795 * 2400 = 1908. One point of tolerance
        // allows for rounding.
        QVERIFY(std::abs(view->scrollYOffset() - 0.795 * 2400) <= 1);
        // Back by 0.2 and then by 0.005 reaches the start. The second line step would go beyond it
        // and must be stopped at 0.
        scroller->triggerAction(QAbstractSlider::SliderPageStepSub);
        scroller->triggerAction(QAbstractSlider::SliderSingleStepSub);
        scroller->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(view->scrollYOffset(), 2400.0);
        QCOMPARE(scroller->proportionalValue(), 0.0);
    }

    // A scroller that stays visible has a strip of its own beside the view. A transient one is
    // drawn over the view, which then takes the full width.
    void scrollerStyleDecidesTheViewsWidth()
    {
        LonePane lone;
        QWidget *content = lone.pane->contentView();
        QCOMPARE(lone.view()->width(), content->width() - MediaGalleryPane::scrollerWidth);
        QCOMPARE(lone.pane->scroller()->geometry(),
            QRect(
                content->width() - MediaGalleryPane::scrollerWidth, 0, MediaGalleryPane::scrollerWidth, 600));
        QApplication::setStyle(new TransientScrollBarsStyle);
        // The pane may react to the new style later through the event loop, so the width is
        // polled.
        QTRY_COMPARE(lone.view()->width(), content->width());
        QVERIFY(lone.pane->scroller()->drawsAsOverlay());
        // The style belongs to the whole application, so Fusion has to return for the tests that
        // follow. The change back is checked as well.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QTRY_COMPARE(lone.view()->width(), content->width() - MediaGalleryPane::scrollerWidth);
    }

    // Each row changes one option and states how often the view may lay out again and how often
    // the gallery may collect its media anew. Options that choose the holders need both, those for
    // look, order or kind of media need a new layout, and the pin mode needs neither. The values
    // must differ from the defaults, or a row would prove nothing.
    void optionsReachTheGallery_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("relayouts");
        QTest::addColumn<int>("rebuilds");
        QTest::newRow("imagesWidth") << QString::fromLatin1(K::ImagesWidthKey) << QVariant(150) << 1 << 0;
        QTest::newRow("imagesHeight") << QString::fromLatin1(K::ImagesHeightKey) << QVariant(120) << 1 << 0;
        // The fraction is there on purpose: the gallery keeps whole points, so the test expects
        // 12.
        QTest::newRow("spacing") << QString::fromLatin1(K::SpacingKey) << QVariant(12.7) << 1 << 0;
        QTest::newRow("coloringMode") << QString::fromLatin1(K::ColoringModeKey) << QVariant(2) << 1 << 0;
        QTest::newRow("sortingMode") << QString::fromLatin1(K::SortingModeKey) << QVariant(1) << 1 << 0;
        QTest::newRow("pinMode") << QString::fromLatin1(K::PinModeKey) << QVariant(2) << 0 << 0;
        QTest::newRow("irregularlyRotateImageLayers")
            << QString::fromLatin1(K::IrregularlyRotateImageLayersKey) << QVariant(true) << 1 << 0;
        QTest::newRow("usePersons") << QString::fromLatin1(K::UsePersonsKey) << QVariant(false) << 1 << 1;
        QTest::newRow("usePersonEvents")
            << QString::fromLatin1(K::UsePersonEventsKey) << QVariant(false) << 1 << 1;
        QTest::newRow("useFamilies") << QString::fromLatin1(K::UseFamiliesKey) << QVariant(false) << 1 << 1;
        QTest::newRow("useFamilyEvents")
            << QString::fromLatin1(K::UseFamilyEventsKey) << QVariant(false) << 1 << 1;
        QTest::newRow("useSources") << QString::fromLatin1(K::UseSourcesKey) << QVariant(false) << 1 << 1;
        QTest::newRow("usePlaces") << QString::fromLatin1(K::UsePlacesKey) << QVariant(false) << 1 << 1;
        QTest::newRow("showPictures") << QString::fromLatin1(K::ShowPicturesKey) << QVariant(false) << 1 << 0;
        QTest::newRow("showPDFs") << QString::fromLatin1(K::ShowPDFsKey) << QVariant(false) << 1 << 0;
        QTest::newRow("showAudio") << QString::fromLatin1(K::ShowAudioKey) << QVariant(true) << 1 << 0;
        QTest::newRow("showVideos") << QString::fromLatin1(K::ShowVideosKey) << QVariant(true) << 1 << 0;
        QTest::newRow("showURLs") << QString::fromLatin1(K::ShowURLsKey) << QVariant(true) << 1 << 0;
    }
    void optionsReachTheGallery()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, relayouts);
        QFETCH(int, rebuilds);
        // Maps an option's key to the getter of the gallery that shows its effect. A new data row
        // needs an entry here: for an unknown key the lookup yields an empty function, and calling
        // that throws.
        const QHash<QString, std::function<QVariant(MediaGalleryLayer *)>> read {
            {K::ImagesWidthKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(int(g->imagesSize().width()));
                }},
            {K::ImagesHeightKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(int(g->imagesSize().height()));
                }},
            {K::SpacingKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->spacing());
                }},
            {K::ColoringModeKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->coloringMode());
                }},
            {K::SortingModeKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->sortingMode());
                }},
            {K::PinModeKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->pinMode());
                }},
            {K::IrregularlyRotateImageLayersKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->irregularlyRotateImageLayers());
                }},
            {K::UsePersonsKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->fetchPersons());
                }},
            {K::UsePersonEventsKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->fetchPersonEventsfromPersons());
                }},
            {K::UseFamiliesKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->fetchFamilies());
                }},
            {K::UseFamilyEventsKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->fetchFamilyEventsfromPersons());
                }},
            {K::UseSourcesKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->fetchSources());
                }},
            {K::UsePlacesKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->fetchPlaces());
                }},
            {K::ShowPicturesKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->showPictures());
                }},
            {K::ShowPDFsKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->showPDFs());
                }},
            {K::ShowAudioKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->showAudio());
                }},
            {K::ShowVideosKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->showVideos());
                }},
            {K::ShowURLsKey,
                [](MediaGalleryLayer *g) {
                    return QVariant(g->showURLs());
                }},
        };
        LonePane lone;
        MediaGalleryLayer *gallery = lone.gallery();
        // The defaults reach the gallery when the pane is built.
        QCOMPARE(gallery->imagesSize(), QSizeF(200, 200));
        // These checks hold only when no stored option is left over from an earlier row or test.
        QCOMPARE(gallery->spacing(), 30);
        QCOMPARE(gallery->coloringMode(), 1);
        QCOMPARE(gallery->pinMode(), 1);
        QVERIFY(gallery->showPictures() && gallery->showPDFs() && !gallery->showAudio());
        // A flag set behind the pane's back: a holder option sets all six from the options again.
        gallery->setFetchSources(false);
        // Both counters are read after the flag was set by hand, so the differences below belong
        // to the one option under test.
        const int relayoutsBefore = lone.view()->relayoutCount();
        const int rebuildsBefore = gallery->rebuildCount();
        lone.pane->setValueForKey(value, key);
        // Options are stored under a versioned prefix. The gallery must change and the value must
        // also be saved for the next pane.
        QVERIFY(UserDefaults::standardUserDefaults()->hasKey(QStringLiteral("MediaGalleryPane_V3_") + key));
        QCOMPARE(read.value(key)(gallery), key == QLatin1String(K::SpacingKey) ? QVariant(12) : value);
        QCOMPARE(lone.view()->relayoutCount() - relayoutsBefore, relayouts);
        QCOMPARE(gallery->rebuildCount() - rebuildsBefore, rebuilds);
        // The flag cleared by hand has to be true again, since the holder options are written as a
        // group. The row for useSources is the exception, as it asks for false itself.
        if (rebuilds)
            QCOMPARE(gallery->fetchSources(), key != QLatin1String(K::UseSourcesKey));
        // The next row builds a new pane, which would otherwise start with this value.
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("MediaGalleryPane_V3_") + key);
    }

    void aNewUserSeesTheBadgeUntilAPlaceHasAPicture()
    {
        // Declared before the database, so the folder with the picture is removed after the
        // database has closed.
        QTemporaryDir files;
        const QString red = pictureFile(QDir(files.path()), QStringLiteral("Town Hall.png"), Qt::red);
        EditorPaneTestDatabase db(QStringLiteral("GalleryWithoutMedia"), onePlace);
        QVERIFY(db.window);
        QVERIFY(db.chooseFunction(QStringLiteral("MediaGallery")));
        MediaGalleryPane *pane = placedGallery(db);
        QVERIFY(pane);
        // The badge is decided by a deferred check, so it can appear a little after the gallery is
        // placed.
        QTRY_VERIFY(pane->errorBadgeLayer());
        QCOMPARE(pane->errorBadgeLayer()->errorString(), L(K::TextTable, "_NoMediaErrorString"));
        QCOMPARE(pane->errorBadgeLayer()->parentWidget(), static_cast<QWidget *>(pane->mediaGalleryView()));
        QTRY_VERIFY(pane->errorBadgeLayer()->isVisible());
        db.grab(QStringLiteral("gallery_badge"));
        // Known by its name, also to Handoff.
        const std::unique_ptr<FunctionPaneClass> paneClass =
            FunctionPaneClass::functionPaneClassNamed(QStringLiteral("MediaGalleryPane"));
        QVERIFY(paneClass && paneClass->supportsHandoff());
        QCOMPARE(paneClass->handoffFunctionPaneIdentifier(), QStringLiteral("MediaGalleryPane"));
        QCOMPARE(paneClass->displayNameWithDescription(pane->functionPaneDescription()),
            L(K::TextTable, "_MediaGalleryPaneName"));
        // Without a preview the Touch Bar offers its items but has none.
        QCOMPARE(touchBarOf(pane)->defaultItemIdentifiers().size(), 5);
        // The pane can name its identifiers at any time, but real items are built while a preview
        // is open.
        QVERIFY(touchBarOf(pane)->items().isEmpty());

        // Leaves the gallery for the place editor and adds a picture by dropping a file, as a user
        // would. The gallery then has to notice it on return.
        QVERIFY(db.chooseFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        EditPlaceSheetPane *placePane = db.pane<EditPlaceSheetPane>();
        auto *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).first());
        placePane->selectObject(place);
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(placePane->editSheetView());
        QVERIFY(box);
        std::unique_ptr<QMimeData> drag(filesDrag({red}));
        QVERIFY(dropOn(box->editSheetViewContentView(), QPoint(20, 20), drag.get()));
        // Polled, because the drop may be carried out after the call has returned.
        QTRY_COMPARE(place->allMedia().size(), 1);

        db.navigation()->goBackInHistory();
        pane = placedGallery(db);
        QVERIFY(pane);
        QTRY_COMPARE(pane->mediaGalleryLayer()->mediaLayersCount(), 1);
        // Waits until no check is pending. Otherwise the missing badge could simply mean that the
        // check had not run yet.
        QTRY_VERIFY(!Deferred::isPending(pane, QStringLiteral("checkErrorBadgeNecessary")));
        QVERIFY(!pane->errorBadgeLayer());
        // The pointer being null is not enough: the widget itself must be gone from the view too.
        QVERIFY(pane->mediaGalleryView()->findChildren<ErrorBadgeLayer *>().isEmpty());

        // The picture deleted elsewhere brings the badge back, and a new one takes it away.
        db.context()->deleteObject(place->allMedia().first());
        QTRY_VERIFY(pane->errorBadgeLayer());
        place->createNewMediaPictureWithPath(red);
        QTRY_VERIFY(!pane->errorBadgeLayer());
    }

    void thirtyMediaScrollPreviewAndComeBack()
    {
        EditorPaneTestDatabase db(QStringLiteral("GalleryThirty"), thirtyPictures);
        QVERIFY(db.window);
        QVERIFY(db.chooseFunction(QStringLiteral("MediaGallery")));
        MediaGalleryPane *pane = placedGallery(db);
        QVERIFY(pane);
        MediaGalleryView *view = pane->mediaGalleryView();
        MediaGalleryLayer *gallery = pane->mediaGalleryLayer();
        QTRY_VERIFY(view->isVisible());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QCOMPARE(gallery->mediaLayersCount(), 30);
        // The offset of the top, as in the scroll tests: gallery height minus view height.
        const double top = gallery->frame().height() - view->height();
        // Leaves room for the scrolling below, which would otherwise stop at the bottom and spoil
        // the sums.
        QVERIFY(top > 300);
        QCOMPARE(view->scrollYOffset(), top);
        QVERIFY(!pane->errorBadgeLayer());

        // Three notches down, then a touchpad's exact 25 points further.
        for (int i = 0; i < 3; ++i)
            wheel(view, -120);
        const double notch = QApplication::wheelScrollLines() * MediaGalleryView::wheelPointsPerLine;
        // Scrolling down lowers the offset, as it counts from the bottom.
        QCOMPARE(view->scrollYOffset(), top - 3 * notch);
        // A pixel distance is taken as it is, without the conversion from notches to lines.
        wheel(view, 0, QPoint(0, -25));
        const double scrolled = top - 3 * notch - 25;
        QCOMPARE(view->scrollYOffset(), scrolled);
        // The position is also kept in the pane's description. Back and a repeated choice of the
        // function restore it from there.
        QCOMPARE(pane->functionPaneDescription().localFunctionPaneAttribute(K::ScrollYOffsetKey).toDouble(),
            scrolled);

        // A click on a picture previews it; the scroller rests and the Touch Bar fills.
        MediaGalleryImageLayer *tile = nullptr;
        // Picks the topmost tile, and the leftmost in a row of equals, among those whose centre is
        // in view. The click goes to the centre, so a tile with its centre outside could not be
        // hit.
        for (MediaGalleryImageLayer *layer : gallery->imageLayers())
            if (view->rect().contains(inView(layer, layer->bounds().center())))
                if (!tile || layer->frame().top() < tile->frame().top()
                    || (layer->frame().top() == tile->frame().top()
                        && layer->frame().left() < tile->frame().left()))
                    tile = layer;
        QVERIFY(tile);
        BaseMedia *clicked = tile->media();
        // The spy must exist before the click. Its wait() sees just the signals that arrive while
        // it waits, so the test expects the Touch Bar to change from the event loop, after the
        // click was handled.
        QSignalSpy touchBarChanged(pane, &BaseFunctionPaneController::touchBarDidChange);
        QTest::mouseClick(view, Qt::LeftButton, {}, inView(tile, tile->bounds().center()));
        QVERIFY(gallery->currentlyHasPreviewLayer());
        MediaGalleryPreviewContainerLayer *preview = gallery->currentPreviewContainerLayer();
        QCOMPARE(preview->currentMedia(), clicked);
        QVERIFY(!pane->scroller()->isEnabled());
        QVERIFY(touchBarChanged.wait());
        TouchBar *bar = touchBarOf(pane);
        QCOMPARE(bar->items().size(), 5);
        QCOMPARE(bar->itemForIdentifier(K::TouchBarEditPicture)->title,
            L(MediaGalleryLayer::textTable, "_MediaGallery_EditPicture"));
        QCOMPARE(
            bar->itemForIdentifier(K::TouchBarClosePreview)->title, L("CoreCommon", "_Common_CloseButton"));

        // In the preview the arrows step, the wheel does nothing.
        const int index = preview->currentIndex();
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(preview->currentIndex(), index + 1);
        QVERIFY(bar->pressItem(K::TouchBarPreviousPicture));
        QCOMPARE(preview->currentIndex(), index);
        QTest::keyClick(view, Qt::Key_Left);
        // Left stops at the first picture: from index 0 it stays at 0 and does not wrap to the
        // last one.
        QCOMPARE(preview->currentIndex(), std::max(0, index - 1));
        QTest::keyClick(view, Qt::Key_Right);
        // Three notches, enough to move the gallery visibly if the preview let the event through.
        wheel(view, -360);
        QCOMPARE(view->scrollYOffset(), scrolled);

        // Its edit button opens the picture's editor; Back brings the gallery where it was.
        BaseMedia *shown = preview->currentMedia();
        // The button is a layer and not a widget, so its centre is converted and the click is sent
        // to the view.
        const QPoint edit = inView(preview->editButton(), preview->editButton()->bounds().center());
        QTest::mouseClick(view, Qt::LeftButton, {}, edit);
        QTRY_VERIFY(db.pane<EditPictureMediaSheetPane>());
        QCOMPARE(db.pane<EditPictureMediaSheetPane>()->mediaObject(), shown);
        db.navigation()->goBackInHistory();
        // The gallery on screen after Back may be another object, so pane, view and layer are
        // fetched again. The old pointers must not be used from here on.
        pane = placedGallery(db);
        QVERIFY(pane);
        QTRY_VERIFY(pane->mediaGalleryView()->isVisible());
        QCOMPARE(pane->mediaGalleryView()->scrollYOffset(), scrolled);
        QVERIFY(!pane->mediaGalleryLayer()->currentlyHasPreviewLayer());

        // Escape closes a preview and the scroller moves again.
        view = pane->mediaGalleryView();
        gallery = pane->mediaGalleryLayer();
        MediaGalleryImageLayer *any = gallery->imageLayers().first();
        // Called directly, as the first tile may be scrolled out of view where no click could
        // reach it.
        gallery->imageLayerClicked(any);
        QVERIFY(gallery->currentlyHasPreviewLayer());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!gallery->currentlyHasPreviewLayer());
        QVERIFY(pane->scroller()->isEnabled());
        QTRY_VERIFY(touchBarOf(pane)->items().isEmpty());

        // A click on a holder's label opens its editor. The function chosen again brings its own
        // description, and with it the position (a gallery of a fresh description starts at the top, as
        // above).
        MediaGalleryHolderLayer *label = nullptr;
        // Any label with its centre in view will do; the last one found is used.
        for (MediaGalleryHolderLayer *shown : gallery->holderLayers())
            if (view->rect().contains(inView(shown, shown->bounds().center())))
                label = shown;
        QVERIFY(label);
        // Remembered before the click, because the label belongs to the gallery that is about to
        // be replaced.
        MediaContainer *holder = label->holder();
        QTest::mouseClick(view, Qt::LeftButton, {}, inView(label, label->bounds().center()));
        // There may be no current pane for a moment during the change, hence the null check before
        // the name is read.
        QTRY_VERIFY(db.controller()->currentPaneController()
            && db.controller()->currentPaneController()->functionPaneDescription().functionPaneName()
                != QLatin1String("MediaGalleryPane"));
        QCOMPARE(db.controller()->currentPaneController()->functionPaneDescription().functionPaneName(),
            ObjectEditDescriptions::editorPaneNameForObject(holder));
        QVERIFY(db.chooseFunction(QStringLiteral("MediaGallery")));
        pane = placedGallery(db);
        QVERIFY(pane);
        QCOMPARE(pane->mediaGalleryView()->scrollYOffset(), scrolled);
    }

    void optionsPopoverClosesThePreviewAndChangesTheLook()
    {
        EditorPaneTestDatabase db(QStringLiteral("GalleryLooks"), thirtyPictures);
        QVERIFY(db.chooseFunction(QStringLiteral("MediaGallery")));
        MediaGalleryPane *pane = placedGallery(db);
        QVERIFY(pane);
        MediaGalleryLayer *gallery = pane->mediaGalleryLayer();
        QTRY_VERIFY(pane->mediaGalleryView()->isVisible());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        // Every picture on screen gets its thumbnail.
        QTRY_VERIFY([gallery] {
            // The lambda is called anew on each poll, so it reads the current layers each time.
            const QList<MediaGalleryImageLayer *> layers = gallery->imageLayers();
            return std::all_of(layers.cbegin(), layers.cend(),
                [](MediaGalleryImageLayer *layer) { return layer->hasPicture(); });
        }());

        // Pictures are written only when KW_SCREENSHOT_DIR is set; an ordinary run leaves no
        // files.
        const auto shoot = [&](const QString &name) {
            if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
                compositeWithPopovers(db.window).save(QString::fromLocal8Bit(folder)
                    + QStringLiteral("/gallery_") + name + QStringLiteral(".png"));
        };
        const char *modes[] = {"plain", "kind", "gender"};
        // The loop index is both the stored value of the colouring mode and the position of its
        // name.
        for (int mode = 0; mode < 3; ++mode) {
            pane->setValueForKey(mode, K::ColoringModeKey);
            QCOMPARE(gallery->coloringMode(), mode);
            // A section without a label layer is passed over; where there is a label, its colour
            // must be the one the gallery works out for the section.
            for (const MediaGalleryLayer::Section &section : gallery->sections())
                if (MediaGalleryHolderLayer *label = gallery->holderLayerForMediaContainer(section.holder))
                    QCOMPARE(label->color(), gallery->colorForSection(section));
            // The woman's colour must appear in mode 2 and must not appear in modes 0 and 1, which
            // is why the comparison is itself compared with mode == 2. The count makes sure that
            // Maria's section was really met.
            int women = 0;
            for (const MediaGalleryLayer::Section &section : gallery->sections())
                if (auto *person = dynamic_cast<Person *>(section.holder); person && person->gender() == 1) {
                    ++women;
                    QCOMPARE(
                        gallery->colorForSection(section) == CommonColorsHelper::womanColor(), mode == 2);
                }
            QCOMPARE(women, 1);
            shoot(QString::fromLatin1(modes[mode]));
        }
        pane->setValueForKey(1, K::ColoringModeKey);
        pane->setValueForKey(true, K::IrregularlyRotateImageLayersKey);
        shoot(QStringLiteral("rotated"));

        gallery->imageLayerClicked(gallery->imageLayers().first());
        MediaGalleryPreviewContainerLayer *preview = gallery->currentPreviewContainerLayer();
        QVERIFY(preview);
        // Tiles are 200 wide by default and the test photos 320, so a width above 200 shows that
        // the preview has loaded more than a tile's size.
        QTRY_VERIFY(preview->picture().width() > 200);
        shoot(QStringLiteral("preview"));

        auto *button = db.window->findChild<QWidget *>(QStringLiteral("optionsButton"));
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        // The preview closes within the click, while the popover may open a little later and is
        // polled.
        QVERIFY(!gallery->currentlyHasPreviewLayer());
        QTRY_VERIFY(pane->optionsWidget() && pane->optionsWidget()->isOpen());
        shoot(QStringLiteral("options"));
        // The pin check box's neighbour: sorting by kind, chosen in the popover.
        QWidget *options = pane->optionsController()->optionsPresenter()
            ? static_cast<OptionsPresenter *>(pane->optionsController()->optionsPresenter())->optionsView()
            : nullptr;
        QVERIFY(options);
        auto *byKind = options->findChild<QAbstractButton *>(QStringLiteral("sortByKindButton"));
        QVERIFY(byKind);
        QCOMPARE(byKind->text(), L(K::TextTable, "_MediaGalleryOptions_SortByKind"));
        // The click goes near the left edge, on the button's indicator, because the rest of its
        // width need not react.
        QTest::mouseClick(byKind, Qt::LeftButton, {}, QPoint(8, byKind->height() / 2));
        QCOMPARE(gallery->sortingMode(), 1);
        auto *pictures = options->findChild<QAbstractButton *>(QStringLiteral("showPicturesCheckbox"));
        QVERIFY(pictures && pictures->isChecked());
        // On its box: a check box takes clicks on its box and its text only.
        QTest::mouseClick(pictures, Qt::LeftButton, {}, QPoint(8, pictures->height() / 2));
        // All thirty media are pictures, so hiding pictures empties the gallery. The badge then
        // appears although the database has media.
        QCOMPARE(gallery->mediaLayersCount(), 0);
        QTRY_VERIFY(pane->errorBadgeLayer());
        pane->optionsWidget()->close();
        // The options set here and in the popover were saved to the user defaults. They are
        // removed so that later panes start with the defaults.
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("MediaGalleryPane_V3_showPictures"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("MediaGalleryPane_V3_sortingMode"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("MediaGalleryPane_V3_coloringMode"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("MediaGalleryPane_V3_irregularlyRotateImageLayers"));
    }
};

KW_TEST_MAIN(TestMediaGalleryPane)

#include "tst_mediagallerypane.moc"
