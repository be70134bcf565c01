#pragma once
// Placeholder until the predicate engine lands.
#include "KeyValueCoding.h"
#include <functional>
class Predicate
{
public:
    explicit Predicate(std::function<bool(const KeyValueCoding *)> f) : m_f(std::move(f)) {}
    bool evaluateWithObject(const KeyValueCoding *o) const { return m_f(o); }

private:
    std::function<bool(const KeyValueCoding *)> m_f;
};
