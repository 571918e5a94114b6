// The progress line of a long command: on a terminal one line that rewrites
// itself with a carriage return and ends with a newline; into a pipe or a
// file one line per step, so that logs stay readable.
#pragma once

#include <cstdio>
#include <string>

namespace tapetra::cli {

class ProgressLine {
public:
    // `label` precedes the percentage ("Drucke Poster").
    explicit ProgressLine(std::string label, std::FILE* out = stderr);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { Finish(); }

    // Shows `percent` when it differs from the last one shown; 0 is not shown.
    void operator()(int percent);
    // Ends the rewritten line with a newline (once, and only when something
    // was shown).
    void Finish();

private:
    std::string label_;
    std::FILE* out_;
    bool terminal_;
    bool open_ = false;
    int last_ = -1;
};

} // namespace tapetra::cli
