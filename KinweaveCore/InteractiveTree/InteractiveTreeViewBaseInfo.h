#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoAction.h"

#include "platform/KeyValueCoding.h"

#include <QObject>
#include <QVector>

// An item the interactive tree draws and the user selects: a local person, a family, or a person
// known only by a FamilySearch identifier. It stands for its object (objectForSelection) and offers
// the actions that fit it now (observable as "availableActions"). Infos live in the tree's info
// container and outlast rebuilds while their object stays in the tree, so a selection and the views
// observing an info keep working.
class InteractiveTreeViewBaseInfo : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    ~InteractiveTreeViewBaseInfo() override;

    QObject *asQObject() override { return this; }

    // The model object as an object variant, or the FamilySearch identifier as text.
    virtual QVariant objectForSelection() const = 0;

    const QList<InteractiveTreeViewInfoAction> &availableActions() const { return m_availableActions; }
    void setAvailableActions(const QList<InteractiveTreeViewInfoAction> &actions);

    // Where the scene shows this item: card indices of a person (one or more), the joint of a family.
    const QVector<int> &sceneIndices() const { return m_sceneIndices; }
    void setSceneIndices(const QVector<int> &indices) { m_sceneIndices = indices; }

signals:
    void availableActionsChanged();

protected:
    InteractiveTreeViewBaseInfo() = default;

private:
    QList<InteractiveTreeViewInfoAction> m_availableActions;
    QVector<int> m_sceneIndices;
};
