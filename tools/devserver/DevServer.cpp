/*
 * Runs one HTTP server per service on loopback, each on its own thread, all sharing one store,
 * fault table, protocol and content folder. A service request is read, recorded, offered to the
 * fault rules, handled by the protocol and then marked finished with its status; content requests
 * go from the fault rules straight to the files. The route handlers capture the DevServer and use
 * protocol_ and content_ unchecked, so start creates both before it launches a thread, and stop
 * joins the threads before the servers are destroyed.
 */
#include "DevServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace devserver {

using QelSerDes_STL::ByteVector;
using QelSerDes_STL::CStlVectorReader;
using QelSerDes_STL::MessageHeader;
using RidazoredIvu::SERVICE;
using Json = rapidjson::Writer<rapidjson::StringBuffer>;

namespace {

const char* kBinary = "application/octet-stream";
// Admin documents (fault rules with replacement bodies) may be large; a message never is.
const size_t kMaxBody = 32u << 20;
const size_t kMaxMessageBody = 1u << 20;

/// Reads a message body whatever its declared type (a client that announces a form post must not have
/// its binary body parsed as form fields or refused for that). Keeps at most kMaxMessageBody bytes; the
/// rest of a larger body is read and dropped, so the client still gets its answer. False when the body
/// was larger (`tooLarge`) or could not be read.
bool readMessageBody(const httplib::ContentReader& content, ByteVector& bytes, bool& tooLarge) {
    tooLarge = false;
    bool ok = content([&](const char* data, size_t length) {
        // The buffer never grows past the limit, so this subtraction cannot wrap. With 1048570
        // bytes held, a chunk of 10 adds 6 and sets tooLarge.
        const size_t room = kMaxMessageBody - bytes.size();
        if (length > room) tooLarge = true;
        bytes.insert(bytes.end(), data, data + std::min(length, room));
        return true;
    });
    return ok && !tooLarge;
}

/// Closes the accepted socket whose peer is addr:port, so the client sees the connection drop without an
/// answer. The server library does not hand sockets to handlers; the process's descriptors are searched.
bool dropPeerConnection(const std::string& addr, int port) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return false;
    bool dropped = false;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which strtol cannot read to the end.
        if (!end || *end != '\0' || fd < 0) continue;
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        // Fails for plain files and for listening sockets, which have no peer, so only connected
        // sockets go on.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        char text[INET6_ADDRSTRLEN] = {};
        int peerPort = 0;
        if (peer.ss_family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&peer);
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            // The port arrives in network byte order, while the caller's number is in host order.
            peerPort = ntohs(in->sin_port);
        } else if (peer.ss_family == AF_INET6) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&peer);
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            peerPort = ntohs(in6->sin6_port);
        } else {
            continue;
        }
        if (peerPort == port && addr == text) {
            // shutdown ends the connection but leaves the descriptor open for the server library
            // to close. Closing it here would free the number, and another thread could be given
            // it while the library still uses it.
            shutdown(static_cast<int>(fd), SHUT_RDWR);
            dropped = true;
        }
    }
    closedir(dir);
    return dropped;
}

/// Sets the answer's body, or only its first `truncate` bytes under the full Content-Length, after which
/// the connection is closed.
void setBody(httplib::Response& res, const std::string& body, long truncate, const char* type) {
    // A negative count means no cut, and a count at or past the end has nothing to cut: 10 for a
    // body of 4 bytes sends all 4.
    if (truncate < 0 || static_cast<size_t>(truncate) >= body.size()) {
        res.set_content(body, type);
        return;
    }
    // The provider runs after the handler has returned, when the caller's string may be gone, so
    // it holds its own shared copy.
    auto shared = std::make_shared<std::string>(body);
    size_t keep = static_cast<size_t>(truncate);
    res.set_content_provider(shared->size(), type,
                             [shared, keep](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Returning false makes the library give up on the answer. For a
                                 // body of 100 bytes cut at 30, the header promises 100, the first
                                 // call writes 30, and the next one, at offset 30, ends the
                                 // connection.
                                 if (offset >= keep) return false;
                                 size_t n = std::min(length, keep - offset);
                                 sink.write(shared->data() + offset, n);
                                 return true;
                             });
}

void sendJson(httplib::Response& res, const std::string& json, int status = 200) {
    res.status = status;
    res.set_content(json, "application/json");
}

std::string errorJson(const std::string& message) {
    rapidjson::StringBuffer buf;
    Json w(buf);
    w.StartObject();
    w.Key("error");
    // The writer escapes quotes and control characters, so a message may quote parts of the faulty
    // document.
    w.String(message.c_str());
    w.EndObject();
    return buf.GetString();
}

/// Answers a file with its Last-Modified time; 304 when If-Modified-Since is not older than the file.
void serveFile(const httplib::Request& req, httplib::Response& res, const ContentFile& file, const char* type,
               const std::optional<FaultRule>& fault) {
    res.set_header("Last-Modified", formatHttpDate(file.modified));
    if (req.has_header("If-Modified-Since")) {
        auto since = parseHttpDate(req.get_header_value("If-Modified-Since"));
        // Both times are whole seconds, so equality means unchanged: a file of time 1000 gives 304
        // for 1000 and the full body for 999. A date that cannot be parsed is ignored and the file
        // is sent.
        if (since && file.modified <= *since) {
            res.status = 304;
            // Leaves before setBody, so a rule's replacement body or cut has no effect on a 304.
            return;
        }
    }
    res.status = 200;
    // A rule's body takes the place of the file's bytes, but Last-Modified above remains that of
    // the file.
    setBody(res, fault && fault->body ? *fault->body : file.bytes, fault ? fault->truncate : -1, type);
}

/// Applies the delay, drop and status parts of a rule; true when the request has been answered by them.
bool applyFault(FaultTable& faults, const std::optional<FaultRule>& fault, const httplib::Request& req,
                httplib::Response& res, int& statusOut) {
    // The delay comes first and holds for each outcome. A drop wins over a status, and a rule with
    // neither returns false, which leaves its body and cut to the caller.
    if (!fault) return false;
    faults.sleep(fault->delayMs);
    if (fault->drop) {
        dropPeerConnection(req.remote_addr, req.remote_port);
        // Status 0 records that the client got no answer. The 500 below can reach it only if no
        // matching socket was found.
        statusOut = 0;
        res.status = 500;
        return true;
    }
    // Zero or less means that the rule sets no status, and the request goes on to its normal
    // handling.
    if (fault->status > 0) {
        statusOut = fault->status;
        res.status = fault->status;
        setBody(res, fault->body.value_or(std::string()), fault->truncate, kBinary);
        return true;
    }
    return false;
}

}  // namespace

DevServer::DevServer(Options options) : options_(std::move(options)) {}

// Handlers use this object, and destroying a thread that is still joinable ends the process, so
// the threads must be joined before the members go.
DevServer::~DevServer() { stop(); }

// These routes are added to each of the servers but act on the shared faults_ and store_, so a
// rule posted to one port also applies to requests on the others.
void DevServer::addAdminRoutes(httplib::Server& server) {
    server.Post("/__faults", [this](const httplib::Request&, httplib::Response& res,
                                    const httplib::ContentReader& content) {
        // Read here, whatever the declared type: as a form post a larger document would be refused.
        std::string body;
        content([&body](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        std::string error;
        if (!faults_.addFromJson(body, error)) return sendJson(res, errorJson(error), 400);
        sendJson(res, "{\"ok\":true}");
    });
    server.Delete("/__faults", [this](const httplib::Request&, httplib::Response& res) {
        faults_.clear();
        sendJson(res, "{\"ok\":true}");
    });
    server.Get("/__faults",
               [this](const httplib::Request&, httplib::Response& res) { sendJson(res, faults_.toJson()); });
    server.Get("/__messages", [this](const httplib::Request& req, httplib::Response& res) {
        // Row numbers start at 1 and the query asks for greater ones, so the default 0 lists
        // everything. A caller that passes the last seq it saw gets just the newer rows; text that
        // is not a number counts as 0.
        int64_t after = req.has_param("after") ? std::atoll(req.get_param_value("after").c_str()) : 0;
        std::string name = req.has_param("name") ? req.get_param_value("name") : std::string();
        rapidjson::StringBuffer buf;
        Json w(buf);
        w.StartObject();
        w.Key("messages");
        w.StartArray();
        for (const MessageRow& m : store_.listMessages(after, name)) {
            w.StartObject();
            w.Key("seq"), w.Int64(m.seq);
            w.Key("service"), w.String(m.service.c_str());
            w.Key("name"), w.String(m.name.c_str());
            w.Key("msg_id"), w.Uint64(m.msgId);
            w.Key("user_id"), w.Int64(m.userId);
            w.Key("status"), w.Int(m.status);
            w.Key("duplicate"), w.Bool(m.duplicate);
            w.Key("received_ms"), w.Int64(m.receivedMs);
            w.Key("size"), w.Uint64(m.size);
            w.Key("fields");
            // A message still being handled has no fields yet, and an empty raw value would leave
            // the key without a value and break the document.
            std::string f = m.fieldsJson.empty() ? "{}" : m.fieldsJson;
            // RawValue copies the text without checking it, so the stored fields must already be a
            // valid JSON object.
            w.RawValue(f.c_str(), f.size(), rapidjson::kObjectType);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        sendJson(res, buf.GetString());
    });
    server.Get("/__accounts", [this](const httplib::Request&, httplib::Response& res) {
        rapidjson::StringBuffer buf;
        Json w(buf);
        w.StartObject();
        w.Key("accounts");
        w.StartArray();
        for (const Account& a : store_.listAccounts()) {
            // The token is a secret; the admin view shows everything else.
            w.StartObject();
            w.Key("user_id"), w.Int64(a.userId);
            w.Key("device"), w.String(a.deviceKey.c_str());
            w.Key("gold"), w.Uint(a.gold);
            w.Key("last_msg_id"), w.Uint64(a.lastMsgId);
            w.Key("levels");
            w.StartArray();
            // Each store call locks and unlocks by itself and listAccounts has already returned a
            // copy, so this nested call does not wait on a lock held by its own thread. A level
            // saved meanwhile may appear.
            for (const LevelRow& l : store_.listLevels(a.userId)) {
                w.StartObject();
                w.Key("level"), w.Int(l.level);
                w.Key("moves"), w.Uint(l.moves);
                w.Key("trees"), w.Uint(l.trees);
                w.Key("score"), w.Uint(l.score);
                w.EndObject();
            }
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        sendJson(res, buf.GetString());
    });
    server.Get("/__installs", [this](const httplib::Request&, httplib::Response& res) {
        rapidjson::StringBuffer buf;
        Json w(buf);
        w.StartObject();
        w.Key("installs");
        w.StartArray();
        for (const auto& row : store_.listInstalls()) {
            w.StartObject();
            // The positions follow the column order of the query in listInstalls: ukey, uid, mode.
            w.Key("ukey"), w.String(row[0].c_str());
            w.Key("uid"), w.String(row[1].c_str());
            w.Key("mode"), w.String(row[2].c_str());
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        sendJson(res, buf.GetString());
    });
    server.Post("/__reset", [this](const httplib::Request&, httplib::Response& res) {
        faults_.clear();
        store_.clear();
        sendJson(res, "{\"ok\":true}");
    });
}

void DevServer::addServiceRoutes(httplib::Server& server, SERVICE service, const std::string& kind) {
    // The base URL's path, with or without its final slash ("/tovik/" or "/tovik").
    std::string path(RidazoredIvu::getServicePath(service));
    // The route is a regular expression, in which the added "?" makes the last character of the
    // path optional: "/tovik/?" takes both forms. This relies on the path ending in a slash.
    server.Post(path + "?", [this, service, kind](const httplib::Request& req, httplib::Response& res,
                                                  const httplib::ContentReader& content) {
        ByteVector bytes;
        bool tooLarge = false;
        const bool complete = readMessageBody(content, bytes, tooLarge);
        CStlVectorReader reader(bytes);
        MessageHeader header;
        // The header is read even from a cut or oversized body, so the message can be logged under
        // its name where that much arrived. It must come before handle, which is given the header
        // and the same reader.
        bool headerOk = header.Deserialize(reader);
        // An incomplete body is logged and answered before faults_.take is reached, so fault rules
        // play no part in it.
        if (!complete) {
            const int status = tooLarge ? 413 : 400;
            store_.finishMessage(store_.recordMessage(kind, header.Name, header.MsgId, bytes), 0, status,
                                 "{}");
            res.status = status;
            return;
        }
        // Recorded before any delay, drop or handling, so the message shows in "/__messages" while
        // it is still in progress, with the status -1 that finishMessage later replaces.
        int64_t seq = store_.recordMessage(kind, header.Name, header.MsgId, bytes);
        auto fault = faults_.take(kind, header.Name, req.path);
        int status = 0;
        if (applyFault(faults_, fault, req, res, status)) {
            store_.finishMessage(seq, 0, status, "{}");
            return;
        }
        // Tested after the fault rules, so a rule can also act on a message whose header is
        // unreadable.
        if (!headerOk) {
            store_.finishMessage(seq, 0, 400, "{}");
            res.status = 400;
            return;
        }
        ProtocolAnswer answer =
            protocol_->handle(service, header, reader, req.get_header_value("Authorization"));
        // The row is finished before the answer goes out, so a test that has its answer finds the
        // final status here. It holds the protocol's own result, even when a rule swaps the body
        // below.
        store_.finishMessage(seq, answer.userId, answer.status, answer.fieldsJson);
        res.status = answer.status;
        // Only a rule without drop or status gets this far. The protocol has already run, so its
        // changes to the store stand even if the client receives a replaced or shortened body.
        setBody(res, fault && fault->body ? *fault->body : answer.body, fault ? fault->truncate : -1,
                kBinary);
    });
}

void DevServer::addContentRoutes(httplib::Server& server) {
    // This must be registered before the general route below: the library tries routes in the
    // order they were added, and "(.+)" would also match "json/json". Both group names lead to the
    // same catalogue.
    server.Get(R"(/tovik/md5CDN/(f_gp_odd|f_gp_even)/json/json)",
               [this](const httplib::Request& req, httplib::Response& res) {
                   // Content requests carry no message name, so a rule can tell them apart by kind
                   // and path only.
                   auto fault = faults_.take("content", "", req.path);
                   int status = 0;
                   if (applyFault(faults_, fault, req, res, status)) return;
                   ContentFile catalogue;
                   catalogue.bytes = content_->getCatalogue(catalogue.modified);
                   serveFile(req, res, catalogue, "application/json", fault);
               });
    server.Get(R"(/tovik/md5CDN/(f_gp_odd|f_gp_even)/(.+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   auto fault = faults_.take("content", "", req.path);
                   int status = 0;
                   if (applyFault(faults_, fault, req, res, status)) return;
                   // Group 1 is the f_gp part, which has no influence on the file; group 2 is the
                   // key with its version and file name.
                   auto file = content_->getVersioned(req.matches[2]);
                   if (!file) {
                       res.status = 404;
                       return;
                   }
                   serveFile(req, res, *file, kBinary, fault);
               });
    // The only route to this file, as the catalogue leaves it out and getVersioned refuses its
    // key.
    server.Get("/tovik/clientcfg.json", [this](const httplib::Request& req, httplib::Response& res) {
        auto fault = faults_.take("content", "", req.path);
        int status = 0;
        if (applyFault(faults_, fault, req, res, status)) return;
        auto file = content_->getPlain("clientcfg.json");
        if (!file) {
            res.status = 404;
            return;
        }
        serveFile(req, res, *file, "application/json", fault);
    });
    server.Get("/install", [this](const httplib::Request& req, httplib::Response& res) {
        auto fault = faults_.take("content", "", req.path);
        int status = 0;
        if (applyFault(faults_, fault, req, res, status)) return;
        // The parameters must be present but may be empty; nothing is recorded when one is
        // missing.
        if (!req.has_param("ukey") || !req.has_param("uid") || !req.has_param("mode")) {
            res.status = 400;
            return;
        }
        store_.recordInstall(req.get_param_value("ukey"), req.get_param_value("uid"),
                             req.get_param_value("mode"));
        res.set_content("OK", "text/plain");
    });
}

bool DevServer::start(std::string& error) {
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing, opening the database
    // fails next and supplies the message.
    std::filesystem::create_directories(options_.dataDir, ec);
    if (!store_.open(options_.dataDir + "/devserver.db", error)) {
        error = "cannot open " + options_.dataDir + "/devserver.db: " + error;
        return false;
    }
    // The protocol works on the store, so it is made once the store is open, and both objects
    // exist before the first thread can call a handler.
    protocol_ = std::make_unique<GameProtocol>(store_);
    content_ = std::make_unique<ContentFiles>(options_.contentDir);

    struct Plan {
        std::string kind;
        int port;
        std::string path;
    };
    // The path only completes the base URL shown to callers. The content server has none, as its
    // routes begin at the root.
    const std::vector<Plan> plans = {
        {"game", options_.gamePort, std::string(RidazoredIvu::getServicePath(SERVICE::GAME))},
        {"signon", options_.signOnPort, std::string(RidazoredIvu::getServicePath(SERVICE::SIGN_ON))},
        {"pay", options_.payPort, std::string(RidazoredIvu::getServicePath(SERVICE::PAYMENT))},
        {"content", options_.contentPort, ""},
    };
    for (const Plan& plan : plans) {
        auto server = std::make_unique<httplib::Server>();
        server->set_payload_max_length(kMaxBody);
        addAdminRoutes(*server);
        if (plan.kind == "game") addServiceRoutes(*server, SERVICE::GAME, plan.kind);
        if (plan.kind == "signon") addServiceRoutes(*server, SERVICE::SIGN_ON, plan.kind);
        if (plan.kind == "pay") addServiceRoutes(*server, SERVICE::PAYMENT, plan.kind);
        if (plan.kind == "content") addContentRoutes(*server);
        int port = plan.port;
        if (port == 0) {
            port = server->bind_to_any_port("127.0.0.1");
            // The library reports failure as a negative port; turning it into 0 lets both ways of
            // binding share the check below.
            if (port < 0) port = 0;
        } else if (!server->bind_to_port("127.0.0.1", port)) {
            port = 0;
        }
        if (port <= 0) {
            error = "cannot listen on 127.0.0.1:" + std::to_string(plan.port) + " for " + plan.kind;
            // Ends the servers started in earlier rounds, so a failed start leaves no threads
            // running. The current server is not in servers_ yet and is freed by its own pointer.
            stop();
            return false;
        }
        // Binding has settled the port, so the address is known even when the system chose it, and
        // before the thread runs.
        listeners_.push_back({plan.kind, port, "http://127.0.0.1:" + std::to_string(port) + plan.path});
        // The thread keeps a plain pointer because ownership moves into servers_. The server
        // itself stays in place when that vector grows, and stop destroys it only after the join.
        httplib::Server* raw = server.get();
        servers_.push_back(std::move(server));
        threads_.emplace_back([raw] { raw->listen_after_bind(); });
    }
    return true;
}

void DevServer::stop() {
    // All servers are told to stop before any thread is joined, so they wind down together rather
    // than one after another.
    for (auto& s : servers_) s->stop();
    // Cleared before the join, so a request that is still running and has not taken a rule yet
    // finds none.
    faults_.clear();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
    // Must follow the join, since the threads run inside these objects. A second call, such as the
    // destructor's after an explicit stop, finds both vectors empty.
    servers_.clear();
}

}  // namespace devserver
