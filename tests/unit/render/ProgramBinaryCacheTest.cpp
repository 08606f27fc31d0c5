// Program binaries kept between starts: found only for the very same driver and sources, and never
// taken from a damaged file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/ProgramBinaryCache.h"

using engine::ProgramBinary;
using engine::ProgramBinaryCache;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty place for cache files: a temporary folder named after the process id,
// so test processes running side by side do not share entries. The folder is only named here, and
// the cache has to create it.
class ProgramBinaryCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() / ("zv_programs_" + std::to_string(::getpid()))).string() + "/";
        // Clears what an earlier process with the same id may have left when it ended before
        // TearDown.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        // A directory_iterator on a folder that does not exist throws, so such a folder counts as
        // holding no files.
        if (fs::is_directory(folder_))
            for (const auto& e : fs::directory_iterator(folder_)) out.push_back(e.path());
        return out;
    }
    std::string folder_;
    ProgramBinary binary_{7, {1, 2, 3, 4, 5}};
};

TEST_F(ProgramBinaryCacheTest, GivesBackWhatWasStoredForTheSameDriverAndSources) {
    ProgramBinaryCache cache(folder_, "mesa|llvmpipe|3.0");
    cache.store("vs", "fs", binary_);
    ProgramBinary out;
    // A second cache object does the loading, so the hit must come from the file and not from
    // memory.
    ASSERT_TRUE(ProgramBinaryCache(folder_, "mesa|llvmpipe|3.0").load("vs", "fs", out));
    EXPECT_EQ(out.format, 7u);
    EXPECT_EQ(out.bytes, binary_.bytes);
    ASSERT_EQ(files().size(), 1u);  // no temporary file left behind
    EXPECT_EQ(files()[0].extension(), ".bin");
}

TEST_F(ProgramBinaryCacheTest, MissesForAnotherDriverOrOtherSources) {
    ProgramBinaryCache(folder_, "mesa|llvmpipe|3.0").store("vs", "fs", binary_);
    ProgramBinary out;
    // Each row departs from the stored entry in driver or sources. The last one joins to the same
    // text, "vsf" + "s" = "vs" + "fs", so it misses only if the boundary between the sources is
    // part of the key.
    struct Case {
        const char *driver, *vs, *fs;
    } cases[] = {{"mesa|llvmpipe|3.1", "vs", "fs"},
                 {"mesa|llvmpipe|3.0", "vs2", "fs"},
                 {"mesa|llvmpipe|3.0", "vs", "f"},
                 {"mesa|llvmpipe|3.0", "vsf", "s"}};
    for (const auto& c : cases)
        EXPECT_FALSE(ProgramBinaryCache(folder_, c.driver).load(c.vs, c.fs, out))
            << c.driver << " " << c.vs << " " << c.fs;
}

TEST_F(ProgramBinaryCacheTest, ADamagedOrRemovedEntryIsNotLoaded) {
    ProgramBinaryCache cache(folder_, "d");
    cache.store("vs", "fs", binary_);
    ASSERT_EQ(files().size(), 1u);
    // The path is kept so that the damage below lands on the very file that load looks up.
    const fs::path entry = files()[0];
    ProgramBinary out;
    fs::resize_file(entry, 10);  // cut inside the header
    EXPECT_FALSE(cache.load("vs", "fs", out));
    {
        // The header gives each part with its length: driver "d", then "vX" where "vs" is
        // expected, then "fs". The entry's contents must be compared, as its name alone would
        // match. The temporary stream closes at the end of the statement, so the text is on disk
        // before load reads it.
        std::ofstream(entry, std::ios::binary | std::ios::trunc)
            << "zvprog1;1:d2:vX2:fs" << std::string(8, '\1');
    }
    EXPECT_FALSE(cache.load("vs", "fs", out));  // another source under the same name
    // Stores a good entry again, so that the next miss comes from remove and not from the damage
    // above.
    cache.store("vs", "fs", binary_);
    cache.remove("vs", "fs");
    EXPECT_FALSE(cache.load("vs", "fs", out));
    EXPECT_TRUE(files().empty());
}

TEST_F(ProgramBinaryCacheTest, WithoutAFolderNothingIsKept) {
    ProgramBinaryCache cache("", "d");
    EXPECT_FALSE(cache.isEnabled());
    // Storing and loading on a disabled cache do nothing and report a miss, so callers need not
    // ask isEnabled first.
    cache.store("vs", "fs", binary_);
    ProgramBinary out;
    EXPECT_FALSE(cache.load("vs", "fs", out));
    EXPECT_TRUE(files().empty());
}

}  // namespace
