#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class BaseFunctionPaneController;
class ManagedObject;
class ManagedObjectContext;
class SectionedListSubViewController;
class WindowDocument;

// The subject of a pane chosen in its object list (a chart or report of one person, a report of one
// family): kept in the pane's description, so Back and Forward, Handoff and the window title follow
// it. Choosing another subject is a step of the history; navigation that updates the pane in place
// is not. The pane answers its selection, description and Handoff hooks from here.
class ListSubjectSelection
{
public:
    struct Kind
    {
        QString entityName; // "Person", "Family"
        QString descriptionKey; // "personObject", "familyObject"
        QString handoffKey; // "personID", "familyID"
        QString listName; // the list sub-view controller's class name
    };
    // Where the first subject comes from when the description names none: tried in order.
    using Fallback = std::function<ManagedObject *(ManagedObjectContext *)>;

    ListSubjectSelection(BaseFunctionPaneController *pane, Kind kind, QList<Fallback> fallbacks);

    const Kind &kind() const { return m_kind; }

    // A value counts as a subject when it is a live object of the entity.
    static ManagedObject *liveSubject(const QVariant &value, const QString &entityName);
    static ManagedObject *subjectOfDescription(const FunctionPaneDescription &description, const Kind &kind);
    // No subject or a live one: a description with a deleted subject is dropped from the path.
    static bool isPaneValidForFunctionPaneDescription(
        const FunctionPaneDescription &description, const Kind &kind);
    static bool canUpdateWithHandoffUserInformation(
        const QVariantMap &userInfo, WindowDocument *inDocument, const Kind &kind);

    SectionedListSubViewController *listSubViewController() const;
    ManagedObject *selectedSubject() const;
    // Chooses the object in the list; none is ignored.
    void setSelectedSubject(ManagedObject *object);
    ManagedObject *lastSubjectUsedForRebuild() const { return m_lastSubjectUsedForRebuild; }
    bool isCurrentlyUpdatingFunctionPaneDescription() const { return m_isCurrentlyUpdating; }

    // The list's choice. contentShown: the pane shows a chart or report now. Takes the history
    // snapshot (a choice of the user over a shown subject), keeps the subject in the description and
    // refreshes the pane names; then beforeRebuild runs, and regenerate unless the subject is the one
    // last made and still shown; last the Handoff state is updated.
    void didSelectObjects(const QVariantList &objects, bool contentShown,
        const std::function<void(ManagedObject *)> &beforeRebuild, const std::function<void()> &regenerate);
    std::optional<QVariantList> objectsToSelectInitially() const;

    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) const;
    // Applies a description in place: storeDescription is the base's, then the subject is chosen
    // without a history step.
    void updateWithFunctionPaneDescription(
        const FunctionPaneDescription &description, const std::function<void()> &storeDescription);

    QVariantMap handoffUserInformation() const;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo);

    void forgetLastSubject() { m_lastSubjectUsedForRebuild = nullptr; }

private:
    BaseFunctionPaneController *m_pane;
    Kind m_kind;
    QList<Fallback> m_fallbacks;
    ManagedObject *m_lastSubjectUsedForRebuild = nullptr;
    bool m_isCurrentlyUpdating = false;
};
