/*
 * Writes a labelled percentage each time it changes: by rewriting one line on a terminal, and as
 * one line per value otherwise.
 */
#include "progress_line.h"

#include <unistd.h>

namespace tapetra::cli {

ProgressLine::ProgressLine(std::string label, std::FILE* out)
    : label_(std::move(label)), out_(out), terminal_(isatty(fileno(out)) == 1)
{
}

void ProgressLine::operator()(int percent)
{
    if (percent == last_ || percent <= 0)
        return;
    last_ = percent;
    if (terminal_) {
        std::fprintf(out_, "\r%s: %3d %%", label_.c_str(), percent);
        // Marks that a newline is still owed; Finish, which the destructor also runs, writes it.
        open_ = true;
    } else {
        std::fprintf(out_, "%s: %d %%\n", label_.c_str(), percent);
    }
    std::fflush(out_);
}

void ProgressLine::Finish()
{
    if (open_)
        std::fputc('\n', out_);
    open_ = false;
}

} // namespace tapetra::cli
