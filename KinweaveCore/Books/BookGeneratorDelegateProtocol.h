#pragma once

class Book;
class BookGenerator;

// What a book generator tells its delegate; every operation is optional.
class BookGeneratorDelegateProtocol
{
public:
    virtual ~BookGeneratorDelegateProtocol() = default;
    virtual void bookGeneratorDidStartGeneratingBook(BookGenerator *, Book *) { }
    // level runs from 0 to 1.
    virtual void bookGeneratorDidReachGenerationLevel(BookGenerator *, double) { }
    // book is none when no book could be made (a read-only database, a context gone).
    virtual void bookGeneratorDidFinishGeneratingBook(BookGenerator *, Book *) { }
};
