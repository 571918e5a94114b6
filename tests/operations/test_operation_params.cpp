// Parameter kinds, forms and their messages, on forms made here: the kinds
// that no catalogue entry uses yet (colours, seeds, files with commas) are
// checked as well as the ones in use.
#include "operations/operation_catalogue.h"
#include "raster/picture/rastra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tapetra;

namespace {

ParamForm FormOf(std::vector<ParamSpec> params, std::string_view lead = {}, char separator = ',')
{
    ParamForm f;
    f.params = std::move(params);
    f.lead = lead;
    f.separator = separator;
    return f;
}

struct Case {
    std::string text;
    std::string error; // empty: accepted; otherwise a part of the message
};

// Runs every case through ParseFields and checks acceptance and message.
void Check(const ParamForm& form, const std::vector<Case>& cases, OpArgs* last = nullptr)
{
    for (const Case& c : cases) {
        OpArgs args;
        // ParseFields reports acceptance by returning no message; any returned message, even an
        // empty one, counts as a refusal here.
        const std::optional<std::string> error = ParseFields(form, c.text, args);
        if (c.error.empty()) {
            EXPECT_FALSE(error) << c.text << ": " << error.value_or("");
            // Only accepted cases copy their arguments out, and a later accepted case overwrites
            // an earlier one. Callers that read `last` pass a single accepted case.
            if (last)
                *last = args;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the message and must
            // not run when the text was accepted.
            ASSERT_TRUE(error) << c.text;
            // Only a substring is matched, so a case may give just the start of the message.
            EXPECT_NE(error->find(c.error), std::string::npos) << c.text << ": " << *error;
        }
    }
}

// Parses one value through the spec alone, with no form or field splitting. Parse returns an error
// message, so EXPECT_FALSE means the text was accepted.
ParamValue Parsed(const ParamSpec& p, std::string_view text)
{
    ParamValue v;
    EXPECT_FALSE(p.Parse(text, v)) << text;
    return v;
}

} // namespace

TEST(OperationParams, WholeNumbers)
{
    const ParamSpec b = IntParam("B", -127, 127, 0);
    // A leading plus is accepted, but spaces, doubled signs, hex and fractions are not. An
    // overlong digit string gets the range message rather than the syntax message.
    Check(FormOf({b}), {
                           {"-127", ""},
                           {"127", ""},
                           {"+5", ""},
                           {"0", ""},
                           {"-128", "B must lie in -127..127"},
                           {"128", "B must lie in -127..127"},
                           {"99999999999999999999", "B must lie in -127..127"},
                           {"1.5", "B must be a whole number in -127..127"},
                           {" 5", "B must be a whole number"},
                           {"5 ", "B must be a whole number"},
                           {"+-5", "B must be a whole number"},
                           {"++5", "B must be a whole number"},
                           {"-", "B must be a whole number"},
                           {"0x10", "B must be a whole number"},
                           {"", "B must be a whole number"},
                       });
    EXPECT_EQ(Parsed(b, "-127").number, -127);
    EXPECT_EQ(Parsed(b, "+5").number, 5);
}

TEST(OperationParams, RealNumbersReadTheSameInEveryLocale)
{
    const ParamSpec g = RealParam("G", 0.1, 8.9, 0.1, 1.8);
    // NaN, infinities and overflowing exponents all count as not numbers. Only finite values
    // outside the bounds get the "must lie" wording.
    Check(FormOf({g}), {
                           {"0.1", ""},
                           {"8.9", ""},
                           {"2", ""},
                           {"1e0", ""},
                           {"0.09", "G must lie in 0.1..8.9"},
                           {"8.95", "G must lie in 0.1..8.9"},
                           {"-1", "G must lie in 0.1..8.9"},
                           {"nan", "G must be a number in 0.1..8.9"},
                           {"inf", "G must be a number"},
                           {"1e999", "G must be a number"},
                           {"1.8x", "G must be a number"},
                           {"", "G must be a number"},
                       });
    EXPECT_DOUBLE_EQ(Parsed(g, "2.2").real, 2.2);
    EXPECT_EQ(g.Describe(), "0.1..8.9");
    // "1,8" is two fields, not a German decimal comma.
    OpArgs args;
    // A field-count mismatch comes back as an engaged but empty message. It differs from
    // acceptance (no message) and leaves the wording to ParseArgs, as the form tests below show.
    EXPECT_EQ(ParseFields(FormOf({g}), "1,8", args), std::string());
}

TEST(OperationParams, ChoicesMatchWithOrWithoutTheAccessKey)
{
    const ParamSpec method = ChoiceParam("METHOD", {"fs", "near", "dither"}, "fs");
    // Matching is exact and case-sensitive, with no trimming: "FS" and "fs " both fail.
    Check(FormOf({method}), {
                                {"fs", ""},
                                {"near", ""},
                                {"dither", ""},
                                {"FS", "METHOD must be one of fs, near, dither"},
                                {"", "METHOD must be one of"},
                                {"fs ", "METHOD must be one of"},
                            });
    // number is the zero-based index in the list ("dither" is the third entry, so 2). text is the
    // list entry itself.
    EXPECT_EQ(Parsed(method, "dither").number, 2);
    EXPECT_EQ(Parsed(method, "dither").text, "dither");
    // A default named among the choices is marked given and stored as its index: "fs" gives 0.
    EXPECT_TRUE(method.defaultValue.given);
    EXPECT_EQ(method.defaultValue.number, 0);

    // A single & marks an access key and is dropped when matching, while && stands for a literal
    // &.
    const ParamSpec caption = ChoiceParam("CAPTION", {"Stark W&eichzeichnen", "Rot && &Grün"});
    EXPECT_FALSE(caption.defaultValue.given);
    EXPECT_EQ(Parsed(caption, "Stark Weichzeichnen").text, "Stark W&eichzeichnen");
    // Text is matched with the marks removed or as written, and the stored text keeps the & marks
    // either way.
    EXPECT_EQ(Parsed(caption, "Stark W&eichzeichnen").number, 0);
    EXPECT_EQ(Parsed(caption, "Rot & Grün").number, 1);
    ParamValue v;
    const std::optional<std::string> error = caption.Parse("Weich", v);
    ASSERT_TRUE(error);
    // The message shows the entries without their marks and in quotes, unlike the unquoted plain
    // list above.
    EXPECT_EQ(*error, "CAPTION must be one of \"Stark Weichzeichnen\", \"Rot & Grün\"");
    // A default that is not among the choices leaves the default not given.
    EXPECT_FALSE(ChoiceParam("M", {"a", "b"}, "c").defaultValue.given);
}

TEST(OperationParams, ColoursTakeThreeFields)
{
    const ParamForm form = FormOf({IntParam("DX", -100, 100, 5), ColourParam("COLOUR", RGB(0, 0, 0))});
    // One colour parameter occupies three fields and shows as R,G,B in the syntax.
    EXPECT_EQ(form.Syntax("DrawShadow"), "DrawShadow=DX,R,G,B");
    OpArgs args;
    Check(form, {{"5,255,0,10", ""}}, &args);
    // Args are read by parameter index, not field index: the colour is parameter 1 although it
    // fills fields 2 to 4.
    EXPECT_EQ(args.Int(0), 5);
    EXPECT_EQ(args.Colour(1), RGB(255, 0, 10));
    Check(form, {
                    {"5,0,0,0", ""},
                    {"5,256,0,0", "COLOUR must be R,G,B, each 0..255"},
                    {"5,0,-1,0", "COLOUR must be R,G,B, each 0..255"},
                    {"5,0,0,x", "COLOUR must be"},
                    {"500,0,0,0", "DX must lie in -100..100"},
                });
    // Both too few and too many fields give the empty field-count message.
    EXPECT_EQ(ParseFields(form, "5,1,2", args), std::string()); // too few fields
    EXPECT_EQ(ParseFields(form, "5,1,2,3,4", args), std::string());
}

TEST(OperationParams, AnOptionalSeedComesLast)
{
    const ParamForm form = FormOf({IntParam("S", 1, 256, 96), IntParam("P", 1, 100, 50), SeedParam()});
    // The seed is the only optional part and is shown in brackets.
    EXPECT_EQ(form.Syntax("AddNoise"), "AddNoise=S,P[,SEED]");
    OpArgs args;
    Check(form, {{"96,50", ""}}, &args);
    // Seed returns an optional, so an omitted seed (empty) is told apart from an explicit 0.
    EXPECT_FALSE(args.Seed(2));
    Check(form, {{"96,50,4294967295", ""}}, &args);
    // The full 32-bit range is accepted; the next value up is refused below.
    EXPECT_EQ(args.Seed(2), 4294967295u);
    Check(form, {{"96,50,0", ""}}, &args);
    EXPECT_EQ(args.Seed(2), 0u);
    Check(form, {
                    {"96,50,4294967296", "SEED must lie in 0..4294967295"},
                    {"96,50,-1", "SEED must lie in 0..4294967295"},
                    {"96,50,x", "SEED must be a whole number"},
                });
    // Only the seed may be left out, so dropping P as well is a field-count error.
    EXPECT_EQ(ParseFields(form, "96", args), std::string());
    EXPECT_EQ(ParseFields(form, "96,50,1,2", args), std::string());
}

// File and text values may hold the separator: the last of them takes the
// surplus fields.
TEST(OperationParams, FileAndTextTakeTheSurplusFields)
{
    // The lead "@" appears only in the syntax, not in the parsed text. Fields here are split on
    // ':'.
    const ParamForm userFilter = FormOf({FileParam("FILE", "a filter file"), TextParam("NAME", "a filter")}, "@", ':');
    EXPECT_EQ(userFilter.Syntax("DibFilter"), "DibFilter=@FILE:NAME");
    OpArgs args;
    // NAME, the last file or text parameter, takes every field after FILE, separators included.
    Check(userFilter, {{"filters.dat:Kanten: scharf", ""}}, &args);
    EXPECT_EQ(args.Text(0), "filters.dat");
    EXPECT_EQ(args.Text(1), "Kanten: scharf");
    Check(userFilter, {
                          {":name", "FILE must not be empty"},
                          {"file:", "NAME must not be empty"},
                      });
    // A single field is too few even when surplus is allowed.
    EXPECT_EQ(ParseFields(userFilter, "nameless", args), std::string());

    const ParamForm palette =
        FormOf({FileParam("FILE", "a palette file"), ChoiceParam("METHOD", {"fs", "near"}, "fs")});
    // FILE is followed by a choice, yet as the last file or text parameter it still takes the
    // surplus. The final field stays with METHOD, leaving "a,b.pal" for FILE.
    Check(palette, {{"a,b.pal,near", ""}}, &args);
    EXPECT_EQ(args.Text(0), "a,b.pal");
    EXPECT_EQ(args.ChoiceIndex(1), 1u);
    // With exactly two fields there is no surplus, so "far" reaches METHOD and is refused.
    Check(palette, {{"a.pal,far", "METHOD must be one of fs, near"}});
}

TEST(OperationParams, SyntaxAndDescriptions)
{
    // A form with no parameters gives the bare name, without '='.
    EXPECT_EQ(ParamForm{}.Syntax("DibInvert"), "DibInvert");
    EXPECT_EQ(FormOf({IntParam("HIGH", 0, 255, 255), IntParam("MID", 0, 255, 128)}).Syntax("HighMidShadow"),
              "HighMidShadow=HIGH,MID");
    EXPECT_EQ(IntParam("B", -127, 127, 0).Describe(), "-127..127");
    EXPECT_EQ(ChoiceParam("M", {"fs", "near"}).Describe(), "one of fs, near");
    EXPECT_EQ(FileParam("FILE", "a palette file").Describe(), "a palette file");
}

namespace {

// An operation written in two forms without a lead, told apart by their
// first value, as the depth reduction to N colours and to a free number of
// colours are.
Operation TwoForms()
{
    Operation op;
    op.name = "Reduce";
    // Form 0 accepts N of 1, 4 or 8, and form 1 only N of 0. Their second parameters differ in
    // kind.
    op.forms = {FormOf({ChoiceParam("N", {"1", "4", "8"}), ChoiceParam("METHOD", {"fs", "near"})}),
                FormOf({ChoiceParam("N", {"0"}), IntParam("K", 2, 256, 64)})};
    return op;
}

} // namespace

TEST(OperationParams, TheFirstValueChoosesAmongForms)
{
    const Operation op = TwoForms();
    struct FormCase {
        std::string values;
        std::size_t form;
        std::string error;
    };
    // "0" picks form 1, so a bad second value is reported against K and form 0 is not tried. "2"
    // matches no first value and is reported against form 0. "4" alone fits form 0's first value
    // but not its field count, which yields the message listing every form.
    const std::vector<FormCase> cases = {
        {"4,near", 0, ""},
        {"0,30", 1, ""},
        {"0,fs", 1, "K must be a whole number in 2..256"},
        {"0,1", 1, "K must lie in 2..256"},
        {"2,fs", 0, "N must be one of 1, 4, 8"},
        {"4", 0, "Reduce expects Reduce=N,METHOD or Reduce=N,K"},
    };
    for (const FormCase& c : cases) {
        OpArgs args;
        std::string error;
        const bool ok = ParseArgs(op, c.values, args, error);
        EXPECT_EQ(ok, c.error.empty()) << c.values << ": " << error;
        if (ok)
            EXPECT_EQ(args.form, c.form) << c.values;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.values << ": " << error;
    }
    OpArgs args;
    std::string error;
    // Empty text gets the same listing message as a wrong field count.
    EXPECT_FALSE(ParseArgs(op, "", args, error));
    EXPECT_EQ(error, "Reduce expects Reduce=N,METHOD or Reduce=N,K");
}

namespace {

struct Seen {
    bool ran = false;
    const TDib* mask = nullptr;
    COLORREF background = 0;
    std::uint32_t seed = 0;
};
// RecordAndWiden reports into this global. Each run case resets it first, so `ran` shows whether
// the operation was reached at all.
Seen g_seen;

// Records what it received and replaces the picture by one twice as wide,
// of 8 bits: the shape lets an operation hand back a new picture.
OpOutcome RecordAndWiden(TDib& picture, const OpArgs& args, const OpContext& context)
{
    g_seen.ran = true;
    g_seen.mask = context.mask;
    // The seed comes from the parameter when given, otherwise from the context.
    g_seen.seed = ChooseSeed(args.Seed(0), context);
    TDib wider;
    newdib(wider, 2 * DibWidth(picture), DibHeight(picture), 8, nullptr, 0);
    // A failed allocation is reported as NoMemory, and the caller's picture is left untouched.
    if (!wider.Bits)
        return OpStatus::NoMemory;
    // Taken from the new 8-bit picture, so the palettised default applies.
    g_seen.background = BackgroundColour(wider, context);
    picture = wider;
    return OpStatus::Done;
}

Operation Recorder(MaskUse use)
{
    Operation op;
    op.name = "Record";
    op.forms = {FormOf({SeedParam()})};
    // All depths are allowed, so only the mask rule can stop a run.
    op.depths = kAllDepths;
    op.mask = use;
    op.changes = PictureChange::Size;
    op.run = RecordAndWiden;
    return op;
}

} // namespace

TEST(OperationRuns, SelectionRulesAndTheContext)
{
    TDib picture;
    newdib(picture, 3, 2, 24, nullptr, 0);
    TDib mask;
    newdib(mask, 3, 2, 1, nullptr, 0);
    struct RunCase {
        MaskUse use;
        bool withMask;
        bool runs;
        const char* problem;
    };
    // Needs refuses a run without a selection, and Refuses one with a selection. Honours and
    // Ignores run in every listed case.
    const std::vector<RunCase> cases = {
        {MaskUse::Honours, false, true, ""},   {MaskUse::Honours, true, true, ""},
        {MaskUse::Ignores, true, true, ""},    {MaskUse::Needs, false, false, "Record needs a selection"},
        {MaskUse::Needs, true, true, ""},      {MaskUse::Refuses, true, false, "Record works on the whole picture"},
        {MaskUse::Refuses, false, true, ""},
    };
    for (const RunCase& c : cases) {
        const Operation op = Recorder(c.use);
        OpCall call;
        call.op = &op;
        std::string error;
        // "7" fills the optional SEED field.
        ASSERT_TRUE(ParseArgs(op, "7", call.args, error)) << error;
        OpContext context;
        context.mask = c.withMask ? &mask : nullptr;
        // The context seed differs from the parameter, so the check below shows which one won.
        context.seed = 99;
        TDib p = picture;
        g_seen = {};
        const OpOutcome outcome = RunOperation(call, p, context);
        EXPECT_EQ(g_seen.ran, c.runs);
        // MaskProblem must agree with RunOperation: it gives a problem exactly when the run was
        // refused.
        EXPECT_EQ(MaskProblem(op, c.withMask).has_value(), !c.runs);
        if (c.runs) {
            EXPECT_EQ(outcome.status, OpStatus::Done);
            EXPECT_EQ(g_seen.mask, context.mask);
            EXPECT_EQ(g_seen.seed, 7u); // the parameter wins over the context's seed
            EXPECT_EQ(DibWidth(p), 6);
            EXPECT_EQ(DibBitCount(p), 8);
        } else {
            // A refused run returns BadInput with the reason in detail, and the picture keeps its
            // width of 3.
            EXPECT_EQ(outcome.status, OpStatus::BadInput);
            EXPECT_NE(outcome.detail.find(c.problem), std::string::npos) << outcome.detail;
            EXPECT_EQ(DibWidth(p), 3);
        }
    }
}

TEST(OperationRuns, SeedAndBackgroundDefaults)
{
    OpContext context;
    context.seed = 99;
    EXPECT_EQ(ChooseSeed(5u, context), 5u);
    // An absent seed falls back to the context's seed of 99.
    EXPECT_EQ(ChooseSeed(std::nullopt, context), 99u);

    struct Depth {
        int bits;
        COLORREF background; // white, or the last palette entry
    };
    // Without a given background, a palettised picture uses its last palette index (1, 15 or 255
    // for 1, 4 or 8 bits) and a 24-bit picture uses white.
    for (const Depth& d : {Depth{1, 1}, Depth{4, 15}, Depth{8, 255}, Depth{24, RGB(255, 255, 255)}}) {
        TDib p;
        newdib(p, 2, 2, d.bits, nullptr, 0);
        EXPECT_EQ(BackgroundColour(p, OpContext{}), d.background) << d.bits;
        OpContext given;
        given.background = 3;
        // A background set in the context wins at every depth.
        EXPECT_EQ(BackgroundColour(p, given), 3u) << d.bits;
    }
}
