#pragma once

#include "app/Controls/ImagePopUpButton.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"

class BaseEditSheetListControl;
class BaseFloatingWidget;
class ManagedObject;
class ObjectsChangeObserver;

// What the list blocks of related records (notes, citations, to-dos) share: a watch of the root
// object's relationship and one of the shown rows, both refreshing the rows; the options button of a
// row, whose menu the subclass builds when it opens; and asking the sheet's host to edit a record.
class SharedEditSheetObjectListContentSubView : public BaseEditSheetListContentSubView,
                                                public ImagePopUpButtonDelegate
{
    Q_OBJECT
public:
    SharedEditSheetObjectListContentSubView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetObjectListContentSubView() override;

    qint64 spaceForRowButtonsAtRight() override { return 28; }
    void teardown() override;

protected:
    // Refills the rows from the model and reloads; both watches call it.
    virtual void updateRows() = 0;
    void watchRootObject(ManagedObject *root, const QStringList &keys);
    void watchRows(const QList<ManagedObject *> &rows, const QStringList &keys);
    bool isReadOnly();
    ImagePopUpButton *optionsButtonForRow(const QVariant &object);
    void requestEditOfObject(ManagedObject *object);
    // Opens the picker of existing records of entityName (an abstract entity lists every kind) at
    // attachTo, which hands action the widget on commit; answers the shown widget.
    BaseFloatingWidget *openObjectSelectionWidget(const QString &entityName, QWidget *attachTo,
        const std::function<void(BaseFloatingWidget *)> &action);
    // The notes and the quality cell of a citation: a click opens the view's invokable
    // openSourceRelationNotesWidget or openSourceQualitySettingsWidget; while the citation has no note
    // (no quality) the cell is drawn in placeholder colouring.
    enum class CitationCell { Notes, Quality };
    void configureCitationCell(BaseEditSheetListControl *control, CitationCell cell);
    static void reconfigureCitationCell(
        BaseEditSheetListControl *control, const QVariant &citation, CitationCell cell);
    // Shows a popover attached to a cell of the list (the minimum-y edge); answers the widget.
    static BaseFloatingWidget *showWidgetAtControl(
        BaseFloatingWidget *widget, BaseEditSheetListControl *control);
    // "%d" for a count of at least one, else nothing.
    static QString countString(qsizetype count);
    static QVariant imageValue(const QImage &image) { return image.isNull() ? QVariant() : QVariant(image); }
    // Announces the change of the count around refilling and reloading the rows.
    void reloadRowsAnnouncingCount(const std::function<void()> &refill);

private:
    ObjectsChangeObserver *m_rootWatch = nullptr;
    ObjectsChangeObserver *m_rowsWatch = nullptr;
};
