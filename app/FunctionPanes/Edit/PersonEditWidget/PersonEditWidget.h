/*
 * Declares a tabbed editor whose controls are filled in by property name and whose handlers act on
 * one person. A MEMBER entry without READ or WRITE can be set by name, so setting the property
 * stores the control straight in its QPointer, and the accessors hand that control out as a raw
 * pointer. The event and note models, the controller and the person are plain pointers instead,
 * with no tracking of their lifetime. BaseTabbedEditWidget has to stay the first base, because moc
 * expects the QObject side there; ImagesViewerProtocol adds the callbacks through which the
 * picture viewer asks for its content by index.
 */
#pragma once

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AutoCompletitionComboBox.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/FunctionPanes/Edit/PersonEditWidget/BaseTabbedEditWidget.h"
#include "app/FunctionPanes/View/ImagesViewerProtocol.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// Forward declarations are enough for the pointers and signatures below. Code that calls into one
// of these types has to include its header.
class AddMediaControllerOperations;
class AlertBoxWidget;
class ManagementSheetObjectsModel;
class MediaRelation;
class ObjectController;
class Person;
class PersonEvent;

// The quick editor of a relative, opened from its tile: names and gender, birth and death dates,
// labels and the private flag; the events with their types and places; the notes; the media. The
// person can also be deleted, given a to-do, or opened in its full editor from here.
//
// The tabs come from the interface file "PersonEditWidget"; the fields bind to the person through
// personObjectController. The media tab shows the person's pictures in the picture viewer, whose
// data source the widget is (files dropped on it become media of the person).
class PersonEditWidget : public BaseTabbedEditWidget, public ImagesViewerProtocol
{
    Q_OBJECT
    Q_PROPERTY(QWidget *nameAndGenderView MEMBER m_nameAndGenderView)
    Q_PROPERTY(QWidget *eventsView MEMBER m_eventsView)
    Q_PROPERTY(QWidget *notesView MEMBER m_notesView)
    Q_PROPERTY(QWidget *mediaView MEMBER m_mediaView)
    Q_PROPERTY(QWidget *plausibilityView MEMBER m_plausibilityView)
    Q_PROPERTY(AutoCompletitionComboBox *firstNameAutocompletitionComboBox MEMBER m_firstName)
    Q_PROPERTY(AutoCompletitionComboBox *lastNameAutocompletitionComboBox MEMBER m_lastName)
    Q_PROPERTY(AutoCompletitionComboBox *nameMiddleAutocompletitionComboBox MEMBER m_nameMiddle)
    Q_PROPERTY(AutoCompletitionComboBox *namePrefixAutocompletitionComboBox MEMBER m_namePrefix)
    Q_PROPERTY(AutoCompletitionComboBox *nameSuffixAutocompletitionComboBox MEMBER m_nameSuffix)
    Q_PROPERTY(AutoCompletitionComboBox *marriedNameAutocompletitionComboBox MEMBER m_marriedName)
    Q_PROPERTY(QComboBox *genderPopUpButton MEMBER m_genderPopUpButton)
    Q_PROPERTY(DateCheckTextField *birthDateTextField MEMBER m_birthDateTextField)
    Q_PROPERTY(DateCheckTextField *deathDateTextField MEMBER m_deathDateTextField)
    Q_PROPERTY(CheckBoxSelectionView *labelsCheckBoxSelectionView MEMBER m_labelsCheckBoxSelectionView)
    Q_PROPERTY(AquaSelectionContextualTableView *personEventsTableView MEMBER m_personEventsTableView)
    Q_PROPERTY(QComboBox *personEventsTypePopUp MEMBER m_personEventsTypePopUp)
    Q_PROPERTY(QPushButton *addEventButton MEMBER m_addEventButton)
    Q_PROPERTY(QPushButton *removeEventButton MEMBER m_removeEventButton)
    Q_PROPERTY(QPushButton *assignPlaceButton MEMBER m_assignPlaceButton)
    Q_PROPERTY(QPushButton *editEventButton MEMBER m_editEventButton)
    Q_PROPERTY(AquaSelectionContextualTableView *personNotesTableView MEMBER m_personNotesTableView)
    Q_PROPERTY(QPlainTextEdit *noteTextView MEMBER m_noteTextView)
    Q_PROPERTY(QPushButton *addNoteButton MEMBER m_addNoteButton)
    Q_PROPERTY(QPushButton *removeNoteButton MEMBER m_removeNoteButton)
    Q_PROPERTY(QWidget *mediaViewerContainer MEMBER m_mediaViewerContainer)
    Q_PROPERTY(QPushButton *addMediaButton MEMBER m_addMediaButton)
    Q_PROPERTY(QPushButton *removeMediaButton MEMBER m_removeMediaButton)
public:
    // Explicit, so that a Person pointer is not silently converted into an editor where one is
    // expected.
    explicit PersonEditWidget(Person *person, QObject *parent = nullptr);
    ~PersonEditWidget() override;

    Person *person() const { return m_person; }
    ObjectController *personObjectController() const { return m_personObjectController; }
    // The control accessors read the QPointer at the moment of the call, so they return null when
    // the control was not set or has been destroyed. Check the result, and do not keep it across
    // anything that may delete the tab.
    AutoCompletitionComboBox *firstNameComboBox() const { return m_firstName; }
    AutoCompletitionComboBox *lastNameComboBox() const { return m_lastName; }
    QComboBox *genderPopUpButton() const { return m_genderPopUpButton; }
    DateCheckTextField *birthDateTextField() const { return m_birthDateTextField; }
    DateCheckTextField *deathDateTextField() const { return m_deathDateTextField; }
    CheckBoxSelectionView *labelsCheckBoxSelectionView() const { return m_labelsCheckBoxSelectionView; }
    AquaSelectionContextualTableView *personEventsTableView() const { return m_personEventsTableView; }
    // Unlike the controls around it, this model is a plain pointer: null until assigned, and not
    // reset if the model is deleted elsewhere. The same holds for personNotes().
    ManagementSheetObjectsModel *personEvents() const { return m_personEvents; }
    QComboBox *personEventsTypePopUp() const { return m_personEventsTypePopUp; }
    AquaSelectionContextualTableView *personNotesTableView() const { return m_personNotesTableView; }
    ManagementSheetObjectsModel *personNotes() const { return m_personNotes; }
    QPlainTextEdit *noteTextView() const { return m_noteTextView; }
    // The picture viewer of the media tab, made by its class name.
    ImagesViewerOperations *imagesViewer() const { return m_imagesViewerWidget ? m_imagesViewer : nullptr; }
    QPushButton *addMediaButton() const { return m_addMediaButton; }
    QPushButton *removeMediaButton() const { return m_removeMediaButton; }
    QPushButton *removeEventButton() const { return m_removeEventButton; }
    QPushButton *deletePersonButton() const { return m_deletePersonButton; }
    QPushButton *editPersonButton() const { return m_editPersonButton; }
    // Not inline like the other accessors: AlertBoxWidget is only forward declared here, and
    // turning its QPointer into a raw pointer needs the complete type.
    AlertBoxWidget *deletePersonAlert() const;
    // The person's media relations in their order.
    QList<MediaRelation *> mediaRelations() const;
    // A list and not a single event, since several rows can be selected at once and removeEvent()
    // takes them together.
    QList<PersonEvent *> selectedEvents() const;

    // BaseTabbedEditWidget.
    QString nibNameForTabViews() const override { return QStringLiteral("PersonEditWidget"); }
    // The control members start out null, so setup that touches them has to wait until the
    // interface file has been loaded.
    void nibForTabViewsDidLoad() override;
    QList<BaseObject *> objectsToAddToToDo() const override;
    QString title() const override { return QString(); }
    void addBottomButtons() override;
    void widgetDidOpen() override;

    // These handlers are ordinary methods, not declared as slots. Connect them with the
    // pointer-to-member syntax; the string-based SLOT() form would not find them.
    void deletePerson(QWidget *sender);
    void deletePersonWidgetDidCommit(AlertBoxWidget *alert);
    void editPerson();
    void addEvent();
    // Asks once, then removes every selected event in one step of the undo history.
    void removeEvent();
    void editEvent();
    void eventTypePopupChanged(int index);
    void editEventTypes();
    void assignPlaceToEvent(QWidget *sender);
    // The widget arrives as its base type, so reading a chosen place from it takes a cast to the
    // concrete class.
    void placeSelectionWidgetDidCommit(BaseFloatingWidget *widget);
    void addNote();
    void removeNote();
    void addNewMedia(QWidget *sender);
    void removeMedia();
    void labelsCheckBoxSelectionViewChanged(CheckBoxSelectionView *view);

    // ImagesViewerProtocol.
    QImage imageForIndex(qint32 index) override;
    QString labelForImageAtIndex(qint32 index) override;
    ImageLayer *noImagesPresentSplashLayer() override;
    void imageAtIndexDoubleClicked(qint32 index) override;
    // A drop is covered by three callbacks: the accepted file types, the check of the actual
    // paths, and the delivery of those paths. Each one receives the viewer concerned, so keep
    // their idea of an acceptable file the same when changing one.
    QStringList fileTypesForDragDropOnImagesViewer(QWidget *viewer) override;
    bool areFilesNamesValidForDrop(const QStringList &paths, QWidget *viewer) override;
    void filesNamesDropped(const QStringList &paths, QWidget *viewer) override;

private:
    void prepareLabels();
    void prepareEvents();
    void prepareNotes();
    void prepareMedia();
    void localizeTexts(QWidget *root);
    void selectedEventDidChange();
    void selectedNoteDidChange();
    void mediaDidChange();
    int frontPictureIndex() const;

    // A plain pointer that does not turn null when the person is destroyed, so a null check alone
    // cannot tell whether the person still exists.
    Person *m_person = nullptr;
    int m_personWatch = 0;
    // Kept apart from the person's single watch and from the page watches, so that one group can
    // be renewed without disturbing the others.
    QList<int> m_mediaWatches;
    QList<int> m_pageWatches;
    ObjectController *m_personObjectController = nullptr;
    // The members from here on that have a Q_PROPERTY are found by the property's name, not the
    // member's: "nameMiddleAutocompletitionComboBox" fills m_nameMiddle. A name that matches no
    // property only creates a dynamic property on the object and leaves the member null, so rename
    // both sides together.
    QPointer<QWidget> m_nameAndGenderView;
    QPointer<QWidget> m_eventsView;
    QPointer<QWidget> m_notesView;
    QPointer<QWidget> m_mediaView;
    QPointer<QWidget> m_plausibilityView;
    QPointer<AutoCompletitionComboBox> m_firstName;
    QPointer<AutoCompletitionComboBox> m_lastName;
    QPointer<AutoCompletitionComboBox> m_nameMiddle;
    QPointer<AutoCompletitionComboBox> m_namePrefix;
    QPointer<AutoCompletitionComboBox> m_nameSuffix;
    QPointer<AutoCompletitionComboBox> m_marriedName;
    QPointer<QComboBox> m_genderPopUpButton;
    QPointer<DateCheckTextField> m_birthDateTextField;
    QPointer<DateCheckTextField> m_deathDateTextField;
    QPointer<CheckBoxSelectionView> m_labelsCheckBoxSelectionView;
    QPointer<AquaSelectionContextualTableView> m_personEventsTableView;
    ManagementSheetObjectsModel *m_personEvents = nullptr;
    QPointer<QComboBox> m_personEventsTypePopUp;
    QPointer<QPushButton> m_addEventButton;
    QPointer<QPushButton> m_removeEventButton;
    QPointer<QPushButton> m_assignPlaceButton;
    QPointer<QPushButton> m_editEventButton;
    QPointer<AquaSelectionContextualTableView> m_personNotesTableView;
    ManagementSheetObjectsModel *m_personNotes = nullptr;
    QPointer<QPlainTextEdit> m_noteTextView;
    QPointer<QPushButton> m_addNoteButton;
    QPointer<QPushButton> m_removeNoteButton;
    QPointer<QWidget> m_mediaViewerContainer;
    QPointer<QPushButton> m_addMediaButton;
    QPointer<QPushButton> m_removeMediaButton;
    // The viewer goes with its container, which may go before the widget.
    ImagesViewerOperations *m_imagesViewer = nullptr;
    // Serves as the lifetime guard for m_imagesViewer, which cannot notice the deletion itself.
    // Once the container has deleted the viewer, m_imagesViewer still holds the old address, but
    // this pointer is null and imagesViewer() returns null. Set both together and go through the
    // accessor.
    QPointer<QWidget> m_imagesViewerWidget;
    AddMediaControllerOperations *m_addMediaController = nullptr;
    // This button and the next have no Q_PROPERTY, so loading by name cannot fill them; they have
    // to be assigned in code.
    QPointer<QPushButton> m_deletePersonButton;
    QPointer<QPushButton> m_editPersonButton;
    QPointer<AlertBoxWidget> m_deletePersonAlert;
};
