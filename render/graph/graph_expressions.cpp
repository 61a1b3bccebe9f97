/*
 * Evaluates pipeline.ini expressions in one left-to-right scan, without building a tree.
 * EvaluateNumber cuts a product into factors, which ApplyFactor folds into a running product.
 * EvaluateNumberList groups blank-separated tokens into at most four items and hands each item to
 * EvaluateNumber. EvaluateCondition evaluates '|' alternatives of '&' terms and stops at the first
 * alternative that holds.
 */
#include "render/graph/graph_expressions.h"

#include <charconv>
#include <cmath>
#include <string>

#include "render/graph/graph_ini.h"
#include "render/graph/graph_reports.h"

namespace render::graph {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One factor into the running product; false when it is no value at all.
bool ApplyFactor(std::string_view factor, const Variables& variables, double& product) {
    // An unknown variable still counts as a value and makes the product 0. A '/' or plain factor
    // that does not parse returns false and leaves the product as it was. Dividing by zero sets
    // the product to 0, but later factors still multiply it.
    factor = TrimBlanks(factor);
    if (factor.empty()) return false;
    if (factor.front() == '$') {
        double value = 0;
        if (!variables.Find(Lower(TrimBlanks(factor.substr(1))), value)) {
            Report("unknown value " + std::string(factor));
            value = 0;
        }
        product *= value;
        return true;
    }
    if (factor.front() == '/') {
        double divisor = 0;
        if (!ParseDecimal(TrimBlanks(factor.substr(1)), divisor)) return false;
        if (divisor == 0) {
            Report("division by zero: " + std::string(factor));
            product = 0;
            return true;
        }
        product /= divisor;
        return true;
    }
    double value = 0;
    if (!ParseDecimal(factor, value)) return false;
    product *= value;
    return true;
}

}  // namespace

bool ParseDecimal(std::string_view text, double& value) {
    text = TrimBlanks(text);
    // from_chars rejects a leading '+', so it is stripped here. Trailing characters fail the whole
    // text, as in "2px".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

Number EvaluateNumber(std::string_view text, const Variables& variables) {
    Number number;
    double product = 1;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (!atEnd && text[i] != '*' && !(text[i] == '/' && i > start)) continue;
        if (ApplyFactor(text.substr(start, i - start), variables, product)) number.has = true;
        // A "/" belongs to the factor it opens; a "*" only separates.
        start = !atEnd && text[i] == '/' ? i : i + 1;
    }
    // With width 1920, "$width /2" gives the factors "$width " and "/2", so the product goes from
    // 1920 to 960. A text of blanks or unparsable factors returns has false.
    if (!number.has) return number;
    if (!std::isfinite(product)) {
        Report("not a finite number: " + std::string(TrimBlanks(text)));
        return Number{};
    }
    number.value = product;
    return number;
}

int EvaluateNumberList(std::string_view text, const Variables& variables, float out[4], bool* anyValue) {
    int count = 0;
    bool any = false;
    size_t itemStart = std::string_view::npos;  // of the item being gathered
    size_t itemEnd = 0;
    bool lastEndedWithStar = false;
    auto finishItem = [&] {
        if (itemStart == std::string_view::npos) return;
        if (count < 4) {
            const Number number = EvaluateNumber(text.substr(itemStart, itemEnd - itemStart), variables);
            out[count] = number.has ? float(number.value) : 0.0f;
            any = any || number.has;
            ++count;
        }
        itemStart = std::string_view::npos;
    };
    size_t i = 0;
    // Items after the fourth are never gathered, because the loop stops once four are finished.
    while (i < text.size() && count < 4) {
        const char c = text[i];
        // An empty item, as in "1,,2" or after a trailing comma, is not counted.
        if (c == ',') {
            finishItem();
            lastEndedWithStar = false;
            ++i;
            continue;
        }
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        size_t tokenEnd = i;
        while (tokenEnd < text.size() && text[tokenEnd] != ',' && !IsBlank(text[tokenEnd])) ++tokenEnd;
        // A token joins the current item when it starts with '*' or '/', or when the previous
        // token ended with '*'. So "2 * 3" and "2* 3" are one item worth 6, while "2 3" is two
        // items. An item's text runs from its first token to its last, blanks included.
        const bool joins = itemStart != std::string_view::npos && (c == '*' || c == '/' || lastEndedWithStar);
        if (!joins) {
            finishItem();
            itemStart = i;
        }
        itemEnd = tokenEnd;
        lastEndedWithStar = text[tokenEnd - 1] == '*';
        i = tokenEnd;
    }
    finishItem();
    for (int k = count; k < 4; ++k) out[k] = 0;
    if (anyValue) *anyValue = any;
    return count;
}

bool EvaluateCondition(std::string_view text, const Variables& variables) {
    text = TrimBlanks(text);
    if (text.empty()) return true;
    bool anyAlternative = false;
    size_t altStart = 0;
    while (altStart <= text.size()) {
        size_t altEnd = text.find('|', altStart);
        if (altEnd == std::string_view::npos) altEnd = text.size();
        const std::string_view alternative = text.substr(altStart, altEnd - altStart);
        bool all = true;
        size_t termStart = 0;
        while (termStart <= alternative.size()) {
            size_t termEnd = alternative.find('&', termStart);
            if (termEnd == std::string_view::npos) termEnd = alternative.size();
            std::string_view term = TrimBlanks(alternative.substr(termStart, termEnd - termStart));
            termStart = termEnd + 1;
            if (!all) continue;  // the conjunction is false already; its terms still end here
            bool negate = false;
            size_t at = 0;
            while (at < term.size() && (term[at] == '!' || IsBlank(term[at]))) {
                if (term[at] == '!') negate = !negate;
                ++at;
            }
            std::string_view name = term.substr(at);
            if (!name.empty() && name.front() == '$') name.remove_prefix(1);
            name = TrimBlanks(name);
            double value = 1;  // an empty term holds
            if (!name.empty()) {
                // A term that starts with a digit or '.' is a literal. If it does not parse, it
                // counts as 0 without a report.
                if (std::isdigit(static_cast<unsigned char>(name.front())) || name.front() == '.') {
                    if (!ParseDecimal(name, value)) value = 0;
                } else if (!variables.Find(Lower(name), value)) {
                    Report("unknown condition " + std::string(term));
                    value = 0;
                }
            }
            // A term fails when its truth equals negate: a nonzero value with no '!' holds, and
            // "!!x" means the same as "x".
            if ((value != 0) == negate) all = false;
        }
        if (all) anyAlternative = true;
        // Returning at the first alternative that holds leaves later alternatives unevaluated, so
        // their unknown names are not reported. An empty alternative, as after a trailing '|',
        // holds.
        if (anyAlternative) return true;
        altStart = altEnd + 1;
    }
    return anyAlternative;
}

}  // namespace render::graph
