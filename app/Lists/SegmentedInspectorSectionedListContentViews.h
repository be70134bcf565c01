/*
 * Declares five tabs whose entity is fixed by their class and a sixth that carries the entity name
 * as data. The five inherit the base constructor unchanged and add no state, so they are built
 * with the same arguments as the base and differ only in their overrides. The sixth hides its
 * constructor behind create(), which refuses unsupported names, and keeps the base class's default
 * of no menu.
 */
#pragma once

#include "app/Lists/SegmentedInspectorSectionedBaseListContentView.h"

// The list tabs of the entities; each fixes its entity, its segment titles and its context menu.

class SegmentedInspectorSectionedPersonListContentView : public SegmentedInspectorSectionedBaseListContentView
{
    Q_OBJECT
public:
    using SegmentedInspectorSectionedBaseListContentView::SegmentedInspectorSectionedBaseListContentView;
    QString entityName() const override { return QStringLiteral("Person"); }
    QString title() const override;
    // The returned menu has no parent, so whoever receives it must take ownership.
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
};

// Its menu offers bookmark, privacy, labels and delete for the whole selection.
class SegmentedInspectorSectionedFamilyListContentView : public SegmentedInspectorSectionedBaseListContentView
{
    Q_OBJECT
public:
    using SegmentedInspectorSectionedBaseListContentView::SegmentedInspectorSectionedBaseListContentView;
    QString entityName() const override { return QStringLiteral("Family"); }
    QString title() const override;
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
};

// Offers the same kinds of menu items as the family tab, under its own text keys.
class SegmentedInspectorSectionedSourceListContentView : public SegmentedInspectorSectionedBaseListContentView
{
    Q_OBJECT
public:
    using SegmentedInspectorSectionedBaseListContentView::SegmentedInspectorSectionedBaseListContentView;
    QString entityName() const override { return QStringLiteral("Source"); }
    QString title() const override;
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
};

// Its menu is limited to labels and delete.
class SegmentedInspectorSectionedPlaceListContentView : public SegmentedInspectorSectionedBaseListContentView
{
    Q_OBJECT
public:
    using SegmentedInspectorSectionedBaseListContentView::SegmentedInspectorSectionedBaseListContentView;
    QString entityName() const override { return QStringLiteral("Place"); }
    QString title() const override;
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
};

class SegmentedInspectorSectionedToDoListContentView : public SegmentedInspectorSectionedBaseListContentView
{
    Q_OBJECT
public:
    using SegmentedInspectorSectionedBaseListContentView::SegmentedInspectorSectionedBaseListContentView;
    QString entityName() const override { return QStringLiteral("ToDo"); }
    QString title() const override;
    // Can return null, when the list view is gone or does not allow deletion, so callers must test
    // the result.
    QMenu *menuForSelectedObjects(const QVariantList &objects) override;
};

// A tab of any listable entity, without a context menu.
class SegmentedInspectorSectionedBaseObjectListContentView
    : public SegmentedInspectorSectionedBaseListContentView
{
    Q_OBJECT
public:
    // None for an entity that is not listable.
    static SegmentedInspectorSectionedBaseObjectListContentView *create(const QRect &frame,
        SegmentedInspectorView *inspector, bool withScopeSelection, bool showEditScopesMenuEntry,
        bool showFamilySearchInformation, const QString &entityName, ManagedObjectContext *context);
    // Static, so a name can be tested before any tab exists; create() applies the same test.
    static bool isEntityNameSupported(const QString &entityName);
    QString entityName() const override { return m_entityName; }
    QString title() const override;

private:
    // Private so that create() and its name check cannot be bypassed from outside the class.
    SegmentedInspectorSectionedBaseObjectListContentView(const QRect &frame,
        SegmentedInspectorView *inspector, bool withScopeSelection, bool showEditScopesMenuEntry,
        bool showFamilySearchInformation, const QString &entityName, ManagedObjectContext *context);
    // Set once at construction; title() chooses its text by it.
    QString m_entityName;
};
