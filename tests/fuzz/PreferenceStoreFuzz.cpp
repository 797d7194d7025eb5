// Opens the preference store over arbitrary bytes in its file, as the game does at start with whatever the
// data folder holds, then reads and writes through it. A damaged file must be moved aside and the store start
// empty (or be read as far as it is intact), never crash.
#include "FuzzSupport.h"

#include <filesystem>

#include "platform/persistence/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::fuzz::PrepareProcess();
    const std::filesystem::path file = sky::fuzz::WriteInput(data, size, sky::PreferenceStore::kFileName);
    {
        sky::PreferenceStore store(file);
        store.GetInt("Total_Currency");
        store.HasKey("CurrentMission");
        store.SetInt("Unlocked", store.GetInt("Unlocked") + 1);
        store.DeleteKey("RateSeen");
    }
    // A bad file is moved aside under a new name each time: keep the folder to this one input.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path() != file)
            std::filesystem::remove_all(entry.path());
    }
    return 0;
}
