// The user's settings as the editor remembers them between runs: one scheme
// of keys, "Pinselwerk/FORM/CONTROL" after the window or dialog and the
// control whose value is kept. The window stores them in QSettings; scripts
// and tests keep them in memory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tapetra {

namespace settings_keys {
// The editor window's placement (Qt's saved geometry).
inline constexpr std::string_view kEditorPlacement = "Pinselwerk/TDIBMainForm/Placement";
// The JPEG quality slider QualED1 of TJPEGQForm.
inline constexpr std::string_view kJpegQuality = "Pinselwerk/TJPEGQForm/QualED1";
// The tool bars chosen in TConfigBars.
inline constexpr std::string_view kSpeedPanelVisible = "Pinselwerk/TConfigBars/SpeedPanel";
inline constexpr std::string_view kSpeedBarVisible = "Pinselwerk/TConfigBars/SpeedBar1";
inline constexpr std::string_view kColourPanelVisible = "Pinselwerk/TConfigBars/RightSidePanel";
} // namespace settings_keys

// The full key of a remembered control: "Pinselwerk/" + form + "/" + control.
std::string SettingsKey(std::string_view form, std::string_view control);

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, const std::string& value) = 0;

    // A whole number; nullopt when missing or not a number.
    std::optional<int> ReadInt(std::string_view key) const;
    void WriteInt(std::string_view key, int value) { Write(key, std::to_string(value)); }
};

// Settings that last as long as the object (scripts, tests).
class MemorySettings : public SettingsStore {
public:
    std::optional<std::string> Read(std::string_view key) const override;
    void Write(std::string_view key, const std::string& value) override;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace tapetra
