#pragma once

#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"

#include "platform/KeyValueCoding.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class FamilySearchCoordinator;
class InteractiveTreeEngine;
class InteractiveTreeViewBaseInfo;
class InteractiveTreeViewDelegate;
class InteractiveTreeViewInfoContainer;
class InteractiveTreeViewTreeBuilder;
class ManagedObjectContext;
#include <QLabel>
#include <QPushButton>

// The interactive family tree as a widget: the engine (root, scene, infos, selection, actions), its
// viewer filling the widget, and over it, while the owner asks for it, the panel that creates the
// first person of an empty database. The builder and the viewer are made by class name (none gives
// the standard ones), so owners may bring their own.
//
// Observable keys: "rootObject", "selectedObjects", "selectedInfos", and "viewer.zoom" through
// "viewer".
class InteractiveTreeView : public QWidget, public KeyValueCoding
{
    Q_OBJECT
public:
    static constexpr char DefaultBuilderClassName[] = "InteractiveTreeViewTreeBuilder";
    static constexpr char DefaultViewerClassName[] = "InteractiveTreeView3DViewer";

    InteractiveTreeView(const QRect &frame, ManagedObjectContext *context,
        FamilySearchCoordinator *coordinator, const QString &builderClassName, const QString &viewerClassName,
        InteractiveTreeViewDelegate *delegate, QWidget *parent = nullptr);
    ~InteractiveTreeView() override;
    // Ends every observation and forgets the delegate; can run twice.
    void teardown();

    QObject *asQObject() override { return this; }
    QVariant valueForKey(const QString &key) const override;

    InteractiveTreeViewDelegate *interactiveTreeViewDelegate() const;
    void setInteractiveTreeViewDelegate(InteractiveTreeViewDelegate *delegate);

    InteractiveTreeEngine *engine() const { return m_engine; }
    InteractiveTreeViewTreeBuilder *builder() const;
    InteractiveTreeView3DViewer *viewer() const { return m_viewer; }
    InteractiveTreeViewInfoContainer *infoContainer() const;
    ManagedObjectContext *context() const;

    QVariant rootObject() const;
    void setRootObject(const QVariant &rootObject);
    InteractiveTreeViewBaseInfo *rootObjectInfo() const;
    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList &objects);
    QList<InteractiveTreeViewBaseInfo *> selectedInfos() const;
    void setSelectedInfos(const QList<InteractiveTreeViewBaseInfo *> &infos);
    bool isInReadOnlyMode() const;
    void setIsInReadOnlyMode(bool readOnly);

    // The create-first-person panel; shown when the delegate asks for it, its button works in a
    // writable database.
    QWidget *createFirstPersonOverlayView() const { return m_overlay; }
    QPushButton *createFirstPersonButton() const { return m_createFirstPersonButton; }
    void updateCreateFirstPersonOverlay();
    // The overlay's button: the first person, at the standard zoom.
    void createFirstPerson();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeOverlay();

    QPointer<InteractiveTreeEngine> m_engine;
    QPointer<InteractiveTreeView3DViewer> m_viewer;
    QPointer<QWidget> m_overlay;
    QPointer<QLabel> m_overlayMessage;
    QPointer<QPushButton> m_createFirstPersonButton;
    bool m_tornDown = false;
};
