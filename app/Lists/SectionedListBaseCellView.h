#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class KeyValueCoding;
class QPainter;
class SectionedListView;

// A row of a sectioned list, drawn rather than built of widgets: one cell object per class paints
// every row of its kind. The list configures it with the row's item, gives it the row's size (which
// lays it out) and lets it paint. Its text fields and image views are plain records with frames, so
// a layout can be read back (tool tips, tests).
class SectionedListBaseCellView
{
public:
    struct TextField
    {
        QString text;
        QFont font;
        QColor color; // invalid: the default text colour (black, white on the selection)
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Qt::TextElideMode elideMode = Qt::ElideMiddle;
        QRect frame;
        bool hidden = false;
        // The whole text shows as tool tip when it does not fit.
        bool toolTipWhenTruncated = false;
        QSize fittedSize() const;
        bool isTruncated() const;
        QString toolTip() const { return toolTipWhenTruncated && isTruncated() ? text : QString(); }
        // The text as drawn: elided to the frame.
        QString displayedText() const;
    };
    struct ImageView
    {
        QImage image;
        QRect frame;
        // Drawn in the text colour (icons made template images).
        bool isTemplate = false;
        bool hasImage() const { return !image.isNull(); }
    };

    SectionedListBaseCellView();
    virtual ~SectionedListBaseCellView();
    SectionedListBaseCellView(const SectionedListBaseCellView &) = delete;
    SectionedListBaseCellView &operator=(const SectionedListBaseCellView &) = delete;

    // Fills the cell from an item of the list (the list is passed for its settings); a cell does
    // nothing with an item that is not of its kind.
    virtual void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object);
    // Creates the parts and sets border and spacing (called once, by the list, after construction).
    virtual void setupSectionedListBaseCellView() { }
    virtual void layoutSectionedListBaseCellView() { }
    // The height of rows of this cell's kind.
    virtual int height() const = 0;
    static int cellHeight() { return 10; }

    QSize size() const { return m_size; }
    // Sets the cell's size and lays it out.
    void setFrameSize(const QSize &size);
    bool drawSeparator() const { return m_drawSeparator; }
    void setDrawSeparator(bool draw) { m_drawSeparator = draw; }
    double separatorLeftInset() const { return m_separatorLeftInset; }
    double separatorRightInset() const { return m_separatorRightInset; }
    QSize border() const { return m_border; }
    QSize spacing() const { return m_spacing; }
    // The dark style of a selected row: light texts.
    void setBackgroundStyleDark(bool dark);
    bool isBackgroundStyleDark() const { return m_dark; }

    void paint(QPainter *painter) const;
    // The tool tip at a point of the cell: the whole text of a truncated field there.
    QString toolTipAt(const QPoint &point) const;

    TextField &textField() { return m_textField; }
    ImageView &imageView() { return m_imageView; }
    const QList<TextField *> &textFields() const { return m_texts; }
    const QList<ImageView *> &imageViews() const { return m_images; }

protected:
    // Colours of the second line and the like for the current style.
    virtual void backgroundStyleChanged() { }
    void addTextField(TextField *field) { m_texts.append(field); }
    void addImageView(ImageView *view) { m_images.append(view); }
    void setBorder(const QSize &border) { m_border = border; }
    void setSpacing(const QSize &spacing) { m_spacing = spacing; }
    void setSeparatorLeftInset(double inset) { m_separatorLeftInset = inset; }
    void setSeparatorRightInset(double inset) { m_separatorRightInset = inset; }
    // A text field as the cells use them: the name line (system font 12, middle truncation) and the
    // second line (size 10, monospaced or not).
    static void setUpNameField(TextField &field);
    static void setUpSecondLineField(TextField &field, bool monospaced);
    // Places a field of its fitted height in the middle of [y, y + height).
    static void centreVertically(TextField &field, int x, int width, int y, int height);
    // The shared layout of the object cells: the picture square at the left, right icons from the
    // right border (each placed when it holds an image, or always when placeAlways), the name and
    // the second line between them. Answers the text's left edge.
    int layoutObjectCell(const QList<ImageView *> &rightIcons, bool placeIconsAlways, TextField *secondLine);

private:
    QSize m_size;
    QSize m_border {2, 2};
    QSize m_spacing {4, 4};
    bool m_drawSeparator = false;
    double m_separatorLeftInset = 0;
    double m_separatorRightInset = 0;
    bool m_dark = false;
    TextField m_textField;
    ImageView m_imageView;
    QList<TextField *> m_texts;
    QList<ImageView *> m_images;
};
