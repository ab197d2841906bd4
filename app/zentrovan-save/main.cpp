// zentrovan-save: shows, converts and checks the game's save files, for players and support.
// Exit codes: 0 done, 1 a file could not be read or a check failed, 2 the command line is wrong.
// Reads never take the game's lock (every save is replaced atomically); convert writes only while it
// holds the lock of the folder it writes into, so it never writes under a running game.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/GameDataStore.h"
#include "platform/device/RegularFile.h"
#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveFileReader.h"
#include "tools/save/KVSaveFlusher.h"
#include "tools/save/KVSaveFolderLock.h"
#include "tools/save/KVSaveFormatError.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/records/KVSaveRecordRanges.h"

using namespace Korvane::Tools;
namespace fs = std::filesystem;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
// Far more than any pass phrase's line.
constexpr std::size_t MaxKeyFileSize = 64u << 10;

// The format the game writes and reads.
constexpr KVSaveLoadManagerMethods GameFormat = KVSaveLoadManagerMethods::Binary;

const std::string_view GameFiles[] = {GameDataStore::PlayerDataFileName, GameDataStore::LevelDataFileName,
                                      GameDataStore::UserSettingsFileName};

struct ReadOptions {
  std::string format;
  std::string type;
  std::string key;
  std::string keyFile;
};

// Everything said here goes to stderr, so the stdout of dump holds nothing but JSON and can be
// piped into another program.
void Complain(const std::string& message) {
  std::cerr << "zentrovan-save: " << message << "\n";
}

// MakeInspectOptions looks a lower-cased --type up with at(), which throws on a name it lacks.
// Keep the keys in lower case and in step with the names the --type check in AddReadOptions
// accepts.
const std::map<std::string, KVSaveObjectType> RecordTypes = {
    {"player", KVSaveObjectType::PlayerData},
    {"level", KVSaveObjectType::LevelData},
    {"settings", KVSaveObjectType::UserSettings},
    {"list", KVSaveObjectType::IntList},
};

// The one list behind both --format and --to. Each name must also be one ParseMethodName knows,
// since Convert dereferences its result without a test.
const std::vector<std::string> FormatNames = {"json", "json-encrypted", "binary", "binary-encrypted"};

// Gives a command the options that all three share. The parser keeps references to the fields and
// fills them in later, so the options object has to outlive the parse. A field left empty means
// the option was not given.
void AddReadOptions(CLI::App& command, ReadOptions& options) {
  command.add_option("--format", options.format, "Format of the input (detected when omitted)")
      ->check(CLI::IsMember(FormatNames, CLI::ignore_case));
  command
      .add_option("--type", options.type,
                  "Record of a JSON input: player, level, settings or list "
                  "(guessed from the file name or the keys when omitted)")
      ->check(CLI::IsMember({"player", "level", "settings", "list"}, CLI::ignore_case));
  // The handle is kept so that --key-file can exclude it: giving both is a command line error, and
  // MakeInspectOptions never has to choose between two pass phrases.
  auto* key =
      command.add_option("--key", options.key, "Pass phrase of encrypted files (default: the game's)");
  command.add_option("--key-file", options.keyFile, "Read the pass phrase from the first line of this file")
      ->excludes(key);
}

// Turns the options into inspector settings; false (with a message) if the key file cannot be read.
bool MakeInspectOptions(const ReadOptions& options, KVSaveInspectOptions& out) {
  if (!options.format.empty()) out.format = ParseMethodName(options.format);
  if (!options.type.empty()) {
    // The check on --type ignores case but leaves the value as typed, so "Player" arrives here
    // unchanged and has to become "player" before the lookup.
    std::string lower;
    for (char c : options.type) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.type = RecordTypes.at(lower);
  }
  // Without --key or --key-file, out.key keeps the default that KVSaveInspectOptions starts with.
  if (!options.key.empty()) out.key = options.key;
  if (!options.keyFile.empty()) {
    // A regular file of a few lines at most: a FIFO or /dev/zero is refused, not waited on or read forever.
    std::string text, error;
    if (!Platform::RegularFile::Read(options.keyFile, MaxKeyFileSize, text, error)) {
      Complain("cannot read a pass phrase: " + error);
      return false;
    }
    std::istringstream in(text);
    // This fails only when the file holds no bytes at all. A file that starts with a line break
    // gives an empty pass phrase and passes.
    if (!std::getline(in, out.key)) {
      Complain("cannot read a pass phrase from " + options.keyFile + ": the file is empty");
      return false;
    }
    // getline removes the "\n" only, so a key file with Windows line ends, such as "abc\r\n",
    // would otherwise give a pass phrase with a stray "\r" at its end.
    if (!out.key.empty() && out.key.back() == '\r') out.key.pop_back();
  }
  return true;
}

// Says the keys of a JSON record that name no field: the game reads past them, and so does the tool.
void NoteUnknownKeys(const std::string& path, const KVSaveInspection& save) {
  for (const std::string& key : save.unknownKeys)
    Complain(path + ": key \"" + key + "\" names no field of " + std::string(TypeName(TypeOf(save.object))) +
             "; it is ignored");
}

// Reads and decodes one file; nothing (and a message naming the file) when it cannot be read.
std::optional<KVSaveInspection> ReadSave(const fs::path& path, KVSaveInspectOptions options) {
  KVSaveFile::ReadResult file = KVSaveFile::Read(path.string());
  if (file.status == KVSaveFile::ReadResult::Status::Missing) {
    Complain(path.string() + ": no such file");
    return std::nullopt;
  }
  if (file.status == KVSaveFile::ReadResult::Status::Failed) {
    Complain(file.error);
    return std::nullopt;
  }
  options.fileName = path.filename().string();
  try {
    KVSaveInspection save = InspectSave(file.bytes, options);
    NoteUnknownKeys(path.string(), save);
    return save;
  } catch (const KVSaveFormatError& e) {
    Complain(path.string() + ": " + e.what());
    return std::nullopt;
  }
}

std::string JsonOf(const KVSaveObject& object) {
  std::string text;
  KVJsonRecord::Write(object, text);
  return text;
}

// Names what stands at a path, for Convert's refusal. The symbolic link case is reached only with
// a status from symlink_status, since status() follows the link and reports its target.
std::string KindOf(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    default:
      return "not a regular file";
  }
}

// A folder given by a player may be the data folder or the save folder inside it.
fs::path SaveFolderOf(const fs::path& given) {
  // Given a data folder D, this picks D/KVData/KVSaveLoadManager when that is a folder. Otherwise,
  // also when the test itself fails, the given path is taken to be the save folder.
  const fs::path inner = given / "KVData" / "KVSaveLoadManager";
  std::error_code ec;
  return fs::is_directory(inner, ec) ? inner : given;
}

fs::path DefaultFolder() {
  return fs::path(KVSaveLoadManager::DetermineSavePath());
}

// Prints a single file as its bare record, and a folder as one object with the file names as keys,
// in the order of GameFiles. An unreadable file in a folder is left out and turns the exit code to
// 1, but the other records are still printed.
int Dump(const std::string& target, const ReadOptions& readOptions, bool pretty) {
  KVSaveInspectOptions options;
  if (!MakeInspectOptions(readOptions, options)) return ExitFailed;
  const fs::path path = target.empty() ? DefaultFolder() : fs::path(target);
  std::error_code ec;
  std::string out;
  int status = ExitOk;
  if (fs::is_directory(path, ec)) {
    const fs::path folder = SaveFolderOf(path);
    out = "{";
    bool any = false;
    for (std::string_view name : GameFiles) {
      // symlink_status looks at the entry itself, so a link whose target is gone counts as present
      // and goes on to ReadSave instead of being passed over as missing.
      if (!fs::exists(fs::symlink_status(folder / name, ec))) continue;
      auto save = ReadSave(folder / name, options);
      if (!save) {
        status = ExitFailed;
        continue;
      }
      // The comma depends on what has been written, not on the loop's position: if the first file
      // is missing or unreadable, the second still starts the object without one.
      out += std::string(any ? "," : "") + "\"" + std::string(name) + "\":" + JsonOf(save->object);
      any = true;
    }
    out += "}";
    // Reached with status still ExitOk only if none of the files exists. If files were there but
    // none could be read, each has had its message, and an empty object is printed with exit code
    // 1.
    if (!any && status == ExitOk) {
      Complain(folder.string() + ": no save files here");
      return ExitFailed;
    }
  } else {
    auto save = ReadSave(path, options);
    if (!save) return ExitFailed;
    out = JsonOf(save->object);
  }
  // ordered_json keeps the fields in the order they were written; plain nlohmann::json would sort
  // them by name and make --pretty show another order than the compact form.
  std::cout << (pretty ? nlohmann::ordered_json::parse(out).dump(2) : out) << "\n";
  return status;
}

// Each check that can refuse comes before the write, so a refusal leaves OUT as it was. IN is
// decoded into memory first, which lets IN and OUT be the same path when --force is given, as in
// the command Verify suggests.
int Convert(const std::string& in, const std::string& outPath, const std::string& to,
            const std::string& toKey, bool force, const ReadOptions& readOptions) {
  KVSaveInspectOptions options;
  if (!MakeInspectOptions(readOptions, options)) return ExitFailed;
  std::error_code ec;
  // The error code is not looked at: for a path with nothing there the status is not_found,
  // exists() is false, and the conversion goes on to create the file.
  const fs::file_status target = fs::symlink_status(outPath, ec);
  if (fs::exists(target)) {
    // Only a file is replaced: a folder, FIFO, device or link at OUT stays as it is.
    if (!fs::is_regular_file(target)) {
      Complain(outPath + " is " + KindOf(target) + ", not a file; nothing written");
      return ExitFailed;
    }
    if (!force) {
      Complain(outPath + " exists; give --force to replace it");
      return ExitFailed;
    }
  }
  auto save = ReadSave(in, options);
  if (!save) return ExitFailed;
  // A record the game would refuse is not written for it either.
  if (std::string range = FindOutOfRange(save->object); !range.empty()) {
    Complain(in + ": holds values the game cannot play (" + range + "); not converted");
    return ExitFailed;
  }
  // A bare name such as "out.sav" has an empty parent path. Making it absolute first gives the
  // current folder, so there is always a folder name to lock.
  const fs::path folder = fs::absolute(fs::path(outPath), ec).parent_path();
  // Declared at function level so that the lock stays in scope over the write and the removal of
  // the companion file, not just over the test below.
  KVSaveFolderLock lock;
  std::string lockError;
  // A folder in use and a lock that could not be made are treated alike: without Locked nothing is
  // written.
  if (lock.Acquire(folder.string(), lockError) != KVSaveFolderLock::Result::Locked) {
    Complain(lockError + "; nothing written");
    return ExitFailed;
  }
  // An empty --to-key means the output keeps the pass phrase used for reading, whether it came
  // from --key, --key-file or the default. The format name was already checked against FormatNames
  // by the parser.
  auto method = CreateSaveLoadMethod(*ParseMethodName(to), toKey.empty() ? options.key : toKey);
  KVSaveBytes bytes;
  method->Save(save->object, bytes);
  std::string error;
  if (!KVSaveFile::Write(outPath, bytes, error)) {
    Complain(error);
    return ExitFailed;
  }
  // The companion file of the crash-safe write holds the previous content; a one-off copy needs none.
  fs::remove(outPath + std::string(KVSaveFile::SwapSuffix), ec);
  KVSaveFlusher::FlushNow();
  std::cerr << in << " (" << MethodName(save->format) << ", " << TypeName(TypeOf(save->object)) << ") -> "
            << outPath << " (" << MethodName(*ParseMethodName(to)) << ")\n";
  return ExitOk;
}

// Reports on each of the game's files on stdout, then sums up. A missing file is no failure,
// because the game starts that record from defaults: a folder with none of the three gives "0 ok,
// 3 missing" and exit code 0. One bad file is enough for exit code 1.
int Verify(const std::string& target, const ReadOptions& readOptions) {
  KVSaveInspectOptions options;
  if (!MakeInspectOptions(readOptions, options)) return ExitFailed;
  const fs::path given = target.empty() ? DefaultFolder() : fs::path(target);
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    Complain(given.string() + ": not a folder");
    return ExitFailed;
  }
  const fs::path folder = SaveFolderOf(given);
  int ok = 0, missing = 0, bad = 0;
  for (std::string_view name : GameFiles) {
    const fs::path path = folder / name;
    std::cout << name << ": ";
    if (!fs::exists(fs::symlink_status(path, ec))) {
      std::cout << "missing (the game starts this record from its defaults)\n";
      ++missing;
      continue;
    }
    // Read directly and not through ReadSave, which would send the reason to stderr; here it has
    // to finish the line begun with the file's name.
    KVSaveFile::ReadResult file = KVSaveFile::Read(path.string());
    if (file.status != KVSaveFile::ReadResult::Status::Read) {
      std::cout << "UNREADABLE: " << file.error << "\n";
      ++bad;
      continue;
    }
    // A fresh copy for each file, so the name set for one never reaches the next one's inspection.
    KVSaveInspectOptions fileOptions = options;
    fileOptions.fileName = std::string(name);
    try {
      const KVSaveInspection save = InspectSave(file.bytes, fileOptions);
      NoteUnknownKeys(path.string(), save);
      // Dereferenced without a test, so a name added to GameFiles must also be known to
      // RecordTypeOfFileName.
      const KVSaveObjectType expected = *RecordTypeOfFileName(name);
      // The game reads its records in one format only; any other is a file it starts afresh from.
      if (save.format != GameFormat) {
        // The suggested command names the same path twice, so it needs --force: the output already
        // exists.
        std::cout << "NOT READ by the game: it is " << MethodName(save.format) << ", the game reads "
                  << MethodName(GameFormat) << " (zentrovan-save convert " << path.string() << " "
                  << path.string() << " --to " << MethodName(GameFormat) << " --force)\n";
        ++bad;
        continue;
      }
      // A file can decode without error and still hold the wrong record, for example a player
      // record copied over the level file, so its type is compared with the one its name calls
      // for.
      if (TypeOf(save.object) != expected) {
        std::cout << "UNREADABLE by the game: holds a " << TypeName(TypeOf(save.object)) << ", not a "
                  << TypeName(expected) << "\n";
        ++bad;
        continue;
      }
      // The same range test that Convert makes before writing, so both commands agree on which
      // values the game refuses.
      if (std::string range = FindOutOfRange(save.object); !range.empty()) {
        std::cout << "UNREADABLE by the game: holds values it cannot play (" << range << ")\n";
        ++bad;
        continue;
      }
      std::cout << "ok (" << MethodName(save.format) << ", " << TypeName(expected) << ", "
                << file.bytes.size() << " bytes)\n";
      ++ok;
    } catch (const KVSaveFormatError& e) {
      std::cout << "UNREADABLE: " << e.what() << "\n";
      ++bad;
    }
  }
  // Lists kept copies for information only; they change neither the counts nor the exit code.
  for (std::string_view name : GameFiles) {
    for (int n = 0; n < 1000; ++n) {
      std::string kept = std::string(name) + std::string(KVSaveLoadManager::UnreadableSuffix);
      if (n > 0) kept += "." + std::to_string(n);
      if (!fs::exists(fs::symlink_status(folder / kept, ec))) {
        // The first copy has the bare suffix and later ones add ".1", ".2" and so on. A missing
        // bare name does not end the search, as numbered copies may remain, but the first gap in
        // the numbers does: with ".1" and ".3" present, only ".1" is listed.
        if (n > 0) break;
        continue;
      }
      std::cout << kept << ": a copy the game kept of an unreadable file\n";
    }
  }
  std::cout << folder.string() << ": " << ok << " ok, " << missing << " missing, " << bad
            << " not read by the game\n";
  return bad == 0 ? ExitOk : ExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Shows, converts and checks Zentrovan save files.\n"
      "Formats: json, json-encrypted, binary (the game's), binary-encrypted.",
      "zentrovan-save"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "zentrovan-save 0.1.0");

  std::string dumpTarget, convertIn, convertOut, convertTo, convertToKey, verifyTarget;
  bool pretty = false, force = false;
  // One set for each command, because every subcommand binds its own options by reference; these
  // variables must live until after the parse.
  ReadOptions dumpOptions, convertOptions, verifyOptions;

  CLI::App* dump = app.add_subcommand(
      "dump", "Print the records of a save file, or of the three files of a folder, as JSON");
  dump->add_option("path", dumpTarget, "A save file or folder (default: the game's save folder)");
  dump->add_flag("--pretty", pretty, "Indent the JSON");
  AddReadOptions(*dump, dumpOptions);

  CLI::App* convert = app.add_subcommand("convert", "Rewrite a save file in another format");
  // ExistingFile is tested during the parse, so a missing IN or a folder ends with the usage code
  // 2, not with the 1 that ReadSave's failures give.
  convert->add_option("in", convertIn, "The save file to read")->required()->check(CLI::ExistingFile);
  convert->add_option("out", convertOut, "The file to write")->required();
  convert->add_option("--to", convertTo, "Format to write")
      ->required()
      ->check(CLI::IsMember(FormatNames, CLI::ignore_case));
  convert->add_option("--to-key", convertToKey, "Pass phrase of the output (default: that of the input)");
  convert->add_flag("--force", force, "Replace OUT if it exists");
  AddReadOptions(*convert, convertOptions);

  CLI::App* verify = app.add_subcommand("verify", "Check that the game can read every save file of a folder");
  verify->add_option("folder", verifyTarget, "The data or save folder (default: the game's save folder)");
  AddReadOptions(*verify, verifyOptions);

  // Without this the parser says only that a command is required.
  const std::string first = argc > 1 ? argv[1] : "";
  // Only the first argument is looked at. One that starts with "-" is left to the parser, so
  // --help and --version still work. A new command has to be added to this test as well.
  if (!first.empty() && first[0] != '-' && first != "dump" && first != "convert" && first != "verify") {
    Complain(std::string("unknown command \"") + argv[1] + "\" (the commands are dump, convert and verify)");
    return ExitUsage;
  }
  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one; otherwise asking for help would end with the usage code.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints. The parser's own error code is dropped, so that every
    // wrong command line gives 2.
    app.exit(e);
    return ExitUsage;
  }

  // A subcommand converts to true once it was parsed. Exactly one is required, so when it is
  // neither dump nor convert it must be verify.
  if (*dump) return Dump(dumpTarget, dumpOptions, pretty);
  if (*convert) return Convert(convertIn, convertOut, convertTo, convertToKey, force, convertOptions);
  return Verify(verifyTarget, verifyOptions);
}
