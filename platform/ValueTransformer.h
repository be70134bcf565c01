#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Converts values between an object and what a control shows (see Binding), registered by name so
// interface files can name them.
//
// The default transformation passes the value through; the default reverse transformation is the
// forward one when the transformer is reversible (right for self-inverse ones such as negation), and
// an invalid value otherwise.
//
// Registered from the start: "NSNegateBoolean" (reversible), "NSIsNil" and "NSIsNotNil" (one-way,
// nil meaning an invalid value, a null pointer or a null object; see kvcIsNil).
class ValueTransformer
{
public:
    ValueTransformer() = default;
    ValueTransformer(const ValueTransformer &) = delete;
    ValueTransformer &operator=(const ValueTransformer &) = delete;
    virtual ~ValueTransformer();

    virtual QVariant transformedValue(const QVariant &value) const;
    virtual QVariant reverseTransformedValue(const QVariant &value) const;
    virtual bool allowsReverseTransformation() const { return true; }

    // Registers transformer under name, replacing one registered before; null removes the name.
    static void setValueTransformerForName(
        std::shared_ptr<ValueTransformer> transformer, const QString &name);
    static std::shared_ptr<ValueTransformer> valueTransformerForName(const QString &name);
    static QStringList valueTransformerNames();
};

namespace PlatformKeys {
inline constexpr char NegateBooleanTransformerName[] = "NSNegateBoolean";
inline constexpr char IsNilTransformerName[] = "NSIsNil";
inline constexpr char IsNotNilTransformerName[] = "NSIsNotNil";
} // namespace PlatformKeys
