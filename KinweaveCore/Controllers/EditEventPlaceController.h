#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditEventPlaceController;
class Event;
class ManagedObjectContext;
class Place;

// What the controller tells the view that shows its values and asks the user its questions.
class EditEventPlaceControllerUIDelegate
{
public:
    virtual ~EditEventPlaceControllerUIDelegate() = default;
    // Show the controller's names, coordinates and place to display.
    virtual void editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(
        EditEventPlaceController *controller) = 0;
    // Ask the user; call completion once with the index of the chosen choice (0 for the first). An
    // index outside the choices (the question went away unanswered) writes nothing.
    virtual void editEventPlaceControllerWantsToAskQuestionWithTitle(const QString &title,
        const QString &informative, const QStringList &choices, std::function<void(int)> completion) = 0;
    // Open an editor for the place; true when it did.
    virtual bool editEventPlaceControllerWantsToEditPlace(EditEventPlaceController *, Place *)
    {
        return false;
    }
};

// Who makes a place the event's place: the controller never sets the event's place itself while it has
// one of these.
class EditEventPlaceControllerAssignDelegate
{
public:
    virtual ~EditEventPlaceControllerAssignDelegate() = default;
    virtual void editEventPlaceControllerWantsToAssignPlace(
        EditEventPlaceController *controller, Place *place) = 0;
    virtual bool editEventPlaceControllerWantsToEditPlace(EditEventPlaceController *, Place *)
    {
        return false;
    }
};

// Edits the place of one event. It stands for a place (or none), holds the four names and the
// coordinate the user typed, and on commit turns them into a place:
// - names that equal an existing place's, ignoring case and diacritics, reuse that place instead of
//   making a duplicate (several such places: the user chooses);
// - new names for the event's own place rename it, and a changed coordinate is stored on it; when
//   other events share that place, the user chooses between changing it for all of them and a new
//   place for this event alone;
// - names that match nothing make a new place; no names at all take the place away.
// The assignment goes to the assign delegate. "No coordinate" is a state of its own; 0 is a latitude
// and a longitude like any other. Every commit's completion runs exactly once, never after teardown.
// A commit started while a question is open joins it.
class EditEventPlaceController : public QObject
{
    Q_OBJECT
public:
    EditEventPlaceController(Place *currentlyAssignedPlace, Event *inEvent,
        ManagedObjectContext *inManagedObjectContext,
        EditEventPlaceControllerAssignDelegate *andAssignDelegate, QObject *parent = nullptr);
    ~EditEventPlaceController() override;

    void setUiDelegate(EditEventPlaceControllerUIDelegate *delegate);
    EditEventPlaceControllerUIDelegate *uiDelegate() const;
    EditEventPlaceControllerAssignDelegate *assignDelegate() const;

    // The place the next commit assigns (none: no place); names and coordinate follow it.
    void setCurrentAssignedPlace(Place *place);
    void setCurrentPlaceNameComponentsWithPlaceName(const QString &placeName, const QString &andCounty,
        const QString &andState, const QString &andCountry);
    // Refused, with a warning, for a value that is no latitude or longitude.
    void setLatitutdeCoordinate(double latitude, double andLongitudeCoordinate);
    void commitCurrentPlaceNamesToDatabaseWithCompletionHandler(std::function<void()> completion);

    QString placeNameToDisplay() const { return m_names[0]; }
    QString countyNameToDisplay() const { return m_names[1]; }
    QString stateNameToDisplay() const { return m_names[2]; }
    QString countryNameToDisplay() const { return m_names[3]; }
    std::optional<double> latitudeCoordinateToDisplay() const { return m_latitude; }
    std::optional<double> longitudeCoordinateToDisplay() const { return m_longitude; }
    Place *assignedPlaceToDisplay() const;

    bool canAskDelegatesToEditAssignedPlaceToDisplay() const;
    void askDelegatesToEditAssignedPlaceToDisplay();

    ManagedObjectContext *context() const { return m_context; }
    Event *event() const;
    // A commit waits for the answer to a question.
    bool isCommitting() const { return m_committing; }
    // The last commit ended because the user chose Cancel in a question: nothing was written.
    bool lastCommitWasCancelled() const { return m_lastCommitCancelled; }

    // Ends the controller's work: no more reports, questions answered later are ignored and pending
    // completions never run. Safe to call twice.
    void teardown();

    using Names = std::array<QString, 4>;
    // The places whose four names equal names, ignoring case and diacritics (empty equals empty), in one
    // pass over the places.
    static QList<Place *> placesMatchingNames(ManagedObjectContext *context, const Names &names);

private:
    void runCommit();
    void resolveTarget(Place *target, bool renameToTypedNames);
    void applyAndAssign(Place *target, bool renameToTypedNames);
    void makeNewPlaceAndAssign(const Names &names);
    void assign(Place *place);
    void cancelCommit();
    void finishCommit();
    void askQuestion(const QString &title, const QString &informative, const QStringList &choices,
        int answerWithoutInterface, std::function<void(int)> answered);
    void loadFromPlace(Place *place);
    void reportDisplay();
    bool canWrite() const;
    bool coordinateDiffersFrom(const Place *place) const;
    int otherEventsAt(const Place *place) const;
    static Names namesOf(const Place *place);
    static bool namesEqualIgnoringCaseAndDiacritics(const Names &a, const Names &b);

    QPointer<ManagedObjectContext> m_context;
    Event *m_event = nullptr;
    Place *m_currentPlace = nullptr;
    EditEventPlaceControllerAssignDelegate *m_assignDelegate = nullptr;
    QPointer<QObject> m_assignDelegateObject;
    bool m_assignDelegateIsObject = false;
    EditEventPlaceControllerUIDelegate *m_uiDelegate = nullptr;
    QPointer<QObject> m_uiDelegateObject;
    bool m_uiDelegateIsObject = false;
    Names m_names;
    std::optional<double> m_latitude;
    std::optional<double> m_longitude;
    bool m_coordinateEdited = false;
    bool m_committing = false;
    bool m_lastCommitCancelled = false;
    bool m_tornDown = false;
    std::vector<std::function<void()>> m_completions;
    std::shared_ptr<bool> m_questionAnswered;
};
