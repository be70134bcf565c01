/*
 * Checks the large title block of an editor, with its bookmark and media headers, by opening real
 * sheets on small model records. Stub blocks supply the title, a form, a row of actions and a
 * parents' bar, and a sheet builds them from the class names listed in its pane. The title stub is
 * steered through static members, since a test has no instance before the sheet makes one; init()
 * resets them before each test. A test therefore sets the statics and the model first, opens the
 * sheet, and then reads geometry, menus or images. Effects of later model changes are awaited in
 * the event loop.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/BaseEditSheetControlFlowContentSubView.h"
#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/EditSheets/BaseLargeTitleContentSubView.h"
#include "app/EditSheets/BaseLargeTitleContentSubViewBookmarkHeaderView.h"
#include "app/EditSheets/BaseLargeTitleContentSubViewMediaHeaderView.h"
#include "app/EditSheets/BorderBarViewButton.h"
#include "app/EditSheets/BorderBarViewConfigurationPopUpButton.h"
#include "app/EditSheets/BorderBarViewPopUpButton.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QBuffer>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

// The title of a person's editor.
class TestPersonTitle : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    using BaseLargeTitleContentSubView::BaseLargeTitleContentSubView;
    // These four are shared by every instance and keep their values between tests, so a test has
    // to set them before its sheet is opened and rely on init() to put them back.
    static inline bool withBookmark = true;
    static inline bool withMedia = false;
    static inline QString subtitle;
    static inline QString titleOverride;
    // Looks the record up afresh on each call, so it follows the content view's root object. It
    // gives null without a content view or when the root is no BaseObject, and title() covers that
    // case with an empty string.
    BaseObject *record() const
    {
        return editSheetViewContentView()
            ? dynamic_cast<BaseObject *>(editSheetViewContentView()->rootObject())
            : nullptr;
    }
    QString title() const override
    {
        // The override wins even when a record is present, which lets a test choose the length of
        // the title without touching the model.
        if (!titleOverride.isEmpty())
            return titleOverride;
        return record() ? record()->objectDescription() : QString();
    }
    QString subTitle() const override { return subtitle; }
    // Null means there is nothing to bookmark, and the tests then expect no bookmark header to
    // exist at all.
    ManagedObject *objectToBookmark() const override { return withBookmark ? record() : nullptr; }
    // A record returned here brings the media header into being even if the record has no picture;
    // in that case the header is expected to exist but stay hidden.
    ManagedObject *objectForMedia() const override { return withMedia ? record() : nullptr; }
};
// Ties the class to its name, so that the string "TestPersonTitle" in a pane's block list leads to
// this block.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestPersonTitle)

// The name block of the screenshot's editor.
class TestNameGrid : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetControlMatrixContentSubView::BaseEditSheetControlMatrixContentSubView;
    QString title() const override { return QStringLiteral("Name"); }
    // Half the width here and half in TestActionsFlow put the two blocks side by side in one row,
    // which the editor test checks through their equal y.
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 numberOfControlColumns() override { return 2; }
    // Has to match the labels and the switch in controlForRow(): five rows mean row indexes 0 to
    // 4, and the label array is indexed by row without a range check.
    qint64 numberOfControlRows() override { return 5; }
    // Column 0 holds the labels and column 1 the control for the same row, so the label order and
    // the cases of the switch must be changed together.
    QWidget *controlForRow(qint64 row, qint64 column) override
    {
        static const char *labels[] = {"First name", "Last name", "Born", "Gender", "Place of birth"};
        if (column == 0)
            return standardLabelTextFieldWithLabel(QString::fromLatin1(labels[row]));
        // Rows 0 to 2 read their text from this person, so the block belongs only in a sheet whose
        // root object is a Person.
        Person *person = dynamic_cast<Person *>(editSheetViewContentView()->rootObject());
        switch (row) {
        case 0:
        case 1: {
            LightBorderedTextField *field = standardTextField();
            field->setText(row == 0 ? person->firstName() : person->lastName());
            return field;
        }
        case 2: {
            LightBorderedDateCheckTextField *date = standardDateTextField();
            // The date control wraps a text field, and the text goes to that inner field, in the
            // form the model stores it.
            date->textFieldForBindings()->setText(person->birthDate());
            return date;
        }
        case 3: {
            auto *menu = new QMenu;
            menu->addAction(QStringLiteral("Male"));
            menu->addAction(QStringLiteral("Female"));
            menu->addAction(QStringLiteral("Unknown"));
            return standardPopUpButtonWithMenu(menu);
        }
        // With five rows only row 4, the place of birth, gets here. Its text is fixed and does not
        // come from the person.
        default: {
            LightBorderedAutoCompletitionComboBox *box = standardAutoCompletitionComboBox();
            box->setEditText(QStringLiteral("Bremen, Germany"));
            return box;
        }
        }
    }
    float percentageWidthOfColumn(qint64 column, qint64 width) override
    {
        // Both this and the frame below use the base class's label column layout, so the widths
        // and the frames inside them follow the same rules.
        return labelColumnPercentageWidthOfColumn(column, width);
    }
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64, qint64 column) override
    {
        return labelColumnControlFrame(control, bounds, column);
    }
};
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestNameGrid)

// The actions row of the screenshot's editor.
class TestActionsFlow : public BaseEditSheetControlFlowContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetControlFlowContentSubView::BaseEditSheetControlFlowContentSubView;
    QString title() const override { return QStringLiteral("Actions"); }
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    // Builds one button per title and icon pair, in the order of the list. The flow view places
    // them afterwards; no geometry is set here.
    QList<QWidget *> generateControlViews() override
    {
        const QList<QPair<QString, QString>> actions {
            {QStringLiteral("Add Father"), QStringLiteral("Person")},
            {QStringLiteral("Add Partner"), QStringLiteral("Family")},
            {QStringLiteral("Add Source"), QStringLiteral("Source")},
            {QStringLiteral("Add Picture"), QStringLiteral("Media")},
            {QStringLiteral("More"), QStringLiteral("MoreMaskIcon")}};
        QList<QWidget *> views;
        for (const auto &[title, icon] : actions) {
            // The base type lets both kinds of button share the title and icon calls after the
            // branch.
            BaseEditSheetControlFlowContentSubView_BaseIconButton *button = nullptr;
            // The title text doubles as the switch between the two kinds, so renaming this entry
            // in the list alone would turn the pop-up into a plain action button.
            if (title == QLatin1String("More")) {
                auto *popUp = new BaseEditSheetControlFlowContentSubView_PopupIconButton;
                auto *menu = new QMenu;
                menu->addAction(QStringLiteral("Add Mother"));
                popUp->setMenu(menu);
                button = popUp;
            } else {
                button = new BaseEditSheetControlFlowContentSubView_ActionIconButton;
            }
            button->setTitle(title);
            button->setIcon(BRDrawing_ImagesHelper::imageNamed(icon));
            views.append(button);
        }
        return views;
    }
};
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestActionsFlow)

// The parents' bar above a person's editor.
class TestParentsBar : public BaseEditSheetBorderBarView
{
    Q_OBJECT
public:
    using BaseEditSheetBorderBarView::BaseEditSheetBorderBarView;
    // Filled by buildContentViews() and read by layoutSubviewsForWidth(), so building has to come
    // first; until then the list is empty and configuration is null.
    QList<BorderBarViewButton *> buttons;
    BorderBarViewConfigurationPopUpButton *configuration = nullptr;
    void buildContentViews() override
    {
        // The bar is the parent of its buttons, so they are deleted together with it.
        auto *father = new BorderBarViewButton(this);
        father->setTitle(QStringLiteral("Father: Karl Amsel"));
        auto *mother = new BorderBarViewPopUpButton(this);
        mother->setTitle(QStringLiteral("Add Mother…"));
        mother->setMenu(new QMenu);
        buttons = {father, mother};
        configuration = new BorderBarViewConfigurationPopUpButton(this);
    }
    void layoutSubviewsForWidth(qint64 width) override
    {
        // The height of the bar is the reference for centring everything vertically;
        // requiredHeightForWidth() reports the same value.
        const int tile = int(borderBarViewsHeight());
        // Starting at -8 cancels the gap that the loop adds after the last button. Widths of 100
        // and 120 give -8 + 108 + 128 = 228, which is 100 + 8 + 120.
        int total = -8;
        for (BorderBarViewButton *button : std::as_const(buttons))
            total += button->requiredSize().width() + 8;
        // Centres the row: a bar 780 wide and a total of 228 start at 276. When the buttons need
        // more than the width, x turns negative and the row sticks out on both sides.
        int x = int(width - total) / 2;
        for (BorderBarViewButton *button : std::as_const(buttons)) {
            const QSize size = button->requiredSize();
            button->setGeometry(x, (tile - size.height()) / 2, size.width(), size.height());
            x += size.width() + 8;
        }
        // A 16 by 16 button that ends 10 short of the right edge, as 26 is 16 + 10. In a bar 40
        // high its top is at (40 - 16) / 2 = 12. It takes no part in centring the other buttons.
        configuration->setGeometry(int(width) - 26, (tile - 16) / 2, 16, 16);
    }
    qint64 requiredHeightForWidth(qint64) override { return borderBarViewsHeight(); }
};

namespace {

// Opens a sheet on the title block. Building the fixture and opening it are separate steps, so a
// test can still change the records, the pane and the statics in between.
struct OpenTitle : OpenSheet
{
    explicit OpenTitle(bool readOnly = false, const QStringList &blocks = {QStringLiteral("TestPersonTitle")})
    {
        pane.blockNames = blocks;
        pane.readOnly = readOnly;
        // Together with the last name that personA already has, this gives the "Marie Amsel"
        // expected in the bookmark lists.
        personA->setFirstName(QStringLiteral("Marie"));
    }
    void open(ManagedObject *root) { show(root); }
    TestPersonTitle *title() const { return block<TestPersonTitle>(); }
    // Searches on every call instead of keeping a pointer, because a rebuild replaces the title
    // block and its headers. Null means no title block or no such header.
    BaseLargeTitleContentSubViewBookmarkHeaderView *bookmark() const
    {
        return title() ? title()->findChild<BaseLargeTitleContentSubViewBookmarkHeaderView *>() : nullptr;
    }
    BaseLargeTitleContentSubViewMediaHeaderView *media() const
    {
        return title() ? title()->findChild<BaseLargeTitleContentSubViewMediaHeaderView *>() : nullptr;
    }
};

// A small portrait-like picture: a figure on a light ground.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(214, 222, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 140, 160));
    // The head: for 300 by 200 a circle of radius 40 around (150, 76).
    painter.drawEllipse(QPointF(width / 2.0, height * 0.38), height * 0.2, height * 0.2);
    // The shoulders: for 300 by 200 an ellipse around (150, 210) with radii 84 and 90. It starts
    // at y 120, just under the head's lower edge at 116, and the image's bottom edge cuts it off
    // at 200.
    painter.drawEllipse(QPointF(width / 2.0, height * 1.05), height * 0.42, height * 0.45);
    // Painting has to end before the image is saved, so that the painter no longer holds it.
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    // The buffer writes straight into data, and it must be open for writing before save() can use
    // it as a device.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The 300 by 200 size matters to the callers: the thumbnail test derives its expected 128 by 85
// from it.
MediaPicture *addPicture(ManagedObjectContext &context, Person *person)
{
    auto *picture = context.insertNew<MediaPicture>();
    picture->setPictureData(pngOfSize(300, 200));
    person->addMedia(picture);
    return picture;
}

// Holds copies of the texts, so a test can compare them after the menu has closed.
// bookmarksEnabled is true only if every entry of the submenu is enabled, and stays true when
// there is no submenu.
struct MenuContents
{
    QStringList items;
    QStringList bookmarks;
    bool bookmarksEnabled = true;
};

// What the open menu offers; then runs choose on it and closes it.
MenuContents readMenu(QMenu *menu, const std::function<void(QMenu *, QMenu *)> &choose = {})
{
    MenuContents contents;
    QMenu *bookmarks = nullptr;
    for (QAction *action : menu->actions()) {
        // A separator has an empty text, which is why the expected lists carry a QString()
        // wherever the menu is divided.
        contents.items.append(action->text());
        // The submenu is recognised by having a menu, not by its title; with several submenus the
        // last one would be taken.
        if (action->menu())
            bookmarks = action->menu();
    }
    if (bookmarks) {
        for (QAction *action : bookmarks->actions()) {
            contents.bookmarks.append(action->text());
            contents.bookmarksEnabled = contents.bookmarksEnabled && action->isEnabled();
        }
    }
    // Runs after the texts are collected, so the result shows the menu as it was offered and not
    // as a choice changed it. The second argument is null when no submenu was found.
    if (choose)
        choose(menu, bookmarks);
    // A menu that runs its own event loop would hold up the click that opened it, so it has to be
    // closed here before the test can go on.
    menu->close();
    return contents;
}

// Clicks the header and answers what its menu offered, or nullopt when none opened.
std::optional<MenuContents> clickForMenu(
    QWidget *header, QObject *context, const std::function<void(QMenu *, QMenu *)> &choose = {})
{
    std::optional<MenuContents> contents;
    bool looked = false;
    // Queued before the click, because a menu with its own event loop would not let mouseClick()
    // return. The timer then fires inside that loop and reads the popup from there.
    QTimer::singleShot(0, context, [&] {
        looked = true;
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            contents = readMenu(menu, choose);
    });
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(30, 30));
    // Needed for a click that opens nothing: mouseClick() returns before the timer has fired.
    // Waiting here also keeps the local variables alive, which the callback captures by reference.
    runLoopUntil([&] { return looked; });
    return contents;
}

// Looks only at the menu's own entries and not into submenus, so a bookmark has to be looked up in
// the bookmarks menu itself. The text must match exactly; callers trigger the result straight
// away.
QAction *actionWithText(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void keepScreenshot(const QImage &picture, const QString &name)
{
    // Without the variable nothing is written. The folder has to exist already, because saving an
    // image does not create it.
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + name);
}

} // namespace

// Qt Test runs each private slot as a test, calls init() before every one of them and for every
// data row, and takes the rows from the slot of the same name ending in _data.
class TestEditSheetTitle : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetSheetSettings();
        TestPersonTitle::withBookmark = true;
        TestPersonTitle::withMedia = false;
        TestPersonTitle::subtitle.clear();
        TestPersonTitle::titleOverride.clear();
    }

    void heightAndTitlePlaceFollowTheHeaders_data()
    {
        QTest::addColumn<bool>("bookmark");
        QTest::addColumn<bool>("media");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("margin");
        // With no header the title line of 36 has 24 above and 24 below, hence 84. A visible
        // header raises the height to 100, and the wider one sets the margin: 76 for the bookmark,
        // 100 for the picture.
        QTest::newRow("no headers") << false << false << false << 84 << 0;
        QTest::newRow("bookmark") << true << false << false << 100 << 76;
        QTest::newRow("media without a picture") << false << true << false << 84 << 0;
        QTest::newRow("media with a picture") << false << true << true << 100 << 100;
        QTest::newRow("both") << true << true << true << 100 << 100;
    }

    void heightAndTitlePlaceFollowTheHeaders()
    {
        QFETCH(bool, bookmark);
        QFETCH(bool, media);
        QFETCH(bool, picture);
        QFETCH(int, height);
        QFETCH(int, margin);
        TestPersonTitle::withBookmark = bookmark;
        TestPersonTitle::withMedia = media;
        OpenTitle open;
        // The picture is added before the sheet opens, so this covers the first layout; adding one
        // to an open sheet is covered by the next test.
        if (picture)
            addPicture(open.context, open.personA);
        open.open(open.personA);
        TestPersonTitle *title = open.title();
        QVERIFY(title);
        QCOMPARE(title->requiredHeightForWidth(600), height);
        QCOMPARE(title->height(), height);
        QCOMPARE(open.bookmark() != nullptr, bookmark);
        // The media header depends on the record being offered, not on a picture, so it is
        // expected in the row without a picture too.
        QCOMPARE(open.media() != nullptr, media);
        // Equal margins keep the title centred over the whole block.
        QCOMPARE(title->rectForTitle(), QRect(margin, 24, title->width() - 2 * margin, 36));
        if (bookmark)
            QCOMPARE(open.bookmark()->geometry(), QRect(title->width() - 76, 0, 76, 100));
        if (media && picture) {
            QCOMPARE(open.media()->geometry(), QRect(0, height - 100, 100, 100));
            // Until the editors have a media box, a click on the picture has nowhere to go.
            const int scrolled = open.sheet()->currentScrollView()->verticalScrollBar()->value();
            QTest::mouseClick(open.media(), Qt::LeftButton, {}, QPoint(50, 50));
            QCOMPARE(open.sheet()->currentScrollView()->verticalScrollBar()->value(), scrolled);
        }
    }

    void firstPictureShowsTheMediaHeaderAndTheLastHidesIt()
    {
        TestPersonTitle::withBookmark = false;
        TestPersonTitle::withMedia = true;
        OpenTitle open;
        open.open(open.personA);
        TestPersonTitle *title = open.title();
        // The header is created at once but hidden while there is no picture, and it takes no
        // room: the height stays at 84.
        QVERIFY(open.media()->isHidden());
        QCOMPARE(title->height(), 84);
        MediaPicture *picture = addPicture(open.context, open.personA);
        // The sheet is not rebuilt by the test; the header has to notice the change of the
        // person's media itself, some time later, so each effect is waited for.
        KW_RUN_UNTIL(!open.media()->isHidden());
        KW_RUN_UNTIL(title->height() == 100);
        // The thumbnail keeps the picture's proportions inside 128 points.
        QCOMPARE(open.media()->image().size(), QSize(128, 85));
        QCOMPARE(title->rectForTitle().x(), 100);
        open.personA->removeMedia(picture);
        KW_RUN_UNTIL(open.media()->isHidden());
        KW_RUN_UNTIL(title->height() == 84);
        QCOMPARE(title->rectForTitle().x(), 0);
    }

    void subtitleMovesTheTitleUp()
    {
        TestPersonTitle::subtitle = QStringLiteral("born 1901 in Bremen");
        OpenTitle open;
        open.open(open.personA);
        // The title moves from 24 to 12. Its 36 points then end at 48, exactly where the subtitle
        // line of 14 begins, with the same x and width.
        QCOMPARE(open.title()->rectForTitle().y(), 12);
        const QRect title = open.title()->rectForTitle();
        QCOMPARE(open.title()->rectForSubTitle(), QRect(title.x(), 48, title.width(), 14));
    }

    void longTitlesShrinkButNotBelow13_data()
    {
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("atFloor");
        // One, four and forty repeats give titles of 10, 43 and 439 characters. The middle row has
        // to end strictly between the full size and the floor, so it shows that the shrinking is
        // gradual.
        QTest::newRow("short") << 1 << false << false;
        QTest::newRow("long") << 4 << true << false;
        QTest::newRow("very long") << 40 << true << true;
    }

    void longTitlesShrinkButNotBelow13()
    {
        QFETCH(int, repeats);
        QFETCH(bool, shrunk);
        QFETCH(bool, atFloor);
        TestPersonTitle::titleOverride = QStringLiteral("Wilhelmina ").repeated(repeats).trimmed();
        OpenTitle open;
        open.open(open.personA);
        const int size = open.title()->fontForTitle().pixelSize();
        // 30 is the size of a title that fits, so anything smaller counts as shrunk; 13 is the
        // smallest size allowed, however long the text is.
        QCOMPARE(size < 30, shrunk);
        QVERIFY(size >= 13);
        QCOMPARE(size == 13, atFloor);
        // The data tag becomes part of the file name with its spaces replaced, so "very long" is
        // kept as title-very-long.png.
        keepScreenshot(open.title()->grab().toImage(),
            QStringLiteral("title-%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    void bookmarkMenuOffers_data()
    {
        QTest::addColumn<bool>("family");
        QTest::addColumn<bool>("isStartPerson");
        QTest::addColumn<bool>("othersBookmarked");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("bookmarks");
        QTest::addColumn<QString>("image");
        QTest::newRow("nothing bookmarked")
            << false << false << false
            << QStringList {QStringLiteral("Add Bookmark"), QStringLiteral("Set as Start Person"), QString(),
                   QStringLiteral("Mark as Private"), QString(), QStringLiteral("Bookmarks")}
            << QStringList {QStringLiteral("No Bookmarks")}
            << QStringLiteral("EditSheetViewNoBookmarkNoStartPerson.png");
        // A family bookmarked too does not join the persons.
        QTest::newRow("start person among bookmarks")
            << false << true << true
            << QStringList {QStringLiteral("Remove Bookmark"), QString(), QStringLiteral("Mark as Private"),
                   QString(), QStringLiteral("Bookmarks")}
            << QStringList {QStringLiteral("Marie Amsel"), QStringLiteral("Brandt")}
            << QStringLiteral("EditSheetViewBookmarkStartPerson.png");
        // Only persons can be the start person; a family's bookmarks are families.
        QTest::newRow("family") << true << true << true
                                << QStringList {QStringLiteral("Add Bookmark"), QString(),
                                       QStringLiteral("Mark as Private"), QString(),
                                       QStringLiteral("Bookmarks")}
                                << QStringList {QStringLiteral("Brandt")}
                                << QStringLiteral("EditSheetViewNoBookmarkNoStartPerson.png");
    }

    void bookmarkMenuOffers()
    {
        QFETCH(bool, family);
        QFETCH(bool, isStartPerson);
        QFETCH(bool, othersBookmarked);
        QFETCH(QStringList, items);
        QFETCH(QStringList, bookmarks);
        QFETCH(QString, image);
        OpenTitle open;
        if (isStartPerson)
            open.context.setStartPerson(open.personA);
        // Created in every row but never bookmarked. That is why the family row still offers "Add
        // Bookmark" although other records are bookmarked.
        Family *edited = open.context.createNewFamily();
        if (othersBookmarked) {
            open.personA->setIsBookmarked(true);
            open.personB->setIsBookmarked(true);
            Family *other = open.context.createNewFamily();
            // The family has only this man, and his name is what its entry in the bookmarks
            // submenu shows.
            other->setMan(open.personB);
            other->setIsBookmarked(true);
        }
        // The cast gives both branches a common type; a Family pointer and a Person pointer have
        // none of their own in a conditional expression.
        open.open(family ? static_cast<ManagedObject *>(edited) : open.personA);
        const std::optional<MenuContents> menu = clickForMenu(open.bookmark(), this);
        QVERIFY(menu);
        QCOMPARE(menu->items, items);
        QCOMPARE(menu->bookmarks, bookmarks);
        // The only entry of an empty list, "No Bookmarks", has to be disabled so that it cannot be
        // chosen, while real bookmarks are enabled.
        QCOMPARE(menu->bookmarksEnabled, othersBookmarked);
        QCOMPARE(open.bookmark()->imageNameForState(), image);
    }

    void bookmarkingFromTheMenuRedrawsAndUndoes()
    {
        OpenTitle open;
        open.open(open.personA);
        BaseLargeTitleContentSubViewBookmarkHeaderView *header = open.bookmark();
        // Lets the paints caused by opening the sheet pass, so they are not taken for a reaction
        // to the bookmark.
        runLoopFor(20);
        int paints = 0;
        // Counts paint events on their way to the header. Returning false passes every event on,
        // so the header still draws itself.
        struct PaintCounter : QObject
        {
            int *count;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*count;
                return false;
            }
        } counter;
        counter.count = &paints;
        header->installEventFilter(&counter);
        const QImage before = header->grab().toImage();
        // grab() paints the header too, so the count is set back after it. The same reset comes
        // before the undo below.
        paints = 0;

        QVERIFY(clickForMenu(header, this,
            [](QMenu *menu, QMenu *) { actionWithText(menu, QStringLiteral("Add Bookmark"))->trigger(); }));
        QVERIFY(open.personA->isBookmarked());
        QCOMPARE(header->imageNameForState(), QStringLiteral("EditSheetViewBookmarkNoStartPerson.png"));
        KW_RUN_UNTIL(paints > 0);
        QVERIFY(header->grab().toImage() != before);

        // One undo takes the bookmark away again, and the header follows.
        runLoopFor(20);
        paints = 0;
        open.context.undoManager()->undo();
        QVERIFY(!open.personA->isBookmarked());
        KW_RUN_UNTIL(paints > 0);
        // Compares the pixels with the picture taken at the start, so the undo has to restore the
        // whole look of the header and not only the model's flag.
        QCOMPARE(header->grab().toImage(), before);

        // Private and start person go the same way.
        QVERIFY(clickForMenu(header, this, [](QMenu *menu, QMenu *) {
            actionWithText(menu, QStringLiteral("Mark as Private"))->trigger();
        }));
        QVERIFY(open.personA->isPrivate());
        QVERIFY(clickForMenu(header, this, [](QMenu *menu, QMenu *) {
            actionWithText(menu, QStringLiteral("Set as Start Person"))->trigger();
        }));
        QCOMPARE(open.context.startPerson(), open.personA);
        // The name speaks of the bookmark and the start person only; marking the person as private
        // does not change it.
        QCOMPARE(header->imageNameForState(), QStringLiteral("EditSheetViewNoBookmarkStartPerson.png"));
        header->removeEventFilter(&counter);
    }

    void choosingABookmarkAsksTheHostToSelectIt()
    {
        OpenTitle open;
        open.personB->setIsBookmarked(true);
        open.open(open.personA);
        QVERIFY(clickForMenu(open.bookmark(), this, [](QMenu *, QMenu *bookmarks) {
            actionWithText(bookmarks, QStringLiteral("Brandt"))->trigger();
        }));
        // Choosing a bookmark only asks the host. No callback is set yet, so the pane just records
        // the request.
        QCOMPARE(open.pane.selectionRequests, QList<ManagedObject *> {open.personB});

        // A host that shows the chosen object at once replaces the header while its menu closes.
        EditSheetView *sheet = open.sheet();
        // Waits for the rebuild inside the callback, while the menu's action is still being
        // handled. The header that opened the menu is thus replaced before its own click has
        // finished.
        open.pane.selected = [sheet](ManagedObject *object) {
            sheet->rebuildWithRootObject(object);
            QVERIFY(runLoopUntil([&] { return !sheet->isRebuildPending(); }));
        };
        QVERIFY(clickForMenu(open.bookmark(), this, [](QMenu *, QMenu *bookmarks) {
            actionWithText(bookmarks, QStringLiteral("Brandt"))->trigger();
        }));
        // Fetches the title again on each pass, since the one from before the rebuild is gone, and
        // allows for a moment without any title.
        KW_RUN_UNTIL(open.title() && open.title()->title() == QStringLiteral("Brandt"));
        QVERIFY(open.bookmark());
        QCOMPARE(open.bookmark()->objectToBookmark(), open.personB);
    }

    void readOnlyBookmarkOpensNothing()
    {
        // A read-only sheet still shows the bookmark header, so its state can be seen, but a click
        // must neither open a menu nor change the person.
        OpenTitle open(true);
        open.open(open.personA);
        QVERIFY(open.bookmark());
        QVERIFY(!clickForMenu(open.bookmark(), this));
        QVERIFY(!open.personA->isBookmarked());
    }

    void headerTracksTheMouse()
    {
        OpenTitle open;
        open.open(open.personA);
        BaseLargeTitleContentSubViewBookmarkHeaderView *header = open.bookmark();
        // The events are sent by hand, so the result does not depend on where the real pointer is.
        // The first leave sets a known state in case the pointer already rests on the header.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(header, &leave);
        QVERIFY(!header->mouseIsInside());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), header->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(header, &enter);
        QVERIFY(header->mouseIsInside());
        QApplication::sendEvent(header, &leave);
        QVERIFY(!header->mouseIsInside());
    }

    // An editor as a user sees it: the parents' bar, the large title with its bookmark, a form and a
    // row of actions. Set KW_SCREENSHOT_DIR to keep the picture.
    void editorWithTitleFormBarAndActions()
    {
        TestPersonTitle::subtitle = QStringLiteral("born 12 March 1901 in Bremen");
        OpenTitle open(false,
            {QStringLiteral("TestPersonTitle"), QStringLiteral("TestNameGrid"),
                QStringLiteral("TestActionsFlow")});
        // Set after the fixture is made but before open(), which is early enough because the title
        // block reads it only once the sheet builds it.
        TestPersonTitle::withMedia = true;
        open.personA->setBirthDate(QStringLiteral("12 MAR 1901"));
        open.personA->setIsBookmarked(true);
        open.personA->setIsPrivate(true);
        open.context.setStartPerson(open.personA);
        addPicture(open.context, open.personA);
        // The pane calls this to get its top bar, and every call hands out a new one.
        open.pane.makeTopBar = [] {
            return new TestParentsBar;
        };
        open.window.resize(780, 560);
        open.open(open.personA);
        KW_RUN_UNTIL(open.sheet()->topBorderView());
        runLoopFor(50);
        auto *bar = qobject_cast<TestParentsBar *>(open.sheet()->topBorderView());
        QVERIFY(bar);
        // The 40 comes from the bar's own requiredHeightForWidth(), which ignores the width.
        QCOMPARE(bar->height(), 40);
        auto *grid = open.block<TestNameGrid>();
        auto *flow = open.block<TestActionsFlow>();
        QVERIFY(grid && flow);
        // The title row first, then the form beside the actions.
        QVERIFY(grid->y() >= open.title()->y() + open.title()->height());
        QCOMPARE(flow->y(), grid->y());
        QVERIFY(flow->x() > grid->x() + grid->width());
        // Every action fits the block, lines centred.
        for (QWidget *button : flow->currentControlViews()) {
            QVERIFY(button->x() >= 0);
            QVERIFY(button->x() + button->width() <= flow->width());
        }
        const QImage picture = open.window.grab().toImage();
        keepScreenshot(picture, QStringLiteral("editor-title-form-bar-actions.png"));
        QVERIFY(!picture.isNull());
    }
};

// The .moc include after it holds the meta-object code for the Q_OBJECT classes declared in this
// source, so it has to stay below all of them.
KW_TEST_MAIN(TestEditSheetTitle)
#include "tst_editsheettitle.moc"
