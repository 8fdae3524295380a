#include "cli/cli.h"

#include <algorithm>
#include <filesystem>

#include "app/app_state.h"
#include "app/dates.h"
#include "app/platform.h"
#include "app/setup.h"
#include "app/startup.h"
#include "cli/commands.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel::cli {
namespace {

constexpr const char* kUsage =
    "Uso:\n"
    "  quarvel-cli [--data CARTELLA] setup\n"
    "  quarvel-cli [--data CARTELLA] company add NOME --year AAAA [--address T] [--city T]\n"
    "              [--vat T] [--sector T] [--phone T]\n"
    "  quarvel-cli [--data CARTELLA] company list [--json]\n"
    "  quarvel-cli [--data CARTELLA] balance set CODICE ANNO FILE\n"
    "  quarvel-cli [--data CARTELLA] balance show CODICE ANNO [--json]\n"
    "  quarvel-cli [--data CARTELLA] rate CODICE --year AAAA [--previous 0..2] [--following 0..3]\n"
    "              [--weighted P1,...,Pn] [--json]\n"
    "Senza --data si usa la cartella dati del programma.\n";

// Installs a platform for the length of one command.
class InstalledPlatform {
 public:
  explicit InstalledPlatform(Platform& platform) { InstallPlatform(&platform); }
  ~InstalledPlatform() { InstallPlatform(nullptr); }
};

std::string ProgramDirectory() {
  std::error_code error;
  const auto executable = std::filesystem::canonical("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : executable.parent_path().string();
}

std::string DataDirectory(const Invocation& invocation) {
  if (!invocation.Has("--data")) return DataDirectoryFor(ProgramDirectory());
  std::string directory = invocation.Option("--data");
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

bool OpenRegister(std::ostream& err) {
  AppState& state = State();
  state.LastStatus = TheRecordStore().VmxOpen(GlobalArchiveName(archive_stem::kCompanies),
                                              state.Handles.Companies);
  if (state.LastStatus == status::kOk) return true;
  ReportArchiveError(archive_operation::kOpen, archive_code::kCompanies, 113);
  err << "Archivio delle aziende non trovato in " << state.DataDirectory
      << ": eseguire prima \"quarvel-cli --data " << state.DataDirectory << " setup\".\n";
  return false;
}

using Command = int (*)(const Invocation&, std::ostream&, std::ostream&);

// The command the words name, or nullptr.
Command FindCommand(const std::vector<std::string>& words) {
  struct Entry {
    std::vector<std::string> words;
    Command command;
  };
  static const Entry kCommands[] = {
      {{"company", "add"}, CompanyAdd},
      {{"company", "list"}, CompanyList},
      {{"balance", "set"}, BalanceSet},
      {{"balance", "show"}, BalanceShow},
      {{"rate"}, Rate},
  };
  for (const Entry& entry : kCommands) {
    if (words.size() >= entry.words.size() &&
        std::equal(entry.words.begin(), entry.words.end(), words.begin())) {
      return entry.command;
    }
  }
  return nullptr;
}

}  // namespace

int UsageError(std::ostream& err, const std::string& problem) {
  if (!problem.empty()) err << "quarvel-cli: " << problem << '\n';
  err << kUsage;
  return kExitUsage;
}

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::string problem;
  const auto invocation = ParseInvocation(arguments, problem);
  if (!invocation) return UsageError(err, problem);

  StreamPlatform platform(err);
  InstalledPlatform installed(platform);
  ResetState();
  AppState& state = State();
  state.ProgramDirectory = ProgramDirectory();
  state.DataDirectory = DataDirectory(*invocation);
  state.Today = TodayText();

  if (invocation->words == std::vector<std::string>{"setup"}) {
    if (!RunSetup(state.DataDirectory)) return kExitRefused;
    out << "Archivi pronti in " << state.DataDirectory << '\n';
    return kExitOk;
  }
  const Command command = FindCommand(invocation->words);
  if (!command) {
    return UsageError(err, invocation->words.empty()
                               ? "manca il comando"
                               : "comando sconosciuto: " + invocation->words[0]);
  }
  if (!OpenRegister(err)) return kExitRefused;
  const int result = command(*invocation, out, err);
  TheRecordStore().VmxClose(state.Handles.Companies);
  ResetState();
  return result;
}

}  // namespace quarvel::cli
