// dishaim-cli: the calculator's answers for scripts and terminals.
//
// The command line is read once (request.h), each mode has its runner
// (modes.h), and what is printed and the exit statuses are in output.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/version.h"
#include "modes.h"
#include "output.h"
#include "places.h"
#include "request.h"

namespace {

using namespace dishaim::cli;

int Run(Request request) {
  if (request.at) {
    if (const std::optional<int> refused = ResolveAt(request)) return *refused;
  }
  switch (request.mode) {
    case Mode::kHelp:
      Write(stdout, HelpText());
      return kExitAnswered;
    case Mode::kVersion:
      Write(stdout, std::string("dishaim-cli ") + dishaim::kVersionText + "\n");
      return kExitAnswered;
    case Mode::kBatch: return RunBatch();
    case Mode::kFindSite: return RunFindSite(request);
    case Mode::kSingle: return RunSingle(request);
    case Mode::kSat: return RunSat(request);
    case Mode::kList: return RunList(request);
    case Mode::kArc: return RunArc(request);
    case Mode::kChart: return RunChart(request);
  }
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const Parsed parsed = ParseRequest(args);
  const int status = parsed.request ? Run(*parsed.request) : UsageError(parsed.error);
  // Output that could not be written is a failure, not a quiet success.
  if (OutputFailed()) return status == kExitUsage ? kExitUsage : kExitRefused;
  return status;
}
