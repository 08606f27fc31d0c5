/*
 * Sends binary message records to the services over HTTP and keeps posted ones in storage until
 * the server answers 200. A JSON index maps each message id to the storage key of its body, and a
 * separate value holds the total size of the bodies. `sendAndSaveMsg` sends and stores,
 * `onHttpRequestCompleted` hands the answer to a waiting handler or else removes the delivered
 * message, and a timer resends what is left. All sends share the table of messages on their way,
 * so an id is not sent twice at once.
 */
#include "NetworkManager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "BuildSettings.h"
#include "DBUtils.h"
#include "DeploymentSettings.h"
#include "DeviceInfo.h"
#include "GameAuxiliary.h"
#include "InAppEventManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Base64.h"
#include "engine/util/JsonReader.h"

using RidazoredIvu::ByteVector;
using RidazoredIvu::SERVICE;

namespace {

// These names are the storage format: renaming one loses the values already saved under it. The
// delay samples are in the settings store, the other values in the secure map storage; `kTimerKey`
// only names the timer.
const char* kKeyMsgId = "key_msg_id";
const char* kKeyBearerToken = "key_user_bearer_token";
const char* kKeySavedInfo = "key_msg_saved_info";
const char* kKeySavedSize = "key_msg_saved_size";
const char* kKeyDelayInfo = "key_msg_delay_info";
const char* kTimerKey = "postMsgScheduler";
// Every body is the binary record; without this the HTTP client would announce a form post, which
// servers parse as form fields and refuse beyond a few kilobytes.
const char* kContentTypeLine = "Content-Type:application/octet-stream";

/// Statuses that say the server will never take this message as it is: resending it on every timer run
/// would only repeat the refusal.
bool isPermanentRefusal(long status) { return status == 400 || status == 413; }

SecureMapStorageUtils* store() { return SecureMapStorageUtils::getInstance(); }

int64_t now() { return GameAuxiliary::getTimeInMilliseconds(); }

/// Leading decimal digits of a stored number; anything else counts as 0.
int64_t parseInt(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

int64_t readSavedSize() { return parseInt(store()->getItem(kKeySavedSize)); }

// The priority is part of the key, so it can be read back from the index alone. Id 7 gives
// "key_msg_saved_7" or "key_msg_saved_high_pri_7".
std::string storageKey(int id, bool high) {
    char buf[64];
    std::snprintf(buf, sizeof buf, high ? "key_msg_saved_high_pri_%d" : "key_msg_saved_%d", id);
    return buf;
}

/// The saved-message index, parsed; the document is not an object when the text is missing or broken.
rapidjson::Document readIndex() {
    // A new document is null, which is how `initialize` tells an empty store, replaced without a
    // log line, from an index of the wrong kind.
    rapidjson::Document doc;
    std::string text = store()->getItem(kKeySavedInfo);
    std::string why;
    // A flat object of message ids; the cap is far above what the saved-size limit lets it reach.
    if (!text.empty() && !engine::parseJson(text, doc, {16u << 20, 4}, &why))
        engine::log("NetworkManager: the saved-message index is refused (%s)", why.c_str());
    return doc;
}

void writeIndex(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    doc.Accept(writer);
    store()->setItem(kKeySavedInfo, std::string(buf.GetString(), buf.GetSize()));
}

/// A member name that is a message id in decimal.
bool parseId(const char* text, int& id) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The whole name has to be a number: "12" is accepted, "12a" and "" are not. The range test
    // comes before the cast to int.
    if (!end || end == text || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    id = static_cast<int>(v);
    return true;
}

/// The body key an index entry may name: the message's own, so a damaged index cannot point the queue
/// at (and, once answered, delete) any other stored value.
bool isBodyKeyOf(int id, const std::string& key) {
    return key == storageKey(id, false) || key == storageKey(id, true);
}

// Both conversions go by length, not by a closing zero, so zero bytes in a record are kept.
std::string bytesToText(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }
ByteVector textToBytes(const std::string& text) { return ByteVector(text.begin(), text.end()); }

}  // namespace

NetworkManager* NetworkManager::getInstance() {
    // Made at the first call and never deleted, so an answer that comes late still finds it.
    static NetworkManager* instance = new (std::nothrow) NetworkManager();
    return instance;
}

// Counting the token's age from the start means a refused request right after the start does not
// trigger a refresh.
NetworkManager::NetworkManager() : tokenTime_(now()) {}

// Clears what is held in memory only: saved messages, the last id and the token stay in storage.
// Waiting handlers are dropped without being called, while the address overrides and the sign-on
// listener stay as they are.
void NetworkManager::reset() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    ready_ = false;
    pending_.clear();
    handlers_.clear();
    refused_.clear();
    refreshing_ = false;
    tokenTime_ = now();
    headers_.clear();
}

bool NetworkManager::initialize() {
    updateHttpUserHeaders();
    rapidjson::Document index = readIndex();
    if (!index.IsObject()) {
        // Bodies an unreadable index pointed at can no longer be found; start a clean index.
        if (!index.IsNull())
            engine::log("NetworkManager: the saved-message index is not an object; starting a clean one");
        // Index and size are written as a pair, because the size has to describe the bodies the
        // index names.
        DBUtils::getInstance()->beginDB();
        store()->setItem(kKeySavedInfo, "{}");
        store()->setItem(kKeySavedSize, "0");
        DBUtils::getInstance()->commitDB();
    }
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // A repeated `initialize` keeps the running timer instead of adding a second one.
    if (!scheduler->isScheduled(kTimerKey, this)) {
        scheduler->schedule([this](float dt) { postMsgScheduler(dt); }, this, RESEND_INTERVAL,
                            engine::Scheduler::REPEAT_FOREVER, RESEND_FIRST_DELAY, false, kTimerKey);
    }
    ready_ = true;
    return true;
}

// Nothing stored counts as 0, so the first id is 1. The new id is stored before it is returned, so
// a restart does not hand it out again. Returns 0 when the ids have run out.
int NetworkManager::getNextMsgID() {
    const int64_t last = parseInt(store()->getItem(kKeyMsgId));
    if (last >= INT_MAX) {
        // Wrapping around would hand out ids the server already holds.
        ENGINE_ASSERT_LOG("NetworkManager::getNextMsgID", "the message ids are used up");
        return 0;
    }
    // A stored value below the int range is raised to `INT_MIN`, so the cast keeps its value;
    // adding 1 cannot overflow, since `INT_MAX` was turned away above.
    const int id = static_cast<int>(std::max<int64_t>(last, INT_MIN)) + 1;
    setMsgID(id);
    return id;
}

void NetworkManager::setMsgID(int id) { store()->setItem(kKeyMsgId, std::to_string(id)); }

// Only ever raises the stored id. With 50 stored, a server value of 80 makes the next id 81, while
// 30 changes nothing and returns false.
bool NetworkManager::adoptServerMsgID(uint64_t lastMsgId) {
    const int64_t stored = parseInt(store()->getItem(kKeyMsgId));
    // Compared as unsigned, before the cast, so a huge value cannot turn negative and pass for a
    // small one.
    if (lastMsgId > static_cast<uint64_t>(INT_MAX)) {
        engine::log("NetworkManager: the server's last message id %llu does not fit; keeping %lld",
                    static_cast<unsigned long long>(lastMsgId), static_cast<long long>(stored));
        return false;
    }
    if (static_cast<int64_t>(lastMsgId) <= stored) return false;
    setMsgID(static_cast<int>(lastMsgId));
    return true;
}

// Sends a message at once and keeps a copy for the timer. The limit is compared with the total
// before this message, so the total may end above it by the last body. With an unreadable index
// the message still goes out once but is not kept.
void NetworkManager::sendAndSaveMsg(int id, const ByteVector& bytes, Priority priority) {
    DBUtils::getInstance()->beginDB();
    int64_t size = readSavedSize();
    if (size > SAVED_SIZE_LIMIT - 1) {
        if (priority != PRIORITY_HIGH) {
            // Over the limit a normal message still goes out once, but is not kept.
            httpSendMsg(id, bytes, false);
            DBUtils::getInstance()->commitDB();
            return;
        }
        // A high-priority message makes room by removing older ones, and the smaller total is
        // carried on below.
        size = onSavedMsgExceedLimit();
    }
    httpSendMsg(id, bytes, false);
    rapidjson::Document index = readIndex();
    if (index.IsObject()) {
        std::string name = std::to_string(id);
        std::string key = storageKey(id, priority == PRIORITY_HIGH);
        auto& alloc = index.GetAllocator();
        // `AddMember` does not look for an existing name, so without this an id saved again would
        // stand in the index twice.
        index.RemoveMember(name.c_str());
        // Both strings are copied into the document's allocator, since the locals end before the
        // document does.
        index.AddMember(rapidjson::Value(name.c_str(), alloc), rapidjson::Value(key.c_str(), alloc), alloc);
        writeIndex(index);
        store()->setItem(key, bytesToText(bytes));
        store()->setItem(kKeySavedSize, std::to_string(size + static_cast<int64_t>(bytes.size())));
    }
    DBUtils::getInstance()->commitDB();
}

void NetworkManager::httpSendMsg(int id, const ByteVector& bytes, bool immediate) {
    if (pending_.count(id)) return;  // the same message is already on its way
    // Marks the id as on its way and gives the start for the delay. Any answer clears it, a failed
    // one too, which lets the timer try again.
    pending_[id] = now();
    QelSerDes_STL::MessageHeader header(bytes);
    auto request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    // The service comes from the message name in the record's own header, so a resent body finds
    // its server without extra stored data.
    request->setUrl(getServiceBaseUrl(RidazoredIvu::getServiceForName(header.Name)));
    std::vector<std::string> lines = headers_;
    lines.push_back(kContentTypeLine);
    request->setHeaders(lines);
    request->setRequestData(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Captures nothing and asks for the instance when the answer arrives.
    request->setResponseCallback([](engine::HttpClient* client, engine::HttpResponse* response) {
        NetworkManager::getInstance()->onHttpRequestCompleted(client, response);
    });
    if (immediate) {
        engine::HttpClient::getInstance()->sendImmediate(request.get());
    } else {
        engine::HttpClient::getInstance()->send(request.get());
    }
}

// Sorts an answer into three cases: no HTTP reply, status 200, and any other status. A message
// counts as posted when no handler waits for its id; such a message leaves storage only on 200.
void NetworkManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return;
    const auto& sent = response->getHttpRequest()->getRequestData();
    // The id is read back from the bytes that were sent, so the answer need not carry it.
    QelSerDes_STL::MessageHeader header(ByteVector(sent.begin(), sent.end()));
    int id = static_cast<int>(static_cast<uint32_t>(header.MsgId));

    int64_t delay = 0;
    // After a `reset` the id is no longer listed and the delay stays 0.
    if (auto it = pending_.find(id); it != pending_.end()) {
        delay = now() - it->second;
        pending_.erase(it);
    }
    auto answerHandler = [&](bool success, const ByteVector& body) {
        auto it = handlers_.find(id);
        if (it == handlers_.end()) return false;
        // Moved out and erased before the call, so the handler can send messages and register
        // handlers of its own without upsetting this lookup.
        ResponseHandler handler = std::move(it->second);
        handlers_.erase(it);
        handler(success, body, response->getErrorBuffer());
        return true;
    };

    if (!response->isSucceed()) {
        answerHandler(false, {});  // a posted message stays saved for the timer
        return;
    }
    storeRequestDelayInfo(delay);
    if (response->getResponseCode() == 200) {
        const auto& data = response->getResponseData();
        if (!answerHandler(true, ByteVector(data.begin(), data.end()))) removeMsg(id);
        return;
    }
    long code = response->getResponseCode();
    // Several refused requests close together lead to one refresh: `refreshing_` holds back the
    // others while it runs, and the token's age does so after it succeeded. The refused post stays
    // saved, so the timer can send it with the new token.
    if ((code == 401 || code == 403) && now() - tokenTime_ > TOKEN_REFRESH_SPACING_MS) refreshUserToken();
    // The handler has to be called for every status that gets here, so it stands first in the
    // condition. `insert` reports true only for a new id, which keeps the log to one line per
    // message.
    if (!answerHandler(false, {}) && isPermanentRefusal(code) && refused_.insert(id).second) {
        // Kept, in case a later server version takes it, but not offered again before the next start.
        engine::log(
            "NetworkManager: the server refused message %d (%s, %zu bytes) with status %ld; it stays "
            "saved and is offered again at the next start",
            id, header.Name.c_str(), sent.size(), code);
    }
}

// Takes a message out of the index and its body out of storage, and returns the total size that
// remains. An unknown id changes nothing.
int64_t NetworkManager::removeMsg(int id) {
    int64_t size = readSavedSize();
    rapidjson::Document index = readIndex();
    std::string name = std::to_string(id);
    if (!index.IsObject() || !index.HasMember(name.c_str())) return size;
    const rapidjson::Value& keyValue = index[name.c_str()];
    // Copied, because the value it comes from ends with `RemoveMember` below.
    std::string key = keyValue.IsString() ? keyValue.GetString() : std::string();
    if (!key.empty() && isBodyKeyOf(id, key)) {
        // The length is taken before the body is removed, as this is the amount the total goes
        // down by.
        int64_t length = static_cast<int64_t>(store()->getItem(key).size());
        store()->removeItem(key);
        // Held at 0 if the stored total is too small: 100 less a body of 120 gives 0.
        size = std::max<int64_t>(0, size - length);
    }
    index.RemoveMember(name.c_str());
    writeIndex(index);
    store()->setItem(kKeySavedSize, std::to_string(size));
    return size;
}

// Removes saved messages until the total is below the limit, and returns that total. Normal ones
// go first, then high-priority ones, each group from its lowest id. With normal 9 and 4 and high
// 2, the order is 4, 9, 2, stopping as soon as there is room.
int64_t NetworkManager::onSavedMsgExceedLimit() {
    int64_t size = readSavedSize();
    rapidjson::Document index = readIndex();
    if (!index.IsObject()) return size;
    std::vector<int> normal, high;
    for (auto it = index.MemberBegin(); it != index.MemberEnd(); ++it) {
        int id = 0;
        if (!parseId(it->name.GetString(), id)) continue;
        std::string key = it->value.IsString() ? it->value.GetString() : std::string();
        (key.find("high_pri") != std::string::npos ? high : normal).push_back(id);
    }
    std::sort(normal.begin(), normal.end());
    std::sort(high.begin(), high.end());
    for (const auto* group : {&normal, &high}) {
        for (int id : *group) {
            size = removeMsg(id);
            if (size <= SAVED_SIZE_LIMIT - 1) return size;
        }
    }
    return size;
}

// Resends saved messages, lowest ids first and at most `RESEND_PER_RUN` in one run. Messages still
// on their way take a place in the run, but `httpSendMsg` does not send them again.
void NetworkManager::postMsgScheduler(float) {
    rapidjson::Document index = readIndex();
    if (!index.IsObject()) return;
    std::vector<int> ids;
    for (auto it = index.MemberBegin(); it != index.MemberEnd(); ++it) {
        int id = 0;
        if (parseId(it->name.GetString(), id)) ids.push_back(id);
    }
    // Refused messages take no place in a run, so they cannot hold back the ones behind them.
    std::erase_if(ids, [this](int id) { return refused_.count(id) != 0; });
    std::sort(ids.begin(), ids.end());
    if (ids.size() > static_cast<size_t>(RESEND_PER_RUN)) ids.resize(RESEND_PER_RUN);
    for (int id : ids) {
        std::string name = std::to_string(id);
        // `index` is a copy read at the start; `removeMsg` below changes the stored one, so this
        // loop is not disturbed.
        if (!index.HasMember(name.c_str()) || !index[name.c_str()].IsString()) continue;
        const std::string key = index[name.c_str()].GetString();
        std::string body = isBodyKeyOf(id, key) ? store()->getItem(key) : std::string();
        if (body.empty()) {
            // An index entry whose body is gone can never be delivered; drop it instead of sending nothing.
            removeMsg(id);
            continue;
        }
        httpSendMsg(id, textToBytes(body), false);
    }
}

// Builds the shared header lines anew. Each request copies them when it is sent, so a change of
// token reaches later requests only.
void NetworkManager::updateHttpUserHeaders() {
    headers_.clear();
    // "User-Agent:ANDROID V1.0.7 C1, <model>, stock, <os>": single spaces first, then comma and space.
    headers_.push_back(std::string("User-Agent:") + "ANDROID" + " " + build_settings::kVersion + " " + "C" +
                       std::to_string(build_settings::kPlatform) + ", " + DeviceInfo::getDeviceModel() +
                       ", " + (DeviceInfo::isJailbroken() ? "root" : "stock") + ", " +
                       DeviceInfo::getOSVersion());
    std::string token = store()->getItem(kKeyBearerToken);
    if (!token.empty()) headers_.push_back("Authorization:Basic " + engine::base64Encode(token));
}

void NetworkManager::setBearerToken(const std::string& token) {
    tokenTime_ = now();
    // Stored first, because `updateHttpUserHeaders` reads the token back from storage.
    store()->setItem(kKeyBearerToken, token);
    updateHttpUserHeaders();
}

// Signs the device on again to get a new token, one attempt at a time. The answer goes through the
// callback to the listener and then to `setBearerToken`; a failed or unusable answer leaves the
// old token in place.
void NetworkManager::refreshUserToken() {
    if (refreshing_) return;
    RidazoredIvu::DeviceIdInfo info = DeviceInfo::createDeviceIdInfo();
    if (!DeviceInfo::hasDeviceKey(info)) {
        engine::log("NetworkManager: token refresh skipped: the host gives no device identity");
        return;
    }
    info.Time = now();
    // Set before sending, so that a callback clearing it cannot be overwritten afterwards.
    refreshing_ = true;
    bool sent = sendMessage<RidazoredIvu::SODevLogin>(
        info, [this](bool success, const RidazoredIvu::LoginResult& result, const std::string&) {
            refreshing_ = false;
            if (!success || !isUsableSignOn(result)) return;
            if (signOnListener_)
                signOnListener_(result);
            else
                engine::log("NetworkManager: a refreshed sign-on has no listener to keep its account number");
            setBearerToken(result.Token);
        });
    if (!sent) {
        // With nothing sent, no callback will come to clear the flag, and later refreshes would be
        // blocked.
        refreshing_ = false;
        return;
    }
    sendSignOnEvent(info);
}

bool NetworkManager::isUsableSignOn(const RidazoredIvu::LoginResult& result) {
    return result.UserId != 0 && !result.Token.empty();
}

void NetworkManager::sendSignOnEvent(const RidazoredIvu::DeviceIdInfo& info) {
    InAppEventManager::sendInAppEvent("SODevLogin", {{"Time", std::to_string(info.Time)},
                                                     {"AppId", std::to_string(info.AppId)},
                                                     {"VendorId", info.VendorId},
                                                     {"OpenId", info.OpenId},
                                                     {"IMEI", info.IMEI},
                                                     {"IMSI", info.IMSI},
                                                     {"IDFA", info.IDFA},
                                                     {"DeviceConfiguration", info.DeviceConfiguration}});
}

// Collects request delays as text such as "120,95," and, once `DELAY_SAMPLES_STORED` are there,
// uses the next one to report the mean and variance of all of them. The list then starts again
// from empty.
void NetworkManager::storeRequestDelayInfo(int64_t delay) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    std::string stored = settings->getStringForKey(kKeyDelayInfo);
    std::vector<int64_t> values;
    size_t start = 0;
    // The closing comma makes the last round start at the end of the text, where it finds an empty
    // piece and adds nothing. "120,95," gives 120 and 95.
    while (start <= stored.size()) {
        size_t comma = stored.find(',', start);
        if (comma == std::string::npos) comma = stored.size();
        if (comma > start) values.push_back(parseInt(stored.substr(start, comma - start)));
        start = comma + 1;
    }
    if (values.size() < DELAY_SAMPLES_STORED) {
        settings->setStringForKey(kKeyDelayInfo, stored + std::to_string(delay) + ",");
        settings->flush();
        return;
    }
    values.push_back(delay);
    // Wrapping unsigned sums give the signed results for every realistic delay without undefined overflow.
    const auto n = static_cast<int64_t>(values.size());
    uint64_t sum = 0;
    for (int64_t v : values) sum += static_cast<uint64_t>(v);
    // For 100, 200 and 300 the mean is 200, the squares add up to 20000 and the variance is 6666,
    // as both divisions drop the fraction.
    const int64_t mean = static_cast<int64_t>(sum) / n;
    uint64_t squares = 0;
    for (int64_t v : values) {
        // A value below the mean wraps around, but its square comes out right: 100 - 200 squared
        // is 10000 again.
        uint64_t d = static_cast<uint64_t>(v) - static_cast<uint64_t>(mean);
        squares += d * d;
    }
    const int64_t variance = static_cast<int64_t>(squares) / n;

    RidazoredIvu::DelayStats stats;
    stats.Time = now();
    stats.AvgTimes = static_cast<uint32_t>(n);
    stats.AvgValue = static_cast<uint32_t>(mean);
    stats.Variance = static_cast<uint64_t>(variance);
    postMessage<RidazoredIvu::BIDelayStats>(stats, PRIORITY_NORMAL);
    InAppEventManager::sendInAppEvent("BIDelayStats", {{"Time", std::to_string(stats.Time)},
                                                       {"AvgTimes", std::to_string(stats.AvgTimes)},
                                                       {"AvgValue", std::to_string(stats.AvgValue)},
                                                       {"Variance", std::to_string(stats.Variance)}});
    settings->setStringForKey(kKeyDelayInfo, "");
    settings->flush();
}

// An empty address removes the override. Any other is completed here, once, so `getServiceBaseUrl`
// can return it as it is.
void NetworkManager::setServiceBaseUrl(SERVICE service, const std::string& url) {
    urlOverrides_[static_cast<int>(service)] = url.empty() ? std::string() : composeServiceUrl(url, service);
}

std::string NetworkManager::getServiceBaseUrl(SERVICE service) const {
    const std::string& override = urlOverrides_[static_cast<int>(service)];
    if (!override.empty()) return override;
    // Read at every send: the host may install the run-time settings after this manager exists.
    const DeploymentSettings& settings = DeploymentSettings::getCurrent();
    switch (service) {
        case SERVICE::SIGN_ON:
            return composeServiceUrl(settings.signOnServerUrl, service);
        case SERVICE::PAYMENT:
            return composeServiceUrl(settings.payServerUrl, service);
        case SERVICE::GAME:
            // The game server is also what a value outside the listed cases falls back to.
            break;
    }
    return composeServiceUrl(settings.gameServerUrl, service);
}

// Completes a host with the service's port and path. A bare host gets both, and a host with a port
// gets only the path. Text after the first slash marks a full address, which is returned
// unchanged, as is an empty one.
std::string NetworkManager::composeServiceUrl(const std::string& hostOrUrl, SERVICE service) {
    size_t scheme = hostOrUrl.find("://");
    // Searching starts behind the scheme, so its colon is not taken for a port or its slashes for
    // a path.
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t pathStart = hostOrUrl.find('/', hostStart);
    if (hostOrUrl.empty() || (pathStart != std::string::npos && pathStart + 1 < hostOrUrl.size()))
        return hostOrUrl;
    // Cuts off a lone closing slash; without a slash the whole text is taken.
    std::string host = hostOrUrl.substr(0, pathStart);
    bool hasPort = host.find(':', hostStart) != std::string::npos;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about ":" + std::string in -O3 builds.
    if (!hasPort) {
        host += ':';
        host += std::to_string(RidazoredIvu::getServicePort(service));
    }
    return host + std::string(RidazoredIvu::getServicePath(service));
}
