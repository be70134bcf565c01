#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BaseObject;

class BookBaseObjectReportGenerator : public BookBaseItem
{
public:
    KW_ENTITY(BookBaseObjectReportGenerator)
    BaseObject *baseObject() const;
    void setBaseObject(BaseObject *value);

    static void registerDerivedKeys();
};
