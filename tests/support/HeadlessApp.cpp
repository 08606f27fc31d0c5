/*
 * Puts the engine's singletons into a known state around each test and turns a test's gestures
 * into Director calls. SetUp points file access at the repository's resources and a fresh
 * temporary directory, then resets the Director and runs an empty scene; TearDown clears the
 * shared state again and drops the directory last. Time and touches both go through the Director:
 * tap and drag are built from the single touch calls with simulated frames stepped in between.
 */
#include "support/HeadlessApp.h"

#include <cstdlib>
#include <filesystem>

#include "AutoCompleteWindow.h"
#include "GameConfigManager.h"
#include "GameWindowOpener.h"
#include "SecureMapStorageUtils.h"
#include "TutorialManager.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/event/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/util/WallClock.h"

namespace zvtest {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so the template has to be a writable string and not a
    // literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    // The path ends in a slash, so file names can be appended directly. When mkdtemp fails, the
    // shared /tmp/ stands in, and the destructor must then leave it alone.
    path_ = p ? std::string(p) + "/" : std::string("/tmp/");
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (path_ != "/tmp/") std::filesystem::remove_all(path_, ec);
}

void HeadlessTest::SetUp() {
    using namespace engine;
    // The protected store opens its database in the writable directory: each test gets a fresh one.
    SecureMapStorageUtils::destroyInstance();
    dataDir_ = std::make_unique<TempDir>();
    auto* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
    fu->setSearchPaths({"res"});
    fu->setWritablePath(dataDir_->path());
    // Comes after setWritablePath, so that the reload runs with the new test's directory in place.
    SettingsStore::reload();
    // The packaged world catalogue, as the start-up chain loads it; a test may parse its own.
    WorldManager::getInstance()->initialize();
    auto* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(720, 1280));
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    d->runWithScene(Scene::create().get());
    // As the application does at launch: the managers open their windows through it.
    GameWindowOpener::install();
}

void HeadlessTest::TearDown() {
    using namespace engine;
    Director::getInstance()->reset();
    NotificationCenter::getInstance()->clear();
    WallClock::useRealTime();
    SettingsStore::reload();
    SecureMapStorageUtils::destroyInstance();
    // Last, because the store destroyed above keeps its database in this directory.
    dataDir_.reset();
}

void HeadlessTest::advance(float seconds) { engine::Director::getInstance()->advance(seconds); }
void HeadlessTest::touchDown(const engine::Vec2& p, int id) {
    engine::Director::getInstance()->handleTouchBegan(id, p);
}
void HeadlessTest::touchMove(const engine::Vec2& p, int id) {
    engine::Director::getInstance()->handleTouchMoved(id, p);
}
void HeadlessTest::touchUp(const engine::Vec2& p, int id) {
    engine::Director::getInstance()->handleTouchEnded(id, p);
}

void HeadlessTest::tap(const engine::Vec2& p) {
    touchDown(p);
    step();
    touchUp(p);
}

void HeadlessTest::drag(const engine::Vec2& a, const engine::Vec2& b, float seconds) {
    touchDown(a);
    // At least one frame, which also keeps the division below from dividing by zero. The default
    // 0.2 s gives 12 frames, and the move with i == frames lands on b before the finger lifts.
    int frames = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 1; i <= frames; ++i) {
        step();
        touchMove(a + (b - a) * (static_cast<float>(i) / frames));
    }
    touchUp(b);
}

void HeadlessTest::key(int keyCode) {
    engine::Director::getInstance()->handleKey(keyCode, true);
    engine::Director::getInstance()->handleKey(keyCode, false);
}

void HeadlessTest::tapCentre(const engine::Node* node) {
    if (!node) return;
    const engine::Size& s = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
}

bool HeadlessTest::acceptAutoComplete(float limit) {
    return answerWindow(&AutoCompleteWindow::getYesButton, limit);
}

engine::Scene* HeadlessTest::scene() const { return engine::Director::getInstance()->getRunningScene(); }

void markTutorialsShown(bool shown) {
    // "NO" stands for already shown, and an empty text for still to be shown.
    for (const char* key : TutorialManager::ONCE_ONLY_KEYS)
        GameConfigManager::getInstance()->setItem(key, shown ? "NO" : "");
}

}  // namespace zvtest
