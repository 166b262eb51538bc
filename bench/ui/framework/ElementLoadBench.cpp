// Loading the elements of a 2,000-element page from its parsed tree, beside libxml2 reading the
// same attributes from its own tree of the same text.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../tests/ui/framework/RecordingEngine.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// Builds one page text in memory and times two ways of reading its elements. Each benchmark parses
// that shared text once before its timed loop, so the parsers' cost stays out of both results. The
// first then creates and loads an element object for each child of the root, while the second
// looks up a fixed list of attribute names on each element node. Both report items as elements,
// which makes their rates comparable.
constexpr int kElements = 2000;

// The attributes Load asks for, in its order.
const char* const kAttributes[] = {
    "id", "left", "top", "width", "height", "padding", "paddingTop", "paddingLeft", "paddingRight",
    "paddingBottom", "paddingInner", "margin", "marginTop", "marginLeft", "marginRight", "marginBottom", "border",
    "borderDisabled", "borderPressed", "borderFocus", "borderHover", "foreground", "foregroundDisabled",
    "foregroundPressed", "foregroundFocus", "foregroundHover", "background", "backgroundPressed",
    "backgroundDisabled", "backgroundFocus", "backgroundHover", "shortcut", "visible", "enabled", "isFocusable",
    "isClickable", "minimumHeight", "minimumWidth", "maximumHeight", "maximumWidth", "flex", "align", "pack",
    "label", "onCommand", "onCommandSound", "onContextMenuCommand", "timerTimeout", "fontBold", "fontItalic",
    "fontUnderline", "fontName", "fontSize", "image"};

// A page of 2,000 labels, each with a dozen attributes of every kind.
const std::string& Page()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and both benchmarks read identical text.
    static const std::string text = [] {
        // Label 250, for example, gets id "l250", left "50" (250 % 200) and the text "Item 250".
        std::string t = "<?xml version=\"1.0\"?>\n<page id=\"big\" >\n";
        for (int i = 0; i < kElements; ++i)
            t += "  <label id=\"l" + std::to_string(i) + "\" left=\"" + std::to_string(i % 200) +
                 "\" width=\"100,120\" height=\"20\" padding=\"2\" border=\"Solid 1 #102030\" "
                 "foreground=\"#FFFFFF\" background=\"#203040\" backgroundPressed=\"#304050\" "
                 "align=\"Center\" label=\"Item " + std::to_string(i) + "\" onCommand=\"select\" fontSize=\"12\" "
                 "isFocusable=\"true\" />\n";
        return t + "</page>\n";
    }();
    return text;
}

void BM_Load(benchmark::State& state)
{
    RecordingEngine engine;
    TPDAUIEngineXml root;
    root.Parse(Page().c_str());
    for (auto _ : state) {
        // Declared inside the loop, so each pass also times the allocation and destruction of its
        // elements.
        std::vector<std::unique_ptr<TPDAUIEngineElement>> elements;
        elements.reserve(size_t(root.children.Num()));
        for (int i = 0; i < root.children.Num(); ++i) {
            elements.push_back(std::make_unique<TPDAUIEngineElement>());
            elements.back()->Load(&engine, nullptr, nullptr, &root.children[i], nullptr);
        }
        benchmark::DoNotOptimize(elements.data());
    }
    state.SetItemsProcessed(state.iterations() * root.children.Num());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The peer: every attribute Load asks for, looked up on libxml2's tree of the same page.
void BM_Load_Libxml2_Attributes(benchmark::State& state)
{
    // With options 0 libxml2 keeps the line breaks and indentation between labels as text nodes.
    xmlDocPtr doc = xmlReadMemory(Page().data(), int(Page().size()), "page.xml", nullptr, 0);
    const xmlNodePtr root = xmlDocGetRootElement(doc);
    for (auto _ : state) {
        size_t found = 0;
        for (xmlNodePtr n = root->children; n; n = n->next) {
            // Skips those whitespace nodes, which carry no attributes.
            if (n->type != XML_ELEMENT_NODE) continue;
            for (const char* a : kAttributes) {
                // Of the 54 names a label has 14, so one pass makes 108,000 look-ups and finds
                // 28,000 values.
                xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(a));
                if (v) {
                    found += size_t(xmlStrlen(v));
                    // xmlGetProp returns a newly allocated copy that the caller must free, so this
                    // cost is part of the timing.
                    xmlFree(v);
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kElements);
    // Frees the whole tree, root included.
    xmlFreeDoc(doc);
}
BENCHMARK(BM_Load_Libxml2_Attributes)->Unit(benchmark::kMillisecond);

}  // namespace
