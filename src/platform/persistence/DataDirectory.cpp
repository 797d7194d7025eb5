/*
 * Finds the folder for persistent data and makes sure it exists. An explicit override comes first,
 * otherwise the location is derived from environment variables read through a callable, so a
 * caller can supply its own. Failures are logged as warnings and give an empty result.
 */
#include "platform/persistence/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

namespace sky {

namespace {

// The base-directory convention: an empty or relative value counts as unset.
std::optional<std::filesystem::path> AbsoluteVariable(const DataDirectory::Environment& environment,
                                                      const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty())
        return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) {
        Log::Warning(Concat("persistence: ignoring ", name, "='", *value, "' (expected an absolute path)"));
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<std::string> DataDirectory::ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    // Copied, because a later change to the environment may invalidate the pointer getenv
    // returned.
    return std::string(value);
}

std::optional<std::filesystem::path> DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& override, const Environment& environment) {
    // An override that cannot be created is not replaced by the default location; the result is
    // then empty.
    const std::optional<std::filesystem::path> folder = override ? override : DefaultLocation(environment);
    if (!folder || !Create(*folder))
        return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> DataDirectory::DefaultLocation(const Environment& environment) {
    // A relative value is ignored with a warning and HOME is tried next; HOME=/home/u gives the
    // folder under /home/u/.local/share.
    if (auto dataHome = AbsoluteVariable(environment, "XDG_DATA_HOME"))
        return *dataHome / kFolderName;
    if (auto home = AbsoluteVariable(environment, "HOME"))
        return *home / ".local" / "share" / kFolderName;
    Log::Warning(
        "persistence: no data directory: neither XDG_DATA_HOME nor HOME is set to an absolute path "
        "(pass --data-dir to choose one)");
    return std::nullopt;
}

bool DataDirectory::Create(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // Tests the path itself, because create_directories returns false without an error when the
    // folder already exists.
    if (!failed && std::filesystem::is_directory(folder, failed))
        return true;
    Log::Warning(Concat("persistence: cannot create data directory '", folder.string(),
                        "': ", failed ? failed.message() : "a file of that name is in the way"));
    return false;
}

}  // namespace sky
