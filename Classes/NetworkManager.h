/// The single gateway between the game and its servers: numbers and serializes every message, keeps
/// posted messages in the protected store until the server acknowledges them, resends them on a timer,
/// sends questions at once and hands their answers to callbacks, and keeps the HTTP headers and token.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RidazoredIvu.h"
#include "engine/core/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

/// Process-wide message queue and transport; main thread only.
class NetworkManager : public engine::Ref {
public:
    /// Queue priority of a posted message.
    enum Priority { PRIORITY_NORMAL = 0, PRIORITY_HIGH = 1 };
    /// Stored handler of a request/response message: (success, body, error text).
    using ResponseHandler = std::function<bool(bool, const RidazoredIvu::ByteVector&, const std::string&)>;
    /// Sends one analytics event (name, flat text map); the event manager plugs in here.
    using EventSender = std::function<void(const std::string&, const std::map<std::string, std::string>&)>;

    /// Saved bodies may total at most this many bytes minus one.
    static constexpr int64_t SAVED_SIZE_LIMIT = 20971520;
    /// Ids below this are always sent and saved at high priority.
    static constexpr int HIGH_PRIORITY_ID_BOUND = 20;
    /// Saved messages resent per timer run.
    static constexpr int RESEND_PER_RUN = 11;
    /// Seconds to the first resend run, then between runs.
    static constexpr float RESEND_FIRST_DELAY = 60.f;
    static constexpr float RESEND_INTERVAL = 300.f;
    /// Milliseconds after a token change before a rejection may refresh it again.
    static constexpr int64_t TOKEN_REFRESH_SPACING_MS = 60000;
    /// Delay samples kept before one statistics report is posted (the report adds the current one).
    static constexpr size_t DELAY_SAMPLES_STORED = 19;

    static NetworkManager* getInstance();

    /// Prepares the headers, the saved-message index and the resend timer; then the manager is ready.
    bool initialize();
    /// True once initialize has run; before that every message is dropped.
    bool isReady() const { return ready_; }

    /// The next message id (the stored last id plus one, stored back).
    int getNextMsgID();
    /// Stores the last used message id (after the server's user data arrived).
    void setMsgID(int id);

    /// Posts a report that is saved until the server answers 200; ids below 20 go at high priority.
    template <class M>
    void postMessage(const typename M::RequestType& request, Priority priority);
    /// Sends a question at once (not saved); the callback gets the success flag, the answer record and
    /// the transport's error text, exactly once, unless the manager is not ready.
    template <class M>
    bool sendMessage(const typename M::RequestType& request,
                     std::function<void(bool, const typename M::ResponseType&, const std::string&)> callback);
    /// Decodes an answer body into M's response record and calls the callback with it.
    template <class M>
    static bool userCallbackAdapter(
        const std::function<void(bool, const typename M::ResponseType&, const std::string&)>& callback,
        bool success, const RidazoredIvu::ByteVector& body, const std::string& error);

    /// Sends a posted message and saves it with the index, inside one transaction.
    void sendAndSaveMsg(int id, const RidazoredIvu::ByteVector& bytes, Priority priority);
    /// Hands a message to the HTTP client unless it is already in flight.
    void httpSendMsg(int id, const RidazoredIvu::ByteVector& bytes, bool immediate);
    /// Forgets a saved message; returns the saved total afterwards (unchanged when it was not saved).
    int64_t removeMsg(int id);
    /// Evicts the oldest normal, then the oldest high messages until the total is below the limit.
    int64_t onSavedMsgExceedLimit();
    /// The resend timer: sends the 11 lowest saved ids that are not in flight.
    void postMsgScheduler(float dt);
    /// The HTTP client's completion of every message.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    /// Rebuilds the User-Agent and Authorization lines.
    void updateHttpUserHeaders();
    /// Stores the bearer token, notes the time and rebuilds the headers.
    void setBearerToken(const std::string& token);
    /// Signs on again for a new token, unless a refresh is in flight.
    void refreshUserToken();
    /// Keeps one request delay; every 20th posts the statistics of the last 20.
    void storeRequestDelayInfo(int64_t delay);

    /// The header lines sent with every message ("Name:value").
    const std::vector<std::string>& getHttpHeaders() const { return headers_; }
    /// Overrides a service's base URL (a host alone gets the shipped port and path); an empty text goes
    /// back to the deployment settings.
    void setServiceBaseUrl(RidazoredIvu::SERVICE service, const std::string& url);
    /// The override, else the deployment settings' URL of the service, composed as above.
    std::string getServiceBaseUrl(RidazoredIvu::SERVICE service) const;
    /// The shipped address of a service on a host ("https://h" → "https://h:7784/tovik/"); a URL that
    /// already has a path is kept as it is.
    static std::string composeServiceUrl(const std::string& hostOrUrl, RidazoredIvu::SERVICE service);

    /// Device facts of the User-Agent line (the host supplies them).
    void setDeviceDescription(const std::string& model, const std::string& osVersion, bool rooted);
    /// Builds the device identity of a token refresh (the host's device queries).
    void setDeviceIdInfoBuilder(std::function<RidazoredIvu::DeviceIdInfo()> builder) {
        deviceIdBuilder_ = std::move(builder);
    }
    /// Called after a successful token refresh stored the account number (the content service starts).
    void setSignOnListener(std::function<void(const RidazoredIvu::LoginResult&)> listener) {
        signOnListener_ = std::move(listener);
    }
    /// Where analytics events go; none drops them.
    void setEventSender(EventSender sender) { eventSender_ = std::move(sender); }

    /// True while the message of this id is in flight.
    bool isInFlight(int id) const { return pending_.count(id) != 0; }
    size_t getInFlightCount() const { return pending_.size(); }
    bool isRefreshing() const { return refreshing_; }
    int64_t getTokenTime() const { return tokenTime_; }

    /// Forgets in-flight requests, handlers and readiness, as a restart does (tests).
    void reset();

private:
    NetworkManager();
    void sendEvent(const std::string& name, const std::map<std::string, std::string>& values) const;

    bool ready_ = false;
    std::vector<std::string> headers_;
    std::map<int, int64_t> pending_;
    std::map<int, ResponseHandler> handlers_;
    int64_t tokenTime_ = 0;
    bool refreshing_ = false;
    std::string urlOverrides_[3];
    std::string deviceModel_, osVersion_;
    bool rooted_ = false;
    std::function<RidazoredIvu::DeviceIdInfo()> deviceIdBuilder_;
    std::function<void(const RidazoredIvu::LoginResult&)> signOnListener_;
    EventSender eventSender_;
};

template <class M>
void NetworkManager::postMessage(const typename M::RequestType& request, Priority priority) {
    static_assert(M::kKind == RidazoredIvu::MESSAGE_KIND::POSTED, "postMessage takes posted messages");
    if (!ready_) return;
    int id = getNextMsgID();
    RidazoredIvu::ByteVector bytes;
    // The 32-bit id travels sign-extended.
    if (!RidazoredIvu::writeMessage<M>(static_cast<unsigned long long>(static_cast<long long>(id)), request,
                                       bytes))
        return;
    if (id < HIGH_PRIORITY_ID_BOUND) priority = PRIORITY_HIGH;
    sendAndSaveMsg(id, bytes, priority);
}

template <class M>
bool NetworkManager::sendMessage(
    const typename M::RequestType& request,
    std::function<void(bool, const typename M::ResponseType&, const std::string&)> callback) {
    static_assert(M::kKind == RidazoredIvu::MESSAGE_KIND::REQUEST_RESPONSE, "sendMessage takes questions");
    if (!ready_) return false;
    int id = getNextMsgID();
    RidazoredIvu::ByteVector bytes;
    if (!RidazoredIvu::writeMessage<M>(static_cast<unsigned long long>(static_cast<long long>(id)), request,
                                       bytes))
        return false;
    handlers_[id] = [callback = std::move(callback)](bool success, const RidazoredIvu::ByteVector& body,
                                                     const std::string& error) {
        return userCallbackAdapter<M>(callback, success, body, error);
    };
    httpSendMsg(id, bytes, true);
    return true;
}

template <class M>
bool NetworkManager::userCallbackAdapter(
    const std::function<void(bool, const typename M::ResponseType&, const std::string&)>& callback,
    bool success, const RidazoredIvu::ByteVector& body, const std::string& error) {
    typename M::ResponseType record{};
    // A short body leaves the remaining fields at their initial values; the transport's flag stands.
    RidazoredIvu::readRecord(body, record);
    if (callback) callback(success, record, error);
    return true;
}
