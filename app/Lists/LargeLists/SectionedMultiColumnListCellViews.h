#pragma once

#include "app/Controls/ValueTransformers/AttributedDisplayString.h"
#include "app/Lists/SectionedListBaseCellView.h"

#include <QString>

class KeyValueCoding;
class SectionedMultiColumnListView;

// A cell of a multi-column list: drawn like the sectioned list's cells (one cell object per column
// paints every row of that column), configured with the row's object and the column's key path.
// Cells are made by class name, so a column model can name its cells.
class SectionedMultiColumnListBaseCellView : public SectionedListBaseCellView
{
public:
    SectionedMultiColumnListBaseCellView() = default;

    // Shows the object's value at the key path; every configure ends with a layout.
    virtual void sectionedMultiColumnListViewConfigureWithObject(
        SectionedMultiColumnListView *view, KeyValueCoding *object, const QString &keyPath);
    virtual void setupSectionedMultiColumnListBaseCellView() { }
    virtual void layoutSectionedMultiColumnListBaseCellView() { }

    static int cellHeight() { return 24; }
    int height() const override { return cellHeight(); }

    void setupSectionedListBaseCellView() override { setupSectionedMultiColumnListBaseCellView(); }
    void layoutSectionedListBaseCellView() override { layoutSectionedMultiColumnListBaseCellView(); }
};

// One value as text: numbers written out, attributed strings drawn with their pictures, nothing for
// no value.
class SectionedMultiColumnListTextCellView : public SectionedMultiColumnListBaseCellView
{
public:
    void setupSectionedMultiColumnListBaseCellView() override;
    void sectionedMultiColumnListViewConfigureWithObject(
        SectionedMultiColumnListView *view, KeyValueCoding *object, const QString &keyPath) override;
    void layoutSectionedMultiColumnListBaseCellView() override;
    void paintAttributed(QPainter *painter) const;
    const AttributedDisplayString &attributedString() const { return m_attributed; }
    bool hasAttributedString() const { return !m_attributed.isEmpty(); }

private:
    AttributedDisplayString m_attributed;
};

// One value as a picture: a square at the left, as high as the row less the border.
class SectionedMultiColumnListImageCellView : public SectionedMultiColumnListBaseCellView
{
public:
    void setupSectionedMultiColumnListBaseCellView() override;
    void sectionedMultiColumnListViewConfigureWithObject(
        SectionedMultiColumnListView *view, KeyValueCoding *object, const QString &keyPath) override;
    void layoutSectionedMultiColumnListBaseCellView() override;
};

// A section row across every column: the section's picture and name centred together.
class SectionedMultiColumnListSectionCellView : public SectionedMultiColumnListBaseCellView
{
public:
    static int cellHeight() { return 16; }
    int height() const override { return cellHeight(); }
    static QString identifier() { return QStringLiteral("SectionedMultiColumnListSectionCellView"); }

    void setupSectionedMultiColumnListBaseCellView() override;
    // Accepts only a list section; the key path is not used.
    void sectionedMultiColumnListViewConfigureWithObject(
        SectionedMultiColumnListView *view, KeyValueCoding *object, const QString &keyPath) override;
    void layoutSectionedMultiColumnListBaseCellView() override;

    bool hasImage = false;
    bool hasName = false;
};
