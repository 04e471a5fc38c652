#pragma once
// Typed handles over the late-bound spreadsheet objects, for the commands: each method is one
// call by member name, so the same code runs against an in-process object or a remote proxy.
//   xl::Range r = app.ActiveSheet().Range("A8:H83");
//   r.setValue("√");
//   app.ActiveSheet().Rows(33).Insert(xl::ShiftDown);

#include "office/automation/object.h"
#include "office/excel/constants.h"

#include <string>

namespace office::xl {

using office::Args;
using office::Variant;

class Application;
class Workbook;
class Worksheet;
class Sheets;
class Range;
class Window;

// The A1 address of a block of cells, rows and columns counted from 1 ("D5:Q5"; one cell "D5"),
// for Range(): one call where Range(Cells(…), Cells(…)) makes three.
std::string a1Address(long firstRow, long firstColumn, long lastRow, long lastColumn);

class Font : public Handle {
public:
    using Handle::Handle;
    Variant Bold() const { return get("Bold"); }
    void setBold(bool v) const { put("Bold", v); }
    Variant Italic() const { return get("Italic"); }
    void setItalic(bool v) const { put("Italic", v); }
    Variant Name() const { return get("Name"); }
    void setName(const std::string& v) const { put("Name", v); }
    Variant Size() const { return get("Size"); }
    void setSize(double v) const { put("Size", v); }
    Variant FontStyle() const { return get("FontStyle"); }
    void setFontStyle(const Variant& v) const { put("FontStyle", v); }
    Variant ColorIndex() const { return get("ColorIndex"); }
    void setColorIndex(long v) const { put("ColorIndex", v); }
    Variant Underline() const { return get("Underline"); }
    void setUnderline(long v) const { put("Underline", v); }
    void setStrikethrough(bool v) const { put("Strikethrough", v); }
    void setSuperscript(bool v) const { put("Superscript", v); }
    void setSubscript(bool v) const { put("Subscript", v); }
    void setOutlineFont(bool v) const { put("OutlineFont", v); }
    void setShadow(bool v) const { put("Shadow", v); }
};

class Interior : public Handle {
public:
    using Handle::Handle;
    Variant ColorIndex() const { return get("ColorIndex"); }
    void setColorIndex(long v) const { put("ColorIndex", v); }
    Variant Pattern() const { return get("Pattern"); }
    void setPattern(long v) const { put("Pattern", v); }
};

class Border : public Handle {
public:
    using Handle::Handle;
    Variant LineStyle() const { return get("LineStyle"); }
    void setLineStyle(long v) const { put("LineStyle", v); }
    Variant Weight() const { return get("Weight"); }
    void setWeight(long v) const { put("Weight", v); }
    Variant ColorIndex() const { return get("ColorIndex"); }
    void setColorIndex(long v) const { put("ColorIndex", v); }
};

class Borders : public Handle {
public:
    using Handle::Handle;
    Border Item(long index) const { return getAs<Border>("Item", {index}); }
    Border operator()(long index) const { return Item(index); }
    void setLineStyle(long v) const { put("LineStyle", v); }
    void setWeight(long v) const { put("Weight", v); }
    void setColorIndex(long v) const { put("ColorIndex", v); }
};

class Range : public Handle {
public:
    using Handle::Handle;
    Application application() const;
    xl::Worksheet Worksheet() const;
    long Row() const { return static_cast<long>(get("Row").number()); }
    long Column() const { return static_cast<long>(get("Column").number()); }
    long Count() const { return static_cast<long>(get("Count").number()); }
    std::string Address() const { return get("Address").string(); }
    Range Cells(const Variant& r, const Variant& c) const { return getAs<Range>("Cells", {r, c}); }
    Range Cells() const { return getAs<Range>("Cells"); }
    Range Item(const Variant& r, const Variant& c = {}) const
    {
        return c.isEmpty() ? getAs<Range>("Item", {r}) : getAs<Range>("Item", {r, c});
    }
    Range RangeAt(const Variant& address) const { return getAs<Range>("Range", {address}); }
    Range Rows() const { return getAs<Range>("Rows"); }
    Range Rows(const Variant& index) const { return getAs<Range>("Rows", {index}); }
    Range Columns() const { return getAs<Range>("Columns"); }
    Range Columns(const Variant& index) const { return getAs<Range>("Columns", {index}); }
    Range EntireRow() const { return getAs<Range>("EntireRow"); }
    Range EntireColumn() const { return getAs<Range>("EntireColumn"); }
    Range Offset(long rows, long cols) const { return getAs<Range>("Offset", {rows, cols}); }
    Range Resize(long rows, long cols) const { return getAs<Range>("Resize", {rows, cols}); }
    Range End(long direction) const { return getAs<Range>("End", {direction}); }
    Range MergeArea() const { return getAs<Range>("MergeArea"); }

    Variant Value() const { return get("Value"); }
    void setValue(const Variant& v) const { put("Value", v); }
    Variant Value2() const { return get("Value2"); }
    Variant Formula() const { return get("Formula"); }
    Variant Text() const { return get("Text"); }
    void setFormula(const Variant& v) const { put("Formula", v); }
    Variant FormulaR1C1() const { return get("FormulaR1C1"); }
    void setFormulaR1C1(const Variant& v) const { put("FormulaR1C1", v); }
    Variant HasFormula() const { return get("HasFormula"); }
    std::string PrefixCharacter() const { return get("PrefixCharacter").string(); }
    void ClearContents() const { call("ClearContents"); }

    void Select() const { call("Select"); }
    void Activate() const { call("Activate"); }
    void Insert(const Variant& shift = {}) const { call("Insert", shift.isEmpty() ? Args{} : Args{shift}); }
    void Insert(const Variant& shift, long copyOrigin) const
    {
        Args a = shift.isEmpty() ? Args{} : Args{shift};
        call("Insert", a.named("CopyOrigin", copyOrigin));
    }
    void Delete(const Variant& shift = {}) const { call("Delete", shift.isEmpty() ? Args{} : Args{shift}); }
    void Copy() const { call("Copy"); }
    void Copy(const Range& destination) const { call("Copy", Args().named("Destination", destination.asVariant())); }
    void PasteSpecial(long paste = PasteAll) const { call("PasteSpecial", {paste}); }
    void Merge(bool across = false) const { call("Merge", {across}); }
    void UnMerge() const { call("UnMerge"); }
    void AutoFit() const { call("AutoFit"); }

    Variant RowHeight() const { return get("RowHeight"); }
    void setRowHeight(double v) const { put("RowHeight", v); }
    Variant ColumnWidth() const { return get("ColumnWidth"); }
    void setColumnWidth(const Variant& v) const { put("ColumnWidth", v); }
    Variant Hidden() const { return get("Hidden"); }
    void setHidden(bool v) const { put("Hidden", v); }
    Variant Locked() const { return get("Locked"); }
    void setLocked(bool v) const { put("Locked", v); }
    Variant NumberFormat() const { return get("NumberFormat"); }
    void setNumberFormat(const std::string& v) const { put("NumberFormat", v); }
    Variant NumberFormatLocal() const { return get("NumberFormatLocal"); }
    void setNumberFormatLocal(const std::string& v) const { put("NumberFormatLocal", v); }
    Variant HorizontalAlignment() const { return get("HorizontalAlignment"); }
    void setHorizontalAlignment(long v) const { put("HorizontalAlignment", v); }
    Variant VerticalAlignment() const { return get("VerticalAlignment"); }
    void setVerticalAlignment(long v) const { put("VerticalAlignment", v); }
    void setWrapText(bool v) const { put("WrapText", v); }
    Variant ShrinkToFit() const { return get("ShrinkToFit"); }
    void setShrinkToFit(bool v) const { put("ShrinkToFit", v); }
    void setAddIndent(bool v) const { put("AddIndent", v); }
    void setOrientation(long v) const { put("Orientation", v); }
    Variant MergeCells() const { return get("MergeCells"); }
    void setMergeCells(bool v) const { put("MergeCells", v); }
    xl::Font Font() const { return getAs<xl::Font>("Font"); }
    xl::Interior Interior() const { return getAs<xl::Interior>("Interior"); }
    xl::Borders Borders() const { return getAs<xl::Borders>("Borders"); }
    Border Borders(long index) const { return getAs<Border>("Borders", {index}); }
};

class PageSetup : public Handle {
public:
    using Handle::Handle;
    Variant PrintArea() const { return get("PrintArea"); }
    void setPrintArea(const Variant& v) const { put("PrintArea", v); }
    void setPrintTitleRows(const std::string& v) const { put("PrintTitleRows", v); }
    double TopMargin() const { return get("TopMargin").number(); }
    double BottomMargin() const { return get("BottomMargin").number(); }
    Variant Zoom() const { return get("Zoom"); }
    Variant Orientation() const { return get("Orientation"); }
    void setPrintTitleColumns(const std::string& v) const { put("PrintTitleColumns", v); }
    void setLeftHeader(const std::string& v) const { put("LeftHeader", v); }
    void setCenterHeader(const std::string& v) const { put("CenterHeader", v); }
    void setRightHeader(const std::string& v) const { put("RightHeader", v); }
    void setLeftFooter(const std::string& v) const { put("LeftFooter", v); }
    void setCenterFooter(const std::string& v) const { put("CenterFooter", v); }
    void setRightFooter(const std::string& v) const { put("RightFooter", v); }
    void setLeftMargin(double v) const { put("LeftMargin", v); }
    void setRightMargin(double v) const { put("RightMargin", v); }
    void setTopMargin(double v) const { put("TopMargin", v); }
    void setBottomMargin(double v) const { put("BottomMargin", v); }
    void setHeaderMargin(double v) const { put("HeaderMargin", v); }
    void setFooterMargin(double v) const { put("FooterMargin", v); }
    void setCenterHorizontally(bool v) const { put("CenterHorizontally", v); }
    void setCenterVertically(bool v) const { put("CenterVertically", v); }
    void setOrientation(long v) const { put("Orientation", v); }
    void setPaperSize(long v) const { put("PaperSize", v); }
    void setPrintQuality(long v) const { put("PrintQuality", v); }
    void setZoom(const Variant& v) const { put("Zoom", v); }
    void setBlackAndWhite(bool v) const { put("BlackAndWhite", v); }
    void setScaleWithDocHeaderFooter(bool v) const { put("ScaleWithDocHeaderFooter", v); }
    void setAlignMarginsHeaderFooter(bool v) const { put("AlignMarginsHeaderFooter", v); }
};

class HPageBreak : public Handle {
public:
    using Handle::Handle;
    xl::Range Location() const;
    void Delete() const { call("Delete"); }
};

class HPageBreaks : public Handle {
public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    HPageBreak Item(long index) const { return getAs<HPageBreak>("Item", {index}); }
    void Add(const Range& before) const { call("Add", Args().named("Before", before.asVariant())); }
};

class Name : public Handle {
public:
    using Handle::Handle;
    std::string NameText() const { return get("Name").string(); }
    std::string RefersTo() const { return get("RefersTo").string(); }
    void Delete() const { call("Delete"); }
};

class Names : public Handle {
public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    xl::Name Item(const Variant& index) const { return getAs<xl::Name>("Item", {index}); }
    xl::Name Add(const std::string& name, const std::string& refersTo) const
    {
        return callAs<xl::Name>("Add", {name, refersTo});
    }
};

class Worksheet : public Handle {
public:
    using Handle::Handle;
    std::string Name() const { return get("Name").string(); }
    void setName(const std::string& v) const { put("Name", v); }
    long Index() const { return static_cast<long>(get("Index").number()); }
    Variant Visible() const { return get("Visible"); }
    void setVisible(const Variant& v) const { put("Visible", v); }
    void Select() const { call("Select"); }
    void Activate() const { call("Activate"); }
    void Delete() const { call("Delete"); }
    void Protect(const std::string& password) const { call("Protect", {password}); }
    // The form with the options: drawing objects, contents, scenarios, and formatting cells allowed.
    void Protect(const std::string& password, bool drawingObjects, bool contents, bool scenarios,
                 bool allowFormattingCells) const
    {
        call("Protect", Args{password}
                            .named("DrawingObjects", drawingObjects)
                            .named("Contents", contents)
                            .named("Scenarios", scenarios)
                            .named("AllowFormattingCells", allowFormattingCells));
    }
    void Unprotect(const std::string& password) const { call("Unprotect", {password}); }
    bool ProtectContents() const { return get("ProtectContents").boolean(); }
    long EnableSelection() const { return static_cast<long>(get("EnableSelection").number()); }
    void setEnableSelection(long v) const { put("EnableSelection", v); }
    xl::Range Range(const Variant& cell1) const { return getAs<xl::Range>("Range", {cell1}); }
    xl::Range Range(const Variant& cell1, const Variant& cell2) const { return getAs<xl::Range>("Range", {cell1, cell2}); }
    xl::Range Cells() const { return getAs<xl::Range>("Cells"); }
    xl::Range Cells(const Variant& r, const Variant& c) const { return getAs<xl::Range>("Cells", {r, c}); }
    xl::Range Rows() const { return getAs<xl::Range>("Rows"); }
    xl::Range Rows(const Variant& index) const { return getAs<xl::Range>("Rows", {index}); }
    xl::Range Columns() const { return getAs<xl::Range>("Columns"); }
    xl::Range Columns(const Variant& index) const { return getAs<xl::Range>("Columns", {index}); }
    xl::Range UsedRange() const { return getAs<xl::Range>("UsedRange"); }
    void Paste(const xl::Range& destination) const { call("Paste", Args().named("Destination", destination.asVariant())); }
    void Paste() const { call("Paste"); }
    xl::PageSetup PageSetup() const { return getAs<xl::PageSetup>("PageSetup"); }
    xl::HPageBreaks HPageBreaks() const { return getAs<xl::HPageBreaks>("HPageBreaks"); }
    xl::Names Names() const { return getAs<xl::Names>("Names"); }
    void PrintPreview() const { call("PrintPreview"); }
    void PrintOut(long copies = 1, bool collate = true) const
    {
        call("PrintOut", Args().named("Copies", copies).named("Collate", collate));
    }
};

class Sheets : public Handle {
public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    Worksheet Item(const Variant& index) const { return getAs<Worksheet>("Item", {index}); }
    Worksheet operator()(const Variant& index) const { return Item(index); }
    Worksheet Add() const { return callAs<Worksheet>("Add"); }
    Worksheet AddAfter(const Worksheet& after) const { return callAs<Worksheet>("Add", Args().named("After", after.asVariant())); }
    Worksheet AddBefore(const Worksheet& before) const
    {
        return callAs<Worksheet>("Add", Args().named("Before", before.asVariant()));
    }
    xl::HPageBreaks HPageBreaks() const { return getAs<xl::HPageBreaks>("HPageBreaks"); }
};

class Workbook : public Handle {
public:
    using Handle::Handle;
    std::string Name() const { return get("Name").string(); }
    std::string Path() const { return get("Path").string(); }
    std::string FullName() const { return get("FullName").string(); }
    bool Saved() const { return get("Saved").boolean(); }
    xl::Sheets Sheets() const { return getAs<xl::Sheets>("Sheets"); }
    xl::Worksheet Sheets(const Variant& index) const { return getAs<xl::Worksheet>("Sheets", {index}); }
    xl::Sheets Worksheets() const { return getAs<xl::Sheets>("Worksheets"); }
    xl::Worksheet Worksheets(const Variant& index) const { return getAs<xl::Worksheet>("Worksheets", {index}); }
    xl::Worksheet ActiveSheet() const { return getAs<xl::Worksheet>("ActiveSheet"); }
    xl::Names Names() const { return getAs<xl::Names>("Names"); }
    void Activate() const { call("Activate"); }
    void Protect(const std::string& password) const { call("Protect", {password}); }
    void Unprotect(const std::string& password) const { call("Unprotect", {password}); }
    bool ProtectStructure() const { return get("ProtectStructure").boolean(); }
    void Save() const { call("Save"); }
    void SaveAs(const std::string& filename) const { call("SaveAs", {filename}); }
    void Close(const Variant& saveChanges = {}) const { call("Close", saveChanges.isEmpty() ? Args{} : Args{saveChanges}); }
    void RunAutoMacros(long which) const { call("RunAutoMacros", {which}); }
};

class Workbooks : public Handle {
public:
    using Handle::Handle;
    long Count() const { return static_cast<long>(get("Count").number()); }
    Workbook Item(const Variant& index) const { return getAs<Workbook>("Item", {index}); }
    Workbook operator()(const Variant& index) const { return Item(index); }
    Workbook Add() const { return callAs<Workbook>("Add"); }
    Workbook Add(const Variant& templ) const { return callAs<Workbook>("Add", {templ}); }
    Workbook Open(const std::string& filename) const { return callAs<Workbook>("Open", {filename}); }
    // UpdateLinks 0 keeps the values saved with the links, 3 updates them.
    Workbook Open(const std::string& filename, long updateLinks) const
    {
        return callAs<Workbook>("Open", {filename, updateLinks});
    }
};

class Window : public Handle {
public:
    using Handle::Handle;
    std::string Caption() const { return get("Caption").string(); }
    void Activate() const { call("Activate"); }
    bool DisplayGridlines() const { return get("DisplayGridlines").boolean(); }
    void setDisplayGridlines(bool v) const { put("DisplayGridlines", v); }
    bool DisplayZeros() const { return get("DisplayZeros").boolean(); }
    void setDisplayZeros(bool v) const { put("DisplayZeros", v); }
    xl::Sheets SelectedSheets() const { return getAs<xl::Sheets>("SelectedSheets"); }
};

class Dialog : public Handle {
public:
    using Handle::Handle;
    Variant Show() const { return call("Show"); }
};

class WorksheetFunction : public Handle {
public:
    using Handle::Handle;
    Variant Match(const Variant& value, const Variant& within, const Variant& type = 0) const
    {
        return call("Match", {value, within, type});
    }
    double RoundUp(double x, long digits) const { return call("RoundUp", {x, digits}).number(); }
};

class FileSearch : public Handle {
public:
    using Handle::Handle;
    void setFileName(const std::string& v) const { put("FileName", v); }
    long Execute() const { return static_cast<long>(call("Execute").number()); }
};

class Application : public Handle {
public:
    using Handle::Handle;
    std::string Version() const { return get("Version").string(); }
    Variant Visible() const { return get("Visible"); }
    void setVisible(bool v) const { put("Visible", v); }
    bool ScreenUpdating() const { return get("ScreenUpdating").boolean(); }
    void setScreenUpdating(bool v) const { put("ScreenUpdating", v); }
    void setDisplayAlerts(bool v) const { put("DisplayAlerts", v); }
    Variant StatusBar() const { return get("StatusBar"); }
    void setStatusBar(const Variant& v) const { put("StatusBar", v); }
    Variant CutCopyMode() const { return get("CutCopyMode"); }
    void setCutCopyMode(const Variant& v) const { put("CutCopyMode", v); }
    long Calculation() const { return static_cast<long>(get("Calculation").number()); }
    void setCalculation(long v) const { put("Calculation", v); }
    xl::Workbook ActiveWorkbook() const { return getAs<xl::Workbook>("ActiveWorkbook"); }
    xl::Worksheet ActiveSheet() const { return getAs<xl::Worksheet>("ActiveSheet"); }
    xl::Range ActiveCell() const { return getAs<xl::Range>("ActiveCell"); }
    xl::Range Selection() const { return getAs<xl::Range>("Selection"); }
    xl::Window ActiveWindow() const { return getAs<xl::Window>("ActiveWindow"); }
    xl::Workbooks Workbooks() const { return getAs<xl::Workbooks>("Workbooks"); }
    xl::Workbook Workbooks(const Variant& index) const { return getAs<xl::Workbook>("Workbooks", {index}); }
    xl::Sheets Sheets() const { return getAs<xl::Sheets>("Sheets"); }
    xl::Worksheet Sheets(const Variant& index) const { return getAs<xl::Worksheet>("Sheets", {index}); }
    xl::Worksheet Worksheets(const Variant& index) const { return getAs<xl::Worksheet>("Worksheets", {index}); }
    xl::Window Windows(const Variant& index) const { return getAs<xl::Window>("Windows", {index}); }
    xl::Dialog Dialogs(long index) const { return getAs<xl::Dialog>("Dialogs", {index}); }
    xl::Range Range(const Variant& cell1) const { return getAs<xl::Range>("Range", {cell1}); }
    xl::Range Cells(const Variant& r, const Variant& c) const { return getAs<xl::Range>("Cells", {r, c}); }
    xl::Range Rows(const Variant& index) const { return getAs<xl::Range>("Rows", {index}); }
    xl::Range Columns(const Variant& index) const { return getAs<xl::Range>("Columns", {index}); }
    double InchesToPoints(double inches) const { return call("InchesToPoints", {inches}).number(); }
    // An Error value when nothing matches: never throws for that.
    Variant Match(const Variant& value, const Variant& within, const Variant& type = 0) const
    {
        return call("Match", {value, within, type});
    }
    xl::WorksheetFunction WorksheetFunction() const { return getAs<xl::WorksheetFunction>("WorksheetFunction"); }
    xl::FileSearch FileSearch() const { return getAs<xl::FileSearch>("FileSearch"); }
    // A path, or False on Cancel.
    Variant GetOpenFilename(const std::string& filter) const { return call("GetOpenFilename", {filter}); }
    Variant GetSaveAsFilename(const std::string& initialName, const std::string& filter) const
    {
        return call("GetSaveAsFilename", {initialName, filter});
    }
    void Calculate() const { call("Calculate"); }
    void CalculateFull() const { call("CalculateFull"); }
};

inline Application Range::application() const
{
    return getAs<Application>("Application");
}

inline xl::Range HPageBreak::Location() const
{
    return getAs<xl::Range>("Location");
}

inline xl::Worksheet Range::Worksheet() const
{
    return getAs<xl::Worksheet>("Worksheet");
}

} // namespace office::xl
