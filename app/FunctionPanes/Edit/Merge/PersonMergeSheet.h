#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Merge/PersonMerge.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class Person;
class QLabel;
class QPushButton;
class QRadioButton;

// Two persons side by side: for each part of the name and for the gender the user picks whose
// value the merged person keeps; everything else of both is kept. Merging joins person 2 into
// person 1, hands the updated duplicate results to its target and closes; closing without merging
// leaves everything as it was.
class PersonMergeSheet : public BaseSheet
{
    Q_OBJECT
public:
    using Action = std::function<void(PersonMergeSheet *)>;

    PersonMergeSheet(Person *person1, Person *person2, QObject *parent = nullptr);
    ~PersonMergeSheet() override;

    QString titleForHeader() const override;

    Person *person1() const { return m_person1; }
    Person *person2() const { return m_person2; }
    PersonMerge *personMerge() const { return m_merge.get(); }

    const PersonDuplicateSearchResults &personDuplicateSearchResultsToUpdate() const { return m_results; }
    void setPersonDuplicateSearchResultsToUpdate(const PersonDuplicateSearchResults &results)
    {
        m_results = results;
    }
    // The action is sent only while the target lives.
    void setTargetForPersonDuplicateSearchResultsChanged(QObject *target) { m_target = target; }
    void setActionForPersonDuplicateSearchResultsChanged(Action action) { m_action = std::move(action); }

    void merge();
    void showPerson1Context();
    void showPerson2Context();
    void showContextForPerson(Person *person, QWidget *view);

    // The choice of a part's value on the screen: 1 or 2.
    QRadioButton *choiceButton(PersonMerge::Part part, int side) const;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    Person *m_person1;
    Person *m_person2;
    std::unique_ptr<PersonMerge> m_merge;
    PersonDuplicateSearchResults m_results;
    QPointer<QObject> m_target;
    Action m_action;
    // The widgets live in the sheet window, which can go before this object.
    QHash<int, QPointer<QRadioButton>> m_choiceButtons;
    QPointer<QPushButton> m_person1Button;
    QPointer<QPushButton> m_person2Button;
};
