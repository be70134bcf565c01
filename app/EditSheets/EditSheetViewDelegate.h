#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class BaseEditSheetBorderBarView;
class EditSheetView;
class KeyValueCoding;
class ManagedObject;
class QWidget;

// The host of an edit sheet. The first four operations must be answered; every other one has the
// answer a host gives that does not care, so a host replaces only what it needs.
class EditSheetViewDelegate
{
public:
    virtual ~EditSheetViewDelegate() = default;

    // Class names of the blocks for a root object, in display order; asked for every new root object
    // and again whenever the base font size changes.
    virtual QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) = 0;
    // A new bar each time (the sheet owns it), or null for none.
    virtual BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *sheet) = 0;
    virtual BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *sheet) = 0;
    virtual bool isEditSheetViewInReadOnlyMode(EditSheetView *sheet) = 0;

    // Where blocks keep their settings; null: the shared user defaults.
    virtual KeyValueCoding *objectForSavingPreferences() { return nullptr; }
    // Shown while there is no root object (the sheet owns it); null: nothing is shown and the focus
    // stays where it is.
    virtual QWidget *placeholderViewForNoRootObject() { return nullptr; }
    // The key of the root object's free text in the text block; empty for "text".
    virtual QString keyForTextInTextObject(EditSheetView *) { return QString(); }
    virtual bool shouldMakeSelfFirstResponderIfPlaceholderIsShown() { return true; }
    virtual void editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *) { }
    virtual void editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *) { }
    virtual void editSheetViewDidDeleteCurrentRootObject(EditSheetView *, ManagedObject *) { }
    // The share of the width a block of that class takes; negative: the block decides.
    virtual float overridePercentageWithOfContentSubViewClass(const QString &, qint64) { return -1.0f; }
    // Negative: the setting "editSheetBaseFontSize" decides.
    virtual float baseFontSizeForEditSheetView(EditSheetView *) { return -1.0f; }
    virtual qint64 sheetViewMargingsForEditSheetView(EditSheetView *) { return 11; }
    virtual bool editSheetViewShouldDrawStandardBackground(EditSheetView *) { return false; }
    virtual QColor editSheetViewContentStandardBackgroundColor(EditSheetView *) { return QColor(Qt::white); }
    virtual bool editSheetViewShouldDisplayMarksOnLeftSide(EditSheetView *) { return false; }
};
