// The commands of tapetra-cli. Each receives the arguments after its name and
// returns the exit status: 0 done, 1 failed (message on stderr), 2 bad
// arguments (usage on stderr).
#pragma once

namespace tapetra::cli {

int RunInfo(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunLayout(int argc, char** argv);
int RunSheet(int argc, char** argv);
int RunPoster(int argc, char** argv);
int RunApply(int argc, char** argv);
// The operations that `apply` takes, for its --help: made from the operation
// catalogue.
const char* ApplyUsage();
int RunThumbs(int argc, char** argv);
// The picture editor driven by a script of editor commands; its --help lists them.
int RunEdit(int argc, char** argv);
const char* EditUsage();
int RunCount(int argc, char** argv);
// The details of `count`, for its --help.
const char* CountUsage();

int RunPassport(int argc, char** argv);
inline constexpr const char* kPassportUsage =
    "passport PICTURE [--photo-mm W,H] [--spacing S] [--margin-frac R] [--count NX,NY] [page options] "
    "(--pdf OUT.pdf | --printer QUEUE | -o OUT.bmp --quality DPI) [--render driver|own]";
// The options of `passport`, for its --help.
const char* PassportUsage();

// Parses a whole decimal integer; false for anything else.
bool ParseInt(const char* text, int& value);

} // namespace tapetra::cli
