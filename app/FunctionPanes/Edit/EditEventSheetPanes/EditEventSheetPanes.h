#pragma once

#include "app/FunctionPanes/Edit/EditEventSheetPanes/BaseEventEditSheetPane.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

class FamilyEvent;
class PersonEvent;
class PersonFact;

// What the three editors share by their kind's constants: the parameter key of the description,
// the pane's name key (application table) and its own text table. The class operations are found
// here by the pane registry.
template<class Pane>
class EventEditSheetPaneOf : public BaseEventEditSheetPane
{
public:
    using BaseEventEditSheetPane::BaseEventEditSheetPane;

    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return displayNameOfDescription(
            description, QString::fromLatin1(Pane::parameterKey), QString::fromLatin1(Pane::paneNameKey));
    }
    static QImage displayIconWithDescription(const FunctionPaneDescription &description)
    {
        return displayIconOfDescription(description, QString::fromLatin1(Pane::parameterKey));
    }
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
    {
        return isDescriptionValid(description, QString::fromLatin1(Pane::parameterKey));
    }

    QString objectParameterKey() const override { return QString::fromLatin1(Pane::parameterKey); }
    QString textTable() const override { return QString::fromLatin1(Pane::textTableName); }
};

// The editor of one event of a person.
class EditPersonEventSheetPane : public EventEditSheetPaneOf<EditPersonEventSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *parameterKey = MainWindowKeys::PersonEventObjectAttributeKey;
    static constexpr const char *paneNameKey = "_EditPersonEventPaneName";
    static constexpr const char *textTableName = EditEventPaneKeys::PersonEventTextTable;

    explicit EditPersonEventSheetPane(const FunctionPaneDescription &description);
    PersonEvent *personEvent() const;
    QStringList contentSubViewClassNames() const override;
    std::function<void()> removalOfObject(ManagedObject *object) const override;
};

// The editor of one event of a family.
class EditFamilyEventSheetPane : public EventEditSheetPaneOf<EditFamilyEventSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *parameterKey = MainWindowKeys::FamilyEventObjectAttributeKey;
    static constexpr const char *paneNameKey = "_EditFamilyEventPaneName";
    static constexpr const char *textTableName = EditEventPaneKeys::FamilyEventTextTable;

    explicit EditFamilyEventSheetPane(const FunctionPaneDescription &description);
    FamilyEvent *familyEvent() const;
    QStringList contentSubViewClassNames() const override;
    std::function<void()> removalOfObject(ManagedObject *object) const override;
};

// The editor of one fact of a person; facts are removed in the person's editor.
class EditPersonFactSheetPane : public EventEditSheetPaneOf<EditPersonFactSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *parameterKey = MainWindowKeys::PersonFactObjectAttributeKey;
    static constexpr const char *paneNameKey = "_EditPersonFactPaneName";
    static constexpr const char *textTableName = EditEventPaneKeys::PersonFactTextTable;

    explicit EditPersonFactSheetPane(const FunctionPaneDescription &description);
    PersonFact *personFact() const;
    QStringList contentSubViewClassNames() const override;
    bool offersEventActions() const override { return false; }
};
