#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeScene.h"

#include "platform/KeyValueCoding.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

class Family;
class FamilySearchCoordinator;
class InteractiveTreeView;
class InteractiveTreeViewBaseInfo;
class InteractiveTreeViewDelegate;
class InteractiveTreeViewInfoAction;
class InteractiveTreeViewInfoContainer;
class InteractiveTreeViewTreeBuilder;
class ManagedObject;
class ManagedObjectContext;
struct ObjectsChange;
class Person;
class RelationshipCalculator;

// The interactive tree without its drawing: the root, the scene the builder makes around it, the
// infos of what is shown with the actions each offers, the selection, and what the user's clicks,
// keys and actions mean, told to and asked of the delegate. It follows the model and builds again
// (once per pass of the event loop) when persons, families or what the cards show changed; a
// deleted root is replaced.
//
// Observable keys: "rootObject", "selectedInfos", "selectedObjects".
class InteractiveTreeEngine : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    // Identifiers of the actions, as the Touch Bar and the inline editor name them.
    static constexpr char EditAction[] = "edit";
    static constexpr char SetAsRootAction[] = "setAsRoot";
    static constexpr char AddRelativeAction[] = "addRelative";
    static constexpr char AddFatherAction[] = "addFather";
    static constexpr char AddMotherAction[] = "addMother";
    static constexpr char AddPartnerAction[] = "addPartner";
    static constexpr char AddChildAction[] = "addChild";
    static constexpr char AddBrotherAction[] = "addBrother";
    static constexpr char AddSisterAction[] = "addSister";
    static constexpr char AddExistingRelativeAction[] = "addExistingRelative";
    static constexpr char AddExistingFatherAction[] = "addExistingFather";
    static constexpr char AddExistingMotherAction[] = "addExistingMother";
    static constexpr char AddExistingPartnerAction[] = "addExistingPartner";
    static constexpr char AddExistingChildAction[] = "addExistingChild";
    static constexpr char AddExistingSiblingAction[] = "addExistingSibling";
    static constexpr char DeleteAction[] = "delete";
    static constexpr char CompareWithFamilySearchAction[] = "compareWithFamilySearch";
    static constexpr char ShowFamilySearchMatchesAction[] = "showFamilySearchMatches";
    static constexpr char UploadToFamilySearchAction[] = "uploadToFamilySearch";
    static constexpr char TextTable[] = "CoreInteractiveTreeView";

    // What is added; a sibling of unknown gender only comes from the database (an existing person).
    enum RelativeKind {
        Father = 0,
        Mother = 1,
        Partner = 2,
        Child = 3,
        Sibling = 4,
        Brother = 5,
        Sister = 6
    };

    // The engine takes the builder (a new default one when none).
    InteractiveTreeEngine(ManagedObjectContext *context, FamilySearchCoordinator *coordinator,
        InteractiveTreeViewTreeBuilder *builder = nullptr, QObject *parent = nullptr);
    ~InteractiveTreeEngine() override;
    // Stops following the model and forgets the delegate; can run twice.
    void teardown();

    QObject *asQObject() override { return this; }

    // The sender of every delegate call.
    InteractiveTreeView *view() const { return m_view; }
    void setView(InteractiveTreeView *view) { m_view = view; }
    InteractiveTreeViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(InteractiveTreeViewDelegate *delegate) { m_delegate = delegate; }

    ManagedObjectContext *context() const;
    FamilySearchCoordinator *familySearchCoordinator() const;
    InteractiveTreeViewTreeBuilder *builder() const { return m_builder; }
    InteractiveTreeViewInfoContainer *infoContainer() const { return m_infoContainer; }
    const InteractiveTreeScene &scene() const { return m_scene; }

    // A person, a FamilySearch identifier, or none. Setting it builds at once.
    const QVariant &rootObject() const { return m_rootObject; }
    void setRootObject(const QVariant &rootObject);
    Person *rootPerson() const;
    InteractiveTreeViewBaseInfo *rootObjectInfo() const;

    const QList<InteractiveTreeViewBaseInfo *> &selectedInfos() const { return m_selectedInfos; }
    void setSelectedInfos(const QList<InteractiveTreeViewBaseInfo *> &infos);
    QVariantList selectedObjects() const;
    // Objects the tree does not show are left out.
    void setSelectedObjects(const QVariantList &objects);

    bool isInReadOnlyMode() const { return m_readOnly; }
    void setIsInReadOnlyMode(bool readOnly);

    const InteractiveTreeLayoutMetrics &layoutMetrics() const { return m_metrics; }
    void setLayoutMetrics(const InteractiveTreeLayoutMetrics &metrics);

    void rebuild();
    // Builds at the end of this pass of the event loop (once for any number of requests).
    void setNeedsRebuild();
    bool needsRebuild() const;

    // The user's acts, reported by the view.
    void clickOnInfo(InteractiveTreeViewBaseInfo *info, int clickCount, const QPointF &pointInView);
    void rightClickOnInfo(InteractiveTreeViewBaseInfo *info, int clickCount);
    void pressReturnOnInfo(InteractiveTreeViewBaseInfo *info);
    void clickOnFocusOfInfo(InteractiveTreeViewBaseInfo *info);
    void forceTouchOnInfo(InteractiveTreeViewBaseInfo *info, const QPointF &pointInView);
    void hoverInfo(InteractiveTreeViewBaseInfo *info);
    void clickIntoEmptySpace(int clickCount, const QPointF &screenPoint);
    void rightClickIntoEmptySpace(int clickCount);

    // The create-first-person overlay: asked of the delegate; the button works in a writable empty
    // database only.
    bool shouldShowCreateFirstPersonOverlay();
    bool canCreateFirstPerson() const;
    // Creates the database's first person as start person, root and selection; none when not allowed.
    Person *createFirstPerson();

    // How a person of the tree is related to the root ("Second cousin once removed"); empty when
    // not related or for the root itself. Worked out once per build.
    QString kinshipNameOfPerson(Person *person) const;

    // What the actions do (also reached from the inline editor and the Touch Bar).
    void addNewRelative(Person *person, RelativeKind kind);
    void addNewChildToFamily(Family *family);
    void requestExistingRelative(Person *person, RelativeKind kind);
    void requestExistingChildForFamily(Family *family);
    // Links a chosen existing person in the role the request named (user of the request).
    void addExistingPersonAsRelative(Person *chosen, const QVariant &user);
    void requestUploadOfPerson(Person *person, QObject *sender);

signals:
    // The scene was built anew: draw it again.
    void sceneDidChange();
    void selectionDidChange();
    void rootObjectDidChange();

private:
    void contextDidChange(const ObjectsChange &change);
    void replaceDeletedRoot();
    void updateActions();
    QList<InteractiveTreeViewInfoAction> actionsForInfo(InteractiveTreeViewBaseInfo *info);
    QList<InteractiveTreeViewInfoAction> addRelativeActions(Person *person);
    void reportNewlyCreatedObjects();
    // Runs then with the family a new child of person goes into: the only one, the one the user
    // picks among several, or none (the creation makes one).
    void chooseFamilyOfNewChild(Person *person, const std::function<void(Family *family)> &then);
    // Makes the relative through the model's one relative creation, reports it as new and builds.
    void createRelative(Person *person, RelativeKind kind, Family *family);
    bool writable() const;

    QPointer<ManagedObjectContext> m_context;
    QPointer<FamilySearchCoordinator> m_coordinator;
    InteractiveTreeViewTreeBuilder *m_builder;
    InteractiveTreeViewInfoContainer *m_infoContainer;
    InteractiveTreeView *m_view = nullptr;
    InteractiveTreeViewDelegate *m_delegate = nullptr;
    QVariant m_rootObject;
    bool m_rootObjectChangedSinceBuild = false;
    QList<InteractiveTreeViewBaseInfo *> m_selectedInfos;
    bool m_readOnly = false;
    InteractiveTreeLayoutMetrics m_metrics;
    InteractiveTreeScene m_scene;
    QMetaObject::Connection m_contextConnection;
    mutable std::unique_ptr<RelationshipCalculator> m_kinship;
    mutable QHash<Person *, QString> m_kinshipNames;
    bool m_tornDown = false;
};
