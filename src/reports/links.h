#pragma once
// The link update of a new report or description: a new instance, a document from the template,
// every LINK field of the body's page header and of the main text updated and turned into text.
// The first failing call goes to the caller; a LINK field that cannot be updated ends the update
// with a message.

#include "shell/context.h"

namespace reports {

void UpdateReportLinks(shell::Context& cx);
void UpdateDescriptionLinks(shell::Context& cx);

inline constexpr const char* kLinksUpdating =
    "   文档数据正在更新中，请勿执行任何的操作，否则可能出现错误。请耐心等候。。。。。。";
inline constexpr const char* kLinksUpdated =
    "   提示：文档数据已经成功的更新！但该文档尚未保存，请及时存盘。";

} // namespace reports
