/*
 * Edits the place of one event as a draft of four names and an optional coordinate, and on commit
 * reuses, renames or creates a Place and assigns it. runCommit() compares the draft with the
 * assigned place and the places in the database, resolveTarget() checks whether other events share
 * the chosen place, and finishCommit() closes the commit and runs the waiting completions. Both
 * deciding steps can stop at a question to the UI delegate, whose answer callback carries the
 * commit on. m_committing stays true during that wait, so a further commit request only adds its
 * completion. The setters touch the draft alone, and after teardown() setters and commits do
 * nothing.
 */
#include "KinweaveCore/Controllers/EditEventPlaceController.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelLogging.h"
#include "KinweaveCore/Model/StringFolding.h"

#include "platform/Localization.h"

#include <cmath>

namespace {
constexpr char textTable[] = "CoreEditEventPlace";
// Shared by the check against the event's own place and by the search for others. With different
// options a name could count as the same place in one and as a different place in the other.
constexpr StringFolding::Options folding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;

// Null counts as unusable. The check reads the object itself, so it needs a pointer whose context
// still exists; that is why the constructor clears the stored pointers when the context goes.
bool usable(const ManagedObject *object)
{
    return object && object->isAlive();
}

QString quoted(const QString &text)
{
    return QStringLiteral("\u201C%1\u201D").arg(text);
}
} // namespace

EditEventPlaceController::EditEventPlaceController(Place *currentlyAssignedPlace, Event *inEvent,
    ManagedObjectContext *inManagedObjectContext, EditEventPlaceControllerAssignDelegate *andAssignDelegate,
    QObject *parent)
    : QObject(parent)
    , m_context(inManagedObjectContext)
    , m_event(inEvent)
    , m_assignDelegate(andAssignDelegate)
{
    // A delegate that is also a QObject can be noticed going away. The separate flag is needed
    // because a null object pointer alone cannot tell a deleted delegate from one that never was a
    // QObject.
    if (auto *object = dynamic_cast<QObject *>(andAssignDelegate)) {
        m_assignDelegateObject = object;
        m_assignDelegateIsObject = true;
    }
    if (m_context) {
        // The objects go with their context; the controller must not touch them after that.
        connect(m_context.data(), &ManagedObjectContext::willBeDestroyed, this, [this] {
            m_event = nullptr;
            m_currentPlace = nullptr;
        });
    }
    loadFromPlace(usable(currentlyAssignedPlace) ? currentlyAssignedPlace : nullptr);
}

EditEventPlaceController::~EditEventPlaceController()
{
    teardown();
}

void EditEventPlaceController::teardown()
{
    m_tornDown = true;
    m_uiDelegate = nullptr;
    m_uiDelegateObject = nullptr;
    m_assignDelegate = nullptr;
    m_assignDelegateObject = nullptr;
    // Completions still waiting are dropped without being called.
    m_completions.clear();
    // The callback of an open question shares this flag, so a late answer returns before it
    // touches the controller.
    if (m_questionAnswered)
        *m_questionAnswered = true;
    m_questionAnswered.reset();
    m_committing = false;
}

void EditEventPlaceController::setUiDelegate(EditEventPlaceControllerUIDelegate *delegate)
{
    if (m_tornDown)
        return;
    m_uiDelegate = delegate;
    m_uiDelegateObject = dynamic_cast<QObject *>(delegate);
    m_uiDelegateIsObject = m_uiDelegateObject != nullptr;
}

EditEventPlaceControllerUIDelegate *EditEventPlaceController::uiDelegate() const
{
    // A delegate that is a QObject and went away is no delegate any more.
    if (m_uiDelegateIsObject && !m_uiDelegateObject)
        return nullptr;
    return m_uiDelegate;
}

EditEventPlaceControllerAssignDelegate *EditEventPlaceController::assignDelegate() const
{
    if (m_assignDelegateIsObject && !m_assignDelegateObject)
        return nullptr;
    return m_assignDelegate;
}

Event *EditEventPlaceController::event() const
{
    return m_context && usable(m_event) ? m_event : nullptr;
}

Place *EditEventPlaceController::assignedPlaceToDisplay() const
{
    return m_context && usable(m_currentPlace) ? m_currentPlace : nullptr;
}

// The order place, county, state, country is the index order 0 to 3 wherever Names is used. No
// place gives four empty names, which is what makes an untouched draft without a place compare as
// unedited.
EditEventPlaceController::Names EditEventPlaceController::namesOf(const Place *place)
{
    if (!place)
        return {};
    return {place->place().trimmed(), place->county().trimmed(), place->state().trimmed(),
        place->country().trimmed()};
}

bool EditEventPlaceController::namesEqualIgnoringCaseAndDiacritics(const Names &a, const Names &b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (StringFolding::compare(a[i], b[i], folding) != 0)
            return false;
    }
    return true;
}

// All four parts must agree, and an empty part matches only an empty one: "Ulm" typed with just a
// country does not find an "Ulm" whose state is filled in.
QList<Place *> EditEventPlaceController::placesMatchingNames(
    ManagedObjectContext *context, const Names &names)
{
    QList<Place *> matches;
    if (!context)
        return matches;
    // Folded once; each place is compared part by part without copies, the place name first, since
    // it tells most places apart.
    std::array<QString, 4> folded;
    for (size_t i = 0; i < names.size(); ++i)
        folded[i] = StringFolding::fold(names[i].trimmed(), folding);
    for (ManagedObject *object : context->objectsOfEntity(Place::entityNameOfClass())) {
        auto *place = static_cast<Place *>(object);
        if (!place->isAlive())
            continue;
        if (!StringFolding::equalsFolded(place->place().trimmed(), folded[0], folding)
            || !StringFolding::equalsFolded(place->county().trimmed(), folded[1], folding)
            || !StringFolding::equalsFolded(place->state().trimmed(), folded[2], folding)
            || !StringFolding::equalsFolded(place->country().trimmed(), folded[3], folding))
            continue;
        matches.append(place);
    }
    return matches;
}

// Replaces the whole draft, so names and a coordinate not yet committed are lost. A coordinate
// loaded here counts as unedited, and coordinateDiffersFrom() then answers false for any place
// until setLatitutdeCoordinate() is called.
void EditEventPlaceController::loadFromPlace(Place *place)
{
    m_currentPlace = place;
    m_names = namesOf(place);
    const Coordinate *coordinate = place ? place->coordinate() : nullptr;
    if (coordinate) {
        m_latitude = coordinate->latitude();
        m_longitude = coordinate->longitude();
    } else {
        m_latitude.reset();
        m_longitude.reset();
    }
    m_coordinateEdited = false;
}

void EditEventPlaceController::reportDisplay()
{
    if (m_tornDown)
        return;
    if (EditEventPlaceControllerUIDelegate *delegate = uiDelegate())
        delegate->editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(this);
}

void EditEventPlaceController::setCurrentAssignedPlace(Place *place)
{
    if (m_tornDown)
        return;
    loadFromPlace(usable(place) ? place : nullptr);
    reportDisplay();
}

void EditEventPlaceController::setCurrentPlaceNameComponentsWithPlaceName(
    const QString &placeName, const QString &andCounty, const QString &andState, const QString &andCountry)
{
    if (m_tornDown)
        return;
    // Trimmed like namesOf(), so that spaces around a name do not make the draft look edited. The
    // display is not notified here.
    m_names = {placeName.trimmed(), andCounty.trimmed(), andState.trimmed(), andCountry.trimmed()};
}

void EditEventPlaceController::setLatitutdeCoordinate(double latitude, double andLongitudeCoordinate)
{
    if (m_tornDown)
        return;
    // NaN has to be caught by isfinite(), because it would pass both range checks: comparisons
    // with it are false. The limits themselves are valid, so 90 and -180 are accepted, while 90.1
    // is refused and the former draft stays.
    if (!std::isfinite(latitude) || !std::isfinite(andLongitudeCoordinate) || std::abs(latitude) > 90.0
        || std::abs(andLongitudeCoordinate) > 180.0) {
        qCWarning(lcModel) << "Coordinate refused: latitude" << latitude << "longitude"
                           << andLongitudeCoordinate;
        return;
    }
    m_latitude = latitude;
    m_longitude = andLongitudeCoordinate;
    m_coordinateEdited = true;
    reportDisplay();
}

bool EditEventPlaceController::canAskDelegatesToEditAssignedPlaceToDisplay() const
{
    return assignedPlaceToDisplay() && (uiDelegate() || assignDelegate());
}

void EditEventPlaceController::askDelegatesToEditAssignedPlaceToDisplay()
{
    Place *place = assignedPlaceToDisplay();
    if (m_tornDown || !place)
        return;
    // The UI delegate is asked first, and true from it means it has taken the request. Otherwise
    // the assign delegate gets it.
    if (EditEventPlaceControllerUIDelegate *delegate = uiDelegate())
        if (delegate->editEventPlaceControllerWantsToEditPlace(this, place))
            return;
    if (EditEventPlaceControllerAssignDelegate *delegate = assignDelegate())
        delegate->editEventPlaceControllerWantsToEditPlace(this, place);
}

bool EditEventPlaceController::canWrite() const
{
    return m_context && !m_context->isReadOnly();
}

bool EditEventPlaceController::coordinateDiffersFrom(const Place *place) const
{
    // A coordinate that was only loaded never counts as a change, whichever place it is compared
    // with. An edited one also differs from a place that has no coordinate yet.
    if (!m_coordinateEdited || !m_latitude || !m_longitude)
        return false;
    const Coordinate *coordinate = place ? place->coordinate() : nullptr;
    return !coordinate || coordinate->latitude() != *m_latitude || coordinate->longitude() != *m_longitude;
}

int EditEventPlaceController::otherEventsAt(const Place *place) const
{
    if (!place)
        return 0;
    // This event is left out whether or not it is assigned to the place. With this event, a second
    // live one and a deleted one at the place, the result is 1.
    const auto &events = place->toMany(QStringLiteral("events"));
    int others = 0;
    for (ManagedObject *event : events) {
        if (event != m_event && event->isAlive())
            ++others;
    }
    return others;
}

void EditEventPlaceController::commitCurrentPlaceNamesToDatabaseWithCompletionHandler(
    std::function<void()> completion)
{
    if (m_tornDown)
        return;
    // Stored before the check below, so a request that joins an open commit has its completion
    // called when that commit ends. If no question is needed, the completion runs before this call
    // returns.
    if (completion)
        m_completions.push_back(std::move(completion));
    // A commit asked for while a question is open joins that commit.
    if (m_committing)
        return;
    m_committing = true;
    m_lastCommitCancelled = false;
    runCommit();
}

void EditEventPlaceController::runCommit()
{
    // A read-only or vanished context writes nothing and keeps the draft, but the completions
    // still run, so callers are not left waiting.
    if (!canWrite()) {
        finishCommit();
        return;
    }
    Place *current = assignedPlaceToDisplay();
    const Names typed = m_names;
    // An exact comparison: "bern" over "Bern" counts as an edit here, and the folded check further
    // down then treats it as a correction.
    const bool namesEdited = typed != namesOf(current);
    if (!namesEdited && current) {
        // Same names, but the coordinate may have been edited, which resolveTarget() checks.
        resolveTarget(current, false);
        return;
    }
    bool empty = true;
    for (const QString &name : typed)
        empty = empty && name.isEmpty();
    // Unedited names reach this point only without a current place, where they are empty as well.
    // A typed coordinate is discarded too, since assign() reloads the draft from no place.
    if (empty || !namesEdited) {
        // No names: the event has no place. The place itself stays for its other events.
        assign(nullptr);
        finishCommit();
        return;
    }
    // The names of the event's own place in another case or spelling: a correction of that place.
    if (current && namesEqualIgnoringCaseAndDiacritics(typed, namesOf(current))) {
        // Decided before the search, because other places with the same folded names would
        // otherwise win or raise a question, and the correction would be lost.
        resolveTarget(current, true);
        return;
    }
    QList<Place *> matches = placesMatchingNames(m_context, typed);
    matches.removeAll(current);
    if (matches.size() == 1) {
        // The existing place keeps its stored spelling; the event moves to it, and its former
        // place is not renamed.
        resolveTarget(matches.first(), false);
        return;
    }
    if (matches.isEmpty()) {
        // New names for the event's place rename it; without a place they make one.
        resolveTarget(current, current != nullptr);
        return;
    }
    // Several places of that name: which one is meant changes what is written.
    QStringList choices;
    for (Place *match : std::as_const(matches)) {
        QString choice = match->completeLocationString();
        if (const Coordinate *coordinate = match->coordinate())
            choice = L(textTable, "_EditEventPlace_MatchWithCoordinateChoice")
                         .arg(choice, Coordinate::userReadableLatitude(float(coordinate->latitude())),
                             Coordinate::userReadableLongitude(float(coordinate->longitude())));
        choices.append(L(textTable, "_EditEventPlace_MatchChoice").arg(choice).arg(otherEventsAt(match)));
    }
    choices.append(L("CoreCommon", "_Common_CancelButton"));
    QList<Place *> candidates = matches;
    // Without a user to ask, the first of them: that writes nothing into the other places.
    askQuestion(L(textTable, "_EditEventPlace_SeveralMatchesTitle").arg(quoted(typed[0])),
        L(textTable, "_EditEventPlace_SeveralMatchesInformative"), choices, 0, [this, candidates](int index) {
            // Cancel comes after the matches: with two of them the choices are 0 and 1, and Cancel
            // is 2, which fails the size check. A chosen place that is no longer alive cancels as
            // well.
            if (index < 0 || index >= candidates.size() || !usable(candidates.at(index))) {
                cancelCommit();
                return;
            }
            resolveTarget(candidates.at(index), false);
        });
}

void EditEventPlaceController::resolveTarget(Place *target, bool renameToTypedNames)
{
    if (!target) {
        makeNewPlaceAndAssign(m_names);
        return;
    }
    // m_names can equal the stored names although a rename was asked for; then there is nothing to
    // rename and no reason to ask.
    const bool rename = renameToTypedNames && m_names != namesOf(target);
    const bool moveCoordinate = coordinateDiffersFrom(target);
    const int others = otherEventsAt(target);
    // Merely assigning a place changes nothing for the events that share it, so a question is
    // needed only when a name or coordinate would be written and at least one other event uses the
    // place.
    if ((!rename && !moveCoordinate) || others == 0) {
        applyAndAssign(target, rename);
        return;
    }
    // A change to a place other events share: for all of them, or a place of this event's own.
    const QString shownName = target->completeLocationString();
    const QStringList choices {L(textTable, "_EditEventPlace_ChangeForAllChoice"),
        L(textTable, "_EditEventPlace_NewPlaceForThisEventChoice"), L("CoreCommon", "_Common_CancelButton")};
    const QString title = others == 1
        ? L(textTable, "_EditEventPlace_SharedPlaceTitleOne").arg(quoted(shownName))
        : L(textTable, "_EditEventPlace_SharedPlaceTitle").arg(quoted(shownName)).arg(others);
    // For a place found by its names, a new place copies the stored spelling rather than the typed
    // one, just as assigning the found place would have kept it.
    const Names newNames = rename ? m_names : namesOf(target);
    // Without a user to ask, the new place: that leaves the other events as they are.
    askQuestion(title, L(textTable, "_EditEventPlace_SharedPlaceInformative"), choices, 1,
        [this, target, rename, newNames](int index) {
            // The index follows the order of choices: 0 changes the shared place, 1 makes a new
            // one, and anything else cancels. The place may have been deleted while the question
            // was open, and then choice 0 cancels too.
            if (index == 0 && usable(target))
                applyAndAssign(target, rename);
            else if (index == 1)
                makeNewPlaceAndAssign(newNames);
            else
                cancelCommit();
        });
}

void EditEventPlaceController::applyAndAssign(Place *target, bool renameToTypedNames)
{
    if (renameToTypedNames) {
        // Only what changed is written: an unchanged name leaves no undo step and no change notice.
        if (target->place() != m_names[0])
            target->setPlace(m_names[0]);
        if (target->county() != m_names[1])
            target->setCounty(m_names[1]);
        if (target->state() != m_names[2])
            target->setState(m_names[2]);
        if (target->country() != m_names[3])
            target->setCountry(m_names[3]);
    }
    // Has to come before assign(), which reloads the draft from the place and would overwrite the
    // edited coordinate.
    if (coordinateDiffersFrom(target)) {
        Coordinate *coordinate = target->createCoordinate();
        coordinate->setLatitude(*m_latitude);
        coordinate->setLongitude(*m_longitude);
    }
    assign(target);
    finishCommit();
}

void EditEventPlaceController::makeNewPlaceAndAssign(const Names &names)
{
    // Checked again because a question may have been open since runCommit() looked, and the
    // context can have gone or become read-only meanwhile.
    if (!canWrite()) {
        finishCommit();
        return;
    }
    Place *place = m_context->createNewPlace();
    if (!names[0].isEmpty())
        place->setPlace(names[0]);
    if (!names[1].isEmpty())
        place->setCounty(names[1]);
    if (!names[2].isEmpty())
        place->setState(names[2]);
    if (!names[3].isEmpty())
        place->setCountry(names[3]);
    // Only an edited coordinate is written. One loaded with the former place belongs to that place
    // and is not carried over to the new one.
    if (m_coordinateEdited && m_latitude && m_longitude) {
        Coordinate *coordinate = place->createCoordinate();
        coordinate->setLatitude(*m_latitude);
        coordinate->setLongitude(*m_longitude);
    }
    assign(place);
    finishCommit();
}

void EditEventPlaceController::assign(Place *place)
{
    Event *target = event();
    // With an assign delegate the controller does not write the event itself; the delegate is
    // asked to, even when there is no event. Nothing happens if the event already has this place.
    if (EditEventPlaceControllerAssignDelegate *delegate = assignDelegate()) {
        if (!target || target->assignedPlace() != place)
            delegate->editEventPlaceControllerWantsToAssignPlace(this, place);
    } else if (target && target->assignedPlace() != place) {
        target->setAssignedPlace(place);
    }
    // The delegate may have torn the controller down during the call, and the draft must then stay
    // untouched.
    if (m_tornDown)
        return;
    loadFromPlace(usable(place) ? place : nullptr);
}

void EditEventPlaceController::cancelCommit()
{
    // The completions run after a cancelled commit too. This flag sets it apart from a finished
    // one and stays set until the next commit starts.
    m_lastCommitCancelled = true;
    // The names and coordinate typed go; the display shows the place as it is again.
    loadFromPlace(assignedPlaceToDisplay());
    finishCommit();
}

void EditEventPlaceController::finishCommit()
{
    // Cleared before the completions run, so that one of them can start a new commit instead of
    // joining the one that has just ended.
    m_committing = false;
    m_questionAnswered.reset();
    reportDisplay();
    // Moved into a local list, because a completion that asks for another commit adds to
    // m_completions while this loop is running.
    std::vector<std::function<void()>> completions = std::move(m_completions);
    m_completions.clear();
    QPointer<EditEventPlaceController> self(this);
    for (const std::function<void()> &completion : completions) {
        // A completion may delete the controller or tear it down; the remaining ones are then
        // skipped.
        if (!self || m_tornDown)
            return;
        completion();
    }
}

void EditEventPlaceController::askQuestion(const QString &title, const QString &informative,
    const QStringList &choices, int answerWithoutInterface, std::function<void(int)> answered)
{
    EditEventPlaceControllerUIDelegate *delegate = uiDelegate();
    if (!delegate) {
        // Answered on the spot, so without a UI delegate the whole commit runs within the original
        // call.
        answered(answerWithoutInterface);
        return;
    }
    auto once = std::make_shared<bool>(false);
    // Set before the delegate is called, since it may answer right away. finishCommit() only lets
    // go of this reference; the callback keeps its own, so a second answer is still ignored after
    // the commit has ended.
    m_questionAnswered = once;
    QPointer<EditEventPlaceController> self(this);
    delegate->editEventPlaceControllerWantsToAskQuestionWithTitle(
        title, informative, choices, [self, once, answered](int index) {
            // Only the first answer counts, and none after teardown.
            if (*once)
                return;
            *once = true;
            if (!self || self->m_tornDown)
                return;
            answered(index);
        });
}
