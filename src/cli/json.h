// A small writer for the one-line JSON objects the commands print.
#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tapetra::cli {

// Members are collected in out_ without the braces, and str() adds the braces, so an object nests
// by pasting another object's str(). Keys appear in call order and are not checked for duplicates.
class JsonObject {
public:
    JsonObject& add(const std::string& key, const std::string& text)
    {
        field(key);
        quoted(text);
        return *this;
    }
    JsonObject& add(const std::string& key, const char* text) { return add(key, std::string(text)); }
    // Whole numbers are written in decimal by to_string, so negatives keep their minus sign.
    JsonObject& add(const std::string& key, std::int64_t v)
    {
        field(key);
        out_ += std::to_string(v);
        return *this;
    }
    JsonObject& add(const std::string& key, int v) { return add(key, static_cast<std::int64_t>(v)); }
    JsonObject& add(const std::string& key, double v)
    {
        field(key);
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest form that reads back exactly
        out_.append(buf, r.ptr);
        return *this;
    }
    JsonObject& add(const std::string& key, bool v)
    {
        field(key);
        out_ += v ? "true" : "false";
        return *this;
    }
    // An array of whole numbers.
    JsonObject& add(const std::string& key, std::initializer_list<std::int64_t> values)
    {
        field(key);
        out_ += '[';
        for (const std::int64_t v : values) {
            // The element after the '[' that was just appended gets no comma, so the first element
            // has none and an empty list gives "[]".
            if (out_.back() != '[')
                out_ += ',';
            out_ += std::to_string(v);
        }
        out_ += ']';
        return *this;
    }
    JsonObject& add(const std::string& key, const JsonObject& inner)
    {
        field(key);
        out_ += inner.str();
        return *this;
    }
    // Same output as the initializer-list overload, for a list whose length is known only at run
    // time.
    JsonObject& addArray(const std::string& key, const std::vector<std::int64_t>& numbers)
    {
        field(key);
        out_ += '[';
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (i > 0)
                out_ += ',';
            out_ += std::to_string(numbers[i]);
        }
        out_ += ']';
        return *this;
    }
    JsonObject& addNull(const std::string& key)
    {
        field(key);
        out_ += "null";
        return *this;
    }
    // An array of objects.
    JsonObject& addObjects(const std::string& key, const std::vector<JsonObject>& objects)
    {
        field(key);
        out_ += '[';
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (i > 0)
                out_ += ',';
            out_ += objects[i].str();
        }
        out_ += ']';
        return *this;
    }
    std::string str() const { return "{" + out_ + "}"; }

private:
    // out_ is empty only before the first member, so every later member is preceded by a comma.
    void field(const std::string& key)
    {
        if (!out_.empty())
            out_ += ',';
        quoted(key);
        out_ += ':';
    }
    void quoted(const std::string& s)
    {
        out_ += '"';
        for (const char c : s) {
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ += buf;
                } else {
                    out_ += c;
                }
            }
        }
        out_ += '"';
    }
    std::string out_;
};

} // namespace tapetra::cli
