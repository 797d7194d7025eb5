#include "platform/core/JsonRead.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Log.h"

namespace sky {

namespace {

using nlohmann::json;

// Builds the document from the parser's events, with an explicit stack of open containers.
class BoundedBuilder final : public nlohmann::json_sax<json> {
public:
    BoundedBuilder(json& root, int maxDepth) : m_root(root), m_maxDepth(maxDepth) {}

    bool null() override { return Add(json(nullptr)); }
    bool boolean(bool value) override { return Add(json(value)); }
    bool number_integer(number_integer_t value) override { return Add(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(json(value)); }
    bool string(string_t& value) override { return Add(json(std::move(value))); }
    bool binary(binary_t& value) override { return Add(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& top = m_open.back();
        const bool repeated = top.value->contains(key);
        top.key = std::move(key);
        top.hasKey = true;
        if (repeated) {
            m_fault = Concat(Path(), ": the key \"", top.key,
                             "\" appears twice in one object, expected each key once");
            return false;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        m_errorByte = position;
        m_syntax = true;
        m_fault = e.id == 406 ? Concat(Path(), ": ", LibraryMessage(e.what()),
                                       ", expected a number within the range of a double")
                              : Concat(LibraryMessage(e.what()), " (in ", Path(), ")");
        return false;
    }

    const std::string& Fault() const { return m_fault; }
    size_t ErrorByte() const { return m_errorByte; }
    bool IsSyntaxFault() const { return m_syntax; }

private:
    struct Frame {
        json* value;
        std::string key;  ///< of the member being read, when the container is an object
        bool hasKey = false;
    };

    // The library's message without its label and position, which the caller gives in its own words:
    // "[json.exception.parse_error.101] parse error at line 2, column 10: syntax error ..." → "syntax error
    // ..."
    static std::string LibraryMessage(std::string_view what) {
        if (const size_t label = what.find("] "); label != std::string_view::npos)
            what.remove_prefix(label + 2);
        if (what.starts_with("parse error at line")) {
            if (const size_t colon = what.find(": "); colon != std::string_view::npos)
                what.remove_prefix(colon + 2);
        }
        return std::string(what);
    }

    // Places a value in the open container (or as the root) and returns where it now lives.
    json* Place(json&& value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_open.back();
        if (top.value->is_object())
            return &((*top.value)[top.key] = std::move(value));
        top.value->push_back(std::move(value));
        return &top.value->back();
    }

    bool Add(json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(json&& container) {
        if (static_cast<int>(m_open.size()) >= m_maxDepth) {
            m_fault = Concat(Path(), ": nested deeper than ", m_maxDepth,
                             " levels, expected a shallower document (the limit content.maxJsonDepth)");
            return false;
        }
        m_open.push_back({Place(std::move(container)), {}});
        return true;
    }

    bool Close() {
        m_open.pop_back();
        return true;
    }

    // The JSON pointer of the value being read.
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i < m_open.size(); ++i) {
            const Frame& frame = m_open[i];
            if (frame.value->is_object()) {
                if (frame.hasKey)
                    path += "/" + JsonPointerKey(frame.key);
            } else {
                // An outer list already holds the open child; the innermost one is about to get its next
                // item.
                const size_t items = frame.value->size();
                path += Concat("/", i + 1 < m_open.size() ? items - 1 : items);
            }
        }
        return path.empty() ? "/" : path;
    }

    json& m_root;
    int m_maxDepth;
    std::vector<Frame> m_open;
    std::string m_fault;
    size_t m_errorByte = 0;
    bool m_syntax = false;
};

// "line 3, column 7" of a byte offset, counted from 1.
std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return Concat("line ", line, ", column ", column);
}

void AppendPreview(const json& value, size_t budget, std::string& out);

void AppendContainerPreview(const json& value, size_t budget, std::string& out) {
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (out.size() >= budget) {
            out += "...";
            break;
        }
        if (!first)
            out += ", ";
        first = false;
        if (object)
            out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
        AppendPreview(*it, budget, out);
    }
    out += object ? '}' : ']';
}

// Stops descending once the budget is spent, so the work (and the recursion) is bounded by the budget.
void AppendPreview(const json& value, size_t budget, std::string& out) {
    if (out.size() >= budget) {
        out += "...";
        return;
    }
    if (value.is_structured()) {
        AppendContainerPreview(value, budget, out);
        return;
    }
    if (value.is_string() && value.get_ref<const std::string&>().size() > budget) {
        out += json(value.get_ref<const std::string&>().substr(0, budget))
                   .dump(-1, ' ', false, json::error_handler_t::replace);
        out += "...";
        return;
    }
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

bool JsonWholeNumber(const json& value, int64_t low, int64_t high, int64_t& out) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (high < 0 || v > static_cast<uint64_t>(high) || (low > 0 && v < static_cast<uint64_t>(low)))
            return false;
        out = static_cast<int64_t>(v);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    const auto v = value.get<int64_t>();
    if (v < low || v > high)
        return false;
    out = v;
    return true;
}

bool JsonFiniteFloat(const json& value, float& out) {
    if (!value.is_number())
        return false;
    const auto v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

std::string JsonPointerKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

bool ParseJson(std::string_view text, const std::string& name, int maxDepth, json& out, std::string& error) {
    // The library takes a NUL byte for the end of the text and ignores whatever follows it; JSON has no raw
    // NUL anywhere (inside a string it is written \u0000).
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = Concat(name, ": not valid JSON at ", LineAndColumn(text, nul),
                       ": a NUL byte, expected JSON text");
        return false;
    }
    json root;
    BoundedBuilder builder(root, maxDepth);
    const bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed) {
        // A fault found by the builder itself is named by its JSON path alone.
        // The library counts the offending character as read.
        const size_t at = builder.ErrorByte() > 0 ? builder.ErrorByte() - 1 : 0;
        error = builder.IsSyntaxFault()
                    ? Concat(name, ": not valid JSON at ", LineAndColumn(text, at), ": ", builder.Fault())
                    : Concat(name, ": ", builder.Fault());
        return false;
    }
    out = std::move(root);
    return true;
}

bool ReadJsonFile(const std::string& path, const ReadLimits& limits, json& out, std::string& error) {
    std::string text;
    return ReadRegularFile(path, limits.maxFileBytes, text, error) &&
           ParseJson(text, path, limits.maxJsonDepth, out, error);
}

std::string JsonPreview(const json& value, size_t maxChars) {
    std::string out;
    AppendPreview(value, maxChars, out);
    if (out.size() > maxChars)
        out = out.substr(0, maxChars) + "...";
    return out;
}

}  // namespace sky
