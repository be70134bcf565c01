#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "platform/KeyValueCoding.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

// One function of a category: the description of the pane that shows it, its title, icon and
// identifier, how it may be configured, and the count shown beside it.
//
// Whether the function is enabled and where it stands in the user's order are the user's choices,
// kept by its category in the settings, so every copy of the registry agrees at once. Observable
// (key-value observation and signals): "countToDisplay", "enabled".
class PaneCategoryFunction : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString functionIdentifier READ functionIdentifier)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString abbreviatedTitle READ abbreviatedTitle)
    Q_PROPERTY(int countToDisplay READ countToDisplay WRITE setCountToDisplay NOTIFY countToDisplayChanged)
    Q_PROPERTY(QString countTextString READ countTextString)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int order READ order WRITE setOrder)
public:
    // The function belongs to category but joins its functions only through PaneCategory::addFunction.
    explicit PaneCategoryFunction(PaneCategory *category);
    ~PaneCategoryFunction() override;

    PaneCategory *category() const { return m_category; }

    FunctionPaneDescription functionPaneDescription() const { return m_functionPaneDescription; }
    void setFunctionPaneDescription(const FunctionPaneDescription &description);

    // The title is the text of this key in the table "CoreFunctionPaneNames"; the abbreviated title,
    // for narrow places, is the text of the key followed by "_Abbreviated" when the table has one.
    QString localizeKeyForTitle() const { return m_localizeKeyForTitle; }
    void setLocalizeKeyForTitle(const QString &key) { m_localizeKeyForTitle = key; }
    QString title() const;
    QString abbreviatedTitle() const;

    QImage icon() const;
    void setIcon(const QImage &icon)
    {
        m_icon = icon;
        m_iconName.clear();
    }
    // The icon by the name of its image, read when it is first asked for: a window lists well over a
    // hundred functions and shows the icons of a few.
    void setIconName(const QString &name)
    {
        m_icon = QImage();
        m_iconName = name;
    }

    QString functionIdentifier() const { return m_functionIdentifier; }
    void setFunctionIdentifier(const QString &identifier) { m_functionIdentifier = identifier; }

    bool isAuxiliaryFunction() const { return m_isAuxiliaryFunction; }
    void setIsAuxiliaryFunction(bool value) { m_isAuxiliaryFunction = value; }
    bool canBeDisabled() const { return m_canBeDisabled; }
    void setCanBeDisabled(bool value) { m_canBeDisabled = value; }
    bool canBeReordered() const { return m_canBeReordered; }
    void setCanBeReordered(bool value) { m_canBeReordered = value; }
    bool onlyAvailableInReadWriteDatabaseMode() const { return m_onlyAvailableInReadWriteDatabaseMode; }
    void setOnlyAvailableInReadWriteDatabaseMode(bool value)
    {
        m_onlyAvailableInReadWriteDatabaseMode = value;
    }
    bool displayCountToDisplayInIcon() const { return m_displayCountToDisplayInIcon; }
    void setDisplayCountToDisplayInIcon(bool value) { m_displayCountToDisplayInIcon = value; }

    // The user's choice; a function that cannot be disabled is always enabled.
    bool enabled() const;
    void setEnabled(bool enabled);
    // The position in the category's orderedFunctions. Setting it moves the function there; the
    // others keep their order.
    int order() const;
    void setOrder(int order);

    // Formats with one number (%d or %@), already localised.
    QString countToDisplaySingularFormatString() const { return m_singularFormat; }
    void setCountToDisplaySingularFormatString(const QString &format) { m_singularFormat = format; }
    QString countToDisplayPluralFormatString() const { return m_pluralFormat; }
    void setCountToDisplayPluralFormatString(const QString &format) { m_pluralFormat = format; }
    // Negative: nothing to count (the start value).
    int countToDisplay() const { return m_countToDisplay; }
    void setCountToDisplay(int count);
    // The count in the singular format for 1, else the plural one; empty for a negative count.
    QString countTextString() const;

    QObject *asQObject() override { return this; }

signals:
    void countToDisplayChanged();
    void enabledChanged();

private:
    friend class PaneCategory;
    void announceEnabledChange();

    QPointer<PaneCategory> m_category;
    FunctionPaneDescription m_functionPaneDescription;
    QString m_localizeKeyForTitle;
    mutable QImage m_icon;
    QString m_iconName; // of the image to read for the icon
    QString m_functionIdentifier;
    bool m_isAuxiliaryFunction = false;
    bool m_canBeDisabled = true;
    bool m_canBeReordered = true;
    bool m_onlyAvailableInReadWriteDatabaseMode = false;
    bool m_displayCountToDisplayInIcon = false;
    QString m_singularFormat;
    QString m_pluralFormat;
    int m_countToDisplay = -1;
};
