/*
 * Builds settings keys, reads whole numbers from stored text, and keeps MemorySettings' values in
 * an ordered map.
 */
#include "settings_store.h"

#include <charconv>

namespace tapetra {

std::string SettingsKey(std::string_view form, std::string_view control)
{
    return "Pinselwerk/" + std::string(form) + "/" + std::string(control);
}

std::optional<int> SettingsStore::ReadInt(std::string_view key) const
{
    const std::optional<std::string> text = Read(key);
    if (!text)
        return std::nullopt;
    int v = 0;
    // from_chars rejects leading spaces and a plus sign, and the end check rejects trailing text,
    // so "42 " and "12a" give nullopt.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return v;
}

std::optional<std::string> MemorySettings::Read(std::string_view key) const
{
    // The transparent comparator lets find take the string_view without building a string.
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void MemorySettings::Write(std::string_view key, const std::string& value) { values_[std::string(key)] = value; }

} // namespace tapetra
