#pragma once

#include "KinweaveCore/Books/BookPageReportGenerator.h"
#include "KinweaveCore/Reports/ReportRichText.h"

// A page of the user's own rich text (an introduction, a comment). While it has no text the page
// shows its placeholder in a quiet colour; the placeholder is never stored as the text.
//
// The text is kept as "textData", the archive of its runs (ReportRichText's stream form).
class BookTextPageReportGenerator : public BookPageReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(QByteArray textData READ textData WRITE setTextData)
public:
    explicit BookTextPageReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BookTextPageReportGenerator() override;

    const ReportRichText &text() const { return m_text; }
    void setText(const ReportRichText &text);
    // The text's archive; empty data for no text. Unreadable data is no text.
    QByteArray textData() const;
    void setTextData(const QByteArray &data);

    // What the page shows and the sheet offers while there is no text, in the page's language.
    virtual QString placeholder() const = 0;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    ReportRichText m_text;
};
