#pragma once

#include "app/FunctionPanes/Edit/EditEventSheetPanes/BaseEventEditSheetPane.h"

class FamilyEvent;
class PersonEvent;
class PersonFact;

// The editor of one event of a person.
class EditPersonEventSheetPane : public BaseEventEditSheetPane
{
    Q_OBJECT
public:
    explicit EditPersonEventSheetPane(const FunctionPaneDescription &description);
    PersonEvent *personEvent() const;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);

    QString objectParameterKey() const override;
    QString textTable() const override;
    QStringList contentSubViewClassNames() const override;
    std::function<void()> removalOfObject(ManagedObject *object) const override;
};

// The editor of one event of a family.
class EditFamilyEventSheetPane : public BaseEventEditSheetPane
{
    Q_OBJECT
public:
    explicit EditFamilyEventSheetPane(const FunctionPaneDescription &description);
    FamilyEvent *familyEvent() const;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);

    QString objectParameterKey() const override;
    QString textTable() const override;
    QStringList contentSubViewClassNames() const override;
    std::function<void()> removalOfObject(ManagedObject *object) const override;
};

// The editor of one fact of a person; facts are removed in the person's editor.
class EditPersonFactSheetPane : public BaseEventEditSheetPane
{
    Q_OBJECT
public:
    explicit EditPersonFactSheetPane(const FunctionPaneDescription &description);
    PersonFact *personFact() const;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);

    QString objectParameterKey() const override;
    QString textTable() const override;
    QStringList contentSubViewClassNames() const override;
    bool offersEventActions() const override { return false; }
};
