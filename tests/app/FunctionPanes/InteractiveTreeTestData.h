/*
 * Supplies tests of the interactive tree with a small three-generation family and with helpers to
 * open the tree pane and find persons in it. A test seeds its context with the family, calls
 * openTree() and, once that returns a pane, asks for the root person or for the point where a
 * person is drawn. The last two helpers use the pane's tree view unchecked, so they need a pane
 * that openTree() has returned.
 */
#pragma once

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

// The small family of the interactive tree's tests and the steps of opening the tree.
namespace InteractiveTreeTestData {

// The callers below pass 0 for the men and 1 for the women.
inline Person *person(ManagedObjectContext *context, const char *first, const char *last, int gender)
{
    Person *p = context->createNewPerson();
    p->setFirstName(QLatin1String(first));
    p->setLastName(QLatin1String(last));
    p->setGender(gender);
    return p;
}

// Grandparents Gustav and Greta, their son Erik with Eva, their daughter Lina (the start person).
inline void threeGenerations(ManagedObjectContext *context)
{
    Person *gustav = person(context, "Gustav", "Berg", 0), *greta = person(context, "Greta", "Berg", 1);
    Person *erik = person(context, "Erik", "Berg", 0), *eva = person(context, "Eva", "Lund", 1);
    Person *lina = person(context, "Lina", "Berg", 1);
    // Erik is the child of this family and the man of the next one, which is what links the three
    // generations.
    Family *old = context->createNewFamily();
    old->setMan(gustav);
    old->setWoman(greta);
    old->addChildToFamily(erik);
    Family *young = context->createNewFamily();
    young->setMan(erik);
    young->setWoman(eva);
    young->addChildToFamily(lina);
    context->setStartPerson(lina);
}

// Answers the first match, or null when nobody has the name. First names are unique in the sample
// family, so they are enough to find a person there.
inline Person *named(ManagedObjectContext *context, const char *first)
{
    for (Person *p : context->allPersonsInContext()) {
        if (p->firstName() == QLatin1String(first))
            return p;
    }
    return nullptr;
}

// Opens the Edit function "InteractiveTree" and waits until its tree has a root.
inline InteractiveTreePane *openTree(EditorPaneTestDatabase &db, bool needsRoot = true)
{
    if (!db.openFunction(QStringLiteral("InteractiveTree")))
        return nullptr;
    // Stays null until a try succeeds, so running out of the five seconds returns null and not a
    // half-ready pane.
    InteractiveTreePane *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            InteractiveTreePane *pane = db.pane<InteractiveTreePane>();
            // With needsRoot false, a tree view without a root object is accepted too.
            if (pane && pane->interactiveTreeView()
                && (!needsRoot || pane->interactiveTreeView()->rootObject().isValid()))
                found = pane;
            return found != nullptr;
        },
        5000);
    return found;
}

inline Person *rootOf(InteractiveTreePane *pane)
{
    return kvcObjectAs<Person>(pane->interactiveTreeView()->rootObject());
}

// The person must be part of the tree shown, as the place comes from that person's info in the
// container. toPoint() rounds the centre to whole pixels.
inline QPoint centreOf(InteractiveTreePane *pane, Person *p)
{
    InteractiveTreeView *tree = pane->interactiveTreeView();
    return tree->viewer()->rectOfInfo(tree->infoContainer()->infoForPerson(p)).center().toPoint();
}

} // namespace InteractiveTreeTestData
