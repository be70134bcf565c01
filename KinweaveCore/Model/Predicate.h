/*
 * Wraps a yes-or-no test over a KeyValueCoding object; predicateWithFormat() builds one that
 * checks whether lastName starts with the first argument, ignoring case.
 */
#pragma once
// Placeholder until the predicate engine lands.
#include "KeyValueCoding.h"
#include <functional>
#include <memory>
class Predicate
{
public:
    explicit Predicate(std::function<bool(const KeyValueCoding *)> f) : m_f(std::move(f)) {}
    // An empty std::function would throw std::bad_function_call here, so construct with a real
    // callable.
    bool evaluateWithObject(const KeyValueCoding *o) const { return m_f(o); }
    static std::shared_ptr<Predicate> predicateWithFormat(const QString &, const QVariantList &args)
    {
        const QString prefix = args.value(0).toString();
        return std::make_shared<Predicate>([prefix](const KeyValueCoding *o) {
            return o->valueForKey(QStringLiteral("lastName")).toString().startsWith(prefix, Qt::CaseInsensitive);
        });
    }

private:
    std::function<bool(const KeyValueCoding *)> m_f;
};
