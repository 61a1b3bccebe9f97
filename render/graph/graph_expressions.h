#pragma once
// The little language of pipeline.ini's numbers and conditions.
//
// A number is a product of factors: "$name" multiplies by a variable, "/x"
// divides by x, anything else multiplies by its decimal value. A number
// list holds up to four numbers; a new one starts at a comma, or at a blank
// unless the next token begins with "*" or "/" or the last ended with "*"
// ("$width /2, $height /2" is two numbers, not four). A condition is
// alternatives ("|") of conjunctions ("&") of terms, each term optional "!"
// marks, an optional "$", then a number or a variable name.
//
// Everything here runs in time linear in the text, and faults are reported
// once through Report and replaced by 0.

#include <string_view>

namespace render::graph {

// Where "$name" and bare condition names are looked up (names in lower case).
class Variables {
public:
    virtual ~Variables() = default;
    virtual bool Find(std::string_view lowerName, double& value) const = 0;
};

struct Number {
    double value = 0;
    bool has = false;  // some factor was a number or a variable
};

// "/0" and a non-finite product report once and give 0; a non-finite
// product is also "no value" (has false), so sizes fall back.
Number EvaluateNumber(std::string_view text, const Variables& variables);

// Up to four numbers; returns how many items the list had (0..4). Items
// without a value count as 0.
int EvaluateNumberList(std::string_view text, const Variables& variables, float out[4], bool* anyValue = nullptr);

bool EvaluateCondition(std::string_view text, const Variables& variables);

// A decimal number (no variables): false when the whole text is not one.
bool ParseDecimal(std::string_view text, double& value);

}  // namespace render::graph
