/*
 * Runs a script of editor commands against an EditorShell, with no user at hand to answer its
 * message boxes and dialogs. A Recorder keeps every message box and answers questions from a queue
 * of scripted answers. A Window answers each dialog from a value the current command left in
 * Shared, or else from that same queue. RunLine strips the comment, splits the line into words and
 * dispatches through runCommand, then afterHandler clears the one-shot answers and turns any error
 * a dialog recorded into the line's failure. Timers run on a virtual clock that only the tick
 * command advances, and StateJson reports the document and the recorded messages.
 */
#include "edit_script.h"
#include "edit_settings.h"

#include "json.h"

#include "document/file_types.h"
#include "raster/files/whole_file.h"
#include "raster/files/safe_file.h"
#include "operations/menu_caption.h"
#include "operations/operation_catalogue.h"
#include "raster/files/dibfile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <cstdio>
#include <sstream>

namespace tapetra::cli {

namespace {

// What the script has said the next question or dialog answers.
enum class Answer { Yes, No, Cancel, Ok };

// The one state that Recorder, Window and the command code all reach through references. answers
// outlive a line, while newPicture, openFile, saveFile and jpegQuality are cleared after every
// line by afterHandler. textLines waits until a text dialog takes it. error holds the latest
// failure a dialog or question found, since a later one overwrites it.
struct Shared {
    std::deque<Answer> answers;
    std::string error; // set when a question or dialog found no answer
    std::vector<EditScript::Message> messages;
    // Answers that the current command gives its own dialog.
    std::optional<NewPictureChoice> newPicture;
    std::optional<std::string> openFile;
    std::optional<SaveChoice> saveFile;
    std::optional<int> jpegQuality;
    // The text command's lines: the next text dialog takes them with OK.
    std::optional<std::vector<std::string>> textLines;
    std::optional<DialogValues> values; // a value dialog's controls, from the menu command's values
    std::optional<OpCall> operation; // the values of a dialog of a catalogue operation

    // Pops the oldest scripted answer; nullopt when the queue is empty.
    std::optional<Answer> next()
    {
        if (answers.empty())
            return std::nullopt;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // A dialog without an answer of its own: the script's next answer, OK or cancel.
    bool dialog(const char* what, bool& ok)
    {
        // Even a wrong answer (yes or no) is consumed here before it is rejected.
        const std::optional<Answer> a = next();
        if (!a) {
            error = std::string("the dialog ") + what + " was not answered";
            return false;
        }
        if (*a != Answer::Ok && *a != Answer::Cancel) {
            error = std::string("the dialog ") + what + " takes ok or cancel";
            return false;
        }
        ok = *a == Answer::Ok;
        return true;
    }
};

// Accepts the whole string only: "12" gives 12, while "12x", "", " 12" and values out of int range
// give false, because from_chars stops at the first character it cannot use or reports an error.
bool ToInt(const std::string& text, int& v)
{
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && p == end && !text.empty();
}

// Splits at any run of whitespace, so the words never include an empty one.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The line without its comment: "#" at the start of a word begins one.
std::string WithoutComment(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// A line of only spaces, tabs or line ends gives the empty string.
std::string Trimmed(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The icon's name as the JSON messages list shows it.
const char* IconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error: return "error";
    case MsgIcon::Warning: return "warning";
    case MsgIcon::Information: return "information";
    case MsgIcon::Question: return "question";
    case MsgIcon::None: break;
    }
    return "none";
}

} // namespace

// Message boxes: recorded; questions take the script's next answer.
class EditScript::Recorder : public UserMessages {
public:
    explicit Recorder(Shared& shared) : shared_(shared) {}
    // An OK-only box returns Ok without using an answer, so "answer" lines apply only to real
    // questions. Otherwise the next answer maps one to one. With the queue empty it returns Cancel
    // and records an error, which makes afterHandler fail the line.
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override
    {
        shared_.messages.push_back({caption, text, icon});
        if (buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        const std::optional<Answer> a = shared_.next();
        if (!a) {
            shared_.error = "the question \"" + text + "\" was not answered";
            return MsgAnswer::Cancel;
        }
        switch (*a) {
        case Answer::Yes: return MsgAnswer::Yes;
        case Answer::No: return MsgAnswer::No;
        case Answer::Ok: return MsgAnswer::Ok;
        case Answer::Cancel: break;
        }
        return MsgAnswer::Cancel;
    }

private:
    Shared& shared_;
};

// The window: dialogs answered by the command or the script's answers.
class EditScript::Window : public EditorWindow {
public:
    explicit Window(Shared& shared) : shared_(shared) {}

    // std::exchange takes the command's choice and leaves nullopt, so a second dialog in the same
    // handler falls back to the script's answers. There an ok answer gives a default
    // NewPictureChoice.
    std::optional<NewPictureChoice> AskNewPicture() override
    {
        if (auto c = std::exchange(shared_.newPicture, std::nullopt))
            return c;
        bool ok = false;
        if (!shared_.dialog("\"Neues Bild\"", ok) || !ok)
            return std::nullopt;
        return NewPictureChoice{};
    }
    // The name from open or pattern answers the dialog once; a dialog with no name falls to
    // fileDialog.
    std::optional<std::string> AskOpenFile(const std::string&) override
    {
        if (auto f = std::exchange(shared_.openFile, std::nullopt))
            return f;
        return fileDialog("to open a file");
    }
    std::optional<SaveChoice> AskSaveFile(const std::string&) override
    {
        // Without a name from saveas the result is always nullopt. fileDialog is called only for
        // its answer check, which records an error unless the answer was cancel.
        if (auto c = std::exchange(shared_.saveFile, std::nullopt))
            return c;
        fileDialog("to save under a name");
        return std::nullopt;
    }
    // Without a quality of the command or an answer, OK with the slider as it stands.
    std::optional<int> AskJpegQuality(int quality) override
    {
        if (auto q = std::exchange(shared_.jpegQuality, std::nullopt))
            return q;
        // With an empty answer queue no answer is needed; the dialog is taken as OK with the
        // quality it was given.
        if (!shared_.answers.empty()) {
            bool ok = false;
            if (!shared_.dialog("\"JPEG-Speicherqualität setzen\"", ok) || !ok)
                return std::nullopt;
        }
        return quality;
    }
    // This dialog always needs an answer; OK keeps the colour passed in unchanged.
    std::optional<COLORREF> AskColour(COLORREF colour) override
    {
        bool ok = false;
        if (!shared_.dialog("of colours", ok) || !ok)
            return std::nullopt;
        return colour;
    }
    std::optional<TextChoice> AskText(const TextChoice& start, TextColour&) override
    {
        // The text command's lines replace only the lines of the start choice; its other fields
        // stay.
        if (auto lines = std::exchange(shared_.textLines, std::nullopt)) {
            TextChoice c = start;
            c.lines = std::move(*lines);
            return c;
        }
        bool ok = false;
        if (!shared_.dialog("\"Text hinzufügen\" (or give the text command first)", ok) || !ok)
            return std::nullopt;
        return start;
    }
    // OK keeps the current toolbar choice; only ok or cancel answer it.
    std::optional<ToolbarChoice> AskToolbars(const ToolbarChoice& current) override
    {
        bool ok = false;
        if (!shared_.dialog("\"ConfigBars\"", ok) || !ok)
            return std::nullopt;
        return current;
    }

    // A value dialog: the command's values, else the script's answer, else OK
    // with the controls as they stand (the remembered values).
    std::optional<DialogValues> AskValues(const ValueDialog& dialog, const DialogValues& start,
                                          const PreviewFn&) override
    {
        // As with JPEG quality, an empty queue means OK with the remembered values rather than an
        // error.
        if (auto v = std::exchange(shared_.values, std::nullopt))
            return v;
        if (!shared_.answers.empty()) {
            bool ok = false;
            if (!shared_.dialog(("\"" + std::string(dialog.caption) + "\"").c_str(), ok) || !ok)
                return std::nullopt;
        }
        return start;
    }

    // The values the command gave, shown once through "&Vorschau" where the
    // dialog has one, then OK; without values only a cancel answers.
    std::optional<OpCall> AskOperation(const OperationDialog& d) override
    {
        // The preview callback runs once with the command's values before they are returned as the
        // dialog's result.
        if (auto c = std::exchange(shared_.operation, std::nullopt)) {
            if (d.preview)
                d.preview(*c);
            return c;
        }
        const std::string what = "of \"" + std::string(d.item) + "\"";
        bool ok = false;
        // An ok answer is an error here, because the dialog has no values to accept. cancel
        // returns nullopt quietly, and a missing answer already set the error inside dialog().
        if (shared_.dialog(what.c_str(), ok) && ok)
            shared_.error = "the dialog " + what + " takes its values from the command: menu ITEM=VALUES";
        return std::nullopt;
    }

    // Due times are absolute on the virtual clock: with now at 500, StartTimer(t, 100) makes t due
    // at 600. Starting a running timer again replaces its entry.
    void StartTimer(EditorTimer t, int ms) override { timers[t] = {ms, now + ms}; }
    void StopTimer(EditorTimer t) override { timers.erase(t); }

    // interval is the repeat period in ms; due is the next firing time on the virtual clock.
    struct Timer {
        int interval;
        long long due;
    };
    std::map<EditorTimer, Timer> timers;
    // Virtual milliseconds; only the tick command moves it.
    long long now = 0;

private:
    // A file dialog that the command did not answer: cancel, or an error.
    std::optional<std::string> fileDialog(const char* what)
    {
        // Consumes one answer. Anything but cancel, including no answer at all, records an error
        // telling the script to give the name through the command.
        const std::optional<Answer> a = shared_.next();
        if (a == Answer::Cancel)
            return std::nullopt;
        shared_.error = std::string("the file dialog ") + what + " needs its name from the command (open, saveas)";
        return std::nullopt;
    }

    Shared& shared_;
};

// Holds Shared behind the unique_ptr, so the Recorder and Window references into it stay valid
// wherever the EditScript itself moves.
struct EditScript::State {
    Shared shared;
};

// Construction order matters: the Recorder must exist before ScopedMessages takes it, and the
// Window before the EditorShell that is given it.
EditScript::EditScript() : state_(std::make_unique<State>())
{
    recorder_ = std::make_unique<Recorder>(state_->shared);
    scope_ = std::make_unique<ScopedMessages>(*recorder_);
    window_ = std::make_unique<Window>(state_->shared);
    shell_ = std::make_unique<EditorShell>(*window_, settings_, std::string());
    // The scroll box of a window of 800 x 600 until the script says otherwise.
    shell_->Frame().ScrollBox1.SetSize(800, 600, 800, 600);
}

EditScript::~EditScript() = default;

const TDib& EditScript::Picture() const { return shell_->Frame().Dib; }

// Failure shows as no bits or as a different FilePath, for example when the load failed and an
// earlier document stays. The reason is then the last recorded message, or a generic one when none
// was shown.
bool EditScript::Load(const std::string& path, std::string& why)
{
    shell_->LoadFile(path);
    if (!shell_->Frame().Dib.Bits || shell_->Frame().FilePath != path) {
        why = path + ": " + (state_->shared.messages.empty() ? "cannot be read" : state_->shared.messages.back().text);
        return false;
    }
    return true;
}

// Clearing the one-shot answers keeps a value that the handler never used from answering a later
// command's dialog. The error is handed out and cleared, so the next line starts clean.
bool EditScript::afterHandler(std::string& why)
{
    Shared& s = state_->shared;
    s.newPicture.reset();
    s.openFile.reset();
    s.saveFile.reset();
    s.jpegQuality.reset();
    if (s.error.empty())
        return true;
    why = std::exchange(s.error, {});
    return false;
}

bool EditScript::RunLine(const std::string& raw, std::string& why)
{
    // After trimming the line is not empty, so words has a first word below.
    const std::string line = Trimmed(WithoutComment(raw));
    if (line.empty())
        return true;
    const std::vector<std::string> words = Words(line);
    // rest is everything after the command word, with inner spaces kept: "open  my file.bmp" gives
    // "my file.bmp". That is why open, pattern, text and menu can take names with spaces.
    const std::string rest = Trimmed(line.substr(words[0].size()));
    if (!runCommand(words, rest, why))
        return false;
    return afterHandler(why);
}

// kind 0 is down, 1 move, 2 up. Example: after "down 5 5 right ctrl", "up 9 9 same" sends the
// right button with kCtrlKey, because down stored both and up reuses them.
bool EditScript::mouse(const std::vector<std::string>& w, int kind, std::string& why)
{
    int x = 0, y = 0;
    if (w.size() < 3 || !ToInt(w[1], x) || !ToInt(w[2], y)) {
        why = w[0] + " takes X Y";
        return false;
    }
    // Farther than any paint box reaches (32767 pixels at 16:1): the zoom's
    // arithmetic and a stroke's stamps along the way stay within bounds.
    constexpr int kReach = 1000000;
    if (x < -kReach || x > kReach || y < -kReach || y > kReach) {
        why = w[0] + ": X and Y lie within -" + std::to_string(kReach) + " … " + std::to_string(kReach);
        return false;
    }
    // Down defaults to the left button, move always sends none, and up repeats the button of the
    // last down.
    MouseButton button = kind == 0 ? MouseButton::Left : kind == 1 ? MouseButton::None : downButton_;
    int shift = 0;
    for (std::size_t i = 3; i < w.size(); ++i) {
        const std::string& o = w[i];
        // Only down may choose a button; on move or up such a word falls through to the
        // unknown-word error.
        if (kind == 0 && (o == "left" || o == "right" || o == "middle"))
            button = o == "left" ? MouseButton::Left : o == "right" ? MouseButton::Right : MouseButton::Middle;
        else if (o == "shift")
            shift |= kShiftKey;
        else if (o == "ctrl")
            shift |= kCtrlKey;
        else if (o == "alt")
            shift |= kAltKey;
        else if (o == "same" && kind != 0)
            shift |= downShift_;
        else {
            why = w[0] + ": unknown word \"" + o + "\"";
            return false;
        }
    }
    TMDIChild& frame = shell_->Frame();
    // Down records its button and keys first, so that move with same and the later up can reuse
    // them.
    if (kind == 0) {
        downButton_ = button;
        downShift_ = shift;
        frame.PaintBox1MouseDown({button, shift, x, y});
    } else if (kind == 1) {
        frame.PaintBox1MouseMove({MouseButton::None, shift, x, y});
    } else {
        frame.PaintBox1MouseUp({button, shift, x, y});
    }
    return true;
}

// The colour is stored as a palette index on palette pictures and as the COLORREF value itself on
// 24-bit ones.
bool EditScript::colour(const std::vector<std::string>& w, int which, std::string& why)
{
    TMDIChild& frame = shell_->Frame();
    // A count of 0 or above 256 is taken as a picture without a palette.
    const int n = shell_->ColourCount();
    if (w.size() != 2) {
        why = w[0] + " takes INDEX or R,G,B";
        return false;
    }
    int value = 0;
    if (w[1].find(',') == std::string::npos) {
        if (n > 256 || n == 0) {
            why = w[0] + ": a picture of 24 bits takes R,G,B";
            return false;
        }
        // Example: on a 16-colour picture "color1 15" is accepted, while "color1 16" reports the
        // range 0 … 15.
        if (!ToInt(w[1], value) || value < 0 || value >= n) {
            why = w[0] + ": the index lies in 0 … " + std::to_string(n - 1);
            return false;
        }
    } else {
        int rgb[3] = {};
        std::istringstream in(w[1]);
        std::string part;
        int count = 0;
        while (std::getline(in, part, ',')) {
            // Exactly three parts of 0 … 255. "1,2,3,4" fails at its fourth part, and "1,2" fails
            // the count check below.
            if (count >= 3 || !ToInt(part, rgb[count]) || rgb[count] < 0 || rgb[count] > 255) {
                why = w[0] + ": R,G,B each 0 … 255";
                return false;
            }
            ++count;
        }
        if (count != 3) {
            why = w[0] + ": R,G,B each 0 … 255";
            return false;
        }
        const COLORREF c = RGB(rgb[0], rgb[1], rgb[2]);
        // On a palette picture R,G,B is turned into its nearest palette entry, so "color1 255,0,0"
        // stores that entry's index.
        value = n > 0 && n <= 256 ? NearestPaletteIndex(frame.Dib.LogPal, n, c) : static_cast<int>(c);
    }
    if (which == 1)
        frame.setcol1(value);
    else
        frame.setcol2(value);
    return true;
}

// Splits at the first '=' into ITEM and optional PARAMS. ITEM is then resolved by name, then by
// caption, then by catalogue operation. The item must be unique and not a submenu. PARAMS are then
// staged in Shared as the answer of the item's dialog, and the item is clicked.
bool EditScript::menu(const std::string& text, std::string& why)
{
    const std::size_t eq = text.find('=');
    const std::string item = Trimmed(text.substr(0, eq));
    const std::optional<std::string> params =
        eq == std::string::npos ? std::nullopt : std::optional<std::string>(text.substr(eq + 1));
    // The item: by name, by caption, or by the catalogue operation it runs.
    std::vector<const MenuItemSpec*> specs;
    if (const MenuItemSpec* s = FindMenuSpec(item))
        specs.push_back(s);
    if (specs.empty())
        specs = FindMenuSpecsByCaption(item);
    // An operation may be reached through several menu commands. Given PARAMS, a command with
    // fixed values is kept only when PARAMS match its preset or its caption, while dialogs take
    // any PARAMS.
    if (specs.empty())
        if (const Operation* op = FindOperation(item))
            for (const MenuCommand& c : op->menu) {
                const MenuItemSpec* s = FindMenuSpec(c.item);
                // A dialog takes any values; an item with fixed values only its own;
                // an item with a value dialog takes the operation's values.
                const bool dialog = s && s->action == MenuAction::OwnHandler;
                const bool valueDialog = c.preset.empty() && FindValueDialog(c.item);
                if (params && !dialog && !valueDialog && c.preset != StripAccelerator(*params) &&
                    !SameCaption(c.caption, *params))
                    continue;
                if (s)
                    specs.push_back(s);
            }
    // Submenus have nothing to click, so they never count as a match or as an ambiguity.
    specs.erase(std::remove_if(specs.begin(), specs.end(),
                               [](const MenuItemSpec* s) { return s->action == MenuAction::Submenu; }),
                specs.end());
    if (specs.empty()) {
        why = "no menu item \"" + item + "\"";
        return false;
    }
    // Reports every candidate's name, so the script can choose one by name.
    if (specs.size() > 1) {
        why = "\"" + item + "\" names " + std::to_string(specs.size()) + " menu items:";
        for (const MenuItemSpec* s : specs)
            why += " " + std::string(s->name);
        return false;
    }
    const MenuItemSpec& spec = *specs[0];
    // Values for a value dialog answer it: all its operations' values by the
    // item's name or caption, one operation's by its name.
    const ValueDialog* valueDialog = FindValueDialog(spec.name);
    // A dialog of an operation: "OP=VALUES" as the command gave them, or the values after the item's name.
    const bool byOperation = FindMenuSpec(item) == nullptr && FindOperation(item) != nullptr;
    const std::optional<std::string> answer = byOperation ? std::optional<std::string>(Trimmed(text)) : params;
    // Clears an operation left from an earlier line, so the dialog never takes stale values.
    state_->shared.operation.reset();
    // With ITEM naming an operation, only that operation's values are parsed; an empty name means
    // all of the dialog's operations.
    if (params && valueDialog) {
        const Operation* named = FindOperation(item);
        DialogValues values;
        if (!ValuesOfParams(*valueDialog, named ? named->name : std::string_view{}, *params, values, why))
            return false;
        state_->shared.values = values;
    } else if (answer && spec.action == MenuAction::OwnHandler) {
        std::string error;
        state_->shared.operation = ParseDialogAnswer(spec.name, *answer, error);
        if (!state_->shared.operation) {
            why = error;
            return false;
        }
    } else if (params && !byOperation) {
        // Values for an item that runs its operation without a dialog are its own.
        why = "the menu item \"" + StripAccelerator(spec.caption) + "\" has no dialog for values";
        return false;
    }
    const MenuResult result = shell_->MenuItemClick(spec.name);
    // Cleared after the click as well, so values meant for an item that did not run cannot answer
    // a later dialog.
    state_->shared.values.reset(); // unused when the item did not run
    // Done is the only success; each other result is turned into a message naming the item's
    // caption without its accelerator.
    switch (result) {
    case MenuResult::Done: return true;
    case MenuResult::Disabled: why = "the menu item \"" + StripAccelerator(spec.caption) + "\" is disabled"; break;
    case MenuResult::Later:
        why = "the menu item \"" + StripAccelerator(spec.caption) + "\" is not wired in this version";
        break;
    case MenuResult::Unavailable:
        why = "the menu item \"" + StripAccelerator(spec.caption) + "\" needs the editor window";
        break;
    case MenuResult::Unknown: why = "no menu item \"" + item + "\""; break;
    }
    return false;
}

bool EditScript::runCommand(const std::vector<std::string>& w, const std::string& rest, std::string& why)
{
    const std::string& cmd = w[0];
    TMDIChild& frame = shell_->Frame();
    Shared& shared = state_->shared;
    // Checks for exactly n words after the command. Most callers replace its message with a fuller
    // usage text.
    auto args = [&](std::size_t n, const char* form) {
        if (w.size() == n + 1)
            return true;
        why = cmd + " takes " + form;
        return false;
    };
    int a = 0, b = 0;
    if (cmd == "view") {
        if (!args(2, "W H") || !ToInt(w[1], a) || !ToInt(w[2], b) || a < 1 || b < 1) {
            why = "view takes W H, both at least 1";
            return false;
        }
        // Sets both size pairs to W H; the constructor starts them at 800 x 600.
        frame.ScrollBox1.SetSize(a, b, a, b);
        return true;
    }
    if (cmd == "zoom") {
        Zoom z;
        if (!args(1, "N:D") || !ParseZoom(w[1], z)) {
            why = "zoom takes N:D, one of 16:1 … 1:1 … 1:16";
            return false;
        }
        shell_->SetZoom(z.num, z.den);
        return true;
    }
    if (cmd == "scroll") {
        if (!args(2, "X Y") || !ToInt(w[1], a) || !ToInt(w[2], b)) {
            why = "scroll takes X Y";
            return false;
        }
        frame.ScrollBox1.SetPosX(a);
        frame.ScrollBox1.SetPosY(b);
        return true;
    }
    if (cmd == "tool") {
        // Only exactly one word after tool is looked up; any other count leaves t null and gives
        // the usage error.
        const ToolInfo* t = w.size() == 2 ? FindTool(w[1]) : nullptr;
        if (!t) {
            why = "tool takes one of the tool names (see edit --help)";
            return false;
        }
        shell_->ZoomBtnClick(t->button);
        return true;
    }
    if (cmd == "set") {
        // Split at the first '=' only, so the value may itself contain '='. Script settings are
        // checked before the shell's controls.
        const std::size_t eq = rest.find('=');
        if (eq == std::string::npos) {
            why = "set takes CONTROL=VALUE";
            return false;
        }
        const std::string name = Trimmed(rest.substr(0, eq)), value = Trimmed(rest.substr(eq + 1));
        if (IsScriptSetting(name))
            return SetScriptSetting(*shell_, name, value, why);
        return shell_->SetControl(name, value, &why);
    }
    if (cmd == "pattern") {
        if (rest.empty()) {
            why = "pattern takes FILE";
            return false;
        }
        // The file name answers the open dialog that "Muster laden" shows.
        shared.openFile = rest;
        shell_->LoadPattBtnClick();
        return true;
    }
    if (cmd == "text") {
        // The rest of the line: "\n" separates the lines.
        const std::string& text = rest;
        std::vector<std::string> lines;
        // The literal two characters backslash and n separate lines. "text ab\ncd" gives
        // {"ab","cd"}, and "text a\n" gives {"a",""}.
        for (std::size_t at = 0;;) {
            const std::size_t nl = text.find("\\n", at);
            lines.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
            if (nl == std::string::npos)
                break;
            at = nl + 2;
        }
        // Not cleared by afterHandler, so the lines wait for the next text dialog even several
        // lines later.
        shared.textLines = std::move(lines);
        return true;
    }
    if (cmd == "color1" || cmd == "color2")
        return colour(w, cmd == "color1" ? 1 : 2, why);
    if (cmd == "swap") {
        if (!args(0, "nothing"))
            return false;
        shell_->ColorChangeBtnClick();
        return true;
    }
    if (cmd == "down" || cmd == "move" || cmd == "up")
        return mouse(w, cmd == "down" ? 0 : cmd == "move" ? 1 : 2, why);
    // Fires every timer due up to now + MS in time order, moving the virtual clock to each firing.
    if (cmd == "tick") {
        if (!args(1, "MS") || !ToInt(w[1], a) || a < 0) {
            why = "tick takes MS, at least 0";
            return false;
        }
        const long long end = window_->now + a;
        for (;;) {
            // The timer due first; timers started while it fires count from then.
            auto due = window_->timers.end();
            // The earliest due timer wins; on equal times the first in map order fires, since the
            // compare is strict.
            for (auto it = window_->timers.begin(); it != window_->timers.end(); ++it)
                if (it->second.due <= end && (due == window_->timers.end() || it->second.due < due->second.due))
                    due = it;
            if (due == window_->timers.end())
                break;
            window_->now = due->second.due;
            // The next due time is set before the handler runs, so a StopTimer or StartTimer
            // inside it takes effect. Example: interval 100, due 100, "tick 250" from now 0 fires
            // at 100 and 200, then leaves now at 250 with due 300.
            due->second.due += due->second.interval;
            shell_->TimerFired(due->first);
        }
        window_->now = end;
        return true;
    }
    if (cmd == "seed") {
        unsigned long long seed = 0;
        const char* end = w.size() == 2 ? w[1].data() + w[1].size() : nullptr;
        // The whole word must parse as an unsigned number no larger than 32 bits: "seed
        // 4294967296" or "seed -1" fails.
        if (!end || std::from_chars(w[1].data(), end, seed).ptr != end || seed > 0xFFFFFFFFull) {
            why = "seed takes N, 0 … 4294967295";
            return false;
        }
        frame.Random.seed(static_cast<std::uint32_t>(seed));
        return true;
    }
    if (cmd == "answer") {
        static const std::map<std::string, Answer> kAnswers{
            {"yes", Answer::Yes}, {"no", Answer::No}, {"cancel", Answer::Cancel}, {"ok", Answer::Ok}};
        const auto it = w.size() == 2 ? kAnswers.find(w[1]) : kAnswers.end();
        if (it == kAnswers.end()) {
            why = "answer takes yes, no, cancel or ok";
            return false;
        }
        // Answers queue in order and stay until a question or dialog uses them, across any number
        // of lines.
        shared.answers.push_back(it->second);
        return true;
    }
    if (cmd == "menu") {
        if (rest.empty()) {
            why = "menu takes ITEM[=PARAMS]";
            return false;
        }
        return menu(rest, why);
    }
    if (cmd == "undo") {
        if (!args(0, "nothing"))
            return false;
        shell_->Rckgngig1Click();
        return true;
    }
    if (cmd == "new") {
        int bits = 0;
        if (!args(3, "W H BITS") || !ToInt(w[1], a) || !ToInt(w[2], b) || !ToInt(w[3], bits) || a < 1 ||
            a > 32767 || b < 1 || b > 32767) {
            why = "new takes W H BITS: width and height 1 … 32767";
            return false;
        }
        // NewPictureChoice's third field takes the position of BITS among 1, 4, 8 and 24.
        static const std::map<int, int> kEntry{{1, 0}, {4, 1}, {8, 2}, {24, 3}};
        const auto entry = kEntry.find(bits);
        if (entry == kEntry.end()) {
            why = "new: BITS is 1, 4, 8 or 24";
            return false;
        }
        shared.newPicture = NewPictureChoice{a, b, entry->second};
        shell_->FileNewItemClick();
        return true;
    }
    if (cmd == "open") {
        if (rest.empty()) {
            why = "open takes FILE";
            return false;
        }
        shared.openFile = rest;
        shell_->FileOpenItemClick();
        return true;
    }
    if (cmd == "save" || cmd == "saveas") {
        std::vector<std::string> parts(w.begin() + 1, w.end());
        // quality=Q is recognised only as the last word. For "saveas out.jpg quality=80", parts
        // becomes {"out.jpg"} and the JPEG dialog gets 80.
        if (!parts.empty() && parts.back().rfind("quality=", 0) == 0) {
            int q = 0;
            if (!ToInt(parts.back().substr(8), q) || q < 1 || q > 99) {
                why = cmd + ": quality=Q takes 1 … 99";
                return false;
            }
            shared.jpegQuality = q;
            parts.pop_back();
        }
        if (cmd == "save") {
            if (!parts.empty()) {
                why = "save takes [quality=Q]";
                return false;
            }
            // Without a file path "Speichern" would open the save-as dialog, which has no name
            // here, so the case is refused up front.
            if (!frame.HasFilePath) {
                why = "save: the document has no file to save to (saveas FILE)";
                return false;
            }
            shell_->FileSaveItemClick();
            return true;
        }
        // FILE is one word here, unlike open, which takes the rest of the line.
        if (parts.empty() || parts.size() > 2) {
            why = "saveas takes FILE [ENTRY] [quality=Q]";
            return false;
        }
        int entry = 0;
        if (parts.size() == 2) {
            // An ENTRY is valid when the save filter maps it to a file type other than 0.
            if (!ToInt(parts[1], entry) || SaveFilterFileType(entry) == 0) {
                why = "saveas: ENTRY is 1 … " + std::to_string(SaveFilterCount());
                return false;
            }
        } else {
            const int type = FileTypeFromName(parts[0]);
            // Picks the filter entry for FILE's type; where several entries share the type, the
            // last one wins.
            for (int e = 1; e <= SaveFilterCount(); ++e)
                if (SaveFilterFileType(e) == type)
                    entry = e;
            if (entry == 0) {
                why = "saveas: " + parts[0] + " has no picture file extension; give the ENTRY";
                return false;
            }
        }
        shared.saveFile = SaveChoice{parts[0], entry};
        shell_->FileSaveAsItemClick();
        return true;
    }
    if (cmd == "select") {
        // Each word runs its menu item through menu(), so disabled items are reported as for menu
        // ITEM.
        static const std::map<std::string, const char*> kItems{{"all", "Allesauswhlen1"},
                                                               {"none", "Nichtauswhlen1"},
                                                               {"invert", "Auswahlumkeheren1"},
                                                               {"detach", "VomUntergrundlsen1"},
                                                               {"merge", "MitUntergrundverschmelzen1"}};
        const auto it = w.size() == 2 ? kItems.find(w[1]) : kItems.end();
        if (it == kItems.end()) {
            why = "select takes all, none, invert, detach or merge";
            return false;
        }
        return menu(it->second, why);
    }
    if (cmd == "copy" || cmd == "cut" || cmd == "delete") {
        if (!args(0, "nothing"))
            return false;
        return menu(cmd == "copy" ? "CopyItem" : cmd == "cut" ? "CutItem" : "Lschen1", why);
    }
    if (cmd == "paste") {
        static const std::map<std::string, const char*> kItems{
            {"new", "AlsBild1"}, {"selection", "AlsAuswahl1"}, {"transparent", "AlstransparenteAuswahl1"}};
        const auto it = w.size() == 2 ? kItems.find(w[1]) : kItems.end();
        if (it == kItems.end()) {
            why = "paste takes new, selection or transparent";
            return false;
        }
        return menu(it->second, why);
    }
    if (cmd == "clipboard")
        return clipboard(w, why);
    if (cmd == "savemask") {
        if (rest.empty()) {
            why = "savemask takes FILE";
            return false;
        }
        std::string error;
        // The selection mask is written directly, with the format taken from FILE; SaveDib
        // returning 1 is success.
        if (SaveDib(frame.SelDib, rest, kFileTypeAuto, {}, &error) != 1) {
            why = rest + ": " + error;
            return false;
        }
        return true;
    }
    why = "unknown command \"" + cmd + "\"";
    return false;
}

// clipboard save|load DIB [PRIVATE]: the clipboard's blocks byte for byte.
bool EditScript::clipboard(const std::vector<std::string>& w, std::string& why)
{
    // The usage message is set before the clear case; a successful clear ignores it, and a failing
    // menu call replaces it.
    if ((w.size() != 3 && w.size() != 4) || (w[1] != "save" && w[1] != "load")) {
        why = "clipboard takes save|load DIB [PRIVATE], or clear";
        if (w.size() == 2 && w[1] == "clear")
            return menu("Zwischenablagelschen1", why);
        return false;
    }
    SystemClipboard& board = shell_->Clipboard();
    if (w[1] == "save") {
        const std::optional<ClipboardBlocks> blocks = board.Get();
        // The PRIVATE file is refused when the clipboard holds no selection shape, so that file is
        // never written empty.
        if (!blocks || blocks->dib.empty()) {
            why = "clipboard save: there is no picture on the clipboard";
            return false;
        }
        if (w.size() == 4 && !blocks->selection) {
            why = "clipboard save: there is no selection shape on the clipboard";
            return false;
        }
        auto write = [&](const std::string& path, const std::vector<std::uint8_t>& bytes) {
            // Each file goes through a temporary path from WriteFileSafely. A short write or a
            // failing fclose is an error.
            const std::string error = WriteFileSafely(path, [&](const std::string& temp) -> std::string {
                std::FILE* f = std::fopen(temp.c_str(), "wb");
                if (!f)
                    return "cannot be written";
                const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
                return std::fclose(f) == 0 && ok ? std::string() : std::string("cannot be written");
            });
            if (!error.empty()) {
                why = path + ": " + error;
                return false;
            }
            return true;
        };
        // The PRIVATE file is written only after the picture file succeeded.
        return write(w[2], blocks->dib) && (w.size() == 3 || write(w[3], *blocks->selection));
    }
    ClipboardBlocks blocks;
    // A missing PRIVATE argument leaves the selection block empty, so only the picture goes on the
    // clipboard.
    std::string error = ReadWholeFile(w[2], blocks.dib);
    if (!error.empty()) {
        why = w[2] + ": " + error;
        return false;
    }
    if (w.size() == 4) {
        std::vector<std::uint8_t> shape;
        error = ReadWholeFile(w[3], shape);
        if (!error.empty()) {
            why = w[3] + ": " + error;
            return false;
        }
        blocks.selection = std::move(shape);
    }
    board.Put(blocks);
    // Refreshes the menu items after the clipboard changed.
    shell_->UpdateMenuItems();
    return true;
}

std::string EditScript::StateJson() const
{
    const TMDIChild& f = shell_->Frame();
    JsonObject o;
    o.add("width", DibWidth(f.Dib))
        .add("height", DibHeight(f.Dib))
        .add("bits", DibBitCount(f.Dib))
        .add("modified", f.Modified)
        .add("undo", f.UndoCount())
        .add("zoom", ZoomText(f.CurrentZoom()))
        .add("caption", f.Caption())
        .add("name", f.FileName)
        .add("hasFilePath", f.HasFilePath)
        .add("fileType", f.FileType)
        .add("color1", f.col1)
        .add("color2", f.col2)
        .add("tool", std::string(InfoOf(shell_->DownButton()).script));
    // The selection is [minX,minY,maxX,maxY] when one exists, otherwise JSON null.
    if (f.HasSelection)
        o.add("selection", {f.SelMinX, f.SelMinY, f.SelMaxX, f.SelMaxY});
    else
        o.addNull("selection");
    o.add("floating", f.Floating).add("dragMode", f.DragMode);
    // The colour panel's labels, as the pipette and the colour box leave them.
    const ColourLabels& labels = shell_->Labels();
    JsonObject shown;
    shown.add("red", labels.red)
        .add("green", labels.green)
        .add("blue", labels.blue)
        .add("index", labels.index)
        .add("sampleVisible", labels.sampleVisible);
    o.add("labels", shown);
    std::vector<JsonObject> messages;
    // Lists every message recorded since the EditScript was made, in the order they were shown.
    for (const Message& m : state_->shared.messages) {
        JsonObject j;
        j.add("caption", m.caption).add("text", m.text).add("icon", IconName(m.icon));
        messages.push_back(j);
    }
    o.addObjects("messages", messages);
    return o.str();
}

const char* EditCommandsUsage()
{
    // Built once on the first call. The tool list joins each tool's script name with ", ", and the
    // returned pointer stays valid because the string is static.
    static const std::string text = [] {
        std::string tools;
        for (const ToolInfo& t : ToolTable())
            tools += std::string(tools.empty() ? "" : ", ") + std::string(t.script);
        return "  Loads IN as \"Öffnen...\" does, runs the script's editor commands one per line (--script FILE,\n"
               "  or - for stdin) on the editor's own handlers, prints the document's state as one line of\n"
               "  JSON and writes OUT in the format of its extension. A line that cannot run stops the script\n"
               "  with its number (exit 2); OUT is then not written. \"#\" starts a comment.\n"
               "Commands:\n"
               "  view W H                  the scroll box's client size (800 600 at the start)\n"
               "  zoom N:D                  16:1 ... 1:1 ... 1:16, as the zoom menus set it\n"
               "  scroll X Y                scroll positions\n"
               "  tool NAME                 the tool button: " +
               tools +
               "\n"
               "  set CONTROL=VALUE         an option control: an entry of a list box (TypBox=Ellipse,\n"
               "                            BrushTypBox=Kreide, ZoomBox=4:1) or a number in a spin edit's range\n"
               "                            (BreitEdit=5, TolEdit=25, HardEdit=50); the brush tools read\n"
               "                            FormBox, SizeEdit, HardEdit, DensEdit, OpaCityEdit, BrushTypBox,\n"
               "                            CloneBox, RetouchBox and TolEdit (replace); clone takes its\n"
               "                            source from a down with shift\n" +
               std::string(ScriptSettingsUsage()) +
               "  pattern FILE              \"Muster laden\": the fill tool's pattern\n"
               "  text LINE\\nLINE...        the text dialog's lines (\\n between them); the next down with\n"
               "                            the text tool answers the dialog with OK, and the text follows\n"
               "                            move until the next down places it\n"
               "  color1 INDEX|R,G,B        the foreground colour: an index on palette pictures, R,G,B on\n"
               "  color2 INDEX|R,G,B        24-bit ones (on palette pictures the nearest entry); swap: exchange\n"
               "  down X Y [left|right|middle] [shift] [ctrl] [alt]\n"
               "  move X Y [same|shift|ctrl|alt]   paint-box points (zoomed pixels from the picture's\n"
               "  up X Y [same|shift|ctrl|alt]     top-left corner, -1000000 ... 1000000); same: the\n"
               "                            keys held at the down\n"
               "  tick MS                   the timers' clock runs on\n"
               "  seed N                    seeds the random numbers (the brush's density, the retouch\n"
               "                            tool's smear and mix)\n"
               "  answer yes|no|cancel|ok   answers the next question or dialog; an unanswered question\n"
               "                            is an error (the JPEG quality dialog takes its slider as it stands)\n"
               "  menu ITEM[=PARAMS]        a menu item by name (Farbenumkehren1), caption (Farben umkehren)\n"
               "                            or catalogue operation (DibInvert, DibFilter=Stark Weichzeichnen);\n"
               "                            PARAMS answer a value dialog as apply writes them: all its\n"
               "                            operations' by the item (HelligkeitundKontrast1=-40,150,30),\n"
               "                            one operation's by its name (Kontrast=150); another dialog takes\n"
               "                            the operation's values or OP=VALUES (Rotieren1=RotLeft,\n"
               "                            Rotate=30,right, Wlben1=2.5,h); without them only \"answer cancel\"\n"
               "                            answers it\n"
               "  undo                      \"Rückgängig\"\n"
               "  new W H BITS              \"Neu...\" with BITS 1, 4, 8 or 24\n"
               "  open FILE                 \"Öffnen...\"\n"
               "  save [quality=Q]          \"Speichern\" (the document needs a file)\n"
               "  saveas FILE [ENTRY] [quality=Q]   \"Speichern unter...\"; ENTRY of the save dialog\n"
               "                            (1 BMP ... 6 JPG ... 12 JP2, 13 PNG), else by FILE's extension\n"
               "  select all|none|invert|detach|merge   the \"Auswahl\" menu (detach: \"Vom Untergrund\n"
               "                            lösen\"); the tools select, freeselect and wand select with the\n"
               "                            mouse (shift adds, ctrl takes away; dragging a selection lifts it)\n"
               "  copy | cut | delete       \"Kopieren\", \"Ausschneiden\", \"Löschen\"\n"
               "  paste new|selection|transparent   \"Als neues Bild\", \"Als neue Auswahl\",\n"
               "                            \"Als transparente Auswahl\" (a pasted selection follows the\n"
               "                            mouse until the next down)\n"
               "  clipboard save DIB [PRIVATE]   writes the clipboard's picture block (a packed bitmap)\n"
               "                            and the selection's shape block byte for byte\n"
               "  clipboard load DIB [PRIVATE]   puts such blocks on the clipboard; clipboard clear empties it\n"
               "  savemask FILE             the selection mask as a 1-bit picture (by FILE's extension)\n"
               "JSON: width, height, bits, modified, undo, zoom, caption, name, hasFilePath, fileType, color1,\n"
               "  color2, tool, selection ([minX,minY,maxX,maxY] or null), floating, dragMode, labels (the\n"
               "  colour panel's red, green, blue, index and sampleVisible), messages.\n";
    }();
    return text.c_str();
}

} // namespace tapetra::cli
