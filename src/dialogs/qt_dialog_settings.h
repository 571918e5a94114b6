// The shared dialogs' remembered controls in the user's QSettings, for
// windows that have no settings store of their own.
#pragma once

#include "document/settings_store.h"

namespace tapetra {

class QtDialogSettings : public SettingsStore {
public:
    std::optional<std::string> Read(std::string_view key) const override;
    void Write(std::string_view key, const std::string& value) override;
};

} // namespace tapetra
