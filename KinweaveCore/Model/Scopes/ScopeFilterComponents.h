#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ScopeBaseFilter;

// The controls of a filter: each component names one value of the filter's selection dictionary
// and tells the editor how to offer it. Values are plain strings or integers so that the stored
// form stays readable JSON.
class ScopeFilterComponent
{
public:
    enum class Kind { Selection, Label, ConclusionType, Text, Number, Date, BaseObjectSelection };

    ScopeFilterComponent(Kind kind, const QString &componentKey);
    virtual ~ScopeFilterComponent();

    Kind kind() const { return m_kind; }
    QString componentKey() const { return m_componentKey; }

private:
    Kind m_kind;
    QString m_componentKey;
};
using ScopeFilterComponentPointer = std::shared_ptr<ScopeFilterComponent>;

// One of a fixed list of keys; the value is the chosen key.
class ScopeFilterSelectionComponent : public ScopeFilterComponent
{
public:
    ScopeFilterSelectionComponent(const QString &componentKey, const QStringList &keys);
    QStringList keys() const { return m_keys; }
    // The "CoreScopes" key of a choice is "_Scopes_Choice_<key>".
    static QString localizationKeyForKey(const QString &key);
    QString localizedNameForKey(const QString &key) const;

private:
    QStringList m_keys;
};

// The value is the chosen label's unique ID.
class ScopeFilterLabelComponent : public ScopeFilterComponent
{
public:
    explicit ScopeFilterLabelComponent(const QString &componentKey);
};

// The value is the unique ID of a type of the entity conclusionType; empty for any type.
class ScopeFilterConclusionTypeComponent : public ScopeFilterComponent
{
public:
    ScopeFilterConclusionTypeComponent(const QString &componentKey, const QString &conclusionType);
    QString conclusionType() const { return m_conclusionType; }

private:
    QString m_conclusionType;
};

// The value is a string.
class ScopeFilterTextComponent : public ScopeFilterComponent
{
public:
    ScopeFilterTextComponent(const QString &componentKey, const QString &placeholderLocalizationKey);
    QString placeholderLocalizationKey() const { return m_placeholder; }

protected:
    ScopeFilterTextComponent(
        Kind kind, const QString &componentKey, const QString &placeholderLocalizationKey);

private:
    QString m_placeholder;
};

// The value is an integer.
class ScopeFilterNumberComponent : public ScopeFilterTextComponent
{
public:
    ScopeFilterNumberComponent(const QString &componentKey, const QString &placeholderLocalizationKey);
};

// The value is a date text in the default date format; empty for no bound.
class ScopeFilterDateComponent : public ScopeFilterComponent
{
public:
    explicit ScopeFilterDateComponent(const QString &componentKey);
};

// The value is the unique ID of an object of entityName.
class ScopeFilterBaseObjectSelectionComponent : public ScopeFilterComponent
{
public:
    ScopeFilterBaseObjectSelectionComponent(const QString &componentKey, const QString &entityName);
    QString entityName() const { return m_entityName; }

    // The chosen object's description, or an empty string when none is chosen or it is gone.
    static QString displayNameForSelectedObjectInFilter(
        const ScopeBaseFilter *filter, const QString &componentKey);
    static QString displayNameForNoSelectedObjectForEntityName(const QString &entityName);

private:
    QString m_entityName;
};
