/*
 * Parses JSON text into a rapidjson document under limits on size and nesting. readJsonFile checks
 * the file's size and hands its text to parseJson, which lets the reader send its events through
 * BoundedHandler into the document. The handler can stop the parse by returning false, and its
 * flags then tell why. Every failure leaves through refuse, so the caller gets a null document and
 * a reason in the same way each time.
 */
#include "engine/util/JsonReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Builds the document from the reader's events, stopping at the first container too deep or the first
// member name with a control character. Parsing iteratively keeps the machine stack flat; this keeps
// the tree shallow enough for the recursive walks that read it afterwards.
class BoundedHandler {
public:
    BoundedHandler(rapidjson::Document& doc, unsigned maxDepth) : doc_(doc), maxDepth_(maxDepth) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) {
        for (rapidjson::SizeType i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x20 || c == 0x7f) {
                badName_ = true;
                return false;
            }
        }
        return doc_.Key(s, n, copy);
    }
    bool EndObject(rapidjson::SizeType n) {
        // Balances the enter() of the matching start, so depth_ counts open containers only and
        // siblings do not add up.
        --depth_;
        return doc_.EndObject(n);
    }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth_;
        return doc_.EndArray(n);
    }

    bool isTooDeep() const { return tooDeep_; }
    bool hasBadName() const { return badName_; }

private:
    bool enter() {
        // Counts before comparing: with a limit of 2, [[1]] passes and [[[1]]] stops at its third
        // bracket. Callers test this before they touch the document, so the refused container is
        // never begun there.
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    rapidjson::Document& doc_;
    unsigned maxDepth_;
    unsigned depth_ = 0;
    bool tooDeep_ = false;
    bool badName_ = false;
};

// Always returns false so that callers can refuse in one return statement; refusal may be null.
bool refuse(rapidjson::Document& doc, std::string* refusal, std::string why) {
    doc.SetNull();
    if (refusal) *refusal = std::move(why);
    return false;
}

}  // namespace

bool parseJson(std::string_view text, rapidjson::Document& doc, const JsonLimits& limits,
               std::string* refusal) {
    if (text.empty()) return refuse(doc, refusal, "empty");
    if (text.size() > limits.maxBytes)
        return refuse(doc, refusal,
                      "too large (" + std::to_string(text.size()) + " bytes, at most " +
                          std::to_string(limits.maxBytes) + ")");
    BoundedHandler handler(doc, limits.maxDepth);
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document&) {
        // The stream takes an explicit length, because a string_view need not end in a zero byte.
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        // Populate takes the built value as the new root only when this returns true; after a
        // failed parse it discards the partial values.
        return !result.IsError();
    };
    doc.SetNull();
    doc.Populate(generate);
    if (!result.IsError()) {
        if (refusal) refusal->clear();
        return true;
    }
    // A stop by the handler reaches the result as a general termination error, so its flags are
    // asked first to give the real reason.
    if (handler.isTooDeep())
        return refuse(doc, refusal, "nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    if (handler.hasBadName()) return refuse(doc, refusal, "a member name holds a control character");
    return refuse(doc, refusal,
                  std::string("not JSON (") + rapidjson::GetParseError_En(result.Code()) + " at byte " +
                      std::to_string(result.Offset()) + ")");
}

bool readJsonFile(const std::string& name, rapidjson::Document& doc, const JsonLimits& limits,
                  std::string* refusal) {
    auto* files = FileUtils::getInstance();
    const int64_t size = files->getFileSize(name);
    // The negative size is caught before the cast below, which would turn -1 into a huge number
    // and report the file as too large.
    if (size < 0 || !files->isFileExist(name)) return refuse(doc, refusal, "missing");
    if (static_cast<uint64_t>(size) > limits.maxBytes)
        return refuse(doc, refusal,
                      "too large (" + std::to_string(size) + " bytes, at most " +
                          std::to_string(limits.maxBytes) + ")");
    // The length is checked again on the text actually read, and a file without content is refused
    // there as "empty".
    return parseJson(files->getStringFromFile(name), doc, limits, refusal);
}

}  // namespace engine
