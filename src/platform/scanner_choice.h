// The scanner the user chose with "Scanner auswählen", kept in the user's
// settings for the wizard and the editor alike: the device's SANE name and
// the label the list showed.
#pragma once

namespace tapetra {

inline constexpr const char* kScannerDeviceKey = "scanner/device";
inline constexpr const char* kScannerLabelKey = "scanner/label";

} // namespace tapetra
