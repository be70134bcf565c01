#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPaneContentViews.h"

#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/Localization.h"
#include "platform/Widgets/Binding.h"

#include <QLabel>
#include <QPushButton>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_NameContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPlaceSheetPane_CoordinateContentView)

namespace {
const char *const nameKeys[] = {"place", "county", "state", "country"};
const char *const nameLabels[] = {
    "_PlaceTextField", "_CountyTextField", "_StateTextField", "_CountryTextField"};

Place *placeOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<Place *>(contentView->rootObject()) : nullptr;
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
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        m_observer->setObjectsToObserve({m_place}, nameKeyList());
    }
}

QString EditPlaceSheetPane_TitleContentView::title() const
{
    const QString location = m_place ? m_place->locationString() : QString();
    return location.isEmpty() ? L(EditPlaceKeys::TextTable, "_UnnamedPlace") : location;
}

void EditPlaceSheetPane_TitleContentView::teardown()
{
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
    if (row < 0 || row >= 4)
        return nullptr;
    if (column == 0)
        return standardLabelTextFieldWithLabel(L(EditPlaceKeys::TextTable, nameLabels[row]));
    if (column != 1)
        return nullptr;
    if (row == 0) {
        LightBorderedTextField *field = standardTextField();
        field->setObjectName(QString::fromLatin1(nameKeys[row]));
        return field;
    }
    LightBorderedAutoCompletitionComboBox *box = standardAutoCompletitionComboBox();
    box->setObjectName(QString::fromLatin1(nameKeys[row]));
    QFont font = box->font();
    font.setPointSizeF(baseFontSize());
    box->setFont(font);
    box->setName(QStringLiteral("Place"), QString::fromLatin1(nameKeys[row]),
        m_place ? m_place->managedObjectContext() : managedObjectContext());
    return box;
}

void EditPlaceSheetPane_NameContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    // Each keystroke reaches the place, so the title follows the typing.
    if (control && column == 1 && m_place && row >= 0 && row < 4)
        Binding::bind(control, QStringLiteral("value"), m_place, QString::fromLatin1(nameKeys[row]),
            BindingOptions {QString(), nullptr, true, QVariant()});
}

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
    auto *value = new QLabel;
    value->setObjectName(row == 0 ? QStringLiteral("latitude") : QStringLiteral("longitude"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Coordinate *coordinate = m_place ? m_place->coordinate() : nullptr;
    if (coordinate)
        value->setText(row == 0 ? Coordinate::userReadableLatitude(float(coordinate->latitude()))
                                : Coordinate::userReadableLongitude(float(coordinate->longitude())));
    return value;
}

void EditPlaceSheetPane_CoordinateContentView::refreshValues()
{
    Coordinate *coordinate = m_place ? m_place->coordinate() : nullptr;
    if (auto *latitude = qobject_cast<QLabel *>(getControlAtRow(0, 1)))
        latitude->setText(
            coordinate ? Coordinate::userReadableLatitude(float(coordinate->latitude())) : QString());
    if (auto *longitude = qobject_cast<QLabel *>(getControlAtRow(1, 1)))
        longitude->setText(
            coordinate ? Coordinate::userReadableLongitude(float(coordinate->longitude())) : QString());
    updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::buildButtons()
{
    BaseEditSheetControlMatrixContentSubView::buildButtons();
    if (!editSheetView() || editSheetView()->isInReadOnlyMode())
        return;
    m_deleteCoordinateButton = standardButton();
    m_deleteCoordinateButton->setObjectName(QStringLiteral("removeCoordinateButton"));
    m_deleteCoordinateButton->setText(L(EditPlaceKeys::TextTable, "_RemoveCoordinate"));
    connect(m_deleteCoordinateButton, &QPushButton::clicked, this, [this] { deleteCoordinate(); });
    addButton(m_deleteCoordinateButton);
}

void EditPlaceSheetPane_CoordinateContentView::updateButtons()
{
    if (m_deleteCoordinateButton)
        m_deleteCoordinateButton->setEnabled(m_place && m_place->hasCoordinate());
    BaseEditSheetControlMatrixContentSubView::updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::deleteCoordinate()
{
    if (!m_place || !m_place->hasCoordinate())
        return;
    m_place->removeCoordinate();
    updateButtons();
}

void EditPlaceSheetPane_CoordinateContentView::setCoordinate(double latitude, double longitude)
{
    if (!m_place)
        return;
    Coordinate *coordinate = m_place->coordinate();
    if (!coordinate)
        coordinate = m_place->createCoordinate();
    coordinate->setLatitude(latitude);
    coordinate->setLongitude(longitude);
    refreshValues();
}

void EditPlaceSheetPane_CoordinateContentView::teardown()
{
    if (m_observer)
        m_observer->flushObservedObjects();
    m_place = nullptr;
    BaseEditSheetControlMatrixContentSubView::teardown();
}
