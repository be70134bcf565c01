#pragma once

#include "KinweaveCore/Model/Scopes/ScopeBaseFilter.h"

#include <QList>

struct ScopeAvailableFilter;

// The filters scopes can hold. A filter class may serve several entities; its type says which
// variant it is.
namespace ScopeFilterClass {
inline constexpr char Text[] = "ScopeTextFilter"; // types "name", "description"
inline constexpr char Gender[] = "ScopeGenderFilter"; // type "gender"
inline constexpr char Label[] = "ScopeLabelFilter"; // type "label"
inline constexpr char Event[] = "ScopeEventFilter"; // types "personEvent", "familyEvent"
inline constexpr char Relative[] = "ScopeRelativeFilter"; // type "relative"
inline constexpr char EventPlace[] = "ScopeEventPlaceFilter"; // type "eventPlace"
inline constexpr char Flag[] = "ScopeFlagFilter"; // types "bookmarked", "private"
} // namespace ScopeFilterClass

// Component keys, shared by the filters that have them.
namespace ScopeFilterKey {
inline constexpr char Match[] = "match";
inline constexpr char Text[] = "text";
inline constexpr char Gender[] = "gender";
inline constexpr char Label[] = "label";
inline constexpr char EventType[] = "eventType";
inline constexpr char FromDate[] = "fromDate";
inline constexpr char ToDate[] = "toDate";
inline constexpr char Relation[] = "relation";
inline constexpr char Person[] = "person";
inline constexpr char Place[] = "place";
} // namespace ScopeFilterKey

namespace ScopeFilters {
// The filters offered for scopes of the entity, in menu order.
QList<ScopeAvailableFilter> availableFiltersForEntity(const QString &entityName);
// A new filter with its default values; null when the entity has no such filter.
ScopeFilterPointer makeFilter(const QString &entityName, const QString &filterClass, const QString &type);
} // namespace ScopeFilters
