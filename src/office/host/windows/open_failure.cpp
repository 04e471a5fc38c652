#include "office/host/windows/open_failure.h"

#include <filesystem>
#include <string_view>

namespace office::windows {

std::string openFailureMessage(const std::string& path, const std::string& description)
{
    const std::string name = "“" + std::filesystem::path(path).filename().string() + "”";
    auto says = [&](std::string_view part) { return description.find(part) != std::string::npos; };
    // the file layer's descriptions, most particular first: a damaged part of a package that is
    // not a workbook is told as not a workbook
    if (says("could not be found"))
        return "找不到文件" + name + "。\n\n请检查文件名和所在的文件夹是否正确，文件是否已被移动或删除。";
    if (says("is already open"))
        return "已经打开了一个名为" + name +
               "的工作簿。\n\n请先关闭已打开的同名工作簿，再打开这个文件；或把这个文件改名后再打开。";
    if (says("is larger than") || says("The file is refused") || says("out of memory"))
        return "文件" + name + "太大或内容过多，无法打开。";
    if (says("Cannot open") || says("Cannot read"))
        return "无法读取文件" + name + "。\n\n请检查您是否有权限读取这个文件，它是否仍在原处。";
    if (says("not a workbook") || says("not a valid"))
        return "无法打开文件" + name +
               "：它不是本程序能读取的工作簿。\n\n请选择扩展名为 .xlsx 或 .xls 的工作簿。旧版格式的 .xls "
               "文件请先在其他电子表格程序中另存为 .xlsx 格式，再打开。";
    if (says("damaged"))
        return "文件" + name + "已损坏，无法打开。\n\n请打开这个文件的备份副本。";
    return "无法打开文件" + name + "。";
}

} // namespace office::windows
