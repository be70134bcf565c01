#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/MyDocument.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(EditPlaceSheetPane)

namespace {
inline constexpr char MediaContentView[] = "SharedEditSheetContentSubView_MediaContentView";
inline constexpr char LabelsContentView[] = "SharedEditSheetContentSubView_LabelsContentView";

QString placeKey()
{
    return QString::fromLatin1(MainWindowKeys::PlaceObjectAttributeKey);
}
} // namespace

QString EditPlaceSheetPaneNoPlacePlaceholderView::placeholderText() const
{
    return L(EditPlaceKeys::TextTable, "_EditPlaceSheet_NoPlacePresentMessage");
}

EditPlaceSheetPane::EditPlaceSheetPane(const FunctionPaneDescription &description)
    : BaseObjectEditSheetPane(description)
{
}

Place *EditPlaceSheetPane::currentPlace() const
{
    return dynamic_cast<Place *>(currentObject());
}

QString EditPlaceSheetPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    QString name = L(EditPlaceKeys::TextTable, "_EditPlaceSheetPane");
    if (auto *place = dynamic_cast<Place *>(validObjectOfDescription(description, placeKey()))) {
        const QString location = place->locationString();
        if (!location.isEmpty())
            name += QLatin1Char(' ') + location;
    }
    return name;
}

QImage EditPlaceSheetPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditPlaceMaskIcon"));
}

bool EditPlaceSheetPane::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
{
    return !description.localFunctionPaneAttributes().contains(placeKey())
        || validObjectOfDescription(description, placeKey());
}

QString EditPlaceSheetPane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(EditPlaceKeys::HandoffIdentifier);
}

bool EditPlaceSheetPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, MyDocument *inDocument)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(EditPlaceKeys::HandoffPlaceIDKey)).toString(),
            QStringLiteral("Place"));
}

QString EditPlaceSheetPane::objectParameterKey() const
{
    return placeKey();
}

QString EditPlaceSheetPane::listSubViewControllerName() const
{
    return QStringLiteral("SectionedPlaceListSubViewController");
}

QString EditPlaceSheetPane::listSplitterIdentifier() const
{
    return QString::fromLatin1(EditPlaceKeys::PlaceListSplitter);
}

QString EditPlaceSheetPane::entityName() const
{
    return QStringLiteral("Place");
}

QString EditPlaceSheetPane::handoffObjectIDKey() const
{
    return QString::fromLatin1(EditPlaceKeys::HandoffPlaceIDKey);
}

int EditPlaceSheetPane::objectCountInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->placeCountInContext() : 0;
}

ManagedObject *EditPlaceSheetPane::anyObjectInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->anyPlaceInContext() : nullptr;
}

ManagedObject *EditPlaceSheetPane::createNewObject()
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->createNewPlace() : nullptr;
}

void EditPlaceSheetPane::removeObject(ManagedObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    if (auto *place = dynamic_cast<Place *>(object); place && context)
        context->removePlace(place);
}

QString EditPlaceSheetPane::suppressDeleteAlertKey() const
{
    return QString::fromLatin1(ApplicationKeys::SuppressDeletePlaceAlertKey);
}

QString EditPlaceSheetPane::deleteAlertMessageForObject(ManagedObject *object) const
{
    auto *place = dynamic_cast<Place *>(object);
    return L(EditPlaceKeys::TextTable, "_DeletePlaceAlertMessage")
        .arg(place ? place->locationString() : QString());
}

QString EditPlaceSheetPane::touchBarAddItemTitle() const
{
    return L(EditPlaceKeys::TextTable, "_AddButton");
}

QString EditPlaceSheetPane::largeListWidgetClassName() const
{
    return QString::fromLatin1(EditPlaceKeys::LargePlaceListWidget);
}

void EditPlaceSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseObjectEditSheetPane::populateBottomButtonBar(bar);
    const QString table = QString::fromLatin1(EditPlaceKeys::TextTable);
    addStandardButtonsToBottomButtonBar(
        bar, table, QStringLiteral("_AddButton"), QStringLiteral("_RemoveButton"));
    addLargeListButtonToBottomButtonBar(
        bar, table, QStringLiteral("_OpenLargePlaceListWidget"), QStringLiteral("OpenLargePlaceListWidget"));
}

QStringList EditPlaceSheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // Blocks of later releases are skipped by the sheet until their classes exist.
    return {QStringLiteral("EditPlaceSheetPane_TitleContentView"),
        QStringLiteral("EditPlaceSheetPane_NameContentView"),
        QStringLiteral("EditPlaceSheetPane_CoordinateContentView"), QString::fromLatin1(MediaContentView),
        QString::fromLatin1(LabelsContentView), QStringLiteral("EditPlaceSheetPane_EventsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate"),
        QStringLiteral("SharedEditSheetContentSubView_ToDosContentView")};
}

QWidget *EditPlaceSheetPane::placeholderViewForNoRootObject()
{
    if (objectCountInContext() > 0)
        return nullptr;
    return new EditPlaceSheetPaneNoPlacePlaceholderView;
}

float EditPlaceSheetPane::overridePercentageWithOfContentSubViewClass(const QString &className, qint64)
{
    // Media and labels stand side by side.
    if (className == QLatin1String(MediaContentView) || className == QLatin1String(LabelsContentView))
        return 0.5f;
    return -1.0f;
}
