/*
 * Runs the editor for one book: it resolves the book from the pane's description, owns the
 * controller that works on it, and lays out a preview beside the outline list. The bottom bar's
 * menus end in small forwarding methods that hand each new chapter or section to the list, which
 * decides where it goes. Configuration sheets are picked by matching an item's entity names
 * against a fixed order of tests. The controller gets the list as its delegate only once the pane
 * has been added, and loses it again on removal and in teardown, before the controller itself is
 * destroyed.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarSpacer.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListItemViews.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewContentView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QMenu>
#include <QMetaObject>

KW_REGISTER_FUNCTION_PANE(BookEditorPane)

namespace {
namespace K = BookEditorKeys;

QString text(const char *key)
{
    return L(QString::fromLatin1(K::TextTable), QString::fromLatin1(key));
}

QString latin(const char *value)
{
    return QString::fromLatin1(value);
}

// Fits the image into the given box without distorting it: a 44x22 image in a 22x22 box becomes
// 22x11. A null image gives an empty icon, so the menu entry simply shows its text.
QIcon sizedIcon(const QImage &image, const QSize &size)
{
    if (image.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// A heading inside a menu is an ordinary action that is disabled, so it shows its text but can't
// be chosen.
QAction *addSubtitle(QMenu *menu, const char *key)
{
    QAction *subtitle = menu->addAction(text(key));
    subtitle->setEnabled(false);
    return subtitle;
}

// Lists the entity's own name first, then its ancestors up to the root.
// configurationSheetClassName relies on that order: the first name stands for the exact entity, a
// name further back for inheritance. A null object gives an empty list.
QStringList entityChainOf(const ManagedObject *object)
{
    QStringList chain;
    for (const EntityDescription *entity = object ? object->entity() : nullptr; entity;
         entity = entity->superentity())
        chain << entity->name();
    return chain;
}

// The same kind of chain for Qt classes: the object's own class first, then each superclass. The
// names are those moc recorded, so a class inside a namespace would appear with its qualified
// name.
QStringList classChainOf(const QMetaObject *meta)
{
    QStringList chain;
    for (; meta; meta = meta->superClass())
        chain << QString::fromLatin1(meta->className());
    return chain;
}
} // namespace

// Without a live book the constructor stops early and the pane has no controller; book() is then
// null, the pop-up buttons give no menu and the list is never connected.
BookEditorPane::BookEditorPane(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
    , m_buttonBarPopUpMenuItemIconSize(22, 22)
    , m_layout(this, latin(K::PreviewName), latin(K::ContentsListName), latin(K::ContentsSplitter))
{
    Book *book = bookOfDescription(description);
    if (!book)
        return;
    m_bookController = std::make_unique<BookController>(book, description.managedObjectContext());
    // The remembered selection is stored under the book's own object ID, so each book keeps its
    // own last selected item.
    const QString remembered = description.localFunctionPaneAttribute(book->objectIDString()).toString();
    if (!remembered.isEmpty() && description.managedObjectContext()) {
        // The stored ID may no longer lead to a usable item, so the result must be a book item and
        // still alive. It is only kept here, because the list that could select it does not exist
        // yet; pathPaneContainerControllerDidFinishAddingPane reveals it.
        auto *item =
            dynamic_cast<BookBaseItem *>(description.managedObjectContext()->objectForID(remembered));
        if (item && item->isAlive())
            m_lastSelectedBookItem = item;
    }
}

BookEditorPane::~BookEditorPane()
{
    // Inside a destructor this call runs this class's teardown even if a subclass overrides it. It
    // has to cope with having run before, since the pane may already have been torn down.
    teardown();
}

// Gives null when the attribute is absent, holds something other than a book, or names a book that
// has been deleted. The constructor and the pane's title both go through this check.
Book *BookEditorPane::bookOfDescription(const FunctionPaneDescription &description)
{
    auto *book = dynamic_cast<Book *>(kvcObject(description.localFunctionPaneAttribute(latin(K::BookKey))));
    return book && book->isAlive() ? book : nullptr;
}

// Joins the pane's name and the book's title with a colon. A missing book and a book with an empty
// title both show the text for an unnamed book, so the part after the colon is not left blank.
QString BookEditorPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    Book *book = bookOfDescription(description);
    const QString title = book ? book->title() : QString();
    return L(latin(K::TextTable), QStringLiteral("_Books_BookEditorPaneName")) + QStringLiteral(": ")
        + (title.isEmpty() ? L(latin(K::TextTable), QStringLiteral("_Books_UnnamedBook")) : title);
}

QImage BookEditorPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BooksPaneIcon"));
}

Book *BookEditorPane::book() const
{
    return m_bookController ? m_bookController->book() : nullptr;
}

// Looks the list up in the container on each call instead of keeping a pointer. Callers must
// accept null, which is the answer while there is no content view or no list in it.
BookContentsListSubViewController *BookEditorPane::bookContentsListSubViewController() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<BookContentsListSubViewController *>(
               container->functionPaneSubViewControllerWithName(latin(K::ContentsListName)))
                     : nullptr;
}

BookPreviewViewSubViewController *BookEditorPane::bookPreviewViewSubViewController() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<BookPreviewViewSubViewController *>(
               container->functionPaneSubViewControllerWithName(latin(K::PreviewName)))
                     : nullptr;
}

// The zoom is stored as a percentage, so 100 means actual size; the other keys are left to the
// base class.
QVariant BookEditorPane::defaultValueForKey(const QString &key) const
{
    if (key == QLatin1String(K::ZoomKey))
        return 100;
    return BaseOptionsFunctionPaneController::defaultValueForKey(key);
}

// MARK: configuration sheets

BookEditorPane::SheetChoiceFacts BookEditorPane::sheetChoiceFactsForItem(BookBaseItem *item)
{
    // Reduces the item to plain strings and a flag, so that configurationSheetClassName can choose
    // without touching the model. A null item leaves the facts empty, which leads to no sheet.
    SheetChoiceFacts facts;
    if (!item)
        return facts;
    facts.entityChain = entityChainOf(item);
    facts.type = item->type();
    if (auto *chart = dynamic_cast<BookDiagramReportGeneratorSection *>(item)) {
        if (auto *generator = dynamic_cast<DiagramReportGenerator *>(chart->reportGenerator())) {
            // The flag is set as soon as the section has a diagram report generator, even if that
            // has no diagram yet. The class chain then stays empty and the choice ends at the
            // person chart sheet.
            facts.hasChartGenerator = true;
            if (BaseDiagramGenerator *diagram = generator->diagramGenerator())
                facts.chartGeneratorClassChain = classChainOf(diagram->metaObject());
        }
    }
    return facts;
}

// Returns the sheet's class name, or an empty string when the item has none. The first matching
// test wins, so the order matters: moving a general entity ahead of a more particular one would
// hide the latter's sheet.
QString BookEditorPane::configurationSheetClassName(const SheetChoiceFacts &facts)
{
    // Matches the entity itself or any ancestor, so an entity derived from BookChapter gets the
    // chapter sheet too.
    const auto is = [&facts](const char *entity) {
        return facts.entityChain.contains(latin(entity));
    };
    // Matches only the item's own entity, the front of the chain. The emptiness test comes first
    // because first() must not be called on an empty list.
    const auto isExactly = [&facts](const char *entity) {
        return !facts.entityChain.isEmpty() && facts.entityChain.first() == QLatin1String(entity);
    };
    if (facts.entityChain.isEmpty() || is("Book"))
        return QString();
    if (is("BookChapter"))
        return latin(K::ChapterSheet);
    if (is("BookPersonSection"))
        return latin(K::PersonSectionSheet);
    if (is("BookFamilySection"))
        return latin(K::FamilySectionSheet);
    // Only the two classes themselves: a subclass has a sheet of its own further down, or none.
    if (isExactly("BookFamilyBasedReportGeneratorSection")
        || isExactly("BookPersonBasedReportGeneratorSection"))
        return latin(K::ObjectBasedSectionSheet);
    if (is("BookGenericReportGeneratorSection")) {
        // The type is compared with each entry in turn: "BookCommentType" fails on the
        // introduction entry, matches the second and gives the comment sheet. A type that is not
        // in the table, or an empty one, falls through to the general sheet below.
        static const QList<std::pair<const char *, const char *>> byType = {
            {"BookIntroductionType", K::IntroductionSheet}, {"BookCommentType", K::CommentSheet},
            {"BookTitlePageType", K::TitlePageSheet}, {"BookMediaPageType", K::MediaPageSheet}};
        for (const auto &[type, sheet] : byType) {
            if (facts.type == QLatin1String(type))
                return latin(sheet);
        }
        return latin(K::GenericSectionSheet);
    }
    if (is("BookBaseObjectsBasedReportGeneratorSection"))
        return latin(K::ObjectsBasedSectionSheet);
    // A diagram section without a chart generator skips this block and gets no sheet. With one,
    // the generator's whole class chain is searched, so a subclass of the relationship diagram
    // still gets the relationship sheet.
    if (is("BookDiagramReportGeneratorSection") && facts.hasChartGenerator) {
        const auto chartIs = [&facts](const char *name) {
            return facts.chartGeneratorClassChain.contains(latin(name));
        };
        if (chartIs("RelationshipDiagramGenerator"))
            return latin(K::RelationshipChartSheet);
        if (chartIs("StatisticsDiagramGenerator"))
            return latin(K::StatisticsChartSheet);
        if (chartIs("NameDistributionDiagramGenerator") || chartIs("TimelineDiagramGenerator"))
            return latin(K::ChartSheet);
        // The fallback for the remaining charts, including a generator whose diagram is missing
        // and whose class chain is therefore empty.
        return latin(K::PersonChartSheet);
    }
    return QString();
}

// Makes a new sheet on each call, and null when the item has no sheet. The caller has to let go of
// the result, as openConfigurationSheetForBookItem does with release().
BaseSheet *BookEditorPane::configurationSheetForBookItem(BookBaseItem *item) const
{
    const QString name = configurationSheetClassName(sheetChoiceFactsForItem(item));
    // A sheet that is not built yet opens nothing.
    if (name.isEmpty() || !ClassRegistry::canCreate<BaseSheet, BookBaseItem *, BookController *>(name))
        return nullptr;
    return ClassRegistry::create<BaseSheet, BookBaseItem *, BookController *>(
        name, item, m_bookController.get());
}

// Returns false when there is nothing to configure, so the caller can tell that no sheet opened.
// Without a given window the sheet goes to the window that holds the pane's content view.
bool BookEditorPane::openConfigurationSheetForBookItem(BookBaseItem *item, QWidget *window) const
{
    BaseSheet *sheet = configurationSheetForBookItem(item);
    if (!sheet)
        return false;
    if (!window)
        window = contentView() ? contentView()->window() : nullptr;
    sheet->openAsSheetModalForWindow(window);
    // Released only after the sheet has been opened; the early return above has no sheet to
    // release.
    sheet->release();
    return true;
}

// The list makes the row's view if it is not there yet, so options can open for a row that has not
// been shown. Without a list, a row or a view nothing happens.
void BookEditorPane::showOptionsForBookItem(BookBaseItem *item, QWidget *attachedToView)
{
    BookContentsListSubViewController *list = bookContentsListSubViewController();
    if (BookContentsListBaseItemView *view = list ? list->viewForBookItem(item) : nullptr)
        view->openOptionsAttachedToView(attachedToView);
}

void BookEditorPane::showStyleOptionsForBookItem(BookBaseItem *item, QWidget *attachedToView)
{
    BookContentsListSubViewController *list = bookContentsListSubViewController();
    // Only the row views of diagram sections have style options; for another kind of row the cast
    // gives null and the call does nothing.
    auto *view = list
        ? dynamic_cast<BookContentsListDiagramReportGeneratorItemView *>(list->viewForBookItem(item))
        : nullptr;
    if (view)
        view->openStyleOptionsAttachedToView(attachedToView);
}

// The Touch Bar mirrors the preview's option and configuration buttons, so a change in those means
// the strip has to be made again.
void BookEditorPane::overlayButtonsStateChanged()
{
    updateTouchBar();
}

// MARK: layout

bool BookEditorPane::manuallyCreateContentView()
{
    // The content view has to be a FunctionPaneContainerView: both sub-view lookups cast to that
    // type and would give null for another one.
    auto *view = new FunctionPaneContainerView;
    view->resize(800, 600);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QStringList BookEditorPane::subViewControllerClassNames() const
{
    // These names also serve as the keys for the lookups and for the layout helper, so they must
    // stay the same in all three places.
    return {latin(K::PreviewName), latin(K::ContentsListName)};
}

QString BookEditorPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return latin(K::PreviewName);
}

// The preview beside the outline: the layout of a content with a list along its right edge.
QRectF BookEditorPane::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &bounds, FunctionPaneContainerView *)
{
    return m_layout.rectOfSubViewController(controller, bounds);
}

QList<FunctionPaneContainerViewSplitterView *> BookEditorPane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    return m_layout.subViewControllerSplittersForBounds(bounds);
}

qint64 BookEditorPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *, qint64 *,
    const QRectF &bounds, FunctionPaneContainerView *)
{
    return m_layout.positionOfSplitter(splitter, bounds);
}

void BookEditorPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

// MARK: bottom bar

void BookEditorPane::populateBottomButtonBar(ButtonBar *bar)
{
    // May be called more than once: the buttons are made on the first call, kept in members and
    // only added to the bar on later ones. The base class fills in its part even when the bar is
    // null.
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    const auto image = [](const char *name) {
        return BRDrawing_ImagesHelper::imageNamed(latin(name));
    };
    if (!m_bookSettingsButton) {
        m_bookSettingsButton = new ButtonBarButton(image("BookSettingsButton"),
            text("_BookEditor_BookSettings_PopUpButton_Title"), QString(), this,
            [this](QWidget *sender) { selectBookSettings(sender); });
        m_bookSettingsButton->setObjectName(QStringLiteral("bookSettingsButton"));
    }
    if (!m_pageSettingsButton) {
        m_pageSettingsButton = new ButtonBarButton(image("PageSettingsButton"),
            text("_BookEditor_PageSettings_PopUpButton_Title"), QString(), this,
            [this](QWidget *sender) { selectPageSettings(sender); });
        m_pageSettingsButton->setObjectName(QStringLiteral("pageSettingsButton"));
    }
    // Takes the member by reference, so a button made here is stored in it. That matters later:
    // menuForButtonBarPopUpButton recognises a button by comparing it with these same members.
    const auto popUp = [this, &image](QPointer<ButtonBarPopUpButton> &button, const char *objectName,
                           const char *imageName, const char *titleKey) {
        if (!button) {
            button = new ButtonBarPopUpButton(image(imageName), text(titleKey), text(titleKey));
            button->setObjectName(latin(objectName));
            // Makes the pane the one that supplies the menu, through menuForButtonBarPopUpButton.
            button->setDelegate(this);
        }
        return button.data();
    };
    bar->addView(m_bookSettingsButton, true, ButtonBar::PositionCenter);
    bar->addView(m_pageSettingsButton, true, ButtonBar::PositionCenter);
    bar->addView(popUp(m_addBookElementsPopupButton, "addBookElementsPopupButton", "AddBookElement",
                     "_BookEditor_AddBookElements_PopUpButton_Title"),
        true, ButtonBar::PositionCenter);
    bar->addView(popUp(m_addReportSectionPopupButton, "addReportSectionPopupButton", "AddReportSection",
                     "_BookEditor_AddReportSection_PopUpButton_Title"),
        true, ButtonBar::PositionCenter);
    bar->addView(popUp(m_addDiagramSectionPopupButton, "addDiagramSectionPopupButton", "AddDiagramSection",
                     "_BookEditor_AddChart_PopUpButton_Title"),
        true, ButtonBar::PositionCenter);
    bar->addView(popUp(m_startPublishPopupButton, "startPublishPopupButton", "ShareButton",
                     "_BookEditor_StartPublish_PopUpButton_Title"),
        true, ButtonBar::PositionRight);
    updatePublishButton();

    if (!m_zoomPopupButton) {
        m_zoomPopupButton = new ZoomPopUpButton;
        // Connected inside the creation block so that filling the bar again does not connect a
        // second time and run zoomChanged twice per choice.
        connect(m_zoomPopupButton, &ZoomPopUpButton::percentChosen, this, [this] { zoomChanged(); });
    }
    // Set on each call, not just at creation, so the button shows the stored zoom whenever the bar
    // is filled again.
    m_zoomPopupButton->setPercent(valueForKey(latin(K::ZoomKey)).toInt());
    if (!m_leftSpacer)
        m_leftSpacer = new ButtonBarSpacer(10);
    bar->addView(m_leftSpacer, false, ButtonBar::PositionLeft);
    bar->addView(m_zoomPopupButton, false, ButtonBar::PositionLeft);
}

// Serves both a choice in the zoom button and the first display of the pane. The button's value
// comes first, the stored one if there is no button yet; 150 percent reaches the preview as the
// factor 1.5.
void BookEditorPane::zoomChanged()
{
    int percent = m_zoomPopupButton ? m_zoomPopupButton->percent() : valueForKey(latin(K::ZoomKey)).toInt();
    // Zero or a negative percentage can't be used as a scale, so it becomes 100 before it reaches
    // the preview or is stored.
    if (percent <= 0)
        percent = 100;
    if (BookPreviewViewSubViewController *preview = bookPreviewViewSubViewController())
        preview->setZoomFactor(double(percent) / 100.0);
    // Written only when it differs, so applying a zoom that is already stored does not set the
    // value again.
    if (valueForKey(latin(K::ZoomKey)).toInt() != percent)
        setValueForKey(percent, latin(K::ZoomKey));
}

// The previous menu is removed with deleteLater because one of its actions may still be running
// further up the call stack.
QMenu *BookEditorPane::freshMenu()
{
    // One menu at a time, made anew on every press so that it shows the book as it is now.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu;
    // Closing must not destroy the menu; it lives until the next press replaces it or teardown
    // deletes it.
    m_menu->setAttribute(Qt::WA_DeleteOnClose, false);
    return m_menu;
}

QMenu *BookEditorPane::menuForButtonBarPopUpButton(ButtonBarPopUpButton *button)
{
    // The null test also prevents a false match: a null button would equal a pop-up member that
    // has not been made yet.
    if (!button || !m_bookController)
        return nullptr;
    if (button == m_addBookElementsPopupButton)
        return addBookElementsMenu();
    if (button == m_addReportSectionPopupButton)
        return addReportSectionMenu();
    if (button == m_addDiagramSectionPopupButton)
        return addDiagramSectionMenu();
    if (button == m_startPublishPopupButton)
        return startPublishMenu();
    return nullptr;
}

QMenu *BookEditorPane::addBookElementsMenu()
{
    QMenu *menu = freshMenu();
    const QString indent = QStringLiteral("    ");
    addSubtitle(menu, "_BookEditor_AddBookElements_Chapters_Subtitle");
    Book *book = this->book();
    QAction *preface = menu->addAction(indent + text("_BookEditor_AddPrefaceChapter"));
    preface->setObjectName(QStringLiteral("addPrefaceChapter"));
    // A book has at most one preface and one appendix, so their entries are disabled once the book
    // has that chapter. Content chapters have no such limit and their entry stays enabled.
    preface->setEnabled(book && !book->prefaceChapter());
    connect(preface, &QAction::triggered, this, [this] { addPrefaceChapter(); });
    QAction *content = menu->addAction(indent + text("_BookEditor_AddContentChapter"));
    content->setObjectName(QStringLiteral("addContentChapter"));
    connect(content, &QAction::triggered, this, [this] { addContentChapter(); });
    QAction *appendix = menu->addAction(indent + text("_BookEditor_AddAppendixChapter"));
    appendix->setObjectName(QStringLiteral("addAppendixChapter"));
    appendix->setEnabled(book && !book->appendixChapter());
    connect(appendix, &QAction::triggered, this, [this] { addAppendixChapter(); });
    menu->addSeparator();
    addSubtitle(menu, "_BookEditor_AddBookElements_Other_Subtitle");
    for (const QString &name : BookGeneratorClasses::bookPageClasses()) {
        QAction *action = menu->addAction(
            sizedIcon(BookGeneratorClasses::reportMaskIcon(name), m_buttonBarPopUpMenuItemIconSize),
            indent + BookGeneratorClasses::reportName(name));
        action->setObjectName(QStringLiteral("addGeneric_") + name);
        action->setData(name);
        // The name is captured by value because the action fires long after the loop, when the
        // reference it came from is gone.
        connect(action, &QAction::triggered, this, [this, name] { addGenericReportGeneratorSection(name); });
    }
    return menu;
}

// Starts with the two fixed entries for a person and a family section, then adds four groups of
// reports built by one helper. The groups differ in their list of classes and in the method that
// adds the chosen one.
QMenu *BookEditorPane::addReportSectionMenu()
{
    QMenu *menu = freshMenu();
    const QString indent = QStringLiteral("    ");
    const QSize iconSize = m_buttonBarPopUpMenuItemIconSize;
    addSubtitle(menu, "_BookEditor_AddReportSection_PersonOrFamilyBased_Subtitle");
    QAction *person = menu->addAction(
        sizedIcon(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("AddBookPersonSectionMenuIcon")), iconSize),
        indent + text("_BookEditor_AddPersonSection"));
    person->setObjectName(QStringLiteral("addPersonSection"));
    connect(person, &QAction::triggered, this, [this] { addPersonSection(); });
    QAction *family = menu->addAction(
        sizedIcon(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("AddBookFamilySectionMenuIcon")), iconSize),
        indent + text("_BookEditor_AddFamilySection"));
    family->setObjectName(QStringLiteral("addFamilySection"));
    connect(family, &QAction::triggered, this, [this] { addFamilySection(); });

    using Add = void (BookEditorPane::*)(const QString &);
    // Adds a separator, a heading and one entry per available class. The method to call arrives as
    // a member function pointer, so a new group needs only another call of this helper.
    const auto group = [&](const char *subtitleKey, const QStringList &names, Add add, const char *prefix,
                           bool withEllipsis) {
        menu->addSeparator();
        addSubtitle(menu, subtitleKey);
        for (const QString &name : names) {
            // A class not registered yet is not offered.
            if (!BookGeneratorClasses::isReportClassAvailable(name))
                continue;
            const QString reportName = BookGeneratorClasses::reportName(name);
            // The person, family and base object groups put the report name into the ellipsis
            // pattern; the last group shows the name unchanged.
            const QString title = withEllipsis
                ? Localization::format(text("_BookEditor_NameWithEllipsisExtension"), {reportName})
                : reportName;
            QAction *action = menu->addAction(
                sizedIcon(BookGeneratorClasses::reportMaskIcon(name), iconSize), indent + title);
            action->setObjectName(latin(prefix) + name);
            action->setData(name);
            // The helper itself captures by reference, which is fine while this function runs, but
            // the action outlives it. So the method pointer and the name are copied here.
            connect(action, &QAction::triggered, this, [this, add, name] { (this->*add)(name); });
        }
    };
    group("_BookEditor_AddReportSection_ReportsForPersons_Subtitle",
        BookPersonBasedReportGeneratorSection::availableReportGeneratorClasses(),
        &BookEditorPane::addPersonBasedReportGeneratorSection, "addPersonBased_", true);
    group("_BookEditor_AddReportSection_ReportsForFamilies_Subtitle",
        BookFamilyBasedReportGeneratorSection::availableReportGeneratorClasses(),
        &BookEditorPane::addFamilyBasedReportGeneratorSection, "addFamilyBased_", true);
    group("_BookEditor_AddReportSection_ReportsUsingBaseObjects_Subtitle",
        BookBaseObjectsBasedReportGeneratorSection::availableReportGeneratorClasses(),
        &BookEditorPane::addObjectsBasedReportGeneratorSection, "addObjectsBased_", true);
    group("_BookEditor_AddReportSection_OtherReports_Subtitle",
        BookGeneratorClasses::wholeDatabaseReportClasses(), &BookEditorPane::addGenericReportGeneratorSection,
        "addGeneric_", false);
    return menu;
}

// Classes that are not available are left out, as in the report menu. The order of the entries is
// that of the list the section class supplies.
QMenu *BookEditorPane::addDiagramSectionMenu()
{
    QMenu *menu = freshMenu();
    for (const QString &name : BookDiagramReportGeneratorSection::availableDiagramGeneratorClasses()) {
        if (!BookGeneratorClasses::isDiagramClassAvailable(name))
            continue;
        QAction *action = menu->addAction(
            sizedIcon(BookGeneratorClasses::diagramMaskIcon(name), m_buttonBarPopUpMenuItemIconSize),
            BookGeneratorClasses::diagramName(name));
        action->setObjectName(QStringLiteral("addDiagram_") + name);
        action->setData(name);
        connect(action, &QAction::triggered, this, [this, name] { addDiagramReportGeneratorSection(name); });
    }
    return menu;
}

QMenu *BookEditorPane::startPublishMenu()
{
    QMenu *menu = freshMenu();
    QAction *print = menu->addAction(text("_BookEditor_Print"));
    print->setObjectName(QStringLiteral("print"));
    // Printing and saving are both disabled while the book is being written, so a second run can't
    // be started from this menu. The state is read when the menu is made, which happens on each
    // press.
    print->setEnabled(!isWritingBook());
    // The local action named print hides the method of the same name, so the method has to be
    // called through this.
    connect(print, &QAction::triggered, this, [this] { this->print(); });
    menu->addSeparator();
    QAction *pdf = menu->addAction(text("_BookEditor_SaveAsPDF"));
    pdf->setObjectName(QStringLiteral("saveAsPDF"));
    pdf->setEnabled(!isWritingBook());
    connect(pdf, &QAction::triggered, this, [this] { saveAsPDF(); });
    return menu;
}

// MARK: adding

void BookEditorPane::addPrefaceChapter()
{
    // Like the other add methods below, this does nothing while there is no list. The list chooses
    // the position from its selection, so the pane does not pass one.
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addPrefaceChapter();
}

void BookEditorPane::addContentChapter()
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addContentChapter();
}

void BookEditorPane::addAppendixChapter()
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addAppendixChapter();
}

void BookEditorPane::addPersonSection()
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addPersonSection();
}

void BookEditorPane::addFamilySection()
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addFamilySection();
}

void BookEditorPane::addPersonBasedReportGeneratorSection(const QString &generatorClassName)
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addPersonBasedReportGeneratorSectionWithReportGeneratorClass(generatorClassName);
}

void BookEditorPane::addFamilyBasedReportGeneratorSection(const QString &generatorClassName)
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addFamilyBasedReportGeneratorSectionWithReportGeneratorClass(generatorClassName);
}

void BookEditorPane::addObjectsBasedReportGeneratorSection(const QString &generatorClassName)
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addObjectsBasedReportGeneratorSectionWithReportGeneratorClass(generatorClassName);
}

// Shared by two menus: the page entries under book elements and the last group of the report menu.
void BookEditorPane::addGenericReportGeneratorSection(const QString &generatorClassName)
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addGenericSectionWithReportGeneratorClass(generatorClassName);
}

// The name is that of a diagram generator, taken from the chart menu, while the methods above
// receive report generator classes.
void BookEditorPane::addDiagramReportGeneratorSection(const QString &generatorClassName)
{
    if (BookContentsListSubViewController *list = bookContentsListSubViewController())
        list->addDiagramReportGeneratorSectionWithDiagramGeneratorClass(generatorClassName);
}

// MARK: lifecycle

void BookEditorPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    if (!m_bookController)
        return;
    BookContentsListSubViewController *list = bookContentsListSubViewController();
    // The list must be connected before the next line, because the controller expands rows through
    // its delegate and the request would otherwise reach nobody.
    m_bookController->setBookControllerViewDelegate(list);
    m_bookController->expandTopLevelItemsAsNeeded();
    // Applies the stored zoom now that the preview exists.
    zoomChanged();
    if (m_lastSelectedBookItem && list) {
        BookBaseItem *item = m_lastSelectedBookItem;
        // Cleared before use, so the remembered item is revealed once and not again if this method
        // runs another time. The item may have been deleted since the constructor found it, hence
        // the second check that it is alive.
        m_lastSelectedBookItem = nullptr;
        if (item->isAlive())
            list->revealItem(item, true);
    }
    // Comes last so that the remembered item takes precedence; the first row is selected only if
    // nothing is selected by now.
    if (list)
        list->ensureSelection();
}

void BookEditorPane::paneWillBeRemoved()
{
    // Writing is stopped and the list disconnected before the base class goes on, so later changes
    // to the book are no longer played into a view that is on its way out.
    cancelBookWriting();
    if (m_bookController)
        m_bookController->setBookControllerViewDelegate(nullptr);
    BaseOptionsFunctionPaneController::paneWillBeRemoved();
}

// MARK: Touch Bar

QObject *BookEditorPane::touchBar() const
{
    // The strip is kept until delayedUpdateTouchBar drops it; until then repeated requests get the
    // same object, even one without buttons because there was no preview.
    if (m_touchBar)
        return m_touchBar;
    auto *bar = new TouchBar(const_cast<BookEditorPane *>(this));
    // Both identifiers are listed in any case, but a button is added only when the preview has an
    // item with options or with configuration.
    bar->setDefaultItemIdentifiers({latin(K::TouchBarOptions), latin(K::TouchBarConfigure)});
    BookPreviewViewSubViewController *preview = bookPreviewViewSubViewController();
    BookPreviewContentView *content = preview ? preview->previewContentView() : nullptr;
    if (content) {
        // The strip can outlive the preview's content view, so the buttons hold a guarded pointer
        // and do nothing once the view is gone.
        QPointer<BookPreviewContentView> target = content;
        if (content->bookItemWithOptions()) {
            TouchBar::Item item =
                TouchBar::buttonItem(latin(K::TouchBarOptions), QString(), QColor(), [target] {
                    if (target)
                        target->showOptions();
                });
            item.image = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BookPreviewOptionsMaskIcon"));
            bar->addItem(item);
        }
        if (!content->bookItemsWithConfiguration().isEmpty()) {
            TouchBar::Item item =
                TouchBar::buttonItem(latin(K::TouchBarConfigure), QString(), QColor(), [target] {
                    if (target)
                        target->showConfiguration();
                });
            item.image = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BookPreviewConfigureMaskIcon"));
            bar->addItem(item);
        }
    }
    m_touchBar = bar;
    return bar;
}

void BookEditorPane::updateTouchBar()
{
    // Deferred instead of immediate, since the request comes while the preview's buttons are
    // changing. Teardown cancels a call that is still waiting.
    Deferred::call(this, QStringLiteral("delayedUpdateTouchBar"), 100, [this] { delayedUpdateTouchBar(); });
}

void BookEditorPane::delayedUpdateTouchBar()
{
    // The next request makes the strip again from the preview's buttons as they are now.
    if (m_touchBar)
        m_touchBar->deleteLater();
    // Cleared before the signal, so a receiver that asks for the strip at once gets a new one and
    // not the one about to be deleted.
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

// Stops whatever could still call back, then disconnects and destroys the controller, then deletes
// the controls, and leaves the base class for last. It may run a second time from the destructor,
// when the controller is already gone.
void BookEditorPane::teardown()
{
    cancelBookWriting();
    m_pdfWriterProgressWindow = nullptr;
    // Without this a waiting Touch Bar update could run on a pane that has already been taken
    // apart.
    Deferred::cancelAll(this);
    releaseBookSettingsNib();
    releasePageSettingsNib();
    // The delegate is removed while the controller still exists, so destroying the controller
    // can't send changes to the list.
    if (m_bookController)
        m_bookController->setBookControllerViewDelegate(nullptr);
    m_bookController.reset();
    m_lastSelectedBookItem = nullptr;
    delete m_bookSettingsButton;
    delete m_pageSettingsButton;
    // The pop-up members are guarded pointers: if the bar has already destroyed a button, the
    // member reads null and the delete does nothing.
    delete m_addBookElementsPopupButton;
    delete m_addReportSectionPopupButton;
    delete m_addDiagramSectionPopupButton;
    delete m_startPublishPopupButton;
    delete m_zoomPopupButton;
    delete m_leftSpacer;
    delete m_menu;
    BaseOptionsFunctionPaneController::teardown();
}
