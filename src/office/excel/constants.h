#pragma once
// The spreadsheet object model's constants, under their object-model names and values, for the
// commands (xl::ShiftDown) and for the members that take them.

namespace office::xl {

// Insert / Delete
inline constexpr int ShiftDown = -4121;
inline constexpr int ShiftToRight = -4161;
inline constexpr int ShiftUp = -4162;
inline constexpr int ShiftToLeft = -4159;
inline constexpr int FormatFromLeftOrAbove = 0;
inline constexpr int FormatFromRightOrBelow = 1;

// Range.End
inline constexpr int Up = -4162;
inline constexpr int Down = -4121;
inline constexpr int ToLeft = -4159;
inline constexpr int ToRight = -4161;

// Application.Calculation
inline constexpr int CalculationAutomatic = -4105;
inline constexpr int CalculationManual = -4135;
inline constexpr int CalculationSemiautomatic = 2;

// Application.CutCopyMode
inline constexpr int Copy = 1;
inline constexpr int Cut = 2;

// Colours, lines and weights
inline constexpr int None = -4142;
inline constexpr int ColorIndexAutomatic = -4105;
inline constexpr int ColorIndexNone = -4142;
inline constexpr int Automatic = -4105;
inline constexpr int Continuous = 1;
inline constexpr int Dash = -4115;
inline constexpr int Dot = -4118;
inline constexpr int Double = -4119;
inline constexpr int LineStyleNone = -4142;
inline constexpr int Hairline = 1;
inline constexpr int Thin = 2;
inline constexpr int Medium = -4138;
inline constexpr int Thick = 4;
inline constexpr int Solid = 1;

// Borders(index)
inline constexpr int DiagonalDown = 5;
inline constexpr int DiagonalUp = 6;
inline constexpr int EdgeLeft = 7;
inline constexpr int EdgeTop = 8;
inline constexpr int EdgeBottom = 9;
inline constexpr int EdgeRight = 10;
inline constexpr int InsideVertical = 11;
inline constexpr int InsideHorizontal = 12;

// Alignment
inline constexpr int HAlignGeneral = 1;
inline constexpr int HAlignLeft = -4131;
inline constexpr int HAlignCenter = -4108;
inline constexpr int HAlignRight = -4152;
inline constexpr int VAlignTop = -4160;
inline constexpr int VAlignCenter = -4108;
inline constexpr int VAlignBottom = -4107;
inline constexpr int Center = -4108;
inline constexpr int Left = -4131;
inline constexpr int Right = -4152;
inline constexpr int Top = -4160;
inline constexpr int Bottom = -4107;

inline constexpr int UnderlineStyleNone = -4142;
inline constexpr int UnderlineStyleSingle = 2;

// Worksheet.Visible
inline constexpr int SheetVisible = -1;
inline constexpr int SheetHidden = 0;
inline constexpr int SheetVeryHidden = 2;

// PageSetup
inline constexpr int Portrait = 1;
inline constexpr int Landscape = 2;
inline constexpr int PaperA4 = 9;

// PasteSpecial
inline constexpr int PasteAll = -4104;
inline constexpr int PasteValues = -4163;
inline constexpr int PasteFormulas = -4123;
inline constexpr int PasteFormats = -4122;

// Dialogs(index)
inline constexpr int DialogOpen = 1;

// Workbooks.Add(Template)
inline constexpr int WBATWorksheet = -4167;

} // namespace office::xl
