// The headless game started on hostile files and stored values: each case must end with the game
// running to the end of its script, a log line that says what was wrong, and the player's progress
// still there wherever it could be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SecureMapStorageUtils.h"
#include "engine/io/FileUtils.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"

// The test runs the game program as a child process once for each entry in a table of damaged
// inputs. Every round gets its own directories, stores known progress, closes the store, applies
// the damage and starts the game with a script that dumps the scene tree and quits. The exit
// status, the log, the dumped tree and the reopened store then decide the result. The store is a
// singleton tied to the writable path, so it is destroyed before the game opens the same files and
// before the path moves on.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the player had before the attack.
const std::vector<std::pair<std::string, std::string>> kProgress = {
    {"user_id", "4242"},
    {"user_hard_currency", "1234"},
    {"user_energy", "7"},
    {"level_played_max", "1"},
    {"level1_result", R"({"level":1,"moves":90,"score":100,"stars":3,"win":true})"},
};

// Which of it must survive.
enum class Kept {
    ALL,             // every value
    ALL_BUT_RESULT,  // the attacked level result is gone, everything else is there
    NOTHING,         // the store itself was unreadable or unreachable
};

// Both paths end in a slash, because file names are appended to them directly.
struct Place {
    std::string data;       // the data directory the game is given
    std::string resources;  // a resource root whose res/ the case may change
};

// The same length and seed give the same bytes on every run, since the standard fixes the sequence
// of mt19937, so a failing case can be repeated exactly.
std::string bytesOf(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// Makes any missing parent directories and replaces what the file held. Binary mode lets random
// bytes through unchanged.
void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The file must be at least this many bytes long, because the subtraction is unsigned and would
// wrap round to an enormous size.
void cut(const std::string& path, uintmax_t bytes) { fs::resize_file(path, fs::file_size(path) - bytes); }

// The inner directory keeps the new one from being empty, so a plain remove of the path cannot
// clear it out of the way.
void replaceWithDirectory(const std::string& path) {
    fs::remove(path);
    fs::create_directories(path + "/inside");
}

// A stored value replaced through the store itself, as a damaged or hostile writer would leave it.
void storeValue(const Place& p, const std::string& key, const std::string& value) {
    // The path is set before the instance is fetched, so the store opens in this case's directory;
    // destroying it afterwards closes the file before the game opens it.
    engine::FileUtils::getInstance()->setWritablePath(p.data);
    SecureMapStorageUtils::getInstance()->setItem(key, value);
    SecureMapStorageUtils::destroyInstance();
}

// A resource root whose res/ mirrors the repository's through links, except along the paths a case
// replaces, which are real directories and copies (so a file written there never reaches the repository).
void mirrorResources(const fs::path& from, const fs::path& to, const std::vector<fs::path>& opened) {
    // With level/level1.json opened, level becomes a real directory holding a copy of level1.json,
    // while everything beside that file stays a link. Linking keeps each case cheap, as only the
    // opened files are copied.
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        std::vector<fs::path> deeper;
        bool open = false;
        for (const auto& o : opened) {
            // The first part of an opened path decides whether it concerns this entry: "level" for
            // level/level1.json.
            if (*o.begin() != name) continue;
            open = true;
            // Removes the part just matched: level/level1.json leaves level1.json for the next
            // call down. A path that ends at this entry leaves "." and asks for nothing deeper.
            if (fs::path rest = o.lexically_relative(name); rest != ".") deeper.push_back(rest);
        }
        if (!open)
            fs::create_symlink(entry.path(), to / name);
        else if (entry.is_directory())
            mirrorResources(entry.path(), to / name, deeper);
        else
            fs::copy_file(entry.path(), to / name);
    }
}

// Replaces a packaged file of the case's own resource root, after making sure it is a copy.
void replaceResource(const Place& p, const std::string& rel, const std::string& text) {
    const fs::path target = p.resources + rel;
    // canonical() follows links, so a parent directory that is itself a link resolves to its real
    // place outside the root and fails the prefix test below. The target is not resolved, so that
    // a link in its place can still be recognised and refused.
    const fs::path parent = fs::canonical(target.parent_path());
    const fs::path root = fs::canonical(p.resources);
    if (fs::is_symlink(target) || parent.string().rfind(root.string(), 0) != 0)
        throw std::runtime_error("refusing to write outside the test's resources: " + target.string());
    fs::remove(target);
    write(target.string(), text);
}

// A million nested arrays, far too deep for a parser that calls itself once per level. It is also
// about a megabyte long, so level1_result is refused for its size first; a separate row uses 3000
// brackets to get past that limit and reach the nesting check.
const std::string kDeep = std::string(1000000, '[');
// Forty mebibytes of blanks before a valid empty object, so that size alone is the reason to
// refuse it.
const std::string kHuge = std::string(40u << 20, ' ') + "{}";

// The damage is applied after the progress is written and the store closed, and before the game
// starts. The last two fields have defaults, so a row can stop at kept, but one that sets showsMap
// must also spell out startLevel.
struct Attack {
    const char* name;
    std::function<void(const Place&)> apply;
    const char* logged;  // part of the line the game must print
    Kept kept;
    bool startLevel = false;  // start level 1 at once, so its file is read to deal it
    bool showsMap = true;     // without a world catalogue there is no map to hand over to
};

// Each row of random bytes has its own seed, from 1 to 6. For the JSON inputs among them the text
// to look for stops at the opening bracket, because the reason that follows depends on the bytes.
const Attack kAttacks[] = {
    // The protected store.
    {"data.db cut inside its last page", [](const Place& p) { cut(p.data + "data.db", 200); }, "was damaged",
     Kept::ALL},
    {"data.db random bytes",
     [](const Place& p) { write(p.data + "data.db", bytesOf(fs::file_size(p.data + "data.db"), 1)); },
     "was damaged", Kept::NOTHING},
    {"data.db a directory", [](const Place& p) { replaceWithDirectory(p.data + "data.db"); },
     "data.db cannot be opened", Kept::NOTHING},
    // The settings store.
    {"settings_store.json cut short",
     [](const Place& p) { write(p.data + "settings_store.json", R"({"key_level_cont)"); },
     "settings_store.json is damaged (not JSON", Kept::ALL},
    {"settings_store.json random bytes",
     [](const Place& p) { write(p.data + "settings_store.json", bytesOf(4096, 2)); },
     "settings_store.json is damaged (", Kept::ALL},
    {"settings_store.json deep nesting", [](const Place& p) { write(p.data + "settings_store.json", kDeep); },
     "settings_store.json is damaged (nested deeper", Kept::ALL},
    {"settings_store.json huge file", [](const Place& p) { write(p.data + "settings_store.json", kHuge); },
     "settings_store.json is damaged (too large", Kept::ALL},
    {"settings_store.json a huge number",
     [](const Place& p) {
         // The grammar is valid, but the number lies beyond the range of a double, which ends near
         // 1.8e308, so the parser itself reports the error.
         write(p.data + "settings_store.json", R"({"key_level_continus_win_count":1e999})");
     },
     "settings_store.json is damaged (not JSON (Number too big", Kept::ALL},
    {"settings_store.json wrong type", [](const Place& p) { write(p.data + "settings_store.json", "[1,2]"); },
     "settings_store.json is damaged (not an object", Kept::ALL},
    {"settings_store.json a directory",
     [](const Place& p) { replaceWithDirectory(p.data + "settings_store.json"); },
     "settings_store.json is not a file", Kept::ALL},
    // The deployment settings.
    {"settings.json deep nesting", [](const Place& p) { write(p.data + "settings.json", kDeep); },
     "settings.json is refused (", Kept::ALL},
    {"settings.json a NUL in a name",
     [](const Place& p) {
         // In a raw string the escape stays as six plain characters, so the file holds no NUL
         // byte. It appears only once the parser decodes the name, which C string functions would
         // then read as ending at store_key.
         write(p.data + "settings.json", R"({"store_key\u0000":"00112233445566778899AABBCCDDEEFF"})");
     },
     "settings.json is refused (a member name holds a control character", Kept::ALL},
    {"settings.json random bytes", [](const Place& p) { write(p.data + "settings.json", bytesOf(300, 3)); },
     "settings.json is refused (", Kept::ALL},
    {"settings.json huge file", [](const Place& p) { write(p.data + "settings.json", kHuge); },
     "settings.json is refused (too large", Kept::ALL},
    {"settings.json a directory", [](const Place& p) { replaceWithDirectory(p.data + "settings.json"); },
     "settings.json is not a file", Kept::ALL},
    // A downloaded level pack, and the packaged one.
    {"downloaded level1.json deep nesting",
     [](const Place& p) { write(p.data + "level/level1.json", kDeep); },
     "level1.json is refused (nested deeper", Kept::ALL, true},
    {"downloaded level1.json cut short",
     [](const Place& p) { write(p.data + "level/level1.json", R"({"levelConfigs":{"level1":{"cards":[)"); },
     "level1.json is refused (not JSON", Kept::ALL, true},
    {"downloaded level1.json random bytes",
     [](const Place& p) { write(p.data + "level/level1.json", bytesOf(10000, 4)); },
     "level1.json is refused (", Kept::ALL, true},
    {"downloaded level1.json huge file", [](const Place& p) { write(p.data + "level/level1.json", kHuge); },
     "level1.json is refused (too large", Kept::ALL, true},
    {"downloaded level1.json wrong type",
     [](const Place& p) { write(p.data + "level/level1.json", R"({"levelConfigs":[1]})"); },
     "level1.json is refused (no levelConfigs object", Kept::ALL, true},
    {"downloaded level1.json a directory",
     [](const Place& p) { replaceWithDirectory(p.data + "level/level1.json"); },
     "level1.json is refused (not a file", Kept::ALL, true},
    {"packaged level1.json deep nesting",
     [](const Place& p) { replaceResource(p, "res/level/level1.json", kDeep); },
     "level1.json is refused (nested deeper", Kept::ALL, true},
    // The world catalogue.
    {"worlds.json deep nesting",
     [](const Place& p) { replaceResource(p, "res/map/worlds/worlds.json", R"({"worlds":)" + kDeep); },
     "the world catalogue cannot be read (nested deeper", Kept::ALL, false, false},
    {"worlds.json random bytes",
     [](const Place& p) { replaceResource(p, "res/map/worlds/worlds.json", bytesOf(2000, 5)); },
     "the world catalogue cannot be read (", Kept::ALL, false, false},
    // Stored values.
    {"level1_result deep nesting", [](const Place& p) { storeValue(p, "level1_result", kDeep); },
     "level1_result is refused (too large", Kept::ALL_BUT_RESULT},
    {"level1_result nesting under the size cap",
     [](const Place& p) { storeValue(p, "level1_result", std::string(3000, '[')); },
     "level1_result is refused (nested deeper", Kept::ALL_BUT_RESULT},
    {"level1_result a huge number",
     [](const Place& p) { storeValue(p, "level1_result", R"({"stars":1e400,"win":true})"); },
     "level1_result is refused (not JSON (Number too big", Kept::ALL_BUT_RESULT},
    {"level1_result wrong type", [](const Place& p) { storeValue(p, "level1_result", "[3]"); },
     "level1_result is refused (not an object", Kept::ALL_BUT_RESULT},
    {"key_msg_saved_info deep nesting", [](const Place& p) { storeValue(p, "key_msg_saved_info", kDeep); },
     "the saved-message index is refused (nested deeper", Kept::ALL},
    {"key_msg_saved_info random bytes",
     [](const Place& p) { storeValue(p, "key_msg_saved_info", bytesOf(500, 6)); },
     "the saved-message index is refused (", Kept::ALL},
    {"key_msg_saved_info wrong type", [](const Place& p) { storeValue(p, "key_msg_saved_info", "[]"); },
     "the saved-message index is not an object", Kept::ALL},
    {"energy_generation_system_time the smallest 64-bit number",
     [](const Place& p) { storeValue(p, "energy_generation_system_time", "-9223372036854775808"); },
     "the stored regrowth time -9223372036854775808 is not a time", Kept::ALL},
    {"energy_generation_system_time the largest 64-bit number",
     [](const Place& p) { storeValue(p, "energy_generation_system_time", "9223372036854775807"); },
     "the stored regrowth time 9223372036854775807 is not a time", Kept::ALL},
    // The data directory itself.
    {"the data directory is a file",
     [](const Place& p) {
         // The whole directory goes, and the stored progress with it. The closing slash is cut off
         // so that the path names a file where the directory was.
         fs::remove_all(p.data);
         write(p.data.substr(0, p.data.size() - 1), "not a directory");
     },
     "cannot be opened", Kept::NOTHING},
};

// An unset variable and an empty one both fall back to the path built into the test.
std::string gamePath() {
    const char* other = std::getenv("ZV_RELIABILITY_GAME");  // to run the same table against another build
    return other && *other ? other : ZV_GAME_PATH;
}

// The initial values describe a game that never started; finished becomes true only when a
// readable tree has been found.
struct GameRun {
    int status = -1;
    std::string log;
    bool finished = false;
    std::string scene;                               // the running scene's type at the end
    std::vector<std::string> goldShown, livesShown;  // the texts on the map's gold and lives buttons
};

// The texts of every label below a node.
void collectTexts(const rapidjson::Value& node, std::vector<std::string>& out) {
    // A node's own text comes before those of its children, so the list follows the order of the
    // tree. Each member is looked up and its type tested first, because rapidjson asserts on a
    // missing member or a wrong type.
    if (node.HasMember("text") && node["text"].IsString()) out.emplace_back(node["text"].GetString());
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray()) collectTexts(child, out);
}

// The label texts below the first node of that name.
bool textsBelow(const rapidjson::Value& node, const char* name, std::vector<std::string>& out) {
    // The search goes depth first and ends at the first node of that name, even if it holds no
    // text; later nodes with the same name are not looked at.
    if (node.HasMember("name") && node["name"].IsString() && std::string(node["name"].GetString()) == name) {
        collectTexts(node, out);
        return true;
    }
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray())
            if (textsBelow(child, name, out)) return true;
    return false;
}

void readTree(const std::string& path, GameRun& run) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    rapidjson::Document tree;
    tree.Parse(text.c_str(), text.size());
    // A missing, empty or half-written dump does not parse to an object, so the run stays marked
    // as not finished.
    if (!tree.IsObject()) return;
    run.finished = true;
    if (tree.HasMember("type") && tree["type"].IsString()) run.scene = tree["type"].GetString();
    textsBelow(tree, "button_gold", run.goldShown);
    textsBelow(tree, "button_lives", run.livesShown);
}

// Compares whole labels, so a balance of 12345 does not pass for 1234.
bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Returns only after the child has ended or could not be started. The work directory receives the
// script, the log and the tree, so it must belong to one case alone.
GameRun runGame(const Place& place, const std::string& work, bool startLevel) {
    const std::string script = work + "script.txt";
    // The dump comes just before the quit, so a complete tree shows that the script got that far.
    write(script, "wait 2\ndump " + work + "tree.json\nquit\n");
    std::vector<std::string> args = {gamePath(), "--headless", "--script", script, "--data-dir", place.data};
    if (startLevel) args.insert(args.end(), {"--level", "1"});
    // Every service address leads to this machine, so no case depends on a real server or reaches
    // one.
    std::vector<std::string> env = {"ZOVAVEZAD_NETWORK_STATUS=0",
                                    "ZOVAVEZAD_RESOURCE_ROOT=" + place.resources,
                                    "ZOVAVEZAD_GAME_URL=http://127.0.0.1:9",
                                    "ZOVAVEZAD_SIGNON_URL=http://127.0.0.1:9",
                                    "ZOVAVEZAD_PAY_URL=http://127.0.0.1:9",
                                    "ZOVAVEZAD_CONTENT_HOST=http://127.0.0.1:9",
                                    "ZOVAVEZAD_INSTALL_URL=http://127.0.0.1:9"};
    // The rest of the caller's environment is passed on, but its own ZOVAVEZAD_ variables are left
    // out so that they cannot compete with those set above.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ZOVAVEZAD_", 0) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    // The pointers lead into the strings held by args and env, so neither list may change from
    // here until the spawn. Both arrays end in null, as posix_spawn requires.
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string logPath = work + "game.log";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Errors go to the same log as normal output. This has to follow the opening of the log on
    // descriptor 1, or descriptor 2 would copy the test's own output instead.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    GameRun run;
    pid_t child = -1;
    const int spawned = posix_spawn(&child, args[0].c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // The run goes back with status -1, an empty log and no tree, so the caller's checks fail and
    // say so.
    if (spawned != 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG the call gives 0 while the child is still running, and anything else ends the
    // loop. The short sleep below keeps the polling from using up a processor.
    while (waitpid(child, &run.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A game that hangs is killed after 60 seconds and then waited for without a time
            // limit, so that no dead process remains and the status shows the signal.
            kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Read only now that the child has ended, so neither the log nor the tree is still being
    // written.
    std::ifstream in(logPath);
    run.log.assign(std::istreambuf_iterator<char>(in), {});
    readTree(work + "tree.json", run);
    return run;
}

// The status that waitpid fills in has to be decoded by these macros. The -1 of a game that was
// never started is neither a signal nor an exit and comes out as "status -1".
std::string describe(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

// A failed assertion leaves the test body at once, perhaps with the store still open, so closing
// it here keeps it from reaching the next test.
class HostileInputTest : public ::testing::Test {
protected:
    void TearDown() override {
        SecureMapStorageUtils::destroyInstance();
        engine::WallClock::useRealTime();
    }
};

TEST_F(HostileInputTest, EveryAttackEndsWithTheGameRunningALogLineAndTheReadableProgressKept) {
    zvtest::TempDir root;
    const fs::path repoRes = fs::path(ZV_SOURCE_ROOT) / "res";
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
    files->setSearchPaths({"res"});
    int index = 0;
    for (const Attack& attack : kAttacks) {
        SCOPED_TRACE(attack.name);
        // A numbered directory for each case, "1/" for the first, so nothing one case damages can
        // be seen by another.
        const std::string work = root.path() + std::to_string(++index) + "/";
        Place place{work + "data/", work + "resources/"};
        mirrorResources(repoRes, place.resources + "res", {"level/level1.json", "map/worlds/worlds.json"});

        // The player's progress, written through the store and closed, as a game that ended would.
        fs::create_directories(place.data);
        files->setWritablePath(place.data);
        auto* store = SecureMapStorageUtils::getInstance();
        ASSERT_TRUE(store->isReady());
        for (const auto& [key, value] : kProgress) store->setItem(key, value);
        // Set to the present so that no time for regrowth has gone by, and the map should still
        // show the 7 lives stored above.
        store->setItem("energy_generation_system_time", std::to_string(engine::WallClock::nowSeconds()));
        SecureMapStorageUtils::destroyInstance();
        write(place.data + "settings_store.json", R"({"key_level_continus_win_count":2,"user_id":"4242"})");

        attack.apply(place);
        const GameRun run = runGame(place, work, attack.startLevel);
        // Prints one line for each case whether it passes or not, so a run can be read as a table.
        // A dash stands for a button whose texts were not found.
        std::printf("%-58s %-22s %-16s gold %s lives %s\n", attack.name, describe(run.status).c_str(),
                    run.finished ? run.scene.c_str() : "(no end)",
                    run.goldShown.empty() ? "-" : run.goldShown.front().c_str(),
                    run.livesShown.size() < 2 ? "-" : run.livesShown.back().c_str());
        if (const size_t at = run.log.find(attack.logged); at != std::string::npos) {
            const size_t start = run.log.rfind('\n', at) + 1;  // npos + 1 is the text's start
            // If the match is on a last line without a line break, find gives npos and the length
            // becomes huge, which substr cuts back to the end of the text.
            std::printf("    %s\n", run.log.substr(start, run.log.find('\n', at) - start).c_str());
        }
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << describe(run.status) << "\n"
                                                                           << run.log;
        EXPECT_TRUE(run.finished) << run.log;
        // Under the sanitizers, undefined behaviour in the game shows in its log.
        EXPECT_EQ(run.log.find("runtime error:"), std::string::npos) << run.log;
        // Surviving is not enough: the game must also name what it refused, which is how a case
        // proves that the damage was actually met.
        EXPECT_NE(run.log.find(attack.logged), std::string::npos) << "expected \"" << attack.logged << "\"\n"
                                                                  << run.log;

        // These cases lose the store itself, so there is no earlier progress to look for on the
        // map or on disk.
        if (attack.kept == Kept::NOTHING) continue;
        // The game itself shows the player's values, and they are still stored.
        if (attack.showsMap) {
            // The game finished on its map scene, and the gold and lives it shows there are the
            // values stored before the damage.
            EXPECT_EQ(run.scene, "GamePlayScene");
            EXPECT_TRUE(shows(run.goldShown, "1234")) << testing::PrintToString(run.goldShown);
            EXPECT_TRUE(shows(run.livesShown, "7")) << testing::PrintToString(run.livesShown);
        }
        // The store is opened afresh after the game has ended, so the values compared are those on
        // disk, including anything the game wrote while it ran.
        files->setWritablePath(place.data);
        store = SecureMapStorageUtils::getInstance();
        ASSERT_TRUE(store->isReady());
        for (const auto& [key, value] : kProgress) {
            // Only the replaced level result is excused; the other four values must be exactly as
            // written.
            if (key == "level1_result" && attack.kept == Kept::ALL_BUT_RESULT) continue;
            EXPECT_EQ(store->getItem(key), value) << key;
        }
        // Closed before the next round points the writable path at another directory.
        SecureMapStorageUtils::destroyInstance();
    }
}

}  // namespace
