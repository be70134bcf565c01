/*
 * Converts values by name through one process-wide table. The table is built on first use with the
 * three standard transformers, and each static call takes its mutex before touching it. Lookups
 * hand out shared ownership, so a transformer fetched earlier outlives its removal or replacement.
 * Conversion itself runs outside the lock.
 */
#include "platform/ValueTransformer.h"

#include "platform/KeyValueCoding.h"
#include "platform/Logging.h"

#include <QDebug>
#include <QHash>
#include <QMutex>

namespace {

class NegateBooleanTransformer : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override { return !kvcBoolValue(value); }
};

class IsNilTransformer : public ValueTransformer
{
public:
    explicit IsNilTransformer(bool negate)
        : m_negate(negate)
    {
    }
    // With m_negate set the test is flipped: a nil value gives true != true, which is false.
    QVariant transformedValue(const QVariant &value) const override { return kvcIsNil(value) != m_negate; }
    bool allowsReverseTransformation() const override { return false; }

private:
    bool m_negate;
};

struct Registry
{
    Registry()
    {
        transformers.insert(QString::fromLatin1(PlatformKeys::NegateBooleanTransformerName),
            std::make_shared<NegateBooleanTransformer>());
        transformers.insert(QString::fromLatin1(PlatformKeys::IsNilTransformerName),
            std::make_shared<IsNilTransformer>(false));
        transformers.insert(QString::fromLatin1(PlatformKeys::IsNotNilTransformerName),
            std::make_shared<IsNilTransformer>(true));
    }
    QMutex mutex;
    QHash<QString, std::shared_ptr<ValueTransformer>> transformers;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

ValueTransformer::~ValueTransformer() = default;

QVariant ValueTransformer::transformedValue(const QVariant &value) const
{
    return value;
}

QVariant ValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    if (!allowsReverseTransformation()) {
        qCWarning(lcPlatform) << "ValueTransformer: reverse transformation asked of a one-way transformer";
        return QVariant();
    }
    // Forward stands in for backward, so a reversible transformer that is not its own inverse must
    // override this method.
    return transformedValue(value);
}

void ValueTransformer::setValueTransformerForName(
    std::shared_ptr<ValueTransformer> transformer, const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (transformer)
        r.transformers.insert(name, std::move(transformer));
    else
        r.transformers.remove(name);
}

std::shared_ptr<ValueTransformer> ValueTransformer::valueTransformerForName(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // An unknown name gives a null pointer, which callers must check; Binding::resolve() refuses
    // the binding then.
    return r.transformers.value(name);
}

QStringList ValueTransformer::valueTransformerNames()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names = r.transformers.keys();
    // QHash returns its keys in no fixed order; sorting makes the result repeatable.
    names.sort();
    return names;
}
