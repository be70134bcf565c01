#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// The person box of tree-like charts: the person's name over lines of events, drawn in a style,
// filled by a colouring and lifted off the page by a shadow. The values of the three enumerations are
// stored in chart settings and saved charts, so they never change.
//
// Archive fields (kind "personBox"): "name", "rows" (arrays of [type, text, enabled]), "style",
// "coloring", "shadow", "baseFont", "gender", "generation", "lineage" and "person", the unique
// identifier of the person the box stands for (absent when none).
class DiagramPersonBoxObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(int style READ style WRITE setStyle)
    Q_PROPERTY(int coloring READ coloring WRITE setColoring)
    Q_PROPERTY(int shadow READ shadow WRITE setShadow)
    Q_PROPERTY(QFont baseFont READ baseFont WRITE setBaseFont)
public:
    enum Style : int {
        ClassicStyle = 0,
        RoundedStyle = 1,
        BorderedStyle = 2,
        PlainStyle = 3,
    };
    enum Coloring : int {
        NoColoring = 0,
        GenderColoring = 1,
        GenerationColoring = 2,
        LineageColoring = 3,
    };
    enum Shadow : int {
        NoShadow = 0,
        LightShadow = 1,
        StrongShadow = 2,
    };
    // Which side of the chart's root a box's person descends from, for lineage colouring.
    enum Lineage : int {
        RootLineage = 0,
        PaternalLineage = 1,
        MaternalLineage = 2,
    };

    // Every value in the order the options offer them.
    static QList<int> allStyleEnumsAsNumbers();
    static QList<int> allColoringEnumsAsNumbers();
    static QList<int> allShadowEnumsAsNumbers();
    // The user's name of a value; empty for a value that is not one.
    static QString localizedTitleOfStyle(int style);
    static QString localizedTitleOfColoring(int coloring);
    static QString localizedTitleOfShadow(int shadow);
    // A sample box of the style on white, scalingFactor pixels per chart unit, for galleries.
    static QImage platformPreviewImageOfStyle(int style, double scalingFactor);

    // One line under the name: an event, a fact or a note, which the chart editor can switch off.
    struct InfoRow
    {
        QString localizedType;
        QString text;
        bool enabled = true;
        bool operator==(const InfoRow &other) const = default;
    };

    static constexpr double standardWidth = 200;

    explicit DiagramPersonBoxObject(Person *person = nullptr, QObject *parent = nullptr);

    Person *person() const override;
    QString name() const { return m_name; }
    void setName(const QString &name);
    // The lines under the name: events first, then facts, then notes; each line can be switched off.
    QList<InfoRow> eventInfoDictionaries() const { return m_eventRows; }
    void setEventInfoDictionaries(const QList<InfoRow> &rows);
    QList<InfoRow> factInfoDictionaries() const { return m_factRows; }
    void setFactInfoDictionaries(const QList<InfoRow> &rows);
    QList<InfoRow> noteInfoDictionaries() const { return m_noteRows; }
    void setNoteInfoDictionaries(const QList<InfoRow> &rows);
    // The rows that are shown.
    int enabledRowsCount() const;
    // Grows the box downwards when its shown rows need more room than it has (it never shrinks,
    // so that boxes laid out alike stay alike).
    void growToFitEnabledRows();
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorPersonBoxObjectView");
    }

    int style() const { return m_style; }
    void setStyle(int style);
    int coloring() const { return m_coloring; }
    void setColoring(int coloring);
    int shadow() const { return m_shadow; }
    void setShadow(int shadow);
    QFont baseFont() const { return m_baseFont; }
    void setBaseFont(const QFont &font);
    // What the colourings read: the person's gender (0 male, 1 female, 2 unknown), the box's
    // generation counted from the chart's root and its lineage.
    int gender() const { return m_gender; }
    void setGender(int gender);
    int generation() const { return m_generation; }
    void setGeneration(int generation);
    int lineage() const { return m_lineage; }
    void setLineage(int lineage);

    // The height a box of the font needs for a name and that many rows; every box of a chart takes
    // the same, so that rows line up.
    static double heightForRowsCount(int rows, const QFont &baseFont);
    QFont nameFont() const;
    QColor fillColor() const;
    QColor strokeColor() const;
    // The lines as drawn in a box of the current width, shortened with "…" where too long.
    QStringList displayedLines() const;

    QMarginsF drawingMargins() const override;
    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    QList<InfoRow> allRows() const;

    Person *m_person = nullptr;
    QString m_name;
    QList<InfoRow> m_eventRows;
    QList<InfoRow> m_factRows;
    QList<InfoRow> m_noteRows;
    int m_style = RoundedStyle;
    int m_coloring = GenderColoring;
    int m_shadow = LightShadow;
    QFont m_baseFont;
    int m_gender = 2;
    int m_generation = 0;
    int m_lineage = RootLineage;
};

namespace DiagramObjectKeys {
// The table of the titles above.
inline constexpr char TextTable[] = "CoreDiagrams";
} // namespace DiagramObjectKeys
