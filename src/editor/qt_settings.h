// The editor's remembered controls in the user's settings store (QSettings),
// under the keys of settings_keys.
#pragma once

#include "document/settings_store.h"

namespace tapetra {

class QtSettingsStore : public SettingsStore {
public:
    std::optional<std::string> Read(std::string_view key) const override;
    void Write(std::string_view key, const std::string& value) override;
};

} // namespace tapetra
