#pragma once

#include "KinweaveCore/Controllers/BaseOptionsController.h"

#include <QByteArray>
#include <QVariantMap>

#include <optional>

class BookBaseItem;

// The key-value form in which a book item keeps its generator's options ("generatorOptionsData")
// and its own properties ("propertiesData"): the keys are the options' names as the options
// controllers read and write them ("useTextualStyle", "orientation", …).
//
// The data, in QDataStream's Qt 6.4 encoding (big-endian):
//   "KWBO", quint32 version (formatVersion; a larger one is refused), qint32 entry count,
//   then per entry: QString key, and the value as one tagged item:
//     quint8 tag, then 1 bool, 2 qint64, 3 double, 4 QString, 5 QByteArray, 6 QColor (ARGB),
//     7 QDateTime, 8 list (qint32 count, items), 9 map (qint32 count, QString key and item each),
//     10 QStringList.
// Nothing else can be stored or read back, so the data never makes anything but plain values.
// Lists and maps nest at most eight deep. Empty data is no options.
namespace BookItemOptions {
inline constexpr char Magic[] = "KWBO";
// The option of a report's citations (the generators' own switch, which their options do not carry).
inline constexpr char IncludeCitationsOption[] = "includeCitations";
inline constexpr quint32 FormatVersion = 1;

QByteArray dataFromOptions(const QVariantMap &options);
// None for data that is damaged or of a newer version (logged); an empty map for empty data.
std::optional<QVariantMap> optionsFromData(const QByteArray &data);
// Whether a value is of the kinds above (and so kept).
bool isStorableValue(const QVariant &value);
} // namespace BookItemOptions

// Keeps an options controller's values in a book item's generator options: what the report and
// chart options of a book item read and write.
class BookItemOptionsSaving : public OptionsSavingDelegateProtocol
{
public:
    explicit BookItemOptionsSaving(BookBaseItem *item);
    QVariant loadValueForKey(const QString &key) override;
    void saveValue(const QVariant &value, const QString &key) override;

private:
    BookBaseItem *m_item;
};

// The same over a plain map of options, for configuring a generator.
class OptionsMapSaving : public OptionsSavingDelegateProtocol
{
public:
    explicit OptionsMapSaving(QVariantMap options)
        : m_options(std::move(options))
    {
    }
    QVariant loadValueForKey(const QString &key) override { return m_options.value(key); }
    void saveValue(const QVariant &value, const QString &key) override { m_options.insert(key, value); }
    const QVariantMap &options() const { return m_options; }

private:
    QVariantMap m_options;
};
