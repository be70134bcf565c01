#pragma once

#include <QVariantList>

#include <optional>

class KeyValueCoding;
class SegmentedInspectorView;

// What a segmented inspector asks its host (a pane or a popover) and tells it. The first three are
// asked of every host; the defaults of the others are what a host that does not care wants: no
// notices, no initial selection (nullopt) and no deleting.
class SegmentedInspectorViewSelectionDelegateProtocol
{
public:
    virtual ~SegmentedInspectorViewSelectionDelegateProtocol() = default;

    virtual bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *inspector) = 0;
    virtual bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *inspector) = 0;
    virtual bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *inspector) = 0;

    virtual void segmentedInspectorViewDidSelectObjects(SegmentedInspectorView *, const QVariantList &) { }
    virtual void segmentedInspectorViewDidDoubleClickObject(SegmentedInspectorView *, KeyValueCoding *) { }
    virtual std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *)
    {
        return std::nullopt;
    }
    virtual bool segmentedInspectorViewShouldAllowDeletion(SegmentedInspectorView *) { return false; }
    // The host confirms and deletes itself.
    virtual void segmentedInspectorViewDeleteSelectedObjects(SegmentedInspectorView *, const QVariantList &)
    {
    }
};
