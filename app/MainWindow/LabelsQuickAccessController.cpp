/*
 * Builds a menu from the labels in the document's database at the moment of the call. Each label
 * becomes a submenu of its objects, and triggering one puts that object's editor in place of the
 * last pane. Items hold object IDs and the document, not this controller, so they keep working
 * when moved to another menu. Nothing updates a filled menu, so fresh counts and states need a new
 * one.
 */
#include "app/MainWindow/LabelsQuickAccessController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/QuickAccessController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/LabelRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Widgets/ResponderChain.h"

#include <QAction>
#include <QMenu>

namespace {
QIcon labelIcon(const Label *label)
{
    return QIcon(QPixmap::fromImage(label->icon()));
}

// Two relations leading to the same object count once, and objects no longer alive are left out,
// so the number in the submenu's title matches its items.
QList<ManagedObject *> objectsWithLabel(const Label *label)
{
    QList<ManagedObject *> objects;
    for (LabelRelation *relation : label->labelRelations()) {
        BaseObject *object = relation->baseObject();
        if (object && object->isAlive() && !objects.contains(object))
            objects.append(object);
    }
    return objects;
}

} // namespace

LabelsQuickAccessController::LabelsQuickAccessController(WindowDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
}

QMenu *LabelsQuickAccessController::menuForLabelsQuickAccessController()
{
    auto *menu = new QMenu;
    fillMenu(menu);
    return menu;
}

// Appends to the menu without clearing it, so filling the same menu twice doubles the entries.
// Without a document or context nothing is added.
void LabelsQuickAccessController::fillMenu(QMenu *menu)
{
    ManagedObjectContext *context = m_document ? m_document->managedObjectContext() : nullptr;
    if (!context)
        return;
    QList<Label *> labels = context->allLabelsInContext();
    StringFolding::sortByCollation(labels, [](const Label *label) { return label->title(); });

    for (Label *label : labels) {
        QList<ManagedObject *> objects = objectsWithLabel(label);
        StringFolding::sortByCollation(objects, QuickAccessController::descriptionOf);
        // A label titled Urgent on three objects reads "Urgent (3)".
        QMenu *submenu = menu->addMenu(
            labelIcon(label), QStringLiteral("%1 (%2)").arg(label->title()).arg(objects.size()));
        for (ManagedObject *object : objects) {
            QAction *item = submenu->addAction(QuickAccessController::descriptionOf(object));
            // The ID is stored instead of a pointer, since the object may be gone when the item is
            // triggered; it is looked up only then.
            item->setData(object->objectIDString());
            // The toolbar moves the items into its own menu, so they reach the document, not this.
            connect(item, &QAction::triggered, item, [document = m_document, item] {
                QuickAccessController::replaceLastPaneWithEditorOfObject(
                    document, QuickAccessController::objectOfItem(document, item));
            });
        }
        // A disabled line tells the user why the submenu offers nothing.
        if (objects.isEmpty()) {
            submenu
                ->addAction(ApplicationTexts::mainTableText(
                    QStringLiteral("_LabelsQuickAccessController_NoObjectsWithThisLabel")))
                ->setEnabled(false);
        }
    }

    // The document is known to exist here, because a missing one already returned above. A
    // database in read-only mode gets no edit item.
    CoreDataPackageController *package = m_document->coreDataPackageController();
    if (package && !package->isInReadOnlyMode()) {
        menu->addSeparator();
        // Sent through the responder chain of the window showing the menu, so whoever opens the label
        // editor there answers it; enabled only when that one can open it now.
        const QString action = QString::fromLatin1(QuickAccessKeys::OpenEditLabelsSheetAction);
        QAction *edit = ResponderChain::addAction(menu,
            ApplicationTexts::mainTableText(QStringLiteral("_LabelsQuickAccessController_EditLabels")),
            action);
        // Decided once, while the menu is filled.
        edit->setEnabled(ResponderChain::validateAction(action, m_document->windowForSheet()));
    }
}

// Does the same as triggering the item, for callers that hold the item themselves.
void LabelsQuickAccessController::openObject(QAction *item)
{
    QuickAccessController::replaceLastPaneWithEditorOfObject(
        m_document, QuickAccessController::objectOfItem(m_document, item));
}

// Asks the document directly instead of the responder chain, and does nothing unless it both knows
// the action and allows it now.
void LabelsQuickAccessController::editLabels()
{
    const QString action = QString::fromLatin1(QuickAccessKeys::OpenEditLabelsSheetAction);
    if (m_document && m_document->respondsToAction(action) && m_document->validateAction(action))
        m_document->performAction(action, this);
}
