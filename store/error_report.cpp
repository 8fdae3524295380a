/*
 * Turns a failed archive operation, recorded in State().LastStatus, into what the user sees and
 * what is logged. ReportArchiveError maps the operation and archive codes to Italian words through
 * OperationText and ArchiveText, shows the alert from ShowStatusAlert, adds a reason chosen by
 * StatusReason, and writes a one-line summary to State().LastArchiveError. AppendErrorLog then
 * appends that summary, so the summary must be set before the log step runs.
 */
#include "store/error_report.h"

#include <cerrno>
#include <fstream>
#include <string>

#include "common/app_state.h"
#include "common/dates.h"
#include "common/platform.h"
#include "store/archives.h"
#include "store/record_store.h"
#include "store/server_archive.h"

namespace quarvel {
namespace {

// An unknown code gives an empty text, so the message still shows the "Operazione:" label with
// nothing after it.
std::string OperationText(int operation) {
  switch (operation) {
    case archive_operation::kCreate:
      return "creazione archivi";
    case archive_operation::kOpen:
      return "apertura file";
    case archive_operation::kClose:
      return "chiusura file";
    case archive_operation::kWrite:
      return "registrazione dati";
    case archive_operation::kRead:
      return "lettura dati";
    case archive_operation::kDeleteRecord:
      return "cancellazione dati";
    case archive_operation::kDeleteArchive:
      return "cancellazione archivi";
    default:
      return "";
  }
}

// Both notes codes share one name; archive_code::kNone and any unlisted code give an empty text.
std::string ArchiveText(int archive) {
  switch (archive) {
    case archive_code::kCompanies:
      return "azienda";
    case archive_code::kProgressives:
      return "progressivi";
    case archive_code::kAgenda:
      return "agenda";
    case archive_code::kParams:
      return "parametri";
    case archive_code::kBalances:
      return "bilanci";
    case archive_code::kSimulations:
      return "simulaz";
    case archive_code::kIndicators:
      return "indicatori";
    case archive_code::kNotesParams:
    case archive_code::kNotes:
      return "notes";
    default:
      return "";
  }
}

// The alert shown before the message for the statuses the user must act on.
void ShowStatusAlert(Status status) {
  // Statuses not listed here get no alert, but the detailed message that follows still appears.
  // The three server statuses share one alert, and ServerReason tells them apart.
  switch (status) {
    case status::kOutOfMemory:
      ShowMessage("OUT OF MEMORY", message_style::kError, "");
      break;
    case status::kDiskFull:
      ShowMessage("DISCO PIENO", message_style::kError, "Errore");
      break;
    case status::kSystemError:
      ShowMessage("ERRORE DOS", message_style::kError, "Errore");
      break;
    case status::kDiskError:
      ShowMessage("ERRORE DISCO", message_style::kError, "Errore");
      break;
    case status::kTooManyOpenFiles:
      ShowMessage("TROPPI FILE APERTI", message_style::kError, "Errore");
      break;
    case status::kServerUnreachable:
    case status::kServerLoginRefused:
    case status::kServerDatabaseMissing:
      ShowMessage("SERVER DEI DATI NON DISPONIBILE", message_style::kError, "Errore");
      break;
    case status::kDamagedRecord:
      ShowMessage(
          "RECORD DANNEGGIATO: un record dell'archivio non si può leggere. Eseguire la "
          "ricostruzione degli indici (menu Varie, Ricostruzione indici).",
          message_style::kError, "Errore");
      break;
    default:
      break;
  }
}

}  // namespace

// Code 0 means no recorded error and gives an empty reason, so the caller leaves out the "Motivo"
// line. An unlisted value n gives "errore di sistema n".
std::string SystemReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "permesso negato";
    case EROFS:
      return "disco o cartella di sola lettura";
    case ENOSPC:
      return "spazio su disco esaurito";
    case EDQUOT:
      return "quota disco superata";
    case EIO:
      return "errore di lettura o scrittura del disco";
    case ENOENT:
      return "file o cartella inesistente";
    case ENOTDIR:
      return "il percorso non è una cartella";
    case 0:
      return "";
    default:
      return std::string("errore di sistema ") + std::to_string(error);
  }
}

// The default case returns at once, so the server's words are only added to one of the three
// server reasons.
std::string ServerReason(Status status) {
  std::string reason;
  switch (status) {
    case status::kServerUnreachable:
      reason = "il server dei dati non risponde o la connessione si è interrotta";
      break;
    case status::kServerLoginRefused:
      reason = "il server dei dati ha rifiutato l'accesso (utente o password)";
      break;
    case status::kServerDatabaseMissing:
      reason = "la base dati indicata non esiste sul server";
      break;
    default:
      return "";
  }
  const std::string words = LastServerMessage();
  // Only the server message's first line is kept; when it has no newline, find gives npos and
  // substr keeps the whole text.
  return words.empty() ? reason : reason + " (" + words.substr(0, words.find('\n')) + ")";
}

// Statuses other than the three checked below go to ServerReason, which gives an empty reason for
// non-server statuses.
std::string StatusReason(Status status, bool server) {
  // For a refusal by the operating system its reason is the line a user
  // acts on ("permesso negato": the folder is read-only for this user). On
  // a server errno says nothing: the server's own words do.
  if (status == status::kSystemError || status == status::kDiskError || status == status::kLocked) {
    return server ? LastServerMessage().substr(0, LastServerMessage().find('\n'))
                  : SystemReason(LastSystemError());
  }
  return ServerReason(status);
}

void ReportArchiveError(int operation, int archive, int position) {
  AppState& state = State();
  // The status is read once; with kOk nothing is shown or logged, not even the beep.
  const Status status = state.LastStatus;
  if (status == status::kOk) return;

  Beep();
  const std::string statusText = std::to_string(status);
  const std::string operationText = OperationText(operation);
  const std::string archiveText = ArchiveText(archive);
  const std::string positionText = std::to_string(position);
  ShowStatusAlert(status);
  // Whether the reason comes from errno or from the server depends on where the data directory
  // lives.
  const std::string reason = StatusReason(status, IsServerLocation(state.DataDirectory));
  // For a failed close the four-line message is skipped, but the alert, LastArchiveError and the
  // log entry still happen.
  if (operation != archive_operation::kClose) {
    ShowMessage("Errore: " + statusText + "\rOperazione: " + operationText +
                    "\rArchivio: " + archiveText + "\rPosizione: " + positionText +
                    (reason.empty() ? "" : "\rMotivo: " + reason),
                message_style::kWarning, "Errore durante operazione sugli archivi");
  }
  // The logged text uses spaces instead of the message's line breaks and leaves out the reason.
  state.LastArchiveError = "Errore: " + statusText + " Operazione: " + operationText +
                           " Archivio: " + archiveText + " Posizione: " + positionText;
  AppendErrorLog();
}

void AppendErrorLog() {
  const AppState& state = State();
  // A log that cannot be opened is skipped silently; append mode keeps the earlier entries.
  std::ofstream log(ErrorLogName(), std::ios::binary | std::ios::app);
  if (!log) return;
  log << "---------------\n"
      << state.Today << ' ' << NowText() << '\n'
      << state.LastArchiveError << '\n'
      << "---------------\n";
}

}  // namespace quarvel
