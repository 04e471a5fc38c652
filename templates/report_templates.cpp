#include "templates/report_templates.h"

#include "office/automation/error.h"
#include "office/ooxml/docx.h"
#include "office/ooxml/xml.h"
#include "office/ooxml/zip_archive.h"
#include "office/writer/document.h"
#include "office/writer/fields.h"
#include "office/writer/tables.h"
#include "templates/report_placeholders.h"
#include "templates/summary_lines.h"

#include <algorithm>
#include <set>

namespace templates {

namespace {

constexpr ReportTemplateInfo kTemplates[] = {
    {"BG.dot", ReportTemplateKind::Report},
    {"SM.dot", ReportTemplateKind::Description},
    {"FWBG.dot", ReportTemplateKind::Buildings},
    {"关于进行资产评估有关事项的说明.dot", ReportTemplateKind::Matters},
};

std::string escape(std::string_view text)
{
    std::string out;
    office::ooxml::appendEscaped(out, text);
    return out;
}

std::string run(std::string_view text, std::string_view rPr = {})
{
    return "<w:r>" + std::string(rPr) + "<w:t xml:space=\"preserve\">" + escape(text) + "</w:t></w:r>";
}

// The runs of a text in which every "【…】" becomes a placeholder field.
std::string runs(std::string_view text, std::string_view rPr = {})
{
    std::string out;
    constexpr std::string_view open = "【", close = "】";
    while (!text.empty()) {
        const auto a = text.find(open);
        if (a == std::string_view::npos) break;
        const auto b = text.find(close, a);
        if (b == std::string_view::npos) break;
        if (a > 0) out += run(text.substr(0, a), rPr);
        const std::string_view placeholder = text.substr(a, b + close.size() - a);
        const std::string r = "<w:r>" + std::string(rPr);
        out += r + "<w:fldChar w:fldCharType=\"begin\"/></w:r>";
        out +=
            r + "<w:instrText xml:space=\"preserve\">TITLE " + escape(placeholder) + "</w:instrText></w:r>";
        out += r + "<w:fldChar w:fldCharType=\"separate\"/></w:r>";
        out += run(placeholder, rPr);
        out += r + "<w:fldChar w:fldCharType=\"end\"/></w:r>";
        text.remove_prefix(b + close.size());
    }
    if (!text.empty()) out += run(text, rPr);
    return out;
}

struct Para
{
    std::string text;
    std::string style{};    // a paragraph style id
    std::string jc{};       // "center", "right", ""
    std::string bookmark{}; // a collapsed bookmark at its start
    bool pageBreakBefore = false;
};

class Body
{
  public:
    void add(const Para& p)
    {
        std::string ppr;
        if (!p.style.empty()) ppr += "<w:pStyle w:val=\"" + p.style + "\"/>";
        if (p.pageBreakBefore) ppr += "<w:pageBreakBefore/>";
        if (!p.jc.empty()) ppr += "<w:jc w:val=\"" + p.jc + "\"/>";
        xml_ += "<w:p>";
        if (!ppr.empty()) xml_ += "<w:pPr>" + ppr + "</w:pPr>";
        if (!p.bookmark.empty()) {
            const auto id = std::to_string(bookmarkId_++);
            xml_ += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + p.bookmark +
                    "\"/><w:bookmarkEnd w:id=\"" + id + "\"/>";
        }
        xml_ += runs(p.text) + "</w:p>";
    }
    void text(std::string_view t, std::string style = {}) { add({std::string(t), std::move(style)}); }
    void heading(std::string_view t) { add({std::string(t), "Heading1"}); }
    void raw(std::string_view xml) { xml_ += xml; }
    // Ends the cover section: its own, empty, primary header.
    void endCoverSection()
    {
        xml_ += "<w:p><w:pPr><w:sectPr>" + std::string(kCoverHeaderRef) + std::string(kPage) +
                "</w:sectPr></w:pPr></w:p>";
    }
    const std::string& xml() const { return xml_; }

    static constexpr std::string_view kCoverHeaderRef =
        "<w:headerReference w:type=\"default\" r:id=\"rIdHeaderCover\"/>";
    static constexpr std::string_view kBodyHeaderRef =
        "<w:headerReference w:type=\"default\" r:id=\"rIdHeaderBody\"/>";
    static constexpr std::string_view kFooterRef =
        "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
    static constexpr std::string_view kPage =
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1588\" w:bottom=\"1440\" "
        "w:left=\"1588\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>";

  private:
    std::string xml_;
    int bookmarkId_ = 0;
};

constexpr std::string_view kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

std::string styles()
{
    auto font = [](const char* name) {
        return "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"" +
               std::string(name) + "\" w:cs=\"Times New Roman\"/>";
    };
    return std::string(kDeclaration) + "<w:styles" + std::string(kNamespaces) +
           "><w:docDefaults><w:rPrDefault><w:rPr>" + font("宋体") +
           "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/>"
           "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"360\" "
           "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
           "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn "
           "w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"480\" w:after=\"480\"/><w:ind w:firstLine=\"0\" "
           "w:firstLineChars=\"0\"/><w:jc w:val=\"center\"/></w:pPr><w:rPr>" +
           font("黑体") +
           "<w:b/><w:sz w:val=\"44\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn "
           "w:val=\"Normal\"/><w:pPr><w:keepNext/><w:spacing w:before=\"240\" w:after=\"120\"/><w:ind "
           "w:firstLine=\"0\" w:firstLineChars=\"0\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr>" +
           font("黑体") +
           "<w:b/><w:sz w:val=\"28\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Centered\"><w:name w:val=\"Centered\"/><w:basedOn "
           "w:val=\"Normal\"/><w:pPr><w:ind w:firstLine=\"0\" w:firstLineChars=\"0\"/><w:jc "
           "w:val=\"center\"/></w:pPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Cell\"><w:name w:val=\"Cell\"/><w:basedOn "
           "w:val=\"Normal\"/><w:pPr><w:spacing w:line=\"240\" w:lineRule=\"auto\"/><w:ind w:firstLine=\"0\" "
           "w:firstLineChars=\"0\"/></w:pPr><w:rPr><w:sz w:val=\"18\"/><w:szCs "
           "w:val=\"18\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Header\"><w:name w:val=\"header\"/><w:basedOn "
           "w:val=\"Normal\"/><w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" "
           "w:color=\"auto\"/></w:pBdr><w:ind w:firstLine=\"0\" w:firstLineChars=\"0\"/><w:jc "
           "w:val=\"center\"/></w:pPr><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Footer\"><w:name w:val=\"footer\"/><w:basedOn "
           "w:val=\"Normal\"/><w:pPr><w:ind w:firstLine=\"0\" w:firstLineChars=\"0\"/><w:jc "
           "w:val=\"center\"/></w:pPr><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:style>"
           "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Table "
           "Grid\"/><w:tblPr><w:tblBorders>"
           "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:left w:val=\"single\" "
           "w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
           "w:color=\"auto\"/><w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
           "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:insideV "
           "w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/></w:tblBorders></w:tblPr></w:style>"
           "</w:styles>";
}

std::string headerPart(const char* root, std::string_view body)
{
    return std::string(kDeclaration) + "<w:" + root + std::string(kNamespaces) + ">" + std::string(body) +
           "</w:" + root + ">";
}

// Table 1: the summary of the results, its figures filled in by the refresh.
std::string table1()
{
    static constexpr int kWidths[] = {2700, 700, 1450, 1450, 1450, 1000};
    auto cell = [&](int c, std::string_view text, const char* jc) {
        return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(kWidths[c]) +
               "\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:pStyle w:val=\"Cell\"/><w:jc w:val=\"" + jc +
               "\"/></w:pPr>" + (text.empty() ? std::string() : run(text)) + "</w:p></w:tc>";
    };
    std::string out = "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblW w:w=\"8750\" w:type=\"dxa\"/>"
                      "<w:jc w:val=\"center\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (int w : kWidths)
        out += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    out += "</w:tblGrid>";
    auto row = [&](const std::array<std::string, 6>& texts, bool head) {
        out += "<w:tr><w:trPr><w:cantSplit/>" + std::string(head ? "<w:tblHeader/>" : "") + "</w:trPr>";
        for (int c = 0; c < 6; ++c)
            out += cell(c, texts[c], head ? "center" : c == 0 ? "left" : c == 1 ? "center" : "right");
        out += "</w:tr>";
    };
    row({"项目", "行次", "账面价值", "评估价值", "增减值", "增值率%"}, true);
    row({"", "", "A", "B", "C=B-A", "D=C/A×100%"}, true);
    const auto lines = overviewLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        row({std::string(lines[i].label), std::to_string(i + 1), "", "", "", ""}, false);
    return out + "</w:tbl>";
}

std::string ph(std::string_view name)
{
    return bracket(name);
}

void cover(Body& b, std::string_view title)
{
    for (int i = 0; i < 4; ++i)
        b.add({"", "Centered"});
    b.add({"【页眉】", "Title", "", "index_1"});
    b.add({std::string(title), "Title"});
    b.add({"【评估报告文号】", "Centered"});
    for (int i = 0; i < 10; ++i)
        b.add({"", "Centered"});
    b.add({"苇舟资产评估有限公司", "Centered"});
    b.add({"二〇　　年　　月　　日", "Centered"});
    b.endCoverSection();
}

void conclusion(Body& b)
{
    const auto& p = reportPlaceholders();
    b.text("在评估基准日【评估基准日】，【被评估单位】申报评估的资产账面价值为【资产账面价值万元】万元，评估"
           "价值为"
           "【资产评估价值万元】万元；负债账面价值为【负债账面价值万元】万元，评估价值为【负债评估价值万元】"
           "万元；"
           "净资产账面价值为【净资产账面价值万元】万元，评估价值为【净资产评估价值万元】万元。");
    // Block 2 holds the figures of 汇总表, in 万元 as table 1.
    for (const auto& line : p.block2) {
        if (line.label != "资产总计" && line.label != "负债合计" && line.label != "净资产") continue;
        b.text(line.label + "：账面价值" + ph(line.names[0]) + "万元，评估价值" + ph(line.names[1]) +
               "万元，增减值" + ph(line.names[2]) + "万元，增值率" + ph(line.names[3]) + "%。");
    }
}

std::string itemText(const ReportPlaceholders::Item& it)
{
    return it.name + "：账面原值" + ph(it.names[0]) + "元，账面净值" + ph(it.names[1]) + "元；评估原值" +
           ph(it.names[2]) + "元，评估净值" + ph(it.names[3]) + "元；增值额" + ph(it.names[4]) +
           "元，增值率" + ph(it.names[5]) + "%。";
}

std::string reportBody()
{
    Body b;
    cover(b, "资产评估报告");
    b.add({"声　明", "Heading1", "center", "index_16"});
    b.text("一、本资产评估报告依据财政部发布的资产评估基本准则和中国资产评估协会发布的资产评估执业准则和职业"
           "道德准则编制。");
    b.text("二、委托人或者其他资产评估报告使用人应当按照法律、行政法规规定和本资产评估报告载明的使用范围使用"
           "资产评估报告。");
    b.text(
        "三、资产评估机构及其资产评估专业人员遵守法律、行政法规和资产评估准则，坚持独立、客观和公正的原则。");
    b.add({"【被评估单位】资产评估报告摘要", "Heading1", "center", "", true});
    b.text("【被评估单位】：本公司接受委托，对【被评估单位】的全部资产和负债在【评估基准日】的市场价值进行了"
           "评估。");
    conclusion(b);
    b.add({"资产评估结果汇总表", "Heading1", "center", "", true});
    b.add({"评估基准日：【评估基准日】　　　　　　　　金额单位：人民币万元", "Centered"});
    b.raw(table1());
    static constexpr const char* kChapters[] = {
        "一、委托方和被评估单位", "二、评估目的", "三、评估对象和范围", "四、价值类型", "五、评估基准日",
        "六、评估依据",           "七、评估方法", "八、评估程序",       "九、评估假设"};
    b.add({kChapters[0], "Heading1", "", "", true});
    b.text("委托方和被评估单位：【被评估单位】。");
    for (std::size_t i = 1; i < std::size(kChapters); ++i) {
        b.heading(kChapters[i]);
        b.text(i == 4 ? "本项目评估基准日为【评估基准日】。" : "（略）");
    }
    b.heading("十、评估结论");
    conclusion(b);
    b.heading("十一、特别事项说明");
    b.text("（略）");
    b.heading("十二、评估报告使用限制说明");
    b.text("本评估报告只能用于评估报告载明的评估目的和用途。");
    b.heading("十三、评估报告日");
    b.text("二〇　　年　　月　　日");
    b.add({"资产评估师：　　　　　　　　资产评估师：", ""});
    b.add({"苇舟资产评估有限公司", "Centered"});
    return b.xml();
}

std::string descriptionBody()
{
    Body b;
    cover(b, "资产评估说明");
    b.add({"关于评估说明使用范围的声明", "Heading1", "center", "index_4"});
    b.text("本评估说明仅供评估主管机关、企业主管部门审查资产评估报告和检查评估机构工作之用，非为法律、行政法"
           "规规定，材料的全部或者部分内容不得提供给其他任何单位和个人。");
    b.add({"资产核实情况说明", "Heading1", "", "", true});
    b.text("【被评估单位】申报评估的资产和负债已于【评估基准日】核实。");
    b.add({"评估技术说明", "Heading1", "", "", true});
    for (const auto& it : reportPlaceholders().block3)
        b.text(itemText(it));
    b.heading("评估结论");
    conclusion(b);
    return b.xml();
}

std::string buildingsBody()
{
    Body b;
    b.add({"【被评估单位】房屋建筑物评估报告", "Title"});
    b.text("评估基准日：【评估基准日】");
    for (const auto& it : reportPlaceholders().block3)
        if (it.name == "房屋建筑物类" || it.name == "房屋建筑物" || it.name == "构筑物" ||
            it.name == "管道沟槽")
            b.text(itemText(it));
    return b.xml();
}

std::string mattersBody()
{
    Body b;
    b.add({"关于进行资产评估有关事项的说明", "Title"});
    static constexpr const char* kParts[][2] = {
        {"一、委托方与被评估单位概况", "委托方名称：________________　被评估单位名称：________________"},
        {"二、关于经济行为的说明", "本次评估所涉及的经济行为：________________________________"},
        {"三、关于评估对象和评估范围的说明",
         "评估对象和范围与经济行为涉及的对象和范围一致，详见资产评估申报表。"},
        {"四、关于评估基准日的说明", "本项目评估基准日为______年____月____日。"},
        {"五、可能影响评估工作的重大事项说明", "________________________________________________"},
        {"六、资产负债清查情况的说明", "________________________________________________"},
        {"七、资料清单", "（一）资产评估申报表；（二）产权证明文件；（三）重大合同；（四）其他资料。"},
    };
    for (const auto& part : kParts) {
        b.heading(part[0]);
        b.text(part[1]);
    }
    b.text("");
    b.text("委托方（盖章）：　　　　　　　　　　被评估单位（盖章）：");
    b.text("法定代表人（签字）：　　　　　　　　法定代表人（签字）：");
    b.text("日期：　　年　　月　　日　　　　　　日期：　　年　　月　　日");
    return b.xml();
}

} // namespace

std::span<const ReportTemplateInfo> reportTemplates()
{
    return kTemplates;
}

std::string buildReportTemplate(ReportTemplateKind kind)
{
    const bool sections = kind == ReportTemplateKind::Report || kind == ReportTemplateKind::Description;
    std::string body;
    switch (kind) {
    case ReportTemplateKind::Report:
        body = reportBody();
        break;
    case ReportTemplateKind::Description:
        body = descriptionBody();
        break;
    case ReportTemplateKind::Buildings:
        body = buildingsBody();
        break;
    case ReportTemplateKind::Matters:
        body = mattersBody();
        break;
    }
    const std::string document =
        std::string(kDeclaration) + "<w:document" + std::string(kNamespaces) + "><w:body>" + body +
        "<w:sectPr>" + (sections ? std::string(Body::kBodyHeaderRef) : std::string()) +
        std::string(Body::kFooterRef) + std::string(Body::kPage) + "</w:sectPr></w:body></w:document>";

    const std::string types =
        std::string(kDeclaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" +
        std::string(office::ooxml::kDocxTemplateType) +
        "\"/><Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/header1.xml\" ContentType=\"" +
        std::string(office::ooxml::kDocxHeaderType) +
        "\"/><Override PartName=\"/word/header2.xml\" ContentType=\"" +
        std::string(office::ooxml::kDocxHeaderType) +
        "\"/><Override PartName=\"/word/footer1.xml\" ContentType=\"" +
        std::string(office::ooxml::kDocxFooterType) + "\"/></Types>";
    const std::string rels =
        std::string(kDeclaration) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(office::ooxml::kRelOfficeDocument) + "\" Target=\"word/document.xml\"/></Relationships>";
    const std::string docRels =
        std::string(kDeclaration) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/><Relationship Id=\"rIdHeaderCover\" Type=\"" +
        std::string(office::ooxml::kRelHeader) +
        "\" Target=\"header1.xml\"/><Relationship Id=\"rIdHeaderBody\" Type=\"" +
        std::string(office::ooxml::kRelHeader) +
        "\" Target=\"header2.xml\"/><Relationship Id=\"rIdFooter\" Type=\"" +
        std::string(office::ooxml::kRelFooter) + "\" Target=\"footer1.xml\"/></Relationships>";
    const std::string coverHeader =
        headerPart("hdr", "<w:p><w:pPr><w:ind w:firstLine=\"0\" w:firstLineChars=\"0\"/></w:pPr></w:p>");
    // The body's header: replaced whole by the page-header text; its paragraph gives the look.
    const std::string bodyHeader = headerPart("hdr", "<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr>" +
                                                         run("资产评估报告") + "</w:p>");
    const std::string footer = headerPart(
        "ftr",
        "<w:p><w:pPr><w:pStyle w:val=\"Footer\"/></w:pPr><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r><w:r><w:fldChar "
        "w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar "
        "w:fldCharType=\"end\"/></w:r></w:p>");
    const std::string styleXml = styles();
    return office::ooxml::writeZip({{"[Content_Types].xml", types},
                                    {"_rels/.rels", rels},
                                    {"word/document.xml", document},
                                    {"word/_rels/document.xml.rels", docRels},
                                    {"word/styles.xml", styleXml},
                                    {"word/header1.xml", coverHeader},
                                    {"word/header2.xml", bodyHeader},
                                    {"word/footer1.xml", footer}},
                                   6);
}

namespace {

using office::writer::PieceKind;

bool insideTextBox(pugi::xml_node node)
{
    for (auto n = node.parent(); n; n = n.parent())
        if (office::writer::is(n, "txbxContent")) return true;
    return false;
}

// The placeholders "bg" lists.
const std::set<std::string>& knownPlaceholders()
{
    static const std::set<std::string> all = [] {
        std::set<std::string> s;
        const auto& p = reportPlaceholders();
        for (const auto& n : p.block1)
            s.insert(bracket(n));
        for (const auto& l : p.block2)
            for (const auto& n : l.names)
                s.insert(bracket(n));
        for (const auto& it : p.block3)
            for (const auto& n : it.names)
                s.insert(bracket(n));
        return s;
    }();
    return all;
}

bool hasHeaderReference(pugi::xml_node sectPr, std::string_view type)
{
    for (auto ref = sectPr.first_child(); ref; ref = ref.next_sibling())
        if (office::writer::is(ref, "headerReference") && office::ooxml::textAttr(ref, "type") == type)
            return true;
    return false;
}

void checkPlaceholders(const office::writer::Story& main, std::vector<std::string>& problems)
{
    const auto& st = main.text();
    for (std::size_t f = 0; f < st.fields.size(); ++f) {
        const auto& field = st.fields[f];
        if (office::writer::fieldType(field.code) == office::writer::kFieldLink)
            problems.push_back("a LINK field in the main text: " + field.code);
        if (office::writer::fieldType(field.code) != office::writer::kFieldTitle) continue;
        const std::string result = st.fieldResult(static_cast<int>(f));
        if (!knownPlaceholders().count(result))
            problems.push_back("a TITLE field whose result is no placeholder of bg: " + result);
        else if (field.code != "TITLE " + result)
            problems.push_back("a placeholder field whose code is not \"TITLE " + result +
                               "\": " + field.code);
    }
    for (const auto& piece : st.pieces) {
        if (piece.kind != PieceKind::Text) continue;
        const std::string_view text(st.text.data() + piece.pos, piece.len);
        if (text.find("【") == std::string_view::npos) continue;
        if (insideTextBox(piece.node))
            problems.push_back("a placeholder in a text box: " + std::string(text));
        else if (piece.field < 0 ||
                 office::writer::fieldType(st.fields[static_cast<std::size_t>(piece.field)].code) !=
                     office::writer::kFieldTitle)
            problems.push_back("a placeholder outside a TITLE field: " + std::string(text));
    }
    for (const auto& b : st.bookmarks) {
        if (b.end == office::writer::npos || b.end <= b.start) continue;
        if (st.visibleText(b.start, b.end).find("【") != std::string::npos)
            problems.push_back("the bookmark \"" + b.name + "\" encloses a placeholder");
    }
}

void checkTable1(office::writer::Document& doc, const office::writer::Section& body,
                 std::vector<std::string>& problems)
{
    const auto tables = office::writer::topLevelTables(doc.main());
    if (tables.empty()) {
        problems.push_back("no table 1");
        return;
    }
    const auto table = tables.front();
    const auto& st = doc.main().text();
    const auto firstCell = office::writer::tableCell(table, 1, 1);
    std::size_t pos = office::writer::npos;
    for (const auto& piece : st.pieces)
        if (piece.para && piece.para.parent() == firstCell) {
            pos = piece.pos;
            break;
        }
    if (pos == office::writer::npos || pos < body.start || pos >= body.end)
        problems.push_back("table 1 is not in the body section");
    if (office::writer::rowCount(table) != 26)
        problems.push_back("table 1 has " + std::to_string(office::writer::rowCount(table)) +
                           " rows, not 26");
    long r = 0;
    for (auto tr = table.first_child(); tr; tr = tr.next_sibling()) {
        if (!office::writer::is(tr, "tr")) continue;
        ++r;
        int cells = 0;
        for (auto tc = tr.first_child(); tc; tc = tc.next_sibling()) {
            if (!office::writer::is(tc, "tc")) continue;
            ++cells;
            const auto tcPr = office::ooxml::child(tc, "tcPr");
            if (r >= 3 && (office::ooxml::child(tcPr, "gridSpan") || office::ooxml::child(tcPr, "vMerge") ||
                           office::ooxml::child(tcPr, "hMerge")))
                problems.push_back("table 1 has a merged cell in row " + std::to_string(r));
            if (r < 3 || cells < 3 || cells > 6) continue;
            if (office::writer::cellText(doc.main(), tc) != std::string(1, office::writer::kParagraphMark))
                problems.push_back("table 1's cell (" + std::to_string(r) + ", " + std::to_string(cells) +
                                   ") is not empty");
            const auto jc =
                office::ooxml::child(office::ooxml::child(office::ooxml::child(tc, "p"), "pPr"), "jc");
            if (office::ooxml::textAttr(jc, "val") != "right")
                problems.push_back("table 1's cell (" + std::to_string(r) + ", " + std::to_string(cells) +
                                   ") is not right-aligned");
        }
        if (cells != 6)
            problems.push_back("table 1's row " + std::to_string(r) + " has " + std::to_string(cells) +
                               " cells");
    }
}

} // namespace

std::vector<std::string> checkReportTemplate(std::string_view bytes, ReportTemplateKind kind)
{
    std::vector<std::string> problems;
    std::unique_ptr<office::writer::Document> doc;
    office::ooxml::DocxPackage package;
    try {
        package = office::ooxml::readDocx(bytes);
        doc = office::writer::Document::fromBytes(bytes);
    } catch (const office::Error& e) {
        return {std::string("unreadable: ") + e.what()};
    }
    if (!doc->isTemplate()) problems.push_back("not a template");
    checkPlaceholders(doc->main(), problems);
    for (const auto& part : package.parts) {
        if (part.name == package.mainPart || !part.name.ends_with(".xml")) continue;
        if (part.data.find("【") != std::string::npos) problems.push_back("a placeholder in " + part.name);
        for (std::string_view marker : {">LINK ", "> LINK ", "\"LINK ", "\" LINK "})
            if (part.data.find(marker) != std::string::npos) {
                problems.push_back("a LINK field in " + part.name);
                break;
            }
    }
    if (kind != ReportTemplateKind::Report && kind != ReportTemplateKind::Description) return problems;

    const auto sections = doc->sections();
    if (sections.size() < 2) {
        problems.push_back("a single section: no cover before the body");
        return problems;
    }
    const auto& st = doc->main().text();
    const auto* index1 = st.bookmark("index_1");
    if (!index1 || index1->end != index1->start || index1->start >= sections[0].end)
        problems.push_back("no collapsed bookmark \"index_1\" in the cover");
    const char* bodyMark = kind == ReportTemplateKind::Report ? "index_16" : "index_4";
    const auto* index = st.bookmark(bodyMark);
    if (!index || index->end != index->start || index->start != sections[1].start)
        problems.push_back(std::string("no collapsed bookmark \"") + bodyMark +
                           "\" at the start of the body");
    for (std::size_t s = 0; s < 2; ++s) {
        const auto props = sections[s].properties;
        const std::string which = s == 0 ? "the cover" : "the body";
        if (!hasHeaderReference(props, "default"))
            problems.push_back(which + " has no primary header of its own");
        if (hasHeaderReference(props, "first") || office::ooxml::child(props, "titlePg"))
            problems.push_back(which + " has a first-page header");
        if (hasHeaderReference(props, "even")) problems.push_back(which + " has an even-page header");
    }
    if (const auto* coverHeader = doc->primaryHeader(0);
        coverHeader && coverHeader->text()
                               .visibleText(0, coverHeader->length())
                               .find_first_not_of(office::writer::kParagraphMark) != std::string::npos)
        problems.push_back("the cover's header is not empty");
    if (kind == ReportTemplateKind::Report)
        checkTable1(*doc, sections[1], problems);
    else if (!office::writer::topLevelTables(doc->main()).empty())
        problems.push_back("the description has a table");
    return problems;
}

} // namespace templates
