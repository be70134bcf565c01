#pragma once

class ReportContainer;
class ReportPDFWriter;

// What a PDF writer tells the one who waits for it, from inside generatePDFData; every operation is
// optional. A delegate may cancel the writer from any of them (cancelPDFGeneration).
class ReportPDFWriterDelegateProtocol
{
public:
    virtual ~ReportPDFWriterDelegateProtocol() = default;
    virtual void reportPDFWriterDidStartCreatingPagesForReportContainer(ReportPDFWriter *, ReportContainer *)
    {
    }
    // progress runs from 0 to 1 while the current report is made and its pages are drawn; index
    // counts from 0. In book mode with a contents, every report is made first and drawn after, so
    // the reports are counted through twice.
    virtual void reportPDFWriterDidReachLayoutCheckpoint(
        ReportPDFWriter *, float /*progress*/, int /*totalReportsCount*/, int /*currentReportIndex*/)
    {
    }
    virtual void reportPDFWriterDidFinishedCreatingPagesForReportContainer(
        ReportPDFWriter *, ReportContainer *)
    {
    }
};
