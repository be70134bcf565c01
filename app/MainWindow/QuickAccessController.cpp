/*
 * Builds the bookmarks menu of a document and carries out its items. For each section, fillMenu
 * collects the bookmarked objects, sorts them and adds a headline with their count, one item per
 * object and, if the database can be written, an edit item. An item carries only an identifier; a
 * click looks the object up again and puts its editor in place of the last pane. The toolbar menus
 * are filled by controllers that live for a single call, so the item handlers capture the document
 * and never the controller.
 */
#include "app/MainWindow/QuickAccessController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ValueTransformers/PersonGenderIcons.h"
#include "app/MainWindow/LabelsQuickAccessController.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/QuickAccessControllerEditBookmarksDialog.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QAction>
#include <QMenu>

namespace {
// One block of the menu: the entity to list, the text key and image of its headline, and the text
// key of its edit item. Items reuse the headline's image, except persons, who get an icon by
// gender.
struct Section
{
    const char *entityName;
    const char *headlineKey;
    const char *headlineImage;
    const char *editingKey;
};

// In menu order.
constexpr Section sections[] = {
    {QuickAccessKeys::PersonEntityName, "_QuickAccessController_PersonsHeadline", "Person",
        "_QuickAccessController_EditBookmarkedPersons"},
    {QuickAccessKeys::FamilyEntityName, "_QuickAccessController_FamiliesHeadline", "Family",
        "_QuickAccessController_EditBookmarkedFamilies"},
    {QuickAccessKeys::SourceEntityName, "_QuickAccessController_SourcesHeadline", "Source",
        "_QuickAccessController_EditBookmarkedSources"},
    {QuickAccessKeys::MediaEntityName, "_QuickAccessController_MediasHeadline", "Media",
        "_QuickAccessController_EditBookmarkedMedias"},
};

// An unknown image gives an empty icon, so the entry appears with text alone. Others are fitted
// into 14 by 14 with their proportions kept: 28 by 56 becomes 7 by 14.
QIcon menuImage(const char *name)
{
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name));
    if (image.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(image.scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// A missing document or package counts as read-only, which keeps the edit items out of a menu that
// has nothing to edit.
bool isReadOnly(WindowDocument *document)
{
    CoreDataPackageController *package = document ? document->coreDataPackageController() : nullptr;
    return !package || package->isInReadOnlyMode();
}
} // namespace

QuickAccessController::QuickAccessController(WindowDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
}

WindowDocument *QuickAccessController::document() const
{
    return m_document;
}

QMenu *QuickAccessController::menuForQuickAccessController()
{
    auto *menu = new QMenu;
    fillMenu(menu);
    return menu;
}

void QuickAccessController::fillMenu(QMenu *menu)
{
    // Without a context the sections still appear, each with a headline that counts 0.
    ManagedObjectContext *context = m_document ? m_document->managedObjectContext() : nullptr;
    const bool readOnly = isReadOnly(m_document);
    for (const Section &section : sections) {
        const QString entityName = QString::fromLatin1(section.entityName);
        const bool persons = entityName == QLatin1String(QuickAccessKeys::PersonEntityName);
        const bool media = entityName == QLatin1String(QuickAccessKeys::MediaEntityName);
        QList<ManagedObject *> objects;
        if (context) {
            for (ManagedObject *object : context->objectsOfEntity(entityName)) {
                // Objects that are not a BaseObject have no flag to ask for and are left out.
                auto *base = dynamic_cast<BaseObject *>(object);
                if (base && base->isBookmarked())
                    objects.append(object);
            }
        }
        if (persons) {
            // Persons are ordered by their cached sorting name, not by the title shown, so the
            // order need not follow the visible text. The static casts to Person here and below
            // rely on the entity name alone.
            StringFolding::sortByCollation(objects, [](ManagedObject *object) {
                return static_cast<Person *>(object)
                    ->valueForKey(QStringLiteral("cached_fullNameForSorting"))
                    .toString();
            });
        } else {
            StringFolding::sortByCollation(objects, descriptionOf);
        }

        QAction *headline = menu->addAction(menuImage(section.headlineImage),
            ApplicationTexts::mainTableText(QLatin1String(section.headlineKey))
                + QStringLiteral(" (%1)").arg(objects.size()));
        // Disabled, so it serves as a title and cannot be chosen.
        headline->setEnabled(false);
        for (ManagedObject *object : objects) {
            QString title;
            QIcon icon;
            if (persons) {
                auto *person = static_cast<Person *>(object);
                title = person->fullNameWithBirthDateIfAvailable();
                icon = QIcon(
                    QPixmap::fromImage(PersonGenderIcons::genderIcon(person->gender())
                                           .scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            } else {
                title = descriptionOf(object);
                if (media)
                    title = shortenedMediaTitle(title);
                icon = menuImage(section.headlineImage);
            }
            // Menus show no indentation levels; the leading blanks stand in for level 1.
            QAction *item = menu->addAction(icon, QStringLiteral("    ") + title);
            item->setData(object->objectIDString());
            // The toolbar moves the items into its own menu, so they reach the document, not this.
            connect(item, &QAction::triggered, item, [document = m_document, item] {
                // The captured guarded pointer turns null when the document goes away; a late
                // click then finds no object and changes nothing.
                replaceLastPaneWithEditorOfObject(document, objectOfItem(document, item));
            });
        }
        if (!readOnly) {
            QAction *edit =
                menu->addAction(ApplicationTexts::mainTableText(QLatin1String(section.editingKey)));
            connect(edit, &QAction::triggered, edit, [document = m_document, entityName] {
                // The controller that filled the menu may be gone by the time of the click, so a
                // new one is made from the document, the only state editBookmarks needs.
                QuickAccessController(document).editBookmarks(entityName);
            });
        }
        // Media is the last section, so a separator after it would end the menu with an empty
        // line.
        if (!media)
            menu->addSeparator();
    }
}

QString QuickAccessController::descriptionOf(ManagedObject *object)
{
    auto *base = dynamic_cast<BaseObject *>(object);
    return base ? base->objectDescription() : QString();
}

QString QuickAccessController::shortenedMediaTitle(const QString &title)
{
    // The ellipsis comes on top of the limit: a title of 40 stays whole, while one of 45 becomes
    // its first 40 and the ellipsis, 41 in all. Lengths are in UTF-16 units.
    if (title.size() <= maximumMediaTitleLength)
        return title;
    return title.left(maximumMediaTitleLength) + QChar(0x2026);
}

ManagedObject *QuickAccessController::objectOfItem(WindowDocument *document, QAction *item)
{
    // Items name their object by identifier, so an object deleted while the menu was open is not reached.
    ManagedObjectContext *context = document ? document->managedObjectContext() : nullptr;
    ManagedObject *object = context && item ? context->objectForID(item->data().toString()) : nullptr;
    return object && object->isAlive() ? object : nullptr;
}

bool QuickAccessController::replaceLastPaneWithEditorOfObject(WindowDocument *document, ManagedObject *object)
{
    // Each missing link on the way, from the document to the path container, returns false before
    // anything is replaced, so the pane on screen stays as it was.
    if (!document || !object)
        return false;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    // An empty pane name means that there is no editor for this kind of object.
    if (description.functionPaneName().isEmpty())
        return false;
    MainWindow *window = document->mainWindow();
    PathPaneContainerController *controller = window ? window->pathPaneContainerController() : nullptr;
    if (!controller)
        return false;
    controller->replaceFunctionPaneWithFunctionPaneDescription(description);
    return true;
}

void QuickAccessController::openObject(QAction *item)
{
    if (!item)
        return;
    replaceLastPaneWithEditorOfObject(m_document, objectOfItem(m_document, item));
}

void QuickAccessController::editBookmarks(const QString &entityName)
{
    // The document is held weakly, so it may have closed since this controller was made.
    if (!m_document)
        return;
    auto *dialog =
        new QuickAccessControllerEditBookmarksDialog(m_document->managedObjectContext(), entityName);
    dialog->openAsSheetModalForWindow(m_document->windowForSheet());
    dialog->release();
}

void QuickAccessController::installMenuFillers()
{
    // The fillers capture nothing and take the document from the window they are called with, so
    // one pair serves all main windows. Without a document the menu is left untouched.
    MainWindow::setQuickAccessMenuFiller([](QMenu *menu, MainWindow *window) {
        WindowDocument *document = window ? window->document() : nullptr;
        if (!document)
            return;
        QuickAccessController(document).fillMenu(menu);
    });
    MainWindow::setLabelsMenuFiller([](QMenu *menu, MainWindow *window) {
        WindowDocument *document = window ? window->document() : nullptr;
        if (!document)
            return;
        LabelsQuickAccessController(document).fillMenu(menu);
    });
}

namespace {
// The pull-downs are filled as soon as the program's windows exist.
const bool menuFillersInstalled = [] {
    // The constant exists for its initializer, which needs no caller. That runs during static
    // initialization, before main() has made an application object, so installMenuFillers should
    // do no more than hand over callbacks.
    QuickAccessController::installMenuFillers();
    return true;
}();
} // namespace
