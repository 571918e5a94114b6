// One entry of the operation catalogue: a picture operation as the command
// line, the editor's menus and dialogs and the retouch tab see it, and how it
// runs.
//
// Every entry runs through the same signature: the picture (which the
// operation may replace by one of another size or depth), the checked
// parameter values, and one context with the selection, the progress
// listener, the background colour and the random seed. Operations show no
// message boxes: they report an OpStatus, and the caller shows the failure
// text the entry lists for it.
#pragma once

#include "op_status.h"
#include "operation_params.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapetra {

// What an operation receives besides its parameters.
struct OpContext {
    // The selection: a 1-bit picture of the picture's size, 1 = selected;
    // nullptr = no selection (everything is worked on).
    const TDib* mask = nullptr;
    ProgressFn progress; // 0 … 100, as the editor's progress bar shows it
    // The editor's background colour `col2`, which fills new areas: a palette
    // index for palette pictures, a colour value for 24-bit ones. Unset: white,
    // or the last palette entry.
    std::optional<COLORREF> background;
    // Seeds the random numbers; unset: the clock. A seed parameter wins.
    std::optional<std::uint32_t> seed;
};

// What a run did. `detail` says what was wrong for BadInput when the
// parameters were fine but their target was not (a user filter that is not
// in its file, ...); it is empty otherwise.
struct OpOutcome {
    OpStatus status = OpStatus::Done;
    std::string detail;

    OpOutcome(OpStatus s = OpStatus::Done, std::string d = {}) : status(s), detail(std::move(d)) {}
};

// Runs the operation on `picture` with the checked values of one of its
// forms (args.form). May replace `picture` by a new one.
using OpRun = OpOutcome (*)(TDib& picture, const OpArgs& args, const OpContext& context);

// The picture depths (bits per pixel) an operation changes.
class DepthSet {
public:
    constexpr DepthSet() = default;
    constexpr DepthSet(std::initializer_list<int> depths)
    {
        for (int d : depths)
            bits_ |= Bit(d);
    }
    constexpr bool Has(int bitCount) const { return (bits_ & Bit(bitCount)) != 0; }
    // "4, 8, 24"
    std::string Text() const;

private:
    static constexpr unsigned Bit(int d) { return d == 1 ? 1u : d == 4 ? 2u : d == 8 ? 4u : d == 24 ? 8u : 0u; }
    unsigned bits_ = 0;
};

inline constexpr DepthSet kAllDepths{1, 4, 8, 24};

// How an operation treats the selection.
enum class MaskUse {
    Ignores,  // works on the whole picture whatever is selected (depth conversions)
    Honours,  // works inside the selection, on the whole picture without one
    Needs,    // works only with a selection (drop shadow, button, crop)
    Refuses,  // not with a selection: its selection variant is the editor's (flips, rotations)
};

// What an operation may do to the picture besides its pixels.
enum class PictureChange {
    Pixels, // same size and depth
    Depth,  // may replace it by one of another depth, same size
    Size,   // may replace it by one of another size (the selection no longer fits)
};

// One item of the editor's menus that runs the operation. `preset` holds the
// values the item fixes, written as the command line writes them ("Stark
// Weichzeichnen" for a fixed filter); empty when a dialog asks for them or
// there are none.
struct MenuCommand {
    std::string_view item;    // the menu item's name: "Farbenumkehren1"
    std::string_view caption; // with its "&": "Farben &umkehren"
    std::string preset;
};

// The message the user sees when the operation ends with `status`. An empty
// caption means the application's title; the icon is always the error icon.
// An empty text means the editor shows no message (the picture simply stays
// as it was).
struct FailureText {
    OpStatus status;
    std::string_view text;
    std::string_view caption;
};

// The editor's own text for an operation without memory for its picture;
// shown with the application's title.
inline constexpr std::string_view kEditorNoMemoryText = "Fehler: nicht genug Speicher für diese Operation!";

// Rules that the ranges of single parameters cannot say: between values of
// one call, or between values and the picture's depth. Returns the message
// for values the dialogs would not allow (naming the parameters and their
// ranges), nullopt when they are fine. `bitCount` is 0 while the picture is
// not known yet; a depth the operation leaves alone passes (the run reports
// NotApplicable).
using OpCheck = std::optional<std::string> (*)(const OpArgs& args, int bitCount);

struct Operation {
    std::string_view name;        // the function's name and the command line's: "Helligkeit"
    std::vector<MenuCommand> menu{}; // the menu items that run it, in menu order
    std::vector<ParamForm> forms{}; // ways to write its parameters; one empty form when it takes none
    DepthSet depths;              // the depths it changes; on others it ends NotApplicable
    MaskUse mask = MaskUse::Honours;
    PictureChange changes = PictureChange::Pixels;
    std::vector<FailureText> failures{};
    OpRun run = nullptr;
    OpCheck check = nullptr;

    bool TakesParameters() const;
    // The listed text for `status`; for NoMemory without one, the editor's
    // general text. nullopt for Done, NotApplicable and unlisted BadInput.
    std::optional<FailureText> Failure(OpStatus status) const;
};

// Why the operation cannot run with (or without) a selection; nullopt when it can.
std::optional<std::string> MaskProblem(const Operation& op, bool hasSelection);

// The background colour the operation fills with: the context's, or white
// for 24-bit pictures and the last palette entry for palette pictures.
COLORREF BackgroundColour(const TDib& picture, const OpContext& context);

// The seed of a random operation: its seed parameter when given, else the
// context's, else one taken from the clock.
std::uint32_t ChooseSeed(std::optional<std::uint32_t> parameter, const OpContext& context);

} // namespace tapetra
