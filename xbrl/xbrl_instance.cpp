#include "xbrl/xbrl_instance.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "common/number_parse.h"

namespace quarvel {
namespace {

constexpr const char* kInstanceNamespace = "http://www.xbrl.org/2003/instance";
constexpr const char* kTaxonomyStem = "/itnn/fr/itcc/ci/";

struct DocumentCloser {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }
std::string NamespaceOf(const xmlNode* node) {
  return node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "";
}
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}
std::string Text(const xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) return {};
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}
std::vector<const xmlNode*> Elements(const xmlNode* parent) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = parent->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  }
  return children;
}
const xmlNode* FindDeep(const xmlNode* parent, const std::string& name) {
  for (const xmlNode* child : Elements(parent)) {
    if (Name(child) == name) return child;
    if (const xmlNode* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}

// A context's period: the year it closes, and whether it is an instant.
struct Period {
  int year = 0;
  bool instant = false;
};

std::optional<int> YearOf(const std::string& date) {
  if (date.size() < 10 || date[4] != '-') return std::nullopt;
  try {
    return std::stoi(date.substr(0, 4));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A plain decimal as XBRL writes it ("-12345", "1234.50").
std::optional<FixedPoint4> Amount(const std::string& text) {
  if (text.empty() || text.find_first_not_of("-+0123456789.") != std::string::npos)
    return std::nullopt;
  const NumberInput read = ParseNumber(text, {".", ""});
  return read.value;
}

}  // namespace

bool ParseXbrl(const std::string& bytes, XbrlFiling& filing, std::string& error) {
  if (bytes.size() > kLargestXbrlFile) {
    error = "il file è troppo grande per essere un bilancio XBRL";
    return false;
  }
  // No DTD, hence no entity of any kind: nothing can reach outside the file
  // or expand beyond it.
  if (bytes.find("<!DOCTYPE") != std::string::npos || bytes.find("<!ENTITY") != std::string::npos) {
    error = "il file contiene dichiarazioni (DOCTYPE o ENTITY) che un bilancio XBRL non ha";
    return false;
  }
  const std::unique_ptr<xmlDoc, DocumentCloser> document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "bilancio.xbrl", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document) {
    error = "il file non è un documento XML leggibile";
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (!root || Name(root) != "xbrl" || NamespaceOf(root) != kInstanceNamespace) {
    error = "il file non è un'istanza XBRL";
    return false;
  }
  XbrlFiling read;
  std::map<std::string, Period> periods;
  for (const xmlNode* child : Elements(root)) {
    const std::string name = Name(child);
    if (name == "schemaRef") {
      const std::string href = Attribute(child, "href");
      if (href.find("-ese-") != std::string::npos) read.scheme = "ordinario";
      if (href.find("-abb-") != std::string::npos) read.scheme = "abbreviato";
      if (href.find("-micr-") != std::string::npos) read.scheme = "micro";
    } else if (name == "context" && NamespaceOf(child) == kInstanceNamespace) {
      // The period, never the id, says which year a fact belongs to. A
      // context with dimensions (a segment or scenario) holds a breakdown
      // of the notes, not the statements' own figures.
      if (FindDeep(child, "segment") || FindDeep(child, "scenario")) continue;
      Period period;
      if (const xmlNode* instant = FindDeep(child, "instant")) {
        if (const auto year = YearOf(Text(instant))) period = {*year, true};
      } else if (const xmlNode* end = FindDeep(child, "endDate")) {
        if (const auto year = YearOf(Text(end))) period = {*year, false};
      }
      if (period.year > 0) periods[Attribute(child, "id")] = period;
    }
  }
  std::map<int, XbrlYear> years;
  bool taxonomy = false;
  for (const xmlNode* fact : Elements(root)) {
    const std::string space = NamespaceOf(fact);
    const std::size_t stem = space.find(kTaxonomyStem);
    if (stem == std::string::npos) continue;
    taxonomy = true;
    read.release = space.substr(stem + std::string(kTaxonomyStem).size());
    if (Attribute(fact, "unitRef").empty()) continue;  // not an amount
    const auto period = periods.find(Attribute(fact, "contextRef"));
    const std::optional<FixedPoint4> value = Amount(Text(fact));
    if (period == periods.end() || !value) continue;
    XbrlYear& year = years[period->second.year];
    year.year = period->second.year;
    auto& facts = period->second.instant ? year.balanceSheet : year.income;
    const auto [at, added] = facts.emplace(Name(fact), *value);
    if (!added && !(at->second == *value)) {
      error = "l'elemento " + Name(fact) + " ha due valori diversi per l'anno " +
              std::to_string(year.year);
      return false;
    }
  }
  if (!taxonomy) {
    error = "il file non è un bilancio secondo la tassonomia italiana del codice civile";
    return false;
  }
  for (auto it = years.rbegin(); it != years.rend(); ++it) {
    if (!it->second.balanceSheet.empty()) read.years.push_back(it->second);
  }
  if (read.years.empty()) {
    error = "il file non contiene importi dello stato patrimoniale";
    return false;
  }
  filing = std::move(read);
  return true;
}

bool ReadXbrl(const std::string& path, XbrlFiling& filing, std::string& error) {
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  if (failed) {
    error = "il file " + path + " non si può leggere";
    return false;
  }
  if (size > kLargestXbrlFile) {
    error = "il file è troppo grande per essere un bilancio XBRL";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    error = "il file " + path + " non si può leggere";
    return false;
  }
  return ParseXbrl(bytes, filing, error);
}

}  // namespace quarvel
