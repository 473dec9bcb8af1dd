#pragma once

#include <QString>
#include <optional>

namespace platform {

enum class HorizontalAlignment { General, Left, Center, Right };
enum class VerticalAlignment { Bottom, Center, Top };

// The look of one cell of a written workbook. Colours are Excel colour
// numbers (blue in the high byte), as the program's rules give them.
struct CellFormat {
    bool bold = false;
    QString fontName;    // empty: the workbook's default font
    double fontSize = 0; // points; 0: the default size
    std::optional<quint32> fontColour;
    std::optional<quint32> fillColour; // solid fill
    bool thinBorder = false;           // thin black lines on all four sides
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool wrapText = false;
    QString numberFormat; // "@" text, "0.00", "#,##0.00", "yyyy-mm-dd"; empty: General

    bool operator==(const CellFormat &) const = default;
};

inline const QString TextFormat = QStringLiteral("@");

} // namespace platform
