/*
 * Keeps built meshes on disk, one file per build key, so that unchanged geometry need not be built
 * again. LoadOrBuild computes the key, tries Load, and on a miss or an unusable file builds the
 * mesh and hands it to Store. Load checks the header and the checksum before it gives any tile to
 * the NavMesh. Trouble with the cache only costs a warning and a rebuild; only a failed build
 * fails the call. An empty directory switches the cache off.
 */
#include "platform/navigation/NavMeshCache.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/navigation/Hash64.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace sky {

namespace {

// File layout (native byte order; the cache is local to the machine that wrote it):
//   magic "SKNV", u32 version, u64 key, 3 × f32 origin, f32 tile size, i32 max tiles, i32 max polygons per
//   tile, u32 tile count, u64 payload size, u64 payload checksum, then the payload: per tile u32 size +
//   bytes.
constexpr char kMagic[4] = {'S', 'K', 'N', 'V'};
constexpr uint32_t kVersion = 1;
// Adds up to 60 bytes. It is summed by field because the fields are written one at a time, while
// sizeof(Header) could include padding.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 4 * 4 + 4 + 4 + 4 + 8 + 8;

// Appends values as their raw bytes, so it suits only plain types without pointers or padding.
class ByteWriter {
public:
    template <typename T>
    void Put(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
    }
    void PutBytes(std::span<const unsigned char> data) {
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }
    std::vector<unsigned char>& Bytes() { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// Reads in order from bytes it does not own. A read that would pass the end returns false and
// moves nothing, so the offset never exceeds the size and Remaining cannot wrap around.
class ByteReader {
public:
    explicit ByteReader(std::span<const unsigned char> bytes) : m_bytes(bytes) {}
    template <typename T>
    bool Get(T& value) {
        if (Remaining() < sizeof(T))
            return false;
        // Copied rather than cast, since a value in the file may sit at an address not aligned for
        // its type.
        std::memcpy(&value, m_bytes.data() + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return true;
    }
    bool GetBytes(size_t size, std::span<const unsigned char>& out) {
        if (Remaining() < size)
            return false;
        // Hands out a view into the input, not a copy, so it is valid only as long as the
        // underlying buffer.
        out = m_bytes.subspan(m_offset, size);
        m_offset += size;
        return true;
    }
    size_t Remaining() const { return m_bytes.size() - m_offset; }
    std::span<const unsigned char> Rest() const { return m_bytes.subspan(m_offset); }

private:
    std::span<const unsigned char> m_bytes;
    size_t m_offset = 0;
};

struct Header {
    char magic[4] = {};
    uint32_t version = 0;
    uint64_t key = 0;
    NavMeshLayout layout;
    uint32_t tileCount = 0;
    uint64_t payloadSize = 0;
    uint64_t checksum = 0;
};

// The chain reads left to right and stops at the first short read. Its order must match the
// sequence of Put calls in Store.
bool ReadHeader(ByteReader& reader, Header& header) {
    return reader.Get(header.magic) && reader.Get(header.version) && reader.Get(header.key) &&
           reader.Get(header.layout.originX) && reader.Get(header.layout.originY) &&
           reader.Get(header.layout.originZ) && reader.Get(header.layout.tileSize) &&
           reader.Get(header.layout.maxTiles) && reader.Get(header.layout.maxPolysPerTile) &&
           reader.Get(header.tileCount) && reader.Get(header.payloadSize) && reader.Get(header.checksum);
}

// The header's fault, or empty when it describes a file of this key and of `fileSize` bytes.
std::string CheckHeader(const Header& header, uint64_t key, size_t fileSize) {
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0)
        return "expected the magic \"SKNV\"";
    if (header.version != kVersion)
        return Concat("version ", header.version, ", expected ", kVersion);
    if (header.key != key)
        return "the key inside does not match the file name";
    // A negative grid size from the file counts as 0, which keeps the conversion to unsigned from
    // turning it into a huge limit.
    if (header.tileCount > static_cast<uint32_t>(std::max(header.layout.maxTiles, 0)))
        return Concat(header.tileCount, " tiles in a grid of ", header.layout.maxTiles);
    // The caller has already read a whole header, so the file is at least that long and the
    // subtraction cannot wrap. A file of 1060 bytes must announce a payload of 1000.
    if (header.payloadSize != fileSize - kHeaderSize) {
        return Concat("size ", fileSize, " bytes, expected ", kHeaderSize + header.payloadSize);
    }
    return {};
}

// Covers every header field before the checksum as well as the payload.
uint64_t Checksum(std::span<const unsigned char> headerFields, std::span<const unsigned char> payload) {
    Hash64 hash;
    hash.AddRange(headerFields);
    hash.AddRange(payload);
    return hash.Value();
}

// The checksum is the last header field, so leaving off its 8 bytes gives the 52 bytes it covers.
constexpr size_t kChecksummedHeaderSize = kHeaderSize - sizeof(uint64_t);

// Pads to 16 hex digits so that file names have equal length: key 255 becomes 00000000000000ff.
std::string KeyText(uint64_t key) {
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << key;
    return out.str();
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string NavMeshCache::PathOf(uint64_t key) const {
    return (std::filesystem::path(m_directory) / (KeyText(key) + ".navmesh")).string();
}

// Null with an empty problem means there is simply no cached mesh; null with a message means a
// file is there but cannot be used.
std::unique_ptr<NavMesh> NavMeshCache::Load(uint64_t key, std::string& problem) const {
    problem.clear();
    if (m_directory.empty())
        return nullptr;
    const std::string path = PathOf(key);
    std::error_code missing;
    // Looks at the entry itself without following links, so a dangling link counts as present and
    // goes on to the read below instead of passing for a plain miss.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing)))
        return nullptr;
    std::string text;
    if (!ReadRegularFile(path, m_limits.maxFileBytes, text, problem))
        return nullptr;
    // A view over text, which therefore has to live until the last tile has been added.
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    ByteReader reader(bytes);
    Header header;
    if (!ReadHeader(reader, header)) {
        problem =
            Concat(path, ": ", bytes.size(), " bytes, expected at least a ", kHeaderSize, "-byte header");
        return nullptr;
    }
    if (std::string fault = CheckHeader(header, key, bytes.size()); !fault.empty()) {
        problem = Concat(path, ": ", fault);
        return nullptr;
    }
    // ReadHeader has left the reader just past the header, so the rest is exactly the payload.
    if (Checksum(bytes.first(kChecksummedHeaderSize), reader.Rest()) != header.checksum) {
        problem = Concat(path, ": the checksum does not match the content");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Create(header.layout, error);
    // Resetting the mesh when a tile is refused ends the loop, so a failed Create and a failed
    // AddTile share the error report below.
    for (uint32_t i = 0; mesh && i < header.tileCount; ++i) {
        uint32_t size = 0;
        std::span<const unsigned char> tile;
        if (!reader.Get(size) || !reader.GetBytes(size, tile)) {
            problem = Concat(path, ": tile ", i, " runs past the end of the file");
            return nullptr;
        }
        if (!mesh->AddTile(tile, error))
            mesh.reset();
    }
    if (!mesh) {
        problem = Concat(path, ": ", error);
        return nullptr;
    }
    return mesh;
}

bool NavMeshCache::Store(uint64_t key, const NavMesh& mesh, std::string& error) const {
    if (m_directory.empty())
        return true;
    // The payload is assembled first because the header ahead of it needs its tile count, size and
    // checksum.
    ByteWriter payload;
    uint32_t tileCount = 0;
    mesh.ForEachTileData([&](std::span<const unsigned char> tile) {
        payload.Put(static_cast<uint32_t>(tile.size()));
        payload.PutBytes(tile);
        ++tileCount;
    });
    ByteWriter file;
    file.Put(kMagic);
    file.Put(kVersion);
    file.Put(key);
    const NavMeshLayout& layout = mesh.Layout();
    file.Put(layout.originX);
    file.Put(layout.originY);
    file.Put(layout.originZ);
    file.Put(layout.tileSize);
    file.Put(layout.maxTiles);
    file.Put(layout.maxPolysPerTile);
    file.Put(tileCount);
    file.Put(static_cast<uint64_t>(payload.Bytes().size()));
    // The argument is evaluated before Put appends, so at this moment the file holds just the 52
    // header bytes the checksum covers.
    file.Put(Checksum(file.Bytes(), payload.Bytes()));
    file.PutBytes(payload.Bytes());

    const std::string path = PathOf(key);
    // Written beside the target and then renamed, so an interrupted write leaves a stray temporary
    // file and not a truncated cache file under the real name.
    const std::string temporary = path + ".tmp";
    std::error_code code;
    // The result is not checked here: if the directory could not be made, the write below fails
    // and reports it.
    std::filesystem::create_directories(m_directory, code);
    const std::string_view bytes(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size());
    if (!WriteWholeFile(temporary, bytes, error)) {
        error = Concat("navigation: mesh cache ", error);
        return false;
    }
    std::filesystem::rename(temporary, path, code);
    if (code) {
        error = Concat("navigation: could not move ", temporary, " to ", path, ": ", code.message());
        return false;
    }
    return true;
}

// On success, built tells whether the mesh was made now or came from disk. error is filled only
// when the build itself fails; cache problems go to the log.
std::unique_ptr<NavMesh> NavMeshCache::LoadOrBuild(const std::vector<Vector3>& vertices,
                                                   const std::vector<int>& indices,
                                                   const NavMeshSettings& settings, bool& built,
                                                   std::string& error) const {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t key = NavMeshBuilder::CacheKey(vertices, indices, settings);
    built = false;
    std::string problem;
    if (std::unique_ptr<NavMesh> cached = Load(key, problem)) {
        Log::Info(Concat("navigation: loaded cached mesh ", PathOf(key), " (", cached->TileCount(),
                         " tiles, ", cached->PolygonCount(), " polygons) in ", MillisecondsSince(start),
                         " ms"));
        return cached;
    }
    // An ordinary miss leaves the problem empty and so passes without a warning.
    if (!problem.empty())
        Log::Warning(Concat("navigation: ignoring corrupt mesh cache ", problem, "; rebuilding"));
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(vertices, indices, settings, error);
    if (!mesh)
        return nullptr;
    built = true;
    Log::Info(Concat("navigation: built mesh from ", indices.size() / 3, " triangles (", mesh->TileCount(),
                     " tiles, ", mesh->PolygonCount(), " polygons) in ", MillisecondsSince(start), " ms"));
    // Kept apart from error because the mesh is good even when it could not be saved; the next run
    // just builds it again.
    std::string storeError;
    if (!Store(key, *mesh, storeError))
        Log::Warning(storeError);
    return mesh;
}

}  // namespace sky
