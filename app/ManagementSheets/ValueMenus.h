#pragma once

#include <QString>

class QMenu;
class QWidget;

// Menus of the coded values of the model, each item tagged with its value (callers read the
// selected item's tag back).
class AdditionalNameMenus
{
public:
    AdditionalNameMenus() = delete;
    // The name types, the common ones first.
    static QMenu *menuForAdditionalNameType(QWidget *parent = nullptr);
};

class ToDoMenus
{
public:
    ToDoMenus() = delete;
    // Every code for which the to-do class has a text, from 0 on.
    static QMenu *localizedTypeMenu(QWidget *parent = nullptr);
    static QMenu *localizedPriorityMenu(QWidget *parent = nullptr);
    static QMenu *localizedStatusMenu(QWidget *parent = nullptr);
};

class SourceRelationMenus
{
public:
    SourceRelationMenus() = delete;
    // The values of a citation's "qualitySource", "qualityInformation" and "qualityEvidence".
    static QMenu *sourceRelationQualityMenu(QWidget *parent = nullptr);
    static QMenu *sourceRelationInformationMenu(QWidget *parent = nullptr);
    static QMenu *sourceRelationEvidenceMenu(QWidget *parent = nullptr);
};

class EventLDSSupportMenus
{
public:
    EventLDSSupportMenus() = delete;
    static constexpr int noTempleTag = -1;
    static constexpr int separatorTag = -256;
    // No temple, then every temple code by its index, each item representing its code (data).
    static QMenu *ldsTempleMenu(QWidget *parent = nullptr);
    // The statuses of the event type with that identifier, tagged by their index.
    static QMenu *ldsStatusMenuForEventKey(const QString &eventKey, QWidget *parent = nullptr);
};
