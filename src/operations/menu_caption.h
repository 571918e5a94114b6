// Menu captions carry an "&" before their access key; people and scripts
// write them without it.
#pragma once

#include <string>
#include <string_view>

namespace tapetra {

// A menu caption without its "&" ("&&" stands for "&").
std::string StripAccelerator(std::string_view caption);

// True when `written` names `caption`: exactly, without the "&"s, or
// with its "&" elsewhere.
bool SameCaption(std::string_view caption, std::string_view written);

} // namespace tapetra
