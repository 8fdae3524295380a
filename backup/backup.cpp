#include "backup/backup.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "backup/backup_files.h"
#include "store/archive_copy.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFileSystemMargin = 64 * 1024;

// A folder of its own in the data directory's "Temp" (or, when the data
// are read-only for this user, in the system's), removed with its contents.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& dataDirectory) {
    std::error_code ignored;
    fs::create_directories(dataDirectory + "Temp", ignored);
    for (const std::string& parent : {dataDirectory + "Temp/", fs::temp_directory_path(ignored).string() + "/"}) {
      std::string pattern = parent + "quarvel-backup-XXXXXX";
      if (::mkdtemp(pattern.data())) {
        path_ = pattern + "/";
        return;
      }
    }
  }
  ~WorkFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string ZipFailure(zip_t* archive) {
  return std::string("la compressione non è riuscita (") + zip_strerror(archive) + ")";
}

void ReportProgress(zip_t*, double done, void* state) {
  const auto* progress = static_cast<const std::function<void(int)>*>(state);
  if (*progress) (*progress)(static_cast<int>(done * 100 + 0.5));
}

// The ZIP file at `path`, every file of `sources` stored under
// `prefix` + its name.
std::string WriteZip(const std::string& path, const std::string& prefix,
                     const std::vector<std::pair<std::string, std::string>>& sources,
                     const std::function<void(int)>& progress) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    const std::string why =
        std::string("il file ") + path + " non si può creare (" + zip_error_strerror(&reason) + ")";
    zip_error_fini(&reason);
    return why;
  }
  for (const auto& [name, source] : sources) {
    zip_source_t* file = zip_source_file(archive, source.c_str(), 0, -1);
    const zip_int64_t index =
        file ? zip_file_add(archive, (prefix + name).c_str(), file, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (file) zip_source_free(file);
      const std::string why = ZipFailure(archive);
      zip_discard(archive);
      return why;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
  }
  // libzip compresses while closing: that is where the progress comes from.
  zip_register_progress_callback_with_state(archive, 0.01, ReportProgress, nullptr,
                                            const_cast<std::function<void(int)>*>(&progress));
  if (zip_close(archive) != 0) {
    const std::string why = ZipFailure(archive);
    zip_discard(archive);
    std::remove(path.c_str());
    return why;
  }
  return {};
}

}  // namespace

const char* BackupNameProblem(const std::string& name) {
  if (name.empty()) return kNoBackupName;
  if (name.find_first_of(".\"*?<>/|") != std::string::npos) {
    return "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < "
           "> / | \"";
  }
  return nullptr;
}

std::uint64_t FreeSpaceFor(const std::string& directory) {
  std::error_code error;
  const fs::space_info space = fs::space(directory, error);
  if (error || space.available < kFileSystemMargin) return 0;
  return space.available - kFileSystemMargin;
}

std::string MakeBackup(const BackupRequest& request) {
  const WorkFolder work(request.dataDirectory);
  if (work.Path().empty()) {
    return "non c'è una cartella temporanea dove lavorare (" + SystemReason(errno) + ")";
  }
  // Archives are copied as they stand between two commits; logs as they are.
  std::vector<std::pair<std::string, std::string>> sources;
  for (const std::string& name : BackupFileNames(request.dataDirectory)) {
    std::string source = request.dataDirectory + name;
    if (IsArchiveDataFile(name)) {
      const std::string copy = work.Path() + name;
      const Status copied = CopyArchiveFile(source, copy);
      if (copied != status::kOk) {
        return "l'archivio " + name + " non si può leggere (stato " + std::to_string(copied) + ")";
      }
      source = copy;
    }
    sources.emplace_back(name, source);
  }
  if (sources.empty()) return "nella cartella dei dati non ci sono archivi";

  const std::string prefix = EntryPrefix(request.dataDirectory);
  if (!request.multivolume) {
    // Written beside the target and renamed: an old backup stays whole until
    // the new one is.
    const std::string building = request.zipPath + ".parziale";
    std::string error = WriteZip(building, prefix, sources, request.progress);
    if (error.empty() && std::rename(building.c_str(), request.zipPath.c_str()) != 0) {
      error = "il file " + request.zipPath + " non si può scrivere (" + SystemReason(errno) + ")";
      std::remove(building.c_str());
    }
    return error;
  }
  const std::string whole = work.Path() + "intero.zip";
  if (std::string error = WriteZip(whole, prefix, sources, request.progress); !error.empty()) {
    return error;
  }
  int volumes = 0;
  return WriteVolumes(whole, request.zipPath, request.volumes, volumes);
}

}  // namespace quarvel
