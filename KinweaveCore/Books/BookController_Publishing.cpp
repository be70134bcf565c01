// The operations of BookController that publish the whole book.
#include "KinweaveCore/Books/BookController.h"

#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

QList<std::shared_ptr<ReportContainer>> BookController::currentBookReportContainers() const
{
    QList<std::shared_ptr<ReportContainer>> containers;
    Book *current = book();
    if (!current)
        return containers;
    for (BookBaseItem *chapter : current->orderedChildren()) {
        bool opened = false;
        for (BookBaseItem *section : chapter->orderedChildren()) {
            // What cannot be made is left out, so the user who goes on past the error check still
            // gets the rest of the book; an empty chapter has nothing to print.
            if (generateErrorOfItem(section, false, nullptr))
                continue;
            std::unique_ptr<BookReportContainer> container =
                BookReportContainer::bookReportContainerForBookItem(
                    section, current, BookReportContainer::wholeBookMode);
            if (!container)
                continue;
            container->setOpensChapter(!opened);
            opened = true;
            containers.append(std::shared_ptr<ReportContainer>(std::move(container)));
        }
    }
    return containers;
}

bool BookController::generateErrorOfItem(
    BookBaseItem *item, bool addWarnings, BookGenerateErrorInformation *information)
{
    if (!item || !item->isAlive())
        return false;
    const QList<BookItemWarning> warnings = item->warnings();
    if (!warnings.isEmpty()) {
        // An empty chapter only warns: the book can be made without it.
        const bool onlyWarns =
            warnings.first().warningKey == QLatin1String("_BookBaseItemWarning_No_Chapter_Content");
        if (onlyWarns && !addWarnings)
            return false;
        if (information)
            *information = {item, Message(QString::fromLatin1(BookTexts::Table), warnings.first().warningKey),
                warnings.first().resolveAction};
        return true;
    }
    // Hand edits are the item's report; an item without a report of its own is made of its children.
    if (item->isEdited() || !item->configuredReportGenerator())
        return false;
    Message error;
    int resolveAction = 0;
    if (item->canGenerate(&error, &resolveAction))
        return false;
    if (information)
        *information = {item, error, resolveAction};
    return true;
}
