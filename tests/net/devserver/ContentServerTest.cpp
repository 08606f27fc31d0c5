// The devserver's content server, install endpoint and the service rules the game relies on.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "../NetTestSupport.h"
#include "RidazoredIvu.h"
#include "engine/util/Base64.h"

namespace {

using nettest::httpRequest;

// Runs OpenSSL's one-shot digest and spells the result as lowercase hex, so the tests can work out
// for themselves the hash the server should list or accept. MD5 gives 16 bytes, hence 32 digits
// plus the terminator in out.
std::string md5Hex(const std::string& bytes) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_md5(), nullptr);
    char out[33] = {};
    // Each call writes two digits and a terminator that the next call overwrites. The last one, at
    // i = 15, fills out[30] to out[32], exactly the end of the buffer.
    for (unsigned i = 0; i < n; ++i) std::snprintf(out + 2 * i, 3, "%02x", d[i]);
    return out;
}

// Finds the first "Name: " in a raw header block, matching case exactly, and returns the text up
// to the CR LF. A missing header gives an empty string.
std::string headerValue(const std::string& block, const std::string& name) {
    size_t at = block.find(name + ": ");
    if (at == std::string::npos) return {};
    size_t end = block.find("\r\n", at);
    return block.substr(at + name.size() + 2, end - at - name.size() - 2);
}

// One server and one content directory serve the whole suite, and nothing is reset between tests.
// A test that counts recorded things therefore depends on no other test here causing them.
class ContentServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new nettest::DevServer();
        char tmpl[] = "/tmp/zv-content-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a string literal.
        contentDir_ = mkdtemp(tmpl);
        write("config/normalconfig.json", R"({"app_version":"V1.0.7"})");
        write("level/level1.json", R"({"levels":[]})");
        write("clientcfg.json", R"({"important":1})");
        // A fixed, old time so If-Modified-Since comparisons are exact.
        for (const char* f : {"", "/config", "/level", "/config/normalconfig.json", "/level/level1.json",
                              "/clientcfg.json"}) {
            // 1600000000 is Sun, 13 Sep 2020 12:26:40 GMT, the date the tests below compare with.
            // The stamping comes after all the writes, because creating an entry changes the
            // modification time of its directory.
            utimbuf t{1600000000, 1600000000};
            utime((contentDir_ + f).c_str(), &t);
        }
        // Started last, when the files and their times are already in place.
        ASSERT_TRUE(server_->start(contentDir_));
    }
    static void TearDownTestSuite() {
        delete server_;
        std::filesystem::remove_all(contentDir_);
    }
    // Creates the parent directories of the key first. The bytes must equal the literal passed in,
    // since the tests hash the same literals again to get the expected MD5.
    static void write(const std::string& key, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(contentDir_ + "/" + key).parent_path());
        std::ofstream(contentDir_ + "/" + key, std::ios::binary) << text;
    }
    // The content root for one of the two parity folders. It ends in a slash, so callers append a
    // bare key.
    static std::string base(const char* parity = "f_gp_odd") {
        return server_->contentUrl() + "/tovik/md5CDN/" + parity + "/";
    }

    static nettest::DevServer* server_;
    static std::string contentDir_;
};

nettest::DevServer* ContentServerTest::server_ = nullptr;
std::string ContentServerTest::contentDir_;

TEST_F(ContentServerTest, CatalogueListsEveryStreamedFileWithItsMd5) {
    for (const char* parity : {"f_gp_odd", "f_gp_even"}) {
        auto r = httpRequest("GET", base(parity) + "json/json");
        ASSERT_EQ(r.status, 200) << parity;
        rapidjson::Document doc;
        doc.Parse(r.body.c_str());
        // Fatal, because the member lookups below need an object.
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(doc.MemberCount(), 2u);  // the important configuration is fetched on its own
        EXPECT_EQ(std::string(doc["config/normalconfig.json"].GetString()),
                  md5Hex(R"({"app_version":"V1.0.7"})"));
        EXPECT_EQ(std::string(doc["level/level1.json"].GetString()), md5Hex(R"({"levels":[]})"));
        // Every file and directory carries the same stamp, so the date is the same in both parity
        // folders.
        EXPECT_EQ(headerValue(r.headers, "Last-Modified"), "Sun, 13 Sep 2020 12:26:40 GMT");
    }
}

TEST_F(ContentServerTest, VersionedAddressServesOnlyTheCurrentVersionUnderItsOwnName) {
    const std::string body = R"({"app_version":"V1.0.7"})";
    // The text must stay identical to what SetUpTestSuite wrote. Otherwise the hash no longer
    // matches the file and the first case turns into a 404.
    const std::string v = md5Hex(body);
    struct Case {
        std::string tail;
        long status;
    };
    // A valid tail is key, slash, MD5 of the current content, dot, file name. The later cases each
    // break one part: a stale hash, another name, a missing file, a path leading out of the
    // content, plain or with encoded slashes. The last has a correct hash but names the file that
    // the catalogue leaves out.
    const Case cases[] = {
        {"config/normalconfig.json/" + v + ".normalconfig.json", 200},
        {"config/normalconfig.json/" + md5Hex("old") + ".normalconfig.json", 404},
        {"config/normalconfig.json/" + v + ".other.json", 404},
        {"config/missing.json/" + v + ".missing.json", 404},
        {"../data/devserver.db/" + v + ".devserver.db", 404},
        {"config/..%2F..%2Fdata%2Fdevserver.db/" + v + ".devserver.db", 404},
        {"clientcfg.json/" + md5Hex(R"({"important":1})") + ".clientcfg.json", 404},
    };
    for (const Case& c : cases) {
        auto r = httpRequest("GET", base() + c.tail);
        EXPECT_EQ(r.status, c.status) << c.tail;
        if (c.status == 200) {
            EXPECT_EQ(r.body, body);
        }
    }
}

TEST_F(ContentServerTest, IfModifiedSinceAnswers304UnlessTheFileIsNewer) {
    struct Case {
        std::string since;
        long status;
    };
    // The file time itself and anything later give 304. An earlier date gives 200, and so does
    // text that is no date, so a damaged stored value costs a full download and never hides new
    // content.
    const Case cases[] = {
        {"Sun, 13 Sep 2020 12:26:40 GMT", 304},
        {" Sun, 13 Sep 2020 12:26:40 GMT\r", 304},  // as stored by the client, space and CR included
        {"Mon, 01 Jan 2024 00:00:00 GMT", 304},
        {"Sat, 12 Sep 2020 00:00:00 GMT", 200},
        {"not a date", 200},
    };
    for (const Case& c : cases) {
        // The catalogue and the separately fetched configuration must follow the same rule, so
        // each date is sent to both.
        for (const std::string& path :
             {base() + "json/json", server_->contentUrl() + "/tovik/clientcfg.json"}) {
            auto r = httpRequest("GET", path, {}, {"If-Modified-Since: " + c.since});
            EXPECT_EQ(r.status, c.status) << path << " " << c.since;
            if (c.status == 304) {
                EXPECT_TRUE(r.body.empty());
            }
        }
    }
}

TEST_F(ContentServerTest, InstallReportsAreRecorded) {
    EXPECT_EQ(
        httpRequest("GET", server_->contentUrl() + "/install?ukey=ABCDEFGHIJ0123456789&uid=42&mode=android")
            .status,
        200);
    // Without ukey the report is refused, and it must leave no entry behind: the list below still
    // holds one install after two requests.
    EXPECT_EQ(httpRequest("GET", server_->contentUrl() + "/install?uid=42").status, 400);
    auto doc = server_->getJson("/__installs");
    ASSERT_EQ(doc["installs"].Size(), 1u);
    EXPECT_EQ(std::string(doc["installs"][0]["uid"].GetString()), "42");
    EXPECT_EQ(std::string(doc["installs"][0]["mode"].GetString()), "android");
}

TEST_F(ContentServerTest, ServicesCheckNamesTokensAndBodies) {
    using namespace RidazoredIvu;
    // The first argument only selects the message type through decltype; its value is unused. The
    // result is a string built from a byte range, so zero bytes in the record survive.
    auto encode = [](auto msg, auto record) {
        ByteVector bytes;
        writeMessage<decltype(msg)>(21, record, bytes);
        return std::string(bytes.begin(), bytes.end());
    };
    std::string getUser = encode(BLGetUser{}, TimeStamp{1});
    ByteVector unknown;
    // This overload takes the name as text, which allows a message name that has no type.
    writeMessage(22, "BLNoSuchThing", TimeStamp{1}, unknown);
    struct Case {
        std::string url, body;
        std::vector<std::string> headers;
        long status;
    };
    const std::string token = nettest::signOnDirectly(*server_, "content-test-device");
    ASSERT_FALSE(token.empty());
    const std::string auth = "Authorization: Basic " + engine::base64Encode(token);
    const std::string sleep = encode(BIAppSleep{}, TimeStamp{1});
    // The statuses also fix the order of the checks. An unknown name, or a message sent to the
    // wrong service, gives 404 even without a token, so the name is judged before the account. The
    // sleep report appears twice with the same bytes, 401 without the token and 200 with it.
    const Case cases[] = {
        {server_->gameUrl(), getUser, {}, 401},                                 // needs an account
        {server_->gameUrl(), getUser, {"Authorization: Basic bm9wZQ=="}, 401},  // unknown token
        {server_->gameUrl(), sleep, {}, 401},  // a report without a token is refused, not dropped
        {server_->payUrl(), encode(ACPaid{}, PaidReceipt{}), {}, 401},
        {server_->gameUrl(), std::string(unknown.begin(), unknown.end()), {}, 404},
        {server_->payUrl(), getUser, {}, 404},                                     // wrong service
        {server_->gameUrl(), getUser.substr(0, getUser.size() - 1), {auth}, 400},  // cut record
        {server_->signOnUrl(), encode(SODevLogin{}, DeviceIdInfo{}), {}, 400},     // no device key
        {server_->gameUrl(), sleep, {auth}, 200},
    };
    // Failures print the body's size because the body itself is binary.
    for (const Case& c : cases)
        EXPECT_EQ(httpRequest("POST", c.url, c.body, c.headers).status, c.status)
            << c.url << " " << c.body.size();
    EXPECT_EQ(httpRequest("POST", server_->adminUrl() + "/__faults", "{broken").status, 400);
    // Well-formed JSON is not enough: a rule for a service the server does not accept is refused
    // too.
    EXPECT_EQ(httpRequest("POST", server_->adminUrl() + "/__faults", R"({"service":"mail"})").status, 400);
}

}  // namespace
