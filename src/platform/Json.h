// Small helpers over rapidjson, the engine's JSON reader (master tables, charts, packaged
// settings files): parsing with a readable error, and member reads with json11's rules (a missing
// or wrongly typed member reads as 0, 0.0, false or "", numbers cut toward zero for int).
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <climits>
#include <cmath>
#include <string>

#include "platform/Value.h"

namespace engine::json {

// Parses text (iteratively, so deep nesting cannot exhaust the stack). On failure returns false
// and, when given, fills error with "offset N: reason".
inline bool parse(const std::string& text, rapidjson::Document& doc, std::string* error = nullptr) {
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        if (error)
            *error = "offset " + std::to_string(doc.GetErrorOffset()) + ": " + rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (error) error->clear();
    return true;
}

// The member of an object, or null when the value is no object or has no such member.
inline const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

inline int toInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

inline int intValue(const rapidjson::Value* v) {
    if (!v || !v->IsNumber()) return 0;
    if (v->IsInt()) return v->GetInt();
    return toInt(v->GetDouble());
}
inline double doubleValue(const rapidjson::Value* v) { return v && v->IsNumber() ? v->GetDouble() : 0.0; }
inline bool boolValue(const rapidjson::Value* v) { return v && v->IsBool() && v->GetBool(); }
inline std::string stringValue(const rapidjson::Value* v) {
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

inline int getInt(const rapidjson::Value& obj, const char* key) { return intValue(member(obj, key)); }
inline double getDouble(const rapidjson::Value& obj, const char* key) { return doubleValue(member(obj, key)); }
inline bool getBool(const rapidjson::Value& obj, const char* key) { return boolValue(member(obj, key)); }
inline std::string getString(const rapidjson::Value& obj, const char* key) { return stringValue(member(obj, key)); }

// The engine value of a JSON value: integers that fit as INTEGER, other numbers as DOUBLE,
// strings, booleans, arrays and objects as their forms, null as nothing.
inline Value toValue(const rapidjson::Value& v, int depth = 0) {
    if (depth > 512) return Value();
    switch (v.GetType()) {
        case rapidjson::kFalseType: return Value(false);
        case rapidjson::kTrueType: return Value(true);
        case rapidjson::kNumberType: return v.IsInt() ? Value(v.GetInt()) : Value(v.GetDouble());
        case rapidjson::kStringType: return Value(std::string(v.GetString(), v.GetStringLength()));
        case rapidjson::kArrayType: {
            ValueVector out;
            out.reserve(v.Size());
            for (const auto& e : v.GetArray()) out.push_back(toValue(e, depth + 1));
            return Value(std::move(out));
        }
        case rapidjson::kObjectType: {
            ValueMap out;
            for (const auto& m : v.GetObject())
                out[std::string(m.name.GetString(), m.name.GetStringLength())] = toValue(m.value, depth + 1);
            return Value(std::move(out));
        }
        default: return Value();
    }
}

}  // namespace engine::json
