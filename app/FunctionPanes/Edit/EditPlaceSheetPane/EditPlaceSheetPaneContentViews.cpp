/*
 * Builds the blocks of the place sheet: a large title, a grid of four name parts, and a coordinate
 * grid with its buttons. Each block takes the place from the content view's root object once, at
 * construction, and keeps it as a raw pointer. Name edits go to the place through bindings, and
 * coordinate changes go through PlaceCoordinatesLookup or removeCoordinate(). Observers on the
 * place carry changes back by repainting the title or refreshing the coordinate rows. The title
 * and coordinate blocks stop observing and drop the place before the base teardown runs.
 */
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPaneContentViews.h"

#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/Localization.h"
#include "platform/ValueTransformer.h"
#include "platform/Widgets/Binding.h"

#include <QLabel>
#include <QPushButton>

// Registers the three blocks that a sheet shows. EditPlaceSheetPane_LabelledGridContentView is
// left out because it serves here only as the base of the two grids.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_NameContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_CoordinateContentView)

namespace {
// The index is the grid row, and nameLabels must keep the same order: row 1 pairs "county" with
// "_CountyTextField". Each string serves as object name, binding key and observed key, and from
// row 1 on also as the completion key, so it must match the property name on Place.
const char *const nameKeys[] = {"place", "county", "state", "country"};
const char *const nameLabels[] = {
    "_PlaceTextField", "_CountyTextField", "_StateTextField", "_CountryTextField"};

// Gives null without a content view and also when the root object is not a Place, so the blocks
// have to work with a null m_place.
Place *placeOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<Place *>(contentView->rootObject()) : nullptr;
}

// The coordinate as readable text, as the coordinate transformers give it; empty without one.
QString coordinateText(Place *place, int row)
{
    // A place that is no longer alive is treated like one without a coordinate, and its coordinate
    // is not read.
    Coordinate *coordinate = place && place->isAlive() ? place->coordinate() : nullptr;
    if (!coordinate)
        return QString();
    // Row 0 is the latitude and any other row the longitude; the callers pass only 0 and 1.
    const double value = row == 0 ? coordinate->latitude() : coordinate->longitude();
    const QString name = row == 0 ? QStringLiteral("CoordinateLatitudeValueTransformer")
                                  : QStringLiteral("CoordinateLongitudeValueTransformer");
    // Transformers are looked up by name at run time, so one may be absent. The text then comes
    // from Coordinate's own formatting, which takes a float and so keeps only about seven
    // significant digits.
    if (std::shared_ptr<ValueTransformer> transformer = ValueTransformer::valueTransformerForName(name))
        return transformer->transformedValue(value).toString();
    return row == 0 ? Coordinate::userReadableLatitude(float(value))
                    : Coordinate::userReadableLongitude(float(value));
}

QStringList nameKeyList()
{
    QStringList keys;
    for (const char *key : nameKeys)
        keys.append(QString::fromLatin1(key));
    return keys;
}
} // namespace

EditPlaceSheetPane_TitleContentView::EditPlaceSheetPane_TitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_place(placeOf(contentView))
{
    if (m_place) {
        // The callback ignores which key changed, because title() asks for locationString() afresh
        // on every call. The observer is a child of this block and is destroyed with it.
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        m_observer->setObjectsToObserve({m_place}, nameKeyList());
    }
}

QString EditPlaceSheetPane_TitleContentView::title() const
{
    // A missing place and a place whose name parts give an empty location both end up as the
    // unnamed title.
    const QString location = m_place ? m_place->locationString() : QString();
    return location.isEmpty() ? L(EditPlaceKeys::TextTable, "_UnnamedPlace") : location;
}

void EditPlaceSheetPane_TitleContentView::teardown()
{
    // Observation ends before the pointer is cleared, so no further change of the place is
    // reported to a block being taken down. A later call of title() finds null and falls back to
    // the unnamed text.
    if (m_observer)
        m_observer->flushObservedObjects();
    m_place = nullptr;
    BaseLargeTitleContentSubView::teardown();
}

EditPlaceSheetPane_LabelledGridContentView::EditPlaceSheetPane_LabelledGridContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_place(placeOf(contentView))
{
}

QRectF EditPlaceSheetPane_LabelledGridContentView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64, qint64 column)
{
    // The row is ignored: the frame depends only on the column, which keeps the labels and fields
    // of all rows aligned.
    return labelColumnControlFrame(control, bounds, column);
}

float EditPlaceSheetPane_LabelledGridContentView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    return labelColumnPercentageWidthOfColumn(column, width);
}

EditPlaceSheetPane_NameContentView::EditPlaceSheetPane_NameContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : EditPlaceSheetPane_LabelledGridContentView(sheet, contentView)
{
}

QString EditPlaceSheetPane_NameContentView::title() const
{
    return L(EditPlaceKeys::TextTable, "_NameContentView_Title");
}

QWidget *EditPlaceSheetPane_NameContentView::controlForRow(qint64 row, qint64 column)
{
    // Keeps the index inside nameKeys and nameLabels, which have four entries each, matching
    // numberOfControlRows().
    if (row < 0 || row >= 4)
        return nullptr;
    if (column == 0)
        return standardLabelTextFieldWithLabel(L(EditPlaceKeys::TextTable, nameLabels[row]));
    if (column != 1)
        return nullptr;
    // The place name itself is a plain field; only rows 1 to 3 get a completion box.
    if (row == 0) {
        LightBorderedTextField *field = standardTextField();
        field->setObjectName(QString::fromLatin1(nameKeys[row]));
        return field;
    }
    // The standard font of the grid, as the place field has: a larger one would not fit the row.
    LightBorderedAutoCompletitionComboBox *box = standardAutoCompletitionComboBox();
    box->setObjectName(QString::fromLatin1(nameKeys[row]));
    // Entity, attribute and context from which the box draws its proposals. The place's own
    // context comes first; the block's context stands in when there is no place.
    box->setName(QStringLiteral("Place"), QString::fromLatin1(nameKeys[row]),
        m_place ? m_place->managedObjectContext() : managedObjectContext());
    return box;
}

// Column 0 holds labels, so only column 1 is bound. Typing in row 1, for example, writes "county"
// on the place, which the title block observes and answers with a repaint. Without a place the
// control is created but stays unbound.
void EditPlaceSheetPane_NameContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    // Each keystroke reaches the place, so the title follows the typing.
    if (control && column == 1 && m_place && row >= 0 && row < 4)
        Binding::bind(control, QStringLiteral("value"), m_place, QString::fromLatin1(nameKeys[row]),
            BindingOptions {QString(), nullptr, true, QVariant()});
}

// Unlike bindControl, this does not ask for a place or check the row, so a control can still be
// released when m_place is null.
void EditPlaceSheetPane_NameContentView::unbindControl(QWidget *control, qint64, qint64 column)
{
    if (control && column == 1)
        Binding::unbind(control, QStringLiteral("value"));
}

EditPlaceSheetPane_CoordinateContentView::EditPlaceSheetPane_CoordinateContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : EditPlaceSheetPane_LabelledGridContentView(sheet, contentView)
{
    if (m_place) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { refreshValues(); }, this);
        // "coordinate" reports that the whole object was set, replaced or removed; the two longer
        // paths report a changed value inside the same coordinate. Both kinds are needed to keep
        // the rows current.
        m_observer->setObjectsToObserve({m_place},
            {QStringLiteral("coordinate"), QStringLiteral("coordinate.latitude"),
                QStringLiteral("coordinate.longitude")});
    }
}

QString EditPlaceSheetPane_CoordinateContentView::title() const
{
    return L(EditPlaceKeys::TextTable, "_CoordinateContentView_Title");
}

QWidget *EditPlaceSheetPane_CoordinateContentView::controlForRow(qint64 row, qint64 column)
{
    if (row < 0 || row >= 2)
        return nullptr;
    if (column == 0)
        return standardLabelTextFieldWithLabel(
            L(EditPlaceKeys::TextTable, row == 0 ? "_LatitudeLabel" : "_LongitudeLabel"));
    if (column != 1)
        return nullptr;
    const QString name = row == 0 ? QStringLiteral("latitude") : QStringLiteral("longitude");
    // Without a sheet the mode is unknown and the control is made non-editable.
    const bool editable = editSheetView() && !editSheetView()->isInReadOnlyMode();
    // Null here means that no coordinate control is available, and the label below takes its
    // place.
    if (QWidget *control = PlaceCoordinatesLookup::makeCoordinateControl(int(row), m_place, editable)) {
        QFont font = control->font();
        // Brings the control to the grid's font size, so that it matches the labels beside it.
        font.setPointSizeF(baseFontSize());
        control->setFont(font);
        control->setObjectName(name);
        return control;
    }
    // Until the coordinate control is there the coordinate is shown, not edited.
    auto *value = new QLabel;
    // The same object name as the real control gets, so a search by name finds the row in either
    // case.
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setText(coordinateText(m_place, int(row)));
    return value;
}

void EditPlaceSheetPane_CoordinateContentView::refreshValues()
{
    // The cast matches only the plain labels. A real coordinate control, or a row not built yet,
    // gives null and is skipped. The buttons are updated in both cases, since Remove depends on
    // whether a coordinate exists.
    for (int row = 0; row < 2; ++row)
        if (auto *value = qobject_cast<QLabel *>(getControlAtRow(row, 1)))
            value->setText(coordinateText(m_place, row));
    updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::buildButtons()
{
    BaseEditSheetControlMatrixContentSubView::buildButtons();
    // In read-only mode no buttons are made. Their pointers stay null, which updateButtons() tests
    // for.
    if (!editSheetView() || editSheetView()->isInReadOnlyMode())
        return;
    m_lookupCoordinateButton = standardButton();
    m_lookupCoordinateButton->setObjectName(QStringLiteral("lookupCoordinateButton"));
    m_lookupCoordinateButton->setText(L(EditPlaceKeys::TextTable, "_LookupCoordinate"));
    connect(m_lookupCoordinateButton, &QPushButton::clicked, this,
        [this] { lookupCoordinate(m_lookupCoordinateButton); });
    addButton(m_lookupCoordinateButton);
    m_deleteCoordinateButton = standardButton();
    m_deleteCoordinateButton->setObjectName(QStringLiteral("removeCoordinateButton"));
    m_deleteCoordinateButton->setText(L(EditPlaceKeys::TextTable, "_RemoveCoordinate"));
    connect(m_deleteCoordinateButton, &QPushButton::clicked, this, [this] { deleteCoordinate(); });
    addButton(m_deleteCoordinateButton);
    // Sets the first enabled state; a place without a coordinate starts with Remove disabled.
    updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::updateButtons()
{
    if (m_lookupCoordinateButton)
        m_lookupCoordinateButton->setEnabled(m_place && PlaceCoordinatesLookup::canLookUp());
    if (m_deleteCoordinateButton)
        m_deleteCoordinateButton->setEnabled(m_place && m_place->hasCoordinate());
    BaseEditSheetControlMatrixContentSubView::updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::deleteCoordinate()
{
    // Checked again although the button is disabled in this case, because the method is public and
    // can be called without the button.
    if (!m_place || !m_place->hasCoordinate())
        return;
    m_place->removeCoordinate();
    updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::lookupCoordinate(QWidget *sender)
{
    if (!m_place || (editSheetView() && editSheetView()->isInReadOnlyMode()))
        return;
    // The callback may run after this block has been destroyed, so it holds a guarded pointer
    // instead of this. It tests self first, then the place, which teardown() clears, and only then
    // stores the selection. The rows are refreshed only when storeSelection() reports success.
    QPointer<EditPlaceSheetPane_CoordinateContentView> self(this);
    PlaceCoordinatesLookup::lookUp(m_place, sender ? sender : this, this, [self](BaseFloatingWidget *widget) {
        if (self && self->m_place && PlaceCoordinatesLookup::storeSelection(widget, self->m_place))
            self->refreshValues();
    });
}

void EditPlaceSheetPane_CoordinateContentView::teardown()
{
    if (m_observer)
        m_observer->flushObservedObjects();
    m_place = nullptr;
    BaseEditSheetControlMatrixContentSubView::teardown();
}
