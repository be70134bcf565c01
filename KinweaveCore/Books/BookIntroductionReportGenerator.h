/*
 * Gives the introduction page of a book its own name, mask icon and placeholder, and leaves the
 * handling of the text to the base text page.
 */
#pragma once

#include "KinweaveCore/Books/BookTextPageReportGenerator.h"

// The introduction of a book: a page of the user's own text.
class BookIntroductionReportGenerator : public BookTextPageReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_BookIntroduction_Name";
    static constexpr char reportMaskIconName[] = "BookIntroductionMaskIcon";

    explicit BookIntroductionReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    QString placeholder() const override;

    // Another name for the inherited text, so a setText call shows here too.
    const ReportRichText &introductionText() const { return text(); }
    void setIntroductionText(const ReportRichText &text) { setText(text); }
};
