// The geometry of the "Bild" menu in the catalogue: mirroring, rotation,
// borders, canvas, crop, resize and the deformations. Rotation, borders,
// canvas, crop and resize replace the picture by a new one of another size,
// which the selection no longer fits; the selection variants of mirroring and
// rotation (on a floating selection) are the editor's own.
#include "catalogue_families.h"
#include "geometry.h"
#include "selection.h"

#include "raster/picture/depth_convert.h"

namespace tapetra {

namespace {

// Only the two deformations, Perspektive and Woelben, are limited to 24-bit pictures; mirroring,
// rotation, borders, canvas, crop and resize take every depth.
constexpr DepthSet kTrueColour{24};

// The text for a failed size change, used by AddBorders, NewCanvas and Resize.
const FailureText kSizeFailure{OpStatus::NoMemory, "Fehler beim Ändern der Größe...", {}};
// The text for a new picture that could not be made, used by CropToMask and the two deformations.
const FailureText kNoPicture{OpStatus::NoMemory, "Fehler: Konnte Bild nicht erstellen! (Zuwenig Speicher?)", {}};

// The rotation dialog chooses among the quarter turns and the free angle.
const MenuCommand kRotateDialog{"Rotieren1", "&Rotieren...", {}};

// Builds a form with only its parameter list set, the other fields at their defaults.
ParamForm Form(std::vector<ParamSpec> params)
{
    ParamForm f;
    f.params = std::move(params);
    return f;
}

// Puts a new picture in place of the old one; NoMemory when it has no pixels.
OpOutcome Replace(TDib& picture, TDib result)
{
    // Checked before the move so that a failed operation leaves the caller's picture untouched.
    if (!result.Bits)
        return OpStatus::NoMemory;
    picture = std::move(result);
    return OpStatus::Done;
}

// The deformations read from a copy of the picture made before they start.
template <class Deform>
OpOutcome FromBackup(TDib& picture, Deform&& deform)
{
    // Checked before copying, so nothing is allocated for a picture without pixels or header, or
    // one that is not 24 bits deep.
    if (!picture.Bits || !picture.Info || DibBitCount(picture) != 24)
        return OpStatus::NotApplicable;
    // The deformation writes into the picture while reading the source pixels from this copy, so
    // it never reads pixels it has already moved.
    const TDib backup = CopyDib(picture);
    if (!backup.Bits)
        return OpStatus::NoMemory;
    // The deform callable gets the copy only as const, and its outcome is returned unchanged; the
    // copy lives only for this call.
    return deform(backup);
}

} // namespace

// Rotation, borders, canvas, crop and resize set PictureChange::Size because the new picture has
// another size; mirroring and the deformations keep the size and leave that field at its default.
void AddGeometryOperations(std::vector<Operation>& catalogue)
{
    // Mirroring refuses a selection, so it always works on the whole picture.
    catalogue.push_back({
        .name = "FlipH",
        .menu = {{"Horizontalspiegeln1", "&Horizontal spiegeln", {}}},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .mask = MaskUse::Refuses,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome { return FlipH(d, c.progress); },
    });
    catalogue.push_back({
        .name = "FlipV",
        .menu = {{"Vertikalspiegeln1", "&Vertikal spiegeln", {}}},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .mask = MaskUse::Refuses,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome { return FlipV(d, c.progress); },
    });
    // The three quarter turns and the free angle all share the rotation dialog's one menu command.
    catalogue.push_back({
        .name = "RotLeft",
        .menu = {kRotateDialog},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .mask = MaskUse::Refuses,
        .changes = PictureChange::Size,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) { return Replace(d, RotLeft(d, c.progress)); },
    });
    catalogue.push_back({
        .name = "RotRight",
        .menu = {kRotateDialog},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .mask = MaskUse::Refuses,
        .changes = PictureChange::Size,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) { return Replace(d, RotRight(d, c.progress)); },
    });
    catalogue.push_back({
        .name = "Rot180",
        .menu = {kRotateDialog},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .mask = MaskUse::Refuses,
        .changes = PictureChange::Size,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) { return Replace(d, Rot180(d, c.progress)); },
    });
    // DibRotxxx, the free angle of the rotation dialog ("Frei:").
    catalogue.push_back({
        .name = "Rotate",
        .menu = {kRotateDialog},
        .forms = {Form({RealParam("ANGLE", 0.01, 359.99, 1, 45.0), ChoiceParam("DIRECTION", {"left", "right"}, "left")})},
        .depths = kAllDepths,
        .mask = MaskUse::Refuses,
        .changes = PictureChange::Size,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) {
            // The DIRECTION index is passed as a flag: index 1 ("right") gives true, "left" gives
            // false; the angle goes on unchanged.
            return Replace(d, DibRotxxx(d, a.ChoiceIndex(1) == 1, a.Real(0), BackgroundColour(d, c), c.progress));
        },
    });
    catalogue.push_back({
        .name = "AddBorders",
        .menu = {{"Randhinzufgen1", "R&and hinzufügen...", {}}},
        .forms = {Form({IntParam("TOP", 0, 16000, 0), IntParam("BOTTOM", 0, 16000, 0), IntParam("RIGHT", 0, 16000, 0),
                        IntParam("LEFT", 0, 16000, 0)})},
        .depths = kAllDepths,
        .mask = MaskUse::Ignores,
        .changes = PictureChange::Size,
        .failures = {kSizeFailure},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) {
            // The arguments follow the form's order TOP, BOTTOM, RIGHT, LEFT, not the usual
            // left-to-right order.
            return Replace(d, AddBorders(d, a.Int(0), a.Int(1), a.Int(2), a.Int(3), BackgroundColour(d, c), c.progress));
        },
    });
    // The canvas dialog presets the size to the picture's and asks for at
    // least 320 x 200; the function itself takes any size of a picture.
    catalogue.push_back({
        .name = "NewCanvas",
        .menu = {{"Rahmenvergrern1", "&Leinwandgröße ändern...", {}}},
        .forms = {Form({IntParam("W", 1, 32767, 320), IntParam("H", 1, 32767, 200), IntParam("LEFT", -16000, 16000, 0),
                        IntParam("TOP", -16000, 16000, 0)})},
        .depths = kAllDepths,
        .mask = MaskUse::Ignores,
        .changes = PictureChange::Size,
        .failures = {kSizeFailure},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) {
            // LEFT and TOP may be negative, down to -16000.
            return Replace(d, NewCanvas(d, a.Int(0), a.Int(1), a.Int(2), a.Int(3), BackgroundColour(d, c), c.progress));
        },
    });
    catalogue.push_back({
        .name = "CropToMask",
        .menu = {{"ZurAuswahlverkleinern1", "Zur Auswahl ver&kleinern", {}}},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .mask = MaskUse::Needs,
        .changes = PictureChange::Size,
        .failures = {kNoPicture},
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome {
            // Guards the dereference of c.mask and turns an empty selection into BadInput with a
            // message instead of a picture of no size.
            if (!c.mask || !FindSelectionBox(*c.mask))
                return OpOutcome(OpStatus::BadInput, "CropToMask: the selection is empty");
            return Replace(d, CropToSelection(d, *c.mask, c.progress));
        },
    });
    // The resize dialog presets the size to the picture's.
    catalogue.push_back({
        .name = "Resize",
        .menu = {{"Grendern1", "&Größe ändern...", {}}},
        .forms = {Form({IntParam("W", 1, 32767, 320), IntParam("H", 1, 32767, 200), IntParam("INTERPOLATE", 0, 1, 1)})},
        .depths = kAllDepths,
        .mask = MaskUse::Ignores,
        .changes = PictureChange::Size,
        .failures = {kSizeFailure},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) {
            // INTERPOLATE is 0 or 1, and only 1 turns interpolation on.
            return Replace(d, Resize(d, a.Int(0), a.Int(1), a.Int(2) == 1, c.progress));
        },
    });
    catalogue.push_back({
        .name = "Perspektive",
        .menu = {{"Perspektive1", "&Perspektive/Schrägstellen...", {}}},
        .forms = {Form({IntParam("S", -100, 100, 50), ChoiceParam("MODE", {"persp", "skew"}, "persp"),
                        ChoiceParam("DIRECTION", {"h", "v"}, "h")})},
        .depths = kTrueColour,
        .failures = {kNoPicture},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) {
            return FromBackup(d, [&](const TDib& backup) -> OpOutcome {
                // Index 0 of MODE means "persp" and index 0 of DIRECTION means "h", so both flags
                // are true for the defaults.
                return Perspektive(d, backup, a.Int(0), a.ChoiceIndex(1) == 0, a.ChoiceIndex(2) == 0,
                                   BackgroundColour(d, c), c.mask, c.progress);
            });
        },
    });
    catalogue.push_back({
        .name = "Woelben",
        .menu = {{"Wlben1", "&Wölben...", {}}},
        .forms = {Form({RealParam("K", 0.01, 10.0, 0.1, 1.4), ChoiceParam("DIRECTION", {"h", "v", "both"}, "both")})},
        .depths = kTrueColour,
        .failures = {kNoPicture},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) {
            // The index of DIRECTION: 0 is "h", 1 is "v", 2 is "both".
            const std::size_t direction = a.ChoiceIndex(1);
            return FromBackup(d, [&](const TDib& backup) -> OpOutcome {
                // direction != 1 is true for "h" and "both", and direction != 0 is true for "v"
                // and "both", so "both" (2) sets both flags. Capturing by reference is enough
                // because FromBackup calls the lambda before returning.
                return Woelben(d, backup, direction != 1, direction != 0, a.Real(0), c.mask, c.progress);
            });
        },
    });
}

} // namespace tapetra
