// The rules of the colour depth dialogs without their windows:
// "Anzahl der Farben ändern" (the list of four depths and whether the choice
// raises or lowers) and "Farbtiefe verkleinern..." for 1, 4 or 8 bits
// (which buttons are enabled and the settings that DepthDownTo receives).
#pragma once

#include "colour_depth.h"

namespace tapetra {

// The entries of ColorBox: 0 "1 Bit - 2 Farben", 1 "4 Bit - 16 Farben",
// 2 "8 Bit - 256 Farben", 3 "24 Bit - 16,7 Mill. Farben". An unknown depth
// preselects the last entry.
int DepthListIndex(int bits);
// The depth of an entry; an index outside the list gives 24.
int DepthOfListIndex(int index);

enum class DepthChange { None, Down, Up };
DepthChange DepthChangeFor(int fromBits, int toBits);

// TDepthDownForm for a target of n = 1, 4 or 8 bits.
class DepthDownFormRules {
public:
    explicit DepthDownFormRules(int n);

    // A click on "&Optimierte Palette" (true) or "&Standart-Palette" (false).
    // For 8 bits the dithering follows the standard palette and the Windows
    // colours the optimised one; a dithering that becomes disabled while
    // chosen gives way to Floyd–Steinberg.
    void ChoosePalette(bool optimized);
    // A method button; a disabled one cannot be chosen and is ignored.
    void ChooseMethod(DepthMethod method);
    void SetWindowsColours(bool on) { windowsColours_ = on; }

    bool PaletteEnabled() const { return n_ != 1; }
    bool DitherEnabled() const { return n_ == 8 && !optimized_; }
    bool WindowsColoursEnabled() const { return n_ == 8 && optimized_; }

    int Depth() const { return n_; }
    int Colours() const { return 1 << n_; }
    bool Optimized() const { return optimized_; }
    DepthMethod Method() const { return method_; }
    bool WindowsColours() const { return windowsColours_; }

    // The settings for DepthDownTo; the Windows colours only where offered.
    DepthDownSettings Settings() const;

private:
    int n_;
    bool optimized_ = true;
    DepthMethod method_ = DepthMethod::FloydSteinberg;
    bool windowsColours_ = true;
};

} // namespace tapetra
