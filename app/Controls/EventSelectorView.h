#pragma once

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class ConclusionType;
class ManagedObjectContext;
class QTreeWidget;
class QTreeWidgetItem;

// The event and fact types of a database in groups (person events, family events and optionally
// person facts), each type with a check box and each group with a three-state one. The chosen set is
// a list of type identifiers, bindable as "enabledEventIdentifiers".
class EventSelectorView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList enabledEventIdentifiers READ enabledEventIdentifiers WRITE
            setEnabledEventIdentifiers NOTIFY enabledEventIdentifiersDidChange USER true)
public:
    explicit EventSelectorView(QWidget *parent = nullptr);
    ~EventSelectorView() override;

    // Decided when the lists are built: set it before the context.
    void setAlsoDisplaysPersonFacts(bool displays) { m_usesPersonFacts = displays; }
    void setManagedObjectContext(ManagedObjectContext *context);
    ManagedObjectContext *managedObjectContext() const;
    void update();

    // The checked identifiers of listed types.
    QStringList enabledEventIdentifiers() const;
    // Replaces the set without announcing a change (how a binding pushes its value in).
    void setEnabledEventIdentifiers(const QStringList &identifiers);
    void setUsesAllEventsAsStandard(bool usesAll);
    QStringList standardEvents() const;
    // The events charts show unless told otherwise.
    static QStringList standardChartEvents();

    void activateAll();
    void deactivateAll();
    void reset();
    // 0 none checked (or an empty list), 1 all, -1 some.
    int checkEventIdentifiersArrayStatus(const QList<ConclusionType *> &types) const;
    // A click on the check box of a group (0 person events, 1 family events, 2 facts) or of a type.
    void toggleGroup(int group);
    void toggleType(ConclusionType *type);

    QTreeWidget *eventsOutlineView() const { return m_outline; }
    void setChangesAction(std::function<void(EventSelectorView *)> action)
    {
        m_changesAction = std::move(action);
    }

signals:
    void enabledEventIdentifiersDidChange();

private:
    void enabledEventIdentifiersChanged();
    void reloadOutline();
    QList<ConclusionType *> groupTypes(int group) const;
    QStringList allListedIdentifiers() const;

    QPointer<ManagedObjectContext> m_context;
    bool m_usesPersonFacts = false;
    bool m_usesAllEventsAsStandard = false;
    bool m_loaded = false;
    bool m_reloading = false;
    QList<ConclusionType *> m_personEventTypes;
    QList<ConclusionType *> m_familyEventTypes;
    QList<ConclusionType *> m_personFactTypes;
    QSet<QString> m_enabledEventIdentifiersSet;
    QTreeWidget *m_outline = nullptr;
    std::function<void(EventSelectorView *)> m_changesAction;
};
