#pragma once

#include "KinweaveCore/Books/BookTextPageReportGenerator.h"

// A comment between a book's chapters or sections: a page of the user's own text.
class BookCommentReportGenerator : public BookTextPageReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_BookComment_Name";
    static constexpr char reportMaskIconName[] = "BookCommentMaskIcon";

    explicit BookCommentReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;
    QString placeholder() const override;

    const ReportRichText &commentText() const { return text(); }
    void setCommentText(const ReportRichText &text) { setText(text); }
};
