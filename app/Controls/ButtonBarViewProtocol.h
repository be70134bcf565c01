#pragma once

#include <QtGlobal>

// Adopted by the items of a button bar that know how wide they want to be; other items count with
// their frame width.
class ButtonBarViewProtocol
{
public:
    virtual ~ButtonBarViewProtocol() = default;

    virtual qint64 requiredWidth() const = 0;
};
