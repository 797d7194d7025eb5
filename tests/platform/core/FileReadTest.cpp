// Reading whole files and JSON the way every reader of the game does: only regular files, within limits,
// strict about what the JSON library lets through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/core/Files.h"
#include "platform/core/JsonRead.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

using nlohmann::json;

// A depth of 2 gives [[]]: the innermost list is empty.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// A depth of 2 gives {"a": {"a": 1}}. The objects test the depth limit on another path through the
// parser than lists do.
std::string ObjectsNested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\": ";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

TEST(FileReadTest, OnlyARegularFileWithinTheCapIsRead) {
    test::ScratchFolder folder("skyline-file-read");
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string file = (folder / "small.json").string();
    // The temporary stream closes at the end of the statement, so all 8 bytes are on disk before
    // the file is read.
    std::ofstream(file) << "{\"a\": 1}";
    struct Case {
        std::string path;
        uint64_t cap;
        const char* message;
    } cases[] = {
        {folder.Path().string(), 1024, "is a folder, expected a regular file"},
        {fifo, 1024, "is a FIFO, expected a regular file"},  // must not wait for a writer
        {"/dev/zero", 1024, "is a device, expected a regular file"},
        {file, 4, "8 bytes, expected at most 4"},
        {(folder / "missing.json").string(), 1024, "cannot open the file (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes, error;
        EXPECT_FALSE(ReadRegularFile(c.path, c.cap, bytes, error));
        // The path has to be in the message, since the reason alone would not tell which file was
        // meant.
        EXPECT_NE(error.find(c.path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string bytes, error;
    // The cap is inclusive: the 8 bytes that were too many for a cap of 4 are read with a cap of
    // 8.
    ASSERT_TRUE(ReadRegularFile(file, 8, bytes, error)) << error;
    EXPECT_EQ("{\"a\": 1}", bytes);
}

TEST(FileReadTest, HostileJsonIsRefusedWithItsPath) {
    struct Case {
        const char* name;
        // A std::string because one text contains a NUL byte. Its length of 15 is passed along, as
        // a plain C string would end at the NUL and leave just the valid "{}".
        std::string text;
        const char* message;
    } cases[] = {
        {"number beyond a double", R"({"a": [1, 1e400]})",
         "/a/1: number overflow parsing '1e400', expected a number within the range"},
        {"negative number beyond a double", R"({"a": -1e400})", "/a: number overflow"},
        {"deep lists", Nested(100000), "nested deeper than 128 levels"},
        {"deep objects", ObjectsNested(200), "nested deeper than 128 levels"},
        {"deep inside an object", R"({"x": )" + Nested(500) + "}", "/x/0/0/0"},
        {"repeated key", R"({"objects": [{"name": "A", "name": "B"}]})",
         "/objects/0/name: the key \"name\" appears twice in one object"},
        {"syntax", "{\n  \"a\": 1,,\n}",
         "not valid JSON at line 2, column 10: syntax error while parsing object key"},
        {"empty", "", "not valid JSON at line 1, column 1"},
        {"text after a NUL byte", std::string("{}\0{\"ignored\": ", 15), "line 1, column 3: a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json out;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, "test.json", 128, out, error));
        // Position 0 means that the message starts with the name passed in, not merely that it
        // contains it.
        EXPECT_EQ(0u, error.find("test.json: ")) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    json out;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"a": [1, 2.5e300, {"b": null}], "c": "\u0000"})", "ok.json", 3, out, error))
        << error;
    EXPECT_EQ(2.5e300, out["a"][1].get<double>());
    EXPECT_EQ(std::string("\0", 1), out["c"].get<std::string>());
}

TEST(FileReadTest, PreviewsAndNumbersStayInTheirBounds) {
    json big = json::array();
    for (int i = 0; i < 100000; ++i)
        big.push_back({{"key", i}, {"list", {1, 2, 3}}});
    const std::string preview = JsonPreview(big, 60);
    // The preview may run slightly past its limit, because the dots are added after the cut:
    // below, a limit of 10 keeps the quote and nine letters and then appends three dots.
    EXPECT_LE(preview.size(), 64u);
    EXPECT_EQ(0u, preview.find("[{\"key\": 0"));
    EXPECT_EQ("\"xxxxxxxxx...", JsonPreview(std::string(100000, 'x'), 10));
    EXPECT_EQ("{\"a\": [1, 2]}", JsonPreview(json::parse(R"({"a": [1, 2]})")));

    struct Case {
        json value;
        // Both bounds are inclusive, as 31 shows. They are 64 bits wide so that one function can
        // serve signed and unsigned 32-bit targets.
        int64_t low, high;
        bool ok;
    } numbers[] = {
        {json(4294967304ull), 0, 31, false},                           // 2^32 + 8 is not 8
        {json(18446744073709551615ull), INT32_MIN, INT32_MAX, false},  // 2^64 − 1 is not −1
        {json(-1), 0, 31, false},
        {json(2.5), 0, 31, false},
        {json("3"), 0, 31, false},
        {json(31), 0, 31, true},
        {json(4294967295ull), INT32_MIN, UINT32_MAX, true},
    };
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.value.dump());
        int64_t out = 0;
        EXPECT_EQ(c.ok, JsonWholeNumber(c.value, c.low, c.high, out));
    }
    float f = 0;
    // A float ends near 3.4e38, so 1e39 does not fit although it is an ordinary double, while
    // -3e38 does.
    EXPECT_FALSE(JsonFiniteFloat(json(1e39), f));
    EXPECT_TRUE(JsonFiniteFloat(json(-3e38), f));
}

TEST(FileReadTest, AFailedWriteIsReportedWithThePath) {
    test::ScratchFolder folder("skyline-file-write");
    std::string error;
    // This device can be opened, but every write to it fails as if the disk were full. A writer
    // that checked only the opening would report success.
    EXPECT_FALSE(WriteWholeFile("/dev/full", "data", error));
    EXPECT_NE(error.find("/dev/full: cannot write the file (No space left on device)"), std::string::npos)
        << error;
    EXPECT_FALSE(WriteWholeFile(folder.Path().string(), "data", error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(WriteWholeFile((folder / "no/such/folder/x").string(), "data", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_FALSE(WriteWholeFile(fifo, "data", error));  // no reader: refused at once, not waited on
    const std::string file = (folder / "out.txt").string();
    ASSERT_TRUE(WriteWholeFile(file, "data", error)) << error;
    std::string back;
    // Reading the file back shows that the data had reached it by the time the write reported
    // success.
    ASSERT_TRUE(ReadRegularFile(file, 100, back, error));
    EXPECT_EQ("data", back);
}

}  // namespace
}  // namespace sky
