#include "output.h"

namespace dishaim::cli {

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool OutputFailed() {
  static bool said = false;
  if (!said && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    said = true;
    Write(stderr, "dishaim-cli: error writing standard output\n");
  }
  return said;
}

bool Deliver(std::string& out) {
  Write(stdout, out);
  out.clear();
  return !OutputFailed();
}

int UsageError(std::string_view what) {
  Write(stderr, "dishaim-cli: ");
  Write(stderr, what);
  Write(stderr, "\n");
  Write(stderr, UsageText());
  return kExitUsage;
}

int SayRefused(Refusal refusal, const Argument* at, std::string_view where) {
  std::string line = "dishaim-cli: ";
  if (!where.empty()) line.append(where).append(": ");
  line += StatusMessage(Verdict::kRefused);
  switch (refusal) {
    case Refusal::kEmpty:
      if (at) line += " (" + std::string(at->name) + " " + Quoted(at->text) + " has no number)";
      break;
    case Refusal::kTooLarge:
      if (at) line += " (" + std::string(at->name) + " " + Quoted(at->text) + " is too large)";
      break;
    case Refusal::kAnglesNotFinite:
      line += " (the angles are not finite at so small a latitude, due south)";
      break;
    case Refusal::kNone:
      break;
  }
  Write(stderr, line + "\n");
  return kExitRefused;
}

void NoteExtrapolation(const Declination& declination) {
  if (declination.extrapolated) {
    Write(stderr,
          "dishaim-cli: note: the date is outside 2025 to 2029, which the World Magnetic "
          "Model 2025 is made for; the declination is extrapolated\n");
  }
}

std::string_view TurnWords(Turn turn) {
  switch (turn) {
    case Turn::kClockwise: return " 從天線背後看順時針";
    case Turn::kAnticlockwise: return " 從天線背後看逆時針";
    case Turn::kNone: break;
  }
  return {};
}

}  // namespace dishaim::cli
