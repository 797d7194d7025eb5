/*
 * Maps page names to web addresses and starts an external program to open them. LoadPages reads
 * the settings file and ParsePages checks and stores its entries; Open then looks a name up and
 * hands its address to OpenAddress, which checks it again and calls the spawner. Until pages are
 * loaded, Open fails for every name, while OpenAddress works without them.
 */
#include "platform/services/PageOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/core/DefaultInstance.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

// The process environment, passed on so that the opener runs with the same variables as the game.
extern char** environ;

namespace sky {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The part after "scheme://", or empty when the scheme is not http or https.
std::string_view AfterWebScheme(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithIgnoringCase(address, scheme))
            return address.substr(scheme.size());
    }
    return {};
}

}  // namespace

PageOpener::PageOpener(Spawner spawner) : m_spawner(std::move(spawner)) {}

bool PageOpener::LoadPages(const std::filesystem::path& file, std::string& error) {
    nlohmann::json json;
    if (!ReadJsonFile(file.string(), ReadLimits{}, json, error)) {
        error += " (expected a JSON object of page addresses)";
        return false;
    }
    return ParsePages(json, file.string(), error);
}

bool PageOpener::ParsePages(const nlohmann::json& json, const std::string& file, std::string& error) {
    if (!json.is_object()) {
        error = Concat(file, ": /: expected an object of page name to address, found ", json.type_name());
        return false;
    }
    // Filled on the side and moved into m_pages only after the last entry passes, so one bad
    // address leaves the earlier pages untouched.
    Pages pages;
    for (const auto& [name, value] : json.items()) {
        if (!value.is_string() || !IsWebAddress(value.get_ref<const std::string&>())) {
            error = Concat(file, ": /", JsonPointerKey(name),
                           ": expected an http:// or https:// address, found ", JsonPreview(value));
            return false;
        }
        pages.emplace(name, value.get<std::string>());
    }
    m_pages = std::move(pages);
    return true;
}

const std::string* PageOpener::Address(std::string_view page) const {
    const auto found = m_pages.find(page);
    return found == m_pages.end() ? nullptr : &found->second;
}

bool PageOpener::IsWebAddress(std::string_view address) {
    const std::string_view rest = AfterWebScheme(address);
    if (rest.empty() || rest.front() == '/')
        return false;
    for (const char c : address) {
        // The casts matter: these functions are undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool PageOpener::Open(std::string_view page) {
    const std::string* address = Address(page);
    if (address == nullptr) {
        Log::Warning(Concat("services: no address for page '", page, "' in ", kSettingsFile));
        return false;
    }
    return OpenAddress(*address);
}

bool PageOpener::OpenAddress(std::string_view address) {
    if (!IsWebAddress(address)) {
        Log::Warning(
            Concat("services: refused to open '", address, "' (expected an http:// or https:// address)"));
        return false;
    }
    std::string error;
    // Success means that the spawner reported a start, not that a page has appeared.
    if (!m_spawner({kOpenerProgram, std::string(address)}, error)) {
        Log::Error(Concat("services: could not open '", address, "' with ", kOpenerProgram, ": ", error));
        return false;
    }
    Log::Info(Concat("services: opened '", address, "'"));
    return true;
}

bool PageOpener::SpawnDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "no program given (expected argv[0])";
        return false;
    }
    // Borrowed pointers into the strings of argv, which outlive the spawn call. The null pointer
    // added at the end marks where the list stops.
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns its error number instead of setting errno, so the result goes straight
    // to strerror.
    const int failed = posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (failed != 0) {
        error = Concat("cannot start '", argv[0], "': ", std::strerror(failed));
        return false;
    }
    // The opener may outlive the call (some wait for the browser); reap it off the main thread.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

PageOpener& PageOpener::Default() {
    return DefaultInstance<PageOpener>::Get([] { return std::make_unique<PageOpener>(); });
}

void PageOpener::InstallDefault(std::unique_ptr<PageOpener> instance) {
    DefaultInstance<PageOpener>::Install(std::move(instance));
}

}  // namespace sky
