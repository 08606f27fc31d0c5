/// The single gateway between the game and its servers: numbers and serializes every message, keeps
/// posted messages in the protected store until the server acknowledges them, resends them on a timer,
/// sends questions at once and hands their answers to callbacks, and keeps the HTTP headers and token.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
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

    /// The next message id (the stored last id plus one, stored back); 0, and nothing stored, once the
    /// stored id is the largest int, so that no id is ever used twice.
    int getNextMsgID();
    /// Stores the last used message id.
    void setMsgID(int id);
    /// Takes the server's highest message id as the last used one when it fits an int and is above the
    /// stored id, so ids keep increasing; false when it was not taken.
    bool adoptServerMsgID(uint64_t lastMsgId);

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
    /// The resend timer: sends the 11 lowest saved ids that are neither in flight nor refused.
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

    /// Takes a token refresh's answer before the new token is stored: it stores the account number
    /// through the account values and tells the content service (the start-up chain installs it).
    void setSignOnListener(std::function<void(const RidazoredIvu::LoginResult&)> listener) {
        signOnListener_ = std::move(listener);
    }
    /// True when a sign-on answer carries an account number and a token (a cut or garbage body read
    /// as a record does not).
    static bool isUsableSignOn(const RidazoredIvu::LoginResult& result);
    /// Sends the analytics event of a sign-on with the identity it carries.
    static void sendSignOnEvent(const RidazoredIvu::DeviceIdInfo& info);

    /// True when the server refused this saved message for good (400 or 413) since the start: the
    /// timer leaves it alone until the next start.
    bool isRefused(int id) const { return refused_.count(id) != 0; }
    /// True while the message of this id is in flight.
    bool isInFlight(int id) const { return pending_.count(id) != 0; }
    size_t getInFlightCount() const { return pending_.size(); }
    bool isRefreshing() const { return refreshing_; }
    int64_t getTokenTime() const { return tokenTime_; }

    /// Forgets in-flight requests, handlers and readiness, as a restart does (tests).
    void reset();

private:
    NetworkManager();
    bool ready_ = false;
    std::vector<std::string> headers_;
    std::map<int, int64_t> pending_;
    std::map<int, ResponseHandler> handlers_;
    std::set<int> refused_;  // saved messages refused for good in this run; resent after a restart
    int64_t tokenTime_ = 0;
    bool refreshing_ = false;
    std::string urlOverrides_[3];
    std::function<void(const RidazoredIvu::LoginResult&)> signOnListener_;
};

template <class M>
void NetworkManager::postMessage(const typename M::RequestType& request, Priority priority) {
    static_assert(M::kKind == RidazoredIvu::MESSAGE_KIND::POSTED, "postMessage takes posted messages");
    if (!ready_) return;
    int id = getNextMsgID();
    if (id <= 0) return;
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
    if (id <= 0) return false;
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
    // A body that does not read as a whole record (cut short, or not ours) is a failed answer, with
    // the record left empty rather than half-read.
    if (success && !RidazoredIvu::readRecord(body, record)) {
        if (callback) callback(false, typename M::ResponseType{}, "the answer could not be read");
        return true;
    }
    if (callback) callback(success, record, error);
    return true;
}
