// dishaim-cli: what goes to standard output and error, and exit statuses.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "dishaim/aiming.h"
#include "dishaim/calculation.h"
#include "dishaim/figures.h"
#include "request.h"

namespace dishaim::cli {

// The exit statuses, by the kind of outcome.
enum ExitStatus : int {
  kExitAnswered = 0,
  kExitRefused = 1,  // refused, no catalogue, a malformed --batch line, output not written
  kExitUsage = 2,
  kExitBeyondCoverage = 3,  // or, with --motor, beyond the motor's travel
};

// Output is written in pieces of about this size, and whenever input pauses.
inline constexpr std::size_t kChunk = 1 << 16;

void Write(std::FILE* stream, std::string_view text);

// Says once that standard output failed; true if it has.
bool OutputFailed();

// Writes and flushes; false once standard output fails, so that a closed
// pipe or a full disk ends the run at once.
bool Deliver(std::string& out);

// "dishaim-cli: WHAT" and the usage, on standard error; kExitUsage.
int UsageError(std::string_view what);

// A refusal, on standard error, naming the argument at fault: an empty or
// overflowing value (`at`, when known), or angles that are not finite.
// `where` (a satellite, a longitude) goes before it when not empty.
int SayRefused(Refusal refusal, const Argument* at, std::string_view where = {});

// Says on standard error that the declination's date is outside the model.
void NoteExtrapolation(const Declination& declination);

// " 從天線背後看順時針", " 從天線背後看逆時針", or "" for no turn.
std::string_view TurnWords(Turn turn);

}  // namespace dishaim::cli
