/*
 * Matches the cards and couple joints of a new scene to long-lived info objects, so that whoever
 * holds an info keeps the same object while its person, family or FamilySearch identifier stays in
 * the tree. updateForScene moves infos from the old maps into new ones, makes those it lacks and
 * deletes the rest later; the lookups read the maps it leaves behind. Independently of this, a
 * list of newly created objects is gathered until it is taken.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilyInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilySearchPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QSet>

InteractiveTreeViewInfoContainer::InteractiveTreeViewInfoContainer(QObject *parent)
    : QObject(parent)
{
}

InteractiveTreeViewInfoContainer::~InteractiveTreeViewInfoContainer() = default;

void InteractiveTreeViewInfoContainer::updateForScene(const InteractiveTreeScene &scene)
{
    // The new maps are filled next to the old ones, and an info is taken out of its old map when
    // it is reused. What remains in the old maps after both loops is exactly what has to go.
    QHash<ManagedObject *, InteractiveTreeViewBaseInfo *> objectInfos;
    QHash<QString, InteractiveTreeViewBaseInfo *> familySearchInfos;
    QHash<InteractiveTreeViewBaseInfo *, QVector<int>> indices;
    QList<InteractiveTreeViewBaseInfo *> all;
    // Sized like the scene, so a card's index can be used directly; a card with neither person nor
    // identifier keeps nullptr.
    m_cardInfos = QVector<InteractiveTreeViewBaseInfo *>(scene.cards.size(), nullptr);
    m_familyInfos = QVector<InteractiveTreeViewBaseInfo *>(scene.families.size(), nullptr);

    for (int i = 0; i < scene.cards.size(); ++i) {
        const InteractiveTreeSceneCard &card = scene.cards[i];
        InteractiveTreeViewBaseInfo *info = nullptr;
        if (card.person) {
            // A person with several cards finds the info of the first one here: if cards 2 and 7
            // show the same person, one info ends up with the indices 2 and 7.
            info = objectInfos.value(card.person);
            if (!info) {
                info = m_objectInfos.take(card.person);
                if (!info)
                    info = new InteractiveTreeViewLocalPersonInfo(card.person);
                info->setParent(this);
                objectInfos.insert(card.person, info);
                all.append(info);
            }
        } else if (!card.familySearchID.isEmpty()) {
            info = familySearchInfos.value(card.familySearchID);
            if (!info) {
                info = m_familySearchInfos.take(card.familySearchID);
                if (!info)
                    info = new InteractiveTreeViewFamilySearchPersonInfo(card.familySearchID);
                info->setParent(this);
                familySearchInfos.insert(card.familySearchID, info);
                all.append(info);
            }
        }
        if (info) {
            indices[info].append(i);
            m_cardInfos[i] = info;
        }
    }
    for (int i = 0; i < scene.families.size(); ++i) {
        Family *family = scene.families[i].family;
        if (!family)
            continue;
        InteractiveTreeViewBaseInfo *info = objectInfos.value(family);
        if (!info) {
            info = m_objectInfos.take(family);
            if (!info)
                info = new InteractiveTreeViewFamilyInfo(family);
            info->setParent(this);
            objectInfos.insert(family, info);
            all.append(info);
        }
        // For a family these indices count into scene.families, for a person into scene.cards.
        indices[info].append(i);
        m_familyInfos[i] = info;
    }
    // What is left belongs to objects the tree no longer shows; views may still hold them this pass.
    for (InteractiveTreeViewBaseInfo *gone : std::as_const(m_objectInfos))
        gone->deleteLater();
    for (InteractiveTreeViewBaseInfo *gone : std::as_const(m_familySearchInfos))
        gone->deleteLater();
    m_objectInfos = objectInfos;
    m_familySearchInfos = familySearchInfos;
    for (auto it = indices.cbegin(); it != indices.cend(); ++it)
        it.key()->setSceneIndices(it.value());
    m_allInfos = all;
}

void InteractiveTreeViewInfoContainer::clear()
{
    // An empty scene reuses nothing, so all infos are handed to deleteLater; the newly created
    // objects are left alone.
    updateForScene(InteractiveTreeScene());
}

InteractiveTreeViewBaseInfo *InteractiveTreeViewInfoContainer::infoForObject(const QVariant &object) const
{
    // An entity is looked up by its address, a string as a FamilySearch identifier; other values
    // have no info.
    if (auto *managed = kvcObjectAs<ManagedObject>(object))
        return m_objectInfos.value(managed);
    if (object.typeId() == QMetaType::QString)
        return m_familySearchInfos.value(object.toString());
    return nullptr;
}

InteractiveTreeViewLocalPersonInfo *InteractiveTreeViewInfoContainer::infoForPerson(Person *person) const
{
    return qobject_cast<InteractiveTreeViewLocalPersonInfo *>(m_objectInfos.value(person));
}

InteractiveTreeViewFamilyInfo *InteractiveTreeViewInfoContainer::infoForFamily(Family *family) const
{
    return qobject_cast<InteractiveTreeViewFamilyInfo *>(m_objectInfos.value(family));
}

void InteractiveTreeViewInfoContainer::addToNewlyUserCreatedObjects(ManagedObject *object)
{
    if (object && !m_newlyUserCreatedObjects.contains(object))
        m_newlyUserCreatedObjects.append(object);
}

QList<ManagedObject *> InteractiveTreeViewInfoContainer::takeNewlyUserCreatedObjects()
{
    // Leaves the member empty, so an object is handed out once unless it is added again.
    return std::exchange(m_newlyUserCreatedObjects, {});
}
