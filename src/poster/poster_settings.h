// The stored poster settings: the 32-byte record of options.dat, filled from
// and applied to the controls, and the save, load and reset buttons.
#pragma once

#include "poster_layout.h"

#include <array>
#include <cstdint>
#include <string>

namespace tapetra {

using SettingsRecord = std::array<std::uint8_t, 32>;

inline constexpr const char* kOptionsFile = "options.dat";

// Fills a record from the controls (ReadinOptions).
SettingsRecord ReadinOptions(const PosterLayout& layout);
// Sets the controls from a record, in the order that lets later radio
// buttons win; every check box that changes runs its handler (WriteOutOptions).
void WriteOutOptions(PosterLayout& layout, const SettingsRecord& record);

// Reads a record file: false when it cannot be opened or holds fewer than 32 bytes.
bool ReadSettingsFile(const std::string& path, SettingsRecord& record);
// Writes the record through a temporary file and a rename.
bool WriteSettingsFile(const std::string& path, const SettingsRecord& record);

// The three buttons below the settings pages, with their messages.
void SaveSettings(const PosterLayout& layout, const std::string& path);                  // "&Speichern"
void LoadSettings(PosterLayout& layout, const std::string& path);                        // "&Öffnen"
void ResetSettings(PosterLayout& layout, const SettingsRecord& factoryDefaults);         // "&Voreinstellungen"

// At start: the factory defaults are taken from the controls, then the file
// (when it can be read) is applied without any message. Returns the defaults.
SettingsRecord ApplyStoredSettingsAtStart(PosterLayout& layout, const std::string& path);

} // namespace tapetra
