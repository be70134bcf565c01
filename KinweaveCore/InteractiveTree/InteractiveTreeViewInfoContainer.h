#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeScene.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVector>

class Family;
class InteractiveTreeViewBaseInfo;
class InteractiveTreeViewFamilyInfo;
class InteractiveTreeViewLocalPersonInfo;
class ManagedObject;
class Person;

// The infos of what the tree shows, one per person, family and FamilySearch identifier, kept from one
// build to the next while their object stays in the tree; and the objects the user has just created
// in the tree, which the next build reports as new.
class InteractiveTreeViewInfoContainer : public QObject
{
    Q_OBJECT
public:
    explicit InteractiveTreeViewInfoContainer(QObject *parent = nullptr);
    ~InteractiveTreeViewInfoContainer() override;

    // Makes the infos of a new scene (reusing those of objects still there) and lets the others go.
    void updateForScene(const InteractiveTreeScene &scene);
    void clear();

    InteractiveTreeViewBaseInfo *infoForObject(const QVariant &object) const;
    InteractiveTreeViewLocalPersonInfo *infoForPerson(Person *person) const;
    InteractiveTreeViewFamilyInfo *infoForFamily(Family *family) const;
    InteractiveTreeViewBaseInfo *infoOfCard(int card) const { return m_cardInfos.value(card); }
    InteractiveTreeViewBaseInfo *infoOfFamilyJoint(int family) const { return m_familyInfos.value(family); }
    // Persons, then families, in the order the scene placed them.
    const QList<InteractiveTreeViewBaseInfo *> &allInfos() const { return m_allInfos; }

    void addToNewlyUserCreatedObjects(ManagedObject *object);
    const QList<ManagedObject *> &newlyUserCreatedObjects() const { return m_newlyUserCreatedObjects; }
    QList<ManagedObject *> takeNewlyUserCreatedObjects();

private:
    QHash<ManagedObject *, InteractiveTreeViewBaseInfo *> m_objectInfos;
    QHash<QString, InteractiveTreeViewBaseInfo *> m_familySearchInfos;
    QVector<InteractiveTreeViewBaseInfo *> m_cardInfos;
    QVector<InteractiveTreeViewBaseInfo *> m_familyInfos;
    QList<InteractiveTreeViewBaseInfo *> m_allInfos;
    QList<ManagedObject *> m_newlyUserCreatedObjects;
};
